#pragma once

// The single patch dump (function 40, 861 bytes; also the whole content of a patch file) decoded into
// the patch tables that the patch editors edit, and the texts the main window shows for it. Pure: the
// handler that puts these into f1's controls, the bank lists and the name cache is the caller.
//
// Every function refuses (returns none) a dump shorter than PatchDump::Length, so that a cut message
// changes nothing anywhere. A longer message is read by the same layout.

#include "velmora/data/DumpTypes.h"
#include "velmora/data/StoredBankCode.h"
#include "velmora/data/WaveDirectory.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace velmora {

inline constexpr int PatchNameLength = 15; // the name box keeps 15 of the 16 stored characters

// One oscillator's decoded parameters (A .. D = index 0 .. 3 of PatchTables::Osc).
struct OscillatorParams {
    int OscWaveIndex = -1; // WaveListIndex of the wave, -1 for none
    int OscLevel = 0;
    int OscSemitone = 0;
    int OscFineTune = 0;
    float OscSlope = 0;
    std::array<int, 4> OscBusFlags{}; // effect buses A .. D: 1 on, 0 off
    std::array<int, 4> AmpEnvRates{};
    std::array<int, 4> AmpEnvLevels{};
    std::array<int, 7> AmpModParams{};
    std::array<int, 7> FilterParams{};
    std::array<int, 4> Env1Rates{};
    std::array<int, 5> Env1Levels{};
    std::array<int, 3> Env1ModParams{};
    std::array<int, 8> PitchParams{};
    std::array<int, 2> AbPanParams{};
    std::array<int, 10> Lfo1Params{};
    std::array<int, 10> Lfo2Params{};
    friend bool operator==(const OscillatorParams&, const OscillatorParams&) = default;
};

// The patch's vector mix envelope; points Begin, Inter 1, Inter 2, Sustain, Release.
struct VectorEnvelope {
    std::array<int, 5> VectorAcMix{};
    std::array<int, 5> VectorBdMix{};
    std::array<int, 4> VectorTimes{};
    int VectorLoopMode = 0;
    int VectorLoopRepeat = 0;
    std::array<int, 4> VectorModSources{};
    // The amounts of A-C source 1, A-C source 2, B-D source 1, B-D source 2 as decoded (-128 .. 127);
    // the vector editor sends its own and never updates these.
    std::array<int, 4> VectorModAmounts{};
    friend bool operator==(const VectorEnvelope&, const VectorEnvelope&) = default;
};

struct PatchTables {
    std::array<OscillatorParams, 4> Osc{};
    VectorEnvelope Vector{};
    int OscillatorCountMode = 0; // 0 one oscillator (A), 1 two (A and C), any other value four
    friend bool operator==(const PatchTables&, const PatchTables&) = default;
};

// Bank and number from the header of a single patch or performance dump (they share it).
struct ItemLocation {
    int bankCode = 0;               // the low hexadecimal digit of the bank byte
    int number = 0;                 // the number byte, 0 .. 255 as received
    QString numberText;             // "00" .. "49"
    std::optional<int> displayBank; // none: the model has no such bank; the bank label stays
};
std::optional<ItemLocation> itemLocation(const QByteArray& dump, qsizetype dumpLength, WsModel model);

std::optional<ItemLocation> patchLocation(const QByteArray& dump, WsModel model);

// The name as the name box shows it: 15 characters, 7F and FF as blanks, nothing trimmed.
std::optional<QString> decodePatchName(const QByteArray& dump);

std::optional<PatchTables> decodePatchDump(const QByteArray& dump, WsModel model);

// The WaveListIndex of an oscillator's wave, -1 for none. `waveField` is the signed 16-bit wave field
// (32 .. 999 a ROM wave, 0 .. 31 a wave-sequence number), `waveOffset` the offset byte added to a ROM
// wave, `storedBank` the StoredBankCode of a wave sequence (none when the patch stores a low bank
// nibble above 3).
int waveListIndex(int waveField, int waveOffset, std::optional<int> storedBank, WsModel model);

// What the main window's oscillator panel shows, per oscillator 0 .. 3.
struct OscillatorPanelTexts {
    std::array<QString, 4> waveosc; // the wave directory entry, empty without a wave or past the end
    std::array<QString, 4> osclevel;
    std::array<QString, 4> oscsemi;
    std::array<QString, 4> oscfine;
    std::array<QString, 4> oscslope; // the slope divided by 50
};
OscillatorPanelTexts oscillatorPanelTexts(const PatchTables& tables, const QStringList& waveNames);

QString slopeText(float slope);

} // namespace velmora
