#pragma once

// A procedure under way that hands the program's output its messages on a timer of its own (the wave
// sequence editor's paste, an organiser copy's write request, the effects replay) reaches the
// Wavestation whole: a port control waits for its last message before it closes the output or opens
// it on another device. Without a cable nothing waits in the output itself, so this is what such a
// control may cut there: the rest of a paste, or a copy's write request, handed to a closed output or
// to another device. Looked at with every event of the program's while it runs: the output seen open
// with a procedure under way, and at the next event closed or on another device with the procedure
// still under way, is a difference. The program's end waits for its procedures by its own rule; a
// look while the program is not running sees nothing.

#include "support/common/RandomUser.h"
#include "platform/midi/MidiPorts.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace velmoratest {

class ProcedureCutCheck : public QObject {
public:
    ProcedureCutCheck();
    ~ProcedureCutCheck() override;

    // Each close or change of device that cut a procedure under way.
    const std::vector<testsupport::HeldValue>& differences() const { return m_differences; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void look();

    // The program's output as the last look saw it.
    struct Seen {
        QPointer<MidiioLib::MIDIOutput> output;
        bool open = false;
        int device = -1;
        bool procedureUnderWay = false;
    } m_seen;
    std::vector<testsupport::HeldValue> m_differences;
};

} // namespace velmoratest
