#pragma once

// The single performance dump (function 49, 371 bytes; also the whole content of a performance file):
// its name, its effect block and its 8 parts, decoded without touching any window. Every function
// refuses (returns none) a dump shorter than PerformanceDump::Length, so that a cut message changes
// nothing anywhere: no label, no list entry, no cache record, no parameter change.

#include "velmora/data/DumpTypes.h"
#include "velmora/data/EffectBlock.h"
#include "velmora/data/PatchDumpDecoder.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace velmora {

inline constexpr int PerformanceNameLength = 16;              // the name box keeps the first 15
inline constexpr qsizetype PerformanceEffectBlockOffset = 39; // message position 40

// The part tables, one entry per part 0 .. 7, as the performance editor edits them.
struct PartTables {
    std::array<int, 8> PartVolume{};
    std::array<int, 8> PartTranspose{}; // as stored: 128 .. 255 stand for negative values
    std::array<int, 8> PartSustain{};
    std::array<int, 8> PartDelay{};  // milliseconds
    std::array<int, 8> PartDetune{}; // as stored, like the transpose
    std::array<int, 8> PartVelocityHigh{};
    std::array<int, 8> PartVelocityLow{};
    std::array<int, 8> PartPatchIndex{}; // (BankListIndex - 1) * 35 + patch number, -1 for no patch
    std::array<int, 8> PartFxMix{};
    std::array<int, 8> PartScale{};
    std::array<int, 8> PartScaleKey{};
    std::array<int, 8> PartPlayMode{};  // 0 LOCAL, 1 MIDI, 2 BOTH
    std::array<int, 8> PartVoiceMode{}; // 0 polyphonic, 1 .. 3 unison retrigger, 4 .. 6 unison legato
    std::array<float, 8> PartKeyLow{};
    std::array<float, 8> PartKeyHigh{};
    friend bool operator==(const PartTables&, const PartTables&) = default;
};

struct DecodedPerformance {
    UnpackedEffectBlock Effects; // EffectBlockLoaded is 1; hand it to applyEffectBlock
    PartTables Parts;
};

std::optional<ItemLocation> performanceLocation(const QByteArray& dump, WsModel model);

// All 16 characters, 7F and FF as blanks; the name box keeps the first 15.
std::optional<QString> decodePerformanceName(const QByteArray& dump);

std::optional<DecodedPerformance> decodePerformanceDump(const QByteArray& dump);

// A parameter change as the sender takes it: the bytes after the header and the value text.
struct ParameterChangeParts {
    QByteArray functionBytes;
    QByteArray dataBytes;
    friend bool operator==(const ParameterChangeParts&, const ParameterChangeParts&) = default;
};

// The two parameter changes that make a received performance the synthesizer's current one, in the
// order they are sent: parameter 2 with "+" and the number, then parameter 0 with the bank code.
std::optional<std::array<ParameterChangeParts, 2>> selectReceivedPerformanceChanges(const QByteArray& dump);

} // namespace velmora
