#pragma once

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/NameTables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The program record byte by byte, and the one table that says for every stored byte which fields
// it holds, how each is coded, which control shows it and which parameter number the X3 knows it
// by. The program editor's setters, its refresh, the parameter entry and the slider limits are all
// driven from this table, so a field's coding is written down once.
namespace halvane {

// Record offsets, counted from 0.
constexpr qsizetype kX3ProgramModeOffset = 10;
constexpr qsizetype kX3ProgramAssignHoldOffset = 11;
constexpr qsizetype kX3ProgramCommonBlockOffset = 18; // bytes 19..40 of the record
constexpr qsizetype kX3ProgramCommonBlockLength = 22;
constexpr qsizetype kX3OscillatorSoundOffset[2] = {12, 15}; // multisound low byte, bank, octave
constexpr qsizetype kX3OscillatorSoundLength = 3;
constexpr qsizetype kX3OscillatorBlockOffset[2] = {40, 87};
constexpr qsizetype kX3OscillatorBlockLength = 47;
constexpr qsizetype kX3ProgramUnusedOffset = 134; // always written as 0, never read
// Shorter records are not loaded beyond their name.
constexpr qsizetype kX3ShortestAppliedProgram = 100;

// Oscillator 2's parameter numbers are oscillator 1's plus this.
constexpr int kX3SecondOscillatorParameterShift = 67;

constexpr int kX3OscillatorModeSingle = 0;
constexpr int kX3OscillatorModeDouble = 1;
constexpr int kX3OscillatorModeDrums = 2;
constexpr int kX3LastDrumKit = 15;
constexpr int kX3CardMultisoundBank = 16; // the bank byte a card multisound is stored with
constexpr int kX3FirstCardBank = 2;       // bank bytes from here on mean the card
constexpr int kX3MultisoundBankSize = 256;
constexpr int kX3UnsentMultisoundFrom = 512;

// Control indices the windows and the model share. Common controls run 0..30, oscillator controls
// 0..63 and 100, 101.
constexpr int kX3CommonControlCount = 31;
constexpr int kX3OscillatorControlCount = 102;
constexpr int kX3ModeControl = 0, kX3AssignControl = 1, kX3HoldControl = 2;
constexpr int kX3SoundControl = 100, kX3OctaveControl = 101;
constexpr int kX3LevelControl = 26, kX3PanControl = 59, kX3SendCControl = 62, kX3SendDControl = 63;
constexpr int kX3PanOffPosition = 32; // "OFF", shown for every pan byte above 99
constexpr int kX3PanOffAbove = 99;

// How a field's bits become the value shown (and sent).
enum class X3Coding {
    Unsigned,      // the field is the value
    Signed,        // threshold 100: -99..99
    SignedSmall,   // threshold 13: -12..12
    Detune,        // a byte up to 50 is itself, above it byte - 256
    Octave,        // threshold 2: -2..1
    Key,           // note 0..131
    Waveform,      // 0..4; a larger field counts as 4
    SwitchSegment, // an envelope time switch: 0 off, 1 plus, 2 minus (sent 0, 1, -1)
    Pan,           // position 0..32; a byte above 99 is OFF (32, sent as -1)
    Multisound,    // the bank byte: shown and sent with the low byte stored before it
    StoreOnly,     // the multisound low byte: kept for the bank byte's setter
};

// How a shown value is displayed.
enum class X3Shown {
    Number,
    Name,       // entry `value` of the row's name list
    RedLamp,    // the main window's red lamp picture with index `value`
    YellowLamp, // the yellow one
    Nothing,
};

// What a setter does beyond storing its byte.
enum class X3SetterKind {
    Value,      // one field: shown and sent every time; reachable by SetProgramParameter
    MenuValue,  // one field chosen from a menu (the octave): as Value, not a slider's
    BitFields,  // several fields: all shown, only the changed ones sent
    SendLevels, // send C and send D: both shown and sent every time
    OscillatorMode,
    MultisoundLow,
    MultisoundBank,
};

struct X3ProgramField {
    int shift = 0;
    int mask = 0xFF; // after the shift
    int control = 0;
    int parameter = 0; // oscillator 1's number for an oscillator field
    X3Coding coding = X3Coding::Unsigned;
    X3Shown shown = X3Shown::Number;
    QStringList X3NameTables::*names = nullptr; // for X3Shown::Name
    int nameOffset = 0;                         // the list holds value v at index v + nameOffset
    int minimum = 0;                            // the row's range: what may be sent
    int maximum = 99;
};

// One stored byte and its setter.
struct X3ProgramByte {
    const char* setter; // the setter's name, for messages and tests
    bool oscillator;    // an oscillator byte (offset is oscillator 1's)
    qsizetype offset;   // record offset
    int slot;           // index into X3ProgramCommonBytes or one oscillator's X3OscillatorBytes
    X3SetterKind kind;
    std::array<X3ProgramField, 4> fields;
    int fieldCount;
};

// 24 common bytes (slots 0..23) and 50 bytes per oscillator (slots 0..2 sound, 3..49 block).
constexpr int kX3CommonByteCount = 24;
constexpr int kX3OscillatorByteCount = 50;
constexpr int kX3ProgramSetterCount = kX3CommonByteCount + kX3OscillatorByteCount;

constexpr std::size_t kX3ModeSlot = 0, kX3AssignHoldSlot = 1;                       // of the common bytes
constexpr std::size_t kX3SoundLowSlot = 0, kX3SoundBankSlot = 1, kX3OctaveSlot = 2; // of an oscillator's
using X3CommonByteStore = std::array<quint8, kX3CommonByteCount>;
using X3OscillatorByteStore = std::array<quint8, kX3OscillatorByteCount>;

// The 74 setters' rows: the common bytes in record order, then one oscillator's bytes in record
// order.
const std::array<X3ProgramByte, kX3ProgramSetterCount>& X3ProgramByteTable();
// The row of the named setter; nullptr for a name that has none.
const X3ProgramByte* X3ProgramByteRow(const char* setter);
// The single-field row whose field shows `control`, of the common part (oscillator false) or of an
// oscillator; nullptr when no such row.
const X3ProgramByte* X3ProgramRowOfControl(bool oscillator, int control);
// The record offset of `row` for oscillator 0 or 1.
qsizetype x3RecordOffset(const X3ProgramByte& row, int oscillator);
// The parameter number of `field` for oscillator 0 or 1 (a common field ignores the oscillator).
int x3ParameterNumber(const X3ProgramByte& row, const X3ProgramField& field, int oscillator);

// The bits of `field` in `byte`.
int x3FieldBits(const X3ProgramField& field, int byte);
// The value `field` shows for `byte` (the whole stored byte).
int x3ShownValue(const X3ProgramField& field, int byte);
// The value sent for `byte`: the shown value held to the row's range (a pan byte above 99 is -1,
// a minus switch -1), so no data byte on the wire leaves 00..7F.
int x3SentValue(const X3ProgramField& field, int byte);
// The text a field shows for `value`; none when its list has no such entry (the control keeps
// what it shows). Lamps and fields that show nothing have no text.
std::optional<QString> x3ShownText(const X3ProgramField& field, int value, const X3NameTables& names);

// The multisound an oscillator plays, from its stored low byte and bank in `mode`.
struct X3SoundChoice {
    int low = 0;
    int bank = 0;
    int sent = 0; // the number on the wire (a drum kit renumbered)
    bool drumKit = false;
    int nameIndex = 0; // into MultisoundNames, or the kit index into X3DrumKitNames()
};
// The corrections every display makes: in DRUMS mode bank 0 and a kit of at most 15; otherwise a
// card bank byte becomes 16.
X3SoundChoice X3ChooseSound(int mode, int low, int bank);
// Drum kit menu index 0..15 to the number the X3 knows the kit by.
int x3WireDrumKit(int kit);

// The stored bytes of one program: what the setters keep and the record is built from.
struct X3ProgramBytes {
    X3CommonByteStore common{};
    std::array<X3OscillatorByteStore, 2> oscillators{};
};
// The bytes a record holds (bytes it does not reach stay as in `base`).
X3ProgramBytes X3ProgramBytesFromRecord(const QByteArray& record, const X3ProgramBytes& base = {});
// The bytes of INIT PROG: the model before any program has been loaded.
X3ProgramBytes X3InitProgramBytes();
// The 164-byte record: `name` cut or padded with blanks to 10, the stored bytes, byte 135 as 0
// and `effectBlock` (cut or padded with zeros to 29 bytes).
QByteArray X3BuildProgramRecord(const X3ProgramBytes& bytes, const QString& name,
                                const QByteArray& effectBlock);

// The effect state the summaries and the effects editor share.
struct X3EffectSettings {
    std::array<int, 2> FxType{}; // FX1, FX2: effect type 0..47
    std::array<int, 2> FxOn{};   // 1 on, 0 off
    int Placement = 0;           // 0..5, into X3EffectPlacementNames
    std::array<int, 2> MixValues{};
};
// What an effect block says: types from its bytes 1 and 2, the switches from bits 0 and 2 of byte
// 9, the placement from that byte's high nibble (mod 6), the mix from bytes 7 and 8. A block
// shorter than 29 bytes gives the state `previous` unchanged.
X3EffectSettings X3EffectSettingsFromBlock(const QByteArray& block, const X3EffectSettings& previous = {});

// A minimum and a maximum per control index.
struct X3Limit {
    int minimum = 0;
    int maximum = 0;
};
using X3CommonLimits = std::array<X3Limit, kX3CommonControlCount>;
using X3OscillatorLimits = std::array<X3Limit, kX3OscillatorControlCount>;
// The ranges the value sliders offer; controls set by menus, switches and lists stay 0..0.
void X3FillProgramLimits(X3CommonLimits& common, X3OscillatorLimits& oscillator);

} // namespace halvane
