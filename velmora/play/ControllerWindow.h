#pragma once

#include "velmora/play/ComputerKeyboard.h"

#include <QByteArray>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSlider;
class QStatusBar;

namespace velmora {

// The controller window "Velmora  ", the first window the user sees and the hub of the live
// controller tools. For each of the two joystick pads it keeps four named controller sets (the
// controller the pad sends for its vertical axis, LM, and its horizontal axis, RM), carries two
// manual controller sliders, and opens the pad; it chooses the play channel, shows the 16 MIDI-in
// meters that the keyboard thru drives, holds the controller-name list of joycont.ini, and opens
// the mixer, the MIDI setup window, the settings editor and the main window. Closing it either
// switches to the main window or ends the program.
class joys : public PlayingForm {
    Q_OBJECT
public:
    joys();

    // Per pad p (0 "Joystick 1", 1 "Joystick 2").
    QLabel* padTitle[2];   // title panels "Joystick 1", "Joystick 2"
    QLabel* conv[2];       // LM panels: " LM: " and the controller's name-list entry; a click chooses
    QLabel* conh[2];       // RM panels: " RM: " and the entry
    QComboBox* snh[2];     // the four controller sets; its text renames the current set
    QPushButton* coma;     // pad 0: "JS Auto Reset" / "JS Auto R Off"
    QPushButton* Comr;     // pad 1: the same
    QPushButton* cexa;     // "Joystick 1"
    QPushButton* cexb;     // "Joystick 2"
    QSlider* vsaa[2];      // manual LM controller sliders, 0 .. 127; moving the thumb sends
    QSlider* vsbb[2];      // manual RM controller sliders
    QLabel* sva[2];        // value panels under the LM sliders; a click sends 0 and resets
    QLabel* svb[2];        // value panels under the RM sliders
    QLabel* transmitLabel; // "JS 1 and JS 2 transmit:"
    QComboBox* chany;      // "Chn.1" .. "Chn.16": the play channel
    QCheckBox* cmr[1];     // "Meters"
    QProgressBar* bin[16]; // MIDI-in meters of channels 1 .. 16, 0 .. 127
    QPushButton* mctr;     // "Control Mixer"
    QPushButton* cex0;     // "Midi Setup"
    QPushButton* Cows;     // "Velmora": switch to the editor
    QPushButton* cowz;     // hidden: the picture the "Velmora" button shows while pressed
    QPushButton* csav;     // hidden: "Save Settings"
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2]; // the status bar's panels; panel 1 shows the hints

    // The controller chooser: a hidden panel over an LM or RM panel with the controller-name list
    // (entry n names controller n), "Done", and a rename box that shows after a double click.
    QFrame* cntr;
    QListWidget* con;
    QPushButton* Comx; // "Done"
    QLineEdit* Text2;  // rename box
    QPushButton* cex3; // rename

    QAction* PcJoystickMenu;   // "PC Joystick Active"
    QAction* AutoResetMenu[2]; // "Joystick 1 Auto Reset ON", "Joystick 2 Auto Reset ON"

    void onLoad() override;
    void onActivate() override;
    bool onQueryUnload() override;
    // A close that did not happen: the activity meters run again as their box says; false.
    bool stayOpen();

    // The "Velmora" button and the menu "Open Velmora": ExitMode 2, the main window shown, this
    // window closed.
    void SwitchToEditor();
    // "Save Settings": joycont.ini from the name list, then the settings file, then the MIDI setup
    // window's saved choices selected again. A file that could not be written is reported and ends
    // the command there.
    void SaveSettings();

    // The controller-name list: LoadControllerNames fills `con` from joycont.ini (made with the
    // default entries first when it is missing or empty); SaveControllerNames writes it back,
    // reports a failed write in the message window and returns whether it wrote;
    // MakeDefaultControllerNames appends the default entries and gives the default file text.
    void LoadControllerNames();
    bool SaveControllerNames();
    QByteArray MakeDefaultControllerNames();
    QStringList controllerNames() const;

    // Choosing set `set` in pad `pad`'s set list (what the list's click does).
    void ChooseSet(int pad, int set);
    // Choosing channel `channel` in the channel list.
    void ChooseChannel(int channel);
    // The set list's text edited: the current set takes the new name.
    void RenameSet(int pad, const QString& name);
    // A click on pad `pad`'s LM or RM panel: the chooser opens over it.
    void OpenChooser(int pad, bool rightMouse);
    // "Done": the chosen entry becomes the pad's controller and is stored in its current set.
    void ChooserDone();
    // A double click on an entry: the rename box shows the entry's name.
    void OpenRename(int entry);
    // The rename button: the selected entry takes the box's text.
    void RenameEntry();
    // A click on the window's background: the chooser hides.
    void HideChooser();
    // A manual slider's thumb moved to `value`: the control change goes out and the panel shows it.
    void ManualSliderMoved(int pad, bool rightMouse, int value);
    // A click on a value panel: the control change with 0; panel and slider back to 0.
    void ResetManualController(int pad, bool rightMouse);
    // Pad `pad` sprang back to rest: its value panels and manual sliders show 0; nothing is sent.
    void showPadAtRest(int pad);
    // The auto-reset button (or menu) of pad `pad`.
    void ToggleAutoReset(int pad);
    // The menu "PC Joystick Active".
    void TogglePcJoystick();

private:
    // The meters show the state's ActivityMeterValues.
    void showMeters();

    void buildPad(int pad, QWidget* parent, QGridLayout* grid, int column);
    void showControllerCaptions(int pad);
    QString nameListEntry(int controller) const;

    // The MIDI setup window is put up by itself once per showing of this window: when the user
    // closes it, the focus comes back here, and asking again at once would never let them out.
    bool m_setupOffered = false;
    int m_chooserTarget = 0;     // ControllerChooserTarget: the pad whose controller is chosen
    bool m_chooserRight = false; // whether the chooser stands over the RM panel
    // joycont.ini's lines after entry 127: no controller has them, so `con` does not offer them,
    // and saving writes them back as they were read.
    QStringList m_namesBeyondList;
};

} // namespace velmora
