#include "velmora/librarian/DumpWaitWindow.h"

#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/midi/ProgressMeters.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/RequestChains.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/WaitPointer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace velmora {

namespace {

void unloadLater(DumpWaitWindow* window) {
    // Deferred: the event that asks for it is still being delivered to the window. Only this
    // window: a request's answer may meanwhile have put up the next request's window, whose own
    // request must not end with this one.
    QTimer::singleShot(0, window, [window] {
        if (forms().state.isLoaded() && forms().state.get() == window) forms().state.unload();
    });
}

} // namespace

DumpWaitWindow::DumpWaitWindow() {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    Panel1 = new QWidget(this);
    Panel1->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(Panel1);
    Cancel = new QPushButton("Cancel", Panel1);
    layout->addWidget(Cancel);
    setCentralWidget(Panel1);
    Panel1->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setInterval(TickMilliseconds);
    connect(Timer1, &QTimer::timeout, this, &DumpWaitWindow::Timer1Tick);
    connect(Cancel, &QPushButton::clicked, this, &DumpWaitWindow::CancelClick);
}

void DumpWaitWindow::waitFor(const Request& request) {
    m_shownFor = request;
    showModal();
}

void DumpWaitWindow::onActivate() {
    showWaitPointer();
    ShowMainProgress(0, TicksBeforeGivingUp);
    Timer1->start();
    // The request it was shown for, with its own bytes.
    if (m_shownFor) m_request = SendSysexMessage(m_shownFor->functionBytes, m_shownFor->dataBytes);
    RequestsUnderWaitWindowSent(m_request);
}

void DumpWaitWindow::Timer1Tick() {
    // Its 12 s count from when its request has left on the cable (behind a bank the program sends,
    // that is many seconds later): until then the bar stands still.
    if (!RequestHasLeft(m_request)) return;
    if (StepMainProgress()) return;
    if (!state().TransferState.aSaveWaitsOutSilence()) {
        // A dump asked for saving lapses by its own rule, after a silence: a slow bank is still
        // coming after this window's time.
        ShowStatus("Dump not received");
    }
}

void DumpWaitWindow::CancelClick() {
    // Only Cancel ends what the window waits for, and the chain.
    state().TransferState.endUnderWaitWindow();
    StopSilenceWhenNoneCounts();
    forms().state.unload();
    showDefaultPointer();
    DumpWaitCancelled();
}

void DumpWaitWindow::onDeactivate() {
    unloadLater(this);
}

void DumpWaitWindow::onUnload() {
    Timer1->stop();
    // A click on it or its losing the focus only closes it: its request waits on, and the bank that
    // then comes goes on with the chain (after a silence, a later request for that bank takes it).
    showDefaultPointer();
    HideMainProgress();
}

bool DumpWaitWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        unloadLater(this);
        return true;
    }
    return forms::Form::eventFilter(watched, event);
}

} // namespace velmora
