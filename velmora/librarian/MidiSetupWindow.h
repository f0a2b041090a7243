#pragma once

#include <functional>

#include "platform/forms/Form.h"
#include "platform/forms/StateChanges.h"
#include "velmora/files/CommonDialog.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QPoint>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace velmora {

// The MIDI setup window " Midi Setup": the device lists and enable boxes of the three ports,
// Start / Stop / Exit, and the device-inquiry test. It stays loaded (hidden) for the whole run,
// and the program's file dialog goes with it.
class md : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    md();

    QComboBox* cbo[1];   // outputs: entry 0 the system's default output, entry k device k - 1
    QComboBox* cbi[2];   // inputs, entry k device k: 0 the external keyboard, 1 the synthesizer
    QCheckBox* chea[1];  // output enabled
    QCheckBox* che[2];   // inputs enabled: 0 the external keyboard, 1 the synthesizer
    QPushButton* comtst; // "Test", hidden until the main window's MIDI setup menu offers it
    QPushButton* okwc;   // "Start"
    QPushButton* cex2;   // "Stop"
    QPushButton* welcl;  // "Exit"
    QCheckBox* Check1;   // "Midi Channel Thru"
    QLabel* Label4;      // communication state
    QLabel* Label5;      // hint line
    QLabel* Label1;      // "MIDI Out (WS) "
    QLabel* Label2;      // "MIDI In (WS)"
    QLabel* Label3;      // the external keyboard's list

    void onLoad() override;
    void onActivate() override;
    // The caption, the communication line and "Test" as the state says (MidiSetupCaption,
    // MidiSetupCommunication, MidiSetupTestOffered).
    void showData() override;
    void onUnload() override;

    // The device-inquiry test: the caption says " NO MIDI COMMUNICATION" until a reply comes.
    void Test();
    void Start();
    void Stop();
    // The lists select the entries the settings hold again, as a save of the settings from another
    // window does; lists not filled yet are left alone.
    void ShowSavedChoices();

    // Shown again, the window comes back where it was when it went, whether it is opened modally
    // (the main window's Midi / "Midi Setup") or not (the controller window): a modal showing makes
    // it a dialog of the program, which the window manager would otherwise place anew.
    void setVisible(bool visible) override;

protected:
    // The window system's close (the close box, Alt+F4) hides the window as "Exit" does: it stays
    // loaded for the whole run, and the ports stay as they are.
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs `act` once the output has sent what it holds (and what a procedure under way still hands
    // it); a wait given up shows the saved choices again.
    void whenPortControlMayAct(const std::function<void()>& act);
    void startPorts();
    void stopPorts();
    void takeChoices();
    void showPortEnables();

    std::optional<QPoint> m_placeWhenHidden;
};

} // namespace velmora
