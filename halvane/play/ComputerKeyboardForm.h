#pragma once

#include "platform/forms/Form.h"

#include <QLabel>

class QWidget;

// What the windows of Halvane share to play from the computer keyboard.
namespace halvane {

// For a window's key preview: passes the key to the computer keyboard player and says whether the
// window swallows it (the key played). A key typed into a box that takes typed text (see
// X3MarkTypingBox) is left to the box and plays nothing. A window that cannot derive from
// X3KeyPlayingForm calls these from its onKeyDown / onKeyUp.
bool X3PreviewKeyDown(int virtualKey);
void X3PreviewKeyUp(int virtualKey);

// Marks a box whose typed text is its content (a name box): while it has the focus the keys go to
// it and play no notes, as if its window's key preview were off.
void X3MarkTypingBox(QWidget* box);
// Whether the widget with the keyboard focus is such a box.
bool X3TypingBoxHasFocus();

// A window whose keys play the X3: key preview on, key-down and key-up to the player, and typed
// characters discarded (except in a typing box) unless the window says otherwise.
class X3KeyPlayingForm : public forms::Form {
    Q_OBJECT
public:
    explicit X3KeyPlayingForm(QWidget* parent = nullptr);

    bool onKeyDown(int virtualKey, int shift) override;
    bool onKeyUp(int virtualKey, int shift) override;
    bool onKeyPress(int character) override;

protected:
    // Whether the typed characters of this window are dropped; true unless a window sets it off.
    void setDiscardTypedCharacters(bool on) { m_discardTyped = on; }

private:
    bool m_discardTyped = true;
};

// A panel that acts on a click, as the old toolkit's labels and panels did. `sunkenWhilePressed`
// makes it show pressed while the mouse button is down on it.
class X3ClickPanel : public QLabel {
    Q_OBJECT
public:
    explicit X3ClickPanel(const QString& text = QString(), QWidget* parent = nullptr,
                          bool sunkenWhilePressed = false);

signals:
    void clicked();
    void doubleClicked();
    void hovered(); // the mouse moves over it

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_sunkenWhilePressed;
    bool m_pressed = false;
};

} // namespace halvane
