/*
 * Keeps the remembered file lists of the program and runs the two windows that work on them: one
 * lists and loads remembered files, the other searches a folder tree for more. A short tag given
 * to showFor picks the list, the search patterns and the window a file goes to, so it is set
 * before anything is looked up. Both windows change the same lists in state() and announce it as
 * RememberedFiles, which redraws an open list. The search moves its own folder list through the
 * tree and lets the user in at every folder; m_running carries a cancel back into it.
 */
#include "halvane/library/FileListWindows.h"

#include "halvane/Forms.h"
#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/X3Banks.h"
#include "halvane/files/FileLoading.h"
#include "halvane/files/FolderListing.h"
#include "halvane/files/ListFiles.h"
#include "halvane/library/FolderLists.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/InnerEventLoop.h"
#include "platform/forms/ScreenHeight.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvane {

namespace {

// A remembered file shorter than this is no file of ours.
constexpr qint64 kShortestKnownFile = 80;

// Measures of the file list window, in pixels (15 twips each).
constexpr int kFileListNarrowest = 320; // 4800 twips
// Twice kFileListGap: the list starts one gap in and ends one gap before the right edge, 6 + (480
// - 12) = 474 of 480.
constexpr int kListWidthMargin = 12;    // the list is the width less 180 twips
// Leaves the button row its place: in a content 300 high the list is 240 high and ends at 246, and
// the buttons start one gap lower at 252.
constexpr int kListHeightMargin = 60;   // and the height less 900 twips
constexpr int kFileListGap = 6;                 // 90 twips
constexpr int kSearchNarrowest = 428;   // 6420 twips

// A spec must begin with a pattern of exactly 5 characters, since patternOf cuts it there.
const QString kAllDataSpec = QStringLiteral("*._x3 X3 All Data File");

// What each kind of remembered file is: its list and the searches offered for it.
struct X3FileKind {
    const char* tag;
    // Null for a kind that has search specs but no remembered list.
    QStringList X3LibraryState::*list;
    QStringList specs;
};

// "ALL" has no row here, so the lookups by tag test isAllData before they ask kindOf. The table is
// static, which keeps the pointers that kindOf hands out valid.
const QList<X3FileKind>& fileKinds() {
    static const QList<X3FileKind> kinds = {
        {"PRG",
         &X3LibraryState::ProgramLibraryFileList,
         {QStringLiteral("*.npl Program Library "), kAllDataSpec}},
        {"CMB",
         &X3LibraryState::CombinationLibraryFileList,
         {QStringLiteral("*.ncl Combination Library "), kAllDataSpec}},
        {"FX", &X3LibraryState::X3EffectLibraryFileList, {QStringLiteral("*.kfx Z2U Effects File")}},
        {"FXB", nullptr, {kAllDataSpec}},
    };
    return kinds;
}

const X3FileKind* kindOf(const QString& tag) {
    for (const X3FileKind& kind : fileKinds())
        if (tag == QLatin1String(kind.tag)) return &kind;
    return nullptr;
}

bool isAllData(const QString& tag) {
    return tag == QLatin1String("ALL");
}

// The file pattern of what the search box holds: its first 5 characters.
QString patternOf(const QString& searched) {
    // "*.npl Program Library " gives "*.npl"; the rest of the spec is only for the reader.
    return searched.left(5);
}

} // namespace

// The result points into the program's state, so a change made through it changes the list for
// every window. It is null for "FXB" and for unknown tags, and callers must test it.
QStringList* X3RememberedFileList(const QString& tag) {
    if (isAllData(tag)) return &state().AllDataFileList;
    const X3FileKind* kind = kindOf(tag);
    return kind && kind->list ? &(state().*(kind->list)) : nullptr;
}

// The list is changed before the notice goes out, so a display that answers it reads the new
// entries. The notice is sent even if the path was listed already.
void X3RememberFile(const QString& path, QStringList& list, const QObject* origin) {
    AddRecentPath(path, list);
    stateChanges().changed(X3StateChange::RememberedFiles, origin);
}

QStringList X3SearchSpecs(const QString& tag) {
    if (isAllData(tag)) return {kAllDataSpec};
    const X3FileKind* kind = kindOf(tag);
    return kind ? kind->specs : QStringList();
}

// ---- FileL ----

FileL::FileL() {
    setWindowTitle(QStringLiteral("File List"));
    auto* central = new QWidget(this);
    List1 = new QListWidget(central);
    cmdLoad = new QPushButton(QStringLiteral("Load"), central);
    cmdSearch = new QPushButton(QStringLiteral("&Search"), central);
    cmdExit = new QPushButton(QStringLiteral("&Exit"), central);
    setCentralWidget(central);
    // Lets eventFilter see the list's key presses first, which is how Delete gets to
    // deleteSelectedEntry.
    List1->installEventFilter(this);
    // A click counts also on the entry already chosen: after a load it enables "Load" again.
    connect(List1, &QListWidget::itemSelectionChanged, this, &FileL::List1_Click);
    connect(List1, &QListWidget::itemClicked, this, &FileL::List1_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &FileL::cmdLoad_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &FileL::cmdSearch_Click);
    connect(cmdExit, &QPushButton::clicked, this, [this] { hideForm(); });
    setMinimumWidth(kFileListNarrowest);
    resize(480, 300);
}

// Tag comes first because the fill on activation reads it to find the list.
void FileL::showFor(const QString& tag) {
    Tag = tag;
    showForm();
}

void FileL::onLoad() {
    stateChanges().showDataOn(this, *this, X3StateChange::RememberedFiles);
}

void FileL::onActivate() {
    FileL_Activate();
}

// Emptying the rows first makes showData see a difference and rebuild them, so no entry stays
// chosen from the last showing.
void FileL::FileL_Activate() {
    {
        const forms::WindowFill quiet(this, {List1});
        List1->clear();
    }
    showData();
    // Needed apart from showData, which returns early without touching the button when the
    // remembered list is empty too.
    cmdLoad->setEnabled(false);
}

void FileL::showData() {
    const forms::WindowFill filling(this);
    const QStringList* list = X3RememberedFileList(Tag);
    const QStringList remembered = list ? *list : QStringList();
    QStringList shown;
    for (int row = 0; row < List1->count(); ++row)
        shown.append(List1->item(row)->text());
    // Refilling would drop the user's choice, so rows that already match the remembered list are
    // left alone.
    if (shown == remembered) return;
    List1->clear();
    List1->addItems(remembered);
    cmdLoad->setEnabled(List1->currentItem() && List1->currentItem()->isSelected());
}

// An entry can be current without being selected, so both are asked.
void FileL::List1_Click() {
    cmdLoad->setEnabled(List1->currentItem() && List1->currentItem()->isSelected());
}

bool FileL::eventFilter(QObject* watched, QEvent* event) {
    if (watched == List1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteSelectedEntry();
        return true;
    }
    return forms::Form::eventFilter(watched, event);
}

void FileL::deleteSelectedEntry() {
    QStringList* list = X3RememberedFileList(Tag);
    const int row = List1->currentRow();
    // The row serves as index into the remembered list, so it is used only if it lies within that
    // list as it is now.
    if (!list || row < 0 || row >= list->size() || !List1->currentItem()->isSelected()) return;
    list->removeAt(row);
    stateChanges().changed(X3StateChange::RememberedFiles, this);
    // The refill disables "Load" and leaves nothing chosen. Choosing a row after it runs
    // List1_Click, which enables the button again, so Delete can be pressed repeatedly. Of three
    // entries, deleting row 1 chooses the former row 2; deleting row 2 chooses none.
    FileL_Activate();
    // The entry that moved up into the place is chosen; after the last one nothing is.
    if (row < List1->count()) List1->setCurrentRow(row);
}

// The row counts only while it still holds the path. A load may have run since it was read, and if
// that moved the entries, removing by index would drop another file; then the path itself is
// looked up.
void FileL::forgetMissingFile(int row, const QString& path) {
    if (QStringList* list = X3RememberedFileList(Tag)) {
        if (row < list->size() && list->at(row) == path)
            list->removeAt(row);
        else
            list->removeOne(path);
        stateChanges().changed(X3StateChange::RememberedFiles, this);
    }
    X3ShowMessage(QStringLiteral("Can't Find\r\n") + path);
    FileL_Activate();
}

void FileL::cmdLoad_Click() {
    const QStringList* list = X3RememberedFileList(Tag);
    const int row = List1->currentRow();
    if (!list || row < 0 || row >= list->size() || !List1->currentItem()->isSelected()) return;
    // The button stays disabled after the load until the entry is clicked again or another is
    // chosen.
    cmdLoad->setEnabled(false);
    // A copy, so the path outlives any change the load makes to the remembered list.
    const QString path = list->at(row);
    const QFileInfo file(path);
    if (!file.isFile() || file.size() < kShortestKnownFile) {
        forgetMissingFile(row, path);
        return;
    }
    // Stays true where no loader is called, so an all-data file whose size is not
    // kX3AllDataImageLength loads nothing but keeps its entry. Only a load that reports the file
    // as unreadable leads to forgetMissingFile.
    bool handedOver = true;
    if (Tag == QLatin1String("PRG")) {
        handedOver = forms().Lib_PR->Load_Lib_Files(path);
    } else if (Tag == QLatin1String("CMB")) {
        handedOver = forms().Lib_CB->Load_Lib_Files(path);
    } else if (Tag == QLatin1String("FX")) {
        handedOver = forms().Lib_FX->Load_Lib_Files(path);
    } else if (isAllData(Tag) && file.size() == kX3AllDataImageLength) {
        const X3Result<X3LoadedFile> loaded = LoadFileByContent(path);
        // Any other error means the file is there but its content was refused, and its entry is
        // kept.
        handedOver = loaded.ok() || loaded.error() != X3DataError::FileUnreadable;
    }
    if (!handedOver) forgetMissingFile(row, path);
}

void FileL::cmdSearch_Click() {
    X3ShowFileSearch(Tag);
}

void FileL::resizeEvent(QResizeEvent* event) {
    forms::Form::resizeEvent(event);
    const QSize inner = forms::windowContent(this)->size();
    // The bounds at 0 keep a very small window from giving the list a negative size.
    List1->setGeometry(kFileListGap, kFileListGap, std::max(0, inner.width() - kListWidthMargin),
                       std::max(0, inner.height() - kListHeightMargin));
    const int top = List1->geometry().bottom() + 1 + kFileListGap;
    int right = List1->geometry().right() + 1;
    // Placed from the right edge inwards, so the order on screen is "Load", "Search", "Exit".
    for (QPushButton* button : {cmdExit, cmdSearch, cmdLoad}) {
        const QSize size = button->sizeHint();
        button->setGeometry(right - size.width(), top, size.width(), size.height());
        right -= size.width() + kFileListGap;
    }
}

// ---- WinSeek ----

WinSeek::WinSeek() {
    setWindowTitle(QStringLiteral("Seek"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* panels = new QGridLayout;

    picCriteria = new QWidget(central);
    auto* criteria = new QVBoxLayout(picCriteria);
    auto* criteriaLabel = new QLabel(QStringLiteral("Search &Criteria:"), picCriteria);
    txtSearchSpec = new QComboBox(picCriteria);
    criteriaLabel->setBuddy(txtSearchSpec);
    drvList = new X3DriveList(picCriteria);
    dirList = new X3FolderList(picCriteria);
    filList = new X3FileList(picCriteria);
    filList->hide();
    criteria->addWidget(criteriaLabel);
    criteria->addWidget(txtSearchSpec);
    criteria->addWidget(drvList);
    criteria->addWidget(dirList, 1);

    picResults = new QWidget(central);
    auto* results = new QVBoxLayout(picResults);
    auto* header = new QHBoxLayout;
    auto* foundLabel = new QLabel(QStringLiteral("&Files Found:"), picResults);
    lstFoundFiles = new QListWidget(picResults);
    lstFoundFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    foundLabel->setBuddy(lstFoundFiles);
    lblCount = new QLabel(QStringLiteral("0"), picResults);
    header->addWidget(foundLabel);
    header->addStretch(1);
    header->addWidget(lblCount);
    results->addLayout(header);
    results->addWidget(lstFoundFiles, 1);
    picResults->hide();

    // Both panels lie at the same place; one shows at a time.
    panels->addWidget(picCriteria, 0, 0);
    panels->addWidget(picResults, 0, 0);
    layout->addLayout(panels, 1);

    auto* bar = new QHBoxLayout;
    SSPan = new QLabel(central);
    SSPan->setFrameShape(QFrame::Panel);
    SSPan->setFrameShadow(QFrame::Sunken);
    cmdAdd = new QPushButton(QStringLiteral("&Add"), central);
    cmdAdd->setDefault(true);
    cmdAdd->setEnabled(false);
    cmdSearch = new QPushButton(QStringLiteral("&Search"), central);
    cmdExit = new QPushButton(QStringLiteral("E&xit"), central);
    bar->addWidget(SSPan, 1);
    bar->addWidget(cmdAdd);
    bar->addWidget(cmdSearch);
    bar->addWidget(cmdExit);
    layout->addLayout(bar);
    setCentralWidget(central);
    setMinimumWidth(kSearchNarrowest);
    resize(520, 380);

    connect(txtSearchSpec, &QComboBox::currentIndexChanged, this, &WinSeek::txtSearchSpec_Click);
    connect(drvList, &X3DriveList::driveChosen, this, &WinSeek::drvList_Change);
    // Runs on every move of the folder list, also on those the search makes, and keeps the hidden
    // file list and the drive box on the same folder.
    connect(dirList, &X3FolderList::pathChanged, this, [this](const QString& folder) {
        filList->setPath(folder);
        drvList->showDriveOf(folder);
    });
    connect(lstFoundFiles, &QListWidget::itemSelectionChanged, this, &WinSeek::lstFoundFiles_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &WinSeek::cmdAdd_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &WinSeek::cmdSearch_Click);
    connect(cmdExit, &QPushButton::clicked, this, &WinSeek::cmdExit_Click);
    // Comes after the connections, so that pathChanged also sets the file list and the drive box.
    dirList->setPath(QDir::currentPath());
}

void WinSeek::txtSearchSpec_Click() {
    const QString searched = txtSearchSpec->currentText();
    setWindowTitle(QStringLiteral("Find: ") + searched);
    filList->setPattern(patternOf(searched));
}

void WinSeek::drvList_Change() {
    // A drive that cannot be opened sends the drive list back to the open folder's drive.
    if (!dirList->setPath(drvList->drive())) drvList->showDriveOf(dirList->path());
}

void WinSeek::cmdSearch_Click() {
    // The caption is the state: search() sets "&Reset" when results are shown, and reset() sets
    // "&Search" again.
    if (cmdSearch->text() == QLatin1String("&Reset")) {
        reset();
        return;
    }
    SSPan->setText(QStringLiteral(" Searching......"));
    // A folder only highlighted is opened first; the next "&Search" starts there.
    const QString highlighted = dirList->highlightedPath();
    if (highlighted != dirList->path()) {
        dirList->setPath(highlighted);
        return;
    }
    search();
}

void WinSeek::search() {
    picCriteria->hide();
    picResults->show();
    // cmdExit_Click reads this caption to tell a cancel from closing the window.
    cmdExit->setText(QStringLiteral("Cancel"));
    // A second search must not start inside the running one while it gives way to the user.
    cmdSearch->setEnabled(false);
    filList->setPattern(patternOf(txtSearchSpec->currentText()));
    SearchFolderTree(dirList->path(), QString());
    if (isRetired()) return; // the program ended while the search gave way
    cmdSearch->setEnabled(true);
    // The search sets filList's folder directly, so it is brought back to the folder dirList has
    // open.
    filList->setPath(dirList->path());
    cmdSearch->setText(QStringLiteral("&Reset"));
    cmdSearch->setFocus();
    cmdExit->setText(QStringLiteral("E&xit"));
    // A cancelled or abandoned search ends here too; what it found until then stays listed and can
    // be added.
    SSPan->setText(QStringLiteral(" %1 Files Found.").arg(lstFoundFiles->count()));
}

// Goes depth first: with subfolders A, B and C it searches C, B and A, and the folder's own files
// last. One dirList serves all levels of the recursion, so each level has to open its folder again
// before it takes a subfolder by number. A true result ends every level above at once.
bool WinSeek::SearchFolderTree(const QString& folder, const QString& returnTo) {
    // Setting this again in each folder loses no cancel, since a cancel pressed during the turn
    // below is tested right after it.
    m_running = true;
    // One turn for the user interface in every folder, so "Cancel" can be pressed.
    {
        const forms::InnerEventLoop turn;
        QCoreApplication::processEvents();
    }
    if (!m_running || isRetired()) return true;

    // A folder that cannot be opened is passed over and the search goes on.
    const std::optional<QStringList> subfolders = X3Subfolders(folder);
    for (qsizetype k = subfolders ? subfolders->size() : 0; k > 0; --k) {
        // Handed down as returnTo, so the level below puts dirList back where it stood.
        const QString back = dirList->path();
        if (!dirList->setPath(folder)) break;
        // The folder was read anew and may have fewer subfolders than at the start; numbers beyond
        // its end are skipped.
        if (dirList->subfolderCount() < k) continue;
        const QString below = dirList->subfolderPath(int(k));
        if (!dirList->setPath(below)) continue;
        if (SearchFolderTree(below, back)) return true;
    }

    filList->setPath(folder);
    for (const QString& name : filList->fileNames())
        if (!addFound(X3PathInFolder(folder, name))) return true;

    // Reached only when the folder was searched to its end; an abandoned search leaves dirList
    // where it stopped.
    if (!returnTo.isEmpty()) dirList->setPath(returnTo);
    return false;
}

bool WinSeek::addFound(const QString& path) {
    // Tested before adding: exactly 100000 files end normally, and the next one brings the message
    // and, through false, stops the whole search.
    if (lstFoundFiles->count() >= MostFoundFiles) {
        X3ShowMessage(QStringLiteral("You've filled the listbox. Search being abandoned..."));
        return false;
    }
    lstFoundFiles->addItem(path);
    lblCount->setText(QStringLiteral(" %1").arg(lstFoundFiles->count()));
    return true;
}

void WinSeek::reset() {
    lstFoundFiles->clear();
    lblCount->setText(QStringLiteral("0"));
    m_running = false;
    picResults->hide();
    picCriteria->show();
    cmdSearch->setText(QStringLiteral("&Search"));
    cmdExit->setText(QStringLiteral("E&xit"));
    dirList->setPath(QDir::currentPath());
    // Called directly because pathChanged is not emitted when the current folder was open already.
    drvList->showDriveOf(dirList->path());
    cmdAdd->setEnabled(false);
    if (txtSearchSpec->count() > 0) {
        txtSearchSpec->setCurrentIndex(0);
        // setCurrentIndex signals only a changed index, so the title and pattern are set by hand
        // for index 0.
        txtSearchSpec_Click();
    }
}

void WinSeek::cmdExit_Click() {
    SSPan->clear();
    if (cmdExit->text() == QLatin1String("Cancel")) {
        // Only lowers the flag. The search is still running beneath this click and restores the
        // buttons itself once it has unwound.
        m_running = false;
        return;
    }
    // Closing discards everything: the next opening starts afresh.
    unloadForm();
}

void WinSeek::lstFoundFiles_Click() {
    cmdAdd->setEnabled(lstFoundFiles->currentItem() != nullptr);
}

void WinSeek::cmdAdd_Click() {
    // This kind has no remembered list; the current file goes straight to the effect library's
    // source list.
    if (Tag == QLatin1String("FXB")) {
        if (const QListWidgetItem* current = lstFoundFiles->currentItem())
            forms().Lib_FX->Load_FX_Files(current->text());
        return;
    }
    QStringList* list = X3RememberedFileList(Tag);
    if (!list) return;
    // Held over the whole loop, because each X3RememberFile announces a change of its own.
    const forms::StateChanges::Batch oneChange(stateChanges());
    for (int row = 0; row < lstFoundFiles->count(); ++row)
        if (lstFoundFiles->item(row)->isSelected()) X3RememberFile(lstFoundFiles->item(row)->text(), *list);
}

void WinSeek::showFor(const QString& tag) {
    txtSearchSpec->clear();
    Tag = tag;
    txtSearchSpec->addItems(X3SearchSpecs(tag));
    txtSearchSpec->setCurrentIndex(0);
    // Called directly so that the title and pattern fit the new tag whether or not the index
    // changed.
    txtSearchSpec_Click();
    showModal();
}

void X3ShowFileSearch(const QString& tag) {
    forms().WinSeek->showFor(tag);
}

} // namespace halvane
