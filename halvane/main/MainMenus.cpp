/*
 * Builds the main window's menus and runs their commands. buildMenus creates and connects the
 * items once; as their captions and enabled states depend on the edit mode, the clipboards and the
 * options, the methods ending in _Open set these again when a menu is about to be shown. The
 * commands work on the shared state, and those that serve both programs and combinations choose
 * between them by the edit mode at the moment of the click. Tool-bar buttons arrive as text keys
 * and run either a menu item or the command itself.
 */
#include "halvane/main/MainMenus.h"

#include "halvane/Forms.h"
#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/ProgramFolder.h"
#include "halvane/files/FileLoading.h"
#include "halvane/files/FileSaving.h"
#include "halvane/files/FileWriter.h"
#include "halvane/files/ListFiles.h"
#include "halvane/files/PatchNameFiles.h"
#include "halvane/main/BankPull.h"
#include "halvane/main/Clipboard.h"
#include "halvane/main/Closing.h"
#include "halvane/main/GlobalEditorWindow.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/ReceiveWindow.h"
#include "halvane/main/TransmitWindow.h"
#include "halvane/main/WriteDialog.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/EditedCurrent.h"
#include "halvane/models/ItemEffectBlock.h"
#include "halvane/play/DrumKeyCalibration.h"
#include "halvane/play/JoystickWindow.h"
#include "halvane/play/VirtualPiano.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QUrl>

namespace halvane {

namespace {

// The mode is read at each call and not remembered, so a command goes by the mode in force when it
// runs. In a mode other than program and combination both tests are false, and commands such as
// X3NewBank then do nothing.
bool mainMenusIsProgramMode() {
    return state().X3EditMode == X3EditModes::Program;
}

bool isCombinationMode() {
    return state().X3EditMode == X3EditModes::Combination;
}

bool isItemMode() {
    return mainMenusIsProgramMode() || isCombinationMode();
}

// The first 10 characters of a record or clipboard: its name.
QString mainMenusNameOf(const QByteArray& record) {
    // A record shorter than the name length gives what it has and an empty one gives an empty
    // name, so callers need no length test first.
    return QString::fromLatin1(record.left(kX3NameLength));
}

QAction* addItem(QMenu* menu, const char* caption) {
    return menu->addAction(QString::fromLatin1(caption));
}

// A "&Paste"-like item: enabled and named after the clipboard when it holds an item.
void setClipboardItem(QAction* item, const QByteArray& clipboard, const QString& caption,
                      const QString& emptyCaption) {
    // The caption is set in both cases, so the name of an earlier clipboard does not stay behind
    // on a disabled item.
    const bool filled = X3ClipboardFilled(clipboard);
    item->setText(filled ? caption + mainMenusNameOf(clipboard) : emptyCaption);
    item->setEnabled(filled);
}

} // namespace

// ---- Commands ----

void X3NewBank() {
    HalvaneState& s = state();
    // Every place of the bank is replaced, so the GM bank keeps its 136 entries.
    if (mainMenusIsProgramMode()) {
        // One initial record, built with the effect block of the current item, goes into the whole
        // current bank. The change is announced after the fill, so whoever reads the bank in
        // response finds the new contents.
        s.programBanks.fillBank(s.CurrentProgramBank, MakeInitProgram(X3CurrentItemEffectBlock()));
        stateChanges().changed(X3StateChange::ProgramBanks);
    } else if (isCombinationMode()) {
        s.combinationBanks.fillBank(s.CurrentCombinationBank,
                                    MakeInitCombination(X3CurrentItemEffectBlock()));
        stateChanges().changed(X3StateChange::CombinationBanks);
    }
}

void X3RequestPcmNames() {
    // Both windows are unloaded before the names are asked for. The status text comes last because
    // the call only sends the request and the names arrive later.
    forms().DrumSel.unload();
    forms().osl.unload();
    X3SendDumpRequest(X3RequestCode::CardDrumSoundNames);
    X3ShowStatus(0, X3RequestingDrumNamesText);
}

void X3PullCurrentBank() {
    forms().AMAIN->SSCommand2_Click();
    X3ShowBankPull();
}

void X3ShowAllDataFileList() {
    HalvaneState& s = state();
    // The list file is read on demand, and only while the list in memory is empty, so entries
    // already there are not overwritten. If the file yields no entries, the next call reads it
    // again.
    if (s.AllDataFileList.isEmpty()) {
        ReadListFile(X3AllDataFileListPath(), s.AllDataFileList);
        s.AllDataFileListLoaded = true;
        stateChanges().changed(X3StateChange::RememberedFiles);
    }
    forms().FileL->showFor(QStringLiteral("ALL"));
}

void X3ShowGenetics() {
    // At most one window opens, as the two modes exclude each other. In another mode none does,
    // and mnuOptions_Open turns the menu item off.
    if (mainMenusIsProgramMode()) forms().SndMut->showForm();
    if (isCombinationMode()) forms().CmbMut->showForm();
}

void X3ShowHelpContents() {
    const QString path = X3ProgramFile(QStringLiteral("Halvane.hlp"));
    // isFile is false for a missing file and also for a folder of that name. The message then
    // begins with the full path that was tried.
    if (QFileInfo(path).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    else
        X3ShowMessage(path + QStringLiteral("\r\n") + X3HelpFileMissingText);
}

void X3ShowAbout() {
    X3ShowMessage(
        X3MainWindowCaption() +
        QStringLiteral("\r\n\r\nEditor and librarian for the Korg X3 family\r\n(X3, X3R, X2, N364, N264)"));
}

// ---- Building the menus ----

void AMAIN::buildMenus() {
    // The order of the calls is the order on the menu bar: File, Edit, Midi, RECEIVE, TRANSMIT,
    // Card, Options, Help. The side buttons come last because their handler triggers menu items,
    // which have to exist by then.
    buildFileMenu();
    buildEditMenu();
    buildMidiMenus();
    buildOptionsMenus();
    buildListMenu();
    connectSideButtons();
}

void AMAIN::buildFileMenu() {
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuNewBank = addItem(mnuFile, "&New Bank");
    mnuFile->addSeparator();
    mnuOpenAll = addItem(mnuFile, "Open X3 ALL Data File");
    mnuFileList = addItem(mnuFile, "X3 File List");
    mnuSaveAll = addItem(mnuFile, "Save X3 ALL Data File");
    mnuFile->addSeparator();
    mnuOpenBank = addItem(mnuFile, "&Open  Program Banks");
    mnuSaveBank = addItem(mnuFile, "&Save  Program Banks");
    mnuCombiLoader = addItem(mnuFile, "Combi + Programs Loader");
    mnuOrganizer = addItem(mnuFile, "&Combi Organizer");
    mnuFile->addSeparator();
    mnuEffectLib = addItem(mnuFile, "Effect Librarian");
    mnuFile->addSeparator();
    mnuPatchView = addItem(mnuFile, "Patch View");
    mnuCubase = addItem(mnuFile, "Create Cubase 5 Patchname File");
    mnuFile->addSeparator();
    mnuExit = addItem(mnuFile, "&Exit");

    // The signal comes just before the menu appears, so these items match the mode without having
    // to follow each change of it.
    connect(mnuFile, &QMenu::aboutToShow, this, &AMAIN::mnuFile_Open);
    connect(mnuNewBank, &QAction::triggered, this, [] { X3NewBank(); });
    connect(mnuOpenAll, &QAction::triggered, this, [] { LoadAllDataFile(); });
    connect(mnuFileList, &QAction::triggered, this, [] { X3ShowAllDataFileList(); });
    connect(mnuSaveAll, &QAction::triggered, this, [] { SaveAllDataFile(); });
    // One item serves both kinds of bank, so the loader is chosen when it is clicked and not when
    // the menu is built.
    connect(mnuOpenBank, &QAction::triggered, this, [] {
        if (mainMenusIsProgramMode()) LoadProgramBankFile();
        if (isCombinationMode()) LoadCombinationBankFile();
    });
    // The bank number is read at the click, so the save goes by the bank that is current then.
    connect(mnuSaveBank, &QAction::triggered, this, [] {
        if (mainMenusIsProgramMode()) SaveProgramBankFile(state().CurrentProgramBank);
        if (isCombinationMode()) SaveCombinationBankFile(state().CurrentCombinationBank);
    });
    connect(mnuCombiLoader, &QAction::triggered, this, [] { forms().CombiLoad->showForm(); });
    connect(mnuOrganizer, &QAction::triggered, this, [] { forms().AOrg->showForm(); });
    connect(mnuEffectLib, &QAction::triggered, this, [] { forms().Lib_FX->showForm(); });
    connect(mnuPatchView, &QAction::triggered, this, [] { forms().PatchView->showForm(); });
    connect(mnuCubase, &QAction::triggered, this, [] {
        QString script; // the menu has no use for the text
        UpdateCubaseScriptFile(script);
    });
    // Goes through the window's close, so the same close event runs as for the button in the title
    // bar.
    connect(mnuExit, &QAction::triggered, this, &AMAIN::close);
}

void AMAIN::buildEditMenu() {
    mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuOL = addItem(mnuEdit, "Edit OFF-LINE");
    mnuOL->setCheckable(true);
    // Connected to toggled and not to triggered, so the state also follows when code sets the
    // check mark.
    connect(mnuOL, &QAction::toggled, this, [](bool offline) { state().X3EditOffline = offline; });
    mnuEdit->addSeparator();
    mnuCopy = addItem(mnuEdit, "&Copy");
    mnuPaste = addItem(mnuEdit, "&Paste");
    mnuEdit->addSeparator();
    mnuNew = addItem(mnuEdit, "&New");
    mnuEdit->addSeparator();
    mnuCopyEffect = addItem(mnuEdit, "Cop&y Effect");
    mnuPasteEffect = addItem(mnuEdit, "Pa&ste Effect");
    // Stays off until mnuCopyEffect_Click has copied an effect. mnuEdit_Open does not touch this
    // item, so opening the menu does not turn it off again.
    mnuPasteEffect->setEnabled(false);

    connect(mnuEdit, &QMenu::aboutToShow, this, &AMAIN::mnuEdit_Open);
    connect(mnuCopy, &QAction::triggered, this, [] { X3CopyItem(); });
    connect(mnuPaste, &QAction::triggered, this, [] { X3PasteItem(); });
    connect(mnuNew, &QAction::triggered, this, [] { X3NewItem(); });
    connect(mnuCopyEffect, &QAction::triggered, this, &AMAIN::mnuCopyEffect_Click);
    connect(mnuPasteEffect, &QAction::triggered, this, [] { X3PasteEffect(); });
}

void AMAIN::buildMidiMenus() {
    mnuMidi = menuBar()->addMenu(QStringLiteral("&Midi"));
    mnuWrite = addItem(mnuMidi, "&Write To X3");
    mnuWrite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    mnuMidi->addSeparator();
    mnuSendCurrent = addItem(mnuMidi, "&Send Current to X3");
    mnuSendCurrent->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuGetCurrent = addItem(mnuMidi, "&Get Current From X3");
    // Ctrl+S asks the X3 for the current item here; it does not save a file.
    mnuGetCurrent->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuMidi->addSeparator();
    mnuMidiSetup = addItem(mnuMidi, "Midi Setup");
    // RECEIVE and TRANSMIT are actions placed directly on the bar, so a click opens their window
    // at once, with no menu in between.
    mnuReceive = menuBar()->addAction(QStringLiteral("&RECEIVE"));
    mnuTransmit = menuBar()->addAction(QStringLiteral("&TRANSMIT"));
    mnuCard = menuBar()->addMenu(QStringLiteral("&Card"));
    mnuPcmNames = addItem(mnuCard, "Request PCM Names");
    mnuPullBank = addItem(mnuCard, "Pull Current Bank");

    connect(mnuMidi, &QMenu::aboutToShow, this, &AMAIN::mnuMidi_Open);
    connect(mnuWrite, &QAction::triggered, this, [] { X3ShowWriteDialog(); });
    connect(mnuSendCurrent, &QAction::triggered, this, [] { X3SendEditedCurrent(); });
    connect(mnuGetCurrent, &QAction::triggered, this, [] { X3RequestCurrent(); });
    connect(mnuMidiSetup, &QAction::triggered, this, [] { forms().MIDI_IOI->showForm(); });
    connect(mnuReceive, &QAction::triggered, this, [] { X3ShowReceiveWindow(); });
    connect(mnuTransmit, &QAction::triggered, this, [] { X3ShowTransmitWindow(); });
    connect(mnuPcmNames, &QAction::triggered, this, [] { X3RequestPcmNames(); });
    connect(mnuPullBank, &QAction::triggered, this, [] { X3PullCurrentBank(); });
}

void AMAIN::buildOptionsMenus() {
    mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuGenetics = addItem(mnuOptions, "&GENETICS");
    mnuOptions->addSeparator();
    mnuJoystick = addItem(mnuOptions, "CC Joystick");
    mnuJoystick->setShortcut(QKeySequence(Qt::Key_F3));
    mnuPiano = addItem(mnuOptions, "V-&Piano");
    mnuPiano->setShortcut(QKeySequence(Qt::Key_F4));
    mnuKeyboard = mnuOptions->addMenu(QStringLiteral("Computer Keyboard"));
    mnuQwerty = addItem(mnuKeyboard, "QWERTY");
    // No action group ties the two layouts together: mnuKeyboard_Click sets both check marks to
    // keep just one of them on.
    mnuQwertz = addItem(mnuKeyboard, "QWERTZ");
    mnuQwerty->setCheckable(true);
    mnuQwertz->setCheckable(true);
    mnuDrumKeys = addItem(mnuOptions, "Drum Keys Setup");
    mnu3D = addItem(mnuOptions, "3D Graphics");
    mnu3D->setCheckable(true);
    mnuOptions->addSeparator();
    mnuPreload = addItem(mnuOptions, "Preload Editing Windows");
    mnuPreload->setCheckable(true);
    mnuSysexCommands = addItem(mnuOptions, "Display Sysex Commands");
    mnuSysexCommands->setCheckable(true);
    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuContents = addItem(mnuHelp, "&Contents");
    mnuAbout = addItem(mnuHelp, "&About");

    connect(mnuOptions, &QMenu::aboutToShow, this, &AMAIN::mnuOptions_Open);
    connect(mnuGenetics, &QAction::triggered, this, [] { X3ShowGenetics(); });
    connect(mnuJoystick, &QAction::triggered, this, [] { X3ShowJoystickWindow(); });
    connect(mnuPiano, &QAction::triggered, this, [] { X3ShowVirtualPiano(); });
    connect(mnuQwerty, &QAction::triggered, this, [this] { mnuKeyboard_Click(0); });
    connect(mnuQwertz, &QAction::triggered, this, [this] { mnuKeyboard_Click(1); });
    connect(mnuDrumKeys, &QAction::triggered, this, [] { X3ShowDrumKeySetup(); });
    connect(mnu3D, &QAction::triggered, this, &AMAIN::mnu3D_Click);
    connect(mnuPreload, &QAction::triggered, this, &AMAIN::mnuPreload_Click);
    connect(mnuSysexCommands, &QAction::triggered, this, &AMAIN::mnuSysexCommands_Click);
    connect(mnuContents, &QAction::triggered, this, [] { X3ShowHelpContents(); });
    connect(mnuAbout, &QAction::triggered, this, [] { X3ShowAbout(); });
}

void AMAIN::buildListMenu() {
    // This menu belongs to the window but is not on the menu bar. Captions that end in a blank are
    // only beginnings: mnuPop_Open has to run before the menu is shown, to add the names and to
    // set which paste items can be used.
    mnuPop = new QMenu(this);
    mnuCS = addItem(mnuPop, "&Copy ");
    mnuPS = addItem(mnuPop, "&Paste ");
    mnuPW = addItem(mnuPop, "&Paste + Write ");
    mnuEO = addItem(mnuPop, "&Edit ");
    mnuNS = addItem(mnuPop, "&New Program");
    mnuss = addItem(mnuPop, "&Save ");
    mnuLS = addItem(mnuPop, "&Load Program");
    mnuWS = addItem(mnuPop, "&Write ");

    connect(mnuCS, &QAction::triggered, this, [] { X3CopyItem(); });
    connect(mnuPS, &QAction::triggered, this, [] { X3PasteItem(); });
    // Goes through a method of the window, unlike plain Paste, because a bank and a row to write
    // to have to be found first.
    connect(mnuPW, &QAction::triggered, this, &AMAIN::mnuPW_Click);
    connect(mnuEO, &QAction::triggered, this, [] { X3EditBankEntry(); });
    connect(mnuNS, &QAction::triggered, this, [] { X3NewItem(); });
    connect(mnuss, &QAction::triggered, this, [] { X3SaveItem(); });
    connect(mnuLS, &QAction::triggered, this, [] { X3LoadItem(); });
    connect(mnuWS, &QAction::triggered, this, [] { X3ShowWriteDialog(); });
}

void AMAIN::connectSideButtons() {
    // The key is copied into the lambda by an init-capture: clang 14, which builds the fuzz
    // targets, cannot capture a structured binding itself.
    for (const auto& [key, button] : Toolbar1Buttons)
        connect(button, &QAction::triggered, this, [this, key = key] { Toolbar1_ButtonClick(key); });
    connect(WriComC, &QToolButton::clicked, this, [] { X3ShowWriteDialog(); });
}

// ---- What the menus show ----

void AMAIN::mnuFile_Open() {
    // Only the items that need a program or combination bank are switched here. Those for the ALL
    // data file are left as they are in each mode.
    const bool items = isItemMode();
    for (QAction* item : {mnuNewBank, mnuEffectLib, mnuOpenBank, mnuSaveBank})
        item->setEnabled(items);
    mnuCombiLoader->setEnabled(isCombinationMode());
}

void AMAIN::mnuEdit_Open() {
    const HalvaneState& s = state();
    const bool items = isItemMode();
    mnuCopyEffect->setEnabled(items);
    mnuNew->setEnabled(items);
    // Without an item mode there is no clipboard or record to choose, so the method stops here
    // with the items off. The texts of Copy and Paste stay as they were.
    if (!items) {
        mnuNew->setText(QString());
        mnuPaste->setEnabled(false);
        mnuCopy->setEnabled(false);
        return;
    }
    const bool program = mainMenusIsProgramMode();
    mnuNew->setText(program ? QStringLiteral("&New Program") : QStringLiteral("&New Combination"));
    // Programs and combinations have separate clipboards, so a copied program is not offered while
    // combinations are being edited.
    setClipboardItem(mnuPaste, program ? s.ProgramClipboard : s.CombinationClipboard,
                     QStringLiteral("&Paste "),
                     program ? QStringLiteral("&Paste Program") : QStringLiteral("&Paste Combi"));
    const QByteArray& current = program ? s.X3CurrentProgram : s.X3CurrentCombination;
    // There has to be more than a name: a record of kX3NameLength bytes or fewer leaves Copy
    // disabled, and its caption is then not renewed.
    mnuCopy->setEnabled(current.size() > kX3NameLength);
    if (mnuCopy->isEnabled()) mnuCopy->setText(QStringLiteral("&Copy ") + mainMenusNameOf(current));
}

void AMAIN::enableMidiItems() {
    // Their shortcuts work while they are enabled, so they follow every mode change, not only the
    // menu's opening.
    const bool items = isItemMode();
    for (QAction* item : {mnuWrite, mnuSendCurrent, mnuGetCurrent})
        item->setEnabled(items);
}

void AMAIN::mnuMidi_Open() {
    // In a mode other than the two below, the captions keep their last text, but the three items
    // are disabled by this call.
    enableMidiItems();
    if (mainMenusIsProgramMode()) {
        mnuGetCurrent->setText(QStringLiteral("&Get Current Program from X3"));
        mnuSendCurrent->setText(QStringLiteral("&Send ") + scnam->text() + QStringLiteral("  Program to X3"));
    } else if (isCombinationMode()) {
        mnuSendCurrent->setText(QStringLiteral("&Send Current Combi to X3"));
        mnuGetCurrent->setText(QStringLiteral("&Get ") + scnam->text() + QStringLiteral(" Combi from X3"));
    }
}

void AMAIN::mnuOptions_Open() {
    const HalvaneState& s = state();
    // The marks are taken from the state at each opening, so a change made elsewhere shows.
    // No3DGraphics and NoEditorPreload are negative flags: 0 means that the option is on and its
    // item checked. ShowSysexCommands is read the plain way, with 0 as off.
    mnuQwerty->setChecked(s.X3KeyboardLayout == 0);
    mnuQwertz->setChecked(s.X3KeyboardLayout == 1);
    mnuGenetics->setEnabled(isItemMode());
    mnu3D->setChecked(s.No3DGraphics == 0);
    mnuPreload->setChecked(s.NoEditorPreload == 0);
    mnuSysexCommands->setChecked(s.ShowSysexCommands != 0);
}

// Gives the bank and row that Paste + Write would use, or nothing if there is no valid place.
// mnuPop_Open asks it to enable the item and mnuPW_Click asks it to act, so both follow one rule.
std::optional<std::pair<int, int>> AMAIN::pasteAndWritePlace() const {
    const HalvaneState& s = state();
    int bank = -1;
    // In a mode other than the two below, this stays at -1 and fails the range test. currentRow
    // gives the same -1 when no row is selected, so that case needs no test of its own.
    int number = -1;
    if (mainMenusIsProgramMode()) {
        bank = s.CurrentProgramBank;
        number = ProgList->currentRow();
    } else if (isCombinationMode()) {
        bank = s.CurrentCombinationBank;
        number = CombList->currentRow();
    }
    // The write request addresses RAM banks A and B only.
    if (bank != X3ProgramBanks::A && bank != X3ProgramBanks::B) return std::nullopt;
    // Valid rows run from 0 to kBankSize - 1, so a row equal to kBankSize is already refused.
    if (number < 0 || number >= X3ProgramBanks::kBankSize) return std::nullopt;
    return std::pair{bank, number};
}

void AMAIN::mnuPop_Open(const QListWidget* list) {
    const HalvaneState& s = state();
    // The list that was opened on decides what is named here, not the edit mode. A list other than
    // ProgList counts as the combination list.
    const bool programs = list == ProgList;
    const QString& name = programs ? s.X3CurrentProgramName : s.X3CurrentCombinationName;
    const QByteArray& clipboard = programs ? s.ProgramClipboard : s.CombinationClipboard;
    mnuCS->setText(QStringLiteral("&Copy ") + name);
    setClipboardItem(mnuPS, clipboard, QStringLiteral("&Paste "), QStringLiteral("&Paste "));
    setClipboardItem(mnuPW, clipboard, QStringLiteral("&Paste + Write "), QStringLiteral("&Paste + Write "));
    // Has to come after setClipboardItem, which enables the item as soon as the clipboard is
    // filled. A filled clipboard is not enough without a place to write to.
    if (!pasteAndWritePlace()) mnuPW->setEnabled(false);
    const QByteArray entry =
        programs ? s.programBanks.record(s.CurrentProgramBank, s.CurrentProgramNumber)
                 : s.combinationBanks.record(s.CurrentCombinationBank, s.CurrentCombinationNumber);
    // Edit is named after the record stored at the current place of the bank, while Copy, Save and
    // Write carry the name the state keeps for the current item.
    mnuEO->setText(QStringLiteral("&Edit ") + mainMenusNameOf(entry));
    mnuNS->setText(programs ? QStringLiteral("&New Program") : QStringLiteral("&New Combination"));
    mnuss->setText(QStringLiteral("&Save ") + name);
    mnuLS->setText(programs ? QStringLiteral("&Load Program") : QStringLiteral("&Load Combination"));
    mnuWS->setText(QStringLiteral("&Write ") + name);
}

// ---- Menu commands of the window ----

void AMAIN::mnuCopyEffect_Click() {
    // The description is put together from the effect labels as they read at this moment. From
    // here on Paste Effect has something to paste, so its item is turned on for good as far as
    // these menus go.
    X3CopyEffect(X3EffectDescription(FXLab[2]->text(), FXLab[0]->text(), FXLab[1]->text()));
    mnuPasteEffect->setEnabled(true);
}

void AMAIN::mnuPW_Click() {
    // The place is asked for again and not kept from the opening of the menu, as the mode, bank or
    // row may have changed since. Without one nothing is pasted or written.
    if (const auto place = pasteAndWritePlace()) X3PasteAndWrite(place->first, place->second);
}

void AMAIN::mnuKeyboard_Click(int layout) {
    // A click flips a checkable item by itself, so both marks are set again from the layout.
    // Choosing QWERTZ, layout 1, clears QWERTY, and choosing the active layout once more leaves it
    // checked.
    mnuQwerty->setChecked(layout == 0);
    mnuQwertz->setChecked(layout == 1);
    state().X3KeyboardLayout = layout;
}

void AMAIN::mnuPreload_Click() {
    // Takes effect at the next start.
    HalvaneState& s = state();
    // Flips the flag: 0 becomes 1, and another value becomes 0. The mark is then derived from the
    // flag and not from the toggle that the click made, so the two cannot disagree.
    s.NoEditorPreload = s.NoEditorPreload == 0 ? 1 : 0;
    mnuPreload->setChecked(s.NoEditorPreload == 0);
}

void AMAIN::Toolbar1_ButtonClick(const QString& key) {
    // A key that is not listed does nothing. trigger runs whatever the menu item is connected to,
    // so button and item share one command. The two dump buttons call their functions directly and
    // so do not depend on items that enableMidiItems may have turned off.
    if (key == QLatin1String("openF"))
        mnuOpenAll->trigger();
    else if (key == QLatin1String("saveF"))
        mnuSaveAll->trigger();
    else if (key == QLatin1String("dumpin"))
        X3RequestCurrent(); // not through the menu item, which is off until a mode is chosen
    else if (key == QLatin1String("dumpout"))
        X3SendEditedCurrent();
    else if (key == QLatin1String("effect"))
        forms().FX_K->showForm();
    else if (key == QLatin1String("globals"))
        X3ShowGlobalEditor();
    else if (key == QLatin1String("midiset"))
        mnuMidiSetup->trigger();
    else if (key == QLatin1String("joystick"))
        mnuJoystick->trigger();
    else if (key == QLatin1String("piano"))
        mnuPiano->trigger();
}

} // namespace halvane
