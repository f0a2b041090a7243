#include "halvane/main/MainWindow.h"

#include "halvane/ControlHelpers.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3NameField.h"
#include "halvane/editors/DisplayBinding.h"
#include "halvane/files/FileLoading.h"
#include "halvane/main/BankPull.h"
#include "halvane/main/Clipboard.h"
#include "halvane/main/Closing.h"
#include "halvane/main/StartUp.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/Selection.h"
#include "halvane/midi/SelectionSequence.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/models/EditorServices.h"
#include "halvane/models/ItemEffectBlock.h"
#include "halvane/models/ProgramModel.h"
#include "halvane/procedures/BankChoice.h"
#include "halvane/procedures/ModeSwitch.h"
#include "platform/forms/DragSeam.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "platform/forms/MenuClosing.h"
#include "platform/forms/PathLabel.h"
#include "platform/forms/ScreenHeight.h"
#include "platform/forms/TextColour.h"
#include "platform/forms/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSizePolicy>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace halvane {

namespace {

constexpr int kDesignWidth = 8820;
constexpr int kDesignHeight = 6600;
constexpr int kMaximumWidth = 8940;
constexpr int kModeBarHeight = 435;
constexpr int kSideBarWidth = 705;
constexpr int kStatusHeight = 345;
constexpr int kStat0Width = 4965;
constexpr int kStat1Width = 2145;
constexpr int kTileWidth = 4035;
constexpr int kTileHeight = 2040;
constexpr int kNameBoxLength = 10;

// Colours of the design (the old toolkit wrote them blue-green-red: &H00BBGGRR&).
const QColor kWindowGrey(0xC0, 0xC0, 0xC0);
const QColor kNameBoxColour(0xBF, 0xD8, 0x49);
const QColor kEffectLabelColour(0x00, 0xC0, 0xC0);
const QColor kEffectLabelPressedColour(Qt::cyan);
const QColor kMarkedBankColour(Qt::blue);
const QColor kSummaryTextColour(0xFF, 0xFF, 0x80);
const QColor kSummaryHeadColour(Qt::white);
// The timbre panel's mark of the timbre the program chooser chose.
const QColor kMarkedTimbreColour(0, 255, 0), kUnmarkedTimbreColour(0, 255, 255);

const char* const kMainBankCaptions[kX3BankButtonCount] = {"Bank A", "Bank B", "Bank C", "Bank D", "GM Bank"};
const char* const kMainBankTips[kX3BankButtonCount] = {"RAM Bank A", "RAM Bank B ", "ROM Bank C", "ROM Bank D",
                                                 "GM Bank "};

// The side tool bar's buttons: key, tool tip, the letters its picture shows.
struct SideButton {
    const char* key;
    const char* tip;
    const char* glyph;
};
const SideButton kSideButtons[] = {
    {"openF", "Open ALL Data File", "Op"},
    {"saveF", "Save All Data", "Sv"},
    {"dumpin", "Receive Current", "In"},
    {"dumpout", "Send Current ", "Out"},
    {"effect", "Effect Settings", "FX"},
    {"globals", "Edit X3 Global Settings", "Gl"},
    {"midiset", "Configure and Test Midi Interfaces", "MI"},
    {"joystick", "Continuous Midi Controllers", "Js"},
    {"piano", "Virtual Mouse Piano", "Pn"},
};

// ---- Pictures, drawn here ----

QPixmap mainLampPicture(const QColor& colour, bool on) {
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(on ? colour : colour.darker(350));
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 150));
        painter.drawEllipse(QRectF(3.5, 3.5, 3, 3));
    }
    return picture;
}

QPixmap panelTilePicture() {
    QPixmap picture(forms::twipsToPixels(kTileWidth), forms::twipsToPixels(kTileHeight));
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, 0, picture.height());
    shade.setColorAt(0, QColor(0x2A, 0x3A, 0x4E));
    shade.setColorAt(1, QColor(0x12, 0x1A, 0x26));
    painter.fillRect(picture.rect(), shade);
    painter.setPen(QColor(255, 255, 255, 18));
    for (int x = -picture.height(); x < picture.width(); x += 6)
        painter.drawLine(x, picture.height(), x + picture.height(), 0);
    painter.setPen(QColor(0, 0, 0, 120));
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

QPixmap windowTilePicture() {
    QPixmap picture(32, 32);
    picture.fill(kWindowGrey);
    QPainter painter(&picture);
    painter.setPen(kWindowGrey.lighter(112));
    painter.drawLine(0, 0, 31, 0);
    painter.drawLine(0, 0, 0, 31);
    painter.setPen(kWindowGrey.darker(112));
    painter.drawLine(31, 1, 31, 31);
    painter.drawLine(1, 31, 31, 31);
    return picture;
}

QIcon glyphIcon(const QString& glyph, const QColor& colour) {
    QPixmap picture(28, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(160));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 25, 21), 4, 4);
    QFont font(QStringLiteral("DejaVu Sans"), 7, QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, glyph);
    return QIcon(picture);
}

QLabel* pictureLabel(QWidget* parent, const QPixmap& picture) {
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    return label;
}

QLabel* summaryLabel(QWidget* parent, const QString& text, const QRect& place, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    forms::setTextColour(label, colour, forms::TextColourRoles::Every);
    return label;
}

// Black with cyan text, names in columns. A choice tells the X3 what to play, so only the user's
// choice (a click, also on the entry already selected, the arrow keys) calls `chosen`: the
// program's own fills and code setting the row send nothing.
QListWidget* makeBankList(QWidget* parent, std::function<void()> chosen) {
    auto* list = new QListWidget(parent);
    forms::onEntryChosen(list, [chosen = std::move(chosen)](int) { chosen(); });
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(true);
    list->setStyleSheet(QStringLiteral("QListWidget { background: black; color: cyan; }"));
    list->setFont(QFont(QStringLiteral("Arial"), 8));
    list->hide();
    return list;
}

QLabel* makeStatusField(QWidget* parent, int widthTwips) {
    // A loaded file's long path gives way in its middle: the file name stays in sight.
    auto* field = new forms::PathLabel(parent);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setFixedWidth(forms::twipsToPixels(widthTwips));
    return field;
}

// The side tool bar keeps the width of the design: the tool bar's own layout would shrink it to
// its buttons.
class SideToolBar : public QToolBar {
public:
    SideToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override {
        return {forms::twipsToPixels(kSideBarWidth), QToolBar::sizeHint().height()};
    }
    QSize minimumSizeHint() const override {
        return {forms::twipsToPixels(kSideBarWidth), QToolBar::minimumSizeHint().height()};
    }
};

// What a menu naming the current item names: the item of the mode and the name it goes by.
QByteArray currentItemNamed() {
    const HalvaneState& s = state();
    if (s.X3EditMode == X3EditModes::Program) return s.X3CurrentProgram + s.X3CurrentProgramName.toUtf8();
    if (s.X3EditMode == X3EditModes::Combination)
        return s.X3CurrentCombination + s.X3CurrentCombinationName.toUtf8();
    return {};
}

// What the list's pop-up menu names: the current item, and the entry of the bank at the item's
// place, which "&Edit" takes and "&Paste + Write" writes over.
QByteArray currentItemAndEntryNamed() {
    const HalvaneState& s = state();
    const bool program = s.X3EditMode == X3EditModes::Program;
    const int bank = program ? s.CurrentProgramBank : s.CurrentCombinationBank;
    const int number = program ? s.CurrentProgramNumber : s.CurrentCombinationNumber;
    const QByteArray entry =
        program ? s.programBanks.record(bank, number) : s.combinationBanks.record(bank, number);
    return currentItemNamed() + entry + QByteArray::number(bank) + ':' + QByteArray::number(number);
}

} // namespace

QString X3MainWindowCaption() {
    return QStringLiteral("Halvane  -  Ver.%1.%2 Rev.%3")
        .arg(X3VersionMajor)
        .arg(X3VersionMinor)
        .arg(X3VersionRevision);
}

// ---- Building the window ----

AMAIN::AMAIN() {
    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The hidden pictures the window and the editors take their backgrounds and lamps from.
    Image3 = pictureLabel(central, windowTilePicture());
    Image3->hide();
    for (int lamp = 0; lamp < 2; ++lamp) {
        IledY[std::size_t(lamp)] = pictureLabel(central, mainLampPicture(Qt::yellow, lamp == 1));
        IledR[std::size_t(lamp)] = pictureLabel(central, mainLampPicture(Qt::red, lamp == 1));
        IledY[std::size_t(lamp)]->hide();
        IledR[std::size_t(lamp)]->hide();
    }
    QPalette background = central->palette();
    background.setBrush(QPalette::Window, QBrush(Image3->pixmap()));
    central->setPalette(background);

    // The side tool bar stands at the window's left edge, beside the main panel and the lists.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    layout->addLayout(row, 1);
    Toolbar1 = new SideToolBar(QStringLiteral("Toolbar1"), central);
    row->addWidget(Toolbar1);
    m_panelColumn = new QWidget(central);
    auto* column = new QVBoxLayout(m_panelColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    row->addWidget(m_panelColumn, 1);

    SSPanel = new QFrame(m_panelColumn);
    buildMainPanel(SSPanel);
    SSPanel->hide();
    column->addWidget(SSPanel);

    auto* lists = new QWidget(m_panelColumn);
    auto* listLayout = new QVBoxLayout(lists);
    listLayout->setContentsMargins(4, 2, 10, 4);
    ProgList = makeBankList(lists, [this] { ProgList_Click(); });
    CombList = makeBankList(lists, [this] { CombList_Click(); });
    listLayout->addWidget(ProgList);
    listLayout->addWidget(CombList);
    for (QListWidget* list : {ProgList, CombList}) {
        list->installEventFilter(this);
        // Files are dropped on the lists, and entries dragged from them; right presses open the
        // pop-up menu without selecting.
        list->setAcceptDrops(true);
        list->viewport()->setAcceptDrops(true);
        list->viewport()->installEventFilter(this);
    }
    column->addWidget(lists, 1);
    setCentralWidget(central);

    buildToolBars();
    buildStatusBar();
    buildMenus();

    setMaximumWidth(forms::twipsToPixels(kMaximumWidth));
    // The least size is the one at which the controls of every mode stand apart, also before a mode
    // shows the main panel and the side bar: a window shrunk further then would lay the panel out
    // over itself.
    const QList<QWidget*> modeControls = {SSPanel, Toolbar1, ProgList};
    QList<bool> hidden;
    for (QWidget* control : modeControls) {
        hidden.append(control->isHidden());
        control->show();
    }
    for (QWidget* holder = ProgList->parentWidget(); holder; holder = holder->parentWidget()) {
        holder->layout()->invalidate();
        holder->updateGeometry();
    }
    setMinimumSize(minimumSizeHint());
    for (qsizetype i = 0; i < modeControls.size(); ++i)
        modeControls[i]->setHidden(hidden[i]);
    resize(forms::twipsToPixels(kDesignWidth), forms::twipsToPixels(kDesignHeight));

    setAcceptDrops(true); // files dropped anywhere else on the window
}

void AMAIN::buildToolBars() {
    tbar1 = new QToolBar(QStringLiteral("tbar1"), this);
    tbar1->setMovable(false);
    tbar1->setFixedHeight(forms::twipsToPixels(kModeBarHeight));
    tbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto modeButton = [this](const char* key, const char* text, bool checkable) {
        tbar1->addSeparator();
        QAction* button = tbar1->addAction(QString::fromLatin1(text));
        button->setObjectName(QString::fromLatin1(key));
        button->setToolTip(QString::fromLatin1(text));
        button->setCheckable(checkable);
        connect(button, &QAction::triggered, this,
                [this, key] { tbar1_ButtonClick(QString::fromLatin1(key)); });
        return button;
    };
    tbarPrograms = modeButton("programs", "Program Mode", true);
    tbarCombis = modeButton("combis", "Combination Mode", true);
    // The song setup opens from here; no mode changes, so the button never stays down.
    tbarMulti = modeButton("multi", "Multi Mode", false);
    tbarDrumkit = modeButton("drumkit", "Edit Drum Kits", true);
    addToolBar(Qt::TopToolBarArea, tbar1);

    Toolbar1->setMovable(false);
    Toolbar1->setOrientation(Qt::Vertical);
    Toolbar1->setIconSize(QSize(28, 24));
    for (const SideButton& side : kSideButtons) {
        QAction* button =
            Toolbar1->addAction(glyphIcon(QString::fromLatin1(side.glyph), QColor(0x3C, 0x5A, 0x82)),
                                QString::fromLatin1(side.tip));
        button->setObjectName(QString::fromLatin1(side.key));
        button->setToolTip(QString::fromLatin1(side.tip));
        Toolbar1Buttons[QString::fromLatin1(side.key)] = button;
    }
    Toolbar1->hide();
}

void AMAIN::buildMainPanel(QWidget* panel) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(3);

    auto* top = new QHBoxLayout;
    scnam = new QLineEdit(panel);
    scnam->setMaxLength(kNameBoxLength);
    QFont bold = scnam->font();
    bold.setBold(true);
    scnam->setFont(bold);
    scnam->setFixedWidth(110);
    QPalette namePalette = scnam->palette();
    namePalette.setColor(QPalette::Base, kNameBoxColour);
    namePalette.setColor(QPalette::Text, Qt::black);
    scnam->setPalette(namePalette);
    scnam->installEventFilter(this);
    scnam->setAcceptDrops(false); // a dropped file is data, never a name
    X3MarkTypingBox(scnam);
    connect(scnam, &QLineEdit::textChanged, this, [this] { scnam_Change(); });
    top->addWidget(scnam);

    BnkLab = new QLabel(QStringLiteral("A: 00"), panel);
    BnkLab->setFont(bold);
    BnkLab->setFixedWidth(64);
    forms::setTextColour(BnkLab, Qt::red, forms::TextColourRoles::Every);
    top->addWidget(BnkLab);

    WriComC = new QToolButton(panel);
    WriComC->setIcon(glyphIcon(QStringLiteral("W"), QColor(0xA0, 0x30, 0x30)));
    WriComC->setIconSize(QSize(28, 24));
    WriComC->setToolTip(QStringLiteral("Write Program to X"));
    WriComC->setFocusPolicy(Qt::StrongFocus);
    top->addWidget(WriComC);

    EditA = new QPushButton(QStringLiteral("EDIT"), panel);
    EditA->setFixedWidth(60);
    connect(EditA, &QPushButton::clicked, this, &AMAIN::EditA_Click);
    top->addWidget(EditA);
    top->addStretch(1);

    const char* const librarianTips[2] = {"Open Program Librarian", "Open Effect Librarian"};
    const char* const librarianGlyphs[2] = {"LIB", "FX"};
    for (int index = 0; index < 2; ++index) {
        QToolButton* button = new QToolButton(panel);
        button->setIcon(glyphIcon(QString::fromLatin1(librarianGlyphs[index]), QColor(0x30, 0x70, 0x40)));
        button->setIconSize(QSize(28, 24));
        button->setToolTip(QString::fromLatin1(librarianTips[index]));
        connect(button, &QToolButton::clicked, this, [this, index] { SSCommand1_Click(index); });
        SSCommand1[std::size_t(index)] = button;
        top->addWidget(button);
    }
    SSCommand2 = new QPushButton(QStringLiteral("Mode"), panel);
    SSCommand2->setFixedWidth(50);
    connect(SSCommand2, &QPushButton::clicked, this, &AMAIN::SSCommand2_Click);
    top->addWidget(SSCommand2);
    layout->addLayout(top);

    auto* banks = new QHBoxLayout;
    for (int index = 0; index < kX3BankButtonCount; ++index) {
        auto* button = new QPushButton(QString::fromLatin1(kMainBankCaptions[index]), panel);
        button->setToolTip(QString::fromLatin1(kMainBankTips[index]));
        connect(button, &QPushButton::clicked, this, [this, index] { BankCom_Click(index); });
        BankCom[std::size_t(index)] = button;
        banks->addWidget(button);
    }
    layout->addLayout(banks);
    layout->addWidget(buildSummaryArea(panel), 0, Qt::AlignLeft);
}

QWidget* AMAIN::buildSummaryArea(QWidget* parent) {
    const int tileWidth = forms::twipsToPixels(kTileWidth);
    const int tileHeight = forms::twipsToPixels(kTileHeight);
    auto* area = new QWidget(parent);
    area->setFixedSize(2 * tileWidth, tileHeight);
    const QPixmap tile = panelTilePicture();
    for (int index = 0; index < 3; ++index) {
        QLabel* picture = pictureLabel(area, tile);
        picture->setScaledContents(true);
        picture->setGeometry(index == 1 ? tileWidth : 0, 0, tileWidth, tileHeight);
        TileB[std::size_t(index)] = picture;
    }
    TileB[2]->hide(); // the editors' background
    // The panel pictures and the labels on them take dropped files and list entries.
    m_panelArea = area;
    area->setAcceptDrops(true);
    area->installEventFilter(this);

    // The program summary: a row per value, a column per oscillator.
    const int headX = 8, oscillator1X = 80, oscillator2X = 206, valueWidth = 122, rowHeight = 21;
    const auto row = [&](int line) { return 6 + line * rowHeight; };
    QXQ[0] = summaryLabel(area, QStringLiteral("SINGLE"), QRect(headX, row(0), 70, 18), kSummaryTextColour);
    Label[0] = summaryLabel(area, QStringLiteral("OSC 1"), QRect(oscillator1X, row(0), valueWidth, 18),
                            kSummaryHeadColour);
    Label[1] = summaryLabel(area, QStringLiteral("OSC 2"), QRect(oscillator2X, row(0), valueWidth, 18),
                            kSummaryHeadColour);
    Label[4] = summaryLabel(area, QStringLiteral(" Level"), QRect(headX, row(2), 70, 18), kSummaryHeadColour);
    Label[6] = summaryLabel(area, QStringLiteral("Pan"), QRect(headX, row(3), 70, 18), kSummaryHeadColour);
    Label[2] = summaryLabel(area, QStringLiteral("Send"), QRect(headX, row(4), 70, 18), kSummaryHeadColour);
    const int rows[][2] = {{100, 1}, {26, 2}, {59, 3}, {62, 4}};
    for (const auto& [index, line] : rows) {
        YTY[index] =
            summaryLabel(area, QString(), QRect(oscillator1X, row(line), valueWidth, 18), kSummaryTextColour);
        YTV[index] =
            summaryLabel(area, QString(), QRect(oscillator2X, row(line), valueWidth, 18), kSummaryTextColour);
    }

    buildCombinationPanel(area);

    // The effect summary, beside both.
    const int effectX = 2 * tileWidth - 196;
    FXLabel =
        summaryLabel(area, QStringLiteral(" Effect"), QRect(effectX, row(0), 190, 18), kEffectLabelColour);
    for (int index = 0; index < 3; ++index) {
        auto* label = new X3ClickPanel(QString(), area);
        label->setFrameStyle(QFrame::NoFrame);
        label->setGeometry(effectX + 16, row(index + 1), 174, 18);
        forms::setTextColour(label, kSummaryTextColour, forms::TextColourRoles::Every);
        label->installEventFilter(this); // the effect heading shows the press
        connect(label, &X3ClickPanel::clicked, this, [this, index] { FXLab_Click(index); });
        FXLab[std::size_t(index)] = label;
    }
    FXLab[2]->setText(QStringLiteral("SERIAL"));
    for (int index = 0; index < 2; ++index) {
        QLabel* lamp = pictureLabel(area, IledR[0]->pixmap());
        lamp->setGeometry(effectX, row(index + 1) + 3, 12, 12);
        FXLabI[std::size_t(index)] = lamp;
    }
    return area;
}

void AMAIN::buildCombinationPanel(QWidget* area) {
    CombiPan = new QFrame(area);
    CombiPan->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const QFont small(QStringLiteral("Arial"), 8);
    const int line = QFontMetrics(small).lineSpacing();
    CombiPan->setGeometry(4, 4, 330, 8 * line + 6);
    // The numbers stand one under the other beside the rows: the label is one digit wide.
    CmbLab = new QLabel(QStringLiteral("1 2 3 4 5 6 7 8"), CombiPan);
    CmbLab->setFont(small);
    CmbLab->setWordWrap(true);
    CmbLab->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    CmbLab->setGeometry(2, 3, 12, 8 * line);
    forms::setTextColour(CmbLab, kSummaryHeadColour, forms::TextColourRoles::Every);
    for (int timbre = 0; timbre < X3CombinationRecord::TimbreCount; ++timbre) {
        const int y = 3 + timbre * line;
        auto* name = new X3ClickPanel(QString(), CombiPan);
        name->setFrameStyle(QFrame::NoFrame);
        name->setFont(small);
        name->setGeometry(18, y, 206, line);
        forms::setTextColour(name, kSummaryTextColour, forms::TextColourRoles::Every);
        connect(name, &X3ClickPanel::clicked, this, [this, timbre] { InsNam_Click(timbre); });
        InsNam[std::size_t(timbre)] = name;
        InsVol[std::size_t(timbre)] =
            summaryLabel(CombiPan, QString(), QRect(228, y, 40, line), kSummaryTextColour);
        InsPan[std::size_t(timbre)] =
            summaryLabel(CombiPan, QString(), QRect(272, y, 50, line), kSummaryTextColour);
        InsVol[std::size_t(timbre)]->setFont(small);
        InsPan[std::size_t(timbre)]->setFont(small);
    }
    CombiPan->hide();
}

void AMAIN::buildStatusBar() {
    status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->setFixedHeight(forms::twipsToPixels(kStatusHeight));
    Stat[0] = makeStatusField(status, kStat0Width);
    Progress = new QProgressBar(status);
    Progress->setTextVisible(false);
    Progress->setRange(0, 127);
    Progress->setValue(0);
    Stat[1] = makeStatusField(status, kStat1Width);
    status->addWidget(Stat[0]);
    status->addWidget(Progress, 1);
    status->addPermanentWidget(Stat[1]);
    setStatusBar(status);
}

// The program's other parts reach the main window and the editors through call points; this fills
// those that nobody has filled yet (a test may have put its own in).
void installMainWindowCallPoints() {
    X3ReceiveHooks& receive = x3ReceiveHooks();
    if (!receive.applyProgramRecord) receive.applyProgramRecord = &ApplyProgramRecord;
    if (!receive.applyCombinationRecord) receive.applyCombinationRecord = &ApplyCombinationRecord;
    if (!x3EditorPreloadHook())
        x3EditorPreloadHook() = [] {
            forms().Prg.get();
            forms().Combi.get();
        };
}

void AMAIN::onLoad() {
    state().X3EditMode = X3EditModes::None;
    enableMidiItems();
    installMainWindowCallPoints();
    // A menu opened in the mode left offers that mode's commands ("&New Program" would make a new
    // combination in combination mode): it closes, so none of them acts on the new mode's items.
    // The bar shows how hard the keyboard passed on last played.
    Progress->setValue(state().KeyboardThruLevel);
    stateChanges().listen(this, X3StateChange::KeyboardLevel,
                          [this](forms::StateChanges::Kinds) { Progress->setValue(state().KeyboardThruLevel); });
    stateChanges().listen(this, X3StateChange::Mode, [this](forms::StateChanges::Kinds) {
        forms::closeOpenMenus();
        showModeLayout();
    });
    // The Edit and Midi menus name the current item ("&Copy PA 3", "&Send PA 3  Program to X3"),
    // the list's pop-up menu also the entry it acts on: when one of them is replaced (the X3 sent
    // another program, a bank arrived), the menu closes rather than act on an item it does not name.
    constexpr forms::StateChanges::Kinds items = X3StateChange::Program | X3StateChange::Combination;
    for (QMenu* menu : {mnuEdit, mnuMidi})
        forms::closeWhenNamedItemReplaced(stateChanges(), menu, items, &currentItemNamed);
    forms::closeWhenNamedItemReplaced(stateChanges(), mnuPop,
                                      items | X3StateChange::ProgramBanks | X3StateChange::CombinationBanks |
                                          X3StateChange::Place,
                                      &currentItemAndEntryNamed);
    stateChanges().showDataOn(
        this, *this,
        X3StateChange::Program | X3StateChange::Combination | X3StateChange::Effects |
            X3StateChange::ProgramBanks | X3StateChange::CombinationBanks | X3StateChange::Mode |
            X3StateChange::Place,
        [](forms::StateChanges::Kinds heard) {
            // The item of the mode arrived: the name box names it again.
            const int mode = state().X3EditMode;
            if (((heard & X3StateChange::Program) && mode == X3EditModes::Program) ||
                ((heard & X3StateChange::Combination) && mode == X3EditModes::Combination))
                state().X3NameAwaited = false;
        });
    showData();
}

void AMAIN::onActivate() {
    Form_Activate();
}

// ---- What the window shows ----

void AMAIN::showBankLines(QListWidget& list, const QStringList& lines, int selected, bool shown) {
    forms::showEntries(&list, lines);
    list.setVisible(shown);
    const int row = selected >= 0 && selected < list.count() ? selected : -1;
    if (list.currentRow() != row) list.setCurrentRow(row);
}

void AMAIN::showTimbrePanel() {
    const HalvaneState& s = state();
    const auto storedByte = [&s](X3TimbreField field, int timbre) {
        return s.X3TimbreBytes[std::size_t(field)][std::size_t(timbre)];
    };
    for (int timbre = 0; timbre < X3CombinationRecord::TimbreCount; ++timbre) {
        const std::size_t t = std::size_t(timbre);
        const int volume = storedByte(TimbreVolume, timbre);
        const int pan = storedByte(TimbrePan, timbre);
        const std::optional<QString> panName =
            pan == kX3TimbreUnset ? std::nullopt : X3TimbrePanName(pan, s.nameTables.PanNames);
        InsNam[t]->setText(X3TimbreProgramCaptionHeld(timbre));
        const int marked = s.ChooserMarkedTimbre;
        const QColor colour = marked < 0         ? kSummaryTextColour
                              : timbre == marked ? kMarkedTimbreColour
                                                 : kUnmarkedTimbreColour;
        forms::setTextColour(InsNam[t], colour, forms::TextColourRoles::Every);
        InsVol[t]->setText(volume == kX3TimbreUnset ? QString() : QString::number(volume));
        InsPan[t]->setText(panName.value_or(QString()));
    }
}

void AMAIN::showData() {
    const HalvaneState& s = state();
    const forms::WindowFill filling(this);
    const QString title = s.StartupFileTitle.isEmpty() ? X3MainWindowCaption() : s.StartupFileTitle;
    if (windowTitle() != title) setWindowTitle(title);
    showModeButtons(s.X3ModeButtonShown);
    mnuOL->setChecked(s.X3EditOffline);
    const int mode = s.X3EditMode;
    if (mode != X3EditModes::Program && mode != X3EditModes::Combination) return;
    const bool program = mode == X3EditModes::Program;
    // Both lists follow their banks; only the mode's own is shown.
    showBankLines(*ProgList, X3ProgramListLines(state().programBanks, s.CurrentProgramBank), s.CurrentProgramNumber, program);
    showBankLines(*CombList, X3CombinationListLines(state().combinationBanks, s.CurrentCombinationBank), s.CurrentCombinationNumber,
                  !program);
    if (program) {
        BankFont(s.CurrentProgramBank);
        showProgramSummary(X3CurrentProgramSummary());
    } else {
        BankFont(s.CurrentCombinationBank);
        showTimbrePanel();
        ShowCombinationEffectSummary(X3MainWindowEffectDisplay(*this));
    }
    // The box keeps what the user typed while it gives the name held (the held name is padded).
    const QString& held = program ? s.X3CurrentProgramName : s.X3CurrentCombinationName;
    // A name typed into the item's editor shows as typed.
    const QString typedOrHeld = X3HeldName(s.X3NameAsTyped) == held ? s.X3NameAsTyped : held;
    const QString name = s.X3NameAwaited ? QString() : typedOrHeld;
    if (s.X3NameAwaited ? !scnam->text().isEmpty() : X3HeldName(scnam->text()) != held) scnam->setText(name);
    const QString place = X3ShownPlaceLabel();
    if (BnkLab->text() != place) BnkLab->setText(place);
}

// ---- The edit modes ----

void AMAIN::showModeButtons(int mode) {
    for (QAction* button : {tbarPrograms, tbarCombis, tbarDrumkit})
        button->setChecked(false);
    if (mode == X3EditModes::Program) tbarPrograms->setChecked(true);
    if (mode == X3EditModes::Combination) tbarCombis->setChecked(true);
    if (mode == X3EditModes::DrumKit) tbarDrumkit->setChecked(true);
}

void AMAIN::setBankMenuCaptions(int mode) {
    if (mode == X3EditModes::Program) {
        mnuSaveBank->setText(QStringLiteral("&Save Program Bank"));
        mnuOpenBank->setText(QStringLiteral("&Load Program Bank"));
    } else if (mode == X3EditModes::Combination) {
        mnuSaveBank->setText(QStringLiteral("&Save Combi Bank"));
        mnuOpenBank->setText(QStringLiteral("&Load Combi Bank"));
    }
}

void AMAIN::showSummaryLabels(bool shown) {
    for (auto* labels : {&YTY, &YTV})
        for (const auto& entry : *labels)
            entry.second->setVisible(shown);
    for (const auto& entry : Label)
        entry.second->setVisible(shown);
    QXQ[0]->setVisible(shown);
}

void AMAIN::showModeLayout() {
    const int mode = state().X3EditMode;
    enableMidiItems();
    if (mode == X3EditModes::Program || mode == X3EditModes::Combination) {
        const bool program = mode == X3EditModes::Program;
        Toolbar1->show();
        SSPanel->show();
        BankCom[kX3GmBankButton]->setVisible(program);
        for (int timbre = 0; timbre < X3CombinationRecord::TimbreCount; ++timbre) {
            InsVol[std::size_t(timbre)]->setVisible(!program);
            InsPan[std::size_t(timbre)]->setVisible(!program);
        }
        scnam->show();
        WriComC->show();
        showSummaryLabels(program);
        CombiPan->setVisible(!program);
        CmbLab->setVisible(!program);
        setBankMenuCaptions(mode);
    } else if (mode == X3EditModes::DrumKit) {
        Toolbar1->hide();
        SSPanel->hide();
    }
    Form_Resize();
}

void AMAIN::Form_Activate() {
    X3ReassembleCurrentProgram();
    showData();
}

void AMAIN::tbar1_ButtonClick(const QString& key) {
    // Only the user's press reaches here: a fill of the window holds the buttons' triggers.
    const X3ModeOrigin origin = X3ModeOrigin::User;
    if (key == QLatin1String("programs"))
        X3ChangeEditMode(X3EditModes::Program, origin);
    else if (key == QLatin1String("combis"))
        X3ChangeEditMode(X3EditModes::Combination, origin);
    else if (key == QLatin1String("drumkit"))
        X3ChangeEditMode(X3EditModes::DrumKit, origin);
    else if (key == QLatin1String("multi"))
        forms().SeQe->showForm();
    // A click on the pressed button released it: the bar shows the mode again.
    showModeButtons(state().X3ModeButtonShown);
}

// ---- The name box ----

void AMAIN::scnam_Change() {
    const int mode = state().X3EditMode;
    const bool program = mode == X3EditModes::Program;
    if (!program && mode != X3EditModes::Combination) return;
    // A name in the box is shown from now on, also when it came before the item.
    if (!scnam->text().isEmpty()) state().X3NameAwaited = false;
    // The open editor of the item shows the name as it is held.
    if (!X3TakeTypedName(program, scnam->text())) return;
    stateChanges().changed(program ? X3StateChange::Program : X3StateChange::Combination, this);
}

bool AMAIN::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scnam) {
        if (event->type() == QEvent::FocusIn) {
            setKeyPreview(false); // typing a name plays no notes
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Another window taking the focus leaves the box its focus.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                setKeyPreview(true);
                QTimer::singleShot(0, WriComC,
                                   [button = WriComC] { button->setFocus(Qt::OtherFocusReason); });
            }
        } else if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) WriComC->setFocus(Qt::OtherFocusReason);
        }
    } else if ((watched == ProgList || watched == CombList) && event->type() == QEvent::Resize) {
        Form_Resize();
    } else if (QListWidget* list = listOfViewport(watched)) {
        if (listViewportEvent(list, event)) return true;
    } else if (watched == m_panelArea) {
        if (panelEvent(event)) return true;
    } else if (std::find(FXLab.begin(), FXLab.end(), watched) != FXLab.end()) {
        // While the mouse is down on an effect label, the effect heading lights up.
        const bool press = event->type() == QEvent::MouseButtonPress;
        if ((press || event->type() == QEvent::MouseButtonRelease) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            forms::setTextColour(FXLabel, press ? kEffectLabelPressedColour : kEffectLabelColour,
                                 forms::TextColourRoles::Every);
    }
    return X3KeyPlayingForm::eventFilter(watched, event);
}

// ---- Sizing ----

void AMAIN::resizeEvent(QResizeEvent* event) {
    X3KeyPlayingForm::resizeEvent(event);
    Form_Resize();
}

void AMAIN::Form_Resize() {
    const int panelLeft = m_panelColumn->mapTo(this, QPoint(0, 0)).x() * forms::kTwipsPerPixel;
    const int columns = X3BankListColumns(forms::pixelsToTwips(width()), panelLeft);
    for (QListWidget* list : {ProgList, CombList}) {
        const int rowHeight = QFontMetrics(list->font()).height() + 2;
        const int columnWidth = qMax(1, list->maximumViewportSize().width() / columns);
        if (list->gridSize() != QSize(columnWidth, rowHeight))
            list->setGridSize(QSize(columnWidth, rowHeight));
    }
}

void AMAIN::changeEvent(QEvent* event) {
    X3KeyPlayingForm::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMaximized()) {
        QPalette plain = forms::windowContent(this)->palette();
        plain.setBrush(QPalette::Window, kWindowGrey);
        forms::windowContent(this)->setPalette(plain);
    }
}

// ---- Bank buttons and list selection ----

void AMAIN::BankFont(int index) {
    for (int button = 0; button < kX3BankButtonCount; ++button)
        forms::setTextColour(BankCom[std::size_t(button)], button == index ? kMarkedBankColour : QColor(Qt::black),
                             forms::TextColourRoles::Every);
}

void AMAIN::BankCom_Click(int index) {
    // The list shows the new bank with the same number selected, and a click on it follows.
    X3ChooseBank(index, X3BankChoice::Chosen);
}

void AMAIN::onUnload() {
    X3StopSelectionSequence();
}

void AMAIN::ProgList_Click() {
    const int position = ProgList->currentRow();
    if (position < 0) return;
    state().CurrentProgramNumber = position;
    X3SelectCurrentProgram();
}

void AMAIN::CombList_Click() {
    HalvaneState& s = state();
    const int position = CombList->currentRow();
    if (position < 0) return;
    s.CurrentCombinationNumber = position;
    X3SelectCurrentCombination();
}

// ---- The main panel's buttons ----

void AMAIN::EditA_Click() {
    HalvaneState& s = state();
    if (s.X3EditMode == X3EditModes::Program) {
        s.EditorRefreshPending = 1;
        X3SendProgramEditForCurrentProgram();
        forms().Prg->showForm();
    } else if (s.X3EditMode == X3EditModes::Combination) {
        s.EditorRefreshPending = 1;
        forms().Combi->showForm();
    }
}

void AMAIN::SSCommand1_Click(int index) {
    const int mode = state().X3EditMode;
    if (index == 1) {
        forms().Lib_FX->showForm();
    } else if (index == 0) {
        if (mode == X3EditModes::Program) forms().Lib_PR->showForm();
        if (mode == X3EditModes::Combination) forms().Lib_CB->showForm();
    }
}

void AMAIN::SSCommand2_Click() {
    const int mode = state().X3EditMode;
    if (mode == X3EditModes::Program) X3SendModeChange(X3ModeByte::ProgramPlay);
    if (mode == X3EditModes::Combination) X3SendModeChange(X3ModeByte::CombinationPlay);
}

void AMAIN::FXLab_Click(int index) {
    Q_UNUSED(index);
    forms().FX_K->showForm();
}

void AMAIN::InsNam_Click(int index) {
    Q_UNUSED(index);
    if (state().X3EditMode != X3EditModes::Combination) return;
    state().EditorRefreshPending = 1;
    forms().Combi->showForm();
}

// ---- Options ----

void AMAIN::mnu3D_Click() {
    HalvaneState& s = state();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (s.No3DGraphics == 0) {
        // Editors that are not loaded build no pictures when they load with 3D off.
        if (forms().Prg.isLoaded()) forms().Prg->clearTilePictures();
        if (forms().Combi.isLoaded()) forms().Combi->clearTilePictures();
        s.No3DGraphics = 1;
    } else {
        s.No3DGraphics = 0;
        forms().Prg.unload();
        forms().Combi.unload();
        forms().Prg.get();
        forms().Combi.get();
    }
    mnu3D->setChecked(s.No3DGraphics == 0);
    QApplication::restoreOverrideCursor();
}

void AMAIN::mnuSysexCommands_Click() {
    // The action ticks itself; the option follows its tick.
    state().ShowSysexCommands = mnuSysexCommands->isChecked() ? 1 : 0;
}

// ---- Closing ----

void AMAIN::closeEvent(QCloseEvent* event) {
    // A library whose save failed keeps the program, and this window, running.
    if (X3CloseMainWindow())
        event->accept();
    else
        event->ignore();
}

// ---- Drag and drop ----

namespace {

// What a list entry dragged from a bank list carries: the entry's text.
const QString kListEntryFormat = QStringLiteral("application/x-halvane-list-entry");

// The first of the dropped files; empty when the data hold no file.
QString firstDroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return {};
    return urls.first().toLocalFile();
}

bool isDragEvent(const QEvent* event) {
    const QEvent::Type type = event->type();
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

// Keeps the drag on this target while saying that a drop here does nothing.
void refuseDrop(QDropEvent* drag) {
    drag->setDropAction(Qt::IgnoreAction);
    drag->accept();
}

} // namespace

QListWidget* AMAIN::listOfViewport(const QObject* watched) const {
    // The filter also sees the window's own events while it is being built.
    for (QListWidget* list : {ProgList, CombList})
        if (list && watched == list->viewport()) return list;
    return nullptr;
}

bool AMAIN::fileDragEvent(int target, QEvent* event) {
    if (!isDragEvent(event)) return false;
    auto* drag = static_cast<QDropEvent*>(event);
    const QString path = firstDroppedFile(drag->mimeData());
    if (path.isEmpty()) return false;
    const auto dropTarget = static_cast<X3DropTarget>(target);
    if (event->type() == QEvent::Drop) {
        drag->acceptProposedAction();
        X3DropFile(dropTarget, path); // measures the file again and judges its content
        return true;
    }
    // A file that cannot be measured drops nothing, without a word.
    const qint64 length = X3DroppedFileLength(path);
    if (length < 0) {
        refuseDrop(drag);
        return true;
    }
    const X3FileDropDecision decision = X3DecideFileDrop(dropTarget, length, state().X3EditMode, path);
    Stat[0]->setText(decision.feedback);
    if (decision.action == X3DropAction::None)
        refuseDrop(drag);
    else
        drag->acceptProposedAction();
    return true;
}

void AMAIN::dragEnterEvent(QDragEnterEvent* event) {
    if (!fileDragEvent(int(X3DropTarget::Window), event)) event->ignore();
}

void AMAIN::dragMoveEvent(QDragMoveEvent* event) {
    if (!fileDragEvent(int(X3DropTarget::Window), event)) event->ignore();
}

void AMAIN::dropEvent(QDropEvent* event) {
    if (!fileDragEvent(int(X3DropTarget::Window), event)) event->ignore();
}

bool AMAIN::listViewportEvent(QListWidget* list, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The pop-up menu acts on the entry already selected; a right press selects nothing.
            if (event->type() == QEvent::MouseButtonPress && list->currentRow() >= 0) {
                mnuPop_Open(list);
                mnuPop->popup(mouse->globalPosition().toPoint());
            }
            return true;
        }
        if (mouse->button() == Qt::LeftButton) m_dragStart = mouse->position().toPoint();
        return false;
    }
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    case QEvent::MouseMove: {
        // The left press has selected (and sent) the entry; moving on with the button held drags
        // it.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton) || !list->currentItem()) return false;
        if ((mouse->position().toPoint() - m_dragStart).manhattanLength() < QApplication::startDragDistance())
            return false;
        startListDrag(list);
        return true;
    }
    default:
        break;
    }
    return fileDragEvent(int(list == ProgList ? X3DropTarget::ProgramList : X3DropTarget::CombinationList),
                         event);
}

void AMAIN::startListDrag(QListWidget* list) {
    auto* data = new QMimeData;
    data->setData(kListEntryFormat, list->currentItem()->text().toLatin1());
    auto* drag = new QDrag(list);
    drag->setMimeData(data);
    const QString text = list->currentItem()->text();
    QPixmap picture(QFontMetrics(list->font()).horizontalAdvance(text) + 8,
                    QFontMetrics(list->font()).height() + 4);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setFont(list->font());
    painter.setPen(Qt::cyan);
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    painter.end();
    drag->setPixmap(picture);
    forms::runDrag(drag, Qt::CopyAction);
}

bool AMAIN::panelEvent(QEvent* event) {
    if (fileDragEvent(int(X3DropTarget::Panel), event)) return true;
    if (!isDragEvent(event)) return false;
    auto* drag = static_cast<QDropEvent*>(event);
    if (!drag->mimeData() || !drag->mimeData()->hasFormat(kListEntryFormat)) return false;
    // The panel pictures, the oscillator and effect labels and the timbre names take entries;
    // the other labels on the panel do not.
    const QWidget* under = m_panelArea->childAt(drag->position().toPoint());
    const auto isTarget = [&] {
        if (!under) return false;
        for (const auto* labels : {&YTY, &YTV})
            for (const auto& entry : *labels)
                if (entry.second == under) return true;
        return std::find(TileB.begin(), TileB.end(), under) != TileB.end() ||
               std::find(FXLab.begin(), FXLab.end(), under) != FXLab.end() ||
               std::find(InsNam.begin(), InsNam.end(), under) != InsNam.end();
    };
    if (!isTarget()) {
        refuseDrop(drag);
        return true;
    }
    drag->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        dropListEntry(QString::fromLatin1(drag->mimeData()->data(kListEntryFormat)));
    return true;
}

void AMAIN::dropListEntry(const QString& text) {
    // Whichever list the entry came from, each list whose selected entry has this text makes its
    // bank entry current (by the mode, as Edit does).
    if (const QListWidgetItem* entry = ProgList->currentItem(); entry && entry->text() == text)
        X3EditBankEntry();
    if (const QListWidgetItem* entry = CombList->currentItem(); entry && entry->text() == text)
        X3EditBankEntry();
}

// ---- What the editor services show ----

void AMAIN::showEffects(const X3EffectSummary& effects) {
    WriteEffectSummary(effects, X3MainWindowEffectDisplay(*this));
}

void AMAIN::showProgramSummary(const X3ProgramSummary& summary) {
    YTV[100]->setEnabled(summary.secondOscillatorEnabled);
    if (summary.oscillatorMode) QXQ[0]->setText(*summary.oscillatorMode);
    for (int oscillator = 0; oscillator < 2; ++oscillator) {
        std::map<int, QLabel*>& labels = oscillator == 0 ? YTY : YTV;
        const X3OscillatorSummary& shown = summary.oscillators[std::size_t(oscillator)];
        const std::pair<int, const std::optional<QString>*> values[] = {
            {100, &shown.sound}, {26, &shown.level}, {59, &shown.pan}, {62, &shown.sends}};
        for (const auto& [index, text] : values)
            if (*text) labels[index]->setText(**text);
    }
    showEffects(summary.effects);
}

} // namespace halvane
