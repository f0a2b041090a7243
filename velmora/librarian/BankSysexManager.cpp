/*
 * Keeps a file of whole bank dumps, one after another, as rows of a window, and moves those banks
 * between file, synthesizer and single-bank files. Opening or adding a file runs scanAppendedFile
 * over its bytes, and each dump found fills one row through showRow. The actions that send, save
 * or list names work on rows[currentRow], so currentRow has to be set before they are called. A
 * dump's destination passes through the text of dup, which DumpBankToSynth turns into a bank code
 * for the set model. Adding a bank rewrites the open file first and then rebuilds the rows from
 * the bytes just written.
 */
#include "velmora/files/BankFiles.h"
#include "velmora/librarian/BankSysexManager.h"

#include "platform/forms/FileDialogSeam.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/TextColour.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/librarian/ToolButtons.h"
#include "velmora/midi/BankSends.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/RequestChains.h"
#include "velmora/midi/WavestationLink.h"
#include "velmora/midi/WaitPointer.h"
#include "velmora/Message.h"

#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString WindowCaption = QStringLiteral("WS Bank Sysex Manager");
const QString NoteText =
    QStringLiteral("Velmora does not perform complete check of sysex contents of appended files. Only header, "
                   "size and EOF are veryfied according to WS specifications.") +
    QString(17, u' ') + QStringLiteral("Velmora's settings are automatically updated after each dump.");
const QString SelectAgainNotice = QStringLiteral("is used by Velmora - Select Again");
const QString NotASingleBankNotice = QStringLiteral("Does not contain single bank!");
const QString FileErrorTitle = QStringLiteral("File Error");
const QString ReceiveListHint = QStringLiteral(" Make a selection from the list and double click");
const QString DialogFilter = QStringLiteral("Sysex (*.syx)|*.syx|All files (*.*)|*.*|");
constexpr int SaveDialogFlags = 4098;
// A patch bank leaves in two pieces, as the synthesizer's own input takes it.
constexpr qsizetype PatchBankFirstPiece = 15000;

const QColor HighlightColour(0, 0, 255); // the old palette's &HFF0000
const QColor PlainColour(0, 0, 0);

QString fileNotice(const QString& path, const QString& notice) {
    return QStringLiteral("File:") + path + QStringLiteral("\r\n") + notice;
}

// A wrapped text that asks for the height its lines take at the width it is given. A window's layout
// gives a wrapped label only the height of its lines at some other width, and a text that wraps to
// more lines (a larger desktop font) would be cut at its top and bottom.
class WholeWrappedLabel : public QLabel {
public:
    WholeWrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

protected:
    // Setting a new minimum height can make the layout resize the label again. The comparison with
    // minimumHeight() ends that: at an unchanged width the second pass finds the same height and
    // sets nothing.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const int needed = heightForWidth(width());
        if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
    }
};

// The bank number at the end of a row caption: "RC" or its last character.
QString captionBankLabel(const QString& caption) {
    // "RC" is tested first because it is the only label of two characters; the last character
    // alone would give "C". A caption ending in "2" gives "2", and an empty caption gives an empty
    // label.
    if (caption.endsWith(QStringLiteral("RC"))) return QStringLiteral("RC");
    return caption.right(1);
}

} // namespace

// The hook runs before the base class opens the list, so names it adds are already there when the
// drop-down appears. A box without a hook just opens.
void BankNamesBox::showPopup() {
    if (beforePopup) beforePopup();
    QComboBox::showPopup();
}

unpk::unpk() {
    setWindowTitle(WindowCaption);

    mnuFile = menuBar()->addMenu("&File");
    mnuNew = mnuFile->addAction("Make New Appended File");
    mnuOpen = mnuFile->addAction("Open Sysex Appended file");
    mnuAdd = mnuFile->addAction("Add Sysex File");
    mnuDump = mnuFile->addAction("Dump Bank To WS");
    mnuSave = mnuFile->addAction("Save Bank To  Disk");
    mnuDumpAll = mnuFile->addAction("Dump All...");
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction("&Exit");
    mnuNew->setCheckable(true);
    mnuOpen->setCheckable(true);
    QMenu* options = menuBar()->addMenu("&Options");
    mnuPreload = options->addAction("Preload All Ram");
    mnuView = options->addAction("View Contents of Bank");
    mnuView->setVisible(false);
    // Worked out each time the menu opens. Rows fill from 0 upwards, so a hidden row 0 means there
    // is nothing to send. isHidden() tells whether the button itself was hidden, whatever the
    // state of the window around it.
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { mnuDumpAll->setEnabled(!perbk[0]->isHidden()); });
    connect(mnuNew, &QAction::triggered, this, [this] { CreateAppendedFile(); });
    connect(mnuOpen, &QAction::triggered, this, [this] { ScanAppendedFile(); });
    connect(mnuAdd, &QAction::triggered, this, [this] { AddSingleBankFile(); });
    connect(mnuDump, &QAction::triggered, this, [this] { OpenDestinationPanel(); });
    connect(mnuSave, &QAction::triggered, this, [this] { SaveBankToDisk(); });
    connect(mnuDumpAll, &QAction::triggered, this, [this] { DumpAll(); });
    connect(mnuExit, &QAction::triggered, this, [this] { unloadForm(); });
    connect(mnuPreload, &QAction::triggered, this, [] { PreloadAllRam(); });
    connect(mnuView, &QAction::triggered, this, [this] { ViewContentsOfBank(); });

    Toolbar1 = addToolBar("Tools");
    Toolbar1->setMovable(false);
    // The keys are what toolButtonClick compares and what toolButton() looks up to enable or
    // disable a button, so a key changed here must change there too.
    addToolButtons(Toolbar1,
                   {{"newf", "Create New Appended Sysex File"},
                    {"bm", ""},
                    {"openf", "Open Sysex File"},
                    {"savef", "Save as Single Bank File "},
                    {"addf", "Add /Append Another Bank file"},
                    {"mnm", ""},
                    {"transmit", "Dump Selected Bank to Wavestation"},
                    {"receive", "Receive Wavestation Banks"}},
                   [this](const QString& key) { toolButtonClick(key); });

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* grid = new QGridLayout;
    for (int i = 0; i < Rows; ++i) {
        perbk[i] = new QPushButton(central);
        perbk[i]->setFlat(true);
        perbk[i]->setMinimumWidth(180);
        // The filter lets eventFilter see the pointer enter the button and show in the status bar
        // which file the row's bank came from.
        perbk[i]->installEventFilter(this);
        Combo1[i] = new BankNamesBox(central);
        Combo1[i]->setMinimumWidth(220);
        grid->addWidget(perbk[i], i, 0);
        grid->addWidget(Combo1[i], i, 1);
        // Rows without a bank have an empty caption, so the length test keeps them from becoming
        // the current row.
        connect(perbk[i], &QPushButton::clicked, this, [this, i] {
            if (perbk[i]->text().size() >= 2) ChooseRow(i);
        });
        // Names are read from the dump only when the list is still empty. That first opening goes
        // through ChooseRow, so it also makes the row current and highlights it; opening a filled
        // list later leaves the current row as it is.
        Combo1[i]->beforePopup = [this, i] {
            if (Combo1[i]->count() == 0 && perbk[i]->text().size() >= 2) ChooseRow(i);
        };
    }
    layout->addLayout(grid);

    Label2 = new WholeWrappedLabel(NoteText, central);
    layout->addWidget(Label2);

    dupa = new QFrame(central);
    dupa->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* dumpLayout = new QGridLayout(dupa);
    dumpLayout->addWidget(new QLabel("Dump to Bank:", dupa), 0, 0);
    dup = new QLabel(dupa);
    dumpLayout->addWidget(dup, 0, 1);
    duv = new QScrollBar(Qt::Vertical, dupa);
    duv->setRange(0, 13);
    // Puts the bar's lowest value at the bottom, so moving up raises the value handed to
    // duvChange.
    duv->setInvertedAppearance(true);
    dumpLayout->addWidget(duv, 0, 2, 2, 1);
    auto* warning =
        new WholeWrappedLabel("If you dump Patch or Wave Sequence bank to different location than "
                              "original, the sound may change.",
                              dupa);
    dumpLayout->addWidget(warning, 1, 0, 1, 2);
    dumpButton = new QPushButton("Dump", dupa);
    cancelButton = new QPushButton("Cancel", dupa);
    dumpLayout->addWidget(dumpButton, 2, 0);
    dumpLayout->addWidget(cancelButton, 2, 1);
    dupa->hide();
    layout->addWidget(dupa);
    connect(duv, &QScrollBar::valueChanged, this, [this](int value) { duvChange(value); });
    connect(dumpButton, &QPushButton::clicked, this, [this] { DumpBankToSynth(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { dupa->hide(); });

    SSPanel1 = new QFrame(central);
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* receiveLayout = new QVBoxLayout(SSPanel1);
    List1 = new QListWidget(SSPanel1);
    receiveLayout->addWidget(List1);
    SSPanel1->installEventFilter(this);
    // Mouse movement over the entries is delivered to the list's viewport and not to the list, so
    // the filter has to sit on the viewport.
    List1->viewport()->installEventFilter(this);
    SSPanel1->hide();
    layout->addWidget(SSPanel1);
    // A left double click receives the entry; the other buttons neither receive nor move it.
    forms::keepHighlightOnOtherButtons(List1);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { ReceiveEntry(List1->row(item)); });

    setCentralWidget(central);
    StatusPanel1 = new QLabel(this);
    statusBar()->addWidget(StatusPanel1, 1);

    CMDialog1.DefaultExt = QStringLiteral("syx");
    CMDialog1.FileName = QStringLiteral("*.syx");
    CMDialog1.Filter = DialogFilter;
}

// The receive list depends on the synthesizer model set when the window loads. Entries are added
// in the order of receiveListEntries, because ReceiveEntry uses the row number as an index into
// that same list.
void unpk::onLoad() {
    List1->clear();
    for (const ReceiveListEntry& entry : receiveListEntries(modelOfSetting(state().SynthModel)))
        List1->addItem(entry.text);
    resetRows(false);
    state().FileDialogFolder = QDir::currentPath();
    // Saving and sending from the tool bar stay off until ChooseRow has picked a row.
    toolButton("savef")->setEnabled(false);
    toolButton("transmit")->setEnabled(false);
}

QAction* unpk::toolButton(const QString& key) const {
    return toolButtonOf(Toolbar1, key);
}

void unpk::toolButtonClick(const QString& key) {
    if (key == "newf") CreateAppendedFile();
    else if (key == "openf") ScanAppendedFile();
    else if (key == "savef") SaveBankToDisk();
    else if (key == "addf") AddSingleBankFile();
    else if (key == "transmit") OpenDestinationPanel();
    else if (key == "receive") SSPanel1->show();
    // "bm" and "mnm" do nothing.
}

QString unpk::statusText() const {
    return StatusPanel1->text();
}

// StatusPanel1 is made near the end of the constructor, while events can already reach eventFilter
// and from there this method; until then the text is dropped.
void unpk::showStatus(const QString& text) {
    if (StatusPanel1) StatusPanel1->setText(text);
}

// Empties and hides every row. With keepDumps the dump and tag of each row survive, which
// AppendAndRescan needs to remember the file each bank came from; without it a row starts with no
// bank and no origin. The start offset is left alone, as showRow writes it again for every row
// that gets a bank.
void unpk::resetRows(bool keepDumps) {
    for (int i = 0; i < Rows; ++i) {
        perbk[i]->setEnabled(true);
        perbk[i]->hide();
        perbk[i]->setText(QString());
        Combo1[i]->hide();
        Combo1[i]->clear();
        forms::setTextColour(perbk[i], PlainColour, forms::TextColourRoles::LabelAndButton);
        rows[i].highlighted = false;
        if (keepDumps) continue;
        rows[i].dump.clear();
        rows[i].tag.clear();
    }
    currentRow = 0;
}

// Makes the row current as well, so after a scan that finds three banks currentRow is 2, although
// no row is highlighted yet. The row must be below Rows, since the arrays are indexed without a
// check.
void unpk::showRow(int row, const AppendedRow& found) {
    perbk[row]->setText(found.caption);
    perbk[row]->show();
    Combo1[row]->show();
    rows[row].start = found.start;
    currentRow = row;
}

// Repaints all rows and not just the new one, so the row highlighted before goes back to plain and
// at most one is marked.
void unpk::highlightRow(int row) {
    for (int i = 0; i < Rows; ++i) {
        rows[i].highlighted = i == row;
        forms::setTextColour(perbk[i], i == row ? HighlightColour : PlainColour,
                             forms::TextColourRoles::LabelAndButton);
    }
}

int unpk::lastShownRow() const {
    int last = -1;
    for (int i = 0; i < Rows; ++i)
        if (!perbk[i]->text().isEmpty()) last = i;
    return last;
}

void unpk::ScanAppendedFile() {
    Label2->hide();
    CMDialog1.DialogTitle = QStringLiteral("Load SYSEX Appended Files");
    CMDialog1.Flags = forms::FileMustExist;
    CMDialog1.startInLastFolder();
    // Cancelling leaves the open file and its rows as they were; they are cleared only after a
    // file has been chosen.
    if (!CMDialog1.ShowOpen()) return;
    const QString path = CMDialog1.FileName;
    toolButton("addf")->setEnabled(true);
    mnuAdd->setEnabled(true);
    // A file the program uses as an automatic bank file is still opened and its banks are listed,
    // but both ways of adding to it are switched off and a notice is shown. For other files they
    // are switched on again just above, undoing what an earlier automatic file left.
    if (isAutomaticBankFile(path)) {
        toolButton("addf")->setEnabled(false);
        mnuAdd->setEnabled(false);
        ShowMessage(fileNotice(path, automaticBankFileNotice(path)), FileErrorTitle);
    }
    toolButton("savef")->setEnabled(false);
    toolButton("transmit")->setEnabled(false);
    resetRows(false);
    setWindowTitle(path);
    m_appendedFile = path;
    const std::optional<QByteArray> file = CMDialog1.readChosenFile();
    if (!file) {
        ShowMessage(path + "\n" + FileNotReadText, "Velmora");
        return;
    }
    const QList<AppendedRow> found = scanAppendedFile(*file);
    for (int row = 0; row < found.size(); ++row) {
        showRow(row, found[row]);
        rows[row].dump = found[row].dump;
        rows[row].tag = path;
    }
}

// Asks for a name until it gets one that is not an automatic bank file, or until the dialog is
// cancelled. The open file and the rows change only after the new file has been written, so a
// cancel or a failed write keeps the previous file open.
bool unpk::CreateAppendedFile() {
    mnuNew->setChecked(true);
    mnuOpen->setChecked(false);
    Label2->hide();
    QString path;
    for (;;) {
        CMDialog1.FileName.clear();
        CMDialog1.DialogTitle = QStringLiteral("Create New SYSEX Appended File");
        CMDialog1.Flags = SaveDialogFlags;
        CMDialog1.startInLastFolder();
        if (!CMDialog1.ShowSave()) return false;
        path = CMDialog1.FileName;
        if (!isAutomaticBankFile(path)) break;
        ShowMessage(fileNotice(path, SelectAgainNotice), FileErrorTitle);
    }
    // The empty file must exist on disk from here on, because AppendAndRescan reads the open file
    // before it adds a bank.
    if (!CMDialog1.writeChosenFile(QByteArray())) return false;
    toolButton("addf")->setEnabled(true);
    mnuAdd->setEnabled(true);
    toolButton("savef")->setEnabled(false);
    toolButton("transmit")->setEnabled(false);
    resetRows(false);
    setWindowTitle(path);
    m_appendedFile = path;
    showStatus(path + QStringLiteral(" created - press Add."));
    return true;
}

void unpk::AddSingleBankFile() {
    // A caption in the last row means all rows are taken. With twelve rows, adding a thirteenth
    // bank therefore begins a new appended file, as does adding when none is open yet; giving up
    // on that file gives up the adding too.
    if (!perbk[Rows - 1]->text().isEmpty() || m_appendedFile.isEmpty()) {
        if (!CreateAppendedFile()) return;
    }
    CMDialog1.FileName = QStringLiteral("*.syx");
    CMDialog1.DialogTitle = QStringLiteral("Add SYSEX Single Bank Files");
    CMDialog1.Flags = forms::FileMustExist;
    CMDialog1.startInLastFolder();
    if (!CMDialog1.ShowOpen()) return;
    const QString path = CMDialog1.FileName;
    const std::optional<QByteArray> file = CMDialog1.readChosenFile();
    if (!file) {
        ShowMessage(path + "\n" + FileNotReadText, "Velmora");
        return;
    }
    // Both refusals show the same notice and leave the open file untouched; only the title of the
    // message differs.
    const SingleBankCheck check = checkSingleBankFile(*file);
    if (check.refusal == SingleBankRefusal::WrongLength) {
        ShowMessage(fileNotice(path, NotASingleBankNotice), QString());
        return;
    }
    if (check.refusal == SingleBankRefusal::NotABank) {
        ShowMessage(fileNotice(path, NotASingleBankNotice), FileErrorTitle);
        return;
    }
    AppendAndRescan(check.dump, path);
}

void unpk::AppendAndRescan(const QByteArray& dump, const QString& addedFile) {
    // The open file is read whole and written back with the dump at its end, so a failed write keeps
    // it as it was; a file that cannot be read is not written at all.
    const std::optional<QByteArray> open = readWholeFile(m_appendedFile);
    if (!open) {
        ShowMessage(m_appendedFile + "\n" + FileNotReadText, "Velmora");
        return;
    }
    const QByteArray grown = *open + dump;
    if (!writeWholeFile(m_appendedFile, grown)) {
        ShowMessage(m_appendedFile + "\n" + FileNotWrittenText, "Velmora");
        return;
    }
    // The rescan: the rows follow the file as it is now; a row keeps the file its bank came from.
    Label2->hide();
    // Dumps and tags are kept, so rows that were there before the adding still have their origin
    // when the loop below looks for empty tags.
    resetRows(true);
    const QList<AppendedRow> found = scanAppendedFile(grown);
    for (int row = 0; row < found.size(); ++row) {
        showRow(row, found[row]);
        rows[row].dump = found[row].dump;
        if (rows[row].tag.isEmpty()) rows[row].tag = m_appendedFile;
    }
    // The last row is the added bank only if its dump ends exactly where the file ends. If 5000
    // bytes are added to a file of 20000, the last row starts at 20000 and 20000 + 5000 equals the
    // grown size, so it is tagged with the added file. If the scan ended earlier, the last row is
    // some other bank and keeps its tag.
    if (!found.isEmpty() && found.back().start + found.back().dump.size() == grown.size())
        rows[found.size() - 1].tag = addedFile;
    for (int row = 0; row < found.size(); ++row)
        perbk[row]->setToolTip(rows[row].tag);
}

// A dump that yields no names returns before the clear, leaving the list as it is. Otherwise the
// clear keeps a row that is chosen twice from listing its names twice.
void unpk::ViewContentsOfBank() {
    const QStringList names = appendedBankNames(rows[currentRow].dump);
    if (names.isEmpty()) return;
    Combo1[currentRow]->clear();
    Combo1[currentRow]->addItems(names);
}

// currentRow has to be set first, since ViewContentsOfBank takes the row from it and not from a
// parameter.
void unpk::ChooseRow(int row) {
    currentRow = row;
    ViewContentsOfBank();
    toolButton("savef")->setEnabled(true);
    toolButton("transmit")->setEnabled(true);
    highlightRow(row);
}

void unpk::OpenDestinationPanel() {
    dup->setText(startingDestination(captionBankLabel(perbk[currentRow]->text()), modelOfSetting(state().SynthModel)));
    dupa->show();
}

// destinationOfBar may give a new destination, a return of the bar to zero, or neither.
// setValue(0) emits valueChanged if the bar was elsewhere, so this method then runs again with 0
// before the outer call returns.
void unpk::duvChange(int value) {
    const DestinationStep step = destinationOfBar(value, modelOfSetting(state().SynthModel));
    if (step.destination) dup->setText(*step.destination);
    if (step.barBackToZero) duv->setValue(0);
}

bool unpk::DumpBankToSynth() {
    const QByteArray& dump = rows[currentRow].dump;
    // Only to a bank the model has: bank 3's code would reach an EX as a bank it lacks.
    const auto bankCode = destinationBankCode(dup->text(), modelOfSetting(state().SynthModel));
    // An empty row or an incomplete dump sends nothing yet returns true, because false tells
    // DumpAll to stop. The test also comes before dump[4] is read below, so that byte is known to
    // exist.
    if (!isWholeBankDump(dump)) return true;
    if (!bankCode) {
        // No destination picked for a bank the model lacks.
        showBanksNotSent({perbk[currentRow]->text()});
        return true;
    }
    showWaitPointer();
    // The stored dump stays unchanged; the message is built from it with the link's channel byte
    // and the code of the chosen bank, so one row can go to several destinations in turn.
    const QByteArray message = bankDumpForDestination(dump, link().channelByte(), *bankCode);
    const bool patch = bankDumpKindOfFunction(quint8(dump[4])) == BankDumpKind::Patch;
    const bool sent = SendBankAndTakeIn(message, patch ? PatchBankFirstPiece : 0);
    showDefaultPointer();
    dupa->hide();
    return sent;
}

void unpk::DumpAll() {
    // Every shown row of the first eleven, in order (the twelfth goes only by its own "Dump Bank To
    // WS"); the output keeps them in order on the wire. With no output the first row says so and the
    // rest are not tried. A row whose bank the model lacks is not placed elsewhere without asking: it
    // is skipped, and named afterwards.
    const WsModel model = modelOfSetting(state().SynthModel);
    QStringList skipped;
    // Shown rows follow each other from 0, so the first hidden row ends the loop.
    for (int row = 0; row < DumpAllRows && !perbk[row]->isHidden(); ++row) {
        const QString bank = captionBankLabel(perbk[row]->text());
        if (!destinationBankCode(bank, model)) {
            skipped.append(perbk[row]->text());
            continue;
        }
        currentRow = row;
        ViewContentsOfBank();
        highlightRow(row);
        // DumpBankToSynth reads its destination from this label, so the row's own bank must be
        // written here before the call. A row whose caption ends in "3" goes to bank 3, whatever
        // was picked in the panel before.
        dup->setText(bank);
        if (!DumpBankToSynth()) break;
    }
    if (!skipped.isEmpty()) showBanksNotSent(skipped);
}

void unpk::showBanksNotSent(const QStringList& rowCaptions) {
    ShowMessage(QStringLiteral("Not sent, this Wavestation has no such bank:\r\n") + rowCaptions.join(QStringLiteral("\r\n")),
                QStringLiteral("Dump All"));
}

void unpk::SaveBankToDisk() {
    // Held as a copy, so what is written does not depend on the rows while the dialog is open.
    const QByteArray dump = rows[currentRow].dump;
    if (!isWholeBankDump(dump)) return;
    QString path;
    for (;;) {
        CMDialog1.FileName.clear();
        CMDialog1.DialogTitle = QStringLiteral("Save as Single Bank File");
        CMDialog1.Flags = SaveDialogFlags;
        CMDialog1.startInLastFolder();
        if (!CMDialog1.ShowSave()) return;
        path = CMDialog1.FileName;
        // Automatic bank files are refused as targets, and the dialog comes back until another
        // name is given or it is cancelled.
        if (!isAutomaticBankFile(path)) break;
        ShowMessage(fileNotice(path, SelectAgainNotice), FileErrorTitle);
    }
    CMDialog1.writeChosenFile(dump);
}

void unpk::ReceiveEntry(int entry) {
    // QListWidget::row gives -1 for an item it does not hold, which the lower bound catches.
    if (entry < 0 || entry >= List1->count()) return;
    const QList<ReceiveListEntry> entries = receiveListEntries(modelOfSetting(state().SynthModel));
    // The entries are built afresh from the model set now, so the index is checked against them as
    // well as against the list shown. An entry with empty text asks for nothing.
    if (entry >= entries.size() || entries[entry].text.isEmpty()) return;
    showStatus(QStringLiteral("Receiving dump") + entries[entry].text);
    // Awaited while its window is up and, as every dump asked for saving, while its bytes keep coming.
    Ask({.functionBytes = QByteArray(1, char(entries[entry].request)),
         .dataBytes = QByteArray(1, char(entries[entry].bankCode)),
         .answered = SaveArrivedBank,
         .saves = true,
         .wait = RequestWait::DumpWaitWindow});
    SSPanel1->hide();
    showStatus(QString());
}

// Watches without consuming: whatever is shown or hidden here, the event goes on to the base
// class, so buttons and list still react to the mouse.
bool unpk::eventFilter(QObject* watched, QEvent* event) {
    // Before the constructor has made them the row buttons are null, and watched never is, so an
    // early event matches no row. An empty tag clears the status text.
    if (event->type() == QEvent::Enter) {
        for (int i = 0; i < Rows; ++i)
            if (watched == perbk[i]) showStatus(rows[i].tag);
    }
    // The key preview passes every event of the program through here, also while the window is
    // still being built: List1 must exist before its viewport is asked for.
    if (List1 && watched == List1->viewport() && event->type() == QEvent::MouseMove) showStatus(ReceiveListHint);
    // A press that reaches the panel itself, such as one on the margin around the list, closes it
    // without receiving anything.
    if (watched == SSPanel1 && event->type() == QEvent::MouseButtonPress) SSPanel1->hide();
    return PlayingForm::eventFilter(watched, event);
}

void ShowBankSysexManager() {
    forms().unpk->showModal();
}

} // namespace velmora
