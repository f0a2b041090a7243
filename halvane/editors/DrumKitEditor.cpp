/*
 * Edits the notes of one drum kit at a time, on a row of strips with sliders or in a grid of all
 * its notes. DrumKitOffset in the shared state is the entry of the edited kit's first note, and a
 * note's entry is that offset plus its number in the kit. The scroll bar HS decides which note the
 * first strip shows. A slider move or group choice goes through storeAndSend, which stores the
 * entry, sends the parameter and announces the change; pasting, exchanging and initializing store
 * entries and then show the kit anew. Menus remember the entry they were opened for, not the
 * strip.
 */
#include "halvane/editors/DrumKitEditor.h"

#include "halvane/Forms.h"
#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/editors/DrumSoundChooser.h"
#include "halvane/files/FileLoading.h"
#include "halvane/files/FileSaving.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/MidiSetupWindow.h"
#include "halvane/midi/ComputerKeyboard.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/SysexEcho.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/procedures/BankChoice.h"
#include "platform/forms/DragSeam.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "platform/forms/MenuClosing.h"
#include "platform/forms/TextColour.h"
#include "platform/forms/Twips.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace halvane {

namespace {

constexpr int kKitSize = X3DrumEntries::kKitSize;
// Two kits share a program bank, one for each kit button. An offset modulo this is 0 for the first
// button's kit and kKitSize for the second's; an offset below it belongs to the A pair.
constexpr int kPairSize = 2 * kKitSize;
// The grid's column widths in twips, and what the grid has beyond them.
constexpr int kColumnTwips[DrumS::kGridColumns] = {270, 2190, 555, 555, 555, 555, 555, 555, 555, 555, 270};
constexpr int kGridExtraTwips = 360;
// A left press this near the grid's left edge drags the note towards the drum sound library.
constexpr int kDragEdgeTwips = 300;
// In octaves. The correction changes the key a strip names and auditions, never the key stored in
// the entry.
constexpr int kHighestOctaveCorrection = 2;

const QColor DarkBlue(0x00, 0x00, 0xC0);
const QColor Grey(0x80, 0x80, 0x80);
const QColor Silver(0xC0, 0xC0, 0xC0);

HalvaneState& st() {
    return state();
}

X3DrumEntries& entries() {
    return state().drumEntries;
}

// Each range passed here contains 0, so the starting value is never moved to a limit. The change
// handlers are connected later, in buildStrips, so setting it here stores and sends nothing.
QSlider* makeSlider(int lowest, int highest, const QString& tip, QWidget* parent) {
    auto* slider = new QSlider(Qt::Vertical, parent);
    slider->setRange(lowest, highest);
    slider->setValue(0);
    slider->setToolTip(tip);
    slider->setMinimumHeight(90);
    return slider;
}

// A value label just wide enough for the widest value its slider gives, in the strip's font.
QLabel* makeValueLabel(QWidget* parent, const QString& widest) {
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 6);
    return label;
}

} // namespace

const QString X3DrumNoteDragFormat = QStringLiteral("application/x-halvane-drum-note");

// The entry travels as plain decimal text, so entry 67 becomes the two bytes "67".
// X3DrumNoteDragEntry compares what it receives with this very output, so a change of form here
// changes what it accepts.
QByteArray X3DrumNoteDragData(int entry) {
    return QByteArray::number(entry);
}

// Gives the entry a drag carries, or nothing. The bytes "05" read as 5, but 5 is written as "5",
// so the comparison refuses them; empty data, which a drag from outside a note carries, already
// fails as a number.
std::optional<int> X3DrumNoteDragEntry(const QByteArray& data) {
    bool ok = false;
    const int entry = data.toInt(&ok);
    // Only the form the editor writes: no sign, blanks or leading zeros.
    if (!ok || entry < 0 || entry >= X3DrumEntries::kEntryCount || X3DrumNoteDragData(entry) != data)
        return std::nullopt;
    return entry;
}

// Draws a small loudspeaker on a transparent ground: a box at the left and a cone widening to the
// right. The painter is ended before the pixmap is handed out, as a pixmap must not be copied
// while it is painted on.
QPixmap X3DrumAuditionPicture() {
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    painter.drawRect(1, 4, 3, 4);
    const QPointF cone[] = {{4, 4}, {8, 1}, {8, 11}, {4, 8}};
    painter.drawPolygon(cone, 4);
    painter.end();
    return picture;
}

// Sends note on and note off back to back, so nothing has to be remembered for a later release,
// unlike the strips' audition button. It plays the key as stored, without the octave correction
// the strips add.
void X3AuditionDrumNote(int entry) {
    const int key = X3DrumNote::fromEntry(entries().entry(entry)).key;
    if (entry < 0 || entry >= X3DrumEntries::kEntryCount || key > 127) return;
    // The mask keeps the channel within the 0 to 15 a MIDI status byte can hold; 16 would become
    // 0.
    const int channel = st().X3PlayChannel & 0x0F;
    X3SendChannelMessage(X3NoteOn(channel, key, X3NoteOnVelocity(st().X3PlayVelocity)));
    X3SendChannelMessage(X3NoteOff(channel, key));
}

namespace {

// The parameters the strip sliders edit, in the order their change handlers are wired.
constexpr int kSliderParameters[] = {X3DrumParameter::Level, X3DrumParameter::Decay, X3DrumParameter::Tune,
                                     X3DrumParameter::Pan,   X3DrumParameter::SendC, X3DrumParameter::SendD};

} // namespace

// ---- One strip ----

X3DrumStrip::X3DrumStrip(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    // A point smaller and closely packed, six strips and the note list fit a usual screen's width.
    QFont small = font();
    // The smaller font must be set before the children are made: they inherit it, and
    // makeValueLabel measures its text in the font the label has at that moment.
    small.setPointSizeF(small.pointSizeF() - 1);
    setFont(small);
    heading = new QLabel(QStringLiteral("00"), this);
    heading->setAlignment(Qt::AlignCenter);
    Drnm = new X3ClickPanel(QString(), this);
    Drnm->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    NoteNo = new QLabel(this);
    NoteNo->setAlignment(Qt::AlignCenter);
    Exc = new X3ClickPanel(X3DrumGroupNames().first(), this);
    Exc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Exc->setAlignment(Qt::AlignCenter);
    Exc->setToolTip(QStringLiteral("Drum Exclusive Setting"));
    SSND = new QPushButton(QStringLiteral("A"), this);
    SSND->setAutoDefault(false);
    // Without focus the button cannot be pressed from the keyboard, and a click on it leaves the
    // focus where it was.
    SSND->setFocusPolicy(Qt::NoFocus);
    Level = makeSlider(-kX3DrumLevelLimit, kX3DrumLevelLimit, QStringLiteral("Output Level"), this);
    Decy = makeSlider(-kX3DrumLevelLimit, kX3DrumLevelLimit, QStringLiteral("Decay Level"), this);
    Tune = makeSlider(-kX3DrumTuneLimit, kX3DrumTuneLimit, QStringLiteral("Tune"), this);
    PanS = makeSlider(0, kX3DrumPanHighest, QStringLiteral("Pan"), this);
    SendC = makeSlider(0, kX3DrumSendHighest, QStringLiteral("Send C"), this);
    SendD = makeSlider(0, kX3DrumSendHighest, QStringLiteral("Send D"), this);
    LevelP = makeValueLabel(this, QStringLiteral("-99"));
    DecyP = makeValueLabel(this, QStringLiteral("-99"));
    TuneP = makeValueLabel(this, QStringLiteral("-120"));
    PanP = makeValueLabel(this, QStringLiteral("CNT"));
    SendPC = makeValueLabel(this, QStringLiteral("9"));
    SendPD = makeValueLabel(this, QStringLiteral("9"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setHorizontalSpacing(1);
    layout->addWidget(heading, 0, 0, 1, 6);
    layout->addWidget(Drnm, 1, 0, 1, 6);
    layout->addWidget(NoteNo, 2, 0, 1, 3);
    layout->addWidget(Exc, 2, 3, 1, 3);
    // The captions stand in the order of kSliderParameters, since one column index picks the
    // caption, the slider and the value label. Reordering one list alone would put captions over
    // the wrong sliders.
    const QStringList captions = {QStringLiteral("Lev"), QStringLiteral("Dec"), QStringLiteral("Tun"),
                                  QStringLiteral("Pan"), QStringLiteral("C"),   QStringLiteral("D")};
    for (int column = 0; column < 6; ++column) {
        auto* caption = new QLabel(captions[column], this);
        caption->setAlignment(Qt::AlignCenter);
        layout->addWidget(caption, 3, column);
        layout->addWidget(slider(kSliderParameters[column]), 4, column, Qt::AlignHCenter);
        layout->addWidget(valueLabel(kSliderParameters[column]), 5, column);
    }
    layout->addWidget(SSND, 6, 0, 1, 6);
}

// Gives null for a parameter without a slider, such as Group. The callers here pass values from
// kSliderParameters and use the result unchecked, so a parameter added to that list needs a case
// here and in valueLabel.
QSlider* X3DrumStrip::slider(int parameter) const {
    switch (parameter) {
    case X3DrumParameter::Level: return Level;
    case X3DrumParameter::Decay: return Decy;
    case X3DrumParameter::Tune: return Tune;
    case X3DrumParameter::Pan: return PanS;
    case X3DrumParameter::SendC: return SendC;
    case X3DrumParameter::SendD: return SendD;
    default: return nullptr;
    }
}

QLabel* X3DrumStrip::valueLabel(int parameter) const {
    switch (parameter) {
    case X3DrumParameter::Level: return LevelP;
    case X3DrumParameter::Decay: return DecyP;
    case X3DrumParameter::Tune: return TuneP;
    case X3DrumParameter::Pan: return PanP;
    case X3DrumParameter::SendC: return SendPC;
    case X3DrumParameter::SendD: return SendPD;
    default: return nullptr;
    }
}

// ---- The window ----

DrumS::DrumS() {
    setWindowTitle(QStringLiteral("Drum Kit Edit"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* top = new QHBoxLayout();
    for (int button = 0; button < 2; ++button) {
        SSPanel1[std::size_t(button)] =
            new X3ClickPanel(button == 0 ? QStringLiteral("D-KIT A1") : QStringLiteral("D-KIT A2"), central, true);
        X3ClickPanel* panel = SSPanel1[std::size_t(button)];
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(2);
        panel->setAlignment(Qt::AlignCenter);
        panel->setMinimumWidth(90);
        connect(panel, &X3ClickPanel::clicked, this, [this, button] { SSPanel1_Click(button * kKitSize); });
        top->addWidget(panel);
    }
    KitNote = new QLabel(QStringLiteral("To edit Drum Kits A1 and A2 - switch to Prog Bank A\n"
                                        "To edit Drum Kits B1 and B2 - switch to Prog Bank B"),
                         central);
    top->addWidget(KitNote, 1);
    OctCor = new QLabel(QStringLiteral("0 Oct"), central);
    corV = new QScrollBar(Qt::Horizontal, central);
    corV->setRange(0, kHighestOctaveCorrection);
    corV->setFixedWidth(60);
    DrNot = new QLabel(central);
    DrNot->setMinimumWidth(40);
    top->addWidget(OctCor);
    top->addWidget(corV);
    top->addWidget(DrNot);
    layout->addLayout(top);

    auto* body = new QHBoxLayout();
    DrumList = new QListWidget(central);
    DrumList->setFixedWidth(170);
    DrumList->setUniformItemSizes(true);
    body->addWidget(DrumList);

    // Row 0 holds the headings as ordinary cells, the table's own headers being hidden, so note n
    // stands in row n + 1. The methods that turn rows into entries subtract that 1.
    GridX = new QTableWidget(kKitSize + 1, kGridColumns, central);
    GridX->horizontalHeader()->hide();
    GridX->verticalHeader()->hide();
    // The style's smallest section size could widen the narrow first and last columns, so that
    // limit is lowered before the widths are set.
    GridX->horizontalHeader()->setMinimumSectionSize(1);
    GridX->verticalHeader()->setDefaultSectionSize(GridX->fontMetrics().height() + 4);
    GridX->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridX->setSelectionMode(QAbstractItemView::NoSelection);
    // Adds up in twips and converts the sum once: 7170 for the columns and 360 beyond them make
    // 7530 twips.
    int gridWidth = kGridExtraTwips;
    for (int column = 0; column < kGridColumns; ++column) {
        GridX->setColumnWidth(column, forms::twipsToPixels(kColumnTwips[column]));
        gridWidth += kColumnTwips[column];
    }
    GridX->setMinimumWidth(forms::twipsToPixels(gridWidth));
    // Mouse presses in a table arrive at its viewport, not at the table itself, so the filter has
    // to sit there.
    GridX->viewport()->installEventFilter(this);
    body->addWidget(GridX, 1);

    StripArea = new QWidget(central);
    // buildStrips adds its row to this layout, so the layout must exist before the call. The
    // scroll bar is added after it and so lies below the strips.
    auto* stripLayout = new QVBoxLayout(StripArea);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    buildStrips(StripArea);
    HS = new QScrollBar(Qt::Horizontal, StripArea);
    // The bar runs up to the last note, not to the last full row of strips. At its end the first
    // strip shows the last note and the others are hidden.
    HS->setRange(0, kKitSize - 1);
    stripLayout->addWidget(HS);
    body->addWidget(StripArea, 1);
    layout->addLayout(body, 1);
    setCentralWidget(central);

    buildMenus();

    // Connected once the ranges are set and the strips exist: HS_Change writes the shared state
    // and goes through all of DrumH, so it must not run on a half-built window.
    connect(HS, &QScrollBar::valueChanged, this, [this] { HS_Change(); });
    connect(corV, &QScrollBar::valueChanged, this, [this] { corV_Change(); });
    // Every click on a note moves the strips to it, also on the note already selected after the
    // strips were paged away from it.
    forms::onEntryChosen(DrumList, [this](int) { DrumList_Click(); });
    connect(GridX, &QTableWidget::cellClicked, this, [this](int row, int column) { GridX_Click(row, column); });
    connect(GridX, &QTableWidget::currentCellChanged, this, [this](int row, int column, int before, int beforeColumn) {
        // A cell can lack an item: there is no cell before the first choice, and the corner left
        // of the headings is never filled. Hence both lookups are tested for null.
        if (QTableWidgetItem* left = GridX->item(before, beforeColumn)) left->setBackground(Silver);
        if (QTableWidgetItem* entered = GridX->item(row, column)) entered->setBackground(Grey);
    });
    resize(900, 480);
}

void DrumS::buildStrips(QWidget* parent) {
    auto* row = new QHBoxLayout();
    for (int strip = 0; strip < kStripCount; ++strip) {
        auto* drumStrip = new X3DrumStrip(parent);
        DrumH[std::size_t(strip)] = drumStrip;
        row->addWidget(drumStrip);
        // The lambdas take the strip's index and not its note, because the note under a strip
        // changes with scrolling; the handlers ask stripNote when they run.
        for (const int parameter : kSliderParameters)
            connect(drumStrip->slider(parameter), &QSlider::valueChanged, this,
                    [this, strip, parameter] { stripSlider_Change(strip, parameter); });
        connect(drumStrip->Drnm, &X3ClickPanel::clicked, this, [this, strip] { Drnm_Click(strip); });
        connect(drumStrip->Exc, &X3ClickPanel::clicked, this, [this, strip] { Exc_Click(strip); });
        // Press and release are handled apart, so the note sounds for as long as the button is
        // held.
        connect(drumStrip->SSND, &QPushButton::pressed, this, [this, strip] { SSND_MouseDown(strip); });
        connect(drumStrip->SSND, &QPushButton::released, this, [this, strip] { SSND_MouseUp(strip); });
        // A right press on the strip or one of its value labels opens the note menu.
        drumStrip->installEventFilter(this);
        for (const int parameter : kSliderParameters)
            drumStrip->valueLabel(parameter)->installEventFilter(this);
    }
    // Relies on the parent having a QVBoxLayout already; the cast is not checked.
    static_cast<QVBoxLayout*>(parent->layout())->addLayout(row, 1);
}

void DrumS::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuLoad = file->addAction(QStringLiteral("&Load Drum Kit"));
    mnuSave = file->addAction(QStringLiteral("&Save Drum Kit"));
    mnuIK = file->addAction(QStringLiteral("Initialize Kit"));
    file->addSeparator();
    mnuExit = file->addAction(QStringLiteral("E&xit"));
    mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuCK = mnuEdit->addAction(QStringLiteral("&Copy Kit"));
    mnuPK = mnuEdit->addAction(QStringLiteral("&Paste Kit"));
    QMenu* midi = menuBar()->addMenu(QStringLiteral("&Midi"));
    mnuRec = midi->addAction(QStringLiteral("Receive Drum Kits"));
    mnuTra = midi->addAction(QStringLiteral("Transmit Drum Kits"));
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    mnuList = view->addAction(QStringLiteral("&List"));
    mnuCont = view->addAction(QStringLiteral("&Controls"));
    mnuInst = menuBar()->addAction(QStringLiteral("&Instrument Lib"));

    mnuEXCL = new QMenu(this);
    // An item's index is the group number that mnuExc_Click stores, so the order of
    // X3DrumGroupNames must match the group values.
    for (int group = 0; group < kX3DrumGroupCount; ++group) {
        mnuExc[std::size_t(group)] = mnuEXCL->addAction(X3DrumGroupNames()[group]);
        mnuExc[std::size_t(group)]->setCheckable(true);
        connect(mnuExc[std::size_t(group)], &QAction::triggered, this, [this, group] { mnuExc_Click(group); });
    }
    mnuE2 = new QMenu(this);
    mnuCDS = mnuE2->addAction(QStringLiteral("&Copy Drum Sound"));
    mnuPDS = mnuE2->addAction(QStringLiteral("&Paste Drum Sound"));
    mnuExch = mnuE2->addAction(QStringLiteral("&Exchange"));
    mnuPTL = mnuE2->addAction(QStringLiteral("Paste To Librarian"));
    mnuPTL->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    // The shortcut works while the menu is closed too, on the note the menu last served.
    addAction(mnuPTL);

    connect(mnuLoad, &QAction::triggered, this, [this] { mnuLoad_Click(); });
    connect(mnuSave, &QAction::triggered, this, [this] { mnuSave_Click(); });
    connect(mnuIK, &QAction::triggered, this, [this] { mnuIK_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { unloadForm(); });
    // Whether a kit can be pasted is decided anew each time the menu opens, as the clipboard lies
    // in the shared state.
    connect(mnuEdit, &QMenu::aboutToShow, this, [this] { mnuPK->setEnabled(!st().DrumKitClipboard.isEmpty()); });
    connect(mnuCK, &QAction::triggered, this, [this] { mnuCK_Click(); });
    connect(mnuPK, &QAction::triggered, this, [this] { mnuPK_Click(); });
    connect(mnuRec, &QAction::triggered, this, [this] { mnuRec_Click(); });
    connect(mnuTra, &QAction::triggered, this, [this] { mnuTra_Click(); });
    connect(mnuList, &QAction::triggered, this, [this] { mnuList_Click(); });
    connect(mnuCont, &QAction::triggered, this, [this] { mnuCont_Click(); });
    connect(mnuInst, &QAction::triggered, this, [] { forms().DrLib->showForm(); });
    connect(mnuCDS, &QAction::triggered, this, [this] { mnuCDS_Click(); });
    connect(mnuPDS, &QAction::triggered, this, [this] { mnuPDS_Click(); });
    connect(mnuExch, &QAction::triggered, this, [this] { mnuExch_Click(); });
    connect(mnuPTL, &QAction::triggered, this, [this] { mnuPTL_Click(); });
}

void DrumS::onLoad() {
    st().WindowLoadedFlags[X3WindowEntry::DrumS] = 1;
    // Every entry is 7 bytes already: X3DrumEntries keeps no other length.
    Set_Bar(0);
    GridX->hide(); // the strips first
    HS_Change();
    stateChanges().showDataOn(this, *this,
                              X3StateChange::DrumKits | X3StateChange::DrumStrips | X3StateChange::CardNames);
    // The note menu and the group menu act on the notes they were opened for (the note menu's
    // "&Exchange" on the note copied too): when a drum kits dump replaces one of them while the
    // menu is open, the menu closes rather than act on data it was not opened on.
    forms::closeWhenNamedItemReplaced(stateChanges(), mnuE2, X3StateChange::DrumKits, [this] {
        return entries().entry(m_menuEntry) + entries().entry(m_exchangeFirst);
    });
    forms::closeWhenNamedItemReplaced(stateChanges(), mnuEXCL, X3StateChange::DrumKits,
                                      [this] { return entries().entry(m_groupEntry); });
}

// Fills the controls that depend on the kit from the shared state, without changing the entries.
// It may run at any time after loading, as it keeps the scroll position and the picked note.
void DrumS::showData() {
    const forms::WindowFill filling(this);
    setProperty("Tag", QString::number(st().DrumKitOffset));
    showKitButtons();
    fillDrumList();
    showCurrentView();
}

void DrumS::onActivate() {
    X3SendModeChange(X3ModeByte::DrumKit);
    // The program bank may have changed while another window was active, so the kit is chosen anew
    // to bring the A or B pair in line with it.
    reselectKit();
}

void DrumS::onUnload() {
    // A window closed with the audition button still held gets no release, so the note off is sent
    // here. The exchange clears the note in the same step, so a later release finds nothing to
    // end.
    const X3SoundingNote sounding = std::exchange(m_auditionNote, X3SoundingNote{});
    if (sounding.sounding()) X3SendChannelMessage(X3NoteOff(sounding.channel, sounding.note));
    // The sound chooser serves this window's strips: it goes with it.
    if (forms().DrumSel.isLoaded()) forms().DrumSel.unload();
    st().WindowLoadedFlags[X3WindowEntry::DrumS] = 0;
}

void DrumS::Activate_Form(int index) {
    // Another kit is edited: the windows that show the kits follow, this one among them.
    X3ChooseDrumKit(index);
}

// Both buttons and their captions follow from the offset alone. With an offset of 3 * kKitSize the
// remainder is kKitSize, so the second button is sunk, and as the offset is not below kPairSize
// the captions are those of the B pair: the marked kit is B2.
void DrumS::showKitButtons() {
    const int index = st().DrumKitOffset;
    const int marked = index % kPairSize;
    for (int button = 0; button < 2; ++button) {
        X3ClickPanel* panel = SSPanel1[std::size_t(button)];
        const bool isMarked = button * kKitSize == marked;
        forms::setTextColour(panel, isMarked ? DarkBlue : QColor(Qt::black));
        const QFrame::Shadow shadow = isMarked ? QFrame::Sunken : QFrame::Raised;
        if (panel->frameShadow() != shadow) panel->setFrameShadow(shadow);
    }
    const bool pairA = index < kPairSize;
    SSPanel1[0]->setText(pairA ? QStringLiteral("D-KIT A1") : QStringLiteral("D-KIT B1"));
    SSPanel1[1]->setText(pairA ? QStringLiteral("D-KIT A2") : QStringLiteral("D-KIT B2"));
}

// Writes the headings into one row, starting at column 1 because the note number column has none;
// heading 0 therefore belongs to column 1. The table owns the items and deletes those they
// replace.
void DrumS::Set_Bar(int row) {
    if (row < 0 || row >= GridX->rowCount()) return;
    const QStringList& headings = X3DrumGridHeadings();
    for (int column = 1; column < kGridColumns; ++column) {
        auto* cell = new QTableWidgetItem(headings[column - 1]);
        cell->setForeground(DarkBlue);
        cell->setTextAlignment(Qt::AlignCenter);
        GridX->setItem(row, column, cell);
    }
}

// Fills a row for each note of the edited kit with fresh items; setItem hands them to the table,
// which deletes the old ones. Texts are shifted by one against the columns, as column 0 holds the
// note number, and the last column has a picture in place of text.
void DrumS::Disp_Drum_Kit() {
    const X3NameTables& names = st().nameTables;
    const QIcon picture(X3DrumAuditionPicture());
    for (int note = 0; note < kKitSize; ++note) {
        const int row = note + 1;
        const QStringList texts = X3DrumGridTexts(names, entries().entry(st().DrumKitOffset + note));
        auto* number = new QTableWidgetItem(QString::number(note));
        number->setForeground(DarkBlue);
        number->setTextAlignment(Qt::AlignCenter);
        GridX->setItem(row, 0, number);
        for (int column = 1; column < kAuditionColumn; ++column) {
            auto* cell = new QTableWidgetItem(texts[column - 1]);
            cell->setTextAlignment(column == 1 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter));
            if (column == 2) cell->setForeground(Grey);
            GridX->setItem(row, column, cell);
        }
        auto* audition = new QTableWidgetItem(picture, QString());
        GridX->setItem(row, kAuditionColumn, audition);
    }
}

// The list has kKitSize lines whatever the kit, so the row read before the fill names the same
// note number afterwards, also when another kit was chosen. Before the first fill the row is -1,
// and the first strip's note is taken.
void DrumS::fillDrumList() {
    const X3NameTables& names = st().nameTables;
    const forms::WindowFill quiet(this, {DrumList});
    // The note the user picked stays picked; the strips may have scrolled away from it since.
    const int picked = DrumList->currentRow();
    QStringList lines;
    for (int note = 0; note < kKitSize; ++note)
        lines.append(X3DrumListLine(names, note, entries().entry(st().DrumKitOffset + note)));
    // Lines renamed in place: only a line that changed is drawn again.
    forms::showEntries(DrumList, lines);
    // A list without a current line takes its first one when it gets the focus, which would move
    // the strips back to note 0.
    DrumList->setCurrentRow(picked >= 0 ? picked : HS->value());
}

// Fills the view on screen and leaves the other as it was, possibly behind the data. That is why
// mnuList_Click and mnuCont_Click fill their view themselves when switching.
void DrumS::showCurrentView() {
    if (gridShown())
        Disp_Drum_Kit();
    else
        showStrips();
}

bool DrumS::gridShown() const {
    // isHidden tells whether the grid itself was hidden. isVisible would also be false while the
    // window is not on screen, and the wrong view would be filled then.
    return !GridX->isHidden();
}

// Keeps the chosen button, first or second, and takes the pair from the current program bank.
// Pasting, initializing and loading a kit call it as well, so that the windows showing the kits
// follow the new entries.
void DrumS::reselectKit() {
    Activate_Form(X3DrumKitOfButton(st().DrumKitOffset % kPairSize, st().CurrentProgramBank));
}

// The argument is the kit's place within its pair, 0 or kKitSize, and not the button's index; the
// constructor multiplies it already.
void DrumS::SSPanel1_Click(int button) {
    Activate_Form(X3DrumKitOfButton(button, st().CurrentProgramBank));
}

// Gives the note number within the kit, or -1 for a strip beyond the last note. With HS at
// kKitSize - 1, strip 0 has the last note and strip 1 would need note kKitSize, so it gets -1.
// Callers must test for that before adding the kit's offset.
int DrumS::stripNote(int strip) const {
    const int note = HS->value() + strip;
    return strip >= 0 && strip < kStripCount && note < kKitSize ? note : -1;
}

void DrumS::HS_Change() {
    // The first note is stored before the change is announced, as whoever follows the announcement
    // reads it from the shared state.
    st().DrumStripFirstNote = HS->value();
    showStrips();
    // The sound chooser serves a strip: scrolled, the strip shows another note, which the chooser
    // shows and its pick edits.
    stateChanges().changed(X3StateChange::DrumStrips, this);
}

void DrumS::showStrips() {
    const X3NameTables& names = st().nameTables;
    HalvaneState& s = st();
    // The strips' sliders only show their notes: each value label is written here. Only what
    // changes is drawn again (a dump of the kits shows every strip anew, mostly unchanged).
    const forms::WindowFill filling(this);
    // The fill object above has to outlive this loop: a setValue that reached stripSlider_Change
    // would store and send the shown value as though the user had moved the slider.
    for (int strip = 0; strip < kStripCount; ++strip) {
        X3DrumStrip& drumStrip = *DrumH[std::size_t(strip)];
        const int note = stripNote(strip);
        drumStrip.setVisible(note >= 0);
        if (note < 0) continue;
        const X3DrumNote fields = X3DrumNote::fromEntry(entries().entry(note + s.DrumKitOffset));
        drumStrip.heading->setText(X3DrumNoteNumberText(note));
        drumStrip.Drnm->setText(X3DrumSoundName(names, fields.soundIndex()));
        // The strip whose sound the active sound chooser picks stands out.
        QFont nameFont = drumStrip.Drnm->font();
        nameFont.setBold(s.DrumChooserActive && strip == s.DrumChooserStrip);
        if (nameFont != drumStrip.Drnm->font()) drumStrip.Drnm->setFont(nameFont);
        // Keeps the corrected key for SSND_MouseDown. A stored key 60 with a correction of 2 gives
        // 84; a stored key 120 gives 144, which lies beyond MIDI's 127 and is not played.
        drumStrip.SSNDTag = fields.key + 12 * corV->value();
        drumStrip.NoteNo->setText(X3DrumKeyName(names, drumStrip.SSNDTag));
        drumStrip.Exc->setText(X3NameAt(X3DrumGroupNames(), fields.group));
        drumStrip.ExcTag = fields.group;
        for (const int parameter : kSliderParameters) {
            drumStrip.slider(parameter)->setValue(X3DrumParameterValue(fields, parameter));
            // Must follow setValue, as the label's text is read back from the slider. A stored
            // value outside the slider's range is therefore shown as the nearest limit.
            showValueLabel(strip, parameter);
        }
    }
}

void DrumS::corV_Change() {
    OctCor->setText(QString::number(corV->value()) + QStringLiteral(" OCT"));
    // Each strip's key depends on the correction, so all strips are shown anew by the scroll
    // handler, although the position stays.
    HS_Change();
}

void DrumS::DrumList_Click() {
    // Setting HS to the value it already has emits no change, so a click on the note in the first
    // strip moves nothing. A row of -1 means the list has no current line.
    if (DrumList->currentRow() >= 0) HS->setValue(DrumList->currentRow());
}

void DrumS::showValueLabel(int strip, int parameter) {
    const X3DrumStrip& drumStrip = *DrumH[std::size_t(strip)];
    const int value = drumStrip.slider(parameter)->value();
    drumStrip.valueLabel(parameter)->setText(parameter == X3DrumParameter::Pan
                                                 ? X3DrumPanName(st().nameTables, value)
                                                 : QString::number(value));
}

// Handles a slider the user moves: the label follows first, then the value goes into the entry of
// the note the strip shows at that moment.
void DrumS::stripSlider_Change(int strip, int parameter) {
    showValueLabel(strip, parameter);
    const int note = stripNote(strip);
    if (note < 0) return;
    storeAndSend(note + st().DrumKitOffset, parameter, DrumH[std::size_t(strip)]->slider(parameter)->value());
}

// The entry is counted over all kits: note 5 of the second kit is kKitSize + 5. The value is
// stored before the change is announced, so that listeners read the new entry. Controls of this
// window that need redrawing are left to the callers.
void DrumS::storeAndSend(int entry, int parameter, int value) {
    entries().setEntry(entry, X3SetDrumParameter(entries().entry(entry), parameter, value));
    X3SendDrumParameter(entry, parameter, value);
    tellKitEdited();
}

void DrumS::tellKitEdited() {
    stateChanges().changed(X3StateChange::DrumKits, this);
}

void DrumS::Exc_Click(int strip) {
    const int note = stripNote(strip);
    if (note < 0) return;
    // Like the note menu, the group menu serves the note it was opened for, whatever kit the strips
    // show by the time a group is chosen.
    m_groupEntry = note + st().DrumKitOffset;
    const int group = DrumH[std::size_t(strip)]->ExcTag;
    // setChecked emits toggled but not triggered, so marking the current group does not run
    // mnuExc_Click and stores nothing.
    for (int item = 0; item < kX3DrumGroupCount; ++item)
        mnuExc[std::size_t(item)]->setChecked(item == group);
    mnuEXCL->setActiveAction(mnuExc[std::size_t(group & 7)]);
    mnuEXCL->popup(QCursor::pos());
}

// Acts on the entry Exc_Click remembered. Choosing the group already set is stored and sent again;
// the click's own toggling of the check mark does no harm, as Exc_Click sets all marks before the
// menu next opens.
void DrumS::mnuExc_Click(int group) {
    if (group < 0 || group >= kX3DrumGroupCount) return;
    storeAndSend(m_groupEntry, X3DrumParameter::Group, group);
    showStrips();
}

void DrumS::Drnm_Click(int strip) {
    if (stripNote(strip) < 0) return;
    // Set before the announcement and before showStrips, as showStrips compares each strip with it
    // to decide which name is bold.
    st().DrumChooserStrip = strip;
    // Already up, the chooser is not activated again: it shows the strip it serves now all the same,
    // and so do the strips here.
    stateChanges().changed(X3StateChange::DrumStrips, this);
    showStrips();
    forms().DrumSel->showForm();
}

void DrumS::SSND_MouseDown(int strip) {
    if (stripNote(strip) < 0) return;
    const int key = DrumH[std::size_t(strip)]->SSNDTag;
    // While a note sounds no second one is started, since m_auditionNote has room for one and the
    // first would lose its note off.
    if (key < 0 || key > 127 || m_auditionNote.sounding()) return;
    const int channel = st().X3PlayChannel & 0x0F;
    X3SendChannelMessage(X3NoteOn(channel, key, X3NoteOnVelocity(st().X3PlayVelocity)));
    // The channel is remembered with the key, so the note off matches its note on even if the play
    // channel, the octave or the scroll position changes while the button is held.
    m_auditionNote = {channel, key};
    DrNot->setText(X3DrumKeyName(st().nameTables, key));
}

void DrumS::SSND_MouseUp(int) {
    // The note that sounds ends, whatever the strip shows meanwhile.
    const X3SoundingNote sounding = std::exchange(m_auditionNote, X3SoundingNote{});
    if (sounding.sounding()) X3SendChannelMessage(X3NoteOff(sounding.channel, sounding.note));
    DrNot->clear();
}

void DrumS::GridX_Click(int row, int column) {
    // Column and row are tested so that a click on the heading picture's column or another cell
    // stays silent. Row 3 plays note 2.
    if (column != kAuditionColumn || row < 1 || row > kKitSize) return;
    X3AuditionDrumNote(st().DrumKitOffset + row - 1);
}

// Prepares the note menu for one entry without opening it; eventFilter pops it up afterwards.
// Captions show note numbers within the edited kit, while the members keep entries counted over
// all kits, so a later change of kit does not redirect the menu's actions.
void DrumS::openNoteMenu(int entry, bool fromStrip) {
    if (entry < 0 || entry >= X3DrumEntries::kEntryCount) return;
    const int offset = st().DrumKitOffset;
    m_menuEntry = entry;
    m_menuFromStrip = fromStrip;
    mnuCDS->setText((fromStrip ? QStringLiteral("&Copy Drum Sound  ") : QStringLiteral("&Copy Drum Sound ")) +
                    QString::number(entry - offset));
    m_exchangeSecond = entry;
    mnuExch->setText(QStringLiteral("&Exchange %1 <> %2").arg(m_exchangeFirst - offset).arg(m_exchangeSecond - offset));
    mnuPDS->setEnabled(!st().DrumSoundClipboard.isEmpty());
    mnuPTL->setEnabled(st().WindowLoadedFlags[X3WindowEntry::DrLib] == 1);
}

void DrumS::mnuCDS_Click() {
    // The note last copied becomes the first partner of an exchange; the second is the note the
    // menu is next opened on.
    m_exchangeFirst = m_menuEntry;
    st().DrumSoundClipboard = entries().entry(m_menuEntry);
    // Takes the number out of the copy caption: "&Copy Drum Sound " is 17 characters long, so what
    // follows is the note number, with a leading blank when the menu came from a strip. A change
    // of that caption needs a new count here.
    mnuPDS->setText(QStringLiteral("&Paste Drum Sound ") + mnuCDS->text().mid(17));
}

void DrumS::mnuPDS_Click() {
    if (st().DrumSoundClipboard.isEmpty()) return;
    // Stores the sound without a parameter message; storeAndSend sends those for slider moves and
    // group choices.
    entries().setEntry(m_menuEntry, X3PasteDrumSound(entries().entry(m_menuEntry), st().DrumSoundClipboard));
    showData();
    tellKitEdited();
}

void DrumS::mnuExch_Click() {
    // Both new entries are worked out before either is written. Writing the first too early would
    // lose the sound the second is to receive.
    const auto [first, second] =
        X3ExchangeDrumSounds(entries().entry(m_exchangeFirst), entries().entry(m_exchangeSecond));
    entries().setEntry(m_exchangeFirst, first);
    entries().setEntry(m_exchangeSecond, second);
    showData();
    tellKitEdited();
}

void DrumS::mnuPTL_Click() {
    // The shortcut arrives here without openNoteMenu having refreshed the item's enabled state, so
    // the library window is checked again. Copying first also replaces the sound clipboard and the
    // first partner of an exchange.
    if (st().WindowLoadedFlags[X3WindowEntry::DrLib] != 1) return;
    mnuCDS_Click();
    forms().DrLib->PasteToLib();
}

void DrumS::mnuCK_Click() {
    // Copies the kit as one run of raw bytes, so both the start and the length are counted in
    // entries times the entry length.
    st().DrumKitClipboard = entries().bytes().mid(st().DrumKitOffset * X3DrumEntry::Length,
                                                   kKitSize * X3DrumEntry::Length);
}

void DrumS::mnuPK_Click() {
    const QByteArray& kit = st().DrumKitClipboard;
    if (kit.isEmpty()) return;
    // Cuts the clipboard back into entries: at 7 bytes each, note 3 takes bytes 21 to 27. A
    // clipboard shorter than a kit would yield short or empty pieces at its end, which is why each
    // goes through fitToLength.
    for (int note = 0; note < kKitSize; ++note)
        entries().setEntry(st().DrumKitOffset + note,
                           fitToLength(kit.mid(note * X3DrumEntry::Length, X3DrumEntry::Length), X3DrumEntry::Length));
    reselectKit();
}

void DrumS::mnuIK_Click() {
    const QByteArray kit = X3InitialDrumKit();
    // Replaces the notes of the edited kit alone; the other kits keep their entries.
    for (int note = 0; note < kKitSize; ++note)
        entries().setEntry(st().DrumKitOffset + note, kit.mid(note * X3DrumEntry::Length, X3DrumEntry::Length));
    reselectKit();
}

void DrumS::mnuLoad_Click() {
    // The kit is shown anew on a result of -1 only; after any other result the windows stay as
    // they are.
    if (LoadDrumKitsFile(st().DrumKitOffset) == -1) reselectKit();
}

void DrumS::mnuSave_Click() {
    SaveDrumKitsFile(st().DrumKitOffset);
}

void DrumS::mnuRec_Click() {
    X3RequestCurrent();
}

void DrumS::mnuTra_Click() {
    // Override cursors are stacked, so this one needs its restore at the end; a return added in
    // between would leave the wait cursor on. The dump is packed from all entries, not just from
    // the edited kit.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    X3ShowStatus(0, QStringLiteral(" Sending Drum Kits..."));
    X3SendEditOrHold(X3PackDrumKitsDump(entries(), st().X3GlobalChannel), X3Sender::GlobalData,
                     X3EditedBuffer::DrumKits);
    X3ShowStatus(0, QStringLiteral(" Done"));
    QApplication::restoreOverrideCursor();
}

void DrumS::mnuList_Click() {
    StripArea->hide();
    // Filled before it is shown, as changes made while the strips were up did not reach the grid.
    Disp_Drum_Kit();
    GridX->show();
    GridX->raise();
}

void DrumS::mnuCont_Click() {
    StripArea->show();
    // Brings the strips up to date, as showCurrentView filled only the grid while it was shown.
    HS_Change();
    GridX->hide();
}

void DrumS::startRowDrag() {
    // A note is dragged by its name or number; elsewhere the drag carries no note.
    const int row = GridX->currentRow();
    const int column = GridX->currentColumn();
    const bool onNote = row >= 1 && row <= X3DrumEntries::kKitSize && (column == 0 || column == 1);
    auto* data = new QMimeData;
    data->setData(X3DrumNoteDragFormat,
                  onNote ? X3DrumNoteDragData(st().DrumKitOffset + row - 1) : QByteArray());
    auto* drag = new QDrag(GridX);
    drag->setMimeData(data);
    forms::runDrag(drag, Qt::CopyAction);
}

// Returning true swallows a press, false lets the grid handle it itself, as for clicks on the
// audition column. Presses on the grid are settled first; after that a right press is matched
// against the strips and their value labels, and whatever is left goes to the base class.
bool DrumS::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return X3KeyPlayingForm::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (watched == GridX->viewport()) {
        const int row = GridX->rowAt(at.y());
        if (mouse->button() == Qt::RightButton) {
            // The heading row is 0 and the space below the rows gives -1, so neither opens a menu,
            // yet the right press is swallowed there too.
            if (row >= 1) {
                openNoteMenu(st().DrumKitOffset + row - 1, false);
                mnuE2->popup(mouse->globalPosition().toPoint());
            }
            return true;
        }
        if (mouse->button() == Qt::LeftButton && at.x() < forms::twipsToPixels(kDragEdgeTwips) && row >= 0) {
            // Must come before startRowDrag, which takes the dragged note from the current cell.
            // As the press is swallowed, the table would not set that cell itself.
            GridX->setCurrentCell(row, GridX->columnAt(at.x()));
            startRowDrag();
            return true;
        }
        return false;
    }
    if (mouse->button() != Qt::RightButton) return X3KeyPlayingForm::eventFilter(watched, event);
    for (int strip = 0; strip < kStripCount; ++strip) {
        X3DrumStrip* drumStrip = DrumH[std::size_t(strip)];
        bool onStrip = watched == drumStrip;
        for (const int parameter : kSliderParameters)
            onStrip = onStrip || watched == drumStrip->valueLabel(parameter);
        if (!onStrip) continue;
        const int note = stripNote(strip);
        if (note < 0) return true;
        openNoteMenu(note + st().DrumKitOffset, true);
        mnuE2->popup(mouse->globalPosition().toPoint());
        return true;
    }
    return X3KeyPlayingForm::eventFilter(watched, event);
}

} // namespace halvane
