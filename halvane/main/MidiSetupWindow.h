#pragma once

#include "halvane/midi/X3Ports.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QString>

#include <functional>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace halvane {

// " Buffer Size: 15000"
QString X3BufferSizeCaption(int step);

// The MIDI window " Midi Setup": shows the choices of the program's ports (midi/X3Ports), which
// its lists, boxes and buttons change through the ports' service. Loaded when first shown, it stays
// loaded; "Exit" only hides it.
// Its keys play the X3 through the computer keyboard player, as in every window.
class MIDI_IOI : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    MIDI_IOI();

    QGroupBox* Frame;  // the SysEx ports; its caption shows the model after a device inquiry
    QComboBox* cbi;    // SysEx input devices, entry k = input device k
    QLabel* Labelin;   // "MIDI In - N"
    QComboBox* cbo;    // output devices, entry 0 = the default output (-1), entry k = device k - 1
    QLabel* Labelout;  // "MIDI Out - N"
    QCheckBox* CheKK;  // "Activate": the SysEx input and the output
    QLabel* LabelGlb;  // "Midi Port Access"; "Global Chn: " and the channel after an inquiry
    QGroupBox* Frame1; // the keyboard input
    QComboBox* cbk;    // keyboard input devices, entry k = input device k
    QCheckBox* ChKbd;  // "Activate": the keyboard input
    QCheckBox* CheckThru;
    QCheckBox* ChekStart;
    QPushButton* Exit_IO;
    QPushButton* Test_IO;
    QPushButton* Disable_IO; // "STOP"
    QPushButton* Enable_IO;  // "START"
    QPushButton* vap;        // " Buffer Size: " and the size; a click shows or hides `vat`
    QScrollBar* vat;         // buffer step -1 .. 18
    QLabel* Label1;

    void onLoad() override;
    void onActivate() override;
    bool onKeyPress(int character) override;
    // The frame's caption, the labels, the boxes, the buffer size and START / STOP as the state
    // holds them; the keyboard's box keeps a click that still waits.
    void showData() override;
    // The keyboard's "Activate" clicked and waiting for the output: the click is not taken yet, as
    // typing not yet entered, and the box shows it until it acts or is given up.
    bool holdsUntakenTyping(const QObject* control) const override;

    // Empties the frame's caption and sends a device inquiry.
    void TEST_I_O();

    // Handlers of the buttons, boxes and lists.
    void Enable_IO_Click();  // START
    void Disable_IO_Click(); // STOP
    void Exit_IO_Click();
    void ChKbd_Click();
    void CheckThru_Click();
    void vap_Click();
    void vat_Change();

protected:
    // While a port control waits the window system's close only hides the window: the control still
    // acts. Otherwise it unloads the window, as every window's does.
    void closeEvent(QCloseEvent* event) override;

private:
    // A port control refused or given up: the lists, ticks and bar show the ports as they are.
    void showAgain();
    // The port control `control` acts by `act` once it is not refused and its wait for the output
    // (and, with `silenceFirst`, for its own All Notes Off) is over; the other port controls are
    // disabled meanwhile. Refused or given up, `gaveUp` runs (when given) and the window shows again
    // what it showed.
    void whenPortControlMayAct(const QString& control, bool silenceFirst, std::function<void()> act,
                               std::function<void()> gaveUp = {});
    void listDevices();
    void selectSavedEntries();
    // What takes the lists' selections into the state, as they are now.
    std::function<void()> selectionsFromLists() const;

    bool m_activateClickWaits = false;
};

} // namespace halvane
