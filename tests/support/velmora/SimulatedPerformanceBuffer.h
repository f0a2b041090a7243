#pragma once

// The simulated Wavestation's performance edit buffer: the data of the performance it plays, as a
// performance dump carries it from the name on (362 message bytes, one nibble each, the low nibble
// of a data byte first), changed by the part parameters of function 41 as the synthesizer applies
// them to the part selected last. Beside it, what the program was told of it: the last performance
// the program took as its current one or sent, with the program's own part changes since.

#include <QByteArray>

#include <array>
#include <optional>

namespace wstest {

// One part as the buffer stores it, in the units the editor's part tables use.
struct SimulatedPart {
    int patchBankCode = 0; // the bank code a patch request names; -1 for a part without a patch
    int patchNumber = 0;   // 0 .. 34; -1 for a part without a patch
    int volume = 0;
    int fxMix = 0;
    int voiceMode = 0; // 0 polyphonic, 1 .. 3 unison retrigger, 4 .. 6 unison legato (low, high, last key)
    int playMode = 0;  // 0 LOCAL, 1 MIDI, 2 BOTH
    int keyLow = 0;
    int keyHigh = 0;
    int velocityLow = 0;
    int velocityHigh = 0;
    int transpose = 0; // signed
    int detune = 0;    // signed
    int scale = 0;
    int scaleKey = 0; // 0 .. 11
    int sustain = 0;  // 1: the pedal off
    int delay = 0;    // milliseconds
};

class SimulatedPerformanceBuffer {
public:
    // The message bytes of one performance in a bank dump, and of its single dump from the name on.
    static constexpr qsizetype Length = 362;

    // Why the buffer holds what the program was not told.
    enum class Apart {
        // The program took no performance yet in its run.
        NothingTaken,
        // The program selected a performance by its bank and number without asking for it.
        SelectedByPlace,
        // The program sent a performance dump into it: shown or not (a performance file loaded, or the
        // source of an organiser's copy from a file), which this cannot tell.
        SentByTheProgram,
        // Its panel chose the performance: by a program change, or by a dump that reached no input of
        // the program's.
        PanelChose,
        // The program took a dump of a performance the buffer no longer held as the dump carried it.
        TakenApart,
        // The organiser chose the source of a patch copy as the selected part's patch: the part tables
        // follow the grid's assignments alone, which send the patch's bank and number without a sign.
        PatchChosenAsACopysSource,
        // A patch was written: the program shows the written slot as the current part's patch, and
        // which part of its performance plays a patch written is not modelled.
        PatchWritten,
        // The program's output went elsewhere while it ran (stopped, another port, another channel):
        // what it edited meanwhile never reached the buffer.
        OutputAway,
    };

    // The buffer takes `data` (a selection, a dump it took, its panel's choice): `why` says why the
    // program may not know it.
    void replace(const QByteArray& data, Apart why);
    // The program took a dump of `data` as its current performance.
    void takenByTheProgram(const QByteArray& data);
    // The program's run ended: the next one knows nothing of the buffer.
    void programEnded() { m_programHolds.reset(); }
    // A patch write was stored; what the program was told of the parts' patches holds until it
    // takes a performance again.
    void patchWritten() { m_patchWrittenSinceTaken = true; }
    // The program's output does not reach the buffer now; it is told what the buffer holds again
    // when it takes a performance.
    void outputAway() { m_outputAwaySinceTaken = true; }
    // A part parameter (function 41): applied to the buffer and to what the program holds; false
    // when `parameter` is none of the part's.
    bool takeParameter(int parameter, const QByteArray& valueText);

    const std::optional<QByteArray>& data() const { return m_data; }
    // Why the parts of the buffer differ from what the program was told; none while they agree.
    std::optional<Apart> apartFromTheProgram() const;
    // The parts of the buffer; all zero before anything chose a performance.
    std::array<SimulatedPart, 8> parts() const;

private:
    void apply(QByteArray& data, int parameter, int value) const;

    std::optional<QByteArray> m_data;
    std::optional<QByteArray> m_programHolds;
    Apart m_apartBecause = Apart::NothingTaken;
    bool m_patchWrittenSinceTaken = false;
    bool m_outputAwaySinceTaken = false;
    int m_selectedPart = 0;
};

} // namespace wstest
