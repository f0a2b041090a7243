/*
 * Opens the windows of the program under test the way a user does, through the menus, tool
 * buttons, lists and keys of its main window. everyWindow names the windows, windowOpeners holds
 * the steps for opening them, and openWindow runs the steps of one. Openers of windows that depend
 * on the X3's mode go through openAgainWhile, which repeats the steps while the state explains the
 * failure. displayRules is separate from the opening: it lists the windows that show no data and
 * the parts of the state the others draw on.
 */
#include "halvane/midi/X3Gate.h"
#include "support/halvane/HalvaneWindows.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/ProgramRecord.h"
#include "halvane/midi/X3Messages.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/Walkthrough.h"

#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <tuple>

namespace halvanetest {

namespace {

using halvane::forms;
using testsupport::processEventsUntil;

// Ties the rows of the table to this program's forms, so a row has to give just the slot.
#define HALVANE_WINDOW(slot) REGISTERED_WINDOW(halvane::forms(), slot)

using testsupport::clickIfShown;
using testsupport::clickInItsActiveWindow;

// The result tells openAgainWhile whether another try is needed.
bool bringUp(const char* name, const std::function<void()>& open) {
    return testsupport::bringUp(everyWindow(), name, open);
}

halvane::AMAIN& mainWindow() {
    return *forms().AMAIN.get();
}

void showMain() {
    // An opener may find the main window already up from an earlier one, so it is shown only when
    // it is not.
    if (!shown("AMAIN")) mainWindow().showForm();
}

void fromMenu(const QStringList& captions) {
    showMain();
    // The result is not passed on. A caption that is missing or disabled shows itself only by the
    // wanted window not opening.
    testsupport::chooseMenuPath(mainWindow().menuBar(), captions);
}

void toolButton(QToolBar* bar, QAction* button) {
    showMain();
    // The press goes to the widget the bar made for the action, so the button is clicked as the
    // user clicks it and the action is not triggered directly.
    if (bar && button) clickIfShown(bar->widgetForAction(button));
}

void sideButton(const char* key) {
    showMain();
    // Looked up without inserting: an unknown key presses nothing and leaves the main window's map
    // as it was.
    const auto button = mainWindow().Toolbar1Buttons.find(QString::fromLatin1(key));
    if (button != mainWindow().Toolbar1Buttons.end()) toolButton(mainWindow().Toolbar1, button->second);
}

// What the X3 sends while an opener's steps run may leave the program where the window cannot open:
// in another mode it reported (the windows of the mode left close, and a control of theirs pressed
// then opens nothing), or with a program it sent whose controls open something else (a DRUMS
// program's sound gives the drum kit menu). A user then chooses the mode or the item again and
// tries again: `steps` from the start, as long as `cannotOpen` says the program is in such a state.
// A window that does not open in a state it should open in is left to fail the run.
constexpr int OpenerTries = 3;

void openAgainWhile(const char* window, const std::function<bool()>& cannotOpen, const std::function<void()>& steps) {
    // All the work is in the condition, so its order matters: open first, ask for an excuse only
    // after a failure, then count. With three tries allowed, the steps run at tries 1, 2 and 3,
    // and the failed third ends the loop because 3 < 3 is false.
    for (int tries = 1; !bringUp(window, steps) && cannotOpen() && tries < OpenerTries; ++tries) {
    }
}

bool notIn(int mode) {
    // Reads the mode at the moment of the call, after the steps have run, so it sees a mode that
    // was reported meanwhile.
    return halvane::state().X3EditMode != mode;
}

bool notInProgramMode() {
    return notIn(halvane::X3EditModes::Program);
}

bool notInCombinationMode() {
    return notIn(halvane::X3EditModes::Combination);
}

bool notInDrumKitMode() {
    return notIn(halvane::X3EditModes::DrumKit);
}

bool drumsProgram() {
    // Tells about the program now held in the state, so it means something only after the chosen
    // program has arrived.
    return halvane::state().ProgramCommonValues[halvane::kX3ModeControl] == halvane::kX3OscillatorModeDrums;
}

// The item chosen is asked for a few of the main window's ticks after the click: its selection
// sequence ends, and then the answer arrives.
void chooseFromList(QAction* mode, QListWidget* list, int row) {
    // The mode button comes first, as it brings up the list that the row is then clicked in.
    toolButton(mainWindow().tbar1, mode);
    testsupport::clickListRow(list, row);
    // Waits for the end of the selection sequence, which runs on this timer. Going on earlier
    // would open an editor before the item was asked for.
    processEventsUntil([] { return !halvane::x3TransferTimers().Timer2->isActive(); });
    // The condition is never true, so this handles events for the whole of the given time, in
    // which the answer can come in.
    processEventsUntil([] { return false; }, 100);
}

void showEditor(QAction* mode, QListWidget* list, int row, const char* editor) {
    // The lambda copies the pointers and the row. The click on EditA comes last, when the chosen
    // item has had time to arrive.
    bringUp(editor, [mode, list, row] {
        chooseFromList(mode, list, row);
        clickIfShown(mainWindow().EditA);
    });
}

// Shared with showProgramOtherThanDrums, which counts its further rows from here.
constexpr int ProgramRow = 3;

void showProgram() {
    showMain();
    showEditor(mainWindow().tbarPrograms, mainWindow().ProgList, ProgramRow, "Prg");
}

void showCombination() {
    showMain();
    showEditor(mainWindow().tbarCombis, mainWindow().CombList, 2, "Combi");
}

void showDrums() {
    bringUp("DrumS", [] { toolButton(mainWindow().tbar1, mainWindow().tbarDrumkit); });
}

void showSong() {
    bringUp("SeQe", [] { toolButton(mainWindow().tbar1, mainWindow().tbarMulti); });
}

void showProgramLibrary() {
    bringUp("Lib_PR", [] {
        toolButton(mainWindow().tbar1, mainWindow().tbarPrograms);
        // The same button opens Lib_CB when tbarCombis was pressed before it, so the mode button
        // must come first.
        clickIfShown(mainWindow().SSCommand1[0]);
    });
}

void showFileList() {
    bringUp("FileL", [] {
        // The library has to be up before its menu bar can be used. The captions are then read
        // from its own menu objects, so a changed caption needs no change here.
        showProgramLibrary();
        halvane::Lib_PR* programs = forms().Lib_PR.get();
        testsupport::chooseMenuPath(programs->menuBar(), {programs->mnuF->title(), programs->mnuFileList->text()});
    });
}

// The program editor closed with its close box, as a user does to choose another program.
void closeProgramEditor() {
    // isLoaded is asked first, so the form is touched only when there is one.
    if (forms().Prg.isLoaded() && forms().Prg->isVisible()) forms().Prg->close();
}

// The sound of a DRUMS program's first oscillator gives the drum kit menu. What the X3 sent may
// have made every program near the usual row a DRUMS program: the user chooses the next programs
// from the list, as long as there are any, and opens the editor on one that is not.
void showProgramOtherThanDrums() {
    constexpr int RowsTried = 8;
    constexpr int RowStep = 5;
    QListWidget* programs = mainWindow().ProgList;
    // The usual row counts as the first of the eight tried, which leaves seven: 8, 13, 18, 23, 28,
    // 33 and 38. A list of 20 programs ends the search after row 18. When the program at the usual
    // row is no DRUMS program, nothing is closed or chosen.
    for (int tried = 1, row = ProgramRow + RowStep; drumsProgram() && tried < RowsTried && row < programs->count();
         ++tried, row += RowStep) {
        closeProgramEditor();
        showEditor(mainWindow().tbarPrograms, programs, row, "Prg");
    }
}

// A window opened from a control of the program editor, in program mode.
void fromProgramEditor(const char* window, const std::function<QWidget*()> control) {
    // Takes a function and not the control itself, because the editor's controls can be looked up
    // only after showProgram has brought the editor up, and which of them are visible depends on
    // the program that arrived.
    openAgainWhile(window, notInProgramMode, [control] {
        showProgram();
        clickInItsActiveWindow(control());
    });
}

// The first value panel of oscillator 1 that shows its value with the slider pop-up.
QWidget* plainValuePanel() {
    // Only keys 2 to 56 are considered, both ends of the test being exclusive. Hidden panels are
    // passed over, as a user could not press them; null means that no panel fits.
    for (const auto& entry : forms().Prg->YTY)
        if (entry.first > 1 && entry.first < 57 && entry.second->isVisible()) return entry.second;
    return nullptr;
}

} // namespace

// bringUp and shown both look windows up by name in this table, so a window with an opener needs
// its row here too. It is built at the first call and kept for the whole run.
const std::vector<testsupport::RegisteredWindow>& everyWindow() {
    static const std::vector<testsupport::RegisteredWindow> table{
        HALVANE_WINDOW(AMAIN),   HALVANE_WINDOW(MIDI_IOI), HALVANE_WINDOW(MeSBOX),
        HALVANE_WINDOW(jsk),     HALVANE_WINDOW(piano),    HALVANE_WINDOW(DrmCal),
        HALVANE_WINDOW(glbKorg), HALVANE_WINDOW(MidiTran), HALVANE_WINDOW(MidiRec),
        HALVANE_WINDOW(PullB),   HALVANE_WINDOW(FX_K),     HALVANE_WINDOW(Prg),
        HALVANE_WINDOW(Combi),   HALVANE_WINDOW(osl),      HALVANE_WINDOW(Slider),
        HALVANE_WINDOW(MENU),    HALVANE_WINDOW(PEG),      HALVANE_WINDOW(PGM),
        HALVANE_WINDOW(VDF),     HALVANE_WINDOW(VDA),      HALVANE_WINDOW(PrgSel),
        HALVANE_WINDOW(Zones),   HALVANE_WINDOW(DrumS),    HALVANE_WINDOW(DrumSel),
        HALVANE_WINDOW(Lib_PR),  HALVANE_WINDOW(Lib_CB),   HALVANE_WINDOW(Lib_FX),
        HALVANE_WINDOW(DrLib),   HALVANE_WINDOW(SndMut),   HALVANE_WINDOW(CmbMut),
        HALVANE_WINDOW(CombiLoad), HALVANE_WINDOW(SeQe),   HALVANE_WINDOW(Chn16),
        HALVANE_WINDOW(SeqSel),  HALVANE_WINDOW(AOrg),     HALVANE_WINDOW(PatchView),
        HALVANE_WINDOW(FileL),   HALVANE_WINDOW(WinSeek),  HALVANE_WINDOW(MsOK),
        HALVANE_WINDOW(writec)};
    return table;
}

namespace {

// Every bank of `banks` as its bytes.
QList<QByteArray> bankImages(const halvane::X3RecordBanks& banks) {
    // Bank n lands at index n. Plain byte arrays compare by value, so two readings of the banks
    // can be set against each other.
    QList<QByteArray> images;
    for (int bank = 0; bank < banks.bankCount(); ++bank)
        images.append(banks.bankBytes(bank));
    return images;
}

} // namespace

// Tells the display checks which windows need no display routine, with the reason for each, and
// which parts of the state count as data. A new field of the state that a window shows needs a
// line in stateParts. Parts that are read through a function use statePartAsRead, which gets a
// value made fresh at each reading.
const testsupport::DisplayRules& displayRules() {
    using testsupport::statePart;
    using testsupport::statePartAsRead;
    // The rules outlive this call, and so do their lambdas. They may capture `state` by reference
    // because it is itself a reference: what they hold on to is the program's state object, which
    // therefore has to stay the same one for the whole run.
    halvane::HalvaneState& state = halvane::state();
    // Designated initialisers must follow the order in which DisplayRules declares its members, so
    // a new one cannot be put just anywhere.
    static const testsupport::DisplayRules rules{
        .showingNoData =
            {
                {"MeSBOX", "the message window"},
                {"MsOK", "the confirm window"},
                {"MENU", "the hidden holder of the pop-up menus, never shown"},
                {"jsk", "the joystick window: a play tool"},
                {"piano", "the on-screen piano: a play tool"},
                {"DrmCal", "the drum key calibration: the keys' own play settings"},
                {"WinSeek", "the file search: folders and the files found in them"},
            },
        // Every window that shows data has its display routine.
        .displayRoutineNotYetWritten = {},
        .stateParts =
            {
                statePart("X3GlobalChannel", state.X3GlobalChannel),
                statePart("X3EditMode", state.X3EditMode),
                statePart("X3ReceivedMessage", state.X3ReceivedMessage),
                statePart("X3CurrentEffectBlock", state.X3CurrentEffectBlock),
                statePart("X3MultiEffectBlock", state.X3MultiEffectBlock),
                statePartAsRead("programBanks", [&state] { return bankImages(state.programBanks); }),
                statePartAsRead("combinationBanks", [&state] { return bankImages(state.combinationBanks); }),
                statePart("drumEntries", state.drumEntries),
                statePartAsRead("X3CurrentGlobal", [&state] { return state.X3CurrentGlobal.bytes(); }),
                statePart("X3CurrentProgram", state.X3CurrentProgram),
                statePart("X3CurrentCombination", state.X3CurrentCombination),
                statePart("X3CurrentProgramName", state.X3CurrentProgramName),
                statePart("X3CurrentCombinationName", state.X3CurrentCombinationName),
                statePart("X3NameAsTyped", state.X3NameAsTyped),
                statePart("CurrentProgramBank", state.CurrentProgramBank),
                statePart("CurrentProgramNumber", state.CurrentProgramNumber),
                statePart("CurrentCombinationBank", state.CurrentCombinationBank),
                statePart("CurrentCombinationNumber", state.CurrentCombinationNumber),
                statePart("X3LastBankDump", state.X3LastBankDump),
                statePart("DrumKitOffset", state.DrumKitOffset),
                statePart("X3ProgramCommonBytes", state.X3ProgramCommonBytes),
                statePart("X3OscillatorBytes", state.X3OscillatorBytes),
                statePart("ProgramCommonValues", state.ProgramCommonValues),
                statePart("OscillatorValues", state.OscillatorValues),
                statePartAsRead("X3EffectEditState",
                                [&state] {
                                    const halvane::X3EffectSettings& effect = state.X3EffectEditState;
                                    // The effect state is represented by these four members.
                                    // Another member counts as part of the state only once it is
                                    // added to the tuple.
                                    return std::make_tuple(effect.FxType, effect.FxOn, effect.Placement,
                                                           effect.MixValues);
                                }),
                statePart("X3ProgramEffectBlock", state.X3ProgramEffectBlock),
                statePart("X3EffectEditSlots", state.X3EffectEditSlots),
                statePart("X3EffectEditOpen", state.X3EffectEditOpen),
                statePart("X3EffectEditItemMode", state.X3EffectEditItemMode),
                statePart("X3NameAwaited", state.X3NameAwaited),
                statePart("X3TimbreBytes", state.X3TimbreBytes),
                statePart("X3TimbreBlocks", state.X3TimbreBlocks),
                statePart("CurrentTimbre", state.CurrentTimbre),
                statePart("X3CombinationEffectBlock", state.X3CombinationEffectBlock),
                statePart("ProgramKids", state.ProgramKids),
                statePart("CombinationKids", state.CombinationKids),
                statePart("PatchViewButton", state.PatchViewButton),
                statePart("PatchViewList", state.PatchViewList),
                statePart("SongSetupChannels", state.SongSetupChannels),
                statePart("SongSetupCurrentChannel", state.SongSetupCurrentChannel),
                statePart("AllDataFileList", state.AllDataFileList),
                statePart("ProgramLibraryFileList", state.ProgramLibraryFileList),
                statePart("CombinationLibraryFileList", state.CombinationLibraryFileList),
                statePart("X3EffectLibraryFileList", state.X3EffectLibraryFileList),
                statePart("ProgramLibraryContents", state.ProgramLibraryContents),
                statePart("CombinationLibraryContents", state.CombinationLibraryContents),
                statePart("X3EffectLibraryContents", state.X3EffectLibraryContents),
                statePart("DrumLibraryContents", state.DrumLibraryContents),
                statePart("ProgramTopOffspring", state.ProgramTopOffspring),
                statePart("CombinationTopOffspring", state.CombinationTopOffspring),
                statePart("ReceiveProgress", state.ReceiveProgress),
                statePart("BankPullProgress", state.BankPullProgress),
                statePart("TransmitProgress", state.TransmitProgress),
            },
        .changes = &halvane::stateChanges(),
    };
    return rules;
}

bool shown(const QString& name) {
    // Asks about this program's own table, so the name must be written as in everyWindow, such as
    // "SeQe".
    return testsupport::shownIn(everyWindow(), name);
}

// The steps for each window, by the name it has in everyWindow. None of the entries captures
// anything: they fetch the forms when they run, so the table can be built before a window exists.
// An entry that needs another window open brings that one up itself.
const testsupport::WindowOpeners& windowOpeners() {
    static const testsupport::WindowOpeners table{
        {"AMAIN", [] { showMain(); }},
        {"MIDI_IOI", [] { fromMenu({"&Midi", "Midi Setup"}); }},
        {"Prg", [] { openAgainWhile("Prg", notInProgramMode, showProgram); }},
        {"Slider", [] { fromProgramEditor("Slider", [] { return plainValuePanel(); }); }},
        {"osl", [] {
             // Two states excuse a failure here: the X3 left program mode, or the program is a
             // DRUMS program, whose sound control opens another window. Each new try starts again
             // at the usual row and then searches on from there.
             openAgainWhile("osl", [] { return notInProgramMode() || drumsProgram(); }, [] {
                 showProgram();
                 showProgramOtherThanDrums();
                 // Looked up after the search for another program, because that may have closed
                 // the editor and opened it again.
                 clickInItsActiveWindow(forms().Prg->YTY.at(halvane::kX3SoundControl));
             });
         }},
        {"PEG", [] { fromProgramEditor("PEG", [] { return forms().Prg->Picture1; }); }},
        {"PGM", [] { fromProgramEditor("PGM", [] { return forms().Prg->PGM1Heading(); }); }},
        {"VDF", [] { fromProgramEditor("VDF", [] { return forms().Prg->Picture2[0]; }); }},
        {"VDA", [] { fromProgramEditor("VDA", [] { return forms().Prg->Picture3[0]; }); }},
        // The side buttons show in the program and combination modes.
        {"FX_K", [] {
             // Joined with "and", since either mode will do: in program mode the first test is
             // already false, so a failure there is not excused and is not tried again.
             openAgainWhile("FX_K", [] { return notInProgramMode() && notInCombinationMode(); },
                            [] { sideButton("effect"); });
         }},
        {"Lib_PR", [] { openAgainWhile("Lib_PR", notInProgramMode, showProgramLibrary); }},
        {"FileL", [] { showFileList(); }},
        {"WinSeek", [] { showFileList(); clickIfShown(forms().FileL->cmdSearch); }},
        {"SndMut", [] {
             openAgainWhile("SndMut", notInProgramMode, [] {
                 // The GENETICS command is the same for SndMut and CmbMut; the mode button pressed
                 // before it decides which of the two opens.
                 toolButton(mainWindow().tbar1, mainWindow().tbarPrograms);
                 fromMenu({"&Options", "&GENETICS"});
             });
         }},
        {"Combi", [] { openAgainWhile("Combi", notInCombinationMode, showCombination); }},
        {"PrgSel", [] {
             openAgainWhile("PrgSel", notInCombinationMode, [] {
                 // The combination editor has to be up first, as the name clicked next is one of
                 // its controls.
                 showCombination();
                 clickIfShown(forms().Combi->InsNam[0]);
             });
         }},
        // Shown modally: the opener returns once it closed again, so only the editor is tried again.
        {"Zones", [] {
             openAgainWhile("Combi", notInCombinationMode, showCombination);
             // This click comes back only after Zones has closed, so whatever is to look at the
             // window and close it must be set up before the opener is called.
             clickIfShown(forms().Combi->SSCommand2);
         }},
        {"Lib_CB", [] {
             openAgainWhile("Lib_CB", notInCombinationMode, [] {
                 toolButton(mainWindow().tbar1, mainWindow().tbarCombis);
                 clickIfShown(mainWindow().SSCommand1[0]);
             });
         }},
        {"CmbMut", [] {
             openAgainWhile("CmbMut", notInCombinationMode, [] {
                 // Chooses combination mode before the shared GENETICS command, which in program
                 // mode opens SndMut.
                 toolButton(mainWindow().tbar1, mainWindow().tbarCombis);
                 fromMenu({"&Options", "&GENETICS"});
             });
         }},
        {"CombiLoad", [] {
             openAgainWhile("CombiLoad", notInCombinationMode, [] {
                 toolButton(mainWindow().tbar1, mainWindow().tbarCombis);
                 // The loader is opened with a combination chosen, so a row is clicked before the
                 // menu is used.
                 testsupport::clickListRow(mainWindow().CombList, 2);
                 processEventsUntil([] { return false; }, 100); // the combination asked for arrives
                 fromMenu({"&File", "Combi + Programs Loader"});
             });
         }},
        {"AOrg", [] { fromMenu({"&File", "&Combi Organizer"}); }},
        {"Lib_FX", [] { fromMenu({"&File", "Effect Librarian"}); }},
        {"DrumS", [] { openAgainWhile("DrumS", notInDrumKitMode, showDrums); }},
        {"DrumSel", [] {
             openAgainWhile("DrumSel", notInDrumKitMode, [] {
                 showDrums();
                 // The name field belongs to the first entry of the drum kit window, so showDrums
                 // has to run before it can be reached.
                 clickIfShown(forms().DrumS->DrumH[0]->Drnm);
             });
         }},
        {"DrLib", [] {
             openAgainWhile("DrLib", notInDrumKitMode, [] {
                 showDrums();
                 // A single caption, so chooseMenuPath clicks a command on the drum window's bar
                 // itself and opens no menu.
                 testsupport::chooseMenuPath(forms().DrumS->menuBar(), {"&Instrument Lib"});
             });
         }},
        {"SeQe", [] { showSong(); }},
        // Any mode the X3 reports closes the song setup.
        {"SeqSel", [] {
             // The excuse is the song setup being gone, not a certain mode. If SeQe is still up
             // and SeqSel did not open, no further try is made and the failure stands.
             openAgainWhile("SeqSel", [] { return !shown("SeQe"); }, [] {
                 showSong();
                 clickIfShown(forms().SeQe->InsNam[0]);
             });
         }},
        {"Chn16", [] {
             // Same excuse as for SeqSel: the panel clicked lies in the song setup, so only its
             // closing explains a failure.
             openAgainWhile("Chn16", [] { return !shown("SeQe"); }, [] {
                 showSong();
                 clickIfShown(forms().SeQe->valuePanel(0, 0));
             });
         }},
        {"PatchView", [] {
             // Patch View is opened from program mode, so that mode is chosen before the menu is
             // used. There is no second try here.
             toolButton(mainWindow().tbar1, mainWindow().tbarPrograms);
             fromMenu({"&File", "Patch View"});
         }},
        {"glbKorg", [] { sideButton("globals"); }},
        {"MidiRec", [] { fromMenu({"&RECEIVE"}); }},
        {"MidiTran", [] { fromMenu({"&TRANSMIT"}); }},
        {"PullB", [] { fromMenu({"&Card", "Pull Current Bank"}); }},
        {"writec", [] { fromMenu({"&Midi", "&Write To X3"}); }},
        {"jsk", [] {
             showMain();
             // A key press goes to a window, not to a place on the screen, so the main window is
             // made active before F3 is sent.
             testsupport::activateAndWait(&mainWindow());
             QTest::keyClick(&mainWindow(), Qt::Key_F3);
         }},
        {"piano", [] {
             showMain();
             // As for jsk, the main window has to be active before it gets the key, here F4.
             testsupport::activateAndWait(&mainWindow());
             QTest::keyClick(&mainWindow(), Qt::Key_F4);
         }},
        {"DrmCal", [] { fromMenu({"&Options", "Drum Keys Setup"}); }},
    };
    return table;
}

void openWindow(const std::string& name) {
    // The openers reach showMain on their way, so the caller does not have to open the main window
    // first.
    testsupport::openWith(windowOpeners(), name);
}

} // namespace halvanetest
