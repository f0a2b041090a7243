#pragma once

#include "halvane/State.h"
#include "halvane/play/ComputerKeyboardForm.h"

class QListWidget;
class QPushButton;

namespace halvane {

// The drum sound chooser "Select Drum Sound [n]": every drum sound name, from which the user picks
// the sound of the note a strip of the drum kit editor shows. A sound whose code would not fit the
// entry's one byte cannot be picked.
class DrumSel : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    DrumSel();

    static constexpr int kInitialColumns = 4;

    QListWidget* ll;
    QPushButton* SSND;      // audition while pressed
    X3ClickPanel* SSPanel1; // "OK   "

    void onLoad() override;
    // The sound of the note its strip shows, also after the kits changed (the X3's dump, a file).
    void showData() override;
    void onActivate() override;
    void onDeactivate() override;
    void onUnload() override;

    void ll_Click();
    void SSND_MouseDown();
    void SSND_MouseUp();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The note of the kit the chooser serves; -1 when the strip shows none.
    int note() const;
    // Marks the strip it serves in the kit editor while it is the active window.
    void markStrip(bool active);

    X3SoundingNote m_auditionNote;
};

} // namespace halvane
