/*
 * Holds the table that pairs each wave-sequence parameter with its function code, and looks a code
 * up by parameter number.
 */
#include "velmora/data/WaveSequenceParameterMap.h"

namespace velmora {

const QList<WaveSequenceParameterEntry>& WaveSequenceParameterMap() {
    using P = WaveSequenceParameter;
    // Built on the first call and then shared, so the returned reference stays valid. A parameter
    // added to the enum needs an entry here, or its lookup gives nothing.
    static const QList<WaveSequenceParameterEntry> map{
        {P::OscillatorSelect, 0x41}, {P::SequenceNumber, 0x41}, {P::Bank, 0x41},
        {P::SelectStep, 0x41},       {P::StepWave, 0x41},       {P::StepSemitone, 0x41},
        {P::StepFine, 0x41},         {P::StepLevel, 0x41},      {P::StepDuration, 0x41},
        {P::StepCrossfade, 0x41},    {P::LoopStart, 0x41},      {P::LoopEnd, 0x41},
        {P::LoopRepeat, 0x41},       {P::StartStep, 0x41},      {P::ModulationSource, 0x41},
        {P::ModulationAmount, 0x41}, {P::LoopDirection, 0x41},  {P::InsertStep, 0x43},
        {P::DeleteStep, 0x43},       {P::ResetWaveSequence, 0x43},
    };
    return map;
}

std::optional<quint8> waveSequenceParameterFunction(int number) {
    // Number 180 gives 0x41, 459 gives 0x43.
    for (const WaveSequenceParameterEntry& entry : WaveSequenceParameterMap())
        if (int(entry.parameter) == number) return entry.function;
    return std::nullopt;
}

} // namespace velmora
