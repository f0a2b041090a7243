/*
 * Builds the shared layout of the two transfer windows and draws it from a progress record that
 * the subclass supplies through runProgress(). Nothing here sets the status, counter or bar of a
 * run directly: a change goes through changeProgress, which edits the record and announces
 * Transfers, and showData copies the record to the controls. The subclass's constructor hands in
 * its bar with placeBar, and its onLoad calls followProgress to subscribe the window.
 */
#include "halvane/main/TransferWindow.h"

#include "halvane/ControlHelpers.h"
#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/midi/X3Gate.h"
#include "platform/forms/FillingControls.h"

#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvane {

namespace {

// The bar sits between the status panel and the counter.
constexpr int kBarPosition = 3;

QLabel* transferMakePanel(const QString& text, QWidget* parent) {
    auto* panel = new QLabel(text, parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

} // namespace

X3TransferWindow::X3TransferWindow(const QString& panelText, const QString& counterCaption) {
    setWindowTitle(X3ApplicationTitle);

    auto* central = new QWidget(this);
    m_main = new QVBoxLayout(central);

    SSPanel1 = transferMakePanel(panelText, central);
    SSPanel1->setAlignment(Qt::AlignCenter);
    QFont heading = SSPanel1->font();
    heading.setBold(true);
    SSPanel1->setFont(heading);
    m_main->addWidget(SSPanel1);

    auto* options = new QGroupBox(central);
    m_options = new QVBoxLayout(options);
    m_main->addWidget(options);

    Stat = transferMakePanel(QStringLiteral(" "), central);
    m_main->addWidget(Stat);

    auto* counter = new QHBoxLayout();
    Label1 = new QLabel(counterCaption, central);
    SSRec = transferMakePanel(QStringLiteral("0"), central);
    counter->addWidget(Label1);
    counter->addWidget(SSRec, 1);
    m_main->addLayout(counter);

    auto* buttons = new QHBoxLayout();
    SStart = makeButton(QStringLiteral("Start"), central);
    SSExit = makeButton(QStringLiteral("Exit"), central);
    buttons->addWidget(SStart);
    buttons->addWidget(SSExit);
    m_main->addLayout(buttons);

    setCentralWidget(central);

    connect(SSExit, &QPushButton::clicked, this, &X3TransferWindow::SSExit_Click);
}

void X3TransferWindow::placeBar(QProgressBar* bar) {
    m_bar = bar;
    bar->setTextVisible(false);
    bar->setValue(0);
    // The heading, options and status panel are rows 0, 1 and 2, so inserting at 3 moves the
    // counter to 4 and the buttons to 5. A row added above them in the constructor has to shift
    // kBarPosition too.
    m_main->insertWidget(kBarPosition, bar);
}

void X3TransferWindow::ResetTransferControls(bool enabled) {
    changeProgress([enabled](X3TransferProgress& progress) {
        // The bar keeps the range of the run before.
        const int barMaximum = progress.barMaximum;
        // This assignment overwrites the whole record, which is why the maximum is copied out
        // first.
        progress = X3TransferProgress();
        progress.barMaximum = barMaximum;
        progress.startEnabled = enabled;
        progress.exitEnabled = enabled;
    });
}

void X3TransferWindow::followProgress(const X3TransferProgress& fresh) {
    // Subscribing comes first, so the change announced next can already reach this window.
    stateChanges().showDataOn(this, *this, X3StateChange::Transfers);
    changeProgress([&fresh](X3TransferProgress& progress) { progress = fresh; });
}

void X3TransferWindow::changeProgress(const std::function<void(X3TransferProgress&)>& change) {
    // The record is edited before the announcement because showData reads it afresh.
    change(runProgress());
    stateChanges().changed(X3StateChange::Transfers);
}

void X3TransferWindow::setStatus(const QString& status) {
    changeProgress([&status](X3TransferProgress& progress) { progress.status = status; });
}

void X3TransferWindow::onActivate() {
    showData();
}

void X3TransferWindow::showData() {
    const forms::WindowFill filling(this);
    const X3TransferProgress& progress = runProgress();
    // A transmission still on the cable takes a Start, which waits for it; a Start that waits
    // takes no second one.
    const bool busy = X3TransferRuns(runKind()) && !X3TransmissionOnTheCable();
    SStart->setEnabled(progress.startEnabled && !busy && !X3StartWaitsForTheCable());
    SSExit->setEnabled(progress.exitEnabled);
    Stat->setText(progress.status);
    SSRec->setText(progress.counter);
    if (m_bar) {
        // The range goes first: QProgressBar ignores a value outside its current range, so a value
        // of 80 would be lost while the maximum was still 50.
        m_bar->setRange(0, progress.barMaximum);
        m_bar->setValue(progress.barValue);
    }
}

void X3TransferWindow::beginHandshake(X3TransferKind kind) {
    X3BeginHandshake(kind, this, [this](X3HandshakeEnd how) {
        // Only a handshake without an answer frees the buttons here; the call is virtual, so a
        // subclass's own clearing runs as well.
        if (how == X3HandshakeEnd::NoCommunication) ResetTransferControls(true);
    });
}

void X3TransferWindow::SSExit_Click() {
    // Stopping a run is left to the subclass's onUnload.
    unloadForm();
}

} // namespace halvane
