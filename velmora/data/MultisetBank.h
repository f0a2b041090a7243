#pragma once

// The synthesizer's multiset bank as one whole message, nibble packed (each data byte as two message
// bytes, low nibble first). The A/D and EX send 16 multisets (function 55, 2761 bytes); the SR sends
// 32 (function 62, 7563 bytes), the second sixteen two bytes further on, followed by a name slot and
// a routing table per multiset. Bytes no field names (the SR's two bytes after set 15 and every
// bank's last four) travel and are written back as they came.
//
// A bank is decoded one multiset at a time into the tables the multiset editor shows and edits.
// Everything here reads only inside a bank of its model's exact length.

#include "velmora/data/BankMap.h"
#include "velmora/data/EffectBlock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace velmora {

inline constexpr qsizetype MultisetBankLength = 2761;   // A/D and EX
inline constexpr qsizetype MultisetBankLengthSR = 7563; // SR
inline constexpr quint8 MultisetFileFunctionAD = 0x5E;  // what an A/D ".mlt" may carry as its function
inline constexpr int MultisetCount = 16;
inline constexpr int MultisetCountSR = 32;
inline constexpr int MultisetPartCount = 16;
inline constexpr qsizetype MultisetRecordLength = 172;
inline constexpr int MultisetNameLength = 16;   // characters a name slot holds
inline constexpr int MultisetRenameLength = 14; // characters a list entry shows (set 0: 15) and a rename takes
inline constexpr int LastMultisetRouting = 105;
inline constexpr int KeyboardFxChannel = 16; // the FX channel byte of the keyboard

// Offsets (from 0, F0 is offset 0) of multiset `set`'s record, its effect block, the first byte of
// part `part`, its name slot and its routing table (the last two on the SR only).
constexpr qsizetype multisetRecordOffset(int set) {
    return 5 + MultisetRecordLength * set + (set >= MultisetCount ? 2 : 0);
}
constexpr qsizetype multisetEffectBlockOffset(int set) {
    return multisetRecordOffset(set) + 2;
}
constexpr qsizetype multisetPartOffset(int set, int part) {
    return multisetRecordOffset(set) + 44 + 8 * part;
}
constexpr qsizetype multisetNameOffset(int set) {
    return 5511 + 32 * set;
}
constexpr qsizetype multisetRoutingOffset(int set) {
    return 6535 + 32 * set;
}

// A bank's length and number of multisets on a model: the SR's, or the A/D's and EX's.
qsizetype multisetBankLength(WsModel model);
int multisetCount(WsModel model);

// The decoded multiset: one entry per part 0 .. 15 (MIDI channels 1 .. 16).
struct MultisetTables {
    int MultisetFxChannel = 0; // 0 .. 15 MIDI channels 1 .. 16, 16 the keyboard
    std::array<int, MultisetPartCount> MultisetPartPlay{};        // 1 on
    std::array<int, MultisetPartCount> MultisetPartBank{};        // position in the model's bank list
    std::array<int, MultisetPartCount> MultisetPartPerformance{}; // 0 .. 49
    std::array<int, MultisetPartCount> MultisetPartLevel{};       // 0 .. 127
    std::array<int, MultisetPartCount> MultisetPartRouting{};     // SR: 0 .. 105
    friend bool operator==(const MultisetTables&, const MultisetTables&) = default;
};

struct DecodedMultiset {
    MultisetTables tables;
    UnpackedEffectBlock effects; // EffectBlockLoaded is 1
};

// Multiset `set` of a bank held for `model`; none unless the bank has the model's exact length and
// the model has such a set. The routing is read on the SR only (0 elsewhere).
std::optional<DecodedMultiset> decodeMultiset(const QByteArray& bank, int set, WsModel model);

// What a parameter change of the multiset editor sets in one multiset.
enum class MultisetField { FxChannel, Play, BankCode, Performance, Level, Routing };
// Multiset `set` of a bank held for `model` takes `value` in `field` of part `part` (the FX channel
// is the set's own: 0 .. 15 channels 1 .. 16, 16 the keyboard; a bank code as the synthesizer
// takes it), as the synthesizer sets it on that parameter change. A bank of another length, a set
// or part out of range, or the routing off the SR leaves the bank alone.
void setMultisetField(QByteArray& bank, WsModel model, int set, int part, MultisetField field, int value);

// A part's bank code as its position in the model's bank list (the bank number shown, less one). A
// code the model has no bank for keeps its value, except the SR's codes 12 .. 15, which give 10 .. 13.
int multisetListPosition(int bankCode, WsModel model);
// The bank at a list position: its name list (bankList) and the code the synthesizer takes for it.
// None for a position past the model's banks.
std::optional<WsBank> multisetBankOfPosition(int position, WsModel model);

// The 32 entries of the SR's multiset list: "NN", four blanks and the name (set 0: 15 characters,
// the others 14). Name characters 7F and FF show as blanks, except the first of set 0's name. None
// unless the bank is an SR bank of its exact length.
std::optional<QStringList> multisetNameEntries(const QByteArray& bank);
// The list entry of multiset `set` with `name`.
QString multisetEntry(int set, const QString& name);

// A part's effect routing as the editor shows it: "BUS-A" for 0 and below, "70/30" for 30, "BUS-B"
// .. "ALL" for 100 .. 104, "PERF" for 105, any other value as its number.
QString multisetRoutingText(int routing);

// Whether a received bank can be kept: 2761 bytes for function 55, 7563 for function 62.
bool isReceivedMultisetBank(const QByteArray& message);

// The bank a ".mlt" file gives on `model`: its first 2761 (A/D, EX) or 7563 (SR) bytes, used only
// when they hold the model's function at byte 5 (SR 62, A/D 5E or 55, EX 55), data bytes only from
// byte 4 on and F7 last. Bytes 1 .. 3 are not examined: a bank sent back begins "wsr". None otherwise.
std::optional<QByteArray> multisetBankOfFile(const QByteArray& file, WsModel model);

// The held bank after it was sent back whole: "wsr" over its first three bytes.
QByteArray multisetBankAfterSend(const QByteArray& bank);

} // namespace velmora
