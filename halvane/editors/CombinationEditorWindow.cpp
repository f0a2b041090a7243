/*
 * Shows the current combination in three blocks of controls and lets the user change it timbre by
 * timbre. The shared state holds the values, not the controls: a handler selects the timbre,
 * passes the new value to a SetTimbre function that is told to send it, and calls showData(),
 * which fills the window from the state again. Many clicks only move a slider and leave the rest
 * to that slider's handler. The constructor builds the controls once; onLoad() subscribes to
 * changes of the state, and onActivate() applies a combination that is still waiting. Copy, paste
 * and dropped files work on whole records.
 */
#include "halvane/editors/CombinationEditorWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/data/X3NameField.h"
#include "halvane/editors/DarkGround.h"
#include "halvane/editors/DisplayBinding.h"
#include "halvane/editors/ProgramPopups.h"
#include "halvane/files/FileLoading.h"
#include "halvane/main/Clipboard.h"
#include "halvane/main/WriteDialog.h"
#include "halvane/midi/Selection.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/models/EditedCurrent.h"
#include "halvane/models/EditorServices.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/MenuClosing.h"
#include "platform/forms/TextColour.h"
#include "platform/forms/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace halvane {

namespace {

constexpr int kMaxTypedName = 16;
constexpr int kMaxWidthPixels = forms::twipsToPixels(8220), kMaxHeightPixels = forms::twipsToPixels(6915);
constexpr int kLastChannel = 15;
// The pan slider has one position below 0, namely -1, which stands for the byte value 255.
// connectTimbre() converts one way and showData() the other, so both must agree on this pair.
constexpr int kPanStart = 15, kPanOffPosition = -1, kPanOffByte = 255;
constexpr int kLampSize = 12;
constexpr int kCombinationEditorRowHeight = 17;
const QColor kCombinationCyan(0, 255, 255), kCombinationGreen(0, 255, 0);

// The transpose label steps through the usual intervals: 0, -24, -12, 12, 24 and back to 0.
int nextTranspose(int value) {
    switch (value) {
    case 0:
        return -24;
    case -24:
        return -12;
    case -12:
        return 12;
    case 12:
        return 24;
    case 24:
        return 0;
    // A value between the steps, such as 5 set with the slider, comes back as it is. The click
    // then leaves the slider where it stands.
    default:
        return value;
    }
}

// An unlit lamp is drawn in its own colour at a quarter of the brightness, because darker(400)
// divides the HSV value by four. A lit one has the full colour and a small lighter spot at the
// upper left.
QPixmap lampPicture(const QColor& colour, bool lit) {
    QPixmap picture(kLampSize, kLampSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(lit ? colour : colour.darker(400));
    // The circle is inset by one pixel, since half of the outline's width falls outside the
    // rectangle and would be cut off at the edge of the picture.
    painter.drawEllipse(QRectF(1, 1, kLampSize - 2, kLampSize - 2));
    if (lit) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour.lighter(170));
        painter.drawEllipse(QRectF(3, 3, 3, 3));
    }
    return picture;
}

// Index 0 is the unlit picture and index 1 the lit one, so a bool can pick from the pair, as
// IledR[lit] does in bindDisplays().
std::array<QPixmap, 2> lampPair(const QColor& colour) {
    return {lampPicture(colour, false), lampPicture(colour, true)};
}

X3ClickPanel* panel(QWidget* parent, int width, bool sunkenWhilePressed = false) {
    auto* label = new X3ClickPanel(QString(), parent, sunkenWhilePressed);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(width, kCombinationEditorRowHeight);
    return label;
}

QScrollBar* scrollBar(QWidget* parent, int minimum, int maximum, int width) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setRange(minimum, maximum);
    // With a page step of 1, a click beside the slider's handle moves it by one value, just as its
    // arrows do.
    bar->setPageStep(1);
    bar->setFixedSize(width, kCombinationEditorRowHeight - 3);
    return bar;
}

// A block of the window: its background tile behind a grid of controls, whose headings and
// numbers are drawn light on it.
struct Block {
    QFrame* frame;
    QGridLayout* grid;
};
// Hands the background label back through `tile`, so that onLoad() can give it a picture and
// clearTilePictures() can take it away. The label is created before the controls of the block and
// therefore lies beneath them. It spans `rows` rows and 40 columns, more columns than the blocks
// fill.
Block combinationEditorBlock(QWidget* parent, QLabel*& tile, int rows) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    X3PaintDarkGround(frame);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(1);
    tile = new QLabel(frame);
    tile->setScaledContents(true);
    tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored); // the picture follows the block
    grid->addWidget(tile, 0, 0, rows, 40);
    return {frame, grid};
}

QLabel* heading(QWidget* parent, const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    // With this policy a right click on a heading passes up to the window, where
    // contextMenuEvent() opens the menu.
    label->setContextMenuPolicy(Qt::DefaultContextMenu);
    return label;
}

} // namespace

// bindDisplays() has to come after buildLayout(), because it binds the effect labels by pointer
// and they must exist by then.
Combi::Combi() {
    setWindowTitle(QStringLiteral("Combination Edit"));
    setAcceptDrops(true);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    IledR = lampPair(QColor(255, 40, 40));
    ILedP = lampPair(QColor(200, 80, 255));
    IledY = lampPair(QColor(255, 230, 0));
    IledG = lampPair(QColor(40, 230, 60));
    buildLayout();
    buildMenu();
    bindDisplays();
    setMaximumSize(kMaxWidthPixels, kMaxHeightPixels);
}

// Creates the controls and connects them. Each slider gets its range and start value before
// connectTimbre() runs, so setting it up does not start a handler.
void Combi::buildLayout() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);

    // The combination: name, bank, write button, effects and the zone learning buttons.
    const Block top = combinationEditorBlock(central, TileC[0], 2);
    scnam = new QLineEdit(top.frame);
    scnam->setMaxLength(kMaxTypedName);
    scnam->setFixedWidth(100);
    scnam->setToolTip(QStringLiteral("CombinationName"));
    X3MarkTypingBox(scnam);
    BnkLab = new QLabel(QStringLiteral("A: 00"), top.frame);
    WriComC = new QToolButton(top.frame);
    WriComC->setText(QStringLiteral("W"));
    WriComC->setToolTip(QStringLiteral("Write Combination to X3"));
    top.grid->addWidget(scnam, 0, 0, 1, 3);
    top.grid->addWidget(BnkLab, 1, 0);
    top.grid->addWidget(WriComC, 1, 1);
    const char* fxCaptions[] = {"FX 1", "FX 2", "Routing"};
    for (int i = 0; i < 3; ++i) {
        FXHeading[std::size_t(i)] = heading(top.frame, fxCaptions[i]);
        // A plain QLabel has no clicked signal, so eventFilter() watches the headings and opens
        // the effects window for a left press.
        FXHeading[std::size_t(i)]->installEventFilter(this);
        FXLab[std::size_t(i)] = panel(top.frame, 94); // " 41  Delay/Room" whole
        connect(FXLab[std::size_t(i)], &X3ClickPanel::clicked, this, [] { forms().FX_K->showForm(); });
        // FX 1 and FX 2 stand above each other from column 3 on (rows 0 and 1); Routing, with i =
        // 2, lands in row 0 at column 3 + 1 * 3 = 6.
        const int row = i % 2, column = 3 + i / 2 * 3;
        top.grid->addWidget(FXHeading[std::size_t(i)], row, column);
        top.grid->addWidget(FXLab[std::size_t(i)], row, column + 1);
        if (i < 2) {
            FXLabI[std::size_t(i)] = new QLabel(top.frame);
            FXLabI[std::size_t(i)]->setFixedSize(kLampSize, kLampSize);
            FXLabI[std::size_t(i)]->setScaledContents(true);
            FXLabI[std::size_t(i)]->setEnabled(false);
            top.grid->addWidget(FXLabI[std::size_t(i)], row, column + 2);
        }
    }
    SSCommand2 = new QPushButton(QStringLiteral("Set Key Zones with Key"), top.frame);
    SSCommand1 = new QPushButton(QStringLiteral("Set Velocity with Key"), top.frame);
    top.grid->addWidget(SSCommand2, 0, 9);
    top.grid->addWidget(SSCommand1, 1, 9);
    // Column 8 is empty and the only one with a stretch factor, so it takes the spare width and
    // keeps the zone buttons at the right.
    top.grid->setColumnStretch(8, 1);
    connect(SSCommand2, &QPushButton::clicked, this, [this] { showZones(QStringLiteral("KEY")); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { showZones(QStringLiteral("VEL")); });
    outer->addWidget(top.frame);

    // Programs, modes, channels, filters, volumes and pans.
    const Block upper = combinationEditorBlock(central, TileC[1], kTimbres + 1);
    // Transposes, detunes, sends and zones.
    const Block lower = combinationEditorBlock(central, TileC[2], kTimbres + 1);
    const auto headings = [](const Block& b, std::initializer_list<std::pair<int, const char*>> columns) {
        // Only the upper block has a heading at column 2. It spans seven columns, 2 to 8: the
        // on/off panel, the channel panel, the channel slider and the four lamps.
        for (const auto& [column, text] : columns)
            b.grid->addWidget(heading(b.frame, text), 0, column, 1, column == 2 ? 7 : 2);
    };
    headings(upper, {{1, "Programs"}, {2, "Channel      P   C    D   A"}, {9, "Volume"}, {11, "Pan"}});
    headings(lower, {{1, "Transpose"}, {3, "Detune"}, {5, "Send C "}, {7, "Send  D"}, {9, "Keyboard Zones"},
                     {12, "Velocity Zones"}});
    KbdPic = new X3ZoneBarPicture(lower.frame);
    VelPic = new X3ZoneBarPicture(lower.frame);
    KbdPic->setFixedWidth(72);
    VelPic->setFixedWidth(72);
    // Each picture covers all timbre rows, so that a bar stands beside its timbre, and lies
    // between the two edges it shows: columns 9, 10, 11 for keys and 12, 13, 14 for velocities.
    lower.grid->addWidget(KbdPic, 1, 10, kTimbres, 1);
    lower.grid->addWidget(VelPic, 1, 13, kTimbres, 1);
    for (int t = 0; t < kTimbres; ++t) {
        const std::size_t i = std::size_t(t);
        const int row = 1 + t;
        for (const Block* b : {&upper, &lower}) {
            auto* number = heading(b->frame, "");
            number->setText(QString::number(t + 1));
            b->grid->addWidget(number, row, 0);
        }
        InsNam[i] = panel(upper.frame, 118);
        InsNam[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A label paints no ground of its own by default. Without this the black set in the
        // palette would have no effect and the tile would show behind the name.
        InsNam[i]->setAutoFillBackground(true);
        QPalette dark = InsNam[i]->palette();
        dark.setColor(QPalette::Window, Qt::black);
        InsNam[i]->setPalette(dark);
        forms::setTextColour(InsNam[i], kCombinationCyan);
        mods[i] = panel(upper.frame, 28, true);
        mods[i]->setText(QStringLiteral("ON"));
        InsCh[i] = panel(upper.frame, 20, true);
        InsCh[i]->setText(QStringLiteral("1"));
        ChnV[i] = scrollBar(upper.frame, 0, kLastChannel, 36);
        Cpr[i] = panel(upper.frame, kLampSize + 2);
        Ccr[i] = panel(upper.frame, kLampSize + 2);
        Cdp[i] = panel(upper.frame, kLampSize + 2);
        cat[i] = panel(upper.frame, kLampSize + 2);
        // panel() gave these a sunken frame and the full row height. A lamp is a 14 by 14 square
        // instead, without a frame until eventFilter() draws one while the left button is held on
        // it.
        for (X3ClickPanel* lamp : {Cpr[i], Ccr[i], Cdp[i], cat[i]}) {
            lamp->setFrameStyle(QFrame::NoFrame);
            lamp->setFixedSize(kLampSize + 2, kLampSize + 2);
            lamp->installEventFilter(this);
        }
        volp[i] = scrollBar(upper.frame, 0, 127, 56);
        InsVol[i] = panel(upper.frame, 26);
        PanV[i] = scrollBar(upper.frame, kPanOffPosition, 31, 56);
        // Set while no handler is connected yet, so this start position neither selects a timbre
        // nor sends a pan.
        PanV[i]->setValue(kPanStart);
        InsPan[i] = panel(upper.frame, 30);
        int column = 1;
        // The order of this list gives the columns 1 to 12. It has to fit the headings above: the
        // lamps follow the letters P, C, D, A, volume starts at 9 and pan at 11.
        for (QWidget* control : std::initializer_list<QWidget*>{InsNam[i], mods[i], InsCh[i], ChnV[i], Cpr[i],
                                                                 Ccr[i], Cdp[i], cat[i], volp[i], InsVol[i],
                                                                 PanV[i], InsPan[i]})
            upper.grid->addWidget(control, row, column++);

        // The value panels hold "-204" whole; their bars give up the room.
        TrnV[i] = scrollBar(lower.frame, -24, 24, 38);
        InsTrn[i] = panel(lower.frame, 28);
        DetV[i] = scrollBar(lower.frame, -50, 50, 38);
        InsDet[i] = panel(lower.frame, 28);
        SendC[i] = scrollBar(lower.frame, 0, 10, 32);
        InsSendC[i] = panel(lower.frame, 26);
        SendD[i] = scrollBar(lower.frame, 0, 10, 32);
        InsSendD[i] = panel(lower.frame, 26);
        InsLK[i] = panel(lower.frame, 28);
        InsHK[i] = panel(lower.frame, 28);
        InsLV[i] = panel(lower.frame, 24);
        InsHV[i] = panel(lower.frame, 24);
        column = 1;
        for (QWidget* control : std::initializer_list<QWidget*>{TrnV[i], InsTrn[i], DetV[i], InsDet[i], SendC[i],
                                                                 InsSendC[i], SendD[i], InsSendD[i], InsLK[i]})
            lower.grid->addWidget(control, row, column++);
        // These three are placed by hand because the zone pictures occupy columns 10 and 13
        // between them.
        lower.grid->addWidget(InsHK[i], row, 11);
        lower.grid->addWidget(InsLV[i], row, 12);
        lower.grid->addWidget(InsHV[i], row, 14);
        connectTimbre(t);
    }
    outer->addWidget(upper.frame);
    outer->addWidget(lower.frame);
    for (QFrame* frame : {top.frame, upper.frame, lower.frame})
        frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // One vertical unit of the picture is one timbre, counted from 0: a press at 2.7 selects index
    // 3. The press picks the timbre whose bar pictureMoved() then drags.
    connect(KbdPic, &X3ZoneBarPicture::pressed, this,
            [this](Qt::MouseButton, QPointF units) { SelectTimbre(qRound(units.y())); });
    connect(VelPic, &X3ZoneBarPicture::pressed, this,
            [this](Qt::MouseButton, QPointF units) { SelectTimbre(qRound(units.y())); });
    connect(KbdPic, &X3ZoneBarPicture::moved, this,
            [this](Qt::MouseButtons buttons, QPointF units) { pictureMoved(KbdPic, buttons, units); });
    connect(VelPic, &X3ZoneBarPicture::moved, this,
            [this](Qt::MouseButtons buttons, QPointF units) { pictureMoved(VelPic, buttons, units); });
    connect(scnam, &QLineEdit::textChanged, this, [this] {
        // Outside combination mode the main window's name box names the program: a combination
        // shown meanwhile (the organiser's, a library's) renames only itself.
        if (state().X3EditMode == X3EditModes::Combination) {
            if (X3TakeTypedName(false, scnam->text())) stateChanges().changed(X3StateChange::Combination, this);
        } else {
            // The cut and padded form is stored, not the raw text, so the caption set below shows
            // the name as it is held, even while the box has more characters in it.
            state().X3CurrentCombinationName = X3HeldName(scnam->text());
        }
        setCaption();
    });
    connect(WriComC, &QToolButton::clicked, this, [] { X3ShowWriteDialog(); });
    // Once the typing ends the box shows what the record kept of it.
    connect(scnam, &QLineEdit::editingFinished, this, [this] { X3ShowHeldName(scnam, state().X3CurrentCombinationName); });
    scnam->installEventFilter(this);
    setCentralWidget(central);
}

// Connects the controls of one timbre. The handlers capture the index `t` by value, since they run
// long after the loop in buildLayout() has ended.
void Combi::connectTimbre(int t) {
    const std::size_t i = std::size_t(t);
    connect(volp[i], &QScrollBar::valueChanged, this, [this, t](int value) {
        SelectTimbre(t);
        SetTimbreVolume(t, value, X3Sending::Send, this);
        showData();
    });
    connect(PanV[i], &QScrollBar::valueChanged, this, [this, t](int value) {
        SelectTimbre(t);
        // Position -1 is passed on as 255; positions 0 to 31 go through unchanged.
        SetTimbrePan(t, value == kPanOffPosition ? kPanOffByte : value, X3Sending::Send, this);
        showData();
    });
    connect(TrnV[i], &QScrollBar::valueChanged, this, [this, t](int value) {
        SelectTimbre(t);
        // The timbre byte is unsigned, so a negative transpose is passed as its two's complement:
        // -12 becomes 244. showData() turns it back with X3SignedTimbreByte(). Detune below works
        // the same way, with -50 becoming 206.
        SetTimbreTranspose(t, value < 0 ? value + 256 : value, X3Sending::Send, this);
        showData();
    });
    connect(DetV[i], &QScrollBar::valueChanged, this, [this, t](int value) {
        SelectTimbre(t);
        SetTimbreDetune(t, value < 0 ? value + 256 : value, X3Sending::Send, this);
        showData();
    });
    for (QScrollBar* send : {SendC[i], SendD[i]})
        connect(send, &QScrollBar::valueChanged, this, [this, t, i] {
            SelectTimbre(t);
            // Both sends share one byte, C in the high four bits and D in the low four: C at 3 and
            // D at 10 give 16 * 3 + 10 = 58. That is why either slider has to read both. Their
            // limit of 10 keeps each within its four bits.
            SetTimbreSends(t, SendD[i]->value() + 16 * SendC[i]->value(), X3Sending::Send, this);
            showData();
        });
    connect(ChnV[i], &QScrollBar::valueChanged, this, [this, t](int channel) {
        SelectTimbre(t);
        // The channel shares its byte with the off bit, so the byte is built by
        // X3TimbreChannelModeByte() and not taken from the slider alone.
        SetTimbreChannelMode(t, X3TimbreChannelModeByte(t, channel), X3Sending::Send, this);
        // A parameter change with the bare channel goes out as well. Both of its fields travel as
        // two seven-bit bytes, so slider position 9 is sent as 09 00.
        X3SendCombiParameterChange(X3TwoByteField::fromValue(X3TimbreParameter(TimbreChannelMode, t)),
                                   X3TwoByteField::fromValue(channel));
        showData();
    });
    const std::pair<X3ClickPanel*, QScrollBar*> cycled[] = {
        {InsVol[i], volp[i]}, {InsPan[i], PanV[i]}, {InsDet[i], DetV[i]}, {InsSendC[i], SendC[i]}, {InsSendD[i], SendD[i]}};
    // These panels have no handler of their own for the value: the click works on the slider, and
    // a changed slider runs its handler above. The slider pointer is copied into the lambda
    // because the array is gone once this function returns.
    for (const auto& [label, slider] : cycled)
        connect(label, &X3ClickPanel::clicked, this, [this, t, slider = slider] {
            SelectTimbre(t);
            CycleSliderValue(slider);
        });
    connect(InsTrn[i], &X3ClickPanel::clicked, this, [this, t] { InsTrn_Click(t); });
    connect(InsCh[i], &X3ClickPanel::clicked, this, [this, t] { InsCh_Click(t); });
    connect(mods[i], &X3ClickPanel::clicked, this, [this, t] { mods_Click(t); });
    connect(InsNam[i], &X3ClickPanel::clicked, this, [this, t] {
        // Selected first, because the program chooser works on the current timbre.
        SelectTimbre(t);
        forms().PrgSel->showForm();
    });
    const std::pair<X3ClickPanel*, int> lamps[] = {{Cpr[i], X3TimbreBits::ProgramChange},
                                                   {Cdp[i], X3TimbreBits::Damper},
                                                   {cat[i], X3TimbreBits::AfterTouch},
                                                   {Ccr[i], X3TimbreBits::ControlChange}};
    for (const auto& [lamp, bit] : lamps)
        connect(lamp, &X3ClickPanel::clicked, this, [this, t, bit = bit] { lamp_Click(t, bit); });
    const std::pair<X3ClickPanel*, X3TimbreField> edges[] = {{InsHK[i], TimbreKeyTop},
                                                             {InsLK[i], TimbreKeyBottom},
                                                             {InsHV[i], TimbreVelocityTop},
                                                             {InsLV[i], TimbreVelocityBottom}};
    for (const auto& [label, field] : edges)
        connect(label, &X3ClickPanel::clicked, this, [this, t, field = field] { zoneEdge_Click(t, field); });
    // These two filters let eventFilter() see the right press that takes over the global channel
    // and the double click that sets the transpose to 0.
    InsCh[i]->installEventFilter(this);
    InsTrn[i]->installEventFilter(this);
}

void Combi::buildMenu() {
    mnuMenu = new QMenu(QStringLiteral("&File"), this);
    mnuwrite = mnuMenu->addAction(QStringLiteral("&Write"), this, [] { X3ShowWriteDialog(); });
    mnuwrite->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    mnuNew = mnuMenu->addAction(QStringLiteral("&New"), this, [] { X3NewItem(); });
    mnuSave = mnuMenu->addAction(QStringLiteral("&Save Combination"), this, [] { X3SaveItem(); });
    mnuSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    mnuLoad = mnuMenu->addAction(QStringLiteral("&Load  Combination"), this, [] { X3LoadItem(); });
    mnuLoad->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    mnuCopy = mnuMenu->addAction(QStringLiteral("&Copy  Combination"), this, [this] { mnuCopy_Click(); });
    mnuCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    mnuPaste = mnuMenu->addAction(QStringLiteral("&Paste  Combination"), this, [this] { mnuPaste_Click(); });
    mnuPaste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    // Off until mnuCopy_Click() fills the clipboard or PopMenu() finds it filled. While the action
    // is off, its shortcut does nothing either.
    mnuPaste->setEnabled(false);
    mnuRec = mnuMenu->addAction(QStringLiteral("&Receive Current Combi"), this, [] { X3RequestCurrent(); });
    mnuRec->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    mnuTrn = mnuMenu->addAction(QStringLiteral("&Transmit Current Combi"), this, [] { X3SendEditedCurrent(); });
    mnuTrn->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    mnuEx = mnuMenu->addAction(QStringLiteral("&Exit"), this, [this] { hideForm(); });
    // The menu is only a pop-up, so its shortcuts would not work while it is closed. Adding the
    // actions to the window itself keeps them working whenever the window is active.
    addActions(mnuMenu->actions());
}

// ---- Life cycle ----

void Combi::onLoad() {
    HalvaneState& s = state();
    s.WindowLoadedFlags[X3WindowEntry::Combi] = 1;
    m_tilesShown = s.No3DGraphics == 0;
    // The picture is borrowed from the main window. With the 3D graphics switched off, or while
    // that window is not loaded, the labels get an empty pixmap and only the dark ground of the
    // frames is seen.
    const QPixmap tile = m_tilesShown && forms().AMAIN.isLoaded() ? forms().AMAIN->TileB[2]->pixmap() : QPixmap();
    for (QLabel* image : TileC)
        image->setPixmap(tile);
    // Every change of the combination, of its effects, of the programs its timbres name and of its
    // place in its bank shows at once.
    stateChanges().showDataOn(this, *this,
                              X3StateChange::Combination | X3StateChange::Effects | X3StateChange::ProgramBanks |
                                  X3StateChange::Place | X3StateChange::Mode);
    // The pop-up menu names the combination it saves, copies and sends: one made current while it
    // is open (one the X3 sends) is not the one it names, so it closes.
    forms::closeWhenNamedItemReplaced(stateChanges(), mnuMenu, X3StateChange::Combination,
                                      [] { return state().X3CurrentCombination; });
    // The subscription above acts on later changes only, so the first filling is done here.
    showData();
}

void Combi::onUnload() {
    state().WindowLoadedFlags[X3WindowEntry::Combi] = 0;
}

void Combi::clearTilePictures() {
    m_tilesShown = false;
    for (QLabel* image : TileC)
        image->clear();
}

void Combi::onActivate() {
    m_active = true;
    // A combination put in place without being applied (the main window's edit button) is applied
    // now; what it changes is told and shown.
    HalvaneState& s = state();
    if (s.EditorRefreshPending == 1) ApplyCombinationRecord(s.X3CurrentCombination);
    X3CombinationEditorTookCurrent();
    showData();
    // Sent on every activation, also when no combination was waiting, because another window may
    // have put the X3 in a different mode.
    X3SendModeChange(X3ModeByte::CombinationEdit);
}

void Combi::onDeactivate() {
    m_active = false;
}

void Combi::closeEvent(QCloseEvent* event) {
    // The close box hides the window; it stays loaded until the program ends.
    event->ignore();
    // With the event ignored Qt does not close the window, so it has to be hidden here. The menu's
    // Exit entry takes the same way.
    hideForm();
}

// Fills the set of functions through which X3ShowCombination() writes into this window. The caller
// names a timbre and a kind of control, and the lambdas find the widget for it.
void Combi::bindDisplays() {
    X3CombinationDisplay& display = m_display;
    display.text = [this](int t, X3TimbreText control, const QString& text) {
        const std::size_t i = std::size_t(t);
        // X3TimbreText serves as the index into this array, so the order here must follow that
        // enumeration. An entry added or moved there needs the same change here, or texts land in
        // the wrong panels.
        X3ClickPanel* const labels[] = {InsNam[i], InsVol[i], InsPan[i], InsTrn[i], InsDet[i], InsSendC[i], InsSendD[i],
                                        InsHK[i],  InsLK[i],  InsHV[i],  InsLV[i],  InsCh[i],  mods[i]};
        labels[std::size_t(control)]->setText(text);
    };
    display.position = [this](int t, X3TimbrePosition control, int value) {
        const std::size_t i = std::size_t(t);
        switch (control) {
        case X3TimbrePosition::SendC:
        case X3TimbrePosition::SendD: {
            // Of the sliders, only the two sends are set through the display; showData() sets the
            // other five itself. Zone edges go to the pictures, a bottom edge as the start of a
            // bar and a top edge as its end.
            QScrollBar* bar = control == X3TimbrePosition::SendC ? SendC[i] : SendD[i];
            const forms::WindowFill filling(this, {bar});
            bar->setValue(value);
            break;
        }
        case X3TimbrePosition::KeyTop:
            return KbdPic->setBarEnd(t, value);
        case X3TimbrePosition::KeyBottom:
            return KbdPic->setBarStart(t, value);
        case X3TimbrePosition::VelocityTop:
            return VelPic->setBarEnd(t, value);
        case X3TimbrePosition::VelocityBottom:
            return VelPic->setBarStart(t, value);
        }
    };
    display.lamp = [this](int t, int bit, bool lit) {
        const std::size_t i = std::size_t(t);
        switch (bit) {
        case X3TimbreBits::ProgramChange:
            return Cpr[i]->setPixmap(IledR[lit]);
        case X3TimbreBits::ControlChange:
            return Ccr[i]->setPixmap(ILedP[lit]);
        case X3TimbreBits::AfterTouch:
            return cat[i]->setPixmap(IledY[lit]);
        // Of the four filter bits the window uses, Damper has no case of its own, so it gets its
        // green lamp here.
        default:
            return Cdp[i]->setPixmap(IledG[lit]);
        }
    };
    for (std::size_t i = 0; i < FXLab.size(); ++i)
        display.effects.FXLab[i] = X3BindLabel(FXLab[i]);
    for (std::size_t i = 0; i < FXLabI.size(); ++i)
        display.effects.FXLabI[i] = X3BindLamp(FXLabI[i]);
}

// Fills the window from the state and takes nothing from the controls. The handlers that set a
// timbre value end with this call, so a value the state holds differently from the slider is shown
// as held.
void Combi::showData() {
    // Declared first so that it lasts through all the filling below, until the function returns.
    const forms::WindowFill filling(this);
    const HalvaneState& s = state();
    X3ShowCombination(m_display);
    showSelectedTimbre();
    setCaption();
    BnkLab->setText(X3ShownPlaceLabel());
    // The name shown is the name held: nothing to take from the box.
    scnam->setText(s.X3CurrentCombinationName);
    for (int t = 0; t < kTimbres; ++t) {
        const std::size_t i = std::size_t(t);
        const auto byte = [&](X3TimbreField field) { return s.X3TimbreBytes[std::size_t(field)][i]; };
        // The mask drops the off bit, which is kept in the same byte as the channel.
        ChnV[i]->setValue(byte(TimbreChannelMode) & X3TimbreBits::ChannelMask);
        volp[i]->setValue(byte(TimbreVolume));
        // The reverse of the conversion in connectTimbre(): a byte of 244 puts the slider at -12.
        TrnV[i]->setValue(X3SignedTimbreByte(byte(TimbreTranspose)));
        DetV[i]->setValue(X3SignedTimbreByte(byte(TimbreDetune)));
        PanV[i]->setValue(byte(TimbrePan) == kPanOffByte ? kPanOffPosition : byte(TimbrePan));
    }
}

void Combi::setCaption() {
    setWindowTitle(QStringLiteral("Combination [ ") + state().X3CurrentCombinationName + QStringLiteral(" ]"));
}

// ---- Timbre controls ----

void Combi::SelectTimbre(int timbre) {
    // A press on a zone picture can round to a row outside the timbres. The index is bounded here
    // because the handlers use it directly to address the arrays.
    state().CurrentTimbre = qBound(0, timbre, kTimbres - 1);
    showSelectedTimbre();
    // The program chooser shows the current timbre.
    stateChanges().changed(X3StateChange::Combination, this);
}

void Combi::showSelectedTimbre() {
    for (int t = 0; t < kTimbres; ++t)
        forms::setTextColour(InsNam[std::size_t(t)], t == state().CurrentTimbre ? kCombinationGreen : kCombinationCyan);
}

// For the first timbre a click steps the channel up by one and stops at the last. For the others
// it takes the channel after that of the timbre above: with 4 on the slider above, this one goes
// to 5 whatever it was. With the last channel above, it stays as it is.
void Combi::InsCh_Click(int t) {
    SelectTimbre(t);
    QScrollBar* channel = ChnV[std::size_t(t)];
    if (t == 0) {
        if (channel->value() < kLastChannel) channel->setValue(channel->value() + 1);
        return;
    }
    const int previous = ChnV[std::size_t(t - 1)]->value();
    if (previous < kLastChannel) channel->setValue(previous + 1);
}

// Only the slider is moved. Its handler selects the timbre and sends the channel, and it runs only
// if the channel really changes.
void Combi::InsCh_RightDown(int t) {
    ChnV[std::size_t(t)]->setValue(state().X3GlobalChannel);
}

void Combi::InsTrn_Click(int t) {
    SelectTimbre(t);
    TrnV[std::size_t(t)]->setValue(nextTranspose(TrnV[std::size_t(t)]->value()));
}

void Combi::InsTrn_DblClick(int t) {
    SelectTimbre(t);
    TrnV[std::size_t(t)]->setValue(0);
}

void Combi::mods_Click(int t) {
    HalvaneState& s = state();
    SelectTimbre(t);
    // Off and on again plays the same program: the bank group in byte 11 stays as it is.
    const int off = 1 - s.TimbreOffFlags[std::size_t(t)];
    const int channel = s.X3TimbreBytes[TimbreChannelMode][std::size_t(t)] & X3TimbreBits::ChannelMask;
    // The byte is put together again from the channel alone plus the off bit when `off` is 1, so
    // switching a timbre does not move it to another channel.
    SetTimbreChannelMode(t, channel + X3TimbreBits::Off * off, X3Sending::Send, this);
    SetTimbreProgram(t, s.X3TimbreBytes[TimbreProgram][std::size_t(t)], X3Sending::Send, this);
    showData();
}

void Combi::lamp_Click(int t, int bit) {
    HalvaneState& s = state();
    SelectTimbre(t);
    // The exclusive or flips this one filter and keeps the others: 0101 with the bit 0100 becomes
    // 0001, and the next click brings 0101 back.
    SetTimbreFilters(t, s.X3TimbreBytes[TimbreFilters][std::size_t(t)] ^ bit, X3Sending::Send, this);
    showData();
}

// A click on an edge panel opens the zone fully on that side, whatever value the edge had before.
void Combi::zoneEdge_Click(int t, int field) {
    SelectTimbre(t);
    switch (field) {
    case TimbreKeyTop:
        SetTimbreKeyTop(t, 127, X3Sending::Send, this);
        break;
    case TimbreKeyBottom:
        SetTimbreKeyBottom(t, 0, X3Sending::Send, this);
        break;
    case TimbreVelocityTop:
        SetTimbreVelocityTop(t, 127, X3Sending::Send, this);
        break;
    default:
        // The lowest velocity is 1, not 0, because a MIDI note-on with velocity 0 counts as a
        // note-off. pictureMoved() keeps the same limit.
        SetTimbreVelocityBottom(t, 1, X3Sending::Send, this);
    }
    showData();
}

void Combi::pictureMoved(X3ZoneBarPicture* picture, Qt::MouseButtons buttons, QPointF units) {
    HalvaneState& s = state();
    const bool keys = picture == KbdPic;
    // The drag belongs to the timbre selected by the press, also when the pointer strays over the
    // row of another one.
    const int t = s.CurrentTimbre;
    const int x = qBound(keys ? 0 : 1, qRound(units.x()), 127);
    // With a bar from 40 to 60, the left button moves the start up to 58 at most and the right
    // button moves the end down to 42 at least. A move beyond that is ignored, not cut to the
    // limit. With both buttons held, the start is tried first.
    const X3ZoneBarPicture::Bar& bar = picture->bar(t);
    // The ends never come closer than 2 apart.
    if ((buttons & Qt::LeftButton) && x < bar.x2 - 1) {
        if (keys)
            SetTimbreKeyBottom(t, x, X3Sending::Send, this);
        else
            SetTimbreVelocityBottom(t, x, X3Sending::Send, this);
    } else if ((buttons & Qt::RightButton) && x > bar.x1 + 1) {
        if (keys)
            SetTimbreKeyTop(t, x, X3Sending::Send, this);
        else
            SetTimbreVelocityTop(t, x, X3Sending::Send, this);
    }
    // The bar itself was not touched above; its ends are set through display.position when the
    // held values are shown.
    showData();
}

void Combi::showZones(const QString& kind) {
    forms().Zones->showModalFor(kind);
    // The zones window is loaded anew for every showing.
    forms().Zones.unload();
}

// ---- Menu ----

void Combi::contextMenuEvent(QContextMenuEvent* event) {
    PopMenu(event->globalPos());
}

void Combi::PopMenu(const QPoint& where) {
    const HalvaneState& s = state();
    // The name is taken from the first bytes of the record, as the Paste entry below takes its
    // name from the clipboard's record, and not from the name box.
    const QString name = QString::fromLatin1(s.X3CurrentCombination.left(kX3NameLength));
    mnuSave->setText(QStringLiteral("&Save ") + name);
    mnuCopy->setText(QStringLiteral("&Copy ") + name);
    mnuTrn->setText(QStringLiteral("&Transmit ") + name);
    const bool filled = X3ClipboardFilled(s.CombinationClipboard);
    mnuPaste->setText(QStringLiteral("&Paste ") +
                      (filled ? QString::fromLatin1(s.CombinationClipboard.left(kX3NameLength)) : QString()));
    mnuPaste->setEnabled(filled);
    mnuMenu->popup(where);
}

void Combi::mnuCopy_Click() {
    HalvaneState& s = state();
    // The copy is a newly assembled record with the name from the box, not the bytes of
    // X3CurrentCombination.
    s.CombinationClipboard = X3AssembleCombinationRecord(scnam->text());
    mnuPaste->setText(QStringLiteral("&Paste ") + s.X3CurrentCombinationName);
    mnuPaste->setEnabled(true);
}

void Combi::mnuPaste_Click() {
    HalvaneState& s = state();
    // Checked here as well, because the shortcut reaches this method without PopMenu() having
    // looked at the clipboard.
    if (!X3ClipboardFilled(s.CombinationClipboard)) return;
    s.EditorRefreshPending = 1;
    // A copy is made current, so the clipboard keeps its record and can be pasted again. Sending
    // comes last, after the record has been applied.
    s.X3CurrentCombination = s.CombinationClipboard;
    ApplyCombinationRecord(s.X3CurrentCombination);
    X3CombinationEditorTookCurrent();
    X3SendEditedCurrent();
}

// ---- Drops, keys and mouse ----

void Combi::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers dropEvent() only if the drag was accepted here. Whether the file is of the right
    // kind is not looked at until the drop.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Combi::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) return;
    // Only the first of several files is taken. A URL that does not name a local file gives an
    // empty path.
    dropFile(urls.first().toLocalFile());
    event->acceptProposedAction();
}

bool Combi::dropFile(const QString& path) {
    // The length is compared before reading, so a large file of another kind is never loaded.
    if (X3DroppedFileLength(path) != X3CombinationDump::Length) return false;
    const X3Result<QByteArray> bytes = ReadWholeFile(path);
    // The order of the tests matters: a refused result holds no value, and reading its size would
    // throw. The length is compared again because the file may have changed since the first look,
    // so only a record of the exact length is passed on.
    return bytes && bytes->size() == X3CombinationDump::Length && X3TakeItemFile(*bytes);
}

bool Combi::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == scnam) {
        // Leaving the name box puts the focus on the write button. A pop-up menu takes the focus
        // only for a while, so that case is left alone, and the last test avoids focusing the
        // button again when it already has the focus.
        if (type == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            !WriComC->hasFocus())
            WriComC->setFocus(Qt::OtherFocusReason);
        if (type == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) WriComC->setFocus(Qt::OtherFocusReason);
        }
        return X3KeyPlayingForm::eventFilter(watched, event);
    }
    const bool press = type == QEvent::MouseButtonPress;
    const bool release = type == QEvent::MouseButtonRelease;
    // Only mouse events may be cast to QMouseEvent, so the type is tested before the button is
    // read; other events count as having no button.
    const Qt::MouseButton button = press || release || type == QEvent::MouseButtonDblClick
                                       ? static_cast<QMouseEvent*>(event)->button()
                                       : Qt::NoButton;
    for (int t = 0; t < kTimbres; ++t) {
        const std::size_t i = std::size_t(t);
        if (watched == InsCh[i] && press && button == Qt::RightButton) {
            InsCh_RightDown(t);
            return true;
        }
        if (watched == InsTrn[i] && type == QEvent::MouseButtonDblClick && button == Qt::LeftButton) {
            InsTrn_DblClick(t);
            return true;
        }
        // The frame shows the press and goes with the release. Unlike the cases above, this one
        // does not return, so the lamp still gets the event and can report its click.
        for (X3ClickPanel* lamp : {Cpr[i], Ccr[i], Cdp[i], cat[i]})
            if (watched == lamp && (press || release) && button == Qt::LeftButton)
                lamp->setFrameStyle(press ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    }
    for (QLabel* label : FXHeading)
        if (watched == label && press && button == Qt::LeftButton) {
            forms().FX_K->showForm();
            return true;
        }
    return X3KeyPlayingForm::eventFilter(watched, event);
}

} // namespace halvane
