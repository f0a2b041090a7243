/*
 * Shows the current program and turns clicks on it into edits. buildLayout makes the value panels
 * from two tables and files them by owner and control index; bindDisplays then ties those panels
 * to m_labels, through which showData writes the shared state onto the screen. Single values are
 * edited through menus, the slider or the model's setters, and the window redraws from the state.
 * Actions on whole programs work on the record bytes: they replace X3CurrentProgram, send it as a
 * dump, apply it to the shared values and put the X3 into program edit. Because single edits live
 * in the shared values, the record is assembled afresh before it is copied, saved or patched.
 */
#include "halvane/editors/ProgramEditorWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/data/X3NameField.h"
#include "halvane/editors/DarkGround.h"
#include "halvane/editors/DisplayBinding.h"
#include "halvane/editors/ProgramPopups.h"
#include "halvane/files/FileLoading.h"
#include "halvane/files/FileSaving.h"
#include "halvane/main/Clipboard.h"
#include "halvane/main/WriteDialog.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/Selection.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/EditedCurrent.h"
#include "halvane/models/EditorServices.h"
#include "halvane/models/ItemEffectBlock.h"
#include "halvane/models/ProgramModel.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/MenuClosing.h"
#include "platform/forms/ScreenHeight.h"
#include "platform/forms/TextColour.h"
#include "platform/forms/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace halvane {

namespace {

// Owner of values that belong to the program as a whole. It has to differ from 0 and 1, which are
// the oscillators.
constexpr int kCommon = -1;
// Horizontal places in the thumbnails' drawing units: where the held part ends and the release
// begins, and where the last line ends. kVdfEnd lies past the 500 unit width, so the clip in
// paintEvent cuts that line at the right edge.
constexpr int kPitchEgHoldUntil = 300, kEnvelopeHoldUntil = 400, kPitchEgEnd = 500, kVdfEnd = 600;
// Level zero is drawn at height 100, so a level of 99 lands at 1, just below the top edge. The
// tall picture leaves 110 units below zero for negative levels; the short one, used for the VDA,
// leaves 10.
constexpr int kThumbnailWidth = 500, kTallThumbnail = 210, kShortThumbnail = 110, kLevelZero = 100;
constexpr int kOscillatorBlockCopyLength = 46; // the block without its pan
// The two starts lie 47 bytes apart. A copy of 46 bytes covers 40 to 85 or 87 to 132, so the byte
// following each range keeps its value when a block is pasted.
constexpr qsizetype kOscillatorCopyOffset[2] = {40, 87};
constexpr int kRightMarginPixels = forms::twipsToPixels(120), kBottomMarginPixels = forms::twipsToPixels(420);
constexpr int kProgramEditorMaxTypedName = 16;

const QColor kGreen(0, 255, 0), kOrange(255, 192, 128), kGrey(128, 128, 128);

// One value label of the window: the oscillator it belongs to (-1 common), its control index and
// the caption beside it.
struct ValueControl {
    int oscillator;
    // The same number is the key in the panel maps and the position in the shared value arrays, so
    // a wrong index shows and edits another value.
    int index;
    // An empty caption gets no label in the grid, as for control 100, which shows its panel alone.
    const char* caption;
};

// The groups of the window and their value labels, in the order they are laid out. Oscillator
// groups are built once per oscillator (the index of the oscillator replaces oscillator 0).
struct Group {
    const char* title[2]; // common groups use the first
    bool oscillator;
    std::vector<ValueControl> values;
};

// The titles also work as keys: buildLayout compares them, spelling included, to decide which box
// gets the envelope picture, the sync lamp or the heading that is greyed later. Changing a title
// here alone drops those extras.
const std::vector<Group>& commonGroups() {
    static const std::vector<Group> groups = {
        {{"OSC 1 >> OCS 2", ""},
         false,
         {{kCommon, 7, "Interval"}, {kCommon, 8, "Detune"}, {kCommon, 9, "Delay"}}},
        {{"PITCH EG", ""},
         false,
         {{kCommon, 10, "SL"},
          {kCommon, 11, "AT"},
          {kCommon, 12, "AL"},
          {kCommon, 13, "DT"},
          {kCommon, 14, "RT"},
          {kCommon, 15, "RL"},
          {kCommon, 16, "Time VS"},
          {kCommon, 17, "Level VS"},
          {0, 0, "OSC 1 EG"},
          {1, 0, "OSC 2 EG"}}},
        {{"VDF MG", ""},
         false,
         {{kCommon, 18, "Wave"},
          {kCommon, 19, "OSC"},
          {kCommon, 21, "Freq"},
          {kCommon, 22, "Delay"},
          {kCommon, 23, "Int"}}},
        {{"AFTER TOUCH", ""},
         false,
         {{kCommon, 24, "Pitch"}, {kCommon, 25, "VDF"}, {kCommon, 26, "MG"}, {kCommon, 27, "VDA"}}},
        {{"JOYSTICK", ""}, false, {{kCommon, 28, "Pitch"}, {kCommon, 29, "Sweep"}, {kCommon, 30, "MG"}}},
    };
    return groups;
}

// buildLayout recognises these groups by how their titles begin, the leading spaces of "   OSC"
// included. A changed title would lose its pictures, switches or lamp, and styleSecondOscillator
// expects the switches to exist.
const std::vector<Group>& oscillatorGroups() {
    static const std::vector<Group> groups = {
        {{"   OSC 1", "   OSC 2"}, true, {{0, 26, " Lev"}, {0, 59, "Pan"}, {0, 101, "Oct"}, {0, 100, ""}}},
        {{"PITCH MG 1", "PITCH MG 2"},
         true,
         {{0, 1, "Wave"},
          {0, 3, "Freq"},
          {0, 4, "Delay"},
          {0, 5, "Fade"},
          {0, 6, "Int"},
          {0, 7, "KBD"},
          {0, 8, "AT"},
          {0, 9, "JS"},
          {0, 10, "AT+JS"}}},
        {{"VDF 1", "VDF 2"},
         true,
         {{0, 11, "Cutoff"},
          {0, 12, "Key"},
          {0, 57, "Mode"},
          {0, 13, "KBD"},
          {0, 14, "EG Int"},
          {0, 15, "T KBD"},
          {0, 16, "T VS"},
          {0, 17, "I VS"},
          {0, 18, "AT"},
          {0, 19, "AL"},
          {0, 20, "DT"},
          {0, 21, "BP"},
          {0, 22, "ST"},
          {0, 23, "SL"},
          {0, 24, "RT"},
          {0, 25, "RL"}}},
        {{"VDA 1", "VDA 2"},
         true,
         {{0, 27, "Key"},
          {0, 58, "Mode"},
          {0, 28, "KBD"},
          {0, 29, "VS"},
          {0, 30, "T KBD"},
          {0, 31, "T VS"},
          {0, 32, "AT"},
          {0, 33, "AL"},
          {0, 34, "DT"},
          {0, 35, "BP"},
          {0, 36, "ST"},
          {0, 37, "SL"},
          {0, 38, "RT"}}},
        {{"Send 1", "Send 2"}, true, {{0, 62, " Send C"}, {0, 63, " Send D"}}},
        {{"Emph 1", "Emph 2"}, true, {{0, 55, "Int"}, {0, 56, "VS"}}},
    };
    return groups;
}

// Painted small once and stretched by the labels, which have scaled contents, so the same picture
// serves at whatever size the window has.
QPixmap tilePicture() {
    QPixmap picture(64, 64);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 64, 64);
    gradient.setColorAt(0, QColor(96, 104, 120));
    gradient.setColorAt(1, QColor(56, 60, 72));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

// Starts at the end of the line before, which is how the envelope functions below build one
// unbroken curve.
QLineF lineTo(const QPointF& from, double x, double y) {
    return QLineF(from, QPointF(x, y));
}

} // namespace

// ---- Thumbnails ----

X3EnvelopeThumbnail::X3EnvelopeThumbnail(int scaleWidth, int scaleHeight, QWidget* parent)
    : QWidget(parent), m_scaleWidth(scaleWidth), m_scaleHeight(scaleHeight) {
    // The scale is in drawing units, not pixels: a 500 by 210 picture may shrink to 125 by 52
    // pixels.
    setMinimumSize(scaleWidth / 4, scaleHeight / 4);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
}

void X3EnvelopeThumbnail::setLines(const QList<QLineF>& lines) {
    m_lines = lines;
    update();
}

void X3EnvelopeThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Lets the lines stay in drawing units whatever the widget's size: 250 pixels across 500 units
    // draws at half scale. The cast to double matters, as whole-number division would give 0 for a
    // widget smaller than its scale.
    painter.scale(double(width()) / m_scaleWidth, double(height()) / m_scaleHeight);
    painter.setClipRect(0, 0, m_scaleWidth, m_scaleHeight);
    // A pen of width 0 is cosmetic in Qt: it stays one pixel wide despite the scaling above.
    painter.setPen(QPen(Qt::darkGray, 0));
    painter.drawLine(0, kLevelZero, m_scaleWidth, kLevelZero);
    painter.setPen(QPen(Qt::green, 0));
    painter.drawLines(m_lines);
}

void X3EnvelopeThumbnail::mousePressEvent(QMouseEvent*) {
    emit clicked();
}

// Heights grow downwards, so levels are subtracted from the zero line. With SL 10, AT 20, AL 50,
// DT 30, RT 40 and RL -20 the curve runs (0,90), (20,50), (50,100), stays on zero to x 300, falls
// to (340,120) and keeps that height to 500.
QList<QLineF> X3PitchEgLines(int SL, int AT, int AL, int DT, int RT, int RL) {
    QList<QLineF> lines;
    lines << QLineF(0, kLevelZero - SL, AT, kLevelZero - AL);
    lines << lineTo(lines.last().p2(), AT + DT, kLevelZero);
    lines << lineTo(lines.last().p2(), kPitchEgHoldUntil, kLevelZero);
    lines << lineTo(lines.last().p2(), kPitchEgHoldUntil + RT, kLevelZero - RL);
    lines << lineTo(lines.last().p2(), kPitchEgEnd, kLevelZero - RL);
    return lines;
}

// Attack, decay and slope times add up along the width, so 10, 20 and 30 put their ends at x 10,
// 30 and 60. The sustain level then holds to x 400 whatever the times were, and the release starts
// there.
QList<QLineF> X3VdfLines(int AT, int AL, int DT, int BP, int ST, int SL, int RT, int RL) {
    QList<QLineF> lines;
    lines << QLineF(0, kLevelZero, AT, kLevelZero - AL);
    lines << lineTo(lines.last().p2(), AT + DT, kLevelZero - BP);
    lines << lineTo(lines.last().p2(), AT + DT + ST, kLevelZero - SL);
    lines << lineTo(lines.last().p2(), kEnvelopeHoldUntil, kLevelZero - SL);
    lines << lineTo(lines.last().p2(), kEnvelopeHoldUntil + RT, kLevelZero - RL);
    lines << lineTo(lines.last().p2(), kVdfEnd, kLevelZero - RL);
    return lines;
}

// The same course as the VDF curve, except that the release returns to zero and there is no
// release level. The curve therefore stops at the end of the release instead of running on to the
// edge.
QList<QLineF> X3VdaLines(int AT, int AL, int DT, int BP, int ST, int SL, int RT) {
    QList<QLineF> lines;
    lines << QLineF(0, kLevelZero, AT, kLevelZero - AL);
    lines << lineTo(lines.last().p2(), AT + DT, kLevelZero - BP);
    lines << lineTo(lines.last().p2(), AT + DT + ST, kLevelZero - SL);
    lines << lineTo(lines.last().p2(), kEnvelopeHoldUntil, kLevelZero - SL);
    lines << lineTo(lines.last().p2(), kEnvelopeHoldUntil + RT, kLevelZero);
    return lines;
}

// ---- The window ----

Prg::Prg() {
    setWindowTitle(QStringLiteral("Program"));
    setAcceptDrops(true);
    // Has to run before bindDisplays, which walks the panel maps filled here. With empty maps
    // nothing would be bound and showData would have no panels to write to.
    buildLayout();
    buildMenu();
    bindDisplays();
}

void Prg::buildLayout() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    const auto valuePanel = [](QWidget* parent) {
        auto* panel = new X3ClickPanel(QString(), parent, true);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(44);
        panel->setAlignment(Qt::AlignCenter);
        return panel;
    };
    const auto lampPanel = [](QWidget* parent) {
        auto* lamp = new X3ClickPanel(QString(), parent, true);
        lamp->setFixedSize(16, 16);
        lamp->setScaledContents(true);
        return lamp;
    };

    // Top row: name, bank, write button, mode, assign, hold.
    auto* top = new QHBoxLayout;
    scnam = new QLineEdit(central);
    scnam->setMaxLength(kProgramEditorMaxTypedName);
    X3MarkTypingBox(scnam);
    BnkLab = new QLabel(central);
    WriComC = new QToolButton(central);
    WriComC->setText(QStringLiteral("W"));
    WriComC->setToolTip(QStringLiteral("Write Program to X3"));
    top->addWidget(scnam);
    top->addWidget(BnkLab);
    top->addWidget(WriComC);
    // Controls 0 and 1 are in neither table, so they are filed in QXQ by hand. valueClicked
    // answers both with a menu.
    for (const auto& [index, caption] : {std::pair{0, "OSC Mode"}, std::pair{1, "Assign"}}) {
        top->addWidget(new QLabel(QString::fromLatin1(caption), central));
        QXQ[index] = valuePanel(central);
        top->addWidget(QXQ[index]);
        // The oscillator mode and the assign mode are chosen from their pop-up menus.
        connect(QXQ[index], &X3ClickPanel::clicked, this,
                [this, index = index] { valueClicked(kCommon, index); });
    }
    top->addWidget(new QLabel(QStringLiteral("Hold"), central));
    QXQX[2] = lampPanel(central);
    top->addWidget(QXQX[2]);
    top->addStretch();
    outer->addLayout(top);

    // The window's background: nine dark tiles, three columns of three, under all the groups, so
    // every heading and caption is drawn light on dark (the oscillator 2 headings in light grey
    // too). Without "3D Graphics" the tiles stay empty and the plain dark ground shows.
    auto* backdrop = new QWidget(central);
    X3PaintDarkGround(backdrop);
    auto* tiles = new QGridLayout(backdrop);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(0);
    // Tiles are numbered down the columns: tile 5 is row 2 of column 1, at the bottom, and tile 6
    // is row 0 of column 2, at the right. resizeEvent takes the window's limits from these two, so
    // it depends on this numbering.
    for (std::size_t tile = 0; tile < TileX.size(); ++tile) {
        TileX[tile] = new QLabel(backdrop);
        TileX[tile]->setScaledContents(true);
        // Without this the pixmaps would ask for room of their own; the grid is to take its size
        // from the content laid over it.
        TileX[tile]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        tiles->addWidget(TileX[tile], int(tile % 3), int(tile / 3));
    }
    auto* content = new QWidget(backdrop);
    // Shares all nine cells with the tiles, so it has to be raised to be drawn above them and to
    // get the clicks.
    tiles->addWidget(content, 0, 0, 3, 3);
    content->raise();
    outer->addWidget(backdrop, 1);
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(4, 4, 4, 4);
    const auto groupBox = [&](const QString& title, QWidget* parent, QLabel** heading) {
        auto* box = new QGroupBox(parent);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setSpacing(2);
        // The heading is handed out as a QLabel but is created as an X3ClickPanel. The static
        // casts further down depend on that.
        auto* label = new X3ClickPanel(title, box);
        grid->addWidget(label, 0, 0, 1, 4);
        if (heading) *heading = label;
        return std::pair{box, grid};
    };
    // Lays out two values to a row, each a caption and a panel, below the heading in row 0: slot 5
    // lands in row 3, with its caption in column 2 and its panel in column 3. The row is returned
    // so that the caller can put pictures and lamps beneath the last value.
    const auto place = [&](QGridLayout* grid, int slot, const ValueControl& value, int oscillator) {
        const int row = 1 + slot / 2, column = slot % 2 * 2;
        QWidget* parent = grid->parentWidget();
        if (value.caption[0] != '\0')
            grid->addWidget(new QLabel(QString::fromLatin1(value.caption), parent), row, column);
        X3ClickPanel* panel = valuePanel(parent);
        grid->addWidget(panel, row, column + 1);
        // Inside an oscillator group the oscillator being built replaces the 0 of the table. A
        // common group passes -1, so the table's own oscillator counts: "OSC 2 EG" sits in the
        // PITCH EG box but is filed in YTV as control 0 of the second oscillator.
        const int owner =
            value.oscillator == kCommon ? kCommon : (oscillator >= 0 ? oscillator : value.oscillator);
        if (owner == kCommon)
            QXQ[value.index] = panel;
        else
            (owner == 0 ? YTY : YTV)[value.index] = panel;
        connect(panel, &X3ClickPanel::clicked, this,
                [this, owner, index = value.index] { valueClicked(owner, index); });
        return row;
    };

    // Left column: the common groups and the effect summary.
    auto* left = new QVBoxLayout;
    columns->addLayout(left);
    for (const Group& group : commonGroups()) {
        QLabel* heading = nullptr;
        const auto [commonBox, commonGrid] = groupBox(QString::fromLatin1(group.title[0]), content, &heading);
        QGroupBox* box = commonBox;
        QGridLayout* grid = commonGrid;
        // Kept because styleSecondOscillator greys this heading too: the values of the group
        // relate the two oscillators.
        if (QString::fromLatin1(group.title[0]) == QStringLiteral("OSC 1 >> OCS 2")) VLab[10] = heading;
        int slot = 0;
        int lastRow = 1;
        for (const ValueControl& value : group.values)
            lastRow = place(grid, slot++, value, -1);
        if (QString::fromLatin1(group.title[0]) == QStringLiteral("PITCH EG")) {
            Picture1 = new X3EnvelopeThumbnail(kThumbnailWidth, kTallThumbnail, box);
            grid->addWidget(Picture1, lastRow + 1, 0, 1, 4);
            connect(Picture1, &X3EnvelopeThumbnail::clicked, this, [] { forms().PEG->showForm(); });
            connect(static_cast<X3ClickPanel*>(heading), &X3ClickPanel::doubleClicked, this,
                    [] { forms().PEG->showForm(); });
        }
        if (QString::fromLatin1(group.title[0]) == QStringLiteral("VDF MG")) {
            grid->addWidget(new QLabel(QStringLiteral("Sync"), box), lastRow + 1, 0);
            QXQX[20] = lampPanel(box);
            grid->addWidget(QXQX[20], lastRow + 1, 1);
        }
        left->addWidget(box);
    }
    QLabel* effectHeading = nullptr;
    auto [effectBox, effectGrid] = groupBox(QStringLiteral("EFFECT"), content, &effectHeading);
    // The effect panel opens the effects editor as its labels do.
    Panel[6] = static_cast<X3ClickPanel*>(effectHeading);
    connect(Panel[6], &X3ClickPanel::clicked, this, [] { forms().FX_K->showForm(); });
    const char* effectCaptions[] = {"FX 1", "FX 2", "Routing"};
    for (int i = 0; i < 3; ++i) {
        effectGrid->addWidget(new QLabel(QString::fromLatin1(effectCaptions[i]), effectBox), 1 + i, 0);
        FXLab[std::size_t(i)] = new X3ClickPanel(QString(), effectBox);
        effectGrid->addWidget(FXLab[std::size_t(i)], 1 + i, 1);
        connect(FXLab[std::size_t(i)], &X3ClickPanel::clicked, this, [] { forms().FX_K->showForm(); });
        // Only the two effects have an on/off picture; the routing row has none.
        if (i < 2) {
            FXLabI[std::size_t(i)] = new QLabel(effectBox);
            FXLabI[std::size_t(i)]->setFixedSize(16, 16);
            FXLabI[std::size_t(i)]->setScaledContents(true);
            effectGrid->addWidget(FXLabI[std::size_t(i)], 1 + i, 2);
        }
    }
    left->addWidget(effectBox);
    left->addStretch();

    // Middle and right columns: one per oscillator.
    for (int oscillator = 0; oscillator < 2; ++oscillator) {
        auto* column = new QVBoxLayout;
        columns->addLayout(column);
        for (const Group& group : oscillatorGroups()) {
            const QString title = QString::fromLatin1(group.title[oscillator]);
            QLabel* heading = nullptr;
            const auto [oscillatorBox, oscillatorGrid] = groupBox(title, content, &heading);
            QGroupBox* box = oscillatorBox; // named, so the lambdas below can take them
            QGridLayout* grid = oscillatorGrid;
            int slot = 0;
            int lastRow = 1;
            for (const ValueControl& value : group.values)
                lastRow = place(grid, slot++, value, oscillator);
            auto& switches = oscillator == 0 ? YTYC : YTVC;
            // `first` is the control index of the leftmost button, and the buttons continue from
            // it in one row: the VDF starts at 39 and the VDA at 47. styleSecondOscillator walks
            // kFirstSwitch to kLastSwitch, so these ranges must cover that span without a gap.
            const auto addSwitches = [&](int first) {
                auto* row = new QHBoxLayout;
                for (int index = first; index < first + 2 * kSwitchesPerGroup; ++index) {
                    auto* button = new QPushButton(QStringLiteral(" "), box);
                    button->setFixedWidth(20);
                    switches[index] = button;
                    row->addWidget(button);
                    connect(button, &QPushButton::clicked, this,
                            [this, oscillator, index] { switchClicked(oscillator, index); });
                }
                grid->addLayout(row, ++lastRow, 0, 1, 4);
            };
            if (title.startsWith(QStringLiteral("   OSC"))) {
                if (oscillator == 1) VLab[0] = heading;
            } else if (title.startsWith(QStringLiteral("PITCH MG"))) {
                if (oscillator == 1) PGM2[0] = heading;
                m_pitchMgHeadings[std::size_t(oscillator)] = heading;
                connect(static_cast<X3ClickPanel*>(heading), &X3ClickPanel::clicked, this,
                        [this, oscillator] {
                            // The second oscillator's editor opens only in double mode. The test
                            // runs at the click, not here at building time, because the mode can
                            // change while the window exists.
                            if (oscillator == 1 && !secondOscillatorPlays()) return;
                            forms().PGM->showFor(oscillator);
                        });
                grid->addWidget(new QLabel(QStringLiteral("Sync"), box), ++lastRow, 0);
                (oscillator == 0 ? YTYI : YTVI)[2] = lampPanel(box);
                grid->addWidget((oscillator == 0 ? YTYI : YTVI)[2], lastRow, 1);
                connect((oscillator == 0 ? YTYI : YTVI)[2], &X3ClickPanel::clicked, this,
                        [this, oscillator] { keySyncClicked(oscillator); });
            } else if (title.startsWith(QStringLiteral("VDF"))) {
                if (oscillator == 1) VDF2[0] = heading;
                Picture2[std::size_t(oscillator)] =
                    new X3EnvelopeThumbnail(kThumbnailWidth, kTallThumbnail, box);
                grid->addWidget(Picture2[std::size_t(oscillator)], ++lastRow, 0, 1, 4);
                // Shared by the picture's single click and the heading's double click, so both
                // ways in obey the same test.
                const auto openVdf = [this, oscillator] {
                    if (oscillator == 1 && !secondOscillatorPlays()) return;
                    forms().VDF->showFor(oscillator);
                };
                connect(Picture2[std::size_t(oscillator)], &X3EnvelopeThumbnail::clicked, this, openVdf);
                connect(static_cast<X3ClickPanel*>(heading), &X3ClickPanel::doubleClicked, this, openVdf);
                addSwitches(39);
            } else if (title.startsWith(QStringLiteral("VDA"))) {
                if (oscillator == 1) VDA2[0] = heading;
                Picture3[std::size_t(oscillator)] =
                    new X3EnvelopeThumbnail(kThumbnailWidth, kShortThumbnail, box);
                grid->addWidget(Picture3[std::size_t(oscillator)], ++lastRow, 0, 1, 4);
                const auto openVda = [this, oscillator] {
                    if (oscillator == 1 && !secondOscillatorPlays()) return;
                    forms().VDA->showFor(oscillator);
                };
                connect(Picture3[std::size_t(oscillator)], &X3EnvelopeThumbnail::clicked, this, openVda);
                connect(static_cast<X3ClickPanel*>(heading), &X3ClickPanel::doubleClicked, this, openVda);
                addSwitches(47);
            }
            column->addWidget(box);
        }
        column->addStretch();
    }

    // Connected after the groups are built, since the "VDF MG" group adds lamp 20. Lamps 2 and 20
    // are the only entries, so the else branch below serves lamp 20.
    for (auto& [index, panel] : QXQX)
        connect(panel, &X3ClickPanel::clicked, this, [this, index = index] {
            // Each lamp is one bit of a byte it shares with other values, so the byte is put
            // together from the shown values with that bit turned over. Assign 1 with hold 0 sends
            // 1 + 2 = 3, and with hold 1 sends 1. Wave 2, OSC 1 and sync 0 send 2 + 32 + 128 =
            // 162.
            const auto& shown = state().ProgramCommonValues;
            if (index == 2)
                SetAssignHold(shown[1] + 2 * (1 - shown[2]), X3Sending::Send, this);
            else
                SetVdfMgByte(shown[18] + 32 * shown[19] + 128 * (1 - shown[20]), X3Sending::Send,
                             this);
            showData();
        });
    connect(scnam, &QLineEdit::textChanged, this, [this] { scnam_Change(); });
    connect(WriComC, &QToolButton::clicked, this, [] { X3ShowWriteDialog(); });
    // Once the typing ends the box shows what the record kept of it.
    connect(scnam, &QLineEdit::editingFinished, this, [this] { X3ShowHeldName(scnam, state().X3CurrentProgramName); });
    // Lets eventFilter see the Return key in the name box.
    scnam->installEventFilter(this);
    setCentralWidget(central);
}

void Prg::buildMenu() {
    MnuMenu = new QMenu(this);
    mnuNew = MnuMenu->addAction(QStringLiteral("&New"), this, [this] { mnuNew_Click(); });
    mnuWrite = MnuMenu->addAction(QStringLiteral("&Write"), this, [] { X3ShowWriteDialog(); });
    mnuWrite->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    MnuMenu->addSeparator();
    mnuSave = MnuMenu->addAction(QStringLiteral("&Save Current Program"), this, [this] { mnuSave_Click(); });
    mnuSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    mnuLoad = MnuMenu->addAction(QStringLiteral("&Load Current Program"), this, [this] { mnuLoad_Click(); });
    mnuLoad->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    MnuMenu->addSeparator();
    mnuCopy = MnuMenu->addAction(QStringLiteral("&Copy Current Program"), this, [this] { mnuCopy_Click(); });
    mnuCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    mnuPaste =
        MnuMenu->addAction(QStringLiteral("&Paste Current Program"), this, [this] { mnuPaste_Click(); });
    mnuPaste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    MnuMenu->addSeparator();
    for (int oscillator = 0; oscillator < 2; ++oscillator)
        mnuOscC[std::size_t(oscillator)] =
            MnuMenu->addAction(QStringLiteral("Copy OSC %1").arg(oscillator + 1), this,
                               [this, oscillator] { mnuOscC_Click(oscillator); });
    mnuOscPx = MnuMenu->addMenu(QStringLiteral("Paste Program OSC to"));
    for (int oscillator = 0; oscillator < 2; ++oscillator)
        mnuOscP[std::size_t(oscillator)] =
            mnuOscPx->addAction(QStringLiteral("OSC %1").arg(oscillator + 1), this,
                                [this, oscillator] { mnuOscP_Click(oscillator); });
    MnuMenu->addSeparator();
    mnuRec = MnuMenu->addAction(QStringLiteral("&Receive Current Program"), this, [] { X3RequestCurrent(); });
    mnuRec->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    mnuTrn =
        MnuMenu->addAction(QStringLiteral("&Transmit Current Program"), this, [] { X3SendEditedCurrent(); });
    mnuTrn->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    MnuMenu->addSeparator();
    mnuExit = MnuMenu->addAction(QStringLiteral("&Exit"), this, [this] { hideForm(); });
    // The menu is a pop-up and hangs in no menu bar. Adding its actions to the window is what
    // makes the shortcuts work while the menu is closed.
    addActions(MnuMenu->actions());
}

void Prg::onLoad() {
    state().WindowLoadedFlags[X3WindowEntry::Prg] = 1;
    m_tilesShown = state().No3DGraphics == 0;
    const QPixmap tile = m_tilesShown ? tilePicture() : QPixmap();
    for (QLabel* image : TileX)
        if (image) image->setPixmap(tile);
    BuildProgramLimits();
    // Every change of the program (an edit elsewhere, a program made current, a rename in the main
    // window's name box), of its effects, and the card's multisound names that arrive show at once;
    // so does a new place of the program in its bank.
    stateChanges().showDataOn(this, *this,
                              X3StateChange::Program | X3StateChange::Effects | X3StateChange::CardNames |
                                  X3StateChange::Place | X3StateChange::Mode);
    // The pop-up menu names the program it saves, copies and sends: a program made current while
    // it is open (one the X3 sends) is not the one it names, so it closes.
    forms::closeWhenNamedItemReplaced(stateChanges(), MnuMenu, X3StateChange::Program,
                                      [] { return state().X3CurrentProgram; });
}

void Prg::onUnload() {
    state().WindowLoadedFlags[X3WindowEntry::Prg] = 0;
}

// Single edits live in the shared values, so the record is assembled from them, with the name in
// the box, before the window goes. Returning true lets the unload go ahead.
bool Prg::onQueryUnload() {
    state().X3CurrentProgram = X3AssembleProgramRecord(scnam->text());
    return true;
}

// Takes away only the pictures. The labels have to stay, because resizeEvent measures tiles 5 and
// 6.
void Prg::clearTilePictures() {
    m_tilesShown = false;
    for (QLabel* image : TileX)
        if (image) image->clear();
}

void Prg::onActivate() {
    X3SendModeChange(X3ModeByte::ProgramEdit);
    // Comes after the mode change above, so the X3 has been told of program edit before the
    // current program is put into it.
    m_active = true;
    // A program made current while the window was hidden puts the X3 into program edit once more.
    if (state().EditorRefreshPending == 1) X3SendProgramEditForCurrentProgram();
    showData();
}

void Prg::onDeactivate() {
    m_active = false;
}

// Keys of the panel maps become positions in the label arrays, which is what lets X3ShowProgram
// write a value by its control index. It runs once; the panels must live as long as m_labels is
// used.
void Prg::bindDisplays() {
    X3ProgramLabels& labels = m_labels;
    // The name shown is the name held: nothing to take from the box.
    labels.scnam.setText = [box = scnam](const QString& text) { X3ShowHeldName(box, text); };
    for (const auto& [index, panel] : QXQ)
        labels.ProgramCommonLabels[std::size_t(index)] = X3BindLabel(panel);
    // Lamps go into the same array as the value panels. That works because 2 and 20 are used by no
    // value panel in QXQ.
    for (const auto& [index, image] : QXQX)
        labels.ProgramCommonLabels[std::size_t(index)] = X3BindLamp(image);
    for (int oscillator = 0; oscillator < 2; ++oscillator) {
        auto& shown = labels.OscillatorLabels[std::size_t(oscillator)];
        for (const auto& [index, panel] : oscillator == 0 ? YTY : YTV)
            shown[std::size_t(index)] = X3BindLabel(panel);
        for (const auto& [index, image] : oscillator == 0 ? YTYI : YTVI)
            shown[std::size_t(index)] = X3BindLamp(image);
        // The switches are push buttons, not labels, so they get a display that sets the button's
        // text.
        for (const auto& [index, button] : oscillator == 0 ? YTYC : YTVC) {
            X3ValueDisplay display;
            display.setText = [button = button](const QString& text) { button->setText(text); };
            shown[std::size_t(index)] = display;
        }
    }
    for (std::size_t i = 0; i < FXLab.size(); ++i)
        labels.EffectLabels.FXLab[i] = X3BindLabel(FXLab[i]);
    for (std::size_t i = 0; i < FXLabI.size(); ++i)
        labels.EffectLabels.FXLabI[i] = X3BindLamp(FXLabI[i]);
}

void Prg::showData() {
    // Guards the whole redraw, so that values written into the controls are not taken for edits by
    // the user.
    const forms::WindowFill filling(this);
    X3ShowProgram(m_labels);
    setCaption();
    BnkLab->setText(X3ShownPlaceLabel());
    styleSecondOscillator();
    // The curves are not part of m_labels and need their own redraw, from the same shared values
    // as the numbers.
    Envel_Eg();
    Envel_VF(0);
    Envel_VF(1);
    Envel_VA(0);
    Envel_VA(1);
}

void Prg::setCaption() {
    setWindowTitle(QStringLiteral("Program [ ") + state().X3CurrentProgramName + QStringLiteral(" ]"));
}

// The one test for whether the second oscillator's controls may be used. In other modes, drums
// included, they are grey and their clicks do nothing.
bool Prg::secondOscillatorPlays() const {
    return state().ProgramCommonValues[kX3ModeControl] == kX3OscillatorModeDouble;
}

void Prg::styleSecondOscillator() {
    const bool plays = secondOscillatorPlays();
    for (QLabel* heading : {VLab[0], VLab[10], VDF2[0], VDA2[0], PGM2[0]})
        if (heading) forms::setTextColour(heading, plays ? X3LightTextColour : kGrey);
    forms::setTextColour(YTV[100], plays ? kGreen : kGrey);
    // The indexes must occur in the oscillator tables: looking up a missing one with [] would add
    // a null panel to the map.
    for (int index : {1, 57, 58, 12, 27})
        forms::setTextColour(YTV[index], plays ? kOrange : kGrey);
    // Only the switches are disabled. The value panels stay enabled, and valueClicked turns their
    // clicks away instead.
    for (int index = kFirstSwitch; index <= kLastSwitch; ++index)
        YTVC[index]->setEnabled(plays);
}

void Prg::Envel_Eg() {
    // Controls 10 to 15 are SL, AT, AL, DT, RT and RL in the PITCH EG group, which is the order
    // X3PitchEgLines takes.
    const auto& v = state().ProgramCommonValues;
    Picture1->setLines(X3PitchEgLines(v[10], v[11], v[12], v[13], v[14], v[15]));
}

void Prg::Envel_VF(int oscillator) {
    // The comparison turns any number but 1 into the first oscillator, which keeps the index
    // within the two entries.
    const auto& v = state().OscillatorValues[std::size_t(oscillator == 1)];
    Picture2[std::size_t(oscillator == 1)]->setLines(
        X3VdfLines(v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25]));
}

void Prg::Envel_VA(int oscillator) {
    const auto& v = state().OscillatorValues[std::size_t(oscillator == 1)];
    Picture3[std::size_t(oscillator == 1)]->setLines(
        X3VdaLines(v[32], v[33], v[34], v[35], v[36], v[37], v[38]));
}

// ---- Clicks ----

void Prg::valueClicked(int oscillator, int index) {
    // Decides how a clicked value is edited: values chosen from a list open a menu, the sound
    // opens its own window or the drum kit menu, and what remains falls through to the slider.
    HalvaneState& s = state();
    if (oscillator == 1 && !secondOscillatorPlays()) return;
    MENU& menus = *forms().MENU.get();
    const bool drums = s.ProgramCommonValues[kX3ModeControl] == kX3OscillatorModeDrums;
    // One menu serves both oscillators, and the tag carries which control opened it. The second
    // oscillator's tag reads as the index plus 100: control 57 gives "57" or "157", and the wave,
    // control 1, gives "1" or "101".
    const QString prefix = oscillator == 1 ? QStringLiteral("1") : QString();
    if (oscillator == kCommon) {
        switch (index) {
        case 0:
            return menus.popUp(menus.mnuQOM);
        case 1:
            return menus.popUp(menus.mnuASN);
        case 18:
            return menus.popUp(menus.mnuQPGM, QStringLiteral("18"));
        case 19:
            return menus.popUp(menus.mnuQOscDes);
        default:
            break;
        }
    } else if (index == 1) {
        return menus.popUp(menus.mnuQPGM, oscillator == 0 ? QStringLiteral("1") : QStringLiteral("101"));
    } else if (index == 57 || index == 58) {
        return menus.popUp(menus.mnuQMode, prefix + QString::number(index));
    } else if (index == kX3SoundControl) {
        // A DRUMS program's first oscillator plays a kit from the drum kit menu.
        if (oscillator == 0 && drums) return menus.popUp(menus.mnuD);
        forms().osl->showFor(oscillator);
        return;
    } else if (index == kX3OctaveControl) {
        return menus.popUp(menus.mnuOct, oscillator == 0 ? QStringLiteral("101") : QStringLiteral("201"));
    }
    openSlider(oscillator, index);
}

void Prg::openSlider(int oscillator, int index) {
    // at() throws when there is no panel for the index, so openSlider may only be called for
    // controls that buildLayout placed.
    X3ClickPanel* label = oscillator == kCommon ? QXQ.at(index) : (oscillator == 0 ? YTY : YTV).at(index);
    SliderPopupTarget() = label;
    // The slider is set to the control before it is shown, and stays so even when the check below
    // keeps it from popping up.
    forms().Slider->editControl(oscillator, index);
    // Interval, detune and delay start only matter while both oscillators play.
    if (oscillator == kCommon && index >= 7 && index <= 9 && !secondOscillatorPlays()) return;
    ShowSliderPopup(this, label);
}

void Prg::closeEvent(QCloseEvent* event) {
    // Closing the active editor only hides it; the program keeps its name from the box.
    if (m_active) {
        // The record is assembled before hiding, while the box still holds the typed name.
        // Ignoring the event keeps Qt from closing the window a second way.
        state().X3CurrentProgram = X3AssembleProgramRecord(scnam->text());
        event->ignore();
        hideForm();
        return;
    }
    X3KeyPlayingForm::closeEvent(event);
}

bool Prg::eventFilter(QObject* watched, QEvent* event) {
    // Return moves the focus to the write button, so a further key press goes there and not into
    // the name. The event is passed on to the base class in either case.
    if (watched == scnam && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) WriComC->setFocus(Qt::OtherFocusReason);
    }
    return X3KeyPlayingForm::eventFilter(watched, event);
}

void Prg::keySyncClicked(int oscillator) {
    if (oscillator == 1 && !secondOscillatorPlays()) return;
    const auto& shown = state().OscillatorValues[std::size_t(oscillator)];
    // Wave and key sync share one byte, with sync in the bit worth 128 stored as the opposite of
    // what is shown now: wave 3 with sync off sends 3 + 128 = 131, with sync on it sends 3.
    SetPitchMgByte(oscillator, shown[1] + 128 * (1 - shown[2]), X3Sending::Send, this);
    showData();
}

void Prg::switchClicked(int oscillator, int index) {
    HalvaneState& s = state();
    // The buttons are already disabled in this case; the check also covers a call that does not
    // come from a button.
    if (oscillator == 1 && !secondOscillatorPlays()) return;
    const int shown = s.OscillatorValues[std::size_t(oscillator)][std::size_t(index)];
    // " " -> "+" -> "-" -> " "
    SetEgTimeSwitch(oscillator, index, (shown + 1) % 3, X3Sending::Send, this);
    showData();
}

// ---- Name box ----

void Prg::scnam_Change() {
    // Outside program mode the main window's name box names the combination: a program taken
    // meanwhile (a dump the X3 sends, a late answer) renames only itself.
    if (state().X3EditMode == X3EditModes::Program) {
        // Other windows are told only when the name was really taken, so a change that leaves the
        // held name alone causes no redraw elsewhere.
        if (X3TakeTypedName(true, scnam->text())) stateChanges().changed(X3StateChange::Program, this);
    } else {
        // Only the held name changes here. The record's bytes get it the next time the record is
        // assembled with that name.
        state().X3CurrentProgramName = X3HeldName(scnam->text());
    }
    setCaption();
}

// ---- Pop-up menu ----

void Prg::contextMenuEvent(QContextMenuEvent* event) {
    popUpMenu(event->globalPos());
}

void Prg::popUpMenu(const QPoint& where) {
    const HalvaneState& s = state();
    // The record begins with its name, so the first kX3NameLength bytes label the entries.
    const QString name = QString::fromLatin1(s.X3CurrentProgram.left(kX3NameLength));
    mnuSave->setText(QStringLiteral("&Save ") + name);
    mnuCopy->setText(QStringLiteral("&Copy ") + name);
    mnuTrn->setText(QStringLiteral("&Transmit ") + name);
    // A clipboard no longer than a name cannot hold a program, which also covers the empty one.
    // The same limit is tested again in mnuPaste_Click.
    const bool clipboard = s.ProgramClipboard.size() > kX3NameLength;
    mnuPaste->setText(QStringLiteral("&Paste ") +
                      (clipboard ? QString::fromLatin1(s.ProgramClipboard.left(kX3NameLength)) : QString()));
    mnuPaste->setEnabled(clipboard);
    // Only a block of exactly the copied length may go into a record; a different length would
    // shift the bytes behind it.
    mnuOscPx->setEnabled(s.OscillatorClipboard.size() == kOscillatorBlockCopyLength);
    MnuMenu->popup(where);
}

void Prg::mnuNew_Click() {
    HalvaneState& s = state();
    const QByteArray block = X3MakeDefaultEffectBlock();
    // The effect block is put into the item first, and the new program is then made from the same
    // block, so the effect state and the record agree when the record is applied.
    X3TakeItemEffectBlock(X3EditModes::Program, block);
    s.X3CurrentProgram = MakeInitProgram(block);
    X3SendCurrentDump(X3PackProgramDump(s.X3CurrentProgram, s.X3GlobalChannel));
    // Sending alone leaves the shared values as they were. This step spreads the new record into
    // them, so the window shows what the X3 was sent.
    ApplyProgramRecord(s.X3CurrentProgram);
    X3SendProgramEditForCurrentProgram();
}

void Prg::mnuSave_Click() {
    // Assembled from the values as they stand, so the file holds edits that have not reached
    // X3CurrentProgram yet. That record itself is left unchanged.
    const QByteArray record = X3AssembleProgramRecord(scnam->text());
    SaveProgramFile(X3PackProgramDump(record, state().X3GlobalChannel), state().X3CurrentProgramName);
}

void Prg::mnuLoad_Click() {
    X3TakeItemFile(LoadProgramFile());
}

void Prg::mnuCopy_Click() {
    HalvaneState& s = state();
    // A fresh record, so that edits made since the last assembly are copied too.
    s.ProgramClipboard = X3AssembleProgramRecord(s.X3CurrentProgramName);
    // Enabled here because Ctrl+V can follow at once, without popUpMenu having run to look at the
    // clipboard.
    mnuPaste->setEnabled(true);
    mnuPaste->setText(QStringLiteral("&Paste ") + s.X3CurrentProgramName);
}

void Prg::mnuPaste_Click() {
    HalvaneState& s = state();
    // Repeated from popUpMenu because the shortcut reaches this method without the menu having
    // been opened.
    if (s.ProgramClipboard.size() <= kX3NameLength) return;
    // onActivate looks at this flag and, while it is 1, sends the program edit message again.
    s.EditorRefreshPending = 1;
    X3SendCurrentDump(X3PackProgramDump(s.ProgramClipboard, s.X3GlobalChannel));
    // A copy: the clipboard keeps its program and can be pasted again.
    s.X3CurrentProgram = s.ProgramClipboard;
    ApplyProgramRecord(s.X3CurrentProgram);
    X3SendProgramEditForCurrentProgram();
}

void Prg::mnuOscC_Click(int oscillator) {
    HalvaneState& s = state();
    // The block is cut out of the record bytes, which lag behind the shared values, so the record
    // is brought up to date first. Oscillator 0 then gives bytes 40 to 85 and oscillator 1 gives
    // 87 to 132.
    s.X3CurrentProgram = X3AssembleProgramRecord(s.X3CurrentProgramName);
    s.OscillatorClipboard =
        s.X3CurrentProgram.mid(kOscillatorCopyOffset[oscillator == 1], kOscillatorBlockCopyLength);
}

void Prg::mnuOscP_Click(int oscillator) {
    HalvaneState& s = state();
    // Brought up to date before the patch, because ApplyProgramRecord below loads the whole record
    // over the shared values and would otherwise undo edits the record does not hold yet.
    s.X3CurrentProgram = X3AssembleProgramRecord(s.X3CurrentProgramName);
    if (s.OscillatorClipboard.size() != kOscillatorBlockCopyLength) return;
    // Replaces as many bytes as it puts in, so the record keeps its length and the other fields
    // their places. The target may be the other oscillator than the one copied.
    s.X3CurrentProgram.replace(kOscillatorCopyOffset[oscillator == 1], kOscillatorBlockCopyLength,
                               s.OscillatorClipboard);
    X3SendCurrentDump(X3PackProgramDump(s.X3CurrentProgram, s.X3GlobalChannel));
    ApplyProgramRecord(s.X3CurrentProgram);
    X3SendProgramEditForCurrentProgram();
}

// ---- Drops and size ----

void Prg::dragEnterEvent(QDragEnterEvent* event) {
    // Accepts whatever carries a file or link; whether it is a program is decided by dropFile once
    // it is dropped.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Prg::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) return;
    // Only the first of several dropped files is read.
    dropFile(urls.first().toLocalFile());
    event->acceptProposedAction();
}

bool Prg::dropFile(const QString& path) {
    const X3Result<QByteArray> bytes = ReadWholeFile(path);
    // The order of the tests matters: the result is checked before it is read, and the size before
    // the bytes are taken. A file that cannot be read or has another length returns false and
    // leaves the current program alone.
    return bytes && bytes->size() == X3ProgramDump::Length && X3TakeItemFile(*bytes);
}

void Prg::resizeEvent(QResizeEvent* event) {
    X3KeyPlayingForm::resizeEvent(event);
    // Resize events can arrive before the tiles exist or while they are hidden, when their
    // positions say nothing about the layout.
    if (!TileX[6] || !TileX[5] || !TileX[6]->isVisible()) return;
    // On a screen too low for it the tiles scroll, and the window's size is the screen's.
    if (forms::heightScrollArea(this)) return;
    // Tile 6 ends the right column and tile 5 ends the middle column at the bottom. Their far
    // corners, mapped into window coordinates, give the edge of the background, and the margins
    // are added to that.
    const int maxWidth = TileX[6]->mapTo(this, QPoint(TileX[6]->width(), 0)).x() + kRightMarginPixels;
    const int maxHeight = TileX[5]->mapTo(this, QPoint(0, TileX[5]->height())).y() + kBottomMarginPixels;
    // Only the side that is too large is cut back. The resize brings a second resize event, which
    // ends here without a further one once both sides are within the limits.
    if (width() > maxWidth || height() > maxHeight)
        resize(qMin(width(), maxWidth), qMin(height(), maxHeight));
}

} // namespace halvane
