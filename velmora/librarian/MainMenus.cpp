/*
 * Builds the main window's menus and tool bar and holds the procedures they run. The free
 * procedures open windows, ask for dumps or send front-panel commands, and keep no data of their
 * own. buildMenus ties menu items to them or to methods of the main window; toolButtonClick
 * reaches the same work from the key of a tool button. What an item may do is read from the shared
 * program state when its menu opens or the item is clicked. The last part switches the list
 * colours and stores the synthesizer model for the next start, which ends the run.
 */
#include "velmora/librarian/MainMenus.h"

#include "platform/print/Printer.h"
#include "velmora/Forms.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/data/DumpTypes.h"
#include "velmora/effects/EffectsEditorWindow.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/procedures/ItemTransfers.h"
#include "velmora/procedures/SettingsFile.h"
#include "velmora/librarian/MainWindow.h"
#include "velmora/librarian/MultisetBankProcedures.h"
#include "velmora/librarian/ToolButtons.h"
#include "velmora/librarian/WriteDialog.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/RequestChains.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/SystemSetupDump.h"
#include "velmora/midi/WaitPointer.h"
#include "velmora/patch/OscillatorPanel.h"
#include "velmora/play/ComputerKeyboard.h"
#include "velmora/Message.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QUrl>

namespace velmora {

namespace {

// The SR's front-panel commands, sent as parameters of the front-panel function.
constexpr int SrOptionsOpenedCommand = 482;
constexpr int SoloPartCommand = 452;
constexpr int WriteCommand = 466;
constexpr int CompareCommand = 467;
constexpr int InitializeRamCommand = 479;
constexpr int InitializePerformanceCommand = 483;

// The value leaves as the text signedValueText makes of it. The callers here pass 1 to give a
// command; 0 is used for switching solo off.
void sendFrontPanel(int command, int value) {
    SendParameterChange(ParameterChangeMessage::FrontPanelFunction, command, signedValueText(value));
}

} // namespace

// Hands out a reference to one function object that lives as long as the program, so assigning to
// the result replaces the way help files are opened from then on. The default passes the path to
// the desktop as a local file URL.
std::function<void(const QString&)>& helpFileOpener() {
    static std::function<void(const QString&)> opener = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return opener;
}

void openWindow(forms::Form& window) {
    window.showForm();
    // This takes out the minimised flag alone, so a window that was maximised before it was
    // minimised comes back maximised.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
}

void OpenBankSysexManager() {
    forms().unpk->showModal();
}

void OpenPrintWindow() {
    openWindow(*forms().printers.get());
}

void OpenPrintSetup() {
    printing::printer().setup();
}

void OpenWaveSequenceChoice() {
    openWindow(*forms().waveselect.get());
}

void OpenMultisetEditor() {
    openWindow(*forms().multi.get());
}

void OpenMicroTuneWindow() {
    openWindow(*forms().tune.get());
}

void OpenAnalogInputsWindow() {
    openWindow(*forms().adfeat.get());
}

void PreloadCardPerformances() {
    PreloadCardBank(DumpRequest::PerformanceBank);
}

void PreloadCardPatches() {
    PreloadCardBank(DumpRequest::PatchBank);
}

void PreloadCardWaveSequences() {
    PreloadCardBank(DumpRequest::WaveSequenceBank);
}

void OpenMidiSetup() {
    // The flag is set and announced before the window is shown, so listeners see it first. The
    // main window answers this kind of change by showing the global channel again.
    state().MidiSetupTestOffered = true;
    stateChanges().changed(StateChange::MidiSetup);
    forms().md->showModal();
}

void RequestGlobalSetup() {
    // Both arguments are one byte long. The count-and-fill constructor is needed for the zero
    // byte: a QByteArray made from the literal "\0" would be empty. The question goes out before
    // the window is shown.
    AskUnlisted(QByteArray(1, char(DumpRequest::SystemSetup)), QByteArray(1, '\0'));
    forms().gbx->showModal();
}

void OpenLastSysexCommand() {
    openWindow(*forms().LastCom.get());
}

void OpenVelocityZones() {
    openWindow(*forms().v1.get());
}

void OpenKeyboardZones() {
    openWindow(*forms().zon.get());
}

// The menu item for this is enabled for the SR model alone; buildMenus decides that each time the
// Performances menu opens.
void InitializePerformance() {
    ShowMessage("To see initialization settings use - write and get dump again", "Velmora");
    sendFrontPanel(InitializePerformanceCommand, 1);
}

// Runs when the SR-Options menu is about to open, before an item of it is chosen.
void SrOptionsOpened() {
    sendFrontPanel(SrOptionsOpenedCommand, 1);
}

void SendSoloPart(bool solo) {
    sendFrontPanel(SoloPartCommand, solo ? 1 : 0);
}

void SendSrWrite() {
    sendFrontPanel(WriteCommand, 1);
}

void SendSrCompare() {
    sendFrontPanel(CompareCommand, 1);
}

void SendSrInitializeRam() {
    sendFrontPanel(InitializeRamCommand, 1);
}

void OpenControllerModule() {
    openWindow(*forms().joys.get());
}

void OpenJoystick1() {
    openWindow(*forms().jsk.get());
}

void OpenJoystick2() {
    openWindow(*forms().jsk2.get());
}

void OpenControllerMixer() {
    openWindow(*forms().micc.get());
}

void OpenStatistics() {
    openWindow(*forms().wsstat.get());
}

void OpenUtility() {
    // Unlike the other openers, this one first unloads the multiset editor and lets go of the held
    // multiset bank, so do not count on either of them after this call.
    forms().multi.unload();
    DropHeldMultisetBank();
    openWindow(*forms().util.get());
}

void OpenHelpContents() {
    // This changes the working directory of the whole process, so relative paths used later also
    // start from the program folder.
    QDir::setCurrent(programFolder());
    const QString help = programFile("Velmora.hlp");
    if (QFileInfo::exists(help))
        helpFileOpener()(help);
    else
        ShowMessage(help + QStringLiteral("\r\nHelp file not found!"), QStringLiteral("Velmora"));
}

void OpenAbout() {
    openWindow(*forms().about.get());
}

// ---- The main window's menus, tool bar, colours and model ----

void f1::buildMenus() {
    // The constructor calls this before buildStateControls, which fills the Patches menu made
    // here. Several lambdas below use the lists, the piano and the oscillator panel, which do not
    // exist yet; that works because they run when an item is triggered, after the constructor has
    // made them.
    QMenuBar* bar = menuBar();
    mnuFile = bar->addMenu("&File");
    auto* loadPerformance = mnuFile->addAction("Load Single Performance");
    mnuSavePerformance = mnuFile->addAction("Save Performance to HD");
    auto* loadPatch = mnuFile->addAction("Load Single Patch");
    mnuSavePatch = mnuFile->addAction("Save Patch to HD");
    mnuFile->addSeparator();
    auto* bankManager = mnuFile->addAction("WS Bank Sysex Manager");
    mnuFile->addSeparator();
    auto* print = mnuFile->addAction("Print");
    auto* printSetup = mnuFile->addAction("Print Setup");
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction("E&xit");
    mnuExit->setShortcut(Qt::Key_F5);
    auto* quit = mnuFile->addAction("Quit");
    quit->setShortcut(QKeySequence("Ctrl+Q"));
    // Dumps arrive while the program runs, so the two save items are judged each time the menu
    // opens. A missing dump, or one whose length differs from the full length, leaves its item
    // disabled.
    connect(mnuFile, &QMenu::aboutToShow, this, [this] {
        const VelmoraState& s = state();
        mnuSavePerformance->setEnabled(s.PerformanceDumpData.size() == PerformanceDump::Length);
        mnuSavePatch->setEnabled(s.PatchDumpData.size() == PatchDump::Length);
    });
    // The file is loaded first and then the window turns to the performance mode, also when it
    // stood in the patch edit mode.
    connect(loadPerformance, &QAction::triggered, this, [this] {
        LoadPerformanceFile();
        EditPerformancesClick();
    });
    connect(mnuSavePerformance, &QAction::triggered, this, RequestPerformanceForSave);
    // Outside the patch edit mode a click turns to that mode and loads nothing; choosing the item
    // again, now inside the mode, goes to the file.
    connect(loadPatch, &QAction::triggered, this, [this] {
        if (patchEditMode())
            LoadPatchFile();
        else
            EditPatchesClick();
    });
    connect(mnuSavePatch, &QAction::triggered, this, RequestPatchForSave);
    connect(bankManager, &QAction::triggered, this, OpenBankSysexManager);
    connect(print, &QAction::triggered, this, OpenPrintWindow);
    connect(printSetup, &QAction::triggered, this, OpenPrintSetup);
    // "Exit" leaves the current edit mode for the other one through ExitClick. "Quit" is the item
    // that unloads the main window and with it ends the program.
    connect(mnuExit, &QAction::triggered, this, [this] { ExitClick(); });
    connect(quit, &QAction::triggered, this, [this] { unloadForm(); });

    mnuMode = bar->addMenu("&Mode");
    mnuxper = mnuMode->addAction("Edit Performances");
    mnuxpat = mnuMode->addAction("Edit Patches");
    mnuWaveSequence = mnuMode->addAction("Edit Wave Sequence");
    mnuMultisets = mnuMode->addAction("Edit Multisets");
    // The items are checkable so that setEditMode can tick the mode in use.
    for (QAction* item : {mnuxper, mnuxpat, mnuWaveSequence, mnuMultisets})
        item->setCheckable(true);
    auto* microTune = mnuMode->addAction("Micro Tune Scale");
    mnuAdInputs = mnuMode->addAction("AD Inputs");
    connect(mnuxper, &QAction::triggered, this, [this] { EditPerformancesClick(); });
    connect(mnuxpat, &QAction::triggered, this, [this] { EditPatchesClick(); });
    connect(mnuWaveSequence, &QAction::triggered, this, [this] {
        // Qt toggles a checkable item by itself when it is clicked. The tick is taken off again
        // because this item opens a window of its own and leaves the main window's mode as it was.
        mnuWaveSequence->setChecked(false);
        OpenWaveSequenceChoice();
    });
    connect(mnuMultisets, &QAction::triggered, this, [this] {
        mnuMultisets->setChecked(false);
        OpenMultisetEditor();
    });
    connect(microTune, &QAction::triggered, this, OpenMicroTuneWindow);
    connect(mnuAdInputs, &QAction::triggered, this, OpenAnalogInputsWindow);

    mnuMidi = bar->addMenu("&Midi");
    auto* preloadAll = mnuMidi->addAction("Preload All Ram");
    QMenu* preloadCard = mnuMidi->addMenu("Preload Card");
    auto* cardPerformances = preloadCard->addAction("Performance Bank");
    auto* cardPatches = preloadCard->addAction("Patch Bank");
    auto* cardWaveSequences = preloadCard->addAction("WaveSeq Bank");
    mnuMidi->addSeparator();
    auto* midiSetup = mnuMidi->addAction("Midi Setup");
    midiSetup->setShortcut(QKeySequence("Ctrl+M"));
    auto* globalSetup = mnuMidi->addAction("Global Setup");
    globalSetup->setShortcut(QKeySequence("Ctrl+G"));
    GlobalChannelMenu = mnuMidi->addMenu("Global Channel");
    // Items are numbered from 1 and stored from 0: the item "16" sits in GlobalChannelItems[15],
    // and its click ends in ChangeGlobalChannel(15). The lambda copies the number, since the loop
    // variable is gone when the click comes.
    for (int item = 1; item <= 16; ++item) {
        QAction* action = GlobalChannelMenu->addAction(QString::number(item));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, item] { GlobalChannelMenuClick(item); });
        GlobalChannelItems[item - 1] = action;
    }
    auto* lastCommand = mnuMidi->addAction("Last Sysex Command....");
    connect(preloadAll, &QAction::triggered, this, PreloadAllRam);
    connect(cardPerformances, &QAction::triggered, this, PreloadCardPerformances);
    connect(cardPatches, &QAction::triggered, this, PreloadCardPatches);
    connect(cardWaveSequences, &QAction::triggered, this, PreloadCardWaveSequences);
    connect(midiSetup, &QAction::triggered, this, OpenMidiSetup);
    connect(globalSetup, &QAction::triggered, this, RequestGlobalSetup);
    connect(lastCommand, &QAction::triggered, this, OpenLastSysexCommand);

    mnuPerformances = bar->addMenu("&Performances");
    auto* effects = mnuPerformances->addAction("Performance Effects");
    effects->setShortcut(QKeySequence("Ctrl+E"));
    auto* velocityZones = mnuPerformances->addAction("Velocity Zones");
    velocityZones->setShortcut(Qt::Key_F7);
    auto* keyboardZones = mnuPerformances->addAction("Keyboard Zones");
    keyboardZones->setShortcut(QKeySequence("Ctrl+F8"));
    mnuRemovePart = mnuPerformances->addAction("Remove Current Part");
    mnuInitPerformance = mnuPerformances->addAction("Initialize Performance");
    // Both conditions can change during the run, so they are tested when the menu opens. Removing
    // a part needs its cell to be marked; for a CurrentPart outside 0 to 7 partCellMarked answers
    // false, which disables the item.
    connect(mnuPerformances, &QMenu::aboutToShow, this, [this] {
        mnuInitPerformance->setEnabled(model() == WsModel::SR);
        mnuRemovePart->setEnabled(partCellMarked(state().CurrentPart));
    });
    connect(effects, &QAction::triggered, this, [this] { showEffectsEditor(); });
    connect(velocityZones, &QAction::triggered, this, OpenVelocityZones);
    connect(keyboardZones, &QAction::triggered, this, OpenKeyboardZones);
    connect(mnuInitPerformance, &QAction::triggered, this, InitializePerformance);

    // The oscillator panel fills it when it is made.
    mnuPatches = bar->addMenu("Pa&tches");

    mnuWrite = bar->addMenu("&Write");
    auto* writePerformance = mnuWrite->addAction("Write Performance to WS");
    writePerformance->setShortcut(QKeySequence("Ctrl+R"));
    auto* writePatch = mnuWrite->addAction("Write Patch to WS");
    writePatch->setShortcut(QKeySequence("Ctrl+T"));
    connect(writePerformance, &QAction::triggered, this, [this] { showWriteDialog(false); });
    connect(writePatch, &QAction::triggered, this, [this] { showWriteDialog(true); });

    // onLoad hides this menu unless the model is the SR.
    mnuSROptions = bar->addMenu("SR-Options");
    mnuSolo = mnuSROptions->addAction("Solo Part");
    auto* write = mnuSROptions->addAction("Write (not working)");
    auto* compare = mnuSROptions->addAction("Compare");
    auto* initializeRam = mnuSROptions->addAction("Initialize Ram");
    connect(mnuSROptions, &QMenu::aboutToShow, this, SrOptionsOpened);
    connect(mnuSolo, &QAction::triggered, this, [this] {
        // The item's text is the store of the solo state. "Solo Part" means that solo is off: the
        // click sends 1 and the text becomes "UnSolo Part", then the next click sends 0 and turns
        // it back. A new wording has to be changed in the comparison, in both results and where
        // the item is made.
        const bool solo = mnuSolo->text() == "Solo Part";
        SendSoloPart(solo);
        mnuSolo->setText(solo ? "UnSolo Part" : "Solo Part");
    });
    connect(write, &QAction::triggered, this, SendSrWrite);
    connect(compare, &QAction::triggered, this, SendSrCompare);
    connect(initializeRam, &QAction::triggered, this, SendSrInitializeRam);

    mnuControls = bar->addMenu("&Controls");
    auto* controllerModule = mnuControls->addAction("Controller Module");
    auto* joystick1 = mnuControls->addAction("Joystick 1");
    joystick1->setShortcut(Qt::Key_F3);
    auto* joystick2 = mnuControls->addAction("Joystick 2");
    joystick2->setShortcut(Qt::Key_F4);
    auto* mixer = mnuControls->addAction("C. C. Mixer");
    mnuVirtualPiano = mnuControls->addAction("Virtual Piano");
    mnuVirtualPiano->setShortcut(Qt::Key_F2);
    connect(controllerModule, &QAction::triggered, this, OpenControllerModule);
    connect(joystick1, &QAction::triggered, this, OpenJoystick1);
    connect(joystick2, &QAction::triggered, this, OpenJoystick2);
    connect(mixer, &QAction::triggered, this, OpenControllerMixer);
    connect(mnuVirtualPiano, &QAction::triggered, this, [this] {
        // isHidden reads the piano's own flag, so the toggle does not depend on whether the main
        // window itself is on the screen.
        VPiano->setVisible(VPiano->isHidden());
        // The lists stand in their panels without a layout manager, so they are placed again after
        // the piano was shown or hidden.
        layOutLists();
    });

    mnuOptions = bar->addMenu("&Options");
    auto* statistics = mnuOptions->addAction("Wavestation Statistics");
    statistics->setShortcut(QKeySequence("Ctrl+Y"));
    auto* utility = mnuOptions->addAction("Wavestation Utility");
    utility->setShortcut(QKeySequence("Ctrl+U"));
    auto* colors = mnuOptions->addAction("Colors");
    connect(statistics, &QAction::triggered, this, OpenStatistics);
    connect(utility, &QAction::triggered, this, OpenUtility);
    connect(colors, &QAction::triggered, this, [this] { ColorsClick(); });

    mnuWavestation = bar->addMenu("Wa&vestation");
    // The position in this array is the number that ModelClick saves and showModelTicks compares,
    // so a new order would give saved settings another meaning.
    const char* models[3] = {"Wavestation SR", "Wavestation AD", "Wavestation EX/Kbd"};
    for (int i = 0; i < 3; ++i) {
        mnuws[i] = mnuWavestation->addAction(models[i]);
        mnuws[i]->setCheckable(true);
        connect(mnuws[i], &QAction::triggered, this, [this, i] { ModelClick(i); });
    }

    mnuHelp = bar->addMenu("&Help");
    auto* contents = mnuHelp->addAction("&Contents");
    contents->setShortcut(Qt::Key_F1);
    mnucasc = mnuHelp->addAction("Cascade"); // the four oscillator windows
    connect(mnucasc, &QAction::triggered, this, CascadeClick);
    auto* aboutItem = mnuHelp->addAction("About...");
    mnuVersion = mnuHelp->addAction("Version");
    // The version text is put together when the Help menu opens; until then the item carries the
    // plain word it was made with.
    connect(mnuHelp, &QMenu::aboutToShow, this, [this] {
        mnuVersion->setText(QStringLiteral("Version: %1.%2").arg(VersionMajor).arg(VersionMinor));
    });
    connect(contents, &QAction::triggered, this, OpenHelpContents);
    connect(aboutItem, &QAction::triggered, this, OpenAbout);
}

void f1::showEffectsEditor() {
    showWaitPointer();
    if (state().sper.isEmpty()) {
        showDefaultPointer();
        ShowMessage("No Performance selected!", "Performance Editor");
    }
    ShowEffectsEditor();
}

// The caller names the kind, and the edit mode plays no part: the menu and the tool bar can both
// ask for a patch write while the performance mode is on.
void f1::showWriteDialog(bool patch) {
    patch ? WritePatchToWs() : WritePerformanceToWs();
}

void f1::buildToolBar() {
    Toolbar1 = addToolBar("Tools");
    Toolbar1->setMovable(false);
    // The first text of a pair is the key that toolButtonClick compares, and setEditMode looks up
    // "load" and "save" by it to change their tips. Renaming a key means changing those places
    // too.
    addToolButtons(Toolbar1,
                   {{"exit", "Exit/Change Current Mode"},
                    {nullptr, nullptr},
                    {"bankfile", "WS Bank and Appended Sysex Manager"},
                    {"load", "Load Single Performance"},
                    {"save", "Save Single Performance to Disk"},
                    {nullptr, nullptr},
                    {"write", "Write Current Performance to WS"},
                    {"writepat", "Write Current Patch to WS"},
                    {nullptr, nullptr},
                    {"effects", "Edit Effects"},
                    {nullptr, nullptr},
                    {"global", "WaveStation Global Settings"},
                    {"midi", "Midi Interface Test and Setup"},
                    {nullptr, nullptr},
                    {"joystick", "Continuous Controller Tools"},
                    {nullptr, nullptr},
                    {"piano", nullptr}},
                   [this](const QString& key) { toolButtonClick(key); });
}

// setEditMode uses the result without a null test, so the key must be one that buildToolBar gave
// to a button.
QAction* f1::toolButton(const QString& key) const {
    return toolButtonOf(Toolbar1, key);
}

void f1::toolButtonClick(const QString& key) {
    // Finds an action by its visible text and triggers it, so the button does what the menu item
    // does. The text must match the caption exactly, and a renamed menu item has to be renamed in
    // the calls below as well; without a match nothing happens.
    const auto menuItem = [](QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions())
            if (action->text() == text) action->trigger();
    };
    if (key == "exit") {
        ExitClick();
    } else if (key == "bankfile") {
        OpenBankSysexManager();
    } else if (key == "load") {
        // The button follows the edit mode and goes straight to loading the matching kind, where
        // the File menu's patch item may first have to switch the mode.
        if (patchEditMode())
            LoadPatchFile();
        else
            LoadPerformanceFile();
    } else if (key == "save") {
        // Without the File menu's length test: the request sends nothing while the labels name no item.
        if (patchEditMode())
            RequestPatchForSave();
        else
            RequestPerformanceForSave();
    } else if (key == "write" || key == "writepat") {
        showWriteDialog(key == "writepat");
    } else if (key == "effects") {
        showEffectsEditor();
    } else if (key == "global") {
        menuItem(mnuMidi, "Global Setup");
    } else if (key == "midi") {
        menuItem(mnuMidi, "Midi Setup");
    } else if (key == "joystick") {
        menuItem(mnuControls, "Controller Module");
    } else if (key == "piano") {
        mnuVirtualPiano->trigger();
    }
}

// ---- Colours, model ----

void f1::ColorsClick() {
    // The switch has no variable: the background of the first performance list tells which look is
    // on. A white one turns the lists black, with cyan performance names, green patch names and
    // normal weight; another colour turns them white with bold black text.
    const bool dark = comboperf[1]->palette().color(QPalette::Base) == QColor(Qt::white);
    for (int list = 1; list <= BankListCount; ++list) {
        for (QListWidget* names : {comboperf[list], combopatch[list]}) {
            QPalette palette = names->palette();
            palette.setColor(QPalette::Base, dark ? Qt::black : Qt::white);
            palette.setColor(QPalette::Text,
                             dark ? (names == comboperf[list] ? Qt::cyan : Qt::green) : Qt::black);
            names->setPalette(palette);
            QFont font = names->font();
            font.setBold(!dark);
            names->setFont(font);
        }
    }
}

void f1::ModelClick(int chosen) {
    VelmoraState& s = state();
    // The run keeps the model it started with: its windows, lists, numberings and requests are
    // built for it. The choice is for the next start, which it asks for by ending the program, so it
    // asks first whether the program may end (an upload runs, the effect library is not saved):
    // refused, nothing is saved and the menu shows what it showed.
    if (!MayEndProgram()) {
        // The click has already toggled the item's own tick, so the ticks are set again from the
        // state.
        showModelTicks();
        return;
    }
    // Kept as an optional, so that a failed save can also bring back the case in which no model
    // had been chosen yet.
    const std::optional<int> before = s.SynthModelForNextStart;
    s.SynthModelForNextStart = chosen;
    // Unsaved, the choice would be lost with the restart it asks for: the program goes on as it was.
    const bool saved = SaveSettingsFile();
    if (!saved) s.SynthModelForNextStart = before;
    // This runs after a failed save as well as after a good one: in the first case the tick goes
    // back to the earlier model, in the second it moves to the chosen one.
    showModelTicks();
    if (!saved) return;
    md& setup = *forms().md.get();
    // With no entries in this list the method ends here: the choice is saved, but no message
    // appears and the program goes on running.
    if (setup.cbi[0]->count() == 0) return;
    setup.ShowSavedChoices();
    ShowMessage("Done...Please restart the program", "The Velmora");
    // Unloading the main window ends the program, so this stays the last step, after the choice is
    // saved and the message shown.
    unloadForm();
}

} // namespace velmora
