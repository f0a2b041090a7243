#include "velmora/midi/DumpWaitWindow.h"

#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/midi/ProgressMeters.h"
#include "velmora/midi/RequestChains.h"
#include "velmora/midi/SysexSender.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace velmora {

namespace {

void unloadLater(QObject* context) {
    // Deferred: the event that asks for it is still being delivered to the window.
    QTimer::singleShot(0, context, [] { forms().state.unload(); });
}

} // namespace

void showWaitPointer() {
    if (!QGuiApplication::overrideCursor()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void showDefaultPointer() {
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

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

void DumpWaitWindow::onActivate() {
    showWaitPointer();
    ShowMainProgress(0, TicksBeforeGivingUp);
    Timer1->start();
    SendSysexMessage();
}

void DumpWaitWindow::Timer1Tick() {
    if (StepMainProgress()) return;
    if (!SaveRequestPending()) {
        // A dump asked for saving lapses by its own rule, after a silence: a slow bank is still
        // coming after this window's time.
        ShowStatus("Dump not received");
        DumpWaitRanOut();
    }
}

void DumpWaitWindow::CancelClick() {
    forms().state.unload();
    showDefaultPointer();
    DumpWaitCancelled();
}

void DumpWaitWindow::onDeactivate() {
    unloadLater(this);
}

void DumpWaitWindow::onUnload() {
    Timer1->stop();
    // A request that kept the tag before it waits only as long as its window.
    state().TransferState.end(tag::Idle, RequestWait::DumpWaitWindow);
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
