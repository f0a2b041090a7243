#pragma once

#include "halvane/play/ComputerKeyboardForm.h"

#include <QList>
#include <QWidget>

class QFrame;
class QPushButton;
class QScrollBar;
class QSlider;

namespace halvane {

class piano;

// The five octaves of keys: reports where the mouse goes while a button is held on them, where it
// is let go, and where it moves with no button held.
class X3PianoKeys : public QWidget {
public:
    X3PianoKeys(piano* window, QWidget* parent);
    // The key under `point` (black keys lie over the white ones), or -1.
    int keyAt(const QPoint& point) const;
    QFrame* key(int index) const { return m_keys[index]; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    piano* m_window;
    QFrame* m_keys[60];
    bool m_dragging = false;
};

// "V -Piano": five octaves played with the mouse on the shared play channel and velocity; its
// octave control sets the computer keyboard's base note too.
class piano : public X3KeyPlayingForm {
    Q_OBJECT
public:
    static constexpr int KeyCount = 60;
    // The played notes kept for ending them; one drag lists at most this many. A note played past
    // it ends the oldest one first, so every note sent is ended.
    static constexpr int MaxPlayedNotes = 750;

    piano();

    X3PianoKeys* keys;
    QFrame* kn[KeyCount]; // key i plays X3PlayBaseNote + i
    X3ClickPanel* chl[16];
    QScrollBar* vt;    // octave 0 .. 4
    X3ClickPanel* vtp; // shows the octave
    QSlider* VL;       // the velocity
    X3ClickPanel* vlp; // shows the velocity
    QPushButton* comj; // shows the joystick window

    struct PlayedNote {
        int key;
        int channel;
        int note;
        friend bool operator==(const PlayedNote&, const PlayedNote&) = default;
    };
    const QList<PlayedNote>& playedNotes() const { return m_played; }
    bool keyShownPressed(int key) const;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    // The mouse dragged over key `key` with its button held.
    void kn_DragOver(int key);
    // The mouse let go: the notes played end.
    void kn_DragDrop();
    // The mouse moved over key `key` with no button held.
    void kn_MouseMove(int key);
    // Ends every listed note, in the order played.
    void endPlayedNotes();

    void chl_Click(int channel);
    void vt_Change();
    void vtp_MouseMove();
    void VL_Change();
    void vlp_MouseMove();
    void comj_Click();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void showKeyPressed(int key, bool pressed);
    void colourChannels();

    QList<PlayedNote> m_played;
};

// The main window's "V-&Piano": the piano above all other windows.
void X3ShowVirtualPiano();

} // namespace halvane
