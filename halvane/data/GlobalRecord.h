#pragma once

#include <QByteArray>
#include <QStringList>

namespace halvane {

// The X3's global setup as one 28-byte record. Signed fields are stored as value + 256 when negative.
// Bytes 5 and 24..28 are not edited and pass through unchanged.
class X3GlobalRecord {
public:
    static constexpr qsizetype kMasterTuneOffset = 0;
    static constexpr qsizetype kKeyTransposeOffset = 1;
    static constexpr qsizetype kDamperPolarityOffset = 2;
    static constexpr qsizetype kAssignPedalOffset = 3;
    static constexpr qsizetype kMainScaleTypeOffset = 5;
    static constexpr qsizetype kMainScaleKeyOffset = 6;
    static constexpr qsizetype kUserScaleOffset = 7; // note C; C# .. B follow
    static constexpr qsizetype kVelocityCurveOffset = 19;
    static constexpr qsizetype kAftertouchCurveOffset = 20;
    static constexpr qsizetype kSubScaleTypeOffset = 21;
    static constexpr qsizetype kSubScaleKeyOffset = 22;

    // The default global record.
    X3GlobalRecord();
    // `bytes` cut or padded with zero bytes to 28.
    explicit X3GlobalRecord(const QByteArray& bytes);

    const QByteArray& bytes() const { return bytes_; }

    // Each setter clamps its value to the field's range, so the record never holds a value the X3
    // does not know.
    int masterTune() const { return signedAt(kMasterTuneOffset); } // cents, -50..50
    void setMasterTune(int cents);
    int keyTranspose() const { return signedAt(kKeyTransposeOffset); } // semitones, -24..24
    void setKeyTranspose(int semitones);
    bool damperUp() const { return unsignedAt(kDamperPolarityOffset) != 0; } // 0 "DOWN", else "UP"
    void setDamperUp(bool up);
    int assignPedalFunction() const { return unsignedAt(kAssignPedalOffset); } // 0..12
    void setAssignPedalFunction(int index);
    int mainScaleType() const { return unsignedAt(kMainScaleTypeOffset); } // 0..10
    void setMainScaleType(int index);
    int mainScaleKey() const { return unsignedAt(kMainScaleKeyOffset); } // 0 C .. 11 B
    void setMainScaleKey(int key);
    int userScaleOffset(int note) const; // note 0 C .. 11 B; cents -99..99; 0 for another note
    void setUserScaleOffset(int note, int cents);
    int velocityCurve() const { return unsignedAt(kVelocityCurveOffset); } // curve number - 1, 0..7
    void setVelocityCurve(int curveIndex);
    int aftertouchCurve() const { return unsignedAt(kAftertouchCurveOffset); } // curve number - 1, 0..7
    void setAftertouchCurve(int curveIndex);
    int subScaleType() const { return unsignedAt(kSubScaleTypeOffset); } // 0..10
    void setSubScaleType(int index);
    int subScaleKey() const { return unsignedAt(kSubScaleKeyOffset); } // 0 C .. 11 B
    void setSubScaleKey(int key);

private:
    int unsignedAt(qsizetype offset) const { return static_cast<quint8>(bytes_[offset]); }
    int signedAt(qsizetype offset) const { return static_cast<qint8>(bytes_[offset]); }
    void setClamped(qsizetype offset, int value, int low, int high);

    QByteArray bytes_;
};

// The value lists of the global fields; the stored value is the index.
const QStringList& X3AssignPedalNames(); // 13
const QStringList& X3ScaleTypeNames();   // 11
const QStringList& X3ScaleKeyNames();    // 12
// "DOWN" or "UP" for a stored damper polarity byte.
QString X3DamperPolarityName(int storedValue);

} // namespace halvane
