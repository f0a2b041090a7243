#pragma once

#include "platform/midi/CableTimer.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

// What the files of the transfers' runs share (the gate, the cable's timers, the loader's send, the
// bank pull and the answers owed before it, the drum library's dump, the handshake, the selection
// sequence, the cable wait, what runs); no other file includes it.
namespace halvane {

// The intervals of the runs' timers.
inline constexpr int kLoaderSendIntervalMs = 200;
inline constexpr int kDrumDumpIntervalMs = 50;
inline constexpr int kSelectionTickMs = 10;

// The window a transfer shows itself in, while that window lives, and what the transfer tells it.
template <class Display> struct ShownIn {
    QPointer<QObject> window;
    Display display;
};

// Each transfer tells its window through a display of its own type: one of each.
template <class Display> ShownIn<Display>& shownIn() {
    static ShownIn<Display> shown;
    return shown;
}

// A Start that waits for something before its transfer begins, while its window lives.
struct WaitingStart {
    QPointer<QObject> window;
    std::function<void()> start;
    bool waits() const { return window && start; }
};

// ---- The cable's timers (X3TransferCable.cpp)

// One step of a paced procedure, from before it sends: afterwards it says whether the step handed a
// message on, to the output or to the gate that holds it behind a transfer. With "Edit OFF-LINE"
// ticked, or with nothing to address, a step hands nothing.
class X3PacedStep {
public:
    X3PacedStep();
    bool handedSomething() const;

private:
    quint64 m_newestMessage;
    qsizetype m_heldSends;
};
// The step is done: the next counts `timer`'s interval from when the step's message has left
// (`dropped` when the output dropped it). A step that handed nothing is done at once: the interval
// counts from now, and the step never waits for, nor takes the fate of, a message it did not send.
void startAfterStep(MidiioLib::CableTimer& timer, const X3PacedStep& step, std::function<void()> dropped = {});
// A limit that waits for the X3's answer ran out: true when a message arriving that may be that
// answer (or began before the request left) holds it.
bool answerLimitHeld(MidiioLib::CableTimer& limit, const MidiioLib::MayBeTheAnswer& mayBeTheAnswer);
// More of a message from the X3 came, or one ended: the limits that wait for an answer follow it.
void answerLimitsSeeTheCable();

// ---- The gate (X3Gate.cpp)

// While one lives, a holding transfer that ends lets nothing that waited behind it go out: the
// message that ended it is handled first.
class X3HeldSendsWait {
public:
    X3HeldSendsWait();
    ~X3HeldSendsWait();
    X3HeldSendsWait(const X3HeldSendsWait&) = delete;
    X3HeldSendsWait& operator=(const X3HeldSendsWait&) = delete;
};

// ---- The answers the limits wait for: whether a message whose first bytes are `head` can be it
// (decided by its header and function byte once they are in; until then it can).

// The X3's identity reply to the handshake's device inquiry (X3Handshake.cpp).
bool canBeTheIdentityReply(const QByteArray& head);
// The item the bank pull asked for: a dump of the kind it pulls (X3BankPullRun.cpp).
bool canBeThePulledItem(const QByteArray& head);

// ---- The bank pull (X3BankPullRun.cpp) and the answers owed before it (X3OwedAnswers.cpp)

// Whether the pull that runs reads programs (else combinations).
bool pullingPrograms();
// One more answer is owed; its limit counts from when the request has left on the cable (now, for a
// request already on its way whose hand-over is past).
void oweAnAnswer(bool countFromNow);
// Whether an answer is still owed (one owed longer than the pull's reply limit is forgotten).
bool anAnswerIsOwed();
// The Start that waits for an answer still owed, and how often it looks whether it came.
WaitingStart& answerWait();
inline constexpr int kOwedAnswerLookMs = 20;
void lookWhetherTheAnswerCame();

} // namespace halvane
