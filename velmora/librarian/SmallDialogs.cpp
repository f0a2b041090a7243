/*
 * Three small windows around messages to the synthesizer: two hints that close on a click, and a
 * display of the last System Exclusive message sent. The hints catch mouse presses with an event
 * filter on their contents and unload themselves from the event loop. The display reads the
 * message from the shared state, each time one is sent and each time its window is activated.
 */
#include "velmora/librarian/SmallDialogs.h"

#include "platform/forms/ActivationTracker.h"
#include "platform/forms/FillingControls.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/WindowPlacement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The small pictures of the hint windows: the synthesizer's "+1/YES" key, drawn here.
QLabel* keyPicture(QWidget* parent, const QString& caption) {
    QPixmap picture(48, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(60, 60, 70));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRoundedRect(QRectF(2, 2, 44, 28), 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(2, 2, 44, 28), Qt::AlignCenter, caption);
    // Painting has to end before the label takes the picture.
    painter.end();
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    return label;
}

// The press counts, not the release, so a hint reacts as soon as the button goes down.
bool isClick(QEvent* event) {
    return event->type() == QEvent::MouseButtonPress;
}

} // namespace

srmess::srmess() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(keyPicture(central, "+1"));
    savp = new QLabel(">Press +1/YES button on Wavestation to complete \"write\"command!", central);
    savp->setFrameShape(QFrame::Panel);
    savp->setFrameShadow(QFrame::Sunken);
    layout->addWidget(savp);
    layout->addWidget(keyPicture(central, "YES"));
    setCentralWidget(central);
    // The key pictures need no filter of their own: a plain label ignores a mouse press, which
    // then passes to its parent, where this filter sees it.
    central->installEventFilter(this);
    savp->installEventFilter(this);
    // A hint over the window that wrote, like a message: closing it hands the focus back without
    // running that window's activation again (the organiser's would send its parameter once more).
    forms::ActivationTracker::markAsMessageWindow(this);
}

bool srmess::eventFilter(QObject* watched, QEvent* event) {
    if (isClick(event)) {
        // Unloading at once could destroy the widget whose event is still being delivered. With
        // the window as context, the pending call is dropped if the window is destroyed first.
        // Returning true ends the handling of the press.
        QTimer::singleShot(0, this, [] { forms().srmess.unload(); });
        return true;
    }
    return forms::Form::eventFilter(watched, event);
}

adex::adex() {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pex = new QWidget(this);
    pex->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(pex);
    layout->addWidget(keyPicture(pex, "WS"), 0, Qt::AlignHCenter);
    Padex = new QLabel(pex);
    Padex->setWordWrap(true);
    Padex->setFrameShape(QFrame::Panel);
    Padex->setMinimumWidth(320);
    // The window takes no height from the wrapped text: room for the instruction's lines.
    Padex->setMinimumHeight(3 * Padex->fontMetrics().lineSpacing() + 2 * Padex->frameWidth());
    layout->addWidget(Padex);
    layout->addWidget(keyPicture(pex, "EX"), 0, Qt::AlignHCenter);
    setCentralWidget(pex);
    pex->installEventFilter(this);
    Padex->installEventFilter(this);
}

void adex::showInstruction(const QString& instruction) {
    Padex->setText(instruction);
    showForm();
    // Clears only the minimized and maximized bits and keeps the other window states. This matters
    // when the hint was already open and had been minimized.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void adex::onLoad() {
    centreOnScreen(this);
}

void adex::onDeactivate() {
    // Deferred like the click, so the window is not unloaded in the middle of its own
    // deactivation.
    QTimer::singleShot(0, this, [] { forms().adex.unload(); });
}

bool adex::eventFilter(QObject* watched, QEvent* event) {
    if (isClick(event)) {
        QTimer::singleShot(0, this, [] { forms().adex.unload(); });
        return true;
    }
    return forms::Form::eventFilter(watched, event);
}

LastCom::LastCom() {
    setWindowTitle("Edit Sysex Command");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel("Last Sysex Command Sent To WS:", central));
    Text1 = new QLineEdit(central);
    Text1->setMinimumWidth(420);
    layout->addWidget(Text1);
    setCentralWidget(central);
}

void LastCom::showData() {
    // Replaces the whole text, including anything typed into the box since the last message.
    const forms::WindowFill filling(this);
    Text1->setText(sysexHexText(state().LastSysexSent));
}

void LastCom::onLoad() {
    // Registers showData() for each sent message; onActivate() covers the return to the window.
    stateChanges().showDataOn(this, *this, StateChange::SysexSent);
}

void LastCom::onActivate() {
    showData();
}

} // namespace velmora
