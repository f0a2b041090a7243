/*
 * Runs the program library and the combination library windows on one shared body of code. A
 * description and a window kind, built once per kind, supply the record length, texts, filters and
 * pointers into the shared state, and the window's methods read these instead of testing which
 * kind they serve. The library grid shows contents(), and the source grid shows
 * editing->SourceList, filled from a bank or a file. Clicks send a record to the X3, while drops
 * and menu commands bring records into the library. Loads, bank copies and "New" pass askToSave()
 * before replaceLibrary(), and m_shownBank tells whether the source grid follows a bank.
 */
#include "halvane/library/RecordLibraryWindows.h"

#include "halvane/ControlHelpers.h"
#include "halvane/Forms.h"
#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/data/CombinationGenetics.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/files/FileWriter.h"
#include "halvane/files/ListFiles.h"
#include "halvane/library/ConfirmWindow.h"
#include "halvane/library/ControlDrags.h"
#include "halvane/library/FileListWindows.h"
#include "halvane/main/WriteDialog.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/models/ProgramModel.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/FillingControls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>

namespace halvane {

namespace {

// The bank buttons and the file button sit in the bank panel beside "Exit", in twips.
constexpr int kButtonLeft = 1020;
constexpr int kButtonTop = 300;
constexpr int kRecordLibraryButtonWidth = 225;
constexpr int kRecordLibraryButtonHeight = 270;
constexpr int kButtonGap = 15;
constexpr int kFileButtonWidth = 420;
// A press this near the source grid's left edge drags a source row.
constexpr int kRecordLibrarySourceDragZone = 300;

X3LibraryWindowKind programKind() {
    auto& s = state();
    X3LibraryWindowKind kind;
    kind.grid = {164, 10, 0, QStringLiteral("  Program")};
    kind.filePattern = QStringLiteral("*.npl");
    kind.listFileName = QStringLiteral("pr_lib.ini");
    kind.remembered = &s.ProgramLibraryFileList;
    kind.lists = {&s.ProgramLibraryContents, &s.ProgramClipboard, &s.ProgramMultiClipboard,
                  &s.ProgramMultiClipboardCopy};
    // The link pairs the banks with the notice to give when they change. The notice is of the same
    // kind that onLoad() listens for, so a bank edited through one window reaches the others that
    // show it.
    kind.bankLink = {&s.programBanks,
                     [](const QObject* origin) { stateChanges().changed(X3StateChange::ProgramBanks, origin); }};
    return kind;
}

X3LibraryWindowKind combinationKind() {
    auto& s = state();
    X3LibraryWindowKind kind;
    kind.grid = {136, 10, 0, QStringLiteral("  Combination")};
    kind.filePattern = QStringLiteral("*.ncl");
    kind.listFileName = QStringLiteral("cb_lib.ini");
    kind.remembered = &s.CombinationLibraryFileList;
    kind.lists = {&s.CombinationLibraryContents, &s.CombinationClipboard, &s.CombinationMultiClipboard,
                  &s.CombinationMultiClipboardCopy};
    kind.bankLink = {&s.combinationBanks, [](const QObject* origin) {
                         stateChanges().changed(X3StateChange::CombinationBanks, origin);
                     }};
    return kind;
}

// Only a record of its kind's exact length travels to the X3 and becomes the current record.
void sendProgram(const QByteArray& record) {
    HalvaneState& s = state();
    // The length test stands before any effect: a record of another size sends nothing and leaves
    // the current program and the editor as they were.
    if (record.size() != kX3ProgramLibraryFile.recordLength) return;
    X3SendCurrentDump(X3PackProgramDump(record, s.X3GlobalChannel));
    // Stored before the two calls below, so X3CurrentProgram already holds the new record while
    // they run.
    s.X3CurrentProgram = record;
    ApplyProgramRecord(record);
    X3SendProgramEditForCurrentProgram();
}

// Keeps the order of sendProgram(): length test, dump to the X3, current record, model. Only the
// last step differs, since here the combination editor is told that the current record was
// replaced.
void sendCombination(const QByteArray& record) {
    HalvaneState& s = state();
    if (record.size() != kX3CombinationLibraryFile.recordLength) return;
    X3SendCurrentDump(X3PackCombinationDump(record, s.X3GlobalChannel));
    s.X3CurrentCombination = record;
    ApplyCombinationRecord(record);
    X3CombinationEditorTookCurrent();
}

X3RecordLibraryDescription programDescription() {
    auto& s = state();
    X3RecordLibraryDescription d;
    d.programs = true;
    d.file = kX3ProgramLibraryFile;
    d.entry = X3WindowEntry::Lib_PR;
    d.geneticsEntry = X3WindowEntry::SndMut;
    d.caption = QStringLiteral("Program Library");
    d.rejected = QStringLiteral("No Programs Loaded!");
    // Three lower-case letters, because save() lowers the path's last three characters and
    // compares them with this. In any other form no path would match and each save would end in
    // the dialog.
    d.extension = QStringLiteral("npl");
    d.openFilter = QStringLiteral("Program Library (*.npl)|*.npl|All Supported Files (*.npl;*._x3)|*.npl;*._x3|"
                                  "X3 All Data File  (*._x3)|*._x3|All files (*.*)|*.*|");
    d.saveFilter = QStringLiteral(" Program Library (*.npl)|*.npl|");
    d.openTitle = QStringLiteral("Load Program Library");
    d.saveTitle = QStringLiteral("Save Program Library");
    d.listLabel = QStringLiteral("Program List:");
    d.bankLabel = QStringLiteral("Program Bank:");
    d.bankPrefix = QStringLiteral("Programs ");
    d.fromFileLabel = QStringLiteral("Programs From File:");
    // GridX_DragDrop() knows a drag of the bank label by this beginning. It has to fit both label
    // texts, "Programs Bank A:" and "Programs From File:".
    d.dropPrefix = QStringLiteral("Program");
    d.fileTip = QStringLiteral("Insert Programs from File");
    d.fileListTag = QStringLiteral("PRG");
    d.patchViewKind = QStringLiteral("P");
    // The order is the bank number: tip 0 makes button 0, which shows bank 0. The constructor
    // makes one button per tip and uses the first four for "Load From Bank", so there must be at
    // least four.
    d.bankTips = {QStringLiteral("Bank A"), QStringLiteral("Bank B"), QStringLiteral("Bank C"),
                  QStringLiteral("Bank D"), QStringLiteral("Bank GM")};
    d.topOffspring = &s.ProgramTopOffspring;
    d.contents = &s.ProgramLibraryContents;
    d.banks = &s.programBanks;
    d.remembered = &s.ProgramLibraryFileList;
    d.kids = &s.ProgramKids;
    d.kidChoice = &s.ProgramKidChoice;
    d.kidRowText = X3RecordRowText;
    d.send = sendProgram;
    return d;
}

X3RecordLibraryDescription combinationDescription() {
    auto& s = state();
    X3RecordLibraryDescription d;
    d.programs = false;
    d.file = kX3CombinationLibraryFile;
    d.entry = X3WindowEntry::Lib_CB;
    d.geneticsEntry = X3WindowEntry::CmbMut;
    d.caption = QStringLiteral("Combination Library");
    d.rejected = QStringLiteral("No Combinations Loaded!");
    d.extension = QStringLiteral("ncl");
    d.openFilter = QStringLiteral("Combination Library (*.ncl)|*.ncl|All Supported Files (*.ncl;*._x3)|*.ncl;*._x3|"
                                  "X3 All Data File  (*._x3)|*._x3|All files (*.*)|*.*|");
    d.saveFilter = QStringLiteral(" Combination Library (*.ncl)|*.ncl|");
    d.openTitle = QStringLiteral("Load Combination Library");
    d.saveTitle = QStringLiteral("Save Combination Library");
    d.listLabel = QStringLiteral("Combination List:");
    d.bankLabel = QStringLiteral("Combination Bank:");
    d.bankPrefix = QStringLiteral("Combination ");
    d.fromFileLabel = QStringLiteral("Combinations From File:");
    // Short enough to begin both "Combination Bank A:" and "Combinations From File:", the texts
    // the draggable label can carry after a bank or a file is shown.
    d.dropPrefix = QStringLiteral("Combi");
    d.fileTip = QStringLiteral("Insert Combinations from File");
    d.fileListTag = QStringLiteral("CMB");
    d.patchViewKind = QStringLiteral("C");
    d.bankTips = {QStringLiteral("Bank A"), QStringLiteral("Bank B"), QStringLiteral("Bank C"),
                  QStringLiteral("Bank D")};
    // An empty combination bank empties the source grid when its button is pressed. The program
    // description leaves this unset, so there an empty bank keeps the former list in view.
    d.emptyBankClearsSource = true;
    d.topOffspring = &s.CombinationTopOffspring;
    d.contents = &s.CombinationLibraryContents;
    d.banks = &s.combinationBanks;
    d.remembered = &s.CombinationLibraryFileList;
    d.kids = &s.CombinationKids;
    d.kidChoice = &s.CombinationKidChoice;
    d.kidRowText = combinationRowText;
    d.send = sendCombination;
    return d;
}

// The endings of combination files that a drop on the combination library's background loads.
bool isCombinationDropEnding(const QString& path) {
    // Compared without regard to case, so a path ending in ".05A" matches ".05a".
    for (const char* ending : {".5cl", ".05a", ".05r", ".05w"})
        if (path.endsWith(QLatin1String(ending), Qt::CaseInsensitive)) return true;
    return false;
}

// Keeps a file dialog's settings and puts them back when it goes.
struct DialogSettingsKept {
    // Copies the three settings at once, so it has to be created before the first change to the
    // dialog. It holds the dialog by reference, and the dialog must outlive it.
    explicit DialogSettingsKept(X3CommonDialog& dialog)
        : dialog(dialog), defaultExt(dialog.DefaultExt), filter(dialog.Filter), fileName(dialog.FileName) {}
    // Runs on each way out of the block, after a cancelled dialog as well as after a choice.
    // Title, flags and starting folder are not among the kept settings and stay as last set.
    ~DialogSettingsKept() {
        dialog.DefaultExt = defaultExt;
        dialog.Filter = filter;
        dialog.FileName = fileName;
    }
    X3CommonDialog& dialog;
    QString defaultExt, filter, fileName;
};

} // namespace

// The base class builds the common controls first; this adds the texts, bank buttons and File menu
// of one kind. The description is copied into m_description, and its pointers lead to the shared
// state, which both kinds of window and the genetics lists use.
X3RecordLibraryWindow::X3RecordLibraryWindow(const X3RecordLibraryDescription& description,
                                             const X3LibraryWindowKind& kind)
    : X3LibraryWindow(description.entry, description.caption, kind), m_description(description) {
    labelPL->setText(description.listLabel);
    labelPL->adjustSize();
    labelBK->setText(description.bankLabel);
    labelBK->adjustSize();
    // The label and the source grid's left edge are the two drag starts in this window that
    // GridX_DragDrop() answers: the label adds the whole source list, a row only itself.
    X3MakeLabelDraggable(labelBK);
    X3MakeGridEdgeDraggable(GridY, kRecordLibrarySourceDragZone);
    setAcceptDrops(true);

    for (int index = 0; index < description.bankTips.size(); ++index) {
        // The caption is the one character after "Bank ": "Bank A" gives "A" and "Bank GM" gives
        // "G".
        auto* button = new X3ClickPanel(description.bankTips[index].mid(5, 1), BkPanel, true);
        button->setToolTip(description.bankTips[index]);
        button->setAlignment(Qt::AlignCenter);
        button->setFrameStyle(QFrame::Panel | QFrame::Raised);
        // Each button takes 225 + 15 = 240 twips, so button 2 starts at 1020 + 2 * 240 = 1500.
        button->setGeometry(twipRectRounded(kButtonLeft + index * (kRecordLibraryButtonWidth + kButtonGap), kButtonTop,
                                            kRecordLibraryButtonWidth, kRecordLibraryButtonHeight));
        connect(button, &X3ClickPanel::clicked, this, [this, index] { BnCom_Click(index); });
        // Pushed in bank order, since BnCom_Click() finds the button by bank number and builds the
        // label from its tool tip.
        BnCom.push_back(button);
    }
    BfCom = new X3ClickPanel(QStringLiteral("File"), BkPanel, true);
    BfCom->setToolTip(description.fileTip);
    BfCom->setAlignment(Qt::AlignCenter);
    BfCom->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Placed after the last bank button: at 1020 + 5 * 240 = 2220 twips with five banks, at 1980
    // with four.
    BfCom->setGeometry(
        twipRectRounded(kButtonLeft + int(description.bankTips.size()) * (kRecordLibraryButtonWidth + kButtonGap),
                        kButtonTop, kFileButtonWidth, kRecordLibraryButtonHeight));
    connect(BfCom, &X3ClickPanel::clicked, this, &X3RecordLibraryWindow::BfCom_Click);

    mnuF = new QMenu(QStringLiteral("&File"), this);
    mnuNew = mnuF->addAction(QStringLiteral("&New"), this, &X3RecordLibraryWindow::mnuNew_Click);
    mnuLoad = mnuF->addAction(QStringLiteral("&Load Library"), this, &X3RecordLibraryWindow::mnuLoad_Click);
    mnuLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileList = mnuF->addAction(QStringLiteral("X3 File List"), this, &X3RecordLibraryWindow::mnuFileList_Click);
    mnuFromBank = mnuF->addMenu(QStringLiteral("Load From Bank"));
    // Only the first four banks can be copied into the library from the menu; a fifth one, as the
    // programs have, is reached through its button alone.
    for (int bank = 0; bank < 4; ++bank)
        mnuBank.push_back(mnuFromBank->addAction(description.bankTips[bank], this,
                                                 [this, bank] { mnuBank_Click(bank); }));
    mnuTop = mnuFromBank->addAction(QStringLiteral("&Top Off-Spring"), this, &X3RecordLibraryWindow::mnuTop_Click);
    mnuSaveAs = mnuF->addAction(QStringLiteral("&Save Library As..."), this, &X3RecordLibraryWindow::mnuSaveAs_Click);
    mnuSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuSave = mnuF->addAction(QStringLiteral("Save"), this, &X3RecordLibraryWindow::mnuSave_Click);
    mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuF->addSeparator();
    mnuPatchView =
        mnuF->addAction(QStringLiteral("&Display In Patch View"), this, &X3RecordLibraryWindow::mnuPatchView_Click);
    mnuExit = mnuF->addAction(QStringLiteral("&Exit"), this, [this] { hideForm(); });
    menuBar()->insertMenu(editing->mnuEd->menuAction(), mnuF);
    // The top offspring can come and go while the window lives, so the entry is checked whenever
    // the File menu or its submenu opens, not once here.
    connect(mnuF, &QMenu::aboutToShow, this,
            [this] { mnuTop->setEnabled(!m_description.topOffspring->isEmpty()); });
    connect(mnuFromBank, &QMenu::aboutToShow, this,
            [this] { mnuTop->setEnabled(!m_description.topOffspring->isEmpty()); });

    connect(GridX, &QTableWidget::cellClicked, this, &X3RecordLibraryWindow::libraryCellClicked);
    connect(GridY, &QTableWidget::cellClicked, this, &X3RecordLibraryWindow::sourceCellClicked);
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QString path = namedFilePath(List1->row(item));
        if (!path.isEmpty()) fileChosen(path);
    });
}

// One slot per window entry in the shared state, so programs and combinations remember their
// places apart. It returns a reference because callers assign through it: first the current
// directory, later the path of the file last loaded or saved.
QString& X3RecordLibraryWindow::lastFolder() {
    return state().LibraryLastFolders[std::size_t(m_description.entry)];
}

void X3RecordLibraryWindow::onLoad() {
    X3LibraryWindow::onLoad();
    // Read before the notice below goes out, so those who answer it find the list filled.
    ReadListFile(X3ListFilePath(m_description.programs ? QStringLiteral("pr_lib.ini") : QStringLiteral("cb_lib.ini")),
                 *m_description.remembered);
    stateChanges().changed(X3StateChange::RememberedFiles, this);
    if (lastFolder().isEmpty()) lastFolder() = QDir::currentPath();
    // Starts with bank 0 as the source, which also sets m_shownBank and so what the bank notices
    // refresh.
    BnCom_Click(0);
    // A bank written, received or loaded shows at once; one that changed while a name was being
    // typed in the source grid shows when the rename box closes.
    if (!m_followingBanks) {
        // Set once per window, so that a second onLoad() does not connect the same answers again
        // and run them twice per change.
        m_followingBanks = true;
        stateChanges().showDataOn(
            this, *this, m_description.programs ? X3StateChange::ProgramBanks : X3StateChange::CombinationBanks,
            [this](forms::StateChanges::Kinds) { takeShownBankAsItIs(); });
        connect(editing, &X3LibraryEditing::renameBoxClosed, this, [this] {
            takeShownBankAsItIs();
            showData();
        });
    }
    showData();
}

void X3RecordLibraryWindow::onActivate() {
    // closeEvent() reads this to choose between hiding the window and closing it for good.
    WindowActive = 1;
    // Shown again, the window shows its bank as it is now, not as it was when it was hidden.
    takeShownBankAsItIs();
    showData();
}

// Reads the shown bank again into the source list without drawing, so showData() has to follow. It
// does nothing when a file is shown (m_shownBank is -1), or the bank would replace the file's
// records, nor while a name is being typed over the source grid.
void X3RecordLibraryWindow::takeShownBankAsItIs() {
    if (m_shownBank < 0 || editing->ReText->openOver() == GridY) return;
    editing->SourceList = m_description.banks->records(m_shownBank);
}

// Fills both grids from the records, except the one the rename box is open over, whose rows must
// stay put under the typing. The fill guard lasts until the method returns and so spans both
// grids.
void X3RecordLibraryWindow::showData() {
    const forms::WindowFill filling(this);
    setWindowTitle(captionForFile());
    const X3LibraryGrid* typedIn = editing->ReText->openOver();
    if (typedIn != GridX) GridX->showRecords(contents());
    if (typedIn != GridY) GridY->showRecords(editing->SourceList);
}

// The null test comes first, so that a null control does not count as equal to a null openOver().
bool X3RecordLibraryWindow::holdsUntakenTyping(const QObject* control) const {
    return control && control == editing->ReText->openOver();
}

void X3RecordLibraryWindow::onDeactivate() {
    WindowActive = 0;
}

// The close box only hides the window while it is active; the library lives on either way. Closed
// while not active the window goes, so a changed library is offered for saving first, and a save
// that fails keeps the window.
void X3RecordLibraryWindow::closeEvent(QCloseEvent* event) {
    if (WindowActive == 1) {
        event->ignore();
        hideForm();
        // Cleared here as well, whether or not hiding the window leads to onDeactivate().
        WindowActive = 0;
        return;
    }
    if (!askToSave(false)) {
        event->ignore();
        return;
    }
    X3LibraryWindow::closeEvent(event);
}

// True means the caller may go on. An unchanged library gives true without a question; otherwise
// the answer decides, with save() handed over as the way to save.
bool X3RecordLibraryWindow::askToSave(bool lineBreak) {
    if (LibraryChanged() != 1) return true;
    return X3AskToSaveLibrary(m_description.caption, windowTitle(), lineBreak, [this] { return save(); });
}

bool X3RecordLibraryWindow::askToSaveBeforeEnd() {
    return askToSave(false);
}

bool X3RecordLibraryWindow::Load_Lib_Files(const QString& path) {
    return loadLibraryFile(path, false);
}

// False comes back only for a file that can't be read. A file with unfit records and a refusal at
// the save question both give true, with the library left as it was. Callers that have already run
// askToSave() pass asked as true, so the user is not asked twice.
bool X3RecordLibraryWindow::loadLibraryFile(const QString& path, bool asked) {
    const X3Result<QList<QByteArray>> records = X3ReadLibraryFile(path, m_description.file);
    if (!records) {
        if (records.error() == X3DataError::FileUnreadable) return false;
        X3ShowMessage(m_description.rejected);
        return true;
    }
    // The drops and the file list reach here without asking: a changed library is not replaced
    // unasked.
    editing->commitRenameBox();
    // The name being typed was taken just above, so it counts as a change in this question and is
    // part of what save() writes.
    if (!asked && !askToSave(false)) return true;
    LibraryFilePath = path;
    setWindowTitle(captionForFile());
    replaceLibrary(*records);
    // The library now equals its file, so there is nothing to offer for saving.
    LibraryChanged() = 0;
    FileX().FileDial.FileName = path;
    return true;
}

// Swaps the records and redraws, but leaves LibraryFilePath and LibraryChanged() to the callers.
// The rename box is closed first, while the old rows are still there; otherwise the typed name
// could land on a new record in the same row.
void X3RecordLibraryWindow::replaceLibrary(const QList<QByteArray>& records) {
    editing->commitRenameBox();
    contents() = records;
    editing->refillLibrary();
}

void X3RecordLibraryWindow::refreshFilePanel() {
    File1->setPath(Dir1->path());
    FillFileNameList();
}

void X3RecordLibraryWindow::mnuNew_Click() {
    // Taken before the question, so that a name still being typed is offered for saving too. A
    // refusal below leaves path, flag and records untouched.
    editing->commitRenameBox();
    if (!askToSave(false)) return;
    LibraryFilePath.clear();
    LibraryChanged() = 0;
    setWindowTitle(captionForFile());
    replaceLibrary({});
}

void X3RecordLibraryWindow::mnuLoad_Click() {
    // The question comes before the file dialog, which is why loadLibraryFile() is then told it
    // has been asked. An open rename box stops the command altogether.
    if (editing->renameBoxShown() || !askToSave(false)) return;
    X3CommonDialog& dialog = FileX().FileDial;
    dialog.InitDir = lastFolder();
    dialog.DefaultExt = m_description.extension;
    dialog.Filter = m_description.openFilter;
    dialog.DialogTitle = m_description.openTitle;
    dialog.Flags = kX3OpenDialogFlags;
    if (!dialog.ShowOpen()) return;
    // Kept as a copy, because loadLibraryFile() assigns to the same dialog's FileName.
    const QString path = dialog.FileName;
    loadLibraryFile(path, true);
    X3RememberFile(path, *m_description.remembered, this);
    lastFolder() = path;
    refreshFilePanel();
}

// Loads the file clicked in the name list. As in mnuLoad_Click(), the question comes first and the
// load is told so; the file's time and size go to the status bar before it is read.
void X3RecordLibraryWindow::fileChosen(const QString& path) {
    if (editing->renameBoxShown() || !askToSave(false)) return;
    const QFileInfo file(path);
    statusBar()->showMessage(QStringLiteral(" ") + QLocale::system().toString(file.lastModified(), QLocale::ShortFormat) +
                             QStringLiteral("  Size: ") + QString::number(file.size()) + QStringLiteral(" bytes"));
    loadLibraryFile(path, true);
    X3RememberFile(path, *m_description.remembered, this);
    lastFolder() = path;
}

void X3RecordLibraryWindow::mnuSave_Click() {
    save();
}

void X3RecordLibraryWindow::mnuSaveAs_Click() {
    saveAs();
}

// Writes to the library's own file only if the path has at least five characters, as "a.npl" has,
// and ends in the kind's extension. Otherwise saveAs() asks for a name: a library loaded from
// "set._x3" ends in "_x3", so that all-data file is not overwritten with bare library records.
// True means the file was written.
bool X3RecordLibraryWindow::save() {
    const QString& path = LibraryFilePath;
    if (path.size() < 5 || path.right(3).toLower() != m_description.extension) return saveAs();
    const QString target = path;
    lastFolder() = target;
    // A failed write leaves LibraryChanged() set, and the false result stops whatever askToSave()
    // was guarding.
    if (!WriteStringToFile(target, X3JoinLibraryRecords(contents()))) return false;
    statusBar()->showMessage(QStringLiteral(" Saved: ") + target);
    setWindowTitle(captionForFile());
    X3RememberFile(target, *m_description.remembered, this);
    LibraryChanged() = 0;
    return true;
}

bool X3RecordLibraryWindow::saveAs() {
    X3CommonDialog& dialog = FileX().FileDial;
    // The dialog is shared, so its former file name is put back if the user cancels or the save
    // fails.
    const QString remembered = dialog.FileName;
    dialog.InitDir = lastFolder();
    dialog.FileName.clear();
    dialog.DefaultExt = m_description.extension;
    dialog.Filter = m_description.saveFilter;
    dialog.DialogTitle = m_description.saveTitle;
    dialog.Flags = kX3SaveDialogFlags;
    if (!dialog.ShowSave()) {
        dialog.FileName = remembered;
        return false;
    }
    // The library takes the chosen name only once its file is written there: a write that fails
    // (or a name of another kind whose second dialog is cancelled) leaves it with the file it had.
    const QString previous = LibraryFilePath;
    // Set before save(), which takes its target from here. A name with another ending makes save()
    // call saveAs() again, so the two can nest.
    LibraryFilePath = dialog.FileName;
    const bool saved = save();
    // With nested dialogs each level puts back what it found. If "x.txt" was chosen first and the
    // second dialog is cancelled, the inner call returns to "x.txt" and the outer one to the path
    // from before.
    if (!saved) {
        LibraryFilePath = previous;
        dialog.FileName = remembered;
    }
    refreshFilePanel();
    return saved;
}

void X3RecordLibraryWindow::mnuFileList_Click() {
    if (!askToSave(true)) return;
    forms().FileL->showFor(m_description.fileListTag);
}

void X3RecordLibraryWindow::mnuBank_Click(int bank) {
    X3RecordBanks& banks = *m_description.banks;
    // The empty bank is ruled out before askToSave(), so choosing one raises no question about a
    // library that would stay anyway.
    if (editing->renameBoxShown() || banks.bankSize(bank) == 0 || !askToSave(false)) return;
    replaceLibrary(banks.records(bank));
}

void X3RecordLibraryWindow::mnuTop_Click() {
    const QList<QByteArray> offspring = *m_description.topOffspring;
    for (const QByteArray& record : offspring) {
        contents().append(record);
        // Appends a row per record instead of refilling the grid. Row 0 is not a record, so the
        // new last row matches the record just appended: row n shows contents()[n - 1].
        GridX->setRowCount(GridX->rowCount() + 1);
        GridX->FillLibraryRow(record, GridX->lastRow());
    }
    // The offspring are in the library only: replacing it asks "Save?" first.
    if (!offspring.isEmpty()) LibraryChanged() = 1;
}

void X3RecordLibraryWindow::mnuPatchView_Click() {
    ShowInPatchView(m_description.patchViewKind, windowTitle(), contents());
}

void X3RecordLibraryWindow::showSourceRecords(int sourceIndex, const QList<QByteArray>& records) {
    // Painting is held back while the rows are replaced, so the grid is drawn once with the full
    // list.
    GridY->setUpdatesEnabled(false);
    editing->showSource(sourceIndex, records);
    GridY->setUpdatesEnabled(true);
}

void X3RecordLibraryWindow::BnCom_Click(int index) {
    const X3RecordBanks& banks = *m_description.banks;
    SourceIndex() = index;
    // Where an empty bank doesn't clear the source, the list, the label and m_shownBank stay with
    // the bank shown before.
    if (banks.bankSize(index) == 0 && !m_description.emptyBankClearsSource) return;
    showSourceRecords(index, banks.records(index));
    // From here on a change to this bank is taken over by takeShownBankAsItIs().
    m_shownBank = index;
    labelBK->setText(m_description.bankPrefix + BnCom[std::size_t(index)]->toolTip() + QStringLiteral(":"));
    // Removes the file path that ShowRecordsFromFile() may have left as the tool tip.
    labelBK->setToolTip(QString());
    labelBK->adjustSize();
}

void X3RecordLibraryWindow::BfCom_Click() {
    X3CommonDialog& dialog = FileX().FileDial;
    // Made before the first change below, so this dialog does not alter the name, filter and
    // extension that loading and saving left behind.
    const DialogSettingsKept kept(dialog);
    dialog.Flags = kX3OpenDialogFlags;
    dialog.DialogTitle = QStringLiteral("Load File");
    dialog.DefaultExt = m_description.extension;
    dialog.Filter = m_description.openFilter;
    dialog.FileName.clear();
    if (dialog.ShowOpen()) ShowRecordsFromFile(dialog.FileName);
}

void X3RecordLibraryWindow::ShowRecordsFromFile(const QString& path) {
    SourceIndex() = 4;
    const X3Result<QList<QByteArray>> records = X3ReadLibraryFile(path, m_description.file);
    if (!records) {
        // Only a wrong length is reported; after any other read error the method ends without a
        // message. In both cases the source list stays as it was.
        if (records.error() == X3DataError::WrongLength) X3ShowMessage(m_description.rejected);
        return;
    }
    showSourceRecords(4, *records);
    // No bank is shown now, so a later bank change must not replace the file's records.
    m_shownBank = -1;
    labelBK->setText(m_description.fromFileLabel);
    labelBK->setToolTip(path);
    labelBK->adjustSize();
}

void X3RecordLibraryWindow::libraryCellClicked(int row, int column) {
    // Row 0 holds no record, so row 1 is contents()[0]. Column 2 sends the record to the X3,
    // column 3 sends it and then opens the write dialog; other columns do nothing here.
    if (row <= 0 || row > contents().size() || (column != 2 && column != 3)) return;
    m_description.send(contents()[row - 1]);
    if (column != 3) return;
    X3ShowWriteDialog();
    // The dialog may have changed the bank beside the library, so sources 0 and 1 are read again.
    // Other sources stay as shown.
    if (SourceIndex() == 0 || SourceIndex() == 1) BnCom_Click(SourceIndex());
}

void X3RecordLibraryWindow::sourceCellClicked(int row, int column) {
    if (row <= 0 || row > editing->SourceList.size() || column != 2) return;
    m_description.send(editing->SourceList[row - 1]);
}

// Tries the possible origins in turn, and the first that fits ends the search: files, a genetics
// kid, the bank label, a source row. A drop brings only text, so each origin is told by comparing
// that text with what it would have sent. Of several files only the first is loaded.
void X3RecordLibraryWindow::GridX_DragDrop(const QString& sourceText, const QStringList& paths) {
    X3LibraryWindow::GridX_DragDrop(sourceText, paths);
    if (!paths.isEmpty()) {
        Load_Lib_Files(paths.first());
        return;
    }
    // 1. A kid of the genetics window.
    if (state().WindowLoadedFlags[std::size_t(m_description.geneticsEntry)] == 1 &&
        X3IsChosenKidText(*m_description.kids, *m_description.kidChoice, m_description.kidRowText,
                          sourceText)) {
        // The text matched a kid, so the search ends here even if no pressed kid is found; then
        // nothing is added.
        if (const std::optional<QByteArray> kid = X3PressedKid(*m_description.kids, *m_description.kidChoice))
            PasteAdd(*kid);
        return;
    }
    // 2. The bank label: the whole source list.
    if (sourceText.startsWith(m_description.dropPrefix)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        GridX->setUpdatesEnabled(false);
        // The loop runs over its own copy, so it does not depend on what PasteAdd() does to the
        // lists. Cursor and painting are put back after it, as Qt stacks override cursors and each
        // needs its own restore.
        const QList<QByteArray> records = editing->SourceList;
        for (const QByteArray& record : records)
            PasteAdd(record);
        GridX->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
        return;
    }
    // 3. A source row dragged by its number column.
    const int row = GridY->currentRow();
    // The press that began the drag made its cell the current one. The row counts only if column 0
    // or 1 was pressed, the record has full length and the cell's text equals the dropped text, so
    // text from elsewhere adds nothing.
    const int column = GridY->currentColumn();
    if (row > 0 && row <= editing->SourceList.size() && (column == 0 || column == 1) &&
        editing->SourceList[row - 1].size() >= m_description.file.recordLength &&
        sourceText == GridY->cellText(row, column))
        PasteAdd(editing->SourceList[row - 1]);
}

void X3RecordLibraryWindow::GridY_DragDrop(const QString& sourceText, const QStringList& paths) {
    X3LibraryWindow::GridY_DragDrop(sourceText, paths);
    if (!paths.isEmpty()) {
        ShowRecordsFromFile(paths.first());
        return;
    }
    // The name dragged here: the press that started the drag selected it, and the drag took the
    // release that would have loaded it into the library, so it is shown from its own file.
    QListWidgetItem* dragged = List1->currentItem();
    // The dropped text must equal the selected name, or text from another control would open
    // whichever file is current in the list.
    if (!dragged || !dragged->isSelected() || sourceText != dragged->text()) return;
    const QString path = namedFilePath(List1->row(dragged));
    if (!path.isEmpty()) ShowRecordsFromFile(path);
}

void X3RecordLibraryWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Takes any drag that carries URLs; whether the file is local and of a fitting kind is settled
    // in dropEvent().
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void X3RecordLibraryWindow::dropEvent(QDropEvent* event) {
    // Files dropped on the background: only the combination library takes some.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    const QString path = urls.first().toLocalFile();
    // Goes through Load_Lib_Files(), so a changed library is offered for saving before the dropped
    // file replaces it.
    if (!m_description.programs && isCombinationDropEnding(path)) Load_Lib_Files(path);
}

// Description and kind must be of the same sort: both point to the same contents, banks and
// remembered files, and a mixed pair would have the window work on two different libraries.
Lib_PR::Lib_PR() : X3RecordLibraryWindow(programDescription(), programKind()) {}
Lib_CB::Lib_CB() : X3RecordLibraryWindow(combinationDescription(), combinationKind()) {}

} // namespace halvane
