#pragma once

// The parameter numbers the wave-sequence editors send, as one table: each number with its function
// code and what it sets. The value text goes with the sender: the "+" form (signedValueText) or the
// plain form (plainValueText), as each use asks.

#include <QList>

#include <array>
#include <optional>

namespace velmora {

enum class WaveSequenceParameter {
    OscillatorSelect = 79,
    SequenceNumber = 175,
    Bank = 176,
    SelectStep = 178,
    StepWave = 180,
    StepSemitone = 182,
    StepFine = 183,
    StepLevel = 184,
    StepDuration = 185,
    StepCrossfade = 186,
    LoopStart = 187,
    LoopEnd = 188,
    LoopRepeat = 189,
    StartStep = 190,
    ModulationSource = 191,
    ModulationAmount = 192,
    LoopDirection = 338,
    InsertStep = 459,
    DeleteStep = 460,
    ResetWaveSequence = 475,
};

// The parameter of each step column, in the columns' order: level, duration, crossfade, semitone,
// fine.
inline constexpr std::array<WaveSequenceParameter, 5> StepColumnParameters{
    WaveSequenceParameter::StepLevel, WaveSequenceParameter::StepDuration, WaveSequenceParameter::StepCrossfade,
    WaveSequenceParameter::StepSemitone, WaveSequenceParameter::StepFine};

struct WaveSequenceParameterEntry {
    WaveSequenceParameter parameter;
    quint8 function; // 41 parameter change, 43 front-panel command
};

const QList<WaveSequenceParameterEntry>& WaveSequenceParameterMap();

// Function code of a parameter of the map; nothing for a number outside it.
std::optional<quint8> waveSequenceParameterFunction(int number);

} // namespace velmora
