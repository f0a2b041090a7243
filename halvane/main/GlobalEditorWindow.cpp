/*
 * Edits the global record in the shared state through bars, lists and a row of keys. The
 * constructor builds and connects the controls, onLoad fills the tuning table and subscribes to
 * global changes, and Glob_Change copies the record into the controls. In the other direction a
 * control's handler writes its one value straight into the record, so there is no apply step.
 * Glob_Change and Us_Click hold a WindowFill while they set controls, which keeps a value that is
 * only displayed from being stored as an edit. A loaded file takes the path of a received message
 * and comes back through showData.
 */
#include "halvane/main/GlobalEditorWindow.h"

#include "halvane/ControlHelpers.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/files/FileWriter.h"
#include "halvane/main/MidiSetupWindow.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/MessageWindow.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>

namespace halvane {

namespace {

// Also the origin of the Hz table: entry 0 belongs to this value, so the bar and the table must
// keep the same lowest tune.
constexpr int kTuneLowest = -50;
constexpr int kTuneHighest = 50;
constexpr int kTransposeLowest = -24;
constexpr int kTransposeHighest = 24;
constexpr int kCurveLowest = 1;
constexpr int kCurveHighest = 8;
constexpr int kScaleOffsetLimit = 99;
constexpr double kConcertPitchHz = 440.0;
// A double, so that the division by it keeps its fraction. With an int, each quotient from -50 to
// 50 would be 0 and the table would read 440.00 throughout.
constexpr double kCentsPerOctave = 1200.0;

// The keys of one octave: which notes are white, in the order they lie.
constexpr int kWhiteNotes[] = {0, 2, 4, 5, 7, 9, 11};
// A black key lies after the white key it follows; the notes with their white neighbour below.
constexpr int kBlackNotes[][2] = {{1, 0}, {3, 1}, {6, 3}, {8, 4}, {10, 5}};

const QString GlobalFileExtension = QStringLiteral("01g");

QScrollBar* makeBar(int lowest, int highest, QWidget* parent) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setRange(lowest, highest);
    // The bar clamps this to its range: the curve bars, 1 to 8, start at 1, which is the text
    // their panels are made with.
    bar->setValue(0);
    bar->setMinimumWidth(120);
    return bar;
}

QLabel* makePanel(const QString& text, QWidget* parent) {
    auto* panel = new QLabel(text, parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

QComboBox* makeList(const QStringList& items, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->addItems(items);
    return list;
}

// A list shows a stored index; one outside the list (from a damaged file) shows no entry.
void showIndex(QComboBox* list, int index) {
    list->setCurrentIndex(index < list->count() ? index : -1);
}

// A reference to the live record, so a setter called on it or an assignment to it changes the
// shared state at once.
X3GlobalRecord& global() {
    return state().X3CurrentGlobal;
}

// The channel comes from the state and not from the record that is passed in.
QByteArray currentGlobalDump(const X3GlobalRecord& record) {
    return X3PackGlobalDump(record, state().X3GlobalChannel);
}

// Open and Save as use the same dialog object, so these fields are set anew before it is shown;
// one left out would keep the value of the previous use.
void prepareDialog(X3CommonDialog& dialog, const QString& title, const QString& filter, int flags) {
    dialog.FileName.clear();
    dialog.DefaultExt = GlobalFileExtension;
    dialog.Filter = filter;
    dialog.DialogTitle = title;
    dialog.Flags = flags;
}

} // namespace

QStringList X3MasterTuneHzTable() {
    // The entries follow from equal steps in pitch, not in Hz: +10 cents is 440 * 2^(10 / 1200) =
    // 442.55 and lands at entry 60.
    QStringList table;
    for (int cents = kTuneLowest; cents <= kTuneHighest; ++cents)
        table.append(QString::number(kConcertPitchHz * std::pow(2.0, cents / kCentsPerOctave), 'f', 2));
    return table;
}

glbKorg::glbKorg() {
    setWindowTitle(QStringLiteral("Global Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* tuning = new QGridLayout();
    mtc[0] = makeBar(kTuneLowest, kTuneHighest, central);
    mtc[1] = makeBar(kTransposeLowest, kTransposeHighest, central);
    SSMst = makePanel(QStringLiteral("440.00 Hz"), central);
    mtp = makeButton(QStringLiteral("0"), central);
    tpp = makeButton(QStringLiteral("0"), central);
    tuning->addWidget(new QLabel(QStringLiteral("Master Tune"), central), 0, 0);
    tuning->addWidget(mtc[0], 0, 1);
    tuning->addWidget(mtp, 0, 2);
    tuning->addWidget(SSMst, 0, 3);
    tuning->addWidget(new QLabel(QStringLiteral("Transpose"), central), 1, 0);
    tuning->addWidget(mtc[1], 1, 1);
    tuning->addWidget(tpp, 1, 2);

    DuP = makeButton(QStringLiteral("DOWN"), central);
    acb1 = makeList(X3AssignPedalNames(), central);
    tuning->addWidget(new QLabel(QStringLiteral("Dumper Polarity"), central), 2, 0);
    tuning->addWidget(DuP, 2, 1);
    tuning->addWidget(new QLabel(QStringLiteral("Assign Pedal"), central), 3, 0);
    tuning->addWidget(acb1, 3, 1);

    vcr = makeBar(kCurveLowest, kCurveHighest, central);
    vcp = makePanel(QStringLiteral("1"), central);
    vat = makeBar(kCurveLowest, kCurveHighest, central);
    vap = makePanel(QStringLiteral("1"), central);
    tuning->addWidget(new QLabel(QStringLiteral("Velocity Curve"), central), 4, 0);
    tuning->addWidget(vcr, 4, 1);
    tuning->addWidget(vcp, 4, 2);
    tuning->addWidget(new QLabel(QStringLiteral("After Touch Curve"), central), 5, 0);
    tuning->addWidget(vat, 5, 1);
    tuning->addWidget(vap, 5, 2);
    layout->addLayout(tuning);

    auto* scales = new QHBoxLayout();
    // A scale is a type and a key, each a list, in a frame of their own.
    const auto addScale = [&](const QString& caption, QComboBox*& type, QComboBox*& key) {
        auto* frame = new QGroupBox(caption, central);
        auto* frameLayout = new QHBoxLayout(frame);
        // type and key are references to the member pointers, so the two calls below set st, stk,
        // SuSt and SuStk themselves.
        type = makeList(X3ScaleTypeNames(), frame);
        key = makeList(X3ScaleKeyNames(), frame);
        frameLayout->addWidget(type);
        frameLayout->addWidget(key);
        scales->addWidget(frame);
    };
    addScale(QStringLiteral("Main Scale Type:"), st, stk);
    addScale(QStringLiteral("Sub Scale Type:"), SuSt, SuStk);
    layout->addLayout(scales);

    // The user scale as one octave of keys: five short keys above the seven tall ones.
    auto* keys = new QGridLayout();
    keys->setSpacing(1);
    // Each white key is two columns wide, which makes 14 columns in all: position 3, note 5, takes
    // columns 6 and 7.
    for (int white = 0; white < int(std::size(kWhiteNotes)); ++white) {
        const int note = kWhiteNotes[white];
        Us[note] = makeButton(QStringLiteral("0"), central);
        Us[note]->setMinimumHeight(48);
        Us[note]->setStyleSheet(QStringLiteral("QPushButton { background: white; color: black; }"
                                               "QPushButton:checked { background: lightgray; }"));
        keys->addWidget(Us[note], 1, 2 * white, 1, 2);
    }
    // whiteBelow is a position in kWhiteNotes, not a note number. The two loops together fill the
    // 12 places of Us, which the loop after them relies on.
    for (const auto& [note, whiteBelow] : kBlackNotes) {
        Us[note] = makeButton(QStringLiteral("0"), central);
        Us[note]->setStyleSheet(QStringLiteral("QPushButton { background: black; color: white; }"
                                               "QPushButton:checked { background: dimgray; }"));
        // The key starts in the second column of its white neighbour and so lies across the join:
        // note 6 follows position 3 and takes columns 7 and 8.
        keys->addWidget(Us[note], 0, 2 * whiteBelow + 1, 1, 2);
    }
    for (int note = 0; note < kScaleNotes; ++note)
        Us[note]->setCheckable(true);
    layout->addLayout(keys);
    hus = makeBar(-kScaleOffsetLimit, kScaleOffsetLimit, central);
    layout->addWidget(hus);

    auto* buttons = new QHBoxLayout();
    Command1 = makeButton(QStringLiteral("Get"), central);
    gsen = makeButton(QStringLiteral("Send"), central);
    glod = makeButton(QStringLiteral("Open"), central);
    gsav = makeButton(QStringLiteral("Save as"), central);
    Command2 = makeButton(QStringLiteral("Default"), central);
    Command2->setToolTip(QStringLiteral("Load Default"));
    res = makeButton(QStringLiteral("Restore"), central);
    // Off until Glob_Change has made sure that there is a copy to go back to.
    res->setEnabled(false);
    gcex = makeButton(QStringLiteral("Exit"), central);
    for (QPushButton* button : {Command1, gsen, glod, gsav, Command2, res, gcex})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuExit = file->addAction(QStringLiteral("Exit"));
    mnuExit->setShortcut(QKeySequence(Qt::Key_F1));

    // The connections come after the bars have their ranges and the lists their entries, because
    // both steps can emit change signals and the handlers would write those starting values into
    // the record.
    for (int index = 0; index < 2; ++index)
        connect(mtc[index], &QScrollBar::valueChanged, this, [this, index] { mtc_Change(index); });
    connect(mtp, &QPushButton::clicked, this, &glbKorg::mtp_Click);
    connect(tpp, &QPushButton::clicked, this, &glbKorg::tpp_Click);
    connect(DuP, &QPushButton::clicked, this, &glbKorg::DuP_Click);
    connect(acb1, &QComboBox::currentIndexChanged, this, &glbKorg::acb1_Click);
    connect(st, &QComboBox::currentIndexChanged, this, &glbKorg::st_Click);
    connect(stk, &QComboBox::currentIndexChanged, this, &glbKorg::stk_Click);
    connect(SuSt, &QComboBox::currentIndexChanged, this, &glbKorg::SuSt_Click);
    connect(SuStk, &QComboBox::currentIndexChanged, this, &glbKorg::SuStk_Click);
    connect(vcr, &QScrollBar::valueChanged, this, &glbKorg::vcr_Change);
    connect(vat, &QScrollBar::valueChanged, this, &glbKorg::vat_Change);
    for (int note = 0; note < kScaleNotes; ++note)
        connect(Us[note], &QPushButton::clicked, this, [this, note] { Us_Click(note); });
    connect(hus, &QScrollBar::valueChanged, this, &glbKorg::hus_Change);
    connect(Command1, &QPushButton::clicked, this, &glbKorg::Command1_Click);
    connect(gsen, &QPushButton::clicked, this, &glbKorg::gsen_Click);
    connect(glod, &QPushButton::clicked, this, &glbKorg::glod_Click);
    connect(gsav, &QPushButton::clicked, this, &glbKorg::gsav_Click);
    connect(Command2, &QPushButton::clicked, this, &glbKorg::Command2_Click);
    connect(res, &QPushButton::clicked, this, &glbKorg::res_Click);
    connect(gcex, &QPushButton::clicked, this, &glbKorg::gcex_Click);
    connect(mnuExit, &QAction::triggered, this, &glbKorg::gcex_Click);
}

void glbKorg::onLoad() {
    // The table has to be filled before showTuneTexts runs, which leaves the Hz label alone while
    // the table is empty. Note 0 is the one the offset bar edits until a key is clicked.
    MasterTuneHzTable = X3MasterTuneHzTable();
    SelectedScaleNote = 0;
    showTuneTexts();
    forms::centreOnScreen(this);
    // A global record that arrives (after "Get", or from a file) shows at once, so no control ever
    // writes a value of the record it replaced.
    stateChanges().showDataOn(this, *this, X3StateChange::Global);
}

void glbKorg::showData() {
    Glob_Change();
}

void glbKorg::onActivate() {
    // Fills the controls again from the record, so a change made while another window was in use
    // shows even if it was not announced.
    Glob_Change();
}

// Nothing is left to store here: the handlers have already written each edit into the record.
void glbKorg::onUnload() {}

void glbKorg::Glob_Change() {
    // Has to stand before the first setValue, or the handlers would write into the record while it
    // is being shown. As they are held back, the texts beside the bars are set here as well.
    const forms::WindowFill filling(this);
    HalvaneState& s = state();
    // A copy that exists is not replaced, so a record that is loaded, received or edited later
    // does not become the one that Restore goes back to.
    if (!s.X3GlobalRestoreCopy) s.X3GlobalRestoreCopy = s.X3CurrentGlobal;
    res->setEnabled(true);
    const X3GlobalRecord& record = s.X3CurrentGlobal;
    mtc[0]->setValue(record.masterTune());
    mtc[1]->setValue(record.keyTranspose());
    showTuneTexts();
    showDamper(record.damperUp());
    showIndex(acb1, record.assignPedalFunction());
    showIndex(st, record.mainScaleType());
    showIndex(stk, record.mainScaleKey());
    showIndex(SuSt, record.subScaleType());
    showIndex(SuStk, record.subScaleKey());
    // The record counts the curves from 0 and the bar from 1, so a stored 2 shows as 3. The panel
    // takes its number from the bar, so the two agree even where the bar has clamped a stored
    // value above 7 to 8.
    vcr->setValue(record.velocityCurve() + 1);
    vcp->setText(QString::number(vcr->value()));
    vat->setValue(record.aftertouchCurve() + 1);
    vap->setText(QString::number(vat->value()));
    for (int note = 0; note < kScaleNotes; ++note)
        Us[note]->setText(QString::number(record.userScaleOffset(note)));
    // The offset bar follows the selected note, so a nudge starts from the value shown.
    hus->setValue(record.userScaleOffset(SelectedScaleNote));
}

void glbKorg::showTuneTexts() {
    // Turns the bar's value into an entry: -50 gives 0, 0 gives 50 and 50 gives 100. The test
    // below keeps an empty table from being read.
    const int tableEntry = mtc[0]->value() - kTuneLowest;
    if (tableEntry >= 0 && tableEntry < MasterTuneHzTable.size())
        SSMst->setText(MasterTuneHzTable[tableEntry] + QStringLiteral(" Hz"));
    mtp->setText(QString::number(mtc[0]->value()));
    tpp->setText(QString::number(mtc[1]->value()));
}

void glbKorg::showDamper(bool up) {
    // DuP_Click decides by this tag and not by the record, so tag and caption have to change
    // together.
    DuPTag = up ? QStringLiteral("1") : QStringLiteral("0");
    DuP->setText(X3DamperPolarityName(up ? 1 : 0));
}

void glbKorg::mtc_Change(int index) {
    showTuneTexts();
    // Each bar writes its own byte only: the other one keeps what the record holds.
    if (index == 0)
        global().setMasterTune(mtc[0]->value());
    else
        global().setKeyTranspose(mtc[1]->value());
}

void glbKorg::mtp_Click() {
    // Goes through the bar, whose change signal runs mtc_Change(0) to store the 0 and renew the
    // texts. If the bar is at 0 already, no signal comes and nothing is written.
    mtc[0]->setValue(0);
}

void glbKorg::tpp_Click() {
    mtc[1]->setValue(0);
}

void glbKorg::DuP_Click() {
    // The new polarity is the opposite of the one shown: tag "0" gives up, tag "1" gives down.
    const bool up = DuPTag == QStringLiteral("0");
    showDamper(up);
    global().setDamperUp(up);
}

void glbKorg::acb1_Click() {
    // An index of -1 means that no entry is shown, which showIndex uses for a stored value beyond
    // the list. It must not reach the record, and the four scale lists below keep the same rule.
    if (acb1->currentIndex() >= 0) global().setAssignPedalFunction(acb1->currentIndex());
}

void glbKorg::st_Click() {
    if (st->currentIndex() >= 0) global().setMainScaleType(st->currentIndex());
}

void glbKorg::stk_Click() {
    if (stk->currentIndex() >= 0) global().setMainScaleKey(stk->currentIndex());
}

void glbKorg::SuSt_Click() {
    if (SuSt->currentIndex() >= 0) global().setSubScaleType(SuSt->currentIndex());
}

void glbKorg::SuStk_Click() {
    if (SuStk->currentIndex() >= 0) global().setSubScaleKey(SuStk->currentIndex());
}

void glbKorg::vcr_Change() {
    vcp->setText(QString::number(vcr->value()));
    // Back to the record's count from 0: bar values 1 to 8 are stored as 0 to 7.
    global().setVelocityCurve(vcr->value() - 1);
}

void glbKorg::vat_Change() {
    vap->setText(QString::number(vat->value()));
    global().setAftertouchCurve(vat->value() - 1);
}

void glbKorg::Us_Click(int note) {
    if (note < 0 || note >= kScaleNotes) return;
    {
        // The offset bar only shows the key's offset: its handler would store it.
        const forms::WindowFill filling(this, {hus});
        // SelectedScaleNote still names the key chosen before. With note 4 selected and note 7
        // clicked at offset 12, a hus_Change running now would write the 12 to note 4.
        hus->setValue(Us[note]->text().toInt());
        for (QPushButton* key : Us)
            key->setChecked(false);
    }
    // The loop has released all the keys, whatever the click did to this one's own toggle, so
    // exactly one is pressed afterwards, even when the selected key is clicked again.
    Us[note]->setChecked(true);
    SelectedScaleNote = note;
}

void glbKorg::hus_Change() {
    // Key text and record change together, because Us_Click takes a key's offset from its text.
    Us[SelectedScaleNote]->setText(QString::number(hus->value()));
    global().setUserScaleOffset(SelectedScaleNote, hus->value());
}

void glbKorg::Command1_Click() {
    // This only asks. The controls change later, when the dump has arrived and showData is called.
    X3SendDumpRequest(X3RequestCode::GlobalSetup);
}

void glbKorg::gsen_Click() {
    X3SendGlobalDump();
}

void glbKorg::gsav_Click() {
    X3CommonDialog& dialog = FileX().FileDial;
    prepareDialog(dialog, QStringLiteral("Save Global Settings"),
                  QStringLiteral("Global (*.01g)|*.01g|Sysex (*.syx)|*.syx|All files (*.*)|*.*|"),
                  kX3SaveDialogFlags);
    if (!dialog.ShowSave()) return;
    // The bytes are the same whichever file type was picked in the dialog; the filter does not
    // change the format.
    WriteStringToFile(dialog.FileName, currentGlobalDump(global()));
}

void glbKorg::glod_Click() {
    X3CommonDialog& dialog = FileX().FileDial;
    prepareDialog(dialog, QStringLiteral("Load 01R Global Setting "),
                  QStringLiteral("Global Setting (*.01g)|*.01g|Sysex (*.syx)|*.syx|All files (*.*)|*.*|"),
                  kX3OpenDialogFlags);
    // The dialog comes again for every file that is no global dump, until one is or the user
    // cancels: a file of the right length with another message in it never reaches the dispatcher.
    while (dialog.ShowOpen()) {
        const X3Result<QByteArray> bytes = readFileOfExactLength(dialog.FileName, X3GlobalDump::Length);
        // A file that cannot be read ends the command, while another read error, or bytes that do
        // not unpack, brings the dialog back. The unpacked record serves only as a test and is
        // dropped.
        if (!bytes && bytes.error() == X3DataError::FileUnreadable) return;
        if (!bytes || !X3UnpackGlobalDump(*bytes)) continue;
        HalvaneState& s = state();
        // The dispatcher takes no argument, so the message has to lie in the state before the
        // call. It is removed afterwards, as it has been dealt with.
        s.X3ReceivedMessage = *bytes;
        X3DispatchSysex();
        s.X3ReceivedMessage.clear();
        return;
    }
}

void glbKorg::Command2_Click() {
    // A plain assignment announces nothing, so the controls are filled by the call below. Nothing
    // is sent, and an existing restore copy stays as it was.
    global() = X3GlobalRecord();
    Glob_Change();
}

void glbKorg::res_Click() {
    HalvaneState& s = state();
    // Without a copy the record stays as it is and nothing is sent. Otherwise the record is
    // replaced first, since the send call is given no record of its own.
    if (!s.X3GlobalRestoreCopy) return;
    s.X3CurrentGlobal = *s.X3GlobalRestoreCopy;
    Glob_Change();
    X3SendGlobalDump();
}

void glbKorg::gcex_Click() {
    unloadForm();
}

void X3ShowGlobalEditor() {
    forms().glbKorg->showForm();
}

} // namespace halvane
