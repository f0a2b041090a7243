/*
 * Edits the two effect processors, the routing and the mix levels of the current program or
 * combination. Activate_Form opens the edit in the shared state, and showData copies that state
 * into the controls with their handlers held back. A user's change runs the other way: the handler
 * writes the state, updates its label, sends the parameter to the X3 and tells the other windows.
 * Deactivating, hiding or closing the window stores the edit back through leave, but unloading
 * does not. The edited values live in the state, not in the window.
 */
#include "halvane/editors/EffectsEditorWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/editors/DisplayBinding.h"
#include "halvane/main/Clipboard.h"
#include "halvane/main/MainWindow.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/models/EditorServices.h"
#include "halvane/models/ItemEffectBlock.h"
#include "halvane/models/ProgramModel.h"
#include "halvane/play/JoystickWindow.h"
#include "halvane/play/VirtualPiano.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <utility>

namespace halvane {

namespace {

// The modulation row has index 8 among the panels but 9 among the sliders and labels, so the two
// constants must not be swapped when calling slotPanel and slotSlider.
constexpr int kModulationPanel = 8;  // SC(8), SD(8)
constexpr int kModulationSlider = 9; // VS(9), YS(9) and their labels
constexpr int kFullBlockLength = X3EffectBlock::Length;

// The type that may not run beside most modulated types: choosing it next to one of them (or
// choosing anything next to it) is undone.
constexpr int kExclusiveType = 24;
// The exclusive type 24 lies inside 19..27 and so counts as clashing with itself; typeChosen
// relies on this when the other processor already has it.
bool clashesWithExclusiveType(int type) {
    return (type >= 19 && type <= 27) || (type >= 32 && type <= 36) || type == 38 || type == 39 ||
           type == 42 || type == 43 || type == 46 || type == 47;
}

// The edited block's slots and mix sliders, kept in the state.
X3EffectSlots& editSlots() {
    return state().X3EffectEditSlots;
}

// An edit made in the window: the item holds it, and the others that show the effect follow it.
void effectsEditorTellEdit(const FX_K* window) {
    X3TellEffectEdit(window);
}

void effectsEditorSetLoadedFlag(int value) {
    state().WindowLoadedFlags[X3WindowEntry::FX_K] = value;
}

QLabel* effectsEditorValueLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setMinimumWidth(64);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

FX_K::FX_K() {
    setWindowTitle(QStringLiteral("Effects Editor"));
    // The flags are listed one by one so that the window gets a minimise and a close button but no
    // maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);
    setAutoFillBackground(true);
    buildWindow();
    buildMenus();
}

// Each processor has its own arrays, the first pair member for FX1 and the second for FX2. These
// three lookups let the rest of the code work with fx 0 or 1 and an index.
QGroupBox* FX_K::slotPanel(int fx, int slot) const {
    return (fx == 0 ? SC : SD)[std::size_t(slot)];
}
QSlider* FX_K::slotSlider(int fx, int slot) const {
    return (fx == 0 ? VS : YS)[std::size_t(slot)];
}
QLabel* FX_K::slotLabel(int fx, int slot) const {
    return (fx == 0 ? SV : SY)[std::size_t(slot)];
}

QGroupBox* FX_K::buildSlot(int fx, int slot) {
    auto* panel = new QGroupBox(QString(), this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 4, 0);
    auto* slider = new QSlider(Qt::Horizontal, panel);
    auto* label = effectsEditorValueLabel(panel, QStringLiteral("0"));
    row->addWidget(slider, 1);
    row->addWidget(label);
    (fx == 0 ? SC : SD)[std::size_t(slot)] = panel;
    (fx == 0 ? VS : YS)[std::size_t(slot)] = slider;
    (fx == 0 ? SV : SY)[std::size_t(slot)] = label;
    // Slots start hidden; showSlot reveals those that the chosen effect type uses.
    panel->setVisible(false);
    // valueChanged is also emitted when code sets the slider. Whatever shows stored values must
    // therefore do so under a WindowFill, or the values would be sent to the X3 as if the user had
    // moved them.
    connect(slider, &QSlider::valueChanged, this,
            [this, fx, slot](int value) { slotMoved(fx, slot, value); });
    return panel;
}

QGroupBox* FX_K::buildModulationRow(int fx) {
    auto* panel = new QGroupBox(QStringLiteral(" Modul Src"), this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 4, 0);
    auto* source = new QComboBox(panel);
    source->addItems(X3EffectModSourceNames());
    auto* amount = new QSlider(Qt::Horizontal, panel);
    amount->setRange(-kX3EffectModAmountLimit, kX3EffectModAmountLimit);
    amount->setPageStep(6);
    amount->setValue(0);
    auto* label = effectsEditorValueLabel(panel, QStringLiteral("0"));
    row->addWidget(source);
    row->addWidget(amount, 1);
    row->addWidget(label);
    (fx == 0 ? SC : SD)[kModulationPanel] = panel;
    (fx == 0 ? VS : YS)[kModulationSlider] = amount;
    (fx == 0 ? SV : SY)[kModulationSlider] = label;
    (fx == 0 ? VC : YC) = source;
    panel->setVisible(false);
    // Connected after the range and start value are set, so building the row sends nothing.
    connect(amount, &QSlider::valueChanged, this, [this, fx](int value) { modAmountMoved(fx, value); });
    forms::onEntryChosen(source, [this, fx](int index) { modSourceChosen(fx, index); });
    return panel;
}

QGroupBox* FX_K::buildProcessor(int fx) {
    auto* half = new QGroupBox(fx == 0 ? QStringLiteral(" EFFECT 1") : QStringLiteral(" EFFECT 2"), this);
    SSFXp[std::size_t(fx)] = half;
    auto* column = new QVBoxLayout(half);
    auto* top = new QHBoxLayout;
    auto* types = new QComboBox(half);
    // The entries are added in type order, which makes the list index the type number; typeChosen
    // and showProcessor use one as the other.
    for (int type = 0; type < kX3EffectTypeCount; ++type)
        types->addItem(QString::fromLatin1(X3EffectTypeCatalogue(type).name));
    types->setStyleSheet(QStringLiteral("QComboBox { background: black; color: #00C000; }"));
    fxf1[std::size_t(fx)] = types;
    auto* onOff = new X3ClickPanel(QString(), half, true);
    onOff->setFixedSize(24, 24);
    FXS[std::size_t(fx)] = onOff;
    top->addWidget(types, 1);
    top->addWidget(onOff);
    column->addLayout(top);
    // Slots 0..6 stand above the modulation row. Slot 7 is built separately after it, because the
    // order of adding is the order on screen.
    for (int slot = 0; slot < 7; ++slot)
        column->addWidget(buildSlot(fx, slot));
    auto* caption = new QLabel(X3EffectDynamicModulationCaption(0), half);
    caption->setStyleSheet(QStringLiteral("color: blue;"));
    dmx[std::size_t(fx)] = caption;
    column->addWidget(caption);
    column->addWidget(buildModulationRow(fx));
    column->addWidget(buildSlot(fx, 7));
    column->addStretch(1);
    forms::onEntryChosen(types, [this, fx](int index) { typeChosen(fx, index); });
    connect(onOff, &X3ClickPanel::clicked, this, [this, fx] { onOffClicked(fx); });
    return half;
}

QWidget* FX_K::buildRouting() {
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    Label1 = new QLabel(QStringLiteral("  FX Routing:"), strip);
    Label1->setStyleSheet(QStringLiteral("color: blue;"));
    Route = new QComboBox(strip);
    // The list index is the placement number. A name table that is too short gives a blank entry
    // here, since value() returns an empty string for a missing index.
    for (int placement = 0; placement < kX3RoutedPlacements; ++placement)
        Route->addItem(state().nameTables.X3EffectPlacementNames.value(placement));
    row->addWidget(Label1);
    row->addWidget(Route);
    const QString captions[] = {QStringLiteral(" Mix 3"), QStringLiteral(" Mix 4"), QStringLiteral(" FX2 L"),
                                QStringLiteral(" FX2 R")};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QGroupBox(captions[i], strip);
        auto* inner = new QHBoxLayout(panel);
        inner->setContentsMargins(4, 0, 4, 0);
        auto* slider = new QSlider(Qt::Horizontal, panel);
        // A starting range only; showMixControls sets the range that the placement calls for.
        slider->setRange(0, kX3MixSplitMaximum);
        auto* label = effectsEditorValueLabel(panel, QStringLiteral("OFF"));
        inner->addWidget(slider, 1);
        inner->addWidget(label);
        mixC[std::size_t(i)] = panel;
        mix[std::size_t(i)] = slider;
        mixP[std::size_t(i)] = label;
        // Placements 0..2 use the first two sliders, so the window starts with those; the other
        // two belong to placement 3.
        panel->setVisible(i < 2);
        row->addWidget(panel, 1);
        connect(slider, &QSlider::valueChanged, this, [this, i](int value) { mixMoved(i, value); });
    }
    SSCommand1 = new QPushButton(QStringLiteral("Exit"), strip);
    row->addWidget(SSCommand1);
    forms::onEntryChosen(Route, [this](int index) { placementChosen(index); });
    // Hiding is enough to keep the edit, because hideEvent calls leave.
    connect(SSCommand1, &QPushButton::clicked, this, [this] { hideForm(); });
    return strip;
}

void FX_K::buildWindow() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    auto* halves = new QHBoxLayout;
    halves->addWidget(buildProcessor(0), 1);
    halves->addWidget(buildProcessor(1), 1);
    column->addLayout(halves, 1);
    column->addWidget(buildRouting());
    setCentralWidget(central);
    resize(900, 640);
}

void FX_K::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    mnuExit = file->addAction(QStringLiteral("E&xit"));
    mnuExit->setShortcut(QKeySequence(Qt::Key_F1));
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuCopy = edit->addAction(QStringLiteral("&Copy FX 1 and 2"));
    mnuPaste = edit->addAction(QStringLiteral("&Paste FX 1 and 2"));
    // There is nothing to paste until mnuCopy_Click has filled the clipboard and enables this
    // entry.
    mnuPaste->setEnabled(false);
    mnuLibrary = menuBar()->addAction(QStringLiteral("Effect &Library"));
    QMenu* controls = menuBar()->addMenu(QStringLiteral("&Controls"));
    mnuJoystick = controls->addAction(QStringLiteral("Joystick"));
    mnuJoystick->setShortcut(QKeySequence(Qt::Key_F3));
    mnuKeyboard = controls->addAction(QStringLiteral("Keyboard"));
    mnuKeyboard->setShortcut(QKeySequence(Qt::Key_F4));
    menuBar()->addMenu(QString(11, QLatin1Char(' ')));

    connect(mnuExit, &QAction::triggered, this, [this] { hideForm(); });
    connect(mnuCopy, &QAction::triggered, this, &FX_K::mnuCopy_Click);
    connect(mnuPaste, &QAction::triggered, this, &FX_K::mnuPaste_Click);
    connect(mnuLibrary, &QAction::triggered, this, [] { forms().Lib_FX->showForm(); });
    connect(mnuJoystick, &QAction::triggered, this, [] { X3ShowJoystickWindow(); });
    connect(mnuKeyboard, &QAction::triggered, this, [] { X3ShowVirtualPiano(); });
}

void FX_K::onLoad() {
    effectsEditorSetLoadedFlag(1);
    // An effect block that changes (an item made current, a paste) shows at once, and so does a new
    // name of the item in the title.
    stateChanges().showDataOn(this, *this,
                              X3StateChange::Effects | X3StateChange::Program | X3StateChange::Combination);
}

bool FX_K::onQueryUnload() {
    // The unload hides the window: that is no leaving, so an open edit stays as it is.
    m_unloading = true;
    return true;
}

void FX_K::onUnload() {
    effectsEditorSetLoadedFlag(0);
}

void FX_K::onActivate() {
    Activate_Form();
}

void FX_K::onDeactivate() {
    leave();
}

void FX_K::closeEvent(QCloseEvent* event) {
    // Closing the active editor keeps it loaded: its block goes back into the item first.
    if (isActiveEditor()) {
        event->ignore();
        // The edit is stored while the window is still up. Hiding then reaches leave again through
        // hideEvent, so storing has to tolerate being called more than once for one closing.
        leave();
        hideForm();
        return;
    }
    X3KeyPlayingForm::closeEvent(event);
}

void FX_K::hideEvent(QHideEvent* event) {
    // Minimising (a hide of the window system's) leaves the window active, as the old toolkit did.
    if (!event->spontaneous()) leave();
    X3KeyPlayingForm::hideEvent(event);
}

// The X3 is put into the edit mode that matches the item before any parameter goes out; in other
// modes no mode change is sent. The edit has to be opened before showData, which reads the edited
// block from the state.
void FX_K::Activate_Form() {
    const HalvaneState& s = state();
    if (s.X3EditMode == X3EditModes::Program) X3SendModeChange(X3ModeByte::ProgramEdit);
    if (s.X3EditMode == X3EditModes::Combination) X3SendModeChange(X3ModeByte::CombinationEdit);
    if (isMinimized()) showNormal();
    X3OpenEffectEdit();
    showData();
}

bool FX_K::isActiveEditor() const {
    // The open mark is in the shared state, so it says whether an effect edit is open, not whether
    // this window has the focus.
    return state().X3EffectEditOpen;
}

int FX_K::itemMode() const {
    return state().X3EffectEditItemMode;
}

const X3EffectSlots& FX_K::model() const {
    return state().X3EffectEditSlots;
}

void FX_K::leave() {
    // During an unload the hide event arrives here too, and m_unloading keeps it from storing the
    // edit.
    if (!m_unloading) X3StoreEffectEdit();
}

void FX_K::showData() {
    // None of the controls' handlers runs while the block is shown: the labels they would write
    // are written here.
    const forms::WindowFill filling(this);
    // The title names the item whose effects the window edits, as the state holds its name.
    const HalvaneState& s = state();
    const int itemMode = s.X3EffectEditItemMode;
    // With any other item mode the title stays as it was.
    if (itemMode == X3EditModes::Program || itemMode == X3EditModes::Combination) {
        const QString& name =
            itemMode == X3EditModes::Program ? s.X3CurrentProgramName : s.X3CurrentCombinationName;
        setWindowTitle(QStringLiteral("Effects Editor [") + name + QStringLiteral("]"));
    }
    showBlock();
    // Draws the mix values as they stand. RouteMix is not used here because it writes MixValues
    // back, and merely showing a block must not alter it.
    showMixControls(state().X3EffectEditState.Placement);
}

void FX_K::showBlock() {
    const X3EffectSettings& settings = state().X3EffectEditState;
    showOnOff(0);
    showOnOff(1);
    // Placements 4 and 5 are not in the list: it then shows no selection.
    Route->setCurrentIndex(settings.Placement < kX3RoutedPlacements ? settings.Placement : -1);
    showProcessor(0);
    showProcessor(1);
    // The last type list the block set is FX2's.
    m_lastEditedProcessor = 1;
}

void FX_K::showOnOff(int fx) {
    // Red shows the processor's on state, taken from the settings and not from the button.
    X3BindLamp(FXS[std::size_t(fx)]).lamp(X3Lamp::Red, state().X3EffectEditState.FxOn[std::size_t(fx)]);
}

void FX_K::showModulationRows() {
    // The row follows the selection in the type list, so the list must be set before this is
    // called. Type 0 and an empty selection both hide it.
    for (int fx = 0; fx < 2; ++fx)
        slotPanel(fx, kModulationPanel)->setVisible(fxf1[std::size_t(fx)]->currentIndex() > 0);
}

void FX_K::showProcessor(int fx) {
    const X3EffectProcessor& processor = editSlots().fx[std::size_t(fx)];
    // The type goes first: the modulation row's visibility depends on it, and the slots below are
    // those of this type.
    fxf1[std::size_t(fx)]->setCurrentIndex(processor.type);
    dmx[std::size_t(fx)]->setText(X3EffectDynamicModulationCaption(processor.type));
    showModulationRows();
    for (int slot = 0; slot < kX3EffectSlotCount; ++slot)
        showSlot(fx, slot);
    modSourceList(fx)->setCurrentIndex(processor.modSource);
    slotSlider(fx, kModulationSlider)->setValue(processor.modAmount);
    slotLabel(fx, kModulationSlider)->setText(QString::number(processor.modAmount));
}

void FX_K::showSlot(int fx, int slot) {
    const X3EffectProcessor& processor = editSlots().fx[std::size_t(fx)];
    const X3EffectSlot& shown = processor.slot[std::size_t(slot)];
    QSlider* slider = slotSlider(fx, slot);
    slotPanel(fx, slot)->setVisible(shown.shown);
    slotPanel(fx, slot)->setTitle(shown.caption);
    // A slot running from a higher to a lower value (tremolo's wave form) is drawn reversed.
    const bool reversed = shown.minimum > shown.maximum;
    slider->setInvertedAppearance(reversed);
    slider->setInvertedControls(reversed);
    // A slider's range runs upwards, so a slot from 10 to 1 gets the range 1..10 and the reversed
    // drawing above. The range must come before the value, because a slider clamps a value to the
    // range it has at that moment.
    slider->setRange(std::min(shown.minimum, shown.maximum), std::max(shown.minimum, shown.maximum));
    slider->setValue(shown.value);
    slotLabel(fx, slot)->setText(
        FormatEffectSlotValue(processor.type, slot, shown.value, state().nameTables));
}

void FX_K::typeChosen(int fx, int index) {
    if (index < 0) return;
    m_lastEditedProcessor = fx;
    showModulationRows();
    const int other = fxf1[std::size_t(1 - fx)]->currentIndex();
    // With type 20 on the other processor, choosing 24 is undone; with type 10 there it is
    // accepted. If the other processor has 24, any choice here is undone, because 24 clashes with
    // itself.
    if ((index == kExclusiveType || other == kExclusiveType) &&
        clashesWithExclusiveType(other)) {
        // The list goes back to the previous type, which is sent and loaded as its choice would be,
        // without this rule again.
        const int previous = editSlots().fx[std::size_t(fx)].previousType;
        fxf1[std::size_t(fx)]->setCurrentIndex(previous);
        // Without a previous type the list is left with no selection, and nothing is loaded or
        // sent.
        if (previous < 0) return;
        showModulationRows();
        applyType(fx, previous);
        return;
    }
    applyType(fx, index);
}

void FX_K::applyType(int fx, int index) {
    HalvaneState& s = state();
    X3EffectProcessor& processor = editSlots().fx[std::size_t(fx)];
    // Remembered for the next choice: typeChosen returns to this type if that choice clashes.
    processor.previousType = index;
    X3SelectEffectType(processor, fx, index);
    // The type goes out twice, as a slot's value does in slotMoved.
    X3SendEffectParameter(X3EffectParameterMap::Type + fx, index);
    X3SendEffectParameter(X3EffectParameterMap::Type + fx, index);
    {
        // Loading the defaults moves many sliders. The filling keeps their handlers from sending
        // each value, and it ends before the other windows are told of the edit.
        const forms::WindowFill filling(this);
        s.X3EffectEditState.FxType[std::size_t(fx)] = index;
        // Must come before showProcessor, which draws the slots from the processor's data.
        LoadEffectTypeDefaults(processor, index);
        showProcessor(fx);
    }
    effectsEditorTellEdit(this);
}

void FX_K::slotMoved(int fx, int slot, int value) {
    X3EffectProcessor& processor = editSlots().fx[std::size_t(fx)];
    m_lastEditedProcessor = fx;
    X3EffectSlot& edited = processor.slot[std::size_t(slot)];
    // The state takes the value before the announcement at the end, since the windows that follow
    // the edit read it from there. The label needs the processor's type as well, because the same
    // number reads differently from one effect to another.
    edited.value = value;
    slotLabel(fx, slot)->setText(FormatEffectSlotValue(processor.type, slot, value, state().nameTables));
    // The X3 takes a slot's value reliably only when it comes twice.
    X3SendEffectParameter(edited.number, value);
    X3SendEffectParameter(edited.number, value);
    effectsEditorTellEdit(this);
}

void FX_K::modAmountMoved(int fx, int value) {
    X3EffectProcessor& processor = editSlots().fx[std::size_t(fx)];
    m_lastEditedProcessor = fx;
    processor.modAmount = value;
    slotLabel(fx, kModulationSlider)->setText(QString::number(value));
    // The amount has its own parameter number, kept with the processor, while modSourceChosen
    // works its number out from the processor index.
    X3SendEffectParameter(processor.modAmountNumber, value);
    effectsEditorTellEdit(this);
}

void FX_K::modSourceChosen(int fx, int index) {
    if (index < 0) return;
    editSlots().fx[std::size_t(fx)].modSource = index;
    m_lastEditedProcessor = fx;
    // For FX1 the number is ModSource itself, for FX2 it is one ProcessorStep higher.
    X3SendEffectParameter(X3EffectParameterMap::ModSource + X3EffectParameterMap::ProcessorStep * fx, index);
    effectsEditorTellEdit(this);
}

void FX_K::onOffClicked(int fx) {
    // A reference, so the switch below changes the state directly. The subtraction toggles
    // correctly as long as the value is 0 or 1.
    auto& on = state().X3EffectEditState.FxOn[std::size_t(fx)];
    on = 1 - on;
    X3SendEffectParameter(X3EffectParameterMap::OnOff + fx, on);
    showOnOff(fx);
    effectsEditorTellEdit(this);
}

void FX_K::placementChosen(int index) {
    HalvaneState& s = state();
    if (index < 0) return;
    X3EffectSettings& settings = s.X3EffectEditState;
    // Placement 3 uses the two mix bytes for four levels, two to a byte, so they mean nothing to
    // the other placements. Leaving 3 therefore resets them and entering it fills them anew, while
    // a change from 0 to 1 keeps them. The old placement must be tested before it is overwritten
    // below.
    if (settings.Placement == 3) settings.MixValues = {1, kX3MixSplitMaximum}; // mix 3 right, mix 4 left
    settings.Placement = index;
    if (settings.Placement == 3) settings.MixValues = {0x55, 0x55}; // all four levels 5
    X3SendEffectParameter(X3EffectParameterMap::Placement, settings.Placement);
    {
        // RouteMix moves the mix sliders; without the filling mixMoved would take that for the
        // user's work and send it.
        const forms::WindowFill filling(this);
        RouteMix(settings.Placement);
    }
    effectsEditorTellEdit(this);
}

// Works out the mix for the placement first and then draws it, because the drawing reads the
// slots' mix fields.
void FX_K::RouteMix(int placement) {
    routeMix(placement);
    showMixControls(placement);
}

void FX_K::routeMix(int placement) {
    X3EffectSettings& settings = state().X3EffectEditState;
    // The routing works on a copy that carries the wanted placement. Only the mix values come
    // back, so the placement in the state is left for the caller to set.
    X3EffectSettings routed = settings;
    routed.Placement = placement;
    X3RouteMix(editSlots(), routed);
    settings.MixValues = routed.MixValues;
}

void FX_K::showMixControls(int placement) {
    for (int i = 0; i < 4; ++i) {
        mixC[std::size_t(i)]->setVisible(editSlots().mixShown[std::size_t(i)]);
        // Placements 4 and 5 have no mix sliders: their visibility is updated, but captions,
        // ranges and values are left alone.
        if (placement >= kX3RoutedPlacements) continue;
        mixC[std::size_t(i)]->setTitle(X3MixCaption(placement, i));
        // The range is set before the value, which would otherwise be clamped to the previous
        // placement's range.
        mix[std::size_t(i)]->setRange(0, editSlots().mixMaximum[std::size_t(i)]);
        mix[std::size_t(i)]->setValue(editSlots().mix[std::size_t(i)]);
        mixP[std::size_t(i)]->setText(X3MixText(placement, editSlots().mix[std::size_t(i)]));
    }
}

void FX_K::mixMoved(int index, int value) {
    HalvaneState& s = state();
    X3EffectSettings& settings = s.X3EffectEditState;
    // Placements 0..2 have only mix 3 and mix 4; 4 and 5 none.
    if (settings.Placement >= kX3RoutedPlacements || (settings.Placement < 3 && index > 1)) return;
    editSlots().mix[std::size_t(index)] = value;
    mixP[std::size_t(index)]->setText(X3MixText(settings.Placement, value));
    // Placement 3 sends to Level + 0..3, the others to Mix + 0..1.
    const int number = settings.Placement == 3 ? X3EffectParameterMap::Level : X3EffectParameterMap::Mix;
    X3SendEffectParameter(number + index, value);
    // Packs the sliders back into the two mix bytes, so it has to follow the change of the slot
    // above; the stored block is made from these bytes.
    X3MixValuesFromSliders(editSlots(), settings);
    effectsEditorTellEdit(this);
}

void FX_K::mnuCopy_Click() {
    HalvaneState& s = state();
    const X3EffectSettings& settings = s.X3EffectEditState;
    // The description names the block's own placement, also the two the list does not offer.
    const QByteArray description =
        X3EffectDescription(s.nameTables.X3EffectPlacementNames.value(settings.Placement),
                            fxf1[0]->currentText(), fxf1[1]->currentText());
    mnuPaste->setEnabled(true);
    // The entry is encoded from the slots being edited, so it includes changes not yet stored in
    // the item.
    s.X3EffectClipboard = X3MakeEffectLibraryEntry(description, X3EncodeEffectBlock(editSlots(), settings));
}

void FX_K::mnuPaste_Click() {
    HalvaneState& s = state();
    // An empty or incomplete clipboard changes nothing, which keeps a cut-off block out of the
    // item.
    if (s.X3EffectClipboard.size() < kX3EffectLibraryEntryLength) return;
    const QByteArray block = s.X3EffectClipboard.mid(kX3EffectEntryBlockOffset, kFullBlockLength);
    // The block becomes the current one before the editor is opened on it. Activate_Form also
    // sends the mode change, so that reaches the X3 ahead of the dump below.
    s.X3CurrentEffectBlock = block;
    Activate_Form();
    const QByteArray record = X3PutEffectBlockIntoItem(s.X3EditMode, block);
    // A paste changes the whole block, so the complete item is sent as a dump instead of parameter
    // by parameter. The edit mode decides which kind of dump; in other modes none is sent.
    if (s.X3EditMode == X3EditModes::Program) X3SendCurrentDump(X3PackProgramDump(record, s.X3GlobalChannel));
    if (s.X3EditMode == X3EditModes::Combination)
        X3SendCurrentDump(X3PackCombinationDump(record, s.X3GlobalChannel));
    // The paste is an edit like any other: the windows that show the item's effects follow it.
    effectsEditorTellEdit(this);
}

} // namespace halvane
