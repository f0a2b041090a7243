/*
 * Keeps the global setup as a raw byte array, with range-limited edits and the texts for its
 * fields. Both constructors fill the array first, one from the defaults and one from given bytes
 * fitted to the record length. The setters then go through setClamped, while bytes that no setter
 * addresses stay as they were loaded. Limits are applied when a field is set, not when bytes are
 * loaded.
 */
#include "halvane/data/GlobalRecord.h"

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/NameTables.h"

#include <algorithm>

namespace halvane {

X3GlobalRecord::X3GlobalRecord() : bytes_(MakeDefaultGlobal()) {}

X3GlobalRecord::X3GlobalRecord(const QByteArray& bytes) : bytes_(fitToLength(bytes, kX3GlobalRecordLength)) {}

// Clamps first and then keeps the low eight bits, so a negative value becomes its two's
// complement: -50 is stored as 206, and signedAt reads it back as -50. The offset has to lie
// inside the record.
void X3GlobalRecord::setClamped(qsizetype offset, int value, int low, int high) {
    bytes_[offset] = static_cast<char>(static_cast<quint8>(std::clamp(value, low, high) & 0xFF));
}

void X3GlobalRecord::setMasterTune(int cents) {
    setClamped(kMasterTuneOffset, cents, -50, 50);
}
void X3GlobalRecord::setKeyTranspose(int semitones) {
    setClamped(kKeyTransposeOffset, semitones, -24, 24);
}
void X3GlobalRecord::setDamperUp(bool up) {
    setClamped(kDamperPolarityOffset, up ? 1 : 0, 0, 1);
}
// 12 is the last index of X3AssignPedalNames, so list and bound have to change together.
void X3GlobalRecord::setAssignPedalFunction(int index) {
    setClamped(kAssignPedalOffset, index, 0, 12);
}
void X3GlobalRecord::setMainScaleType(int index) {
    setClamped(kMainScaleTypeOffset, index, 0, 10);
}
void X3GlobalRecord::setMainScaleKey(int key) {
    setClamped(kMainScaleKeyOffset, key, 0, 11);
}
void X3GlobalRecord::setVelocityCurve(int curveIndex) {
    setClamped(kVelocityCurveOffset, curveIndex, 0, 7);
}
void X3GlobalRecord::setAftertouchCurve(int curveIndex) {
    setClamped(kAftertouchCurveOffset, curveIndex, 0, 7);
}
void X3GlobalRecord::setSubScaleType(int index) {
    setClamped(kSubScaleTypeOffset, index, 0, 10);
}
void X3GlobalRecord::setSubScaleKey(int key) {
    setClamped(kSubScaleKeyOffset, key, 0, 11);
}

int X3GlobalRecord::userScaleOffset(int note) const {
    if (note < 0 || note > 11) return 0;
    return signedAt(kUserScaleOffset + note);
}

void X3GlobalRecord::setUserScaleOffset(int note, int cents) {
    // Note 12 would land on offset 19, the velocity curve, and note -1 on offset 6, the main scale
    // key.
    if (note < 0 || note > 11) return;
    setClamped(kUserScaleOffset + note, cents, -99, 99);
}

const QStringList& X3AssignPedalNames() {
    // The position is the stored byte, so reordering would rename the function in existing
    // records.
    static const QStringList names{"OFF",
                                   "Program Up",
                                   "Program dn",
                                   "Seq Start/Stop",
                                   "Seq Punch In/Out",
                                   "Effect 1 On/Off",
                                   "Effect 2 On/Off",
                                   "Scale Change",
                                   "Volume",
                                   "Expression",
                                   "VDF Cutoff",
                                   "Effect Control",
                                   "Data Entry"};
    return names;
}

const QStringList& X3ScaleTypeNames() {
    static const QStringList names{"EQUAL TEMP 1", "EQUAL TEMP 2", "PURE MAJOR", "PUR MINOR",
                                   "ARABIC",       "PYTHAGORAS",   "WEKMEISTER", "KIRNBERGER",
                                   "SLENDRO",      "PELOG",        "USER SCALE"};
    return names;
}

const QStringList& X3ScaleKeyNames() {
    return X3PitchClassNames();
}

// Any nonzero byte counts as "UP", in agreement with damperUp().
QString X3DamperPolarityName(int storedValue) {
    return storedValue == 0 ? "DOWN" : "UP";
}

} // namespace halvane
