#pragma once

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class QStatusBar;

namespace velmora {

// The controller window "Velmora  ", the first window the user sees. So far it opens the MIDI
// setup window (at once, modally, when there is no synthesizer input to choose), the settings
// editor and the main window, and its closing either switches to the main window or ends the
// program. The pads, sets, meters and sliders come with the live controller tools.
class joys : public forms::Form {
    Q_OBJECT
public:
    joys();

    QPushButton* cex0; // "Midi Setup"
    QPushButton* Cows; // "Velmora": switch to the editor
    QStatusBar* StatusBar1;

    void onActivate() override;
    bool onQueryUnload() override;
    bool onKeyDown(int virtualKey, int shift) override;
    bool onKeyUp(int virtualKey, int shift) override;

    // The "Velmora" button and the menu "Open Velmora": ExitMode 2, the main window shown, this
    // window closed.
    void SwitchToEditor();

private:
    // The MIDI setup window is put up by itself once per showing of this window: when the user
    // closes it, the focus comes back here, and asking again at once would never let them out.
    bool m_setupOffered = false;
};

} // namespace velmora
