/*
 * Builds a window of a file panel, two grids and a bank panel, and ties them together with
 * signals. A chosen drive or folder passes through Dir1 and File1 and ends as names in List1,
 * whose rows match File1's. Resizing, hiding the panel and moving the splitter all end in layOut,
 * which gets the places from layOutLibraryWindow and then sets the window's own size. Loading
 * takes the starting folder from the list file, and unloading writes the current folder back
 * there. Key preview decides whether the window or the name list plays a key.
 */
#include "halvane/library/LibraryWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/files/ListFiles.h"
#include "halvane/library/ControlDrags.h"
#include "halvane/main/MainWindow.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/VirtualKeys.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>

namespace halvane {

namespace {

// Where the controls sit, in twips; the layout moves and sizes them from here.
constexpr int kFilePanelWidth = 2400;
constexpr int kDriveListHeight = 315;
constexpr int kFolderListTop = 360;
constexpr int kBarHeight = 60;
constexpr int kGridTop = 360;
constexpr int kBankPanelHeight = 600;
constexpr int kLibraryLabelTop = 60;

} // namespace

namespace {

// Whether the window the name list is in passes its keys to the player already.
bool windowPlaysKeys(const QWidget* list) {
    // A list whose window is no forms::Form counts as not playing keys, so the list then plays
    // them itself.
    const auto* window = qobject_cast<const forms::Form*>(list->window());
    return window && window->keyPreview();
}

} // namespace

void X3NameList::keyPressEvent(QKeyEvent* event) {
    // The keys play the X3 whether the window's keys do or not (but only once); a key that played
    // nothing and types no character moves in the list, while typed letters are not searched.
    if (!windowPlaysKeys(this) && X3PreviewKeyDown(forms::virtualKeyOf(*event))) return;
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) return;
    QListWidget::keyPressEvent(event);
}

// Goes by the same test as the press, so the list passes on a release only while the window's key
// preview is off.
void X3NameList::keyReleaseEvent(QKeyEvent* event) {
    if (!windowPlaysKeys(this)) X3PreviewKeyUp(forms::virtualKeyOf(*event));
}

void X3NameList::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    // Read after the base class has handled the press, so currentItem() is the item the press led
    // to. An x of -1 means that no drag can start.
    m_pressAt =
        event->button() == Qt::LeftButton && currentItem() ? event->position().toPoint() : QPoint(-1, -1);
}

void X3NameList::mouseMoveEvent(QMouseEvent* event) {
    // A move shorter than the platform's drag distance still counts as a click. The base class is
    // not called for any move, so dragging across the list does not change the highlighted name.
    if (!(event->buttons() & Qt::LeftButton) || m_pressAt.x() < 0 || !currentItem() ||
        (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag begins, so one press starts one drag at most.
    m_pressAt = QPoint(-1, -1);
    X3DragControl(this, currentItem()->text());
}

// The signals fill one argument and leave the other empty. Both grids write to the same two
// fields, so a drop on either one replaces what the last drop left.
void X3LibraryWindow::GridX_DragDrop(const QString& sourceText, const QStringList& paths) {
    lastDropText = sourceText;
    lastDropPaths = paths;
}

void X3LibraryWindow::GridY_DragDrop(const QString& sourceText, const QStringList& paths) {
    lastDropText = sourceText;
    lastDropPaths = paths;
}

X3LibraryWindow::X3LibraryWindow(int loadedEntry, const QString& caption, const X3LibraryWindowKind& kind)
    : X3LibraryFrame(loadedEntry, caption), m_kind(kind) {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    FilePanel = new QFrame(central);
    Drive1 = new X3DriveList(FilePanel);
    Dir1 = new X3FolderList(FilePanel);
    MoveBar = new QLabel(FilePanel);
    MoveBar->setCursor(Qt::SizeVerCursor);
    MoveBar->setFrameShape(QFrame::HLine);
    MoveBar->installEventFilter(this);
    List1 = new X3NameList(FilePanel);
    List1->setFont(QFont(QStringLiteral("Arial"), 10));
    // The highlighted name is the file shown, which only a left click chooses.
    forms::keepHighlightOnOtherButtons(List1);
    File1 = new X3FileList(FilePanel);
    // File1 stays hidden and holds the real file names. List1 shows them shortened, in the same
    // order, so a row number means the same file in both.
    File1->hide();
    File1->setPattern(kind.filePattern);

    labelPL = new QLabel(central);
    labelBK = new QLabel(central);
    GridX = new X3LibraryGrid(kind.grid, central);
    GridY = new X3LibraryGrid(kind.grid, central);
    GridX->Set_Bar();
    GridY->Set_BarBk();
    editing = new X3LibraryEditing(GridX, GridY, kind.lists, kind.bankLink, this);

    BkPanel = new QFrame(central);
    Check4 = new QCheckBox(QStringLiteral("Play Computer Keyboard "), BkPanel);
    Check4->setChecked(true);
    // As high as the row above the Exit button, so that the button does not stand on its text.
    Check4->setGeometry(twipsToPixelsRounded(60), twipsToPixelsRounded(30), Check4->sizeHint().width(),
                        twipsToPixelsRounded(270));
    SSCommand1 = new QPushButton(QStringLiteral("Exit"), BkPanel);
    SSCommand1->setGeometry(twipRectRounded(60, 300, 900, 270));

    menuBar()->addMenu(editing->mnuEd);
    mnuSF = menuBar()->addAction(QStringLiteral("&Show Files"), this, &X3LibraryWindow::mnuSF_Click);
    statusBar();

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &X3LibraryWindow::Timer1_Timer);

    connect(GridX, &X3LibraryGrid::controlDropped, this,
            [this](const QString& text) { GridX_DragDrop(text, {}); });
    connect(GridX, &X3LibraryGrid::filesDropped, this,
            [this](const QStringList& paths) { GridX_DragDrop({}, paths); });
    connect(GridY, &X3LibraryGrid::controlDropped, this,
            [this](const QString& text) { GridY_DragDrop(text, {}); });
    connect(GridY, &X3LibraryGrid::filesDropped, this,
            [this](const QStringList& paths) { GridY_DragDrop({}, paths); });
    // The lists form a chain: the drive sets the folder, the folder sets the file list, and the
    // file list refills the names. A new link must keep this direction, as each list takes its
    // content from the one before it.
    connect(Drive1, &X3DriveList::driveChosen, this, [this](const QString& root) { Dir1->setPath(root); });
    connect(Dir1, &X3FolderList::pathChanged, this,
            [this](const QString& folder) { File1->setPath(folder); });
    connect(File1, &X3FileList::listChanged, this, &X3LibraryWindow::FillFileNameList);
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) { File1->setCurrentRow(row); });
    connect(Check4, &QCheckBox::toggled, this, [this](bool on) { setKeyPreview(on); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { hideForm(); });
    // The rename box takes letters; while it is open the keys play nothing.
    connect(editing, &X3LibraryEditing::renameBoxOpened, this, [this] { setKeyPreview(false); });
    // Goes back to what the check box says, not simply to on, so a keyboard the user switched off
    // stays off after a rename.
    connect(editing, &X3LibraryEditing::renameBoxClosed, this,
            [this] { setKeyPreview(Check4->isChecked()); });
    connect(editing, &X3LibraryEditing::statusText, statusBar(),
            [this](const QString& text) { statusBar()->showMessage(text); });

    // layOut derives the places of the splitter bar and the name list from the bottom edge of
    // Dir1, so Dir1 needs its size before the first layout below.
    Dir1->setGeometry(0, twipsToPixelsRounded(kFolderListTop), twipsToPixelsRounded(kFilePanelWidth),
                      twipsToPixelsRounded(1500));
    Drive1->setGeometry(0, 0, twipsToPixelsRounded(kFilePanelWidth), twipsToPixelsRounded(kDriveListHeight));
    resize(twipsToPixelsRounded(9000), twipsToPixelsRounded(6000));
    // FilePanelShown starts out false, so this call turns it to true, shows the panel and does the
    // first full layout.
    mnuSF_Click();
    // Check4 was ticked before its toggled signal was connected, so the preview has to be switched
    // on here as well.
    setKeyPreview(true);
}

void X3LibraryWindow::onLoad() {
    X3LibraryFrame::onLoad();
    editing->refillLibrary();
    // The panel starts in the folder it showed at the end of the last run, the first line of the
    // list file. Taking the remembered paths from that file is the library's own loading.
    QStringList listed;
    ReadListFile(X3ListFilePath(m_kind.listFileName), listed);
    // When the list file gives no line, the panel starts in the folder where the list file itself
    // belongs.
    const QString start =
        !listed.isEmpty() ? listed.first() : QFileInfo(X3ListFilePath(m_kind.listFileName)).path();
    // A folder that is gone leaves the panel where it is, without a word.
    if (Dir1->setPath(start)) Drive1->showDriveOf(start);
    // Takes the folder Dir1 really ended up in, so the files match the folder list even when the
    // remembered folder could not be opened.
    File1->setPath(Dir1->path());
    FillFileNameList();
}

void X3LibraryWindow::onUnload() {
    // A kind without a remembered list saves nothing. Otherwise the whole list is replaced by one
    // line, the current folder, which onLoad reads back as the first line.
    if (m_kind.remembered) {
        *m_kind.remembered = QStringList{File1->path()};
        WriteOwnListFile(X3ListFilePath(m_kind.listFileName), *m_kind.remembered);
        stateChanges().changed(X3StateChange::RememberedFiles, this);
    }
    X3LibraryFrame::onUnload();
}

void X3LibraryWindow::FillFileNameList() {
    List1->clear();
    // Drops four characters, the dot and a three-letter extension: "Strings.npl" becomes
    // "Strings". Every file must give exactly one item, as namedFilePath and File1 use the row
    // number of List1 unchanged.
    for (const QString& name : File1->fileNames())
        List1->addItem(name.left(name.size() - 4));
}

QString X3LibraryWindow::namedFilePath(int row) const {
    const QStringList names = File1->fileNames();
    return row >= 0 && row < names.size() ? QDir(File1->path()).filePath(names[row]) : QString();
}

void X3LibraryWindow::placeFilePanel() {
    FilePanel->move(twipsToPixelsRounded(15), 0);
}

void X3LibraryWindow::mnuSF_Click() {
    FilePanelShown = !FilePanelShown;
    placeFilePanel();
    FilePanel->setVisible(FilePanelShown);
    layOut();
}

void X3LibraryWindow::layOut() {
    // The resize at the end can bring a resizeEvent, which calls layOut again. The flag stops that
    // recursion, so every way out after this point must reset it.
    if (m_layingOut) return;
    m_layingOut = true;
    X3LibraryLayoutInput input;
    input.windowHeight = outerHeightTwips();
    input.filePanelShown = FilePanelShown;
    input.filePanelWidth = kFilePanelWidth;
    input.libraryGridTop = kGridTop;
    input.libraryGridWidth = GridX->widthTwips();
    input.sourceGridTop = kGridTop;
    input.sourceGridWidth = GridY->widthTwips();
    input.bankPanelHeight = kBankPanelHeight;
    input.nameListTop = forms::pixelsToTwips(List1->y());
    // At the least height of 2610, with the grids at 360 and a bank panel of 600, the library grid
    // gets 1185, the bank panel starts at 920 and the source grid gets 530.
    const X3LibraryLayout layout = layOutLibraryWindow(input);

    GridX->setGeometry(twipRectRounded(layout.libraryGridLeft, kGridTop, GridX->widthTwips(),
                                       std::max(layout.libraryGridHeight, 0)));
    GridY->setGeometry(twipRectRounded(layout.sourceGridLeft, kGridTop, GridY->widthTwips(),
                                       std::max(layout.sourceGridHeight, 0)));
    BkPanel->setGeometry(
        twipRectRounded(layout.bankPanelLeft, layout.bankPanelTop, GridY->widthTwips(), kBankPanelHeight));
    labelPL->move(twipsToPixelsRounded(layout.labelPLLeft), twipsToPixelsRounded(kLibraryLabelTop));
    labelBK->move(twipsToPixelsRounded(layout.labelBKLeft), twipsToPixelsRounded(kLibraryLabelTop));
    FilePanel->resize(twipsToPixelsRounded(kFilePanelWidth), twipsToPixelsRounded(layout.filePanelHeight));
    MoveBar->setGeometry(0, Dir1->y() + Dir1->height(), twipsToPixelsRounded(kFilePanelWidth),
                         twipsToPixelsRounded(kBarHeight));
    // The height is taken from where the bar stands after this pass. layout.nameListHeight rests
    // on the list's position before it, which is out of date once the bar has moved.
    List1->setGeometry(
        0, MoveBar->y() + MoveBar->height(), twipsToPixelsRounded(kFilePanelWidth),
        twipsToPixelsRounded(
            std::max(layout.filePanelHeight - forms::pixelsToTwips(MoveBar->y() + MoveBar->height()), 0)));
    resizeToOuterHeight(twipsToPixelsRounded(layout.windowWidth), layout.windowHeight);
    m_layingOut = false;
}

void X3LibraryWindow::resizeEvent(QResizeEvent* event) {
    X3LibraryFrame::resizeEvent(event);
    layOut();
}

// Only the bar and the folder list change at once. The least folder height and the name list wait
// for Timer1, 10 ms later, and another call within that time starts the wait afresh.
void X3LibraryWindow::moveSplitterTo(int barTopTwips) {
    MoveBar->move(0, twipsToPixelsRounded(barTopTwips));
    Dir1->resize(Dir1->width(), std::max(MoveBar->y() - Dir1->y(), 0));
    Timer1->start();
}

void X3LibraryWindow::Timer1_Timer() {
    Timer1->stop();
    // The bottom edge of Dir1 stands for the bar's position here. A bar released at 800 with the
    // folder list at 360 first leaves a height of 440; this raises it to 990, and the bar then
    // moves down to 1350, give or take the rounding to pixels.
    Dir1->resize(Dir1->width(),
                 twipsToPixelsRounded(folderListHeightAfterSplitter(
                     forms::pixelsToTwips(Dir1->y() + Dir1->height()), forms::pixelsToTwips(Dir1->y()))));
    MoveBar->move(0, Dir1->y() + Dir1->height());
    List1->move(0, MoveBar->y() + MoveBar->height());
    layOut();
}

bool X3LibraryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MoveBar) {
        const auto type = event->type();
        // Only these three mouse events are handled and consumed; whatever else reaches the bar
        // goes on to the base class.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return X3LibraryFrame::eventFilter(watched, event);
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) m_splitterGrab = int(mouse->position().y());
            return true;
        case QEvent::MouseMove:
            // The mouse position is relative to the bar, which itself moves. Grabbed 2 pixels down
            // at y 124, with the mouse now at 12, the bar goes to 124 + 12 - 2 = 134 and the
            // grabbed point stays under the pointer.
            if (m_splitterGrab >= 0)
                MoveBar->move(0, std::max(MoveBar->y() + int(mouse->position().y()) - m_splitterGrab, 0));
            return true;
        case QEvent::MouseButtonRelease:
            // A grab of -1 means no drag is under way, so releasing another button neither ends a
            // drag nor moves the folder list.
            if (m_splitterGrab >= 0 && mouse->button() == Qt::LeftButton) {
                m_splitterGrab = -1;
                moveSplitterTo(forms::pixelsToTwips(MoveBar->y()));
            }
            return true;
        default:
            break;
        }
    }
    return X3LibraryFrame::eventFilter(watched, event);
}

} // namespace halvane
