#pragma once

// The selects the Wavestation applies the program's edits by. An oscillator edit (the parameters of
// the oscillator chosen last), a wave-sequence step value or a part value lands on the oscillator,
// step or part the Wavestation's last select named; the edit was meant for the one the program's
// window showed when the user made it. For each such edit that reaches the simulated Wavestation,
// the two are compared: a select the program never sent, sent for another, or believed still in
// force after something changed it, shows as a difference, whether or not the Wavestation keeps
// what the edit changed (it keeps no patch edit buffer).

#include "support/common/RandomUser.h"
#include "support/velmora/SimulatedWavestation.h"
#include "platform/midi/MidiPorts.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace velmoratest {

class EditSelectCheck : public QObject {
public:
    enum class EditKind { Oscillator, Step, Part };
    // Why an edit is left out of the comparison.
    enum class LeftOut {
        // Sent while the program's output did not reach the Wavestation (stopped, another port,
        // another channel): it hears neither the edit nor its select.
        OutputAway,
        // Not heard though the output reached the Wavestation when it was sent: the program ended
        // (its output went with its run, or dropped it once the check had seen the end), or it is
        // still on its way. Dropped by an output of a program still running, it is a difference: a
        // port control waits until the output has sent what it held.
        NotHeard,
        // Sent outside a user's action in a window that shows one oscillator, step or part: by the
        // program's timers (the rest of a paste, an upload), or from a window or control that acts
        // on several (the step editor's graph, the solo, the organiser).
        NoneShown,
    };

    // `outputReaches`: whether what the program sends now reaches the Wavestation.
    EditSelectCheck(wstest::SimulatedWavestation& synth, std::function<bool()> outputReaches);
    ~EditSelectCheck() override;

    // Follows the program's output port (a run of the program makes its own): at every turn.
    // `programRuns`: the program is running (its main window is up); the turn after it ended, what
    // its output dropped of the edits sent before is left out.
    void follow(bool programRuns = true);
    // The edits whose select named another oscillator, step or part than the window showed.
    const std::vector<testsupport::HeldValue>& differences() const { return m_differences; }
    int compared(EditKind kind) const;
    int leftOut(LeftOut why) const;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void sent();
    // The edits an output dropped, as soon as its record says so: left out when the program ended
    // since they were sent, else differences.
    void settleDropped();
    void heard(const QByteArray& message, const wstest::SimulatedWavestation::Selects& before);
    // The oscillator, step or part the window the user acts in shows for the edit `message` of
    // `kind`, and the window's title; none outside a user's action or in a window that shows none
    // of one kind.
    std::optional<std::pair<int, QString>> shownFor(EditKind kind, const QByteArray& message) const;

    struct Sent {
        QByteArray message;
        EditKind kind;
        std::optional<std::pair<int, QString>> shown;
        // The output it was handed to and its number there: whether the output dropped it.
        QPointer<MidiioLib::MIDIOutput> output;
        quint64 number;
        // The program's ends the check had seen when it was sent.
        int endsBefore;
    };
    // An edit sent before the one heard, or dropped: the Wavestation never hears it.
    void neverCame(const Sent& edit);

    wstest::SimulatedWavestation& m_synth;
    std::function<bool()> m_outputReaches;
    QPointer<MidiioLib::MIDIOutput> m_output;
    // The widget of the user's input event being handled; none once the event loop runs again.
    QPointer<QWidget> m_actedIn;
    std::deque<Sent> m_onTheirWay;
    int m_programEnds = 0;
    bool m_programRan = true;
    std::map<EditKind, int> m_compared;
    std::map<LeftOut, int> m_leftOut;
    std::vector<testsupport::HeldValue> m_differences;
};

} // namespace velmoratest
