#pragma once

#include "halvane/Sending.h"
#include "halvane/data/CombinationGenetics.h"
#include "halvane/data/CombinationRecord.h"
#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/EffectBlock.h"
#include "halvane/data/GlobalRecord.h"
#include "halvane/data/NameTables.h"
#include "halvane/data/ProgramRecord.h"
#include "halvane/data/SongSetup.h"
#include "halvane/data/X3Banks.h"
#include "halvane/files/SettingsFile.h"
#include "halvane/midi/X3InFlight.h"
#include "platform/files/WholeFile.h"
#include "platform/forms/StateChanges.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace halvane {

// The program-wide state of Halvane: every value that windows and modules share and that is not
// kept in a control (the status texts stay in `AMAIN.Stat`). Each concern is a small group; the
// state object is all groups together, so code reads `state().X3EditMode` wherever it is. Later
// parts of the program add their own groups to the list below.

// The X3 being edited and how the program talks to it.
struct X3LinkState {
    int X3GlobalChannel = 0; // 0 .. 15
    int X3EditMode = -1;     // -1 none, 0 program, 1 combination, 3 drum kit (2 is never set)
    QByteArray X3ReceivedMessage;  // the complete SysEx message being handled
    QByteArray X3DumpAccumulator;  // an all-data or sequencer dump collected for saving; read buffer
    // What is in flight between Halvane and the X3, each thing one entry (midi/X3InFlight.h): the
    // runs, what waits behind a transfer that holds the X3, the requests owed their answers, the
    // edits that may cross a dump.
    X3InFlight InFlight;
    // The numbers given to the requests and edits in flight, so that a departure finds its own.
    quint64 CurrentRequestCount = 0;
    quint64 BufferRequestCount = 0;
    quint64 SentEditCount = 0;
    // How often Halvane followed the X3 into another edit mode (its PROG or COMBI button).
    int X3ModeReportsTaken = 0;
    // The mode byte (X3ModeByte) of the X3's last mode message; -1 before the first.
    int X3ReportedModeByte = -1;
    int ShowSysexCommands = 0;     // "Display Sysex Commands"; not saved
    QString X3ModelName;           // named by the device-inquiry reply; empty until then
};

// The sounds held in memory.
struct X3DataState {
    QByteArray X3CurrentEffectBlock; // the hand-over buffer between the records and the effects editor
    QByteArray X3MultiEffectBlock;   // the multi setup's effect; empty until one is held this run
    X3ProgramBanks programBanks{QByteArray()};         // X3ProgramBanks; the start-up sets INIT PROG
    X3CombinationBanks combinationBanks{QByteArray()}; // X3CombinationBanks; the start-up sets INIT COMBI
    X3DrumEntries drumEntries;                          // X3DrumEntries
    X3GlobalRecord X3CurrentGlobal;
    // The global record as the global editor first showed it in this run; "Restore" goes back to it.
    std::optional<X3GlobalRecord> X3GlobalRestoreCopy;
    QByteArray X3AllDataImage; // a transfer buffer only: rebuilt before every use

    QByteArray X3CurrentProgram;     // 164-byte X3ProgramRecord
    QByteArray X3CurrentCombination; // 136-byte X3CombinationRecord
    QString X3CurrentProgramName;
    QString X3CurrentCombinationName;
    // The current item's name as the user last typed it into a name box (the main window's or its
    // editor's): the other boxes show it as typed while the held name is its padded form.
    QString X3NameAsTyped;
    int CurrentProgramBank = 0;
    int CurrentProgramNumber = 0;
    int CurrentCombinationBank = 0;
    int CurrentCombinationNumber = 0;

    QByteArray ProgramClipboard;
    QByteArray CombinationClipboard;
    QByteArray X3EffectClipboard;
    // One oscillator's block copied in the program editor; it outlives the editor's window.
    QByteArray OscillatorClipboard;

    X3NameTables nameTables; // built at start-up

    // The files the program writes by itself whose failure has been said in this run.
    files::WriteFailuresSaid OwnFileFailuresSaid;
};

// The entries of WindowLoadedFlags: each window sets its own entry to 1 while it is loaded, so
// code can hide or refresh a window without loading it. Each window has an entry of its own (the
// combination genetics window does not share the effect library's): unloading one window never
// marks another as unloaded.
namespace X3WindowEntry {
constexpr int FX_K = 0, Lib_CB = 1, Lib_PR = 2, Combi = 3, osl = 4, PEG = 5, PGM = 6, Prg = 7, PrgSel = 8,
              SndMut = 9, VDA = 10, VDF = 11, SeqSel = 12, DrumS = 13, CombiLoad = 14, CmbMut = 16,
              DrumSel = 17, Lib_FX = 18, DrLib = 19, Zones = 20;
} // namespace X3WindowEntry

// Windows and the flags they share.
struct X3WindowState {
    int EditorRefreshPending = 0;
    // The current item of the mode was chosen from its bank (a list click, a bank pull): the bank
    // labels name its place. A change of mode leaves them empty until the next choice.
    bool X3PlaceChosen = false;
    // From a program chosen in its bank or a mode switch until the item of the mode arrives (or, in
    // program mode, the main window activates), the name box stays empty: it never names the item
    // left.
    bool X3NameAwaited = false;
    // The mode whose button the main window's mode tool bar shows pressed (-1 none): the mode
    // chosen last; a start-up file that loads releases it.
    int X3ModeButtonShown = -1;
    std::array<int, 32> WindowLoadedFlags{}; // entries as the windows number them
};

// Playing the X3 from the program, and the options kept in the settings file.
struct X3PlayState {
    int X3PlayChannel = 0;
    int X3PlayVelocity = 100;
    int X3PlayBaseNote = 48;
    int X3JoystickXController = 0;
    int X3JoystickYController = 0;
    int X3KeyboardLayout = 0;
    int No3DGraphics = 0;
    int NoEditorPreload = 0;
    X3Settings settings; // the settings file as read; X3SettingsLines are settings.lines
};

// A note the program started from a key and must end on the same note and channel.
struct X3SoundingNote {
    int channel = -1; // -1: nothing sounding
    int note = 0;
    bool sounding() const { return channel >= 0; }
};

// The computer keyboard player and the drum keys it shares with the drum key window.
struct X3KeyboardPlayerState {
    // HeldNoteKeys: per note key the note and channel of its sounding note on, so that the key-up
    // ends that very note whatever the channel or octave has become meanwhile.
    std::array<X3SoundingNote, 13> HeldNoteKeys{};
    // The same per drum key (digit keys 1 .. 9 and the code after them).
    std::array<X3SoundingNote, 16> HeldDrumKeys{};
    // Filled by the drum key window from DrumKit.ini; notes 0 .. 127, channels 0 .. 15.
    std::array<int, 16> DrumKeyNotes{};
    std::array<int, 16> DrumKeyChannels{};
    std::array<QString, 16> DrumKeyNames;
    bool DrumCalibrationActive = false; // the drum key window is the active window
};

// The MIDI window's port choices and the senders' bookkeeping.
struct X3PortState {
    int X3MidiInSelection = 0;     // entry of the SysEx input list
    int X3MidiOutSelection = 0;    // entry of the output list (entry 0 is the default output)
    int X3KeyboardInSelection = 0; // entry of the keyboard input list
    int KeyboardChannelThru = 0;   // 1: the keyboard's messages keep their own channel
    int MidiInBufferStep = 0;      // -1 .. 18: the SysEx input's buffer is 10000 + 5000 x step bytes
    int BankRequestKind = 0;       // the kind last given to X3RequestBank
    int KeyboardThruLevel = 0;     // the second data byte of the keyboard's last message passed on
    // What the MIDI window's SysEx frame shows: its caption (the model that answered the device
    // inquiry; empty while one is asked), the two ports' labels and the global channel's label.
    struct X3PortLabels {
        QString frameTitle;
        QString labelIn = QStringLiteral("MIDI In - N");
        QString labelOut = QStringLiteral("MIDI Out - N");
        QString channelLabel = QStringLiteral("Midi Port Access");
    };
    X3PortLabels PortLabels;
    // The MIDI window's boxes as the settings hold them (0 cleared, 1 ticked, 2 greyed): "Activate"
    // of the SysEx ports and of the keyboard input, and "Start Midi on Start-Up".
    int SysexActivate = 1;
    int KeyboardActivate = 0;
    int StartMidiOnStartUp = 1;
    // Whether the MIDI window's START and STOP take a click.
    bool PortsStartEnabled = true;
    bool PortsStopEnabled = true;
    // The run ended: the ports closed for good and are not set up again.
    bool PortsReleased = false;
};

// What a transfer window shows of its run: the status panel, the byte counter, the bar and whether
// Start and Exit take a click. A fresh window shows these values.
struct X3TransferProgress {
    QString status = QStringLiteral(" ");
    QString counter = QStringLiteral("0");
    int barValue = 0;
    int barMaximum = 100;
    bool startEnabled = true;
    bool exitEnabled = true;
    bool operator==(const X3TransferProgress&) const = default;
};

// What the bank pull window shows of its pull: the bank it names in its caption (the main window's
// bank when it opened), the last item received (then "Done..."), the bar, and whether a pull runs
// (its Start button reads "Cancel").
struct X3BankPullProgress {
    int bank = 0;
    QString received;
    int barValue = 0;
    int barMaximum = 100;
    bool pulling = false;
    bool operator==(const X3BankPullProgress&) const = default;
};

// The receive path, and what the start-up leaves for closing.
struct X3ReceiveState {
    QByteArray X3PendingSysex;           // chunks received so far that do not yet end with F7
    QByteArray X3LastBankDump;           // the last accepted 4C, 4D or 52 message
    std::array<int, 3> LastMidiStatus{}; // status, data 1, data 2 of the last message taken from the input
    bool ReceiveChainAll = false;        // that run receives program banks, combination banks, global
    // The kind whose request that run sent last: only the dump that answers it is the run's, and
    // 0 until the run's first request goes out.
    int ReceiveAwaitedKind = 0;
    X3TransferProgress ReceiveProgress; // the receive window's run, as it shows it
    X3BankPullProgress BankPullProgress; // the bank pull window's pull, as it shows it
    X3TransferProgress TransmitProgress; // the transmission's run, as the transmit window shows it
    // The option the transmit window's next Start sends (X3TransmitChoice of X3Transmission.h; set
    // when the window opens) and the SysEx file its file option read.
    QString TransmitChoice;
    QByteArray TransferBuffer;
    QByteArray TransmitStartedBuffer;    // what the file option held when Start was pressed
    // What the transmit window's Start and the receive window's Start were pressed for: an option
    // clicked during the handshake waits for the next Start.
    QString TransmitStartedChoice;
    int ReceiveStartedKind = 0;
    bool X3StartUpRunning = false;       // SysEx input waits until the start-up has returned
    // Whether the start-up found a whole all-data file (_x3.dat or the command-line file): closing
    // never replaces a user's file with INIT records when this is false.
    bool StartupDataFileLoaded = false;
    QString StartupDataFilePath; // the file the start-up read or tried
    // The all-data file named on the command line, once the start-up loaded it: the main window's
    // title names it. Empty: the title is the program's own caption.
    QString StartupFileTitle;
};

// The main window's menus and the write dialog.
struct X3MainMenuState {
    QStringList AllDataFileList; // the paths of the user's all-data files, shown by "X3 File List"
    // The list was read from all_lib.ini in this run: closing writes it back, also when it became
    // empty. A run that never read it leaves the file alone.
    bool AllDataFileListLoaded = false;
    int UpdateCubaseScriptFlag = 0; // the write dialog's "Update Cubase Script"; not saved
    // "Edit OFF-LINE": the current item is taken from the bank image and edits send nothing.
    bool X3EditOffline = false;
};

// The program editor's model of the current program: the bytes the setters store (the record is
// built from these alone), the values the controls show, the sliders' ranges, and the effect state
// the summaries share. It starts as INIT PROG, the program the start-up makes current.
struct X3ProgramModelState {
    X3CommonByteStore X3ProgramCommonBytes = X3InitProgramBytes().common;
    std::array<X3OscillatorByteStore, 2> X3OscillatorBytes = X3InitProgramBytes().oscillators;
    std::array<int, kX3CommonControlCount> ProgramCommonValues{};
    std::array<std::array<int, kX3OscillatorControlCount>, 2> OscillatorValues{};
    X3CommonLimits ProgramCommonLimits{};
    X3OscillatorLimits OscillatorLimits{};
    X3EffectSettings X3EffectEditState = X3EffectSettingsFromBlock(X3MakeDefaultEffectBlock());
    // The effect block the effects editor edits, with X3EffectEditState: both processors' slots
    // and the mix sliders. It follows the block of the current mode's item; the editor draws it.
    X3EffectSlots X3EffectEditSlots;
    // An edit is open (from the effects editor's activation until it is stored): the edited block
    // is the item's effect, sent to the X3 but not yet in the item's record. It stays open when the
    // editor is unloaded; leaving the editor or a mode change stores it.
    bool X3EffectEditOpen = false;
    // The edit mode of the item the edit belongs to (-1 before the first edit): a mode change while
    // it is open stores it into that item, not into the item of the new mode.
    int X3EffectEditItemMode = -1;
    // The current program's own effect block: its record is assembled with it, and its summaries
    // show it, whatever other item last passed a block through X3CurrentEffectBlock.
    QByteArray X3ProgramEffectBlock = X3MakeDefaultEffectBlock();
};

// A genetics window's choice in its kids: the row the user chose last (-1 while none is chosen,
// as after the kids were listed anew) and the row last pressed (-1 before any press). A kid dragged
// to a library or to the top offspring is taken by these.
struct X3KidChoice {
    int chosen = -1;
    int pressed = -1;
};

// The libraries' remembered files and folders, and the confirm window's answer.
struct X3LibraryState {
    // The files each library loaded, saved or took from a search, most recent first.
    QStringList ProgramLibraryFileList;     // pr_lib.ini
    QStringList CombinationLibraryFileList; // cb_lib.ini
    QStringList X3EffectLibraryFileList;    // fx_lib.ini
    // Where each library window's file dialogs start, indexed like WindowLoadedFlags (Lib_CB,
    // Lib_PR, Lib_FX, DrLib).
    std::array<QString, 32> LibraryLastFolders;
    int ConfirmDialogResult = 0; // the confirm window's last button: 1 "OK", 0 "Cancel"
    // The drum sound library's 7-byte entries for the whole run; entry n - 1 is on grid row n.
    QList<QByteArray> DrumLibraryContents;
    // The libraries' records for the whole run, also while their windows are closed; entry n - 1
    // is shown on library grid row n.
    QList<QByteArray> ProgramLibraryContents;
    QList<QByteArray> CombinationLibraryContents;
    QList<QByteArray> X3EffectLibraryContents; // 109-byte X3EffectLibraryEntry each
    // The last multi-row copy of each library.
    QList<QByteArray> ProgramMultiClipboard;
    QList<QByteArray> CombinationMultiClipboard;
    QList<QByteArray> X3EffectMultiClipboard;
    // The single copy each multi-row copy put into its clipboard, sharing that clipboard's bytes:
    // a later copy from any window puts other bytes there, and Paste Add takes that copy instead.
    QByteArray ProgramMultiClipboardCopy;
    QByteArray CombinationMultiClipboardCopy;
    QByteArray X3EffectMultiClipboardCopy;
    // The genetics windows' best offspring, which "&Top Off-Spring" adds to the library.
    QList<QByteArray> ProgramTopOffspring;
    QList<QByteArray> CombinationTopOffspring;
    // The kids the open genetics window bred, kid n at n, which a kid dropped on the library adds.
    QList<QByteArray> ProgramKids;
    QList<QByteArray> CombinationKids;
    X3KidChoice ProgramKidChoice;
    X3KidChoice CombinationKidChoice;
    // What the patch view shows: the bank or drum kit of one of its buttons (PatchViewButton, drawn
    // from the banks as they are now), or, with PatchViewButton at -1, the list a library or the
    // organiser handed in (its kind, title and records); nothing while the title is empty too.
    int PatchViewButton = -1;
    QString PatchViewKind;
    QString PatchViewTitle;
    QList<QByteArray> PatchViewList;
    // The combination genetics window's limits; every load of the window sets them again.
    CombinationGeneLimitTable CombinationGeneLimits = designedCombinationGeneLimits();
};

struct HalvaneState : X3LinkState, X3DataState, X3WindowState, X3PlayState, X3KeyboardPlayerState,
                      X3PortState, X3ReceiveState, X3MainMenuState, X3DrumKitState, X3LibraryState,
                      X3ProgramModelState, X3CombinationModelState, X3SongSetupState {};

// The one state object of the run.
HalvaneState& state();

// What changed in the state, as told to the windows that show it (see forms::StateChanges).
namespace X3StateChange {
enum : forms::StateChanges::Kinds {
    Program = 1u << 0,          // the current program (the program editor's model and record)
    Combination = 1u << 1,      // the current combination
    DrumKits = 1u << 2,         // the drum kits
    Global = 1u << 3,           // the global record
    Effects = 1u << 4,          // the effect block being edited
    ProgramBanks = 1u << 5,     // the program banks in memory
    CombinationBanks = 1u << 6, // the combination banks in memory
    Mode = 1u << 7,             // the X3's mode (X3EditMode), the mode button shown, the start-up's title
    CardNames = 1u << 8,        // the PCM card's multisound and drum-sound names
    SongSetup = 1u << 9,        // the song setup's channels and its current channel
    PatchView = 1u << 10,       // what the patch view shows
    Transfers = 1u << 11,       // what the transfer windows show of their runs
    RememberedFiles = 1u << 12, // the remembered files of each kind (AllDataFileList, the libraries' lists)
    Place = 1u << 13,           // the bank and number of the current program and combination
    DrumStrips = 1u << 14,      // the notes the drum kit editor's strips show, the strip the chooser serves
    KeyboardLevel = 1u << 15,   // KeyboardThruLevel
    PortLabels = 1u << 16,      // what the MIDI window shows of its ports (PortLabels, the boxes, START and STOP)
    All = (1u << 17) - 1,
};
} // namespace X3StateChange

// The one notification of the run's state changes.
forms::StateChanges& stateChanges();

} // namespace halvane
