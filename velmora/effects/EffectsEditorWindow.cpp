/*
 * Shows two effects side by side and keeps the controls, the effect settings in the shared state
 * and the synthesizer in step. A change by the user runs a handler that rewrites the label beside
 * the control, stores the value in the state and sends it; most handlers first ask sending(),
 * which reads the hidden label `go`. showData works the other way, from the state to the controls,
 * with their handlers held by a WindowFill. The effect type decides which slot panels are visible
 * and what range their bars have, so layout must come before values. Values that are on screen but
 * not stored, such as a new type's defaults, are kept in m_ownShown until they are stored or
 * dropped.
 */
#include "velmora/effects/EffectsEditorWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/TextColour.h"
#include "platform/forms/Twips.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/EffectBlock.h"
#include "velmora/data/EffectCatalogue.h"
#include "velmora/data/EffectValueFormat.h"
#include "velmora/WindowPlacement.h"
#include "velmora/midi/PacedSendTimer.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/WaitPointer.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace velmora {

namespace {

using forms::twipRect;
using forms::twipsToPixels;

// Sizes and positions are in twips, 1440 to the inch. At 15 twips to the pixel, 9330 by 6345 comes
// to 622 by 423 pixels.
constexpr int EffectsEditorWindowWidth = 9330;
constexpr int WindowHeight = 6345;
// A full replay ends on step 49, so at this interval its steps add up to 49 x 30 = 1470 ms.
constexpr int EffectsEditorReplayTickMilliseconds = 30;
constexpr int MixLevelMaximum = 11;
constexpr int MixAmountLimit = 99;
constexpr int AmountLimit = 15;
// Upper bound for the bars of slots 0 to 8 until LayoutEffectFamily gives them the range of the
// chosen type.
constexpr int UnrangedMaximum = 32767;

const QColor EffectsEditorWindowBackground(0, 128, 128); // dark cyan
const QColor PanelBackground(192, 192, 192);
const QColor TypeListText(0, 255, 0);
const QColor BusLabelText(0, 0, 255);

// These captions are the values of the switch and the footswitch, not just their looks: sending(),
// footswitchClick and shownEffectValue compare against them.
const char* const SwitchOff = "n";
const char* const SwitchOn = "x";
const char* const FootswitchOn = "ON";
const char* const FootswitchOff = "OFF";

// The controls of one slot panel, in twips inside the panel. Every panel is 315 high; scroll bars,
// labels and the button 255, lists 315.
enum class SlotList { None, Sources, Buses };
struct SlotPlan {
    int panelWidth;
    SlotList list;
    int listLeft;
    int labelLeft, labelWidth; // 0 width: no value label
    int barLeft, barWidth;     // 0 width: no scroll bar
    int barMin, barMax;
    bool button;
};
constexpr int WidePanel = 4455;
constexpr int NarrowPanel = 2685;
constexpr int EffectsEditorPanelHeight = 315;
constexpr int ControlHeight = 255;
constexpr int ControlTop = 30;
constexpr int EffectsEditorListWidth = 1245;
constexpr int CaptionGap = 2; // pixels between a panel's caption and its first control

// The value label and the bar stand right of the longest caption (" Control Sensitivity") and the
// label holds the widest value ("10.0 kHz") at our fonts.
constexpr SlotPlan ParameterSlot{WidePanel, SlotList::None,  0,    1800, 870, 2700, 1695,
                                 0,         UnrangedMaximum, false};
// The bar runs from -15 to 15, so an amount can be negative; plainValueText, not withPlus, turns
// it into text for sending.
constexpr SlotPlan ModulationSlot{WidePanel, SlotList::Sources, 1170,        2430, 435, 2880,
                                  1545,      -AmountLimit,      AmountLimit, false};
constexpr SlotPlan BusSlot{WidePanel, SlotList::None,         0,    1740, 885, 2610, 1785,
                           0,         EffectBusSliderMaximum, false};

// The index is the slot number, so the order is fixed. Code further down tests the same numbers
// (`slot >= 15`, `slot <= 8`, isModulationSlot, the slot lists 9, 10, 11, 13, 14), so moving a row
// means changing those places too.
constexpr std::array<SlotPlan, EffectSlotCount> SlotPlans{
    ParameterSlot,
    ParameterSlot,
    ParameterSlot,
    ParameterSlot,
    ParameterSlot,
    ParameterSlot,
    ParameterSlot,
    ParameterSlot,
    ParameterSlot,
    ModulationSlot,
    ModulationSlot,
    ModulationSlot,
    SlotPlan{NarrowPanel, SlotList::None, 0, 0, 0, 0, 0, 0, 0, true},        // 12: the footswitch
    SlotPlan{NarrowPanel, SlotList::Sources, 1440, 0, 0, 0, 0, 0, 0, false}, // 13: a source alone
    SlotPlan{NarrowPanel, SlotList::Buses, 1440, 0, 0, 0, 0, 0, 0, false},   // 14: the bus choice
    BusSlot,
    BusSlot};
constexpr int FootswitchLeft = 1740;
constexpr int FootswitchWidth = 885;

// These slots carry two values, a source and an amount. The list maps to sourceControl(slot) and
// the bar to amountControl(slot).
bool isModulationSlot(int slot) {
    return slot >= 9 && slot <= 11;
}

QLabel* valueLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QScrollBar* effectsEditorScrollBar(QWidget* parent, int minimum, int maximum) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setRange(minimum, maximum);
    // Without tracking, a drag reports its value once, on release. With it, dragging a bar across
    // its range would store and send a message for the positions passed on the way.
    bar->setTracking(false);
    return bar;
}

QComboBox* dropDownList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setEditable(false);
    return list;
}

// QComboBox selects its first entry by itself when an empty list is filled. Going back to -1
// leaves nothing chosen, and the guard keeps handlers quiet meanwhile.
void fillList(QComboBox* list, const QStringList& entries) {
    const forms::WindowFill quiet(list->window(), {list});
    list->addItems(entries);
    list->setCurrentIndex(-1);
}

// The routing pictures, 96 x 51 in grey: the word, then the two effect blocks.
QPixmap routingPicture(bool parallel) {
    QPixmap picture(96, 51);
    picture.fill(QColor(192, 192, 192));
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 1, 96, 12), Qt::AlignCenter, parallel ? "PARALLEL" : "SERIES");
    font.setPixelSize(9);
    painter.setFont(font);
    // The outline is drawn with the black pen, then the pen turns white for the name. It must go
    // back to black because the lines drawn after a block use the same painter.
    const auto block = [&](const QRect& r, const QString& name) {
        painter.setBrush(QColor(128, 128, 128));
        painter.drawRect(r);
        painter.setPen(Qt::white);
        painter.drawText(r, Qt::AlignCenter, name);
        painter.setPen(Qt::black);
    };
    if (parallel) {
        // Each effect has its own way in and out.
        for (int k = 0; k < 2; ++k) {
            // The blocks stand at x = 14 and 14 + 44 = 58, the same columns as in the serial
            // picture, so they don't jump sideways when the picture switches.
            const int left = 14 + k * 44;
            painter.drawLine(left + 12, 15, left + 12, 22);
            block(QRect(left, 22, 24, 16), QString("FX%1").arg(k + 1));
            painter.drawLine(left + 12, 38, left + 12, 47);
        }
    } else {
        // The first effect feeds the second.
        painter.drawLine(2, 32, 14, 32);
        block(QRect(14, 24, 24, 16), "FX1");
        painter.drawLine(38, 32, 58, 32);
        painter.drawLine(58, 32, 54, 29);
        painter.drawLine(58, 32, 54, 35);
        block(QRect(58, 24, 24, 16), "FX2");
        painter.drawLine(82, 32, 94, 32);
    }
    return picture;
}

// The sign is simply put in front, so the value must not be negative: 5 gives "+5", but -5 would
// give "+-5". The callers pass effect numbers, list positions and mix levels, which are zero or
// more by then.
QByteArray withPlus(int value) {
    return "+" + QByteArray::number(value);
}

} // namespace

// ---- the slot panel ----

CaptionPanel::CaptionPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, PanelBackground);
    grey.setColor(QPalette::WindowText, Qt::black);
    setPalette(grey);
    m_caption = new QLabel(this);
    // The width of 104 pixels is provisional; whoever builds a panel calls setCaptionWidth once
    // the place of its first control is known.
    m_caption->setGeometry(2, 2, 104, twipsToPixels(ControlHeight));
}

void CaptionPanel::setCaptionWidth(int pixels) {
    m_caption->resize(pixels, m_caption->height());
}

void CaptionPanel::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

QString CaptionPanel::caption() const {
    return m_caption->text();
}

// ---- building the window ----

exf1::exf1() {
    setWindowTitle("Effects Editor");
    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    QPalette background = central->palette();
    background.setColor(QPalette::Window, EffectsEditorWindowBackground);
    central->setPalette(background);
    setCentralWidget(central);

    fxx1 = buildEffectFrame(central, 1);
    fxx2 = buildEffectFrame(central, 2);
    fx1 = side(1).type;
    fx2 = side(2).type;
    is12 = side(1).s12;
    js12 = side(2).s12;
    buildMixControls(central);

    // sending() takes any text but "n" as on, so this first text already counts as on.
    go = new QLabel("go", central);
    go->hide();
    doch = new QLabel("Label1", central);
    doch->hide();
    Timer1 = new QTimer(this);
    Timer1->setInterval(EffectsEditorReplayTickMilliseconds);

    QMenu* options = menuBar()->addMenu("&Options");
    QAction* joystick1 = options->addAction("Joystick 1", this, [] { forms().jsk->showForm(); });
    joystick1->setShortcut(Qt::Key_F3);
    QAction* joystick2 = options->addAction("Joystick 2", this, [] { forms().jsk2->showForm(); });
    joystick2->setShortcut(Qt::Key_F4);
    mnuel = menuBar()->addAction("Effect Library");
    connect(mnuel, &QAction::triggered, this, [this] { mnuelClick(); });
    // Built after Timer1 because it works on that timer. Its callback does one replay step per
    // call; dochChange starts it and EndEffectReplay stops the timer.
    m_replayPacing = new PacedSendTimer(*Timer1, [this] { EffectReplay(); });
}

QGroupBox* exf1::buildEffectFrame(QWidget* parent, int effect) {
    auto* frame = new QGroupBox(QString(29, ' ') + QString("EFFECT %1").arg(effect), parent);
    // The blanks were to put the caption right of the type list; at our fonts they fall short, so the
    // caption moves on until its letters stand just right of the list.
    const int listRight = twipsToPixels((effect == 1 ? 120 : 150) + 2355);
    // For effect 1 the list ends at 120 + 2355 = 2475 twips, which is 165 pixels at 15 twips each.
    // If the 29 blanks measured 87 pixels, the title would start at 165 + 6 - 87 = 84 and its
    // letters at 171, six pixels right of the list. The max keeps wider blanks from giving a
    // negative start.
    const int blanks = frame->fontMetrics().horizontalAdvance(QString(29, ' '));
    frame->setStyleSheet(QStringLiteral("QGroupBox::title { subcontrol-origin: margin; left: %1px; }")
                             .arg(std::max(listRight + 6 - blanks, 0)));
    auto* type = dropDownList(frame);
    QPalette palette = type->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Button, Qt::black);
    palette.setColor(QPalette::Text, TypeListText);
    palette.setColor(QPalette::ButtonText, TypeListText);
    type->setPalette(palette);
    type->setGeometry(twipRect(effect == 1 ? 120 : 150, 150, 2355, 315));
    // This runs for the user's pick, not when code sets the index. Code that wants a choice to
    // take effect must call the handler itself, as dochChange does with fxClick and
    // Command3D2Click with modClick.
    forms::onEntryChosen(type, [this, effect](int) { fxClick(effect); });
    if (effect == 1)
        fx1 = type;
    else
        fx2 = type;
    buildSlotPanels(frame, effect);
    return frame;
}

// The 17 panels of one effect, each from its row of SlotPlans. Until the first layout places them
// they stand in the grid's places, the left column first.
void exf1::buildSlotPanels(QWidget* frame, int effect) {
    CaptionPanel** panels = effect == 1 ? ip : jp;
    QScrollBar** bars = effect == 1 ? iv : jv;
    QLabel** labels = effect == 1 ? id : jd;
    QComboBox** lists = effect == 1 ? ic : jc;
    QPushButton* footswitch = nullptr;
    for (int slot = 0; slot < EffectSlotCount; ++slot) {
        const SlotPlan& plan = SlotPlans[static_cast<std::size_t>(slot)];
        auto* panel = new CaptionPanel(frame);
        // Slots 0 to 4 take the left column and 5 to 9 the right; 10 to 16 begin again on top of 0
        // to 6. Slot 12, for example, gets place 2: 90 from the left and 510 + 2 x 330 = 1170 from
        // the top. The overlap ends when LayoutEffectPanels hides the panels and
        // LayoutEffectFamily moves and shows those the type uses.
        const int place = slot % 10;
        panel->setGeometry(
            twipRect(place < 5 ? 90 : 4620, 510 + 330 * (place % 5), plan.panelWidth, EffectsEditorPanelHeight));
        panels[slot] = panel;
        // The pointer stays null where the slot has no such control. Bars and labels exist for
        // slots 0 to 11, 15 and 16, lists for 9, 10, 11, 13 and 14; code that indexes these arrays
        // must keep to those slots.
        bars[slot] = nullptr;
        labels[slot] = nullptr;
        lists[slot] = nullptr;
        // The caption has the room up to the panel's first control.
        const int firstControl = plan.list != SlotList::None ? plan.listLeft
                                 : plan.button               ? FootswitchLeft
                                                             : plan.labelLeft;
        panel->setCaptionWidth(twipsToPixels(firstControl) - CaptionGap);
        if (plan.list != SlotList::None) {
            lists[slot] = dropDownList(panel);
            lists[slot]->setGeometry(twipRect(plan.listLeft, 0, EffectsEditorListWidth, EffectsEditorPanelHeight));
            forms::onEntryChosen(lists[slot], [this, effect, slot](int) { slotListClick(effect, slot); });
        }
        if (plan.labelWidth > 0) {
            const bool bus = slot >= 15;
            labels[slot] = valueLabel(panel, bus ? QString() : QStringLiteral("0"));
            if (bus) {
                forms::setTextColour(labels[slot], BusLabelText);
            }
            labels[slot]->setGeometry(twipRect(plan.labelLeft, ControlTop, plan.labelWidth, ControlHeight));
        }
        if (plan.barWidth > 0) {
            // Unlike a list's pick, valueChanged also fires when code moves the bar. Code that
            // means to show a value without storing or sending it must turn the switch off or hold
            // the handlers with a WindowFill. Setting the value the bar already has fires nothing.
            bars[slot] = effectsEditorScrollBar(panel, plan.barMin, plan.barMax);
            bars[slot]->setGeometry(twipRect(plan.barLeft, ControlTop, plan.barWidth, ControlHeight));
            if (slot >= 15)
                connect(bars[slot], &QScrollBar::valueChanged, this,
                        [this, effect, slot] { busScrollChange(effect, slot); });
            else
                connect(bars[slot], &QScrollBar::valueChanged, this,
                        [this, effect, slot] { slotScrollChange(effect, slot); });
        }
        if (plan.button) {
            footswitch = new QPushButton(FootswitchOff, panel);
            footswitch->setGeometry(twipRect(FootswitchLeft, ControlTop, FootswitchWidth, ControlHeight));
            connect(footswitch, &QPushButton::clicked, this, [this, effect] { footswitchClick(effect); });
        }
    }
    if (effect == 1)
        is12 = footswitch;
    else
        js12 = footswitch;
}

void exf1::buildMixControls(QWidget* parent) {
    // The pictures must exist before the button is set up, since its icon size and showRouting
    // both read them.
    serx = routingPicture(false);
    parx = routingPicture(true);
    Command3D2 = new QPushButton(parent);
    Command3D2->setGeometry(twipRect(60, 4710, 1575, 885));
    Command3D2->setIconSize(serx.size());
    showRouting(false);
    connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2Click(); });

    mix3d = valueLabel(parent, "0");
    mix3d->setGeometry(twipRect(1680, 4740, 885, 255));
    mix4d = valueLabel(parent, "0");
    mix4d->setGeometry(twipRect(1680, 5040, 885, 255));
    mix3a = effectsEditorScrollBar(parent, 0, MixLevelMaximum);
    mix3a->setGeometry(twipRect(2580, 4740, 2115, 255));
    mix4a = effectsEditorScrollBar(parent, 0, MixLevelMaximum);
    mix4a->setGeometry(twipRect(2580, 5040, 2115, 255));
    connect(mix3a, &QScrollBar::valueChanged, this, [this] { mixLevelChange(3); });
    connect(mix4a, &QScrollBar::valueChanged, this, [this] { mixLevelChange(4); });

    // Builds one row for each of the mixes 3 and 4, captioned "Mix Mode 1" and "Mix Mode 2" by mix
    // - 2. The inner connections capture `mix` by value because they outlive this call; the
    // captures by reference are used during it.
    const auto mixMode = [&](int mix, int top) {
        auto* frame = new CaptionPanel(parent);
        frame->setCaption(QString(" Mix Mode %1").arg(mix - 2));
        frame->setGeometry(twipRect(4710, top, 4305, 315));
        // The controls stand 60 twips further right than designed, clear of the caption.
        frame->setCaptionWidth(twipsToPixels(1170) - CaptionGap);
        auto* source = dropDownList(frame);
        source->setGeometry(twipRect(1170, 0, 1245, 315));
        auto* text = valueLabel(frame, "0");
        text->setGeometry(twipRect(2430, 30, 555, 255));
        auto* amount = effectsEditorScrollBar(frame, -MixAmountLimit, MixAmountLimit);
        amount->setGeometry(twipRect(3000, 30, 1245, 255));
        forms::onEntryChosen(source, [this, mix](int) { modClick(mix); });
        connect(amount, &QScrollBar::valueChanged, this, [this, mix] { mxChange(mix); });
        (mix == 3 ? mixmmod1 : mixmmod2) = frame;
        (mix == 3 ? mod3 : mod4) = source;
        (mix == 3 ? mxp3 : mxp4) = text;
        (mix == 3 ? mx3 : mx4) = amount;
    };
    mixMode(3, 4710);
    mixMode(4, 5010);

    Command3D1 = new QPushButton("Exit", parent);
    Command3D1->setGeometry(twipRect(3600, 5340, 1905, 255));
    connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1Click(); });
}

void exf1::onLoad() {
    setFixedSize(twipsToPixels(EffectsEditorWindowWidth), twipsToPixels(WindowHeight));
    fxx1->setGeometry(twipRect(30, 60, 9135, 2265));
    fxx2->setGeometry(twipRect(30, 2370, 9135, 2265));
    centreOnScreen(this);
    // An entry's position in these lists is the number that is stored and sent, so the order of
    // the names matters. The lists must be filled before values are shown, because a position at
    // or past the list's count is not selected.
    fillList(ic[14], EffectBusNames());
    fillList(jc[14], EffectBusNames());
    for (QComboBox* list : {ic[9], ic[10], ic[11], ic[13], jc[9], jc[10], jc[11], jc[13]})
        fillList(list, EffectModSourceNames());
    fillList(fx1, EffectTypeNames());
    fillList(fx2, EffectTypeNames());
    fillList(mod3, EffectModSourceNames());
    fillList(mod4, EffectModSourceNames());
    // The step counter is tested as well as the timer, so a replay that has taken a step still
    // counts as under way if the timer happens not to be running. dropOwnShown is needed because
    // showData would otherwise lay values left from the former settings over the new ones.
    stateChanges().showDataOn(this, *this, StateChange::Effects, [this](forms::StateChanges::Kinds) {
        // A replay goes into the effect block it started on; another block made current (a
        // performance the synthesizer sent, a file, a multiset) ends it.
        if (Timer1->isActive() || EffectReplayStep > 0) {
            EndEffectReplay();
            state().EffectLibraryHint = EffectReplayCutShortText;
            stateChanges().changed(StateChange::EffectLibrary, this);
        }
        dropOwnShown();
    });
}

// Gives the controls of one effect, so that a single handler body serves both. A number other than
// 2 means effect 1. The members are read at the moment of the call, so the frame must have been
// built.
exf1::EffectSide exf1::side(int effect) {
    if (effect == 2) return {fx2, jp, jv, jd, jc, js12};
    return {fx1, ip, iv, id, ic, is12};
}

bool exf1::sending() const {
    return go->text() != QLatin1String(SwitchOff);
}

void exf1::setSwitch(const char* caption) {
    go->setText(caption);
}

// Changes the picture and its flag, not the state or the synthesizer. Command3D2Click takes the
// opposite of this flag as the new routing, so the flag must match the picture on screen.
void exf1::showRouting(bool parallel) {
    m_showsParallel = parallel;
    Command3D2->setIcon(QIcon(parallel ? parx : serx));
}

// ---- activation ----

void exf1::onActivate() {
    // Defaults and zeros that were shown but not stored are given up when the window becomes
    // active again; showData then puts the stored values in their place.
    dropOwnShown();
    showData();
}

void exf1::dropOwnShown() {
    m_ownShown = {};
}

void exf1::showData() {
    // None of the controls' handlers runs while the block is shown: the labels they would write
    // are written here.
    const forms::WindowFill filling(this);
    const VelmoraState& s = state();
    for (const int effect : {1, 2}) {
        LayoutEffectPanels(effect);
        // These values must go in after LayoutEffectPanels, which has just put the stored ones
        // into the controls. An empty entry leaves the stored value showing; a filled one covers
        // it on screen without changing the state.
        const auto& ownValues = m_ownShown.typeDefaults[static_cast<std::size_t>(effect - 1)];
        for (int control = 0; control < EffectControlCount; ++control) {
            const std::optional<int> value = ownValues[static_cast<std::size_t>(control)];
            if (value) showEffectValue(effect, static_cast<EffectControl>(control), *value);
        }
        // A label whose bar did not move would keep another type's unit: all are rewritten.
        edChange(effect);
        showBusLabels(effect);
    }
    const EffectSettings& e = s.Effects;
    // Entry 0 of mixAmounts belongs to mix 3 and entry 1 to mix 4. A zero left there by
    // Command3D2Click covers the stored amount until mxChange stores a new one or dropOwnShown
    // clears it.
    showMixAmount(4, m_ownShown.mixAmounts[1].value_or(e.Mix4ModAmount));
    showMixAmount(3, m_ownShown.mixAmounts[0].value_or(e.Mix3ModAmount));
    showRouting(e.EffectRoutingParallel != 0);
    // A dump's level above 11 shows as 11; Mix3Level and Mix4Level keep what the dump said.
    mix3a->setValue(std::clamp(e.Mix3Level, 0, MixLevelMaximum));
    mix4a->setValue(std::clamp(e.Mix4Level, 0, MixLevelMaximum));
    showMixLevel(3);
    showMixLevel(4);
    // A type number outside the table shows as entry 0 while the state keeps the number. The list
    // of effect 2 stays blank as long as effect2TypeAwaitsReplay is set; fxClick(2) clears the
    // flag, which a replay reaches at its step 21.
    const auto typeEntry = [](int type) { return type >= 0 && type < EffectTypeCount ? type : 0; };
    fx1->setCurrentIndex(typeEntry(e.Effect1Type));
    fx2->setCurrentIndex(m_ownShown.effect2TypeAwaitsReplay ? -1 : typeEntry(e.Effect2Type));
    if (e.Mix4ModSource < mod4->count()) mod4->setCurrentIndex(std::max(e.Mix4ModSource, -1));
    if (e.Mix3ModSource < mod3->count()) mod3->setCurrentIndex(std::max(e.Mix3ModSource, -1));
    // Shown, the window sends what the user changes.
    setSwitch(SwitchOn);
}

// ---- layout, push and labels ----

void exf1::LayoutEffectPanels(int effect) {
    const EffectSide controls = side(effect);
    for (int slot = 0; slot < EffectSlotCount; ++slot)
        controls.p[slot]->hide();
    // A type without a catalogue entry or without rows leaves the 17 panels hidden.
    // PushEffectValues doesn't run then either, since it is called from LayoutEffectFamily.
    const EffectFamily* family = EffectTypeCatalogue(state().EffectType(effect));
    if (family && !family->rows.empty()) LayoutEffectFamily(effect, *family);
}

// A new range can move a bar: one standing at 40 goes to 30 when its maximum becomes 30, and its
// handler would store and send that 30 as if the user had chosen it. The caller must therefore
// have sending off, as in fxClick, or the handlers held, as in showData.
void exf1::LayoutEffectFamily(int effect, const EffectFamily& family) {
    const EffectSide controls = side(effect);
    for (const EffectPanelRow& row : family.rows) {
        CaptionPanel* panel = controls.p[row.slot];
        // Rows and columns of the catalogue count from 1 and the position tables from 0: column 2,
        // row 3 reads entries 1 and 2.
        panel->move(twipsToPixels(EffectPanelLeftTwips[row.column - 1]),
                    twipsToPixels(EffectPanelTopTwips[row.row - 1]));
        panel->setCaption(row.captionFor(effect));
        // Minimum first: a value outside the new range moves to its nearer bound, and its label
        // follows, with sending off.
        if (row.slot <= 8) {
            controls.v[row.slot]->setMinimum(row.minimum);
            controls.v[row.slot]->setMaximum(row.maximum);
        }
        panel->show();
    }
    // Must follow the loop: a value outside a bar's range is refused, so with the former type's
    // ranges still in place valid values could be left out.
    PushEffectValues(effect);
}

void exf1::PushEffectValues(int effect) {
    const EffectSide controls = side(effect);
    // The values are only shown: the controls' handlers, which would store and send them, do not
    // run, and the labels are written here.
    const forms::WindowFill filling(this);
    const EffectSlotValues& values = state().EffectValues(effect);
    // QScrollBar would pull a value outside its range to the nearer bound; here the bar stays
    // where it is instead, so a bound that isn't stored is not shown as if it were.
    const auto putBar = [](QScrollBar* bar, int value) {
        if (value >= bar->minimum() && value <= bar->maximum()) bar->setValue(value);
    };
    // A position past the list leaves its selection; -1 clears it.
    const auto putList = [](QComboBox* list, int value) {
        if (value < list->count()) list->setCurrentIndex(std::max(value, -1));
    };
    for (int slot = 0; slot <= 8; ++slot)
        putBar(controls.v[slot], values[sliderControl(slot)]);
    for (int slot = 9; slot <= 11; ++slot) {
        putList(controls.c[slot], values[sourceControl(slot)]);
        putBar(controls.v[slot], values[amountControl(slot)]);
    }
    putList(controls.c[13], values.Slot13Source);
    controls.s12->setText(values.Slot12Switch != 0 ? FootswitchOn : FootswitchOff);
    putList(controls.c[14], values.Slot14Bus);
    putBar(controls.v[15], values.Slot15);
    putBar(controls.v[16], values.Slot16);
    // The held handlers did not rewrite the labels, so they are brought in line with the bars
    // here, slots 0 to 11 first, then the bus bars 15 and 16.
    edChange(effect);
    showBusLabels(effect);
}

void exf1::edChange(int effect) {
    for (int slot = 0; slot <= 11; ++slot)
        FormatEffectValue(effect, slot);
}

void exf1::FormatEffectValue(int effect, int slot) {
    // Slots 12 to 14 have no bar, so going on would read through a null pointer. Slots 15 and 16
    // take their texts from the bus table in showBusLabel.
    if (slot < 0 || slot > 11) return;
    const EffectSide controls = side(effect);
    const int v = controls.v[slot]->value();
    // Amounts of slots 9 to 11 read as plain numbers whatever the type. For slots 0 to 8 the same
    // number can read differently from type to type, so the type must already be in the state.
    // Where no text comes back, the label keeps its old one.
    const std::optional<QString> text = isModulationSlot(slot)
                                            ? formatEffectValue(EffectValueFormat::PlainNumber, slot, v)
                                            : effectValueText(state().EffectType(effect), slot, effect, v);
    if (text) controls.d[slot]->setText(*text);
}

void exf1::ApplyEffectTypeDefaults() {
    showTypeDefaults(1);
}

void exf1::fypreset() {
    showTypeDefaults(2);
}

// The controls only: a bar runs its handler, which with sending off rewrites its label, and a list
// acts only on the user's pick; the slot values and the footswitch flag keep what was stored, and
// nothing is sent. What the controls then show is the window's own until a value is stored.
void exf1::showTypeDefaults(int effect) {
    const EffectSide controls = side(effect);
    auto& ownValues = m_ownShown.typeDefaults[static_cast<std::size_t>(effect - 1)];
    ownValues = {};
    // The type is read from the list, where fxClick has made sure that one is chosen. The panels
    // must already be laid out for it, because the bars limit what they are given: a default of 50
    // on a bar that ends at 30 shows as 30, and the second loop reads back and records that 30.
    const std::vector<EffectTypeDefault> defaults = EffectTypeDefaults(controls.type->currentIndex());
    // The footswitch's default is always off.
    for (const EffectTypeDefault& d : defaults)
        showEffectValue(effect, d.control, d.control == EffectControl::Slot12Switch ? 0 : d.value);
    // A bar keeps a default past its range at its nearer bound.
    for (const EffectTypeDefault& d : defaults)
        ownValues[static_cast<std::size_t>(d.control)] = shownEffectValue(effect, d.control);
}

namespace {

// A list control missing here would be handled as a bar. For slots 9 to 11 that would change the
// amount instead of the source, and for 13 and 14 the bar pointer is null.
bool isListControl(EffectControl control) {
    switch (control) {
    case EffectControl::Slot9Source:
    case EffectControl::Slot10Source:
    case EffectControl::Slot11Source:
    case EffectControl::Slot13Source:
    case EffectControl::Slot14Bus:
        return true;
    default:
        return false;
    }
}

} // namespace

// Reads a control in the numbers the state uses: 1 or 0 for the footswitch, the position for a
// list (-1 when nothing is chosen), the value for a bar.
int exf1::shownEffectValue(int effect, EffectControl control) {
    const EffectSide controls = side(effect);
    if (control == EffectControl::Slot12Switch)
        return controls.s12->text() == QLatin1String(FootswitchOn) ? 1 : 0;
    if (isListControl(control)) return controls.c[slotOfControl(control)]->currentIndex();
    return controls.v[slotOfControl(control)]->value();
}

// The counterpart of shownEffectValue. It stores nothing itself, but a bar that moves runs its
// handler, so the caller needs sending off or the handlers held if the value is just to be shown.
void exf1::showEffectValue(int effect, EffectControl control, int value) {
    const EffectSide controls = side(effect);
    if (control == EffectControl::Slot12Switch)
        controls.s12->setText(value != 0 ? FootswitchOn : FootswitchOff);
    else if (isListControl(control))
        controls.c[slotOfControl(control)]->setCurrentIndex(value);
    else
        controls.v[slotOfControl(control)]->setValue(value);
}

void exf1::storeEffectValue(int effect, EffectControl control, int value) {
    state().EffectValues(effect)[control] = value;
    // From now on the state has the value to show. If the default stayed here, the next showData
    // could cover the value just stored with it.
    m_ownShown.typeDefaults[static_cast<std::size_t>(effect - 1)][static_cast<std::size_t>(control)].reset();
}

// ---- the type lists, the routing, the mix ----

void exf1::fxClick(int effect) {
    const EffectSide controls = side(effect);
    const int type = controls.type->currentIndex();
    // With sending off, or with nothing selected, the choice is ignored altogether: neither the
    // state nor the layout changes.
    if (!sending() || type < 0) return;
    VelmoraState& s = state();
    SendParameterChange(ParameterChangeMessage::Function, EffectParameter::EditedEffect, withPlus(effect));
    (effect == 2 ? s.Effects.Effect2Type : s.Effects.Effect1Type) = type;
    // Puts the slot addresses for this type into the state, where sendEffectParameter looks them
    // up. Left as they were, a later slot change would go out under the former type's address.
    addressEffectSlots(type, s.EffectAddresses(effect));
    SendParameterChange(ParameterChangeMessage::Function,
                        effect == 2 ? EffectParameter::Effect2Type : EffectParameter::Effect1Type,
                        withPlus(type));
    if (effect == 2) m_ownShown.effect2TypeAwaitsReplay = false;
    // Until the switch goes back on, bars may move without storing or sending: first by the new
    // ranges, then by the stored values, last by the type's defaults. The type has been sent by
    // now; the defaults stay the window's own.
    setSwitch(SwitchOff);
    // Cleared first because PushEffectValues leaves a selection alone when the stored position is
    // past the list's end; the former type's choice would then stay on view.
    for (int slot : {9, 10, 11, 13, 14})
        controls.c[slot]->setCurrentIndex(-1);
    LayoutEffectPanels(effect);
    if (effect == 2)
        fypreset();
    else
        ApplyEffectTypeDefaults();
    // Labels whose value did not change would keep the old type's unit: all are rewritten.
    edChange(effect);
    setSwitch(SwitchOn);
}

void exf1::Command3D2Click() {
    VelmoraState& s = state();
    const bool toParallel = !m_showsParallel;
    showRouting(toParallel);
    // Stored before the levels change, because showMixLevel reads the routing from the state to
    // word the labels.
    s.Effects.EffectRoutingParallel = toParallel ? 1 : 0;
    // Going through 0 makes sure that the final level is sent. If mix4a already stood at 11,
    // setting 11 alone would fire nothing; by way of 0 its handler runs for 0 and again for 11.
    // The result is 1 and 11 (LEFT and RIGHT) for parallel, and 11 for both (WET) for serial.
    mix3a->setValue(0);
    mix4a->setValue(0);
    mix3a->setValue(toParallel ? 1 : MixLevelMaximum);
    mix4a->setValue(MixLevelMaximum);
    // A source that showed another entry sends its "NONE" as a pick of it would.
    for (const int mix : {3, 4}) {
        QComboBox* source = mix == 3 ? mod3 : mod4;
        if (source->currentIndex() == 0) continue;
        source->setCurrentIndex(0);
        modClick(mix);
    }
    // The amounts themselves stay as they were; the window shows 0.
    m_ownShown.mixAmounts = {0, 0};
    showMixAmount(3, 0);
    showMixAmount(4, 0);
    // The number sent is the reverse of the one stored: parallel is 1 in the state and "+0" in the
    // message.
    SendParameterChange(ParameterChangeMessage::Function, EffectParameter::Routing, toParallel ? "+0" : "+1");
}

// The amount's label and its bar show `value` together, without sending: a bar's change always
// sends, and a library capture reads the bar, so it stores what the window shows.
void exf1::showMixAmount(int mix, int value) {
    QScrollBar* bar = mix == 3 ? mx3 : mx4;
    (mix == 3 ? mxp3 : mxp4)->setText(QString::number(value));
    const forms::WindowFill quiet(this, {bar});
    bar->setValue(value);
}

void exf1::showMixLevel(int mix) {
    QLabel* text = mix == 3 ? mix3d : mix4d;
    const int v = (mix == 3 ? mix3a : mix4a)->value();
    const bool parallel = state().Effects.EffectRoutingParallel != 0;
    // Positions 2 to 10 read as two shares that add up to ten: 2 gives 9/1, 4 gives 7/3 and 6
    // gives 5/5. The words for 1 and 11 depend on the routing, so these labels must be rewritten
    // when it changes.
    if (v == 0)
        text->setText("OFF");
    else if (v == 1)
        text->setText(parallel ? "LEFT" : "DRY");
    else if (v == MixLevelMaximum)
        text->setText(parallel ? "RIGHT" : "WET");
    else
        text->setText(QString("%1/%2").arg(MixLevelMaximum - v).arg(v - 1));
}

void exf1::mixLevelChange(int mix) {
    showMixLevel(mix);
    // The label is already right at this point even with sending off; the switch holds back the
    // storing and the message.
    if (!sending()) return;
    const int v = (mix == 3 ? mix3a : mix4a)->value();
    VelmoraState& s = state();
    (mix == 3 ? s.Effects.Mix3Level : s.Effects.Mix4Level) = v;
    SendParameterChange(ParameterChangeMessage::Function, mix == 3 ? EffectParameter::Mix3Level : EffectParameter::Mix4Level,
                        withPlus(v));
}

void exf1::modClick(int mix) {
    const int entry = (mix == 3 ? mod3 : mod4)->currentIndex();
    // With nothing chosen (-1) there is no number to send. Entry 0 is a real choice and goes out
    // as "+0", which Command3D2Click counts on when it resets the sources.
    if (entry < 0 || !sending()) return;
    VelmoraState& s = state();
    (mix == 3 ? s.Effects.Mix3ModSource : s.Effects.Mix4ModSource) = entry;
    SendParameterChange(ParameterChangeMessage::Function,
                        mix == 3 ? EffectParameter::Mix3ModSource : EffectParameter::Mix4ModSource,
                        withPlus(entry));
}

// Doesn't ask sending(), so turning the switch off won't quiet it. Code that just shows an amount
// must use showMixAmount, which holds the bar's handler.
void exf1::mxChange(int mix) {
    const int v = (mix == 3 ? mx3 : mx4)->value();
    QLabel* text = mix == 3 ? mxp3 : mxp4;
    text->setText(QString::number(v));
    // What goes out is the label's own text, so the label must stay a bare number: -25 is sent as
    // "-25".
    SendParameterChange(ParameterChangeMessage::Function,
                        mix == 3 ? EffectParameter::Mix3ModAmount : EffectParameter::Mix4ModAmount,
                        text->text().toLatin1());
    VelmoraState& s = state();
    (mix == 3 ? s.Effects.Mix3ModAmount : s.Effects.Mix4ModAmount) = v;
    // The amount is now stored, so the zero that may have been shown in its place since a routing
    // change is dropped.
    m_ownShown.mixAmounts[mix == 3 ? 0 : 1].reset();
}

// ---- the slot controls ----

void exf1::sendEffectParameter(int effect, EffectControl control, const QByteArray& valueText) {
    VelmoraState& s = state();
    const QByteArray address = s.EffectAddresses(effect)[control];
    // A control without an address under the current type sends nothing. Its value has still been
    // stored if the caller did that first, as slotScrollChange does.
    if (address.isEmpty()) return;
    // The effect's number goes out ahead of each value, so moving from one effect's controls to
    // the other's needs no message of its own.
    SendParameterChange(ParameterChangeMessage::Function, EffectParameter::EditedEffect, withPlus(effect));
    SendSysexMessage(address, valueText);
}

void exf1::slotScrollChange(int effect, int slot) {
    FormatEffectValue(effect, slot);
    if (!sending()) return;
    // In slots 9 to 11 the bar is the amount, so the bar of slot 10 stores under amountControl(10)
    // while its list stores under sourceControl(10).
    const EffectControl control = isModulationSlot(slot) ? amountControl(slot) : sliderControl(slot);
    const int v = side(effect).v[slot]->value();
    storeEffectValue(effect, control, v);
    sendEffectParameter(effect, control, plainValueText(v));
}

void exf1::slotListClick(int effect, int slot) {
    const int entry = side(effect).c[slot]->currentIndex();
    // Replay and the user's pick both come through here. A list without a selection is passed
    // over, so -1 is not stored or sent from here.
    if (!sending() || entry < 0) return;
    const EffectControl control = slot == 13   ? EffectControl::Slot13Source
                                  : slot == 14 ? EffectControl::Slot14Bus
                                               : sourceControl(slot);
    storeEffectValue(effect, control, entry);
    sendEffectParameter(effect, control, plainValueText(entry));
}

void exf1::footswitchClick(int effect) {
    QPushButton* button = side(effect).s12;
    // The caption is toggled, not the stored value. After a type choice the button may read OFF
    // while the state still holds 1; a click then shows ON, and stores and sends 1.
    const bool on = button->text() == QLatin1String(FootswitchOff);
    button->setText(on ? FootswitchOn : FootswitchOff);
    storeEffectValue(effect, EffectControl::Slot12Switch, on ? 1 : 0);
    sendEffectParameter(effect, EffectControl::Slot12Switch, on ? "+1" : "+0");
}

void exf1::showBusLabel(int effect, int slot) {
    const EffectSide controls = side(effect);
    const int v = controls.v[slot]->value();
    // A position without a text in the table leaves the label as it is.
    if (v >= 0 && v < EffectBusSliderTexts().size()) controls.d[slot]->setText(EffectBusSliderTexts()[v]);
}

void exf1::showBusLabels(int effect) {
    for (const int slot : {15, 16})
        showBusLabel(effect, slot);
}

// Works like slotScrollChange, but for slots 15 and 16, whose label comes from the table of bus
// texts instead of a number format.
void exf1::busScrollChange(int effect, int slot) {
    showBusLabel(effect, slot);
    if (!sending()) return;
    const int v = side(effect).v[slot]->value();
    const EffectControl control = sliderControl(slot);
    storeEffectValue(effect, control, v);
    sendEffectParameter(effect, control, plainValueText(v));
}

void exf1::Command3D1Click() {
    hideForm();
}

// The default pointer has to be set again once showForm returns, or the wait pointer would stay
// over the open window.
void ShowEffectsEditor() {
    showWaitPointer();
    forms().exf1->showForm();
    showDefaultPointer();
}

} // namespace velmora
