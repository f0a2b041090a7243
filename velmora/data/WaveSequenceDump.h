#pragma once

// One wave sequence out of a wave-sequence bank dump (function 54): its header and its steps, which
// the bank keeps as a linked list through 500 step slots. Every 16-bit field is big-endian and signed.
// The dump comes from outside, so the walk along the links is bounded: a link outside 1..500, a slot
// met twice or a 501st step ends the list, and nothing is read outside the dump.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

inline constexpr int WaveSequenceStepSlots = 500;  // slots 1..500; slot 0 is never addressed
inline constexpr int WaveSequenceStepsDataOffset = 512;
inline constexpr int WaveSequenceRecordLength = 16;
inline constexpr int FirstSequenceWave = 32;         // the first ROM wave a step can play
inline constexpr int LastSequenceWave = 515;         // 32 + the 484 ROM wave entries - 1
inline constexpr int DurationGate = 500;             // a duration of 500 is shown "Gat"

struct WaveSequenceHeader {
    int firstLink = 0;
    int loopStart = 0; // steps counted from 0, as stored
    int loopEnd = 0;
    int loopRepeat = 0;     // 0 .. 127
    bool backForward = false; // loop direction "Back/Frwd" (else "Forward")
    int startStep = 0;
    int modulationSource = 0; // 0 .. 15
    int modulationAmount = 0; // -128 .. 127
    friend bool operator==(const WaveSequenceHeader&, const WaveSequenceHeader&) = default;
};

struct WaveSequenceStep {
    int waveNumber = 0; // after the extended-wave rule: 0 .. 4095 + 365
    int semitone = 0;
    int fine = 0;
    int crossfade = 0;
    int duration = 0;
    int level = 0;
    friend bool operator==(const WaveSequenceStep&, const WaveSequenceStep&) = default;
};

struct DecodedWaveSequence {
    WaveSequenceHeader header;
    QList<WaveSequenceStep> steps;
};

// Sequence 0..31 of a whole bank dump; nothing for another length or sequence number.
std::optional<DecodedWaveSequence> decodeWaveSequenceOfBank(const QByteArray& dump, int sequence);

// What one parameter change of the wave-sequence editor sets in a sequence: a field of its header,
// or of one of its steps.
enum class WaveSequenceField {
    LoopStart,        // steps counted from 0, as stored
    LoopEnd,
    LoopRepeat,       // 0 .. 127
    BackForward,      // 1 "Back/Frwd", 0 "Forward"
    StartStep,
    ModulationSource, // 0 .. 15
    ModulationAmount, // -128 .. 127
    StepWave,         // 0 .. 4095 + 365, the step's semitone kept
    StepSemitone,
    StepFine,
    StepCrossfade,
    StepDuration,
    StepLevel,
};
// Sequence `sequence` (0 .. 31) of a whole bank takes `value` in `field` (of step `step`, counted
// from 0 along its links), as the synthesizer sets it on that parameter change, and the bank's
// checksum follows. Another length, a sequence out of range or a step the sequence lacks leaves the
// bank alone.
void setWaveSequenceField(QByteArray& dump, int sequence, int step, WaveSequenceField field, int value);

// Steps of all 32 sequences of a whole bank, each walked as above, at most 500 in all; nothing for
// another length.
std::optional<int> countWaveSequenceSteps(const QByteArray& dump);

// The free-step count of the status bar. With a whole bank held: 500 less the bank's steps, "Free
// wave steps left in the Bank:   " n. Without one (nothing held, or a message that is not a whole
// bank): the last count's base less the steps now in the editor, "Free wave steps left in this
// bank:   " n. A count below 0 shows as 0; the new base is the unfloored n + the steps now in the
// editor.
struct FreeWaveSteps {
    int count = 0;
    QString text;
    int base = 0;
    friend bool operator==(const FreeWaveSteps&, const FreeWaveSteps&) = default;
};
FreeWaveSteps freeWaveSteps(const QByteArray& held, int freeStepBase, int stepsInEditor);

// A coarse tune byte of 48..99 marks a wave of the upper range: the wave field + 365 with the byte
// less 72 as semitones; any other byte is the semitone value as a signed byte.
struct StepWave {
    int waveNumber = 0;
    int semitone = 0;
    friend bool operator==(const StepWave&, const StepWave&) = default;
};
StepWave stepWaveOf(int waveField, int coarseByte);

// Whether a step's wave is one of the ROM waves a step list shows, and the row of the wave list a step
// shows: a wave outside 32..515 shows as the nearest one.
bool isSequenceWave(int waveNumber);
int sequenceWaveRow(int waveNumber);

} // namespace velmora
