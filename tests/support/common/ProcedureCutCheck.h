#pragma once

// A procedure under way that hands a program's output its messages on a timer of its own
// (platform/midi/ProceduresUnderWay.h) reaches the synthesizer whole: a port control waits for its
// last message before it closes the output or opens it on another device. Without a cable nothing
// waits in the output itself, so this is what such a control may cut there: the rest of the
// procedure, handed to a closed output or to another device. Looked at with every event while the
// program runs: the output seen open with a procedure under way, and at the next event closed or on
// another device with the procedure still under way, is a difference. The program's end waits for
// its procedures by its own rule; a look while the program is not running sees nothing.

#include "support/common/RandomUser.h"
#include "platform/midi/MidiPorts.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace testsupport {

class ProcedureCutCheck : public QObject {
public:
    // `output`: the program's output to the synthesizer while the program runs, null while it does
    // not. `procedures`: the program's procedures as a difference names them ("a paste, a replay").
    ProcedureCutCheck(std::function<MidiioLib::MIDIOutput*()> output, QString procedures);
    ~ProcedureCutCheck() override;

    // Each close or change of device that cut a procedure under way.
    const std::vector<HeldValue>& differences() const { return m_differences; }
    // A look between two events: right before a port control the user works within the event
    // whose action began a procedure, which no event of the program's would show begun.
    void look();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::function<MidiioLib::MIDIOutput*()> m_output;
    QString m_procedures;
    // The program's output as the last look saw it.
    struct Seen {
        QPointer<MidiioLib::MIDIOutput> output;
        bool open = false;
        int device = -1;
        bool procedureUnderWay = false;
    } m_seen;
    std::vector<HeldValue> m_differences;
};

} // namespace testsupport
