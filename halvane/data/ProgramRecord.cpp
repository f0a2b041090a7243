/*
 * Drives the loading, building, display and sending of a program record from one constant table,
 * kTable, in which a row ties a record offset to a storage slot and to the fields packed in that
 * byte. Loading and building walk the same rows, once for a common byte and twice for an
 * oscillator byte, so a byte read from offsets 10..133 goes back to the same place. For display, a
 * stored byte passes through x3ShownValue and then x3ShownText; for sending, x3SentValue starts
 * from the shown value and holds it to the row's range. The multisound needs two bytes and the
 * mode, so X3ChooseSound works it out apart from the table.
 */
#include "halvane/data/ProgramRecord.h"

#include "halvane/data/BoundedBytes.h"
#include "halvane/data/X3NameField.h"

#include <QtGlobal>
#include <cstring>

namespace halvane {

namespace {

using C = X3Coding;
using Shown = X3Shown;
using K = X3SetterKind;
using N = X3NameTables;

// Bytes below a threshold stand for themselves, the others for byte - 256. With 100, byte 99 is 99
// and byte 157 is -99; bytes 100..156 fall below -99 and are only brought into range by
// x3SentValue.
constexpr int kSignedThreshold = 100;
constexpr int kSmallSignedThreshold = 13;
constexpr int kDetuneLastPositive = 50;
constexpr int kOctaveThreshold = 2;
constexpr int kLastWaveform = 4;
constexpr int kLastKey = 131;
constexpr int kLastSliderKey = 127;
constexpr int kLastPanPosition = 32;
// Card multisounds are numbered from here by their low byte. Bank 1 with low byte 84 also gives
// 256 + 84 = 340, so the number alone does not tell which bank byte was stored.
constexpr int kFirstCardMultisound = 340;
constexpr int kByteValues = 256;

// Effect block offsets.
constexpr qsizetype kEffect1TypeOffset = 0;
constexpr qsizetype kEffect2TypeOffset = 1;
constexpr qsizetype kMixOffsets[2] = {6, 7};
constexpr qsizetype kEffectFlagsOffset = 8;
constexpr int kEffect1OnBit = 0, kEffect2OnBit = 2;
constexpr int kPlacementCount = 6;

// Field builders: a plain number, a signed number, a name, a lamp.
constexpr X3ProgramField number(int control, int parameter, int maximum = 99) {
    // The builders fill X3ProgramField by position: shift, mask, control, parameter, coding,
    // shown, names, nameOffset, minimum, maximum. Reordering the struct's members means reordering
    // every builder and the rows that spell a field out.
    return {0, 0xFF, control, parameter, C::Unsigned, Shown::Number, nullptr, 0, 0, maximum};
}
constexpr X3ProgramField signedNumber(int control, int parameter) {
    return {0, 0xFF, control, parameter, C::Signed, Shown::Number, nullptr, 0, -99, 99};
}
constexpr X3ProgramField smallSigned(int control, int parameter) {
    return {0, 0xFF, control, parameter, C::SignedSmall, Shown::Number, nullptr, 0, -12, 12};
}
constexpr X3ProgramField key(int control, int parameter) {
    return {0, 0xFF, control, parameter, C::Key, Shown::Name, &N::NoteNamesFromC0, 0, 0, kLastKey};
}
constexpr X3ProgramField named(int shift, int mask, int control, int parameter, QStringList N::*names,
                               int maximum, C coding = C::Unsigned) {
    // The name list is held as a pointer to a member, so the table needs no X3NameTables object;
    // x3ShownText binds it to the tables its caller passes.
    return {shift, mask, control, parameter, coding, Shown::Name, names, 0, 0, maximum};
}
constexpr X3ProgramField lamp(int shift, int mask, int control, int parameter, Shown which) {
    return {shift, mask, control, parameter, C::Unsigned, which, nullptr, 0, 0, 1};
}
constexpr X3ProgramField segment(int index, int control, int parameter) {
    // For a switch segment the shift holds the segment's index 0..3, not the position of a bit
    // field, and switchState takes both of its bits from the whole byte. The range -1..1 is that
    // of the sent value; the shown one is 0..2.
    return {index, 0xFF, control, parameter, C::SwitchSegment, Shown::Name, &N::SignNames, 0, -1, 1};
}
constexpr X3ProgramField nibble(int shift, int control, int parameter) {
    // A nibble can hold 10..15, but the maximum of 9 caps what is sent: a stored 12 is shown as 12
    // and sent as 9.
    return {shift, 0x0F, control, parameter, C::Unsigned, Shown::Number, nullptr, 0, 0, 9};
}

constexpr X3ProgramByte one(const char* setter, bool oscillator, qsizetype offset, int slot, K kind,
                            X3ProgramField field) {
    return {setter, oscillator, offset, slot, kind, {field, {}, {}, {}}, 1};
}
constexpr X3ProgramByte common(qsizetype offset, int slot, X3ProgramField field) {
    // The setter name stays empty, so X3ProgramByteRow never finds these rows; they are reached by
    // control or by walking the table.
    return one("", false, offset, slot, K::Value, field);
}
constexpr X3ProgramByte block(qsizetype offset, X3ProgramField field) {
    // Block slots follow the three sound slots: offset 40 becomes slot 3 and offset 86 slot 49,
    // the last of an oscillator's 50.
    return one("", true, offset, int(offset - 40 + 3), K::Value, field);
}
constexpr X3ProgramByte switches(const char* setter, qsizetype offset, int firstControl, int firstParameter) {
    // The four segments take consecutive control and parameter numbers. A row given 39 and 53
    // covers controls 39..42 and parameters 53..56.
    return {setter,
            true,
            offset,
            int(offset - 40 + 3),
            K::BitFields,
            {segment(0, firstControl, firstParameter), segment(1, firstControl + 1, firstParameter + 1),
             segment(2, firstControl + 2, firstParameter + 2),
             segment(3, firstControl + 3, firstParameter + 3)},
            4};
}

// Record offsets are counted from 0: the common bytes 19..40 are offsets 18..39, oscillator 1's
// block bytes 41..87 offsets 40..86.
const std::array<X3ProgramByte, kX3ProgramSetterCount> kTable = {{
    // Common bytes.
    one("SetOscillatorMode", false, 10, 0, K::OscillatorMode,
        named(0, 0xFF, kX3ModeControl, 0, &N::OscModeNames, 2)),
    {"SetAssignHold",
     false,
     11,
     1,
     K::BitFields,
     {named(0, 0x01, kX3AssignControl, 1, &N::AssignModeNames, 1),
      lamp(1, 0x7F, kX3HoldControl, 2, Shown::RedLamp),
      {},
      {}},
     2},
    common(18, 2, smallSigned(7, 88)), // interval
    common(19, 3, {0, 0xFF, 8, 89, C::Detune, Shown::Number, nullptr, 0, -50, 50}),
    common(20, 4, number(9, 90)),         // delay start
    common(21, 5, signedNumber(10, 3)),   // pitch EG start level
    common(22, 6, number(11, 4)),         // attack time
    common(23, 7, signedNumber(12, 5)),   // attack level
    common(24, 8, number(13, 6)),         // decay time
    common(25, 9, number(14, 7)),         // release time
    common(26, 10, signedNumber(15, 8)),  // release level
    common(27, 11, signedNumber(16, 10)), // time velocity sense
    common(28, 12, signedNumber(17, 9)),  // level velocity sense
    {"SetVdfMgByte",
     false,
     29,
     13,
     K::BitFields,
     {named(0, 0x07, 18, 11, &N::LfoWaveNames, kLastWaveform, C::Waveform),
      named(5, 0x03, 19, 15, &N::OscSelectNames, 3),
      lamp(7, 0x01, 20, 16, Shown::YellowLamp),
      {}},
     3},
    common(30, 14, number(21, 12)),       // VDF MG frequency
    common(31, 15, number(22, 14)),       // delay
    common(32, 16, number(23, 13)),       // intensity
    common(33, 17, smallSigned(24, 17)),  // aftertouch pitch bend range
    common(34, 18, signedNumber(25, 18)), // aftertouch VDF cutoff
    common(35, 19, number(26, 19)),       // aftertouch VDF MG intensity
    common(36, 20, signedNumber(27, 20)), // aftertouch VDA amplitude
    common(37, 21, smallSigned(28, 22)),  // joystick pitch bend range
    common(38, 22, signedNumber(29, 23)), // joystick VDF sweep intensity
    common(39, 23, number(30, 21)),       // joystick VDF MG intensity

    // One oscillator's bytes (oscillator 1's offsets).
    one("SetMultisoundLowByte", true, 12, 0, K::MultisoundLow,
        {0, 0xFF, kX3SoundControl, 24, C::StoreOnly, Shown::Nothing, nullptr, 0, 0, 255}),
    one("SetMultisoundBank", true, 13, 1, K::MultisoundBank,
        {0, 0xFF, kX3SoundControl, 24, C::Multisound, Shown::Name, &N::MultisoundNames, 0, 0, 511}),
    one("SetOscillatorOctave", true, 14, 2, K::MenuValue,
        {0, 0xFF, kX3OctaveControl, 26, C::Octave, Shown::Name, &N::OctaveNames, 2, -2, 1}),
    block(40, signedNumber(0, 27)), // pitch EG intensity
    {"SetPitchMgByte",
     true,
     41,
     4,
     K::BitFields,
     {named(0, 0x07, 1, 78, &N::LfoWaveNames, kLastWaveform, C::Waveform),
      lamp(7, 0x01, 2, 83, Shown::YellowLamp),
      {},
      {}},
     2},
    block(42, number(3, 79)),        // pitch MG frequency
    block(43, number(4, 81)),        // delay
    block(44, number(5, 82)),        // fade in
    block(45, number(6, 80)),        // intensity
    block(46, signedNumber(7, 84)),  // frequency modulation by keyboard
    block(47, number(8, 86)),        // intensity modulation by aftertouch
    block(48, number(9, 87)),        // intensity modulation by joystick
    block(49, number(10, 85, 9)),    // frequency modulation by aftertouch and joystick
    block(50, number(11, 31)),       // VDF cutoff
    block(51, key(12, 49)),          // VDF keyboard track key
    block(52, signedNumber(13, 51)), // VDF cutoff keyboard track
    block(53, number(14, 32)),       // VDF EG intensity
    block(54, number(15, 52)),       // VDF EG time keyboard track
    block(55, number(16, 44)),       // VDF EG time velocity sense
    block(56, signedNumber(17, 43)), // VDF EG intensity velocity sense
    block(57, number(18, 35)),       // VDF attack time
    block(58, signedNumber(19, 36)), // attack level
    block(59, number(20, 37)),       // decay time
    block(60, signedNumber(21, 38)), // break point
    block(61, number(22, 39)),       // slope time
    block(62, signedNumber(23, 40)), // sustain level
    block(63, number(24, 41)),       // release time
    block(64, signedNumber(25, 42)), // release level
    block(65, number(26, 25)),       // VDA oscillator level
    block(66, key(27, 70)),          // VDA keyboard track key
    block(67, signedNumber(28, 72)), // VDA amplitude keyboard track intensity
    block(68, signedNumber(29, 64)), // VDA amplitude velocity sense
    block(69, number(30, 73)),       // VDA EG time keyboard track
    block(70, number(31, 65)),       // VDA EG time velocity sense
    block(71, number(32, 57)),       // VDA attack time
    block(72, number(33, 58)),       // attack level
    block(73, number(34, 59)),       // decay time
    block(74, number(35, 60)),       // break point
    block(75, number(36, 61)),       // slope time
    block(76, number(37, 62)),       // sustain level
    block(77, number(38, 63)),       // release time
    switches("SetVdfEgTimeKeyTrackSwitches", 78, 39, 53),
    switches("SetVdfEgTimeVelocitySwitches", 79, 43, 45),
    switches("SetVdaEgTimeKeyTrackSwitches", 80, 47, 74),
    switches("SetVdaEgTimeVelocitySwitches", 81, 51, 66),
    {"SetSendLevels",
     true,
     82,
     45,
     K::SendLevels,
     {nibble(4, kX3SendCControl, 29), nibble(0, kX3SendDControl, 30), {}, {}},
     2},
    block(83, number(55, 33)),       // emphasis intensity
    block(84, signedNumber(56, 34)), // emphasis velocity sense
    {"SetKeyboardTrackModes",
     true,
     85,
     48,
     K::BitFields,
     {named(0, 0x03, 57, 50, &N::LowHighAllNames, 3), named(4, 0x03, 58, 71, &N::LowHighAllNames, 3), {}, {}},
     2},
    block(86, {0, 0xFF, kX3PanControl, 28, C::Pan, Shown::Name, &N::PanNames, 0, 0, kLastPanPosition}),
}};

int signedByThreshold(int byte, int threshold) {
    return byte < threshold ? byte : byte - kByteValues;
}

// Bit `segment` turns the switch on and bit `segment` + 4 makes it minus; the sign bit is ignored
// while the switch is off. Byte 0x23 gives 1 (plus) for segment 0, 2 (minus) for segment 1 and 0
// for segment 2.
int switchState(int byte, int segment) {
    if (((byte >> segment) & 1) == 0) return 0;
    return 1 + ((byte >> (segment + 4)) & 1);
}

} // namespace

const std::array<X3ProgramByte, kX3ProgramSetterCount>& X3ProgramByteTable() {
    return kTable;
}

const X3ProgramByte* X3ProgramByteRow(const char* setter) {
    // Compares text, so `setter` must be a real string, not null. An empty name matches no row,
    // although many rows carry one. The pointer returned leads into the constant table and stays
    // valid.
    for (const X3ProgramByte& row : kTable)
        if (std::strcmp(row.setter, setter) == 0 && row.setter[0] != '\0') return &row;
    return nullptr;
}

const X3ProgramByte* X3ProgramRowOfControl(bool oscillator, int control) {
    // Controls of rows with several fields, such as common control 18, are not found here. The
    // first match wins: oscillator control 100 is in both multisound rows and yields the low
    // byte's, which comes first.
    for (const X3ProgramByte& row : kTable)
        if (row.oscillator == oscillator && row.fieldCount == 1 && row.fields[0].control == control)
            return &row;
    return nullptr;
}

qsizetype x3RecordOffset(const X3ProgramByte& row, int oscillator) {
    if (!row.oscillator || oscillator == 0) return row.offset;
    // The record interleaves the oscillators: both sound triples, the common bytes, then both
    // blocks. A sound byte therefore moves by 3 (12 to 15) and a block byte by 47 (40 to 87, 86 to
    // 133).
    return row.offset < kX3OscillatorBlockOffset[0] ? row.offset + kX3OscillatorSoundLength
                                                    : row.offset + kX3OscillatorBlockLength;
}

int x3ParameterNumber(const X3ProgramByte& row, const X3ProgramField& field, int oscillator) {
    return row.oscillator && oscillator == 1 ? field.parameter + kX3SecondOscillatorParameterShift
                                             : field.parameter;
}

int x3FieldBits(const X3ProgramField& field, int byte) {
    return (byte >> field.shift) & field.mask;
}

int x3ShownValue(const X3ProgramField& field, int byte) {
    const int bits = x3FieldBits(field, byte);
    switch (field.coding) {
    case C::Signed:
        return signedByThreshold(bits, kSignedThreshold);
    case C::SignedSmall:
        return signedByThreshold(bits, kSmallSignedThreshold);
    case C::Detune:
        // 50 itself is positive here, hence the <= : byte 50 is 50 and byte 206 is -50.
        return bits <= kDetuneLastPositive ? bits : bits - kByteValues;
    case C::Octave:
        return signedByThreshold(bits, kOctaveThreshold);
    case C::Waveform:
        return qMin(bits, kLastWaveform);
    case C::SwitchSegment:
        // Takes the whole byte, because the shift in `bits` has already moved the segment's two
        // bits.
        return switchState(byte, field.shift);
    case C::Pan:
        // Bytes 33..99 are neither a listed position nor OFF: they are shown unchanged, and
        // x3SentValue holds them to 32.
        return byte > kX3PanOffAbove ? kX3PanOffPosition : bits;
    case C::Unsigned:
    case C::Key:
    case C::Multisound:
    case C::StoreOnly:
        // For a multisound this leaves the bare bank byte; the number that is sent comes from
        // X3ChooseSound.
        break;
    }
    return bits;
}

int x3SentValue(const X3ProgramField& field, int byte) {
    // Must come before the clamp: OFF is shown as 32, which lies within the row's range and would
    // go out as an ordinary position.
    if (field.coding == C::Pan && byte > kX3PanOffAbove) return -1;
    const int shown = x3ShownValue(field, byte);
    // Returns before the clamp, which would turn a minus (2) into the maximum 1, a plus.
    if (field.coding == C::SwitchSegment) return shown == 2 ? -1 : shown;
    // A damaged byte is held to the nearest end: 120 in a signed field shows as -136 and is sent
    // as -99.
    return qBound(field.minimum, shown, field.maximum);
}

std::optional<QString> x3ShownText(const X3ProgramField& field, int value, const X3NameTables& names) {
    if (field.shown == Shown::Number) return QString::number(value);
    if (field.shown != Shown::Name || !field.names) return std::nullopt;
    const QStringList& list = names.*(field.names);
    // Lists that begin with a negative value need the offset: octave -2 is entry 0 and octave 1
    // entry 3.
    const int index = value + field.nameOffset;
    if (index < 0 || index >= list.size()) return std::nullopt;
    return list.at(index);
}

// Kits 0..3 keep their number, 4..7 become 12..15 and 8..15 become 4..11, so each of the 16 has
// its own. The kit must be capped first: 16 would give 12, the number of kit 4.
int x3WireDrumKit(int kit) {
    if (kit < 4) return kit;
    if (kit < 8) return kit + 8;
    return kit - 4;
}

X3SoundChoice X3ChooseSound(int mode, int low, int bank) {
    X3SoundChoice choice;
    if (mode == kX3OscillatorModeDrums) {
        choice.drumKit = true;
        choice.low = qMin(low, kX3LastDrumKit);
        choice.bank = 0;
        // The wire number and the name index part here: kit 5 is sent as 13 but named by entry 5.
        choice.sent = x3WireDrumKit(choice.low);
        choice.nameIndex = choice.low;
    } else if (bank >= kX3FirstCardBank) {
        choice.low = low;
        // Any bank byte from 2 up is stored back as 16, so equal card sounds get equal bytes. Low
        // byte 7 is sent as 347.
        choice.bank = kX3CardMultisoundBank;
        choice.sent = choice.nameIndex = kFirstCardMultisound + low;
    } else {
        choice.low = low;
        choice.bank = bank;
        // Banks 0 and 1 form one run of numbers: bank 1 with low byte 10 is 266.
        choice.sent = choice.nameIndex = low + kX3MultisoundBankSize * bank;
    }
    return choice;
}

X3ProgramBytes X3ProgramBytesFromRecord(const QByteArray& record, const X3ProgramBytes& base) {
    X3ProgramBytes bytes = base;
    for (const X3ProgramByte& row : kTable) {
        for (int oscillator = 0; oscillator < (row.oscillator ? 2 : 1); ++oscillator) {
            const qsizetype offset = x3RecordOffset(row, oscillator);
            // Tested for each byte, so a short record loads as far as it goes. One of 100 bytes
            // fills oscillator 2's block up to offset 99 and leaves its remaining slots as `base`
            // had them.
            if (offset >= record.size()) continue;
            quint8& stored = row.oscillator
                                 ? bytes.oscillators[std::size_t(oscillator)][std::size_t(row.slot)]
                                 : bytes.common[std::size_t(row.slot)];
            stored = X3ByteOrZero(record, offset);
        }
    }
    return bytes;
}

X3ProgramBytes X3InitProgramBytes() {
    return X3ProgramBytesFromRecord(MakeInitProgram(X3MakeDefaultEffectBlock()));
}

QByteArray X3BuildProgramRecord(const X3ProgramBytes& bytes, const QString& name,
                                const QByteArray& effectBlock) {
    QByteArray record(X3ProgramRecord::Length, '\0');
    // The replacement has to be exactly as long as the run it replaces; otherwise the record
    // changes length and the offsets written below no longer fit.
    record.replace(X3ProgramRecord::NameOffset, kX3NameLength, X3NameField(name, kX3NameLength));
    // Both oscillators are written whatever the stored mode is, so oscillator 2's settings survive
    // in a single-mode program.
    for (const X3ProgramByte& row : kTable)
        for (int oscillator = 0; oscillator < (row.oscillator ? 2 : 1); ++oscillator)
            record[x3RecordOffset(row, oscillator)] =
                char(row.oscillator ? bytes.oscillators[std::size_t(oscillator)][std::size_t(row.slot)]
                                    : bytes.common[std::size_t(row.slot)]);
    // No table row covers this offset: the rows end at 133 and the effect block follows.
    record[kX3ProgramUnusedOffset] = '\0';
    record.replace(X3ProgramRecord::EffectBlockOffset, X3EffectBlock::Length,
                   fitToLength(effectBlock, X3EffectBlock::Length));
    return record;
}

X3EffectSettings X3EffectSettingsFromBlock(const QByteArray& block, const X3EffectSettings& previous) {
    if (block.size() < X3EffectBlock::Length) return previous;
    X3EffectSettings settings = previous;
    const int flags = X3ByteOrZero(block, kEffectFlagsOffset);
    settings.FxType = {X3ByteOrZero(block, kEffect1TypeOffset), X3ByteOrZero(block, kEffect2TypeOffset)};
    settings.FxOn = {(flags >> kEffect1OnBit) & 1, (flags >> kEffect2OnBit) & 1};
    // The modulo keeps the index inside the six placements. Flags 0x75 give 7 % 6 = 1, with bits 0
    // and 2 turning both effects on.
    settings.Placement = flags / 16 % kPlacementCount;
    settings.MixValues = {X3ByteOrZero(block, kMixOffsets[0]), X3ByteOrZero(block, kMixOffsets[1])};
    return settings;
}

void X3FillProgramLimits(X3CommonLimits& common, X3OscillatorLimits& oscillator) {
    // Clears old limits first, since the loop skips the menu, switch and multisound rows, whose
    // controls must read 0..0.
    common.fill({});
    oscillator.fill({});
    for (const X3ProgramByte& row : kTable) {
        if (row.kind != K::Value && row.kind != K::SendLevels) continue;
        for (int f = 0; f < row.fieldCount; ++f) {
            // A control number indexes the limit array directly, so a new row's control must stay
            // below kX3CommonControlCount or kX3OscillatorControlCount.
            const X3ProgramField& field = row.fields[std::size_t(f)];
            // The keyboard track keys' sliders stop at the top of the MIDI range.
            const X3Limit limit{field.minimum, field.coding == C::Key ? kLastSliderKey : field.maximum};
            if (row.oscillator)
                oscillator[std::size_t(field.control)] = limit;
            else
                common[std::size_t(field.control)] = limit;
        }
    }
}

} // namespace halvane
