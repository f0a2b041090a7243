#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace velmora {

// The program-wide state of Velmora: every value that windows and modules share and that is not
// kept in a control (state kept in a control, such as the header channel in `f1.glb`, stays there).
// Each concern is a small group; the state object is all groups together, so that code reads
// `state().GlobalChannel` wherever it is. Later subsystems add their own groups to the list below.

// The synthesizer being edited.
struct SynthesizerState {
    int SynthModel = 0;    // 0 SR, 1 A/D, 2 EX and keyboard
    int GlobalChannel = 0; // the synthesizer's global MIDI channel 0 .. 15
};

// The one SysEx sender: callers fill both strings just before each send; they keep their
// contents afterwards (the dump-wait window sends what a caller left here).
struct SenderState {
    QByteArray SysexFunctionBytes;     // function code and, as a rule, its address bytes
    QByteArray SysexDataBytes;         // value text, bank and number bytes, or nothing
    QByteArray TransferState = "xxxx"; // what the next reply is for; "xxxx" is idle
};

// The three MIDI ports and their choices (entries of the setup window's lists, not device numbers).
struct PortState {
    int MidiOutSelection = 0;
    std::array<int, 2> MidiInSelection{0, 0}; // 0 external keyboard, 1 synthesizer
    // The enable lines of the settings file (output, keyboard input, synthesizer input) as read;
    // the MIDI setup window ticks its boxes from them when it loads. Empty: no such line was read.
    std::array<std::optional<bool>, 3> SavedPortEnables{};
    int ChannelThru = 0; // "Midi Channel Thru"; not saved
};

// Playing the synthesizer from the program.
struct PlayState {
    int PlayChannel = 0;
    int PlayVelocity = 0;     // the splash window sets 100
    QStringList NoteNames;    // entry n names MIDI note n: "C-2" .. "B9"
    int ActivityMetersOn = 0; // -1 while the controller window's meters are fed
};

// The controller window, the two joystick pads and the control-change mixer.
struct ControllerState {
    std::array<std::array<QString, 4>, 2> ControllerSetNames{}; // [pad][set]
    std::array<int, 4> ControllerSetChannel{};                  // per set, shared by both pads
    std::array<std::array<int, 4>, 2> MouseLeftController{};    // [pad][set]
    std::array<std::array<int, 4>, 2> MouseRightController{};   // [pad][set]
    std::array<int, 16> MixerControllerNumbers{};
    std::array<int, 16> MixerChannels{};
    std::array<int, 2> PadLeftController{};  // per pad, in use now
    std::array<int, 2> PadRightController{}; // per pad, in use now
};

// The run of the program: settings file, folders, how it ends.
struct SessionState {
    int WindowsMode = 0;
    QByteArray SettingsLine1; // reserved lines of the settings file, written back as read
    QByteArray SettingsLine2;
    int SettingsLoading = 0;  // 1 while settings are read or written: list handlers do nothing
    QString IniFileFolder;    // where the settings editor and the controller-set dialogs open
    QString FileDialogFolder; // where the item-file open dialogs start
    int ExitMode = 0;         // closing the controller window: 0 ask, 1 end the program, 2 to the editor
    int EditorWindowOpen = 0; // 1 once the main window has loaded
};

struct VelmoraState : SynthesizerState, SenderState, PortState, PlayState, ControllerState, SessionState {};

// The one state object of the run.
VelmoraState& state();

} // namespace velmora
