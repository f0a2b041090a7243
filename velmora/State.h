#pragma once

#include "velmora/Sending.h"
#include "velmora/data/BankMap.h"
#include "velmora/data/EffectBlock.h"
#include "velmora/data/EffectLibraryFile.h"
#include "velmora/data/EffectSlots.h"
#include "velmora/data/MultisetBank.h"
#include "velmora/data/PatchDumpDecoder.h"
#include "velmora/data/PerformanceDumpDecoder.h"
#include "velmora/data/WaveDirectory.h"
#include "velmora/data/WaveSequenceSteps.h"
#include "velmora/data/WriteDialogState.h"
#include "velmora/midi/CrossingEdits.h"
#include "velmora/midi/PendingRequests.h"
#include "velmora/midi/HeldMessage.h"
#include "platform/files/WholeFile.h"
#include "platform/forms/StateChanges.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace velmora {

// The program-wide state of Velmora: every value that windows and modules share, and all the data a
// window shows (what a window shows is drawn from here, never read back from its controls).
// Each concern is a small group; the state object is all groups together, so that code reads
// `state().GlobalChannel` wherever it is. Later subsystems add their own groups to the list below.

// The synthesizer being edited.
struct SynthesizerState {
    // The model read at start: fixed for the whole run (the layout, lists, numberings and what is
    // sent follow it).
    int SynthModel = 0;    // 0 SR, 1 A/D, 2 EX and keyboard
    // The model chosen in the model menu since, for the next start: the settings file holds it.
    std::optional<int> SynthModelForNextStart;
    int GlobalChannel = 0; // the synthesizer's global MIDI channel 0 .. 15
};

// What the one SysEx sender sent last, and the requests waiting for their answers.
struct SenderState {
    // The last System Exclusive message handed to the output, exactly as handed: kept here, not
    // only in the output, which goes with the ports whenever they are set up anew.
    QByteArray LastSysexSent;
    // What the synthesizer's replies are for: every request waiting for its answer, and the records
    // of those that ended.
    PendingRequests TransferState;
    // The edits and requests whose answers an edit may cross (midi/CrossingEdits.h).
    CrossingEditLog CrossingEdits;
};

// The places of the three ports' enables, in the order of the settings file's lines.
namespace PortEnable {
enum : std::size_t { Output = 0, KeyboardInput = 1, SynthInput = 2 };
} // namespace PortEnable

// The three MIDI ports and their choices (entries of the setup window's lists, not device numbers).
struct PortState {
    int MidiOutSelection = 0;
    std::array<int, 2> MidiInSelection{0, 0}; // 0 external keyboard, 1 synthesizer
    // The enable lines of the settings file (output, keyboard input, synthesizer input) as read;
    // the ports take them when they are set up. Empty: no such line was read.
    std::array<std::optional<bool>, 3> SavedPortEnables{};
    // Whether each port is enabled (the MIDI setup window's boxes), by PortEnable: the output and
    // the synthesizer's input on, the external keyboard off until the user connects one.
    std::array<bool, 3> PortEnabled{true, false, true};
    int ChannelThru = 0; // "Midi Channel Thru"; not saved
    // What the MIDI setup window shows of the communication: its caption (the device-inquiry test's
    // outcome), the line under "Midi Channel Thru" (Label4) and whether "Test" is offered (comtst,
    // once the main window's MIDI setup menu has opened it).
    QString MidiSetupCaption = QStringLiteral(" Midi Setup");
    QString MidiSetupCommunication = QStringLiteral("To \"jump start\" interface - press STOP and START");
    bool MidiSetupTestOffered = false;
};

// Playing the synthesizer from the program.
struct PlayState {
    int PlayChannel = 0;
    int PlayVelocity = 0;     // the splash window sets 100
    QStringList NoteNames;    // entry n names MIDI note n: "C-2" .. "B9"
    int ActivityMetersOn = 0; // -1 while the controller window's meters are fed
    int PlayBaseNote = 0;     // the note of the computer keyboard's lowest note key: 0, 12 .. 96
    // Per note key of the computer keyboard (offsets 0 .. 12): whether its note sounds, and the
    // channel and note its note-on used, which its note-off goes to.
    std::array<HeldMessage, 13> HeldNoteKeys{};
    // The external keyboard's sounding notes, per channel it plays on and note (channel * 128 +
    // note), and its held sustain pedals, per channel: where the pass-through sent them.
    std::array<HeldMessage, 16 * 128> KeyboardThruNotes{};
    std::array<HeldMessage, 16> KeyboardThruPedals{};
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
    std::array<int, 2> PadValueX{};          // per pad, the last horizontal value sent (or reset), 0 .. 127
    std::array<int, 2> PadValueY{};          // per pad, the last vertical value sent (or reset), 0 .. 127
    std::array<int, 2> PadCurrentSet{};      // per pad, the set 0 .. 3 chosen in its set list
    std::array<int, 2> PadAutoResetOff{};    // per pad: 0 values return to 0 on release, 1 kept
    // Per pad, what its release springs back: the LM and RM controllers, pitch bend, after touch.
    std::array<std::array<HeldMessage, 4>, 2> PadHeld{};
    int PcJoystickActive = 0;                // 1: the first pad follows the PC joystick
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

// The A/D's analog inputs: one character per setting.
inline constexpr int AnalogInputSettingsLength = 40;
struct AnalogInputState {
    QByteArray AnalogInputSettings;
};

// What the windows show beside the data.
struct DisplayState {
    // The progress bar of the main window's status bar: the dump-wait window's count of its ticks,
    // or the velocity of the last message the external keyboard passed through. Hidden until one of
    // them shows it.
    struct ProgressBarShown {
        bool shown = false;
        int value = 0;
        int maximum = 100;
    };
    ProgressBarShown MainProgress;
    // The controller window's activity meters, by channel: the velocity last passed through on it.
    std::array<int, 16> ActivityMeterValues{};
};

// The current performance: the last single performance dump as received, its 8 parts as the grid
// and the part controls edit them (PartVolume .. PartKeyHigh, read as state().PartVolume[k]).
struct PerformanceState : PartTables {
    QByteArray PerformanceDumpData; // kept by the receive path before the handler runs
    int CurrentPart = 0;            // the selected part 0 .. 7 of the grid
    // The part the last part select that reached the synthesizer named; -1 before the first, -2 once
    // forgotten (midi/WavestationLink.h, which alone writes the three selects).
    int PartSelectedLast = -1;
    int PerformanceShown = 0;       // 1 once the grid showed a performance
};

// The current patch: the last single patch dump as received and its decoded oscillators
// (state().Osc[k]), vector envelope (state().Vector) and oscillator count.
struct PatchState : PatchTables {
    QByteArray PatchDumpData;   // kept by the receive path before the handler runs
    int SelectedOscillator = 0; // 0 .. 3: the oscillator whose cell of the main window was clicked last
    int EditOscillator = 0;     // 0 .. 3: the oscillator of the oscillator window activated last
    // The oscillator the last select (parameter 79) sent named; -1 before the first. The synthesizer
    // applies every selected-group parameter to it.
    int LastOscillatorSelect = -1;
};

// The wave directory of the run (WaveListIndex -> entry text), filled from wswaves.dtn when the main
// window loads; the wave selection window shows it, everything else reads it here.
struct WaveDirectoryState {
    WaveDirectory WaveNames;
};

// The effect block of the current performance or multiset: the raw block, decoded per effect family
// where it arrives (UnpackedEffects, with its EffectBlockLoaded flag) and the settings derived from
// it (Effects: Effect1Type .. Mix4ModAmount); beside them the editor's slots of each effect: the
// value each control last stored (decoded from the block as it arrives) and the address each control
// sends to.
struct EffectsState {
    velmora::UnpackedEffectBlock UnpackedEffects;
    velmora::EffectSettings Effects;
    EffectSlotValues Effect1Values;
    EffectSlotValues Effect2Values;
    EffectSlotAddresses Effect1Addresses;
    EffectSlotAddresses Effect2Addresses;
    // The effect library's hand-over: the editor's capture, or the entry last clicked or applied.
    EffectEntryValueLists EffectEntryValues;

    // Effect 1 or 2 (anything but 2 is effect 1).
    EffectSlotValues& EffectValues(int effect) { return effect == 2 ? Effect2Values : Effect1Values; }
    EffectSlotAddresses& EffectAddresses(int effect) {
        return effect == 2 ? Effect2Addresses : Effect1Addresses;
    }
    int EffectType(int effect) const { return effect == 2 ? Effects.Effect2Type : Effects.Effect1Type; }
};

// The effect library window's list: its entries as its file gave them and the user edited them since,
// in list order, and the entry selected (-1 none). The window draws them; it starts them afresh each
// time it loads.
struct EffectLibraryState {
    QList<velmora::EffectLibraryEntry> EffectLibraryEntries;
    int EffectLibrarySelection = -1;
    // The hint under the library's lists: what the last action there came to, or that an applied
    // entry's replay was cut short by another effect block (a performance the synthesizer sent, a
    // file, a multiset).
    QString EffectLibraryHint;
    // Whether the entries changed since they were loaded, saved or begun anew: the end of the
    // program offers to save them.
    bool EffectLibraryUnsaved = false;
};

// The receive path: the last message of each kind, held whole, as the program's memory of it (what
// handles a message is given the message itself). Each buffer is replaced by the next message of
// its kind and never cleared.
struct ReceiveState {
    QByteArray PatchBankData;        // function 4C
    QByteArray PerformanceBankData;  // function 4D
    QByteArray WaveSequenceBankData; // function 54
    QByteArray SystemDumpData;       // function 51 or 5A, whichever came last
    QByteArray MultisetBankData;     // function 55 or 62
    int LastKeyboardNote = 0;        // data 1 of the external keyboard's last message
    int LastKeyboardNoteOn = 0;      // the note of its last note-on (velocity above 0): zones learn it
    int PreloadStep = 0;             // the next step of the preload chain; 0 after "Cancel"
    // The program is ending, its windows gone: only the confirmations of the writes it sent are
    // taken, everything else that arrives is dropped (WritesAtTheEnd).
    bool TakesOnlyWriteConfirmations = false;
};

// Writing an item into the synthesizer: which kind the write dialog writes and what it holds, and
// the name the program last sent into the synthesizer's edit buffer (the writes waiting for their
// confirmations are requests of the list, each with its slot).
struct WriteState {
    int WritePatchMode = 0; // 1 the write dialog writes the current patch, 0 the current performance
    // Per kind (0 performance, 1 patch): the name as sent, and how many names were sent before, so
    // that a confirmed write tells whether a name went into the edit buffer after its own.
    // `inEditBuffer`: no item has reloaded the edit buffer since, so it still holds the name.
    // `reloadedName`: the name of the item that reloaded it since, as the name box shows it (none
    // when its dump's name could not be read). `reloads`: how many items the synthesizer sent
    // reloaded it, so that a confirmed write tells whether one came after it was asked.
    struct NameSent {
        QString name;
        quint64 serial = 0;
        bool inEditBuffer = false;
        std::optional<QString> reloadedName;
        quint64 reloads = 0;
    };
    std::array<NameSent, 2> EditBufferNameSent;
    // What the write dialog writes, where and under which name, while it is up.
    WriteDialogState WriteDialog;
    // The files the program writes by itself (the name caches, the automatic bank copies) whose
    // failure has been said in this run.
    files::WriteFailuresSaid OwnFileFailuresSaid;
    // The organiser's copy confirmed last: its slot (told as CopyWritten), which the open organiser
    // names in its lists.
    std::optional<WrittenSlot> LastCopyWritten;
};

// The multiset decoded last, as the multiset editor shows and edits it, and which set of the held
// bank (MultisetBankData) the decoders decode.
struct MultisetState : MultisetTables {
    int CurrentMultisetNumber = 0; // 0 .. 15, SR 0 .. 31
    // The set the synthesizer's multiset edits go to, as the program last chose it; none before.
    std::optional<int> MultisetEditedOnTheSynth;
    // The caption the multiset editor shows for the set decoded last ("Multiset Editor - Set no. N"
    // and the model's suffix); empty until a set was decoded.
    QString MultisetEditorCaption;
    // The entries of the Select Multiset list as the SR's names last filled it ("NN", four blanks,
    // the name) and renames changed them; empty: the set numbers alone.
    QStringList MultisetListEntries;
    // The SR's names were listed for the choice: the synthesizer goes back to performance mode
    // when the program closes, as the choice does when it closes (it then sends it itself).
    bool PerformanceModeAtClosing = false;
};

// The global settings as the value panels of the global settings window show them, indexed by
// GlobalPanel: the panels the system setup dump fills, then the three only their buttons set. Empty
// until a dump or a click gave them a value.
inline constexpr int GlobalPanelCaptionCount = 24;
struct GlobalSettingsState {
    std::array<QString, GlobalPanelCaptionCount> GlobalPanelCaptions{};
};

// The micro-tune scale being edited: the user scale chosen (0 = USER 1) and the twelve note offsets
// as the program last set them on the synthesizer (from the held dump or a bar moved).
struct MicroTuneState {
    int SelectedUserScale = 0;
    std::array<int, 12> MicroTuneOffsets{};
};

// The wave sequence open in the editor: its bank and number (its name is its entry in the wave
// directory, which the editor's caption shows), its step values (the five columns, shared by the
// editor, its step editor, its file and its report) and the free-step base.
struct WaveSequenceState {
    int OpenWaveSequenceNumber = 0; // 0 .. 31
    int OpenWaveSequenceBank = -1;  // the BankCode asked for; only that bank is decoded
    // The editor's request for that bank, while it may wait (0: none): it ends with the editor, or
    // when an upload replaces the sequence.
    int OpenWaveSequenceRequest = 0;
    StepFieldColumns WaveSequenceSteps;
    int FreeStepBase = 0;
    // The step the synthesizer edits, as the last step select (178) named it, counted from 1; 0 when
    // not known: before the first select, and after a command or sequence select that may move it.
    // Step values and step commands go to this step, so the editor selects its own first when the
    // two differ.
    int SynthWaveStep = 0;
    // The open sequence as the editors show and edit it: each step's WaveNumber (one per step of
    // WaveSequenceSteps), the loop, start step and repeat counted as the editor shows them, the
    // direction, and the modulation source (-1 none) and amount.
    QList<int> WaveSequenceWaves;
    int WaveLoopStart = 1;
    int WaveLoopEnd = 1;
    int WaveStartStep = 1;
    int WaveLoopRepeat = 0;
    // Unshown until a decode, a file or the user names one: a reset does not.
    WaveLoopDirection LoopDirection = WaveLoopDirection::Unshown;
    int WaveModulationSource = -1;
    int WaveModulationAmount = 0;
    // Whether the sequence decoded last named a wave beyond the ROM waves (listed as the nearest).
    bool WaveSequenceWavesOutOfRange = false;
    // The wave-sequence editor's step clipboard: a step's wave entry and its fields, as Copy took it.
    QString WaveStepClipboard;
    // The sequence a file upload rebuilds, named by its bank code and number when the upload starts,
    // and kept while it runs: every message of the upload goes to it, so what would move the
    // synthesizer's edit target elsewhere (another sequence opened, the editor closed) is refused
    // meanwhile.
    struct SequenceAddress {
        int bank = -1;
        int number = 0;
    };
    std::optional<SequenceAddress> WaveSequenceUploadTarget;
};

// What the main window shows beyond the tables: the current performance and patch (bank label,
// number "00" .. "49" / "00" .. "34", name of at most 15 characters, empty for none, and the status
// text) and the name lists of the banks, under the names of the controls that show them. Every window
// that names the current item or lists a bank reads them here.
inline constexpr int ItemNameBoxLength = 15; // the name boxes keep at most 15 characters
struct MainWindowState {
    // The header's channel byte of every System Exclusive message: 48 + GlobalChannel as decimal
    // text, set by the Global Channel menu and when the main window loads.
    QString glb = QStringLiteral("48");
    // The message panel's text (stat[0]): what ShowStatus said last.
    QString StatusText;
    QString bnk1;    // the current performance's bank as the user numbers it
    QString pnk1;    // its number
    QString sper;    // its name
    QString perflab; // bank ":" number, a blank and the name
    QString bnkpat;  // the current patch, likewise
    QString pnkpat;
    QString spat;
    QString patlab;
    // Where the current performance and patch are, as the labels above show them; none before a
    // bank was shown for them.
    std::optional<ItemPlace> PerformancePlace;
    std::optional<ItemPlace> PatchPlace;
    // The sorted name lists, one per bank list 1 .. 12 (element 0 unused): 50 performance and 35
    // patch entries of the name cache's records, the number first.
    std::array<QStringList, BankListCount + 1> comboperf{};
    std::array<QStringList, BankListCount + 1> combopatch{};
    // The entry the last item made current put into its list (bank list, entry): the list selects it.
    // `serial` counts the items made current, so the same entry is selected again.
    struct ListEntry {
        int bankList = 0;
        int entry = -1;
        unsigned serial = 0;
    };
    ListEntry comboperfCurrent;
    ListEntry combopatchCurrent;
    // Counts the times every patch list's selection was emptied (a written patch is shown from its
    // own entry alone): the lists empty theirs once for each.
    unsigned combopatchSelectionsEmptied = 0;
    // The page of bank lists each panel shows, 1 .. 3 (the EX keeps one layout).
    int performanceListPage = 1;
    int patchListPage = 1;
    // The part mute boxes: a ticked part is sounding at volume 0 on the synthesizer.
    std::array<bool, 8> partmute{};
    // The oscillator panel's wave cells, oscillators A .. D: the wave directory entry the oscillator
    // plays, empty when the patch does not use it (a change of the number of oscillators names the
    // first oscillator's wave in each cell it keeps).
    std::array<QString, 4> waveosc{};
};

struct VelmoraState : SynthesizerState,
                      SenderState,
                      PortState,
                      PlayState,
                      ControllerState,
                      SessionState,
                      DisplayState,
                      PerformanceState,
                      PatchState,
                      WaveDirectoryState,
                      EffectsState,
                      EffectLibraryState,
                      ReceiveState,
                      WriteState,
                      AnalogInputState,
                      MultisetState,
                      GlobalSettingsState,
                      MicroTuneState,
                      WaveSequenceState,
                      MainWindowState {};

// The one state object of the run.
VelmoraState& state();

// What changed in the state, as told to the windows that show it (see forms::StateChanges).
namespace StateChange {
enum : forms::StateChanges::Kinds {
    Performance = 1u << 0,   // the current performance: its parts, name and settings
    Patch = 1u << 1,         // the current patch: oscillators, envelopes, vector, name
    Effects = 1u << 2,       // the effect block of the current performance or multiset
    Multisets = 1u << 3,     // the multiset bank and the set shown
    WaveSequence = 1u << 4,  // the wave sequence open in the editor and its steps
    Global = 1u << 5,        // the global settings (system dump), micro-tune scales, analog inputs
    Banks = 1u << 6,         // the bank lists and name caches
    SysexSent = 1u << 7,     // the last System Exclusive message handed to the output (LastSysexSent)
    EffectLibrary = 1u << 8, // the effect library's entries and the one selected
    Meters = 1u << 9,        // the main window's progress bar and the controller window's meters
    // A wave sequence decoded from a bank that arrived: the editor starts again at its first step.
    WaveSequenceDecoded = 1u << 10,
    MidiSetup = 1u << 11, // what the MIDI setup window shows of the communication, the global channel
    StatusLine = 1u << 12, // the main window's status text
    CopyWritten = 1u << 13, // an organiser copy was confirmed (LastCopyWritten)
    All = (1u << 14) - 1,
};
} // namespace StateChange

// The one notification of the run's state changes.
forms::StateChanges& stateChanges();

} // namespace velmora
