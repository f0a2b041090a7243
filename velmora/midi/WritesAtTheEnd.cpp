#include "velmora/midi/WritesAtTheEnd.h"

#include "velmora/State.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/PendingRequests.h"
#include "velmora/midi/SysexMessages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace velmora {

namespace {

int& endSilentSeconds() {
    static int seconds = 0;
    return seconds;
}

// Something came from the Wavestation: the confirmation may be behind it.
void heardAtTheEnd() {
    endSilentSeconds() = 0;
}

} // namespace

bool WritesAwaitTheirConfirmation() {
    for (const PendingRequest& request : state().TransferState.pending())
        if (request.answer && request.answer->function == StatusReply::WriteCompleted) return true;
    return false;
}

QTimer& endSilenceTimer() {
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(EndSilenceTickMilliseconds);
        QObject::connect(timer, &QTimer::timeout, [] { EndSilenceTick(); });
    }
    return *timer;
}

void EndSilenceTick() {
    ++endSilentSeconds();
}

bool ConfirmationsAwaitedAtTheEnd() {
    if (!WritesAwaitTheirConfirmation() || !portsSetUp()) return false;
    MidiioLib::MIDIInput& input = ports().miins;
    if (input.state() == 0) return false;
    QTimer& timer = endSilenceTimer();
    if (!timer.isActive()) {
        endSilentSeconds() = 0;
        QObject::connect(&input, &MidiioLib::MIDIInput::messagesArrived, &timer, heardAtTheEnd);
        QObject::connect(&input, &MidiioLib::MIDIInput::sysexBytesArrived, &timer, heardAtTheEnd);
        timer.start();
    }
    return endSilentSeconds() < RequestSilentSeconds;
}

void StopAwaitingConfirmations() {
    QTimer& timer = endSilenceTimer();
    timer.stop();
    if (portsSetUp()) QObject::disconnect(&ports().miins, nullptr, &timer, nullptr);
    endSilentSeconds() = 0;
}

} // namespace velmora
