/*
 * Builds a window of buttons and bars from two tables and asks for one parameter change on the
 * synthesizer for each setting the user alters. A click or bar move finds its table row by index,
 * works out the caption to show and the text to send, and stores the caption in the shared
 * GlobalPanelCaptions. The panels are then filled from that store and the bars from the panels,
 * with the bars' handlers held so that filling sends nothing. The caption is the record of a
 * setting, so a button's next value is worked out from the text its panel shows.
 */
#include "velmora/librarian/GlobalSettingsWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/TextColour.h"
#include "velmora/State.h"
#include "velmora/librarian/ClickablePanel.h"
#include "velmora/PointerHints.h"
#include "velmora/WindowPlacement.h"
#include "velmora/midi/CrossingEdits.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/Message.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <span>

namespace velmora {

namespace {

constexpr quint8 GlobalFunction = ParameterChangeMessage::Function;
constexpr quint8 CommandFunction = ParameterChangeMessage::FrontPanelFunction;
// Card protection has no known parameter number: its button stays disabled rather than send a
// guessed one that could change another setting.
constexpr int NoParameter = -1;

// A setting as its panel shows it and as the synthesizer takes it.
struct Choice {
    // Also the key for finding the present choice: it is compared with the panel's caption
    // exactly, so whatever fills the captions must use this same spelling.
    const char* shown;
    const char* sent;
};

// The first entry is what a toggle takes from an empty or unknown caption, so a first click on an
// empty panel gives ON.
constexpr Choice OnOff[] = {{"ON", "+1"}, {"OFF", "-1"}};
constexpr Choice OmniPoly[] = {{"OMNI", "-1"}, {"POLY", "+1"}};
constexpr Choice InternalMidi[] = {{"INTERNAL", "+1"}, {"MIDI", "-1"}};
// A click steps through these in array order and wraps: ALL, EVN, ODD, then ALL again.
constexpr Choice PlayNotes[] = {{"ALL", "+0"}, {"EVN", "+1"}, {"ODD", "+2"}};
// The two MIDI parameters settings that keep the link to the program.
constexpr Choice LinkKept[] = {{"RECEIVE", "+1"}, {"RECV/TRAN", "+3"}};
// This goes to the same parameter as LinkKept but is not in that cycle. Once the panel shows
// DISABLE, the "Midi Parameters" button finds no match and sends nothing.
constexpr Choice LinkCut[] = {{"DISABLE", "+0"}};

enum class GlobalSettingsRule {
    Toggle,  // a panel showing the first choice takes the second; any other caption, the first
    Cycle,   // a panel showing a choice takes the next; any other caption stays and nothing is sent
    Disable, // the panel takes the only choice, and the user is told to mend the link by hand
};

enum class Frame { Settings, Transmit, Receive };

// The widgets are named by pointers to members, so one constant table serves whichever window
// object is built, and a handler needs only the row's index.
struct ButtonRow {
    QPushButton* gbx::*control;
    const char* caption;
    // Two rows may name the same panel. The earlier one creates it and the later one is placed
    // beside it, so their order in the table matters.
    QLabel* gbx::*panel;
    Frame frame;
    quint8 function;
    // NoParameter leaves the button disabled and without a click handler.
    int parameter;
    GlobalSettingsRule rule;
    std::span<const Choice> choices;
    const char* hint; // none: the button leaves the hover text as it is
};

// In the order the rows stand in their frames.
const ButtonRow ButtonRows[] = {
    {&gbx::pmc, "Performance Mode", &gbx::pmp, Frame::Settings, GlobalFunction, 4, GlobalSettingsRule::Toggle, OmniPoly,
     nullptr},
    {&gbx::wc, "Wave Seq Sync", &gbx::wcp, Frame::Settings, GlobalFunction, 349, GlobalSettingsRule::Toggle, InternalMidi,
     nullptr},
    {&gbx::mp, "Midi Parameters", &gbx::mpp, Frame::Settings, GlobalFunction, 8, GlobalSettingsRule::Cycle, LinkKept,
     nullptr},
    {&gbx::ds, "!", &gbx::mpp, Frame::Settings, GlobalFunction, 8, GlobalSettingsRule::Disable, LinkCut, nullptr},
    {&gbx::ef, "Effects", &gbx::efp, Frame::Settings, GlobalFunction, 43, GlobalSettingsRule::Toggle, OnOff,
     "Temporary overide of Performance and Multi Effects"},
    {&gbx::lk, "Local Kbd", &gbx::lkp, Frame::Settings, GlobalFunction, 12, GlobalSettingsRule::Toggle, OnOff,
     "Local Keyboard Midi Control"},
    {&gbx::pi, "Protect Int Mem", &gbx::pip, Frame::Settings, GlobalFunction, 44, GlobalSettingsRule::Toggle, OnOff,
     "Velmora cannot read the current state of Protect Internal Memory!"},
    {&gbx::pc, "Protect Card", &gbx::pcp, Frame::Settings, GlobalFunction, NoParameter, GlobalSettingsRule::Toggle, OnOff,
     "Velmora cannot read the current state of Protect Card Memory!"},
    {&gbx::pr, "Program Change", &gbx::prp, Frame::Transmit, GlobalFunction, 13, GlobalSettingsRule::Toggle, OnOff,
     "Enable/Disable of the responce to Program Change Commands"},
    {&gbx::at, "AfterTouch", &gbx::atp, Frame::Transmit, GlobalFunction, 14, GlobalSettingsRule::Toggle, OnOff,
     "Enable/Disable of the responce to Afer Touch parameter value"},
    {&gbx::pa, "Pitch Bend", &gbx::pap, Frame::Transmit, GlobalFunction, 15, GlobalSettingsRule::Toggle, OnOff,
     "Enable/Disable of the responce to Pitch Bend Controller Changes"},
    {&gbx::ct, "Controllers", &gbx::ctp, Frame::Transmit, GlobalFunction, 16, GlobalSettingsRule::Toggle, OnOff,
     "Enable/Disable of the responce to Continuous Controller Value Changes"},
    {&gbx::pr1, "Program Change", &gbx::prp1, Frame::Receive, GlobalFunction, 17, GlobalSettingsRule::Toggle, OnOff,
     "Enable/Disable of the responce to Program Change Commands"},
    {&gbx::at1, "AfterTouch", &gbx::atp1, Frame::Receive, GlobalFunction, 18, GlobalSettingsRule::Toggle, OnOff,
     "Enable/Disable of the responce to Afer Touch parameter value"},
    {&gbx::ct1, "Controllers", &gbx::ctp1, Frame::Receive, GlobalFunction, 20, GlobalSettingsRule::Toggle, OnOff,
     "Enable/Disable of the responce to Continuous Controller Value Changes"},
    {&gbx::pa1, "Pitch Bend", &gbx::pap1, Frame::Receive, GlobalFunction, 19, GlobalSettingsRule::Toggle, OnOff,
     "Enable/Disable of the responce to Pitch Bend Controller Changes"},
    {&gbx::an1, "All Notes Off", &gbx::anp1, Frame::Receive, GlobalFunction, 22, GlobalSettingsRule::Toggle, OnOff,
     "Enable/Disable of the All Notes OFF"},
    {&gbx::pn1, "Play Notes", &gbx::pnp1, Frame::Receive, GlobalFunction, 21, GlobalSettingsRule::Cycle, PlayNotes,
     nullptr},
    {&gbx::ac1, "Active Sensing", &gbx::acp1, Frame::Receive, CommandFunction, 435, GlobalSettingsRule::Toggle, OnOff,
     "Active Sensing"},
};

// The bars send function 41 with the bar's value as text.
struct BarRow {
    QScrollBar* gbx::*control;
    QLabel* gbx::*panel;
    QLabel* gbx::*title;
    const char* titleText;
    int parameter;
    int minimum;
    int maximum;
    // Set before the bar is connected, so it is a starting position and not a change to send.
    int initial;
    // Affects the sent text and not the panel: 5 goes out as "+5" and is shown as "5".
    bool plusSign;  // "+5" rather than "5"
    bool zeroIsOff; // the panel shows "OFF" for 0
    const char* hint;
};

// The rows are appended to the settings grid below its buttons, in this order. The range also
// limits where a panel's number can move the bar, because setValue clamps what it is given.
const BarRow BarRows[] = {
    {&gbx::mtc, &gbx::mtp, &gbx::p6, "Master Tune", 42, -99, 99, 0, false, false,
     "Global Pitch of Wavestation in cents +/- 99"},
    {&gbx::tpc, &gbx::tpp, &gbx::p8, "Transpose", 7, -24, 24, 0, false, false, "Transpose Midi Keys +/- 24"},
    {&gbx::pbr, &gbx::pbp, &gbx::p5, "Pitch Bend Range", 46, 0, 12, 0, false, true,
     "Global Pitch Bend Range in Semitones (Patch can use it's own bend depth)"},
    {&gbx::vcr, &gbx::vcp, &gbx::p7, "Velocity Curve", 47, 1, 8, 1, false, false,
     "Velocity Responce Curve - to match playing style and controller"},
    {&gbx::lv1, &gbx::mcp1, &gbx::P4, "Midi Controller 1", 9, 0, 99, 0, true, true,
     "Assignment of controller for MIDI1"},
    {&gbx::lv2, &gbx::mcp2, &gbx::P1, "Midi Controller 2", 10, 0, 99, 0, true, true,
     "Assignment of controller for MIDI2"},
};

// Works from the caption alone: an OnOff toggle showing ON gives OFF with "-1", and an empty one
// gives ON with "+1". No result means that the click is dropped.
std::optional<Choice> nextChoice(const ButtonRow& row, const QString& shown) {
    switch (row.rule) {
    case GlobalSettingsRule::Toggle:
        return shown == QLatin1String(row.choices[0].shown) ? row.choices[1] : row.choices[0];
    case GlobalSettingsRule::Cycle:
        // With PlayNotes, ODD is index 2, and (2 + 1) % 3 = 0 leads back to ALL.
        for (std::size_t i = 0; i < row.choices.size(); ++i)
            if (shown == QLatin1String(row.choices[i].shown))
                return row.choices[(i + 1) % row.choices.size()];
        return std::nullopt;
    case GlobalSettingsRule::Disable:
        return row.choices[0];
    }
    // Each rule returns above; this line serves a value outside the enum.
    return std::nullopt;
}

// The number a bar's panel shows ("OFF" counts as 0); none for an empty panel.
std::optional<int> panelNumber(const QString& shown) {
    // toInt would reject this text, and the bar would then not follow its panel to 0.
    if (shown == QLatin1String("OFF")) return 0;
    bool ok = false;
    const int value = shown.toInt(&ok);
    // toInt gives 0 both for "0" and for a text it cannot read, so the flag has to tell them
    // apart. Without it an empty panel would pull its bar to 0.
    if (!ok) return std::nullopt;
    return value;
}

constexpr int GlobalSettingsPanelWidth = 90;

// showData and changeSetting use one index for both m_panels and GlobalPanelCaptions, so the two
// must be equally long.
static_assert(GlobalPanelCount == GlobalPanelCaptionCount, "one held caption per value panel");

QLabel* globalSettingsValuePanel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(GlobalSettingsPanelWidth);
    return label;
}

} // namespace

// The order of building matters: a shared panel is created before its second use, each bar gets
// its range and value before it is connected, and m_panels copies the pointers only after both
// loops have set them.
gbx::gbx() {
    setWindowTitle("Wavestation Global Settings");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    StatusBar1 = statusBar();
    StatusPanel = new QLabel(this);
    StatusBar1->addWidget(StatusPanel, 1);
    auto* hints = new PointerHints([this](const QString& text) { StatusPanel->setText(text); }, this);

    auto* settingsBox = new QWidget(central);
    auto* settings = new QGridLayout(settingsBox);
    P2 = new QGroupBox("MIDI TRANSMIT", central);
    auto* transmit = new QGridLayout(P2);
    P3 = new QGroupBox("MIDI RECEIVE", central);
    auto* receive = new QGridLayout(P3);

    for (std::size_t i = 0; i < std::size(ButtonRows); ++i) {
        const ButtonRow& row = ButtonRows[i];
        QWidget* parent = row.frame == Frame::Settings ? settingsBox : row.frame == Frame::Transmit ? P2 : P3;
        QGridLayout* grid = row.frame == Frame::Settings   ? settings
                            : row.frame == Frame::Transmit ? transmit
                                                           : receive;
        auto* button = new QPushButton(row.caption, parent);
        this->*row.control = button;
        // The panel pointers start as null, so one that is already set means that an earlier row
        // made this panel.
        if (QLabel* shared = this->*row.panel) {
            // "!" stands small beside the panel of the button before it.
            int at = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(shared), &at, &column, &rows, &columns);
            // Capping the width at the preferred height keeps the button about square.
            button->setMaximumWidth(button->sizeHint().height());
            grid->addWidget(button, at, 2);
        } else {
            // A row number not yet in use, so each new button lands below the earlier ones in its
            // frame.
            const int at = grid->rowCount();
            this->*row.panel = globalSettingsValuePanel(parent);
            grid->addWidget(button, at, 0);
            grid->addWidget(this->*row.panel, at, 1);
        }
        if (row.hint) hints->add(button, QString::fromLatin1(row.hint));
        // With no connection, this row does not reach SendParameterChange with -1 as its
        // parameter.
        if (row.parameter == NoParameter)
            button->setEnabled(false);
        else
            connect(button, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
    }

    for (std::size_t i = 0; i < std::size(BarRows); ++i) {
        const BarRow& row = BarRows[i];
        const int at = settings->rowCount();
        auto* title = new QLabel(row.titleText, settingsBox);
        title->setFrameStyle(QFrame::Panel | QFrame::Raised);
        this->*row.title = title;
        auto* bar = new QScrollBar(Qt::Horizontal, settingsBox);
        // Range and value come before the connection below. The velocity bar shows why: its range
        // of 1 to 8 moves it from 0 to 1, which would otherwise count as a change and be sent
        // while the window is being built.
        bar->setRange(row.minimum, row.maximum);
        bar->setValue(row.initial);
        // 90 for the panel and 40 on either side make at least 170 pixels, which leaves room for
        // the arrows beside the panel.
        bar->setMinimumWidth(GlobalSettingsPanelWidth + 2 * 40);
        this->*row.control = bar;
        // The panel lies over the middle of its bar, so the value stands between the two arrows.
        auto* panel = new ClickablePanel(settingsBox, [this, i] { panelClicked(i); });
        panel->setAlignment(Qt::AlignCenter);
        panel->setFixedWidth(GlobalSettingsPanelWidth);
        // The panel shares its cells with the bar, so without a filled background the bar would
        // show behind the number.
        panel->setAutoFillBackground(true);
        this->*row.panel = panel;
        settings->addWidget(title, at, 0);
        settings->addWidget(bar, at, 1, 1, 2);
        // Created after the bar and put in the same cells, the panel is stacked above it and takes
        // the clicks in the middle.
        settings->addWidget(panel, at, 1, 1, 2, Qt::AlignCenter);
        hints->add(title, QString::fromLatin1(row.hint));
        connect(bar, &QScrollBar::valueChanged, this, [this, i] { barChanged(i); });
    }

    auto* frames = new QGridLayout;
    frames->addWidget(settingsBox, 0, 0, 2, 1);
    frames->addWidget(P2, 0, 1);
    frames->addWidget(P3, 1, 1);
    layout->addLayout(frames);

    Label1 =
        new QLabel("Wavestation's Midi Parameters have to be manualy changed to RECEIVE/TRANSMIT in order "
                   "to communicate with Velmora.",
                   central);
    Label1->setWordWrap(true);
    forms::setTextColour(Label1, GlobalPanelRed);
    hints->add(Label1, QString());
    layout->addWidget(Label1);
    setCentralWidget(central);

    // In the order of GlobalPanel.
    m_panels = {efp, prp1, atp1, pap1, ctp1, pnp1, mtp,  tpp,  pbp, vcp, pmp, mpp,
                anp1, wcp, prp,  atp,  pap,  ctp,  mcp1, mcp2, lkp, pip, pcp, acp1};
    // Registered last, because showData goes through m_panels and the bars and would meet null
    // pointers before they are set.
    stateChanges().showDataOn(this, *this, StateChange::Global);
}

void gbx::onLoad() {
    centreOnScreen(this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    showData();
}

void gbx::onActivate() {
    showData();
}

void gbx::onUnload() {
    // The settings live in the window: it opens again with empty panels.
    state().GlobalPanelCaptions = {};
}

// The enum's value is the index, so the list assigned to m_panels in the constructor must keep the
// enum's order.
QLabel* gbx::panel(GlobalPanel which) const {
    return m_panels[static_cast<std::size_t>(which)];
}

void gbx::setCaption(QLabel* panel, const QString& text) {
    panel->setText(text);
    if (panel != mpp) return;
    // A text that has no colour leaves the panel in the colour it had.
    if (const std::optional<QColor> colour = midiParametersColour(text)) {
        forms::setTextColour(panel, *colour);
    }
}

// Panels come first, then bars: the second loop reads the captions that the first has just set.
void gbx::showData() {
    const VelmoraState& s = state();
    for (std::size_t i = 0; i < m_panels.size(); ++i)
        setCaption(m_panels[i], s.GlobalPanelCaptions[i]);
    // Lives to the end of the function and holds the bars' handlers. Without it, a bar moved below
    // would run barChanged and send its value to the synthesizer.
    const forms::WindowFill following(this);
    // A bar whose panel is empty or shows no number keeps its place.
    for (const BarRow& row : BarRows)
        if (const std::optional<int> value = panelNumber((this->*row.panel)->text()))
            (this->*row.control)->setValue(*value);
}

void gbx::changeSetting(QLabel* shown, const QString& text) {
    const auto at = std::find(m_panels.begin(), m_panels.end(), shown);
    if (at == m_panels.end()) return;
    // Stored before showData runs, because showData refills the panels from the store: a text set
    // only on the label would be replaced by the old caption.
    state().GlobalPanelCaptions[static_cast<std::size_t>(at - m_panels.begin())] = text;
    stateChanges().changed(StateChange::Global, this);
    showData();
}

void gbx::settingSent(QLabel* shown, const QString& text) {
    const auto at = std::find(m_panels.begin(), m_panels.end(), shown);
    if (at == m_panels.end()) return;
    // The setup asked for may be on its way without it: the panel keeps it when the setup comes.
    EditWentOut(BufferKey{EditedBuffer::SystemSetup}, [panel = std::size_t(at - m_panels.begin()), text] {
        // The index and the text are captured by value, and the label is not, so this does not
        // need the window to exist any more. It changes the stored caption only and tells no
        // window.
        state().GlobalPanelCaptions[panel] = text;
    });
}

// With "Effects" showing ON, a click stores and shows OFF, sends "-1" for parameter 43 and then
// registers OFF through settingSent.
void gbx::buttonClicked(std::size_t index) {
    const ButtonRow& row = ButtonRows[index];
    QLabel* shown = this->*row.panel;
    // Taken before changeSetting, which replaces the caption it is derived from.
    const std::optional<Choice> next = nextChoice(row, shown->text());
    // A cycle button over an empty or unlisted caption ends here, with nothing stored or sent.
    if (!next) return;
    changeSetting(shown, QString::fromLatin1(next->shown));
    SendParameterChange(row.function, row.parameter, next->sent);
    settingSent(shown, QString::fromLatin1(next->shown));
    // The message comes last, when the change has been stored and handed to the sender, so neither
    // step depends on it.
    if (row.rule == GlobalSettingsRule::Disable)
        ShowMessage("Manual setting of transmit/recognize is required!\n Change global setting in WS!",
                    "Warning...");
}

// Runs when a bar's value changes outside a fill, by the user's hand or through panelClicked. When
// changeSetting refills the window, the panel already holds the new number, so the bar stays where
// it is.
void gbx::barChanged(std::size_t index) {
    const BarRow& row = BarRows[index];
    const int value = (this->*row.control)->value();
    SendParameterChange(GlobalFunction, row.parameter,
                        row.plusSign ? signedValueText(value) : plainValueText(value));
    // For "Midi Controller 1", 0 is shown as OFF but sent as a number. panelNumber turns OFF back
    // into 0, so the bar and its panel agree.
    const QString shown = row.zeroIsOff && value == 0 ? QStringLiteral("OFF") : QString::number(value);
    settingSent(this->*row.panel, shown);
    changeSetting(this->*row.panel, shown);
}

// The sending is left to barChanged, which the moved bar triggers. An empty panel gives no number
// and moves nothing.
void gbx::panelClicked(std::size_t index) {
    const BarRow& row = BarRows[index];
    // Moving the bar sends its value, as a move by the user does; a bar already there sends nothing.
    if (const std::optional<int> value = panelNumber((this->*row.panel)->text()))
        (this->*row.control)->setValue(*value);
}

} // namespace velmora
