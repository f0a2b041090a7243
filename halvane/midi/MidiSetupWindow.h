#pragma once

#include "halvane/play/ComputerKeyboardForm.h"
#include "halvane/midi/KeyboardThru.h"
#include "platform/midi/MidiPorts.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace halvane {

// The ports' tags, which name them in messages.
inline const QString X3MidiOutTag = QStringLiteral("MIDI OUT -  Sysex");
inline const QString X3MidiInTag = QStringLiteral("MIDI IN - Sysex");
inline const QString X3KeyboardInTag = QStringLiteral("MIDI IN - Keyboard Contr.");

inline const QString X3InterfaceNotSetText = QStringLiteral("Interface could not be set!");
inline const QString X3MidiInNotSetText = QStringLiteral("Midi IN Interface not set! Default to ");
inline const QString X3MidiOutNotSetText = QStringLiteral("Midi OUT Interface not set! Default to ");

// The SysEx input's buffer for a buffer step: 10000 + 5000 x step bytes (5000 at step -1).
constexpr int X3MidiInBufferSize(int step) {
    return 10000 + 5000 * step;
}
// " Buffer Size: 15000"
QString X3BufferSizeCaption(int step);

// The path of the settings file: the first seven characters of the application's title and
// ".ini", in the program folder.
QString X3SettingsFilePath();

// The hidden MIDI window " Midi Setup". It owns the program's three port controls: every part of
// the program sends through `MidiOutX`, the X3's replies arrive at `MidiInX`, and an external
// keyboard plays the X3 through `MIDIkbd`, whose messages are passed on to the output here. It also
// reads and writes the settings file. Loaded hidden at start-up, it stays loaded for the whole run;
// "Exit" only hides it.
// Its keys play the X3 through the computer keyboard player, as in every window.
class MIDI_IOI : public X3KeyPlayingForm {
    Q_OBJECT
public:
    MIDI_IOI();

    MidiioLib::MIDIOutput MidiOutX;
    MidiioLib::MIDIInput MidiInX;
    MidiioLib::MIDIInput MIDIkbd;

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
    void onUnload() override;
    bool onKeyPress(int character) override;

    // The settings file: read into the program's state and this window's boxes, written from them.
    void ReadIni();
    void WriteIni();

    // Closes every port, then opens the enabled ones.
    void MIDI_x_ACTIVATE();
    // Closes the keyboard input, the SysEx input and the output, in this order.
    void MIDI_x_DEACTIVATE();
    // Open and close one port; a failure names the port's tag and "Interface could not be set!".
    void MDINopen(MidiioLib::MIDIInput& input, int entry);
    void MDINclose(MidiioLib::MIDIInput& input);
    void MDOUTopen(MidiioLib::MIDIOutput& output, int entry);
    void MDOUTclose(MidiioLib::MIDIOutput& output);
    // Empties the frame's caption and sends a device inquiry.
    void TEST_I_O();
    // The frame's caption and the labels as the state's PortLabels hold them.
    void showPortLabels();

    // Handlers of the buttons, boxes and ports.
    void Enable_IO_Click();  // START
    void Disable_IO_Click(); // STOP
    void Exit_IO_Click();
    void ChKbd_Click();
    void CheckThru_Click();
    void vap_Click();
    void vat_Change();
    void MIDIkbd_MessagesArrived(); // the keyboard pass-through
    void MidiInX_MessagesArrived(); // the X3's replies
    void portError(const QString& tag, const QString& text);

private:
    void listDevices();
    void selectSavedEntries();
    void takeSelectionsFromLists();

    X3KeyboardThru m_keyboardThru;
};

// Whether a check box of the settings is ticked (a greyed box, value 2, counts as ticked).
bool isTicked(const QCheckBox* box);

} // namespace halvane
