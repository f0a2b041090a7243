#pragma once

#include "halvane/data/GlobalRecord.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3DumpsResult.h"

#include <QByteArray>
#include <QList>

#include <array>

// The X3's dumps: one System Exclusive message each, F0 42 3g 35 (g = the global channel), the
// function code, for most kinds a 00 byte, the seven-in-eight packed data, F7.
namespace halvane {

// Each dump by its function code (byte 5) and the exact length of the whole message where it has one.
struct X3ProgramDump { // the current program, packed right after the function byte
    static constexpr quint8 Function = 0x40;
    static constexpr qsizetype Length = 194;
};
struct X3CombinationDump { // the current combination, packed right after the function byte
    static constexpr quint8 Function = 0x49;
    static constexpr qsizetype Length = 162;
};
struct X3ProgramBanksDump { // program banks A and B
    static constexpr quint8 Function = 0x4C;
    static constexpr qsizetype Length = 37493;
};
struct X3CombinationBanksDump { // combination banks A and B
    static constexpr quint8 Function = 0x4D;
    static constexpr qsizetype Length = 31093;
};
struct X3GlobalDump {
    static constexpr quint8 Function = 0x51;
    static constexpr qsizetype Length = 39;
};
struct X3DrumKitsDump { // all four drum kits
    static constexpr quint8 Function = 0x52;
    static constexpr qsizetype Length = 1927;
};
struct X3MultiDump { // the multi setup's effect block; the X3 only ever receives it
    static constexpr quint8 Function = 0x55;
    static constexpr qsizetype Length = 41;
};
struct X3SequencerDump { // kept whole for saving
    static constexpr quint8 Function = 0x48;
};
struct X3AllDataDump { // two messages, kept whole for saving
    static constexpr quint8 FirstPartFunction = 0x50;
    static constexpr quint8 SecondPartFunction = 0x56;
};
// Names of the PCM card's multisounds (45) or drum sounds (47): byte 7 is the number of names, the
// packed names follow.
struct X3CardNamesDump {
    static constexpr quint8 MultisoundFunction = 0x45;
    static constexpr quint8 DrumSoundFunction = 0x47;
    static constexpr qsizetype CountOffset = 6;
    static constexpr qsizetype DataOffset = 7;
};

// Byte 5 of every X3 message.
constexpr qsizetype kX3FunctionOffset = 4;
// Where the packed data start: after the function (single program and combination) or after the
// 00 byte that follows it.
constexpr qsizetype kX3SingleDumpDataOffset = 5;
constexpr qsizetype kX3DataDumpDataOffset = 6;

// Records each bank dump carries: two banks of 100.
constexpr int kX3BankDumpRecords = 200;

// The packers take the global channel (0..15; other values are taken modulo 16) for the header.
// A record that is not of its nominal length is cut or padded with zero bytes, so every dump has the
// exact length of its kind.
QByteArray X3PackProgramDump(const QByteArray& program, int globalChannel);
QByteArray X3PackCombinationDump(const QByteArray& combination, int globalChannel);
// The multi setup's effect block; the X3 only ever receives this dump.
QByteArray X3PackMultiDump(const QByteArray& effectBlock, int globalChannel);
QByteArray X3PackGlobalDump(const X3GlobalRecord& global, int globalChannel);
QByteArray X3PackDrumKitsDump(const X3DrumEntries& drums, int globalChannel);
// The first 200 records from the first record of `firstBank` on: banks b and b + 1. Where fewer
// than 200 records follow (the GM bank, combination bank D) the rest are the banks' fill record.
QByteArray X3PackProgramBanksDump(const X3ProgramBanks& banks, int firstBank, int globalChannel);
QByteArray X3PackCombinationBanksDump(const X3CombinationBanks& banks, int firstBank, int globalChannel);

// The unpackers accept a message only at the exact length of its kind, with its function code in
// byte 5 and no packed byte above 7F; anything else is refused with the reason and changes nothing.
X3Result<QByteArray> X3UnpackProgramDump(const QByteArray& message);     // 164-byte record
X3Result<QByteArray> X3UnpackCombinationDump(const QByteArray& message); // 136-byte record
X3Result<X3GlobalRecord> X3UnpackGlobalDump(const QByteArray& message);
X3Result<X3DrumEntries> X3UnpackDrumKitsDump(const QByteArray& message);
// Banks A and B (bank b and b + 1 of the sender), each as 100 consecutive records.
using X3BankPair = std::array<QByteArray, 2>;
X3Result<X3BankPair> X3UnpackProgramBanksDump(const QByteArray& message);
X3Result<X3BankPair> X3UnpackCombinationBanksDump(const QByteArray& message);

// The kit the drum kit window shows after a drum kits dump arrived: B1 (120) while program bank B
// is current, else A1 (0).
int X3DrumKitAfterDump(int currentProgramBank);

// Names of the PCM card's multisounds (45) or drum sounds (47), 10 characters each.
struct X3CardNames {
    quint8 function = 0;
    int announced = 0;       // the count the message gives
    QList<QByteArray> names; // only the names the message carries in full, at most `announced`
};
// Refused when shorter than 8 bytes, not ending with F7, of another function, or with a packed byte
// above 7F. The F7 is not part of the names.
X3Result<X3CardNames> X3UnpackCardNames(const QByteArray& message);

// The sequencer dump (48) and the all-data dump (50, then 56) are kept whole for saving: a 48 or 50
// message replaces `accumulator`, a 56 message is appended to it. False, and nothing changed, for
// any other message.
bool X3CollectWholeDump(QByteArray& accumulator, const QByteArray& message);

} // namespace halvane
