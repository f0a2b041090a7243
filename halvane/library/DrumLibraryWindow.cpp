#include "halvane/library/DrumLibraryWindow.h"

#include "halvane/Forms.h"
#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/DrumLibrary.h"
#include "halvane/editors/DrumKitEditor.h"
#include "halvane/files/FileWriter.h"
#include "halvane/files/ListFiles.h"
#include "halvane/library/ConfirmWindow.h"
#include "halvane/library/PatchViewWindow.h"
#include "halvane/midi/X3Gate.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListEntries.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

namespace halvane {

namespace {

const QString Caption = QStringLiteral("Drum Sound Library");
const QString ConfirmCaption = QStringLiteral("Drum Library");
const QString RecentFileList = QStringLiteral("drlib.ini");

// Column widths in twips: the number, the sound, eight values, "Dump" and "A". "Level" needs a
// little more than the others at our fonts.
const QList<int> ColumnTwips = {555, 2190, 555, 555, 570, 555, 555, 555, 555, 555, 555, 280};
// The grid is this much narrower than the window and ends this far above its bottom edge; the
// "Current Sound:" list and "Auto Dump" sit in the strip under it.
constexpr int kGridMarginTwips = 180;
constexpr int kGridBottomTwips = 750;
constexpr int kGridLeftTwips = 90;
constexpr int kGridTopTwips = 60;
constexpr int kControlGapTwips = 90;
constexpr int kCombo1WidthTwips = 3600;
constexpr int kInitialHeightTwips = 6000;

X3LibraryGridKind drumGridKind() {
    X3LibraryGridKind kind;
    kind.recordSize = X3DrumEntry::Length;
    kind.nameLength = 0;
    kind.firstNumber = 1;
    kind.nameHeader = QStringLiteral("  Instrument");
    return kind;
}

// A menu caption shows the path as it is: an ampersand in it is no shortcut.
QString menuCaption(const QString& path) {
    QString caption = path;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// ---- The grid ----

X3DrumLibraryGrid::X3DrumLibraryGrid(QWidget* parent) : X3LibraryGrid(drumGridKind(), parent) {
    // One entry at a time is copied, cut or deleted.
    setSelectionMode(QAbstractItemView::SingleSelection);
    layOutColumns(ColumnTwips, headers());
    // The window gives the grid its width.
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
}

const QStringList& X3DrumLibraryGrid::headers() {
    static const QStringList texts = {QString(),
                                      QStringLiteral("  Instrument"),
                                      QStringLiteral("Key"),
                                      QStringLiteral("Tune"),
                                      QStringLiteral("Level"),
                                      QStringLiteral("Decay"),
                                      QStringLiteral("Pan"),
                                      QStringLiteral("Exc"),
                                      QStringLiteral("SendC"),
                                      QStringLiteral("SendD"),
                                      QStringLiteral("Dump"),
                                      QStringLiteral("A")};
    return texts;
}

QPixmap X3DrumLibraryGrid::dumpPicture() {
    // An arrow down onto a bar: the entry goes into the kit.
    static const QPixmap picture = [] {
        QPixmap pixmap(12, 12);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 160));
        const QPointF arrow[] = {{4, 0}, {8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}};
        painter.drawPolygon(arrow, 7);
        painter.setBrush(QColor(64, 64, 64));
        painter.drawRect(QRectF(1, 10, 10, 2));
        return pixmap;
    }();
    return picture;
}

void X3DrumLibraryGrid::fillRowCells(const QByteArray& entry, int r) {
    // The fields as the drum kit editor reads them: a sound or key without a name shows empty.
    const QStringList texts = X3DrumGridTexts(halvane::state().nameTables, entry);
    for (int column = 1; column <= texts.size(); ++column)
        setCellText(r, column, texts[column - 1]);
    setCellForeground(r, 2, X3LibraryColours::send());
    setCellPicture(r, kDumpColumn, dumpPicture());
    setCellPicture(r, kAuditionColumn, X3DrumAuditionPicture());
}

// ---- The window ----

DrLib::DrLib() {
    setWindowTitle(Caption);
    auto* central = new QWidget(this);
    setCentralWidget(central);

    GridX = new X3DrumLibraryGrid(central);
    HalvaneState& s = state();
    editing = new X3LibraryEditing(GridX, nullptr, {&s.DrumLibraryContents, &s.DrumSoundClipboard, nullptr},
                                   {}, this);
    editing->PasteAppends = true;
    editing->Renames = false;
    editing->mnuEd->removeAction(editing->mnuSort);

    Label1 = new QLabel(QStringLiteral("Current Sound:"), central);
    Label1->adjustSize();
    Combo1 = new QComboBox(central);
    Check1 = new QCheckBox(QStringLiteral("Auto Dump"), central);
    Check1->adjustSize();


    mnuF = menuBar()->addMenu(QStringLiteral("&File"));
    mnuNew = mnuF->addAction(QStringLiteral("&New"), this, &DrLib::mnuNew_Click);
    mnuOpen = mnuF->addAction(QStringLiteral("&Load Library"), this, &DrLib::mnuOpen_Click);
    mnuOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuSave = mnuF->addAction(QStringLiteral("Save"), this, &DrLib::mnuSave_Click);
    mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSaveAs = mnuF->addAction(QStringLiteral("&Save Library As..."), this, &DrLib::mnuSaveAs_Click);
    mnuF->addSeparator();
    mnuPatchView =
        mnuF->addAction(QStringLiteral("&Display In Patch View"), this, &DrLib::mnuPatchView_Click);
    mnuExit = mnuF->addAction(QStringLiteral("&Exit"), this, [this] { hideForm(); });
    m_recentSeparator = mnuF->addSeparator();
    m_recentSeparator->setVisible(false);
    menuBar()->addMenu(editing->mnuEd);

    connect(GridX, &QTableWidget::cellClicked, this, &DrLib::GridX_Click);
    GridX->viewport()->installEventFilter(this);

    FileDial.DefaultExt = kX3DrumLibraryExtension;
    FileDial.Filter = kX3DrumLibraryFilter;
    resize(twipsToPixelsRounded(GridX->widthTwips() + kGridMarginTwips),
           twipsToPixelsRounded(kInitialHeightTwips));
}

QList<QByteArray>& DrLib::contents() {
    return state().DrumLibraryContents;
}

QString& DrLib::lastFolder() {
    return state().LibraryLastFolders[std::size_t(X3WindowEntry::DrLib)];
}

void DrLib::onLoad() {
    ReadDrumRecentFiles();
    HalvaneState& s = state();
    s.WindowLoadedFlags[X3WindowEntry::DrLib] = 1;
    if (lastFolder().isEmpty()) lastFolder() = QDir::currentPath();
    showData();
    Set_Bar(0);
    editing->refillLibrary();
    stateChanges().showDataOn(this, *this, X3StateChange::DrumKits);
}

void DrLib::onUnload() {
    X3StopDrumDump();
    showDumpBusy(false);
    state().WindowLoadedFlags[X3WindowEntry::DrLib] = 0;
    // Only the user closing the window writes the recent files; program end leaves drlib.ini as
    // it is.
    if (m_closedByUser) WriteDrumRecentFiles();
}

void DrLib::closeEvent(QCloseEvent* event) {
    // The contents outlive the window, but a changed library is offered for saving before it goes;
    // a save that fails keeps the window.
    if (!askToSave(false)) {
        event->ignore();
        return;
    }
    m_closedByUser = true;
    X3KeyPlayingForm::closeEvent(event);
    if (!event->isAccepted()) m_closedByUser = false;
}

void DrLib::showData() {
    const forms::WindowFill filling(this);
    // The notes of the kit being edited, made as the drum kit editor makes its note list: from the
    // kit itself, so that neither window waits for the other to have shown a change.
    const HalvaneState& s = state();
    const int chosen = qMax(0, Combo1->currentIndex());
    QStringList lines;
    for (int note = 0; note < X3DrumEntries::kKitSize; ++note)
        lines.append(X3DrumListLine(s.nameTables, note, s.drumEntries.entry(s.DrumKitOffset + note)));
    // Entries renamed in place: the box is drawn again only when its shown entry changed.
    forms::showEntries(Combo1, lines);
    if (Combo1->currentIndex() != chosen) Combo1->setCurrentIndex(chosen);
}

void DrLib::Set_Bar(int row) {
    if (row < 0 || row >= GridX->rowCount()) return;
    const QStringList& headers = X3DrumLibraryGrid::headers();
    for (int column = 0; column < X3DrumLibraryGrid::kColumns; ++column) {
        if (column > 0) GridX->setCellText(row, column, headers[column]);
        GridX->setCellForeground(row, column, X3LibraryColours::number());
    }
}

void DrLib::PasteToLib() {
    editing->mnuPA_Click();
}

// ---- Dump and audition ----

int DrLib::chosenKitNote() const {
    const int index = Combo1->currentIndex();
    const int note = state().DrumKitOffset + index;
    return index >= 0 && note < X3DrumEntries::kEntryCount ? note : -1;
}

void DrLib::GridX_Click(int row, int column) {
    if (row < 1 || row > contents().size()) return;
    if (column == X3DrumLibraryGrid::kDumpColumn) {
        startDump();
    } else if (column == X3DrumLibraryGrid::kAuditionColumn) {
        if (Check1->isChecked())
            startDump();
        else
            PlayAuditionNote();
    }
}

void DrLib::startDump() {
    // The entry, the kit note and whether to audition it are taken at the dump's first step.
    X3DrumDumpDisplay display;
    display.choose = [this]() -> std::optional<X3DrumDumpChoice> {
        const int row = GridX->Row();
        const int target = chosenKitNote();
        if (row < 1 || row > contents().size() || target < 0) return std::nullopt;
        return X3DrumDumpChoice{contents()[row - 1], target,
                                GridX->currentColumn() == X3DrumLibraryGrid::kAuditionColumn};
    };
    display.holdsTheUser = [this] { showDumpBusy(true); };
    // A dump begun in the audition column plays its note once every parameter has gone.
    display.ended = [this](X3DrumDumpEnd how, const X3DrumDumpChoice& taken) {
        showDumpBusy(false);
        if (how == X3DrumDumpEnd::Dumped && taken.audition) X3AuditionDrumNote(taken.target);
    };
    X3StartDrumDump(this, std::move(display));
}

void DrLib::showDumpBusy(bool busy) {
    if (busy == m_waitCursor) return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    m_waitCursor = busy;
}

void DrLib::PlayAuditionNote() {
    const int note = chosenKitNote();
    if (note >= 0) X3AuditionDrumNote(note);
}

// ---- The drop from the drum kit editor ----

bool DrLib::eventFilter(QObject* watched, QEvent* event) {
    if (GridX && watched == GridX->viewport()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasFormat(X3DrumNoteDragFormat)) {
                drag->acceptProposedAction();
                if (type == QEvent::Drop) GridX_DragDrop(drag->mimeData()->data(X3DrumNoteDragFormat));
                return true;
            }
        }
    }
    return X3KeyPlayingForm::eventFilter(watched, event);
}

void DrLib::GridX_DragDrop(const QByteArray& dropped) {
    const std::optional<int> entry = X3DrumNoteDragEntry(dropped);
    if (!entry) return;
    const QByteArray note = state().drumEntries.entry(*entry);
    if (note.size() < X3DrumEntry::Length) return;
    editing->PasteAdd(note);
}

// ---- Files ----

bool DrLib::askToSave(bool lineBreak) {
    if (LibraryChanged() != 1) return true;
    return X3AskToSaveLibrary(ConfirmCaption, windowTitle(), lineBreak, [this] { return saveLibrary(); });
}

bool DrLib::LoadDrumLibraryFile(const QString& path) {
    const X3Result<QList<QByteArray>> entries = X3ReadDrumLibraryFile(path);
    if (!entries) return false;
    lastFolder() = QFileInfo(path).absolutePath();
    setWindowTitle(Caption + QStringLiteral(" - ") + path);
    contents() = *entries;
    editing->refillLibrary();
    LibraryFilePath = path;
    return true;
}

void DrLib::mnuOpen_Click() {
    if (!askToSave(false)) return;
    FileDial.InitDir = lastFolder();
    FileDial.DialogTitle = QStringLiteral("Load Drum Instrument Library");
    FileDial.Flags = kX3OpenDialogFlags;
    FileDial.FileName = LibraryFilePath;
    // A file too short to hold an entry, or one that cannot be read, asks again.
    do {
        if (!FileDial.ShowOpen()) return;
    } while (!LoadDrumLibraryFile(FileDial.FileName));
    LibraryChanged() = 0;
    addRecentFile(FileDial.FileName);
}

void DrLib::mnuLoad_Click(int index) {
    const QStringList recent = recentFiles();
    if (index < 0 || index >= recent.size()) return;
    const QString path = recent[index];
    if (!askToSave(true)) return;
    if (LoadDrumLibraryFile(path)) {
        LibraryChanged() = 0;
        return;
    }
    X3ShowMessage(QStringLiteral("Can't Find\r\n") + path);
    removeRecentFile(index);
}

void DrLib::mnuSave_Click() {
    saveLibrary();
}

void DrLib::mnuSaveAs_Click() {
    saveLibraryAs();
}

bool DrLib::saveLibrary() {
    if (LibraryFilePath.size() < 5) return saveLibraryAs();
    const QString path = LibraryFilePath;
    if (!WriteStringToFile(path, X3JoinDrumLibrary(contents()))) return false;
    lastFolder() = QFileInfo(path).absolutePath();
    setWindowTitle(Caption + QStringLiteral(" - ") + path);
    LibraryChanged() = 0;
    return true;
}

bool DrLib::saveLibraryAs() {
    FileDial.InitDir = lastFolder();
    FileDial.DialogTitle = QStringLiteral("Save Drum Instrument Library");
    FileDial.Flags = kX3SaveDialogFlags;
    FileDial.FileName = LibraryFilePath;
    if (!FileDial.ShowSave()) return false;
    // A failed write leaves the library with the file it had.
    const QString previous = LibraryFilePath;
    LibraryFilePath = FileDial.FileName;
    if (saveLibrary()) return true;
    LibraryFilePath = previous;
    return false;
}

void DrLib::mnuNew_Click() {
    if (!askToSave(false)) return;
    FileDial.InitDir = lastFolder();
    FileDial.DialogTitle = QStringLiteral("New Drum Instrument Library");
    FileDial.Flags = kX3SaveDialogFlags;
    FileDial.FileName.clear();
    if (!FileDial.ShowSave()) return;
    LibraryFilePath = FileDial.FileName;
    LibraryChanged() = 0;
    contents().clear();
    setWindowTitle(Caption);
    GridX->clearRecords();
}

void DrLib::mnuPatchView_Click() {
    ShowInPatchView(QStringLiteral("D"), windowTitle(), contents());
}

// ---- Recent files ----

QStringList DrLib::recentFiles() const {
    QStringList paths;
    for (const QAction* entry : mnuLoad)
        paths.append(entry->data().toString());
    return paths;
}

void DrLib::ReadDrumRecentFiles() {
    QStringList paths;
    ReadListFile(X3ListFilePath(RecentFileList), paths);
    setRecentFiles(paths);
}

void DrLib::WriteDrumRecentFiles() const {
    WriteOwnListFile(X3ListFilePath(RecentFileList), recentFiles().mid(0, kX3DrumRecentFilesKept));
}

void DrLib::setRecentFiles(const QStringList& paths) {
    // The menu entries keep their places and take the paths in order; entries are added at the
    // end or the last ones go.
    while (mnuLoad.size() > std::size_t(paths.size())) {
        delete mnuLoad.back();
        mnuLoad.pop_back();
    }
    while (mnuLoad.size() < std::size_t(paths.size())) {
        const int index = int(mnuLoad.size());
        mnuLoad.push_back(mnuF->addAction(QString(), this, [this, index] { mnuLoad_Click(index); }));
    }
    for (std::size_t entry = 0; entry < mnuLoad.size(); ++entry) {
        mnuLoad[entry]->setText(menuCaption(paths[qsizetype(entry)]));
        mnuLoad[entry]->setData(paths[qsizetype(entry)]);
    }
    m_recentSeparator->setVisible(!paths.isEmpty());
}

void DrLib::addRecentFile(const QString& path) {
    QStringList paths = recentFiles();
    if (paths.contains(path)) return;
    paths.prepend(path);
    setRecentFiles(paths);
}

void DrLib::removeRecentFile(int index) {
    QStringList paths = recentFiles();
    if (index < 0 || index >= paths.size()) return;
    paths.removeAt(index);
    setRecentFiles(paths);
}

// ---- Layout ----

void DrLib::resizeEvent(QResizeEvent* event) {
    X3KeyPlayingForm::resizeEvent(event);
    layOut();
}

void DrLib::layOut() {
    // Sizes too small for the grid give it none rather than a negative one.
    const int menuHeight = menuBar()->isVisible() ? menuBar()->height() : 0;
    const int gridWidth = std::max(twipsToPixelsRounded(forms::pixelsToTwips(width()) - kGridMarginTwips), 0);
    const int gridBottom =
        twipsToPixelsRounded(forms::pixelsToTwips(height()) - kGridBottomTwips) - menuHeight;
    const int gridTop = twipsToPixelsRounded(kGridTopTwips);
    GridX->setGeometry(twipsToPixelsRounded(kGridLeftTwips), gridTop, gridWidth,
                       std::max(gridBottom - gridTop, 0));
    const int controlsTop = std::max(gridBottom, gridTop) + twipsToPixelsRounded(kControlGapTwips);
    const int comboHeight = Combo1->sizeHint().height();
    Label1->move(twipsToPixelsRounded(kGridLeftTwips), controlsTop + (comboHeight - Label1->height()) / 2);
    Combo1->setGeometry(Label1->x() + Label1->width() + twipsToPixelsRounded(kControlGapTwips), controlsTop,
                        twipsToPixelsRounded(kCombo1WidthTwips), comboHeight);
    Check1->move(Combo1->x() + Combo1->width() + twipsToPixelsRounded(2 * kControlGapTwips),
                 controlsTop + (comboHeight - Check1->height()) / 2);
}

} // namespace halvane
