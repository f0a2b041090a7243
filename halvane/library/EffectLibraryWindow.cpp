/*
 * Runs a window with two grids: the effect library, whose entries live in the program state, and a
 * source list filled from a program bank, a combination bank or a file. A click on an entry names
 * its effects; a click in "Send" also puts the effect block into the item being edited and sends
 * that to the X3. Source rows, or the whole source list, reach the library by being dragged onto
 * its grid. Both grids and the clipboards are tied together by one editing object, which also owns
 * the rename box. Commands that would replace the library go through askToSave first, which looks
 * at the changed mark that a successful save clears. A source list taken from a bank is read again
 * when the banks change, while one taken from a file stays as it was loaded.
 */
#include "halvane/library/EffectLibraryWindow.h"

#include "halvane/Forms.h"
#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/EffectLibraryEntries.h"
#include "halvane/data/LibraryFiles.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/files/FileWriter.h"
#include "halvane/files/ListFiles.h"
#include "halvane/library/ConfirmWindow.h"
#include "halvane/library/ControlDrags.h"
#include "halvane/library/FileListWindows.h"
#include "halvane/library/PatchViewWindow.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/models/ItemEffectBlock.h"
#include "halvane/models/ProgramModel.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/FillingControls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QMenuBar>
#include <QStatusBar>

namespace halvane {

namespace {

const QString kCaption = QStringLiteral("Ai2 Effect Library");
const QString kFilter = QStringLiteral("Effect Library  (*.kfx)|*.kfx|");
const QString kExtension = QStringLiteral("kfx");
const QString kListFile = QStringLiteral("fx_lib.ini");
// The source label's caption begins so: dropping the label takes the whole source list.
const QString kSourceLabelStart = QStringLiteral("Ai2 Eff");

// Where the controls sit, in twips.
constexpr int kGridLeft = 60;
constexpr int kEffectLibraryGridTop = 360;
constexpr int kEffectLibraryLabelTop = 60;
constexpr int kPanelWidth = 2660; // the source grid's width
// Five rows: the effect labels, the placement with "File" and "Search", the check box across the
// whole panel (its caption needs it), the program banks, the combination banks with "Exit".
constexpr int kPanelHeight = 1335;
// Tops of the five rows inside the panel. With a row height of 255 the third row ends at 540 + 255
// = 795, exactly where the fourth begins, and the last ends at 1065 + 255 = 1320, within the
// panel's 1335. A taller row would make the check box overlap the program bank buttons.
constexpr int kPanelRow[5] = {0, 270, 540, 795, 1065};
constexpr int kEffectLibraryRowHeight = 255;
constexpr int kStartWidth = 8950; // the description column's 4390 twips at load
constexpr int kStartHeight = 6000;
// A press this near the source grid's left edge drags a source row.
constexpr int kSourceDragZone = 300;
// A bank listing shows the number and the name of each record.
constexpr int kListedCharacters = 19;

// Describes the columns both grids are built with. Without a write column "Send" is column 2 of
// the library grid, the number the click handler in the constructor tests for, so a column added
// here needs that test changed too. Set_BarBk takes its header text from here as well.
X3LibraryGridKind effectGridKind() {
    X3LibraryGridKind kind;
    kind.recordSize = int(kX3EffectLibraryEntryLength);
    kind.nameLength = int(kX3EffectDescriptionLength);
    kind.nameHeader = QStringLiteral("  Ai2 Effect");
    kind.nameWidth = 4390;
    kind.writeColumn = false;
    return kind;
}

// Builds a raised, centred panel that acts as a button. The position is in twips relative to the
// parent, and the caller connects the click itself.
X3ClickPanel* makeButton(const QString& text, const QString& tip, QWidget* parent, int left, int top,
                         int width, int height) {
    auto* button = new X3ClickPanel(text, parent, true);
    button->setToolTip(tip);
    button->setAlignment(Qt::AlignCenter);
    button->setFrameStyle(QFrame::Panel | QFrame::Raised);
    button->setGeometry(twipRectRounded(left, top, width, height));
    return button;
}


} // namespace

// Works out positions in twips, without touching a control. A window 8950 wide with a 2660 panel
// gives a description of 8950 - 1900 - 2660 = 4390, a grid of 5650 and a panel at 60 + 5650 + 45 =
// 5755. If the height used is 6000, the panel 1335 high and the grids' top 360, the library grid
// is 4575 high, the panel starts at 3575 and the source grid gets 3185.
X3EffectLibraryLayout layOutEffectLibraryWindow(int windowWidth, int windowHeight, int panelWidth,
                                                int panelHeight, int gridTop) {
    X3EffectLibraryLayout layout;
    // The vertical places below are computed from this raised height, not the one passed in, so
    // the caller has to bring a lower window up to it.
    layout.windowHeight = std::max(windowHeight, kLeastEffectLibraryHeight);
    // The floor takes over once the window is narrower than 2000 + 1900 + 2660 = 6560 twips; from
    // there the panel stays put and is cut off at the right instead of squeezing the descriptions.
    layout.descriptionWidth = std::max(windowWidth - 1900 - panelWidth, 2000);
    layout.gridWidth = layout.descriptionWidth + 1260;
    layout.gridHeight = std::max(layout.windowHeight - 1065 - gridTop, 0);
    layout.panelLeft = kGridLeft + layout.gridWidth + 45;
    layout.panelTop = layout.windowHeight - 1090 - panelHeight;
    layout.sourceGridHeight = std::max(layout.panelTop - 30 - gridTop, 0);
    return layout;
}

// Builds the controls and connects them, leaving the data to onLoad. The grids come before the
// editing object that is handed both of them, and that object comes before the menu bar, which
// takes its edit menu.
Lib_FX::Lib_FX() : X3LibraryFrame(X3WindowEntry::Lib_FX, kCaption + QStringLiteral(" Library")) {
    HalvaneState& s = state();
    auto* central = new QWidget(this);
    setCentralWidget(central);

    GridX = new X3LibraryGrid(effectGridKind(), central);
    GridY = new X3LibraryGrid(effectGridKind(), central);
    Set_Bar(GridX);
    // Both grids start from the same kind; this call then cuts the source grid down to two
    // columns, which is why its "Send" is column 1 and the library's is column 2.
    Set_BarBk(GridY);
    // The editing object gets the addresses of the lists in the program state, not copies, so what
    // it edits is what this window shows, saves and clears.
    editing = new X3LibraryEditing(GridX, GridY,
                                   {&s.X3EffectLibraryContents, &s.X3EffectClipboard,
                                    &s.X3EffectMultiClipboard, &s.X3EffectMultiClipboardCopy},
                                   X3SourceBankLink{}, this);
    label = new QLabel(QStringLiteral("Ai2 Effects:"), central);
    X3MakeLabelDraggable(label);
    X3MakeGridEdgeDraggable(GridY, kSourceDragZone);

    Panel = new QFrame(central);
    // The panel keeps its width; a point smaller, the captions of its narrow controls fit whole.
    QFont small = Panel->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    Panel->setFont(small);
    for (int index = 0; index < 3; ++index) {
        FXLab[std::size_t(index)] = new X3ClickPanel(QString(), Panel);
        FXLab[std::size_t(index)]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        connect(FXLab[std::size_t(index)], &X3ClickPanel::doubleClicked, this,
                [] { forms().FX_K->showForm(); });
    }
    FXLab[0]->setGeometry(0, twipsToPixelsRounded(kPanelRow[0]), twipsToPixelsRounded(1290), twipsToPixelsRounded(kEffectLibraryRowHeight));
    FXLab[1]->setGeometry(twipsToPixelsRounded(1335), twipsToPixelsRounded(kPanelRow[0]), twipsToPixelsRounded(1290), twipsToPixelsRounded(kEffectLibraryRowHeight));
    FXLab[2]->setGeometry(0, twipsToPixelsRounded(kPanelRow[1]), twipsToPixelsRounded(1290), twipsToPixelsRounded(kEffectLibraryRowHeight));
    FXLab[2]->setText(QStringLiteral("SERIAL"));
    Check4 = new QCheckBox(QStringLiteral("Play Computer Keyboard "), Panel);
    Check4->setChecked(true);
    Check4->setGeometry(0, twipsToPixelsRounded(kPanelRow[2]), twipsToPixelsRounded(kPanelWidth), twipsToPixelsRounded(kEffectLibraryRowHeight));

    const QStringList programTips = {QStringLiteral("Prog Bank A"), QStringLiteral("Prog Bank B"),
                                     QStringLiteral("Prog Bank C"), QStringLiteral("Prog Bank D"),
                                     QStringLiteral("Prog Bank GM")};
    const QStringList programCaptions = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                         QStringLiteral("D"), QStringLiteral("GM")};
    // The captions and tips are indexed by bank, so BnCom may have no more buttons than the five
    // texts above. A step of 270 and a width of 255 leave gaps of 15.
    for (int bank = 0; bank < int(BnCom.size()); ++bank) {
        BnCom[std::size_t(bank)] =
            makeButton(programCaptions[bank], programTips[bank], Panel, bank * 270, kPanelRow[3],
                       programCaptions[bank].size() > 1 ? 450 : 255, kEffectLibraryRowHeight); // "GM" whole
        connect(BnCom[std::size_t(bank)], &X3ClickPanel::clicked, this, [this, bank] { BnCom_Click(bank); });
    }
    // These buttons share their row with "Exit" at 1380. A fifth button would end at 4 * 270 + 255
    // = 1335, still clear of it; a sixth would not be.
    for (int bank = 0; bank < int(BcCom.size()); ++bank) {
        BcCom[std::size_t(bank)] =
            makeButton(programCaptions[bank], QStringLiteral("Combi Bank ") + programCaptions[bank], Panel,
                       bank * 270, kPanelRow[4], 255, kEffectLibraryRowHeight);
        connect(BcCom[std::size_t(bank)], &X3ClickPanel::clicked, this, [this, bank] { BcCom_Click(bank); });
    }
    BfCom = makeButton(QStringLiteral("File"), QStringLiteral("Insert FX from File"), Panel, 1380,
                       kPanelRow[1], 600, kEffectLibraryRowHeight);
    connect(BfCom, &X3ClickPanel::clicked, this, &Lib_FX::BfCom_Click);
    SSPanel2 = makeButton(QStringLiteral("Search"), QStringLiteral("Insert FX from File"), Panel, 2010,
                          kPanelRow[1], 600, kEffectLibraryRowHeight);
    connect(SSPanel2, &X3ClickPanel::clicked, this, &Lib_FX::SSPanel2_Click);
    SSCommand1 = new QPushButton(QStringLiteral("Exit"), Panel);
    SSCommand1->setGeometry(twipsToPixelsRounded(1380), twipsToPixelsRounded(kPanelRow[4]), twipsToPixelsRounded(1230), twipsToPixelsRounded(kPanelHeight - kPanelRow[4]));
    connect(SSCommand1, &QPushButton::clicked, this, [this] { hideForm(); });

    mnuF = new QMenu(QStringLiteral("&File"), this);
    mnuNew = mnuF->addAction(QStringLiteral("&New"), this, &Lib_FX::mnuNew_Click);
    mnuLoad = mnuF->addAction(QStringLiteral("&Load Library"), this, &Lib_FX::mnuLoad_Click);
    mnuLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileList = mnuF->addAction(QStringLiteral("X3 File List"), this, &Lib_FX::mnuFileList_Click);
    mnuSave = mnuF->addAction(QStringLiteral("Save"), this, &Lib_FX::mnuSave_Click);
    mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSaveAs = mnuF->addAction(QStringLiteral("&Save Library As..."), this, &Lib_FX::mnuSaveAs_Click);
    mnuF->addSeparator();
    mnuPatchView =
        mnuF->addAction(QStringLiteral("&Display In Patch View"), this, &Lib_FX::mnuPatchView_Click);
    mnuExit = mnuF->addAction(QStringLiteral("&Exit"), this, [this] { hideForm(); });
    menuBar()->addMenu(mnuF);
    menuBar()->addMenu(editing->mnuEd);
    statusBar();

    // A click shows the entry's effects; one in the "Send" column also sends it.
    connect(GridX, &QTableWidget::cellClicked, this,
            [this](int row, int column) { entryClicked(contents(), row, column == 2); });
    connect(GridY, &QTableWidget::cellClicked, this,
            [this](int row, int column) { entryClicked(SourceList(), row, column == 1); });
    // Dragged controls and dropped files arrive as two signals but end in one handler, which tells
    // them apart by whether the path list is empty.
    connect(GridX, &X3LibraryGrid::controlDropped, this,
            [this](const QString& text) { GridX_DragDrop(text, {}); });
    connect(GridX, &X3LibraryGrid::filesDropped, this,
            [this](const QStringList& paths) { GridX_DragDrop({}, paths); });
    connect(GridY, &X3LibraryGrid::filesDropped, this, &Lib_FX::GridY_DragDrop);
    connect(Check4, &QCheckBox::toggled, this, [this](bool on) { setKeyPreview(on); });
    // The description box takes letters; while it is open the keys play nothing.
    connect(editing, &X3LibraryEditing::renameBoxOpened, this, [this] { setKeyPreview(false); });
    connect(editing, &X3LibraryEditing::renameBoxClosed, this,
            [this] { setKeyPreview(Check4->isChecked()); });
    connect(editing, &X3LibraryEditing::statusText, this,
            [this](const QString& text) { statusBar()->showMessage(text); });

    FileDial.DefaultExt = kExtension;
    resize(twipsToPixelsRounded(kStartWidth), twipsToPixelsRounded(kStartHeight));
    // Check4 was ticked before its signal was connected, so that tick switched nothing on; this
    // call brings the keys in line with it.
    setKeyPreview(true);
}

// The library belongs to the program state, so it survives this window being unloaded, and changes
// made through the reference are changes to the library itself.
QList<QByteArray>& Lib_FX::contents() {
    return state().X3EffectLibraryContents;
}

// Starts out as a directory, set in onLoad when empty, but holds the full path of a file after a
// load or save. The dialogs receive it in either form as their initial folder.
QString& Lib_FX::lastFolder() {
    return state().LibraryLastFolders[std::size_t(X3WindowEntry::Lib_FX)];
}

// Reads the recent files, then fills and lays out the window. It can run again for the same object
// after an unload, so the connections made here are kept behind a flag.
void Lib_FX::onLoad() {
    X3LibraryFrame::onLoad();
    ReadListFile(X3ListFilePath(kListFile), state().X3EffectLibraryFileList);
    stateChanges().changed(X3StateChange::RememberedFiles, this);
    if (lastFolder().isEmpty()) lastFolder() = QDir::currentPath();
    editing->refillLibrary();
    layOut();
    // A program or combination written, received or loaded while its bank is listed shows at once.
    if (!m_followingBanks) {
        // Set once and not cleared here, since a second round of connections would make each bank
        // change refresh the list twice.
        m_followingBanks = true;
        stateChanges().showDataOn(this, *this, X3StateChange::ProgramBanks | X3StateChange::CombinationBanks,
                                  [this](forms::StateChanges::Kinds) { takeListedBankAsItIs(); });
        // showData passes over a grid while the rename box is open on it, so whatever changed in
        // the meantime is drawn when the box closes.
        connect(editing, &X3LibraryEditing::renameBoxClosed, this, [this] { showData(); });
    }
    showData();
}

void Lib_FX::closeEvent(QCloseEvent* event) {
    // The contents outlive the window, but a changed library is offered for saving before it goes;
    // a save that fails keeps the window. Program end asks before it unloads the window.
    if (!askToSave(false)) {
        event->ignore();
        return;
    }
    X3LibraryFrame::closeEvent(event);
}

// Writes the list back to the path onLoad read it from, with the files remembered since by loads
// and saves.
void Lib_FX::onUnload() {
    WriteOwnListFile(X3ListFilePath(kListFile), state().X3EffectLibraryFileList);
    X3LibraryFrame::onUnload();
}

void Lib_FX::Set_Bar(X3LibraryGrid* grid) {
    grid->Set_Bar();
}

void Lib_FX::Set_BarBk(X3LibraryGrid* grid) {
    // The description (number and name) in column 0, "Send" in column 1; no number column.
    grid->clearRecords();
    grid->setColumnCount(2);
    // Wide enough for "FXP: 00  INIT PROG " at our fonts; the grid's scroll bar keeps its room.
    grid->setColumnWidth(0, twipsToPixelsRounded(1850));
    grid->setColumnWidth(1, twipsToPixelsRounded(510));
    // The two columns take 1850 + 510 = 2360 twips of the panel's 2660, which leaves 300 for the
    // scroll bar and the frame.
    grid->setFixedWidth(twipsToPixelsRounded(kPanelWidth));
    grid->setCellText(0, 0, effectGridKind().nameHeader);
    grid->setCellText(0, 1, QStringLiteral("Send"));
    for (int column = 0; column < 2; ++column) {
        grid->setCellForeground(0, column, X3LibraryColours::number());
        // item() returns null for a cell that was never filled, so the header texts have to be
        // written before this loop. With just the enabled flag the header cells can be neither
        // selected nor edited.
        grid->item(0, column)->setFlags(Qt::ItemIsEnabled);
        grid->item(0, column)->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                                            : Qt::AlignCenter);
        grid->fitHeaderText(column);
    }
}

void Lib_FX::ShowEffectLabels(const QByteArray& entry) {
    const X3EffectLabels labels = X3EffectEntryLabels(entry, state().nameTables);
    FXLab[0]->setText(labels.effect1);
    FXLab[1]->setText(labels.effect2);
    FXLab[2]->setText(labels.placement);
}

// Puts the entry's effects into the item being edited and sends that item whole. The order
// matters: the model takes the block first, because the program or combination record is then
// assembled from the model and would otherwise go out with the old effects.
void Lib_FX::SendEntry(const QByteArray& entry) {
    HalvaneState& s = state();
    // Cuts off the description in front of the block. The slice is brought to the block's full
    // length, since an entry may hold less.
    const QByteArray block = fitToLength(entry.mid(kX3EffectEntryBlockOffset), X3EffectBlock::Length);
    // The item takes the block at once (and an open effects editor shows it), so whatever sends or
    // saves the item next carries it.
    X3TakeItemEffectBlock(s.X3EditMode, block);
    // The main window's effect labels name the item's effects.
    stateChanges().changed(X3StateChange::Effects, this);
    // The item is assembled from the editor's model, so edits made since it was taken are not sent
    // back to the X3 undone.
    if (s.X3EditMode == X3EditModes::Program) {
        s.X3CurrentProgram = X3AssembleProgramRecord(s.X3CurrentProgramName);
        X3SendCurrentDump(X3PackProgramDump(s.X3CurrentProgram, s.X3GlobalChannel));
    } else if (s.X3EditMode == X3EditModes::Combination) {
        s.X3CurrentCombination = X3AssembleCombinationRecord(s.X3CurrentCombinationName);
        X3SendCurrentDump(X3PackCombinationDump(s.X3CurrentCombination, s.X3GlobalChannel));
    } else if (s.X3EditMode == X3EditModes::Multi) {
        // A multi has no record to assemble here, so the block itself is packed. In an edit mode
        // other than these three nothing is sent, although the item has already taken the block.
        X3SendCurrentDump(X3PackMultiDump(block, s.X3GlobalChannel));
    }
}

// Serves both grids; the caller passes the list that belongs to the clicked one. Row 0 is the
// header and row n shows entry n - 1, so with three entries rows 1 to 3 count and a click on row 0
// or 4 does nothing.
void Lib_FX::entryClicked(const QList<QByteArray>& entries, int row, bool send) {
    if (row <= 0 || row > entries.size()) return;
    const QByteArray entry = entries[row - 1];
    ShowEffectLabels(entry);
    if (send) SendEntry(entry);
}

// True means the caller may go on, which is at once the case when nothing was changed. Otherwise
// save() is handed over to be run from the question, and a false result has to stop the command.
bool Lib_FX::askToSave(bool lineBreak) {
    if (LibraryChanged() != 1) return true;
    return X3AskToSaveLibrary(kCaption, windowTitle(), lineBreak, [this] { return save(); });
}

bool Lib_FX::Load_Lib_Files(const QString& path) {
    return loadLibrary(path, false);
}

// Checks the file completely before the library is touched: it is read, split into entries, and
// only then does it replace the contents. `asked` tells that the caller has already put the save
// question, so that it is not put twice.
bool Lib_FX::loadLibrary(const QString& path, bool asked) {
    const X3Result<QByteArray> bytes = X3ReadEffectFile(path);
    // False stands for a file that could not be read and nothing else. A file with unsuitable
    // contents, or a load given up at the save question, returns true with the library unchanged.
    if (!bytes) return bytes.error() != X3DataError::FileUnreadable;
    const X3Result<QList<QByteArray>> entries = X3SplitEffectLibraryFile(*bytes);
    if (!entries) return true;
    // The drops and the file list reach here without asking: a changed library is not replaced
    // unasked.
    editing->commitRenameBox();
    if (!asked && !askToSave(false)) return true;
    setWindowTitle(kCaption + QStringLiteral(" - ") + path);
    contents() = *entries;
    editing->refillLibrary();
    LibraryFilePath = path;
    FileDial.FileName = path;
    // "&Load Library" asked first and the file replaced the library; a refused file changes
    // nothing, not even the changed mark, so the library is still offered for saving.
    if (asked) LibraryChanged() = 0;
    return true;
}

// The rename box is committed before the question, so a description still being typed belongs to
// the library that is offered for saving.
void Lib_FX::mnuNew_Click() {
    editing->commitRenameBox();
    if (!askToSave(false)) return;
    // With no path the next "Save" falls through to the "Save As" dialog instead of overwriting
    // the file of the library just dropped.
    LibraryFilePath.clear();
    FileDial.FileName.clear();
    LibraryChanged() = 0;
    contents().clear();
    setWindowTitle(kCaption);
    editing->refillLibrary();
}

void Lib_FX::mnuLoad_Click() {
    // An open rename box makes the command do nothing, unlike "New", which commits it. The save
    // question comes before the dialog, so cancelling the dialog afterwards still leaves the
    // library in place.
    if (editing->renameBoxShown() || !askToSave(false)) return;
    FileDial.DialogTitle = QStringLiteral("Load Ai2 Effect Library");
    FileDial.Filter = kFilter;
    FileDial.DefaultExt = kExtension;
    FileDial.InitDir = lastFolder();
    FileDial.Flags = kX3OpenDialogFlags;
    FileDial.FileName = LibraryFilePath;
    if (!FileDial.ShowOpen()) return;
    const QString path = FileDial.FileName;
    loadLibrary(path, true);
    X3RememberFile(path, state().X3EffectLibraryFileList, this);
    lastFolder() = path;
}

void Lib_FX::mnuSave_Click() {
    save();
}

void Lib_FX::mnuSaveAs_Click() {
    saveAs();
}

// Returns true when the library is on disk, which askToSave and saveAs depend on. The changed
// mark, the window title and the recent files are updated after the write has succeeded, so a
// failed write leaves the library marked as changed.
bool Lib_FX::save() {
    const QString path = LibraryFilePath;
    // Five characters is the shortest usable name, such as "a.kfx". A shorter path, the empty one
    // of a new library included, or one with another ending goes to the dialog.
    if (path.size() < 5 || !path.endsWith(kExtension, Qt::CaseInsensitive)) return saveAs();
    lastFolder() = path;
    if (!WriteStringToFile(path, X3JoinLibraryRecords(contents()))) return false;
    setWindowTitle(kCaption + QStringLiteral(" - ") + path);
    X3RememberFile(path, state().X3EffectLibraryFileList, this);
    LibraryChanged() = 0;
    return true;
}

// Asks for a name and lets save() do the writing. The two call each other: a chosen name that does
// not end in the library's extension makes save() open this dialog again, until a fitting name is
// given or the user cancels.
bool Lib_FX::saveAs() {
    FileDial.DialogTitle = QStringLiteral("Save Ai2 Effect Library");
    FileDial.Filter = kFilter;
    FileDial.DefaultExt = kExtension;
    FileDial.InitDir = lastFolder();
    FileDial.Flags = kX3SaveDialogFlags;
    FileDial.FileName.clear();
    if (!FileDial.ShowSave()) {
        // The name was cleared so that the dialog opens empty; cancelling puts the library's own
        // name back.
        FileDial.FileName = LibraryFilePath;
        return false;
    }
    // The library takes the chosen name only once its file is written there: a write that fails
    // (or a name of another kind whose second dialog is cancelled) leaves it with the file it had.
    const QString previous = LibraryFilePath;
    LibraryFilePath = FileDial.FileName;
    if (save()) return true;
    LibraryFilePath = previous;
    FileDial.FileName = previous;
    return false;
}

void Lib_FX::mnuFileList_Click() {
    if (!askToSave(true)) return;
    forms().FileL->showFor(QStringLiteral("FX"));
}

void Lib_FX::mnuPatchView_Click() {
    ShowInPatchView(QStringLiteral("F"), windowTitle(), contents());
}

// Replaces the source list and redraws its grid. The list and the character count are stored
// before drawing because drawSourceEntries reads both, as it does again on later calls from
// showData.
void Lib_FX::showSourceEntries(const QList<QByteArray>& entries, int shownCharacters) {
    GridY->setUpdatesEnabled(false);
    editing->SourceList = entries;
    m_shownCharacters = shownCharacters;
    GridY->clearRecords();
    drawSourceEntries();
    GridY->setUpdatesEnabled(true);
}

// Writes the current source list into the grid without clearing it first, so showData can call it
// for a plain refresh.
void Lib_FX::drawSourceEntries() {
    const QList<QByteArray>& entries = SourceList();
    // One row more than there are entries, for the header: 32 entries need 33 rows. A shorter list
    // drops the surplus rows here.
    if (GridY->rowCount() != int(entries.size()) + 1) GridY->setRowCount(int(entries.size()) + 1);
    for (int row = 1; row <= entries.size(); ++row) {
        // left() gives the whole entry when it is shorter than the count, and Latin-1 turns each
        // byte into one character, so the count holds for bytes and characters alike.
        GridY->setCellText(row, 0, QString::fromLatin1(entries[row - 1].left(m_shownCharacters)));
        GridY->item(row, 0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        GridY->setCellForeground(row, 1, X3LibraryColours::send());
        GridY->setCellPicture(row, 1, X3LibraryGrid::sendPicture());
    }
}

// Redraws both grids except the one the rename box is open over, whose text under the box would
// change while the user types.
void Lib_FX::showData() {
    const forms::WindowFill filling(this);
    const X3LibraryGrid* typedIn = editing->ReText->openOver();
    if (typedIn != GridX) GridX->showRecords(contents());
    if (typedIn != GridY) drawSourceEntries();
}

// The null test matters when no box is open: a null control would otherwise equal a null
// openOver() and be reported as being typed in.
bool Lib_FX::holdsUntakenTyping(const QObject* control) const {
    return control && control == editing->ReText->openOver();
}

// Lists one bank's effects as the source and remembers which bank it was, so that
// takeListedBankAsItIs can read it again later.
void Lib_FX::listBank(const X3RecordBanks& banks, X3EffectSourceKind kind, int bank, const QString& tip) {
    const QList<QByteArray> records = banks.records(bank);
    // A bank without records leaves the listing as it is.
    if (records.isEmpty()) return;
    showSourceEntries(X3EffectSourceEntries(kind, records, state().nameTables), kListedCharacters);
    m_listedBank = ListedBank{kind, bank};
    // The button's tip becomes part of the text, as in "Ai2 Effect Prog Bank A:". The beginning
    // has to keep matching kSourceLabelStart, or dropping the label on the library would no longer
    // be recognised.
    label->setText(QStringLiteral("Ai2 Effect ") + tip + QStringLiteral(":"));
    label->setToolTip(QString()); // no file's path
    label->adjustSize();
}

void Lib_FX::onActivate() {
    takeListedBankAsItIs();
    showData();
}

// Rebuilds the source list from the remembered bank's present records. It draws nothing, so a
// showData has to follow, as in onActivate.
void Lib_FX::takeListedBankAsItIs() {
    // A listing from a file has no remembered bank and is left alone.
    if (!m_listedBank) return;
    const bool programs = m_listedBank->kind == X3EffectSourceKind::Program;
    // The cast gives both arms of the conditional the common base type, so the reference binds to
    // the banks themselves rather than to a copy.
    const X3RecordBanks& banks =
        programs ? static_cast<const X3RecordBanks&>(state().programBanks) : state().combinationBanks;
    editing->SourceList =
        X3EffectSourceEntries(m_listedBank->kind, banks.records(m_listedBank->bank), state().nameTables);
}

void Lib_FX::BnCom_Click(int bank) {
    if (bank < 0 || bank >= int(BnCom.size())) return;
    // The tool tip doubles as the bank's name in the source label, so rewording a tip rewords the
    // label.
    listBank(state().programBanks, X3EffectSourceKind::Program, bank, BnCom[std::size_t(bank)]->toolTip());
}

void Lib_FX::BcCom_Click(int bank) {
    if (bank < 0 || bank >= int(BcCom.size())) return;
    listBank(state().combinationBanks, X3EffectSourceKind::Combination, bank, BcCom[std::size_t(bank)]->toolTip());
}

// Lists the effects found in a file as the source, leaving the library as it is. On an error the
// previous listing, its label and its remembered bank all stay.
void Lib_FX::Load_FX_Files(const QString& path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const X3Result<QByteArray> bytes = X3ReadEffectFile(path);
    // A read error is carried over into the listing's result, so the single test below covers both
    // steps.
    const X3Result<X3EffectSourceListing> listing = bytes ? X3EffectSourceFromFile(*bytes, state().nameTables)
                                                          : X3Result<X3EffectSourceListing>(bytes.error());
    // Override cursors are stacked, so each one set needs its restore. It comes before the test so
    // that the message box does not appear under the hourglass.
    QApplication::restoreOverrideCursor();
    if (!listing) {
        // A file that cannot be read at all ends the listing without a word, as a drop does.
        if (listing.error() == X3DataError::WrongLength) X3ShowMessage(QStringLiteral("No Effects Loaded!"));
        return;
    }
    showSourceEntries(listing->entries,
                      listing->allData ? kListedCharacters : int(kX3EffectDescriptionLength));
    // Forgets the bank listed before; otherwise the next bank change or activation would replace
    // the file's effects with that bank's.
    m_listedBank.reset();
    label->setText(QStringLiteral("Ai2 Effect From File:"));
    label->setToolTip(path);
    label->adjustSize();
}

void Lib_FX::BfCom_Click() {
    // A dialog of its own, so the library's own file name and settings stay as they are.
    X3CommonDialog dialog;
    dialog.DialogTitle = QStringLiteral("Load File");
    dialog.DefaultExt = QStringLiteral("_x3");
    dialog.Filter = QStringLiteral("X3 All Data File  (*._x3)|*._x3|");
    dialog.InitDir = lastFolder();
    dialog.Flags = kX3OpenDialogFlags;
    if (dialog.ShowOpen()) Load_FX_Files(dialog.FileName);
}

void Lib_FX::SSPanel2_Click() {
    X3ShowFileSearch(QStringLiteral("FXB"));
}

// Takes what was dropped on the library grid. Files come first, and of several just the first is
// loaded, as a library. Otherwise the text tells what was dragged: the text of the source grid's
// current cell means that one row, a text beginning like the source label means the whole list.
void Lib_FX::GridX_DragDrop(const QString& sourceText, const QStringList& paths) {
    if (!paths.isEmpty()) {
        Load_Lib_Files(paths.first());
        return;
    }
    const int row = GridY->currentRow();
    const int column = GridY->currentColumn();
    if (row <= 0 || row > SourceList().size() || (column != 0 && column != 1) ||
        SourceList()[row - 1].size() < kX3EffectLibraryEntryLength)
        return;
    // A source row dragged by its edge.
    if (sourceText == GridY->cellText(row, column)) {
        // The row case is decided before the label case, so an effect whose own text begins like
        // the label is still added as a single entry.
        PasteAdd(SourceList()[row - 1]);
        return;
    }
    // The source label: the whole source list.
    if (!sourceText.startsWith(kSourceLabelStart)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GridX->setUpdatesEnabled(false);
    // The loop runs over a copy, so nothing PasteAdd does to the source list can disturb it.
    // Drawing is off until the end, so a long list does not repaint the grid once per entry.
    const QList<QByteArray> entries = SourceList();
    for (const QByteArray& entry : entries)
        PasteAdd(entry);
    GridX->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

void Lib_FX::GridY_DragDrop(const QStringList& paths) {
    if (!paths.isEmpty()) Load_FX_Files(paths.first());
}

// Places the controls for the window's present size, using the pure calculation above. It is
// called from onLoad and from each resize event.
void Lib_FX::layOut() {
    // The resize at the end brings a resize event that leads back here, and the flag turns it
    // away. A resize event may also come before the constructor has made the panel.
    if (m_layingOut || !Panel) return;
    m_layingOut = true;
    const X3EffectLibraryLayout layout = layOutEffectLibraryWindow(
        forms::pixelsToTwips(width()), outerHeightTwips(), kPanelWidth, kPanelHeight, kEffectLibraryGridTop);
    // The description column is set first because widthTwips() in the next line is taken from the
    // grid with its new column width.
    GridX->setNameColumnWidth(layout.descriptionWidth);
    GridX->setGeometry(twipRectRounded(kGridLeft, kEffectLibraryGridTop, GridX->widthTwips(), layout.gridHeight));
    Panel->setGeometry(twipRectRounded(layout.panelLeft, layout.panelTop, kPanelWidth, kPanelHeight));
    label->move(twipsToPixelsRounded(layout.panelLeft), twipsToPixelsRounded(kEffectLibraryLabelTop));
    GridY->setGeometry(twipRectRounded(layout.panelLeft, kEffectLibraryGridTop, kPanelWidth, layout.sourceGridHeight));
    // A window below the least height is made taller at the end. The controls already sit where
    // the raised height wants them, so the nested call that the flag refuses is not missed.
    if (outerHeightTwips() < kLeastEffectLibraryHeight) resizeToOuterHeight(width(), layout.windowHeight);
    m_layingOut = false;
}

void Lib_FX::resizeEvent(QResizeEvent* event) {
    X3LibraryFrame::resizeEvent(event);
    layOut();
}

} // namespace halvane
