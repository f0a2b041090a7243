/*
 * Lets the computer keyboard play notes from a form and gives labels that act as buttons.
 * Key-downs are held back while a marked typing box has the focus; key-ups always go through, so
 * no note is left sounding. The mark is a dynamic property on the widget.
 */
#include "halvane/play/ComputerKeyboardForm.h"

#include "halvane/midi/ComputerKeyboard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVariant>

namespace halvane {

namespace {

const char* const TypingBoxProperty = "halvaneTypingBox";

} // namespace

bool X3PreviewKeyDown(int virtualKey) {
    if (X3TypingBoxHasFocus()) return false;
    // The play function gets a variable of its own, and a code of 0 afterwards means the key was
    // used.
    int keyCode = virtualKey;
    X3PlayComputerKeyDown(keyCode);
    return keyCode == 0;
}

void X3PreviewKeyUp(int virtualKey) {
    // A key that went down in a typing box started nothing, so its key-up ends nothing; a note key
    // pressed elsewhere and let go after the focus moved into such a box still ends its note.
    int keyCode = virtualKey;
    X3PlayComputerKeyUp(keyCode);
}

void X3MarkTypingBox(QWidget* box) {
    box->setProperty(TypingBoxProperty, true);
}

bool X3TypingBoxHasFocus() {
    const QWidget* focused = QApplication::focusWidget();
    // A widget without the mark gives an invalid QVariant, which reads as false.
    return focused && focused->property(TypingBoxProperty).toBool();
}

X3KeyPlayingForm::X3KeyPlayingForm(QWidget* parent) : forms::Form(parent) {
    setKeyPreview(true);
}

bool X3KeyPlayingForm::onKeyDown(int virtualKey, int shift) {
    Q_UNUSED(shift);
    return X3PreviewKeyDown(virtualKey);
}

bool X3KeyPlayingForm::onKeyUp(int virtualKey, int shift) {
    Q_UNUSED(shift);
    X3PreviewKeyUp(virtualKey);
    return false;
}

bool X3KeyPlayingForm::onKeyPress(int character) {
    Q_UNUSED(character);
    return m_discardTyped && !X3TypingBoxHasFocus();
}

X3ClickPanel::X3ClickPanel(const QString& text, QWidget* parent, bool sunkenWhilePressed)
    : QLabel(text, parent), m_sunkenWhilePressed(sunkenWhilePressed) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Without tracking, Qt reports moves only while a button is held, and hovered would miss plain
    // movement.
    setMouseTracking(true);
}

void X3ClickPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
    m_pressed = true;
    if (m_sunkenWhilePressed) setFrameShadow(QFrame::Sunken);
}

void X3ClickPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mouseDoubleClickEvent(event);
    // m_pressed stays false here, so the release that ends a double click emits no second clicked.
    emit doubleClicked();
}

void X3ClickPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) return QLabel::mouseReleaseEvent(event);
    m_pressed = false;
    if (m_sunkenWhilePressed) setFrameShadow(QFrame::Raised);
    // Letting go outside the panel cancels the click.
    if (rect().contains(event->position().toPoint())) emit clicked();
}

void X3ClickPanel::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    emit hovered();
}

} // namespace halvane
