#pragma once

#include "halvane/data/X3Banks.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The combination as the editor holds it: one stored byte per timbre field, and the codings that
// turn those bytes into what the windows show and what goes to the X3. Everything here is a plain
// function of its arguments, so the codings are pinned by tests without any window.
namespace halvane {

constexpr int kX3TimbreCount = 8;

// The fields of a timbre block, in block order (field f is the block's byte f, counted from 0).
enum X3TimbreField : int {
    TimbreProgram,
    TimbreVolume,
    TimbreTranspose,
    TimbreDetune,
    TimbrePan,
    TimbreSends,
    TimbreKeyTop,
    TimbreKeyBottom,
    TimbreVelocityTop,
    TimbreVelocityBottom,
    TimbreFilters,
    TimbreChannelMode,
    kX3TimbreFieldCount
};

// X3TimbreBytes: per field the stored byte of each timbre. A stored value of kX3TimbreUnset
// matches no byte, so the next zone setter always takes its value.
using X3TimbreByteStore = std::array<std::array<int, kX3TimbreCount>, kX3TimbreFieldCount>;
constexpr int kX3TimbreUnset = -200;

// TimbreBankKinds: the bank a timbre's program is shown and chosen in.
namespace X3TimbreBank {
constexpr int A = 0, B = 1, C = 2, D = 3, GM = 4, External = 5;
} // namespace X3TimbreBank

// Bits of a timbre's byte 11 (filters and bank group) and byte 12 (channel and mode).
namespace X3TimbreBits {
constexpr int ProgramChange = 0x01, Damper = 0x02, AfterTouch = 0x04, ControlChange = 0x08;
constexpr int BankGroupUnit = 64; // the bank group is byte 11 div 64: 0 RAM, 1 ROM, 2 GM
constexpr int RamGroup = 0, RomGroup = 1, GmGroup = 2;
constexpr int ChannelMask = 0x0F, Off = 0x10, External = 0x20;
constexpr int ChannelModeMask = 0x3F; // the X3 keeps bits 0..5 of byte 12
} // namespace X3TimbreBits

// The editor's combination state, alive for the whole run.
struct X3CombinationModelState {
    X3TimbreByteStore X3TimbreBytes = [] {
        X3TimbreByteStore bytes{};
        for (auto& field : bytes)
            field.fill(kX3TimbreUnset);
        return bytes;
    }();
    std::array<QByteArray, kX3TimbreCount> X3TimbreBlocks;
    std::array<int, kX3TimbreCount> TimbreBankKinds{};
    std::array<int, kX3TimbreCount> TimbreOffFlags{};
    std::array<int, kX3TimbreCount> TimbreExternalFlags{};
    int CurrentTimbre = 0;
    // The timbre the program chooser last chose, which the main window's timbre panel marks (green,
    // the others cyan); -1 until the chooser chose one.
    int ChooserMarkedTimbre = -1;
    // The current combination's own effect block, as the program keeps its own (ProgramModel).
    QByteArray X3CombinationEffectBlock;
};

// Parameter numbers of combination edit for timbre t.
int X3TimbreParameter(X3TimbreField field, int timbre);
constexpr int kX3SendDParameterBase = 120;
constexpr int kX3TimbreModeParameterBase = 128;
// The filter lamps in the order their changes are sent: program change, control change, damper,
// after touch.
struct X3FilterLamp {
    int bit;
    int parameterBase;
};
inline constexpr std::array<X3FilterLamp, 4> kX3FilterLampsInSendOrder{{
    {X3TimbreBits::ProgramChange, 72},
    {X3TimbreBits::ControlChange, 96},
    {X3TimbreBits::Damper, 80},
    {X3TimbreBits::AfterTouch, 88},
}};
// Which lamp a filter bit lights: bits 0..3 of byte 11.
inline bool X3FilterLampLit(int filters, int bit) {
    return (filters & bit) != 0;
}

// Where a timbre's program is and what goes to the X3 for it: the bank kind (none for a bank group
// the X3 does not have, which keeps the kind shown), the bank and number it is shown from, and the
// value sent (none: nothing is sent). Internal programs send RAM A/B 0..199, ROM C n + 300, ROM D
// n + 400 (so D 00 is 500), GM n + 200; an external timbre sends its program change number.
// A number outside its bank's range is sent clamped to it.
struct X3TimbreProgramChoice {
    std::optional<int> kind;
    int bank = 0;     // X3ProgramBanks::A .. GM
    int inBank = 0;   // the number within that bank
    std::optional<int> sent;
};
X3TimbreProgramChoice X3ChooseTimbreProgram(int program, int bankGroup, bool external);

// The program caption of the combination panels: " A:05   " and the program's name, " G:10   "
// (two spaces from 100) and the GM name, " P:05   E X T" for an external timbre, " OFF" for a timbre
// switched off. None for a bank group the X3 does not have: the caption stays as it is.
std::optional<QString> X3TimbreProgramCaption(int program, int bankGroup, bool off, bool external,
                                              const X3ProgramBanks& banks);

// The mode sent for a timbre: 0 off, 1 on, 2 external (the external bit wins over the off bit).
int X3TimbreMode(int off, int external);

// A transpose or detune byte as the number it stands for: a byte above 50 is negative.
int X3SignedTimbreByte(int byte);
// The value a field's byte sends, held within the field's range: volume 0..127, transpose
// -24..24, detune -50..50, send levels 0..10, key zones 0..127, velocity zones 1..127, pan 0..31
// or -1 for 255 (OFF).
int X3TimbreSentValue(X3TimbreField field, int byte);

// A pan value as stored: 32..64 become 31 (PRG), anything above 64 is 255 (OFF).
int X3FoldTimbrePan(int value);
// The PanNames entry of a stored pan: 0..31 by position, 255 the last entry ("OFF").
std::optional<QString> X3TimbrePanName(int pan, const QStringList& panNames);
// A send level as shown: "PRG" for 10.
QString X3TimbreSendText(int level);

} // namespace halvane
