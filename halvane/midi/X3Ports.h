#pragma once

#include "halvane/midi/KeyboardThru.h"
#include "platform/forms/CallPoint.h"
#include "platform/midi/MidiPorts.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The X3's MIDI ports as a service of the program: the senders, the receive path and the transfers
// reach them here (the file dialogs through the wiring `main/` installs), not through a window. The service owns the three ports, opens
// and closes them, and reads and writes the settings file that holds their choices; the MIDI window
// only shows the choices and changes them through the calls below. The ports are set up on first
// use (the start-up does it), as the settings say.
namespace halvane {

struct X3DeviceInquiryInfo;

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

// The path of the settings file: the first seven characters of the application's title and
// ".ini", in the program folder.
QString X3SettingsFilePath();

// The program's three ports: every part of the program sends through `MidiOutX`, the X3's replies
// arrive at `MidiInX`, and an external keyboard plays the X3 through `MIDIkbd`, whose messages are
// passed on to the output here.
class X3MidiPorts : public QObject {
public:
    X3MidiPorts();

    MidiioLib::MIDIOutput MidiOutX;
    MidiioLib::MIDIInput MidiInX;
    MidiioLib::MIDIInput MIDIkbd;

    // The entries of the MIDI window's lists: outputs (entry 0 the system's default output, entry k
    // device k - 1) and inputs (entry k device k).
    QStringList outputEntries() const;
    QStringList inputEntries() const;

    // The keyboard pass-through and the X3's replies.
    void MIDIkbd_MessagesArrived();
    void MidiInX_MessagesArrived();

    // Set up: the settings were read and the saved choices checked against the devices there are.
    bool setUp = false;

private:
    X3KeyboardThru m_keyboardThru;
};

// The ports of the run. The first use sets them up: the settings file is read (and written once
// when it was missing or held a bad value), a saved choice beyond its list falls back to the first
// entry and says so, and with "Start Midi on Start-Up" the enabled ports open and the X3 is asked
// who it is. After the program ended they are never set up again: nothing is sent then.
X3MidiPorts& x3Ports();
// Whether the ports are set up; nothing is set up to ask.
bool X3PortsSetUp();
// The ports close and go (a handler of one of them may be what releases them); the next use sets
// them up anew.
void X3ReleasePorts();
// The end of the run: the ports are released and not set up again (until the state is made anew,
// as a test's next run does); a late sender finds a closed output and sends nothing.
void X3EndPorts();

// The output every message to the X3 goes through.
MidiioLib::MIDIOutput& X3Output();
// The input the X3's System Exclusive replies arrive at.
MidiioLib::MIDIInput& X3SysexInput();
// The input an external keyboard plays the X3 through.
MidiioLib::MIDIInput& X3KeyboardInput();

// Switches the message events of the SysEx and keyboard inputs on or off; nothing when the ports
// are not set up (they are never set up just for this).
void X3SetMidiInputEvents(bool on);

// Holds the MIDI inputs' message events off for its lifetime, and puts them back as they were
// (while a file dialog is open: no reply is handled behind it).
class X3MidiInputsHeldOff {
public:
    X3MidiInputsHeldOff();
    ~X3MidiInputsHeldOff();
    X3MidiInputsHeldOff(const X3MidiInputsHeldOff&) = delete;
    X3MidiInputsHeldOff& operator=(const X3MidiInputsHeldOff&) = delete;

private:
    bool m_sysexWasOn = true;
    bool m_keyboardWasOn = true;
};

// The settings file: read into the program's state, written from it.
void X3ReadSettings();
void X3WriteSettings();

// Closes every port, then opens the enabled ones (the start-up). One device cannot serve both
// inputs: the keyboard's "Activate" is cleared then, which acts as a click on it (every channel
// silenced, then START).
void X3ActivatePorts();
// Closes the keyboard input, the SysEx input and the output, in this order.
void X3DeactivatePorts();
// Empties the SysEx frame's caption and sends a device inquiry.
void X3AskTheX3();
// Whether every channel was silenced just before a START: the keyboard's "Activate" does so.
enum class X3ChannelsSilenced { No, Yes };
// START: the SysEx ports are activated, opened with the choices of the state, the settings
// written, and the X3 asked; once, also when the keyboard's "Activate" is cleared on the way (one
// device cannot serve both inputs), whose silence goes out then unless `silenced` says it has.
void X3StartPorts(X3ChannelsSilenced silenced = X3ChannelsSilenced::No);
// STOP: every port closes, and the X3 is asked (which the closed output does not send).
void X3StopPorts();
// Whom the output sends to, as the windows that wait for it name it.
inline const QString X3SynthesizerName = QStringLiteral("the X3");

// Acts for a user's port control (`control`: "START", "STOP", "Activate", "Buffer Size"). While a
// transfer holds the X3 between two of its messages it is refused with a message naming the transfer,
// and `gaveUp` runs. Otherwise `act` runs once what the output holds now, and what a procedure under
// way still hands it, has left on the cable; with `silenceFirst`, every channel is silenced then, and
// `act` runs once that silence has left too (the ports restart after it). A modal window shows the
// wait meanwhile, and `controls` are disabled; `gaveUp` runs instead when the user gave it up (or the
// program ended), the ports as they were.
void X3WhenPortControlMayAct(const QString& control, bool silenceFirst, std::function<void()> act,
                             std::function<void()> gaveUp, const QList<QWidget*>& controls);
// The keyboard's "Activate" was cleared by the program: every channel is silenced, then the ports
// start.
void X3KeyboardActivateClicked();
// A new buffer step, as the user set it: open ports release their buffers (they stop), and the
// SysEx input takes the new size.
void X3SetBufferStep(int step);

// The ports set up take the names of the X3 that answered the device inquiry: their tags, and the
// labels and caption the MIDI window shows (the state's PortLabels); ports not set up are left alone.
void X3NamePortsAfterInquiry(const X3DeviceInquiryInfo& info);

struct X3PortHooks {
    // The drum key window, while it is the active window, hears every message the keyboard
    // passes on, with the channel the pass-through gives it.
    forms::CallPoint<void(int note, int velocity, int status)> drumKeysHear{"drumKeysHear"};
};
X3PortHooks& x3PortHooks();

} // namespace halvane
