/*
 * Builds the main window and keeps its controls in step with the shared program state. The
 * constructor makes the controls, and onLoad fills the lists, sets the layout for the synthesizer
 * model and starts listening for state changes. A user's click is written to the state and, where
 * needed, sent to the synthesizer; tellOwnChange then redraws this window and tells the others.
 * Changes made elsewhere come back through showData, which fills the controls while their own
 * reports are held. One window serves two edit modes, and the oscillator panel's visibility tells
 * which is on. Closing it ends the program.
 */
#include "velmora/librarian/MainWindow.h"
#include "velmora/midi/DumpHandlers.h"
#include "velmora/midi/MidiPortProcedures.h"

#include "platform/forms/ProgramEnd.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "platform/forms/ScreenHeight.h"
#include "platform/forms/Twips.h"
#include "velmora/Forms.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/data/BankMap.h"
#include "velmora/data/NameLists.h"
#include "velmora/data/PerformanceGridText.h"
#include "velmora/effects/EffectsEditorWindow.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/files/NameCacheFile.h"
#include "velmora/procedures/SettingsFile.h"
#include "velmora/files/WaveDirectoryFile.h"
#include "velmora/librarian/ClickablePanel.h"
#include "velmora/librarian/MainMenus.h"
#include "velmora/librarian/PartGrid.h"
#include "velmora/PointerHints.h"
#include "velmora/WindowPlacement.h"
#include "velmora/librarian/WriteDialog.h"
#include "velmora/librarian/DumpWaitWindow.h"
#include "velmora/midi/PartParameters.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/RequestChains.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/WritesAtTheEnd.h"
#include "velmora/patch/OscillatorPanel.h"
#include "velmora/patch/WaveSelectWindow.h"
#include "velmora/play/ComputerKeyboard.h"
#include "velmora/play/PianoKeys.h"
#include "velmora/midi/GlobalChannel.h"
#include "velmora/Message.h"
#include "velmora/procedures/WriteCompletion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace velmora {

namespace {

// Geometry in the old layout's twips.
using forms::twipsToPixels;
// In twips, columns start 2220 apart and a list is 2100 wide, which leaves 120 between neighbours.
// The last list ends at 7140 + 2100 = 9240, left of the scroll bar at 9360; keep this in mind when
// changing one of the numbers.
constexpr int ListColumnX[4] = {twipsToPixels(480), twipsToPixels(2700), twipsToPixels(4920),
                                twipsToPixels(7140)};
constexpr int ListWidth = twipsToPixels(2100);
constexpr int ListTop = 18; // below the panel caption
constexpr int ScrollBarX = twipsToPixels(9360);
constexpr int MainWindowWidth = twipsToPixels(10020);
constexpr int MainWindowHeight = twipsToPixels(10200);

constexpr int BankParameter = 0;
constexpr int NumberParameter = 2;

const QString PerformanceListHint = QStringLiteral("Click to get dump and display Performance Settings");
const QString PatchListHint = QStringLiteral("Click to change Patch in Part - Dbl Click to Change Mode");

} // namespace

f1::f1() {
    setWindowTitle("WAVESTATION Velmora");
    auto* central = new QWidget(this);
    // This label stays hidden; showGlobalChannel keeps its text equal to the state's glb.
    glb = new QLabel(QString::number(HeaderChannelCaptionBase), central);
    glb->hide();
    setCentralWidget(central);
    resize(MainWindowWidth, MainWindowHeight);

    stat[0] = new QLabel(this);
    statusBar()->addWidget(stat[0], 1);
    perflab = new QLabel(this);
    patlab = new QLabel(this);
    gh = new QLabel(this);
    statusBar()->addWidget(perflab);
    statusBar()->addWidget(patlab);
    Progress = new QProgressBar(this);
    Progress->setTextVisible(false);
    Progress->setMaximumWidth(120);
    Progress->hide();
    statusBar()->addPermanentWidget(Progress);
    statusBar()->addPermanentWidget(gh);

    // The order of these calls counts. buildStateControls needs the Patches menu from buildMenus,
    // buildPiano adds itself to the layout that buildStateControls creates, and buildHints
    // attaches to lists, buttons and labels that must exist by then.
    buildMenus();
    buildToolBar();
    buildStateControls();
    // waveoscClick does no more than check the index and emit this signal; the work of a click on
    // a wave cell hangs on this connection.
    connect(this, &f1::waveOscillatorClicked, this, [](int oscillator) { WaveCellClick(oscillator); });
    buildPiano();
    buildHints();
    // Made last, because it is handed this window and should find the controls in place.
    grid = new PartGrid(*this);
}

void f1::GlobalChannelMenuClick(int item) {
    ChangeGlobalChannel(item - 1);
}

// Takes the channel index from 0 as it is, while the menu click above counts from 1.
void f1::ChangeGlb(int index) {
    ChangeGlobalChannel(index);
}

void f1::showGlobalChannel() {
    const VelmoraState& s = state();
    glb->setText(s.glb);
    // Clicking a checkable item toggles its tick, so all sixteen are set from the state here.
    // GlobalChannel 0 ticks the item "1", and the label below reads "Global Ch. 1".
    for (int i = 0; i < 16; ++i)
        GlobalChannelItems[i]->setChecked(i == s.GlobalChannel);
    gh->setText(QStringLiteral("Global Ch. ") + QString::number(s.GlobalChannel + 1));
}

WsModel f1::model() const {
    return modelOfSetting(state().SynthModel);
}

// The model the next start takes: the one chosen in the menu, or else the one this run took.
void f1::showModelTicks() {
    const VelmoraState& s = state();
    const int ticked = s.SynthModelForNextStart.value_or(s.SynthModel);
    for (int i = 0; i < 3; ++i)
        mnuws[i]->setChecked(i == ticked);
}

void f1::onLoad() {
    StartOfARun();
    VelmoraState& s = state();
    s.EditorWindowOpen = 1;
    const WsModel m = model();
    mnuSROptions->menuAction()->setVisible(m == WsModel::SR);
    mnuAdInputs->setVisible(m == WsModel::AD);
    // The settings start as a full-length row of the character '0', not as zero bytes.
    if (m == WsModel::AD) s.AnalogInputSettings = QByteArray(AnalogInputSettingsLength, '0');
    showModelTicks();
    for (int list = 1; list <= BankListCount; ++list) {
        for (QListWidget* names : {comboperf[list], combopatch[list]}) {
            QPalette palette = names->palette();
            palette.setColor(QPalette::Base, Qt::white);
            palette.setColor(QPalette::Text, Qt::black);
            names->setPalette(palette);
            QFont font = names->font();
            font.setBold(true);
            names->setFont(font);
        }
    }
    // The window is centred once after it is shown and once more when it first becomes active.
    // changeEvent then clears this flag.
    m_centrePending = true;
    QDir::setCurrent(programFolder());
    ChangeGlobalChannel(s.GlobalChannel);
    for (int list = 1; list <= BankListCount; ++list)
        combopatch[list]->clearSelection();
    // The names have to be loaded before showLayoutOfModel runs: on the EX that method puts the
    // ROM patches into patch list 3, and loading afterwards would overwrite them.
    LoadPerformanceNameLists();
    LoadPatchNameLists();
    LoadWaveNameList();
    // The lists were painted white just above, so this call turns them to the dark look with which
    // a run begins.
    ColorsClick();
    showLayoutOfModel();
    EditPerformancesClick();
    // From here on changes made elsewhere reach the window: the data kinds run showData, and the
    // others have small handlers of their own. The three calls at the end bring in what the state
    // held before the listeners were set up.
    stateChanges().showDataOn(this, *this, StateChange::Performance | StateChange::Patch | StateChange::Banks);
    stateChanges().listen(this, StateChange::Meters, [this](forms::StateChanges::Kinds) { showProgress(); });
    stateChanges().listen(this, StateChange::MidiSetup, [this](forms::StateChanges::Kinds) { showGlobalChannel(); });
    stateChanges().listen(this, StateChange::StatusLine,
                          [this](forms::StateChanges::Kinds) { stat[0]->setText(state().StatusText); });
    showGlobalChannel();
    showData();
    showProgress();
}

void f1::showProgress() {
    const DisplayState::ProgressBarShown& bar = state().MainProgress;
    // The maximum is set before the value because QProgressBar ignores a value outside its range:
    // with an old maximum of 10, a value of 50 out of 100 would be lost the other way round.
    Progress->setMaximum(bar.maximum);
    Progress->setValue(bar.value);
    Progress->setVisible(bar.shown);
}

void f1::showEvent(QShowEvent* event) {
    PlayingForm::showEvent(event);
    if (!m_centrePending) return;
    // Queued: the showing lays the window out at its final size first.
    QTimer::singleShot(0, this, [this] {
        // Asked again when the timer fires, since the first activation may have come in between
        // and centred the window already.
        if (m_centrePending) centreFrameOnScreen(this);
    });
}

void f1::changeEvent(QEvent* event) {
    PlayingForm::changeEvent(event);
    // The first activation alone passes this test; later ones leave the window where the user has
    // moved it.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_centrePending) return;
    m_centrePending = false;
    centreFrameOnScreen(this);
}

void f1::onActivate() {
    const VelmoraState& s = state();
    // Both sliders clamp to their range and report a changed value, and the handlers set in
    // buildPiano write it into the state. A PlayChannel above 15 therefore comes back as 15.
    MidS->setValue(s.PlayChannel);
    VolS->setValue(s.PlayVelocity);
    showData();
}

// Call this after the state was changed by this window's own controls. The window redraws itself
// directly and then passes itself along as the origin of the change.
void f1::tellOwnChange(forms::StateChanges::Kinds kinds) {
    showData();
    stateChanges().changed(kinds, this);
}

bool f1::onQueryUnload() {
    // Closing the main window ends the program; a procedure under way (an organiser copy's write
    // request still due, an effects replay) first hands over its last message, and the close is
    // asked again then.
    if (!MayEndProgram()) return false;
    // While a procedure still has to finish, the answer is false and the window stays. The
    // callback asks for the close again later and tests isLoaded first, because the window may be
    // gone by that time.
    return !forms::endWaitsForProcedures(OutputSynthesizerName, [] {
        if (forms().f1.isLoaded()) forms().f1->unloadForm();
    });
}

void f1::onUnload() {
    // Closing the main window closes every window it opened and ends the program.
    state().ExitMode = 1;
    // The ports go with the MIDI setup window, one of the family: the end's taking of the writes'
    // confirmations begins before them.
    BeginTakingOnlyWriteConfirmations();
    unloadMainWindowFamily();
    // Comes last, when the other windows of the family have been unloaded.
    EndProgram();
}

// ---- State controls: current performance and patch, name lists, part grid, oscillator panel ----

namespace {

// The table takes its titles by position, so their order must be that of the column constants.
const QStringList PartGridColumnTitles{"Part", "Vol",  "FX Mix", "Trns", "Dtn",  "Delay",
                                       "Sus",  "Mode", "Scale",  "Key",  "Play", "Mute"};

// Each column as wide as the longest text it can show at our fonts ("MIDI (off)", "EqTmp1", "BUS-A").
int PartGridColumnWidth(int column) {
    switch (column) {
    case f1::PlayColumn:
        return 64;
    case f1::ScaleColumn:
        return 58;
    case f1::ModeColumn:
    case f1::FxMixColumn:
        return 52;
    default:
        return 40;
    }
}

QLabel* panel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

QLineEdit* nameBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setMaxLength(15); // also cuts a longer text set by code
    // The names are set by the program only: keys pressed here play notes and type nothing.
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QListWidget* nameList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    // The list sorts its entries by text, while the click handlers take the row as the item's
    // number in its bank. The entry texts must therefore sort in the order of their numbers.
    list->setSortingEnabled(true);
    return list;
}

QCheckBox* gridBox(QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setStyleSheet("margin-left: 6px");
    return box;
}

// Entry `index` of a combo, empty past either end.
QString comboEntry(const QComboBox* combo, int index) {
    // Table values index the combos directly, so a value with no matching entry gives an empty
    // cell here instead of a read out of range.
    return index >= 0 && index < combo->count() ? combo->itemText(index) : QString();
}

// Selects the entry an item made current put into its list, once for each item made current.
void selectCurrentEntry(QListWidget* const* lists, const MainWindowState::ListEntry& current, unsigned& shown) {
    // The serial is compared, not the entry, so making the same entry current again selects it
    // again, while a plain redraw leaves the user's selection alone. The serial is noted before
    // the range tests, so an entry that does not fit is skipped once and not tried at each redraw.
    if (current.serial == shown) return;
    shown = current.serial;
    if (current.bankList < 1 || current.bankList > f1::BankListCount) return;
    QListWidget* list = lists[current.bankList];
    if (current.entry >= 0 && current.entry < list->count()) list->setCurrentRow(current.entry);
}

void setGridText(QTableWidget* grid, int row, int column, const QString& text) {
    QTableWidgetItem* item = grid->item(row, column);
    // A table cell has no item until it is first written. The new item's flags leave out editing,
    // and later calls change its text alone.
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

} // namespace

void f1::buildStateControls() {
    QWidget* central = forms::windowContent(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);

    auto* items = new QHBoxLayout;
    bnk1 = panel(central);
    pnk1 = panel(central);
    sper = nameBox(central);
    bnkpat = panel(central);
    pnkpat = panel(central);
    spat = nameBox(central);
    for (QLabel* label : {bnk1, pnk1, bnkpat, pnkpat})
        label->setMinimumWidth(26);
    items->addWidget(new QLabel("Performance", central));
    items->addWidget(bnk1);
    items->addWidget(pnk1);
    items->addWidget(sper);
    items->addSpacing(12);
    items->addWidget(new QLabel("Patch", central));
    items->addWidget(bnkpat);
    items->addWidget(pnkpat);
    items->addWidget(spat);
    layout->addLayout(items);

    combp = new QTableWidget(8, PartGridColumnCount, central);
    combp->setHorizontalHeaderLabels(PartGridColumnTitles);
    combp->verticalHeader()->hide();
    combp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    combp->horizontalHeader()->setMinimumSectionSize(20);
    combp->setColumnWidth(PartColumn, 150);
    for (int column = VolColumn; column < PartGridColumnCount; ++column)
        combp->setColumnWidth(column, PartGridColumnWidth(column));
    combp->verticalHeader()->setDefaultSectionSize(20);
    // Eight rows of 20 pixels and 4 pixels for the frame make 164, and the header's height comes
    // on top, so all eight parts fit without scrolling. A new row height has to be changed here
    // too.
    combp->setFixedHeight(20 * 8 + combp->horizontalHeader()->sizeHint().height() + 4);
    for (int part = 0; part < 8; ++part) {
        partpatch[part] = panel(combp);
        sustain[part] = gridBox(combp);
        partmute[part] = gridBox(combp);
        combp->setCellWidget(part, PartColumn, partpatch[part]);
        combp->setCellWidget(part, SusColumn, sustain[part]);
        combp->setCellWidget(part, MuteColumn, partmute[part]);
        // The grid's tick boxes act on the user's mouse release only; filling the grid ticks them
        // from code without a report.
        connect(sustain[part], &QCheckBox::clicked, this, [this, part] { sustainClick(part); });
        connect(partmute[part], &QCheckBox::clicked, this, [this, part] { partmuteClick(part); });
    }
    layout->addWidget(combp);

    comd = new QComboBox(combp);
    // The position of an entry is the value kept in PartVoiceMode. showParts looks texts up in
    // these combos even while they are hidden and cuts the mode to five characters: 0 reads
    // "POLYP" and 1 reads "UNI R".
    comd->addItems({"POLYPHONIC", "UNI RETRIG k-LOW", "UNI RETRIG k-HIGH", "UNI RETRIG k-LAST",
                    "UNI LEGATO k-LOW", "UNI LEGATO k-HIGH", "UNI LEGATO k-LAST"});
    cosc = new QComboBox(combp);
    cosc->addItems({"EqTmp1", "EqTmp2", "PureMaj", "PureMin"});
    // The twelve user scales follow the four fixed ones, so the scale value 4 reads "USER1" and 15
    // reads "USER12".
    for (int user = 1; user <= 12; ++user)
        cosc->addItem("USER" + QString::number(user));
    coscn = new QComboBox(combp);
    coscn->addItems({"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"});
    copl = new QComboBox(combp);
    copl->addItems({"LOCAL", "MIDI (off)", "BOTH"});
    for (QComboBox* combo : {comd, cosc, coscn, copl})
        combo->hide();

    oscillators = new OscillatorPanel(central);
    // These are second pointers to the panel's cells, kept so that showOscillators and other code
    // can reach them through the window.
    for (int osc = 0; osc < 4; ++osc) {
        waveosc[osc] = oscillators->waveosc[osc];
        osclevel[osc] = oscillators->osclevel[osc];
        oscsemi[osc] = oscillators->oscsemi[osc];
        oscfine[osc] = oscillators->oscfine[osc];
        oscslope[osc] = oscillators->oscslope[osc];
    }
    connect(oscillators, &OscillatorPanel::waveCellClicked, this, &f1::waveoscClick);
    connect(oscillators, &OscillatorPanel::hoverTextChanged, stat[0], &QLabel::setText);
    layout->addWidget(oscillators);
    fillPatchesMenu(mnuPatches, *oscillators);

    auto* buttons = new QHBoxLayout;
    SSCommand1 = new QPushButton("Keyboard Zones", central);
    SSCommand2 = new QPushButton("Velocity Zones", central);
    SSCommand3 = new QPushButton("Patch Edit Mode", central);
    for (QPushButton* button : {SSCommand1, SSCommand2, SSCommand3}) {
        // A button without focus does not take the space bar or other keys when it has been
        // clicked.
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    connect(SSCommand1, &QPushButton::clicked, this, [] { openWindow(*forms().zon.get()); });
    connect(SSCommand2, &QPushButton::clicked, this, [] { openWindow(*forms().v1.get()); });
    connect(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3Click(); });
    layout->addLayout(buttons);

    // The lists are numbered from 1, as in the state, so slot 0 stays null and the loops over
    // these arrays start at 1.
    combopatch[0] = nullptr;
    comboperf[0] = nullptr;
    performnames = new QFrame(central);
    patchnames = new QFrame(central);
    performCaption = new QLabel(performnames);
    patchCaption = new QLabel(patchnames);
    VScroll1 = new QScrollBar(Qt::Vertical, performnames);
    VScroll2 = new QScrollBar(Qt::Vertical, patchnames);
    for (QFrame* names : {performnames, patchnames}) {
        names->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        names->setMinimumHeight(twipsToPixels(3600));
        // The scroll bar, the caption and the lists in a panel are placed by hand, so its resizes
        // are watched in eventFilter and answered by layOutLists.
        names->installEventFilter(this);
        layout->addWidget(names, 1);
    }
    for (int list = 1; list <= BankListCount; ++list) {
        comboperf[list] = nameList(performnames);
        combopatch[list] = nameList(patchnames);
        // A click acts also on the entry already selected: the same patch for a second part, a
        // performance fetched again.
        forms::onEntryChosen(comboperf[list], [this, list](int) { comboperfClick(list); });
        forms::onEntryChosen(combopatch[list], [this, list](int) { combopatchClick(list); });
        connect(combopatch[list], &QListWidget::itemDoubleClicked, this,
                [this, list] { combopatchDblClick(list); });
        for (QListWidget* names : {comboperf[list], combopatch[list]}) {
            // Mouse events over a list go to its viewport, not to the list, so the filter has to
            // sit there.
            names->viewport()->installEventFilter(this);
            names->setFocusPolicy(Qt::ClickFocus);
        }
    }
    for (QScrollBar* bar : {VScroll1, VScroll2}) {
        // The range is set before the signals are connected. A new scroll bar stands at 0, so this
        // moves it to 1, and a connected handler would lay out a page while the window is still
        // being built.
        bar->setRange(1, BankListPageCount);
        bar->setPageStep(1);
    }
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1Change(); });
    connect(VScroll2, &QScrollBar::valueChanged, this, [this] { VScroll2Change(); });
    connect(VScroll1, &QScrollBar::sliderMoved, this,
            [this] { stat[0]->setText("Scroll to see more Banks "); });
    connect(VScroll2, &QScrollBar::sliderMoved, this,
            [this] { stat[0]->setText("Scroll to See more Banks"); });
}

void f1::showData() {
    // It lives until the method ends and holds the reports of the controls, so that filling them
    // from the state is not taken for clicks by the user.
    const forms::WindowFill filling(this);
    showCurrentItems();
    showLists();
    showParts();
    showOscillators();
}

void f1::showCurrentItems() {
    const VelmoraState& s = state();
    bnk1->setText(s.bnk1);
    pnk1->setText(s.pnk1);
    sper->setText(s.sper);
    perflab->setText(s.perflab);
    bnkpat->setText(s.bnkpat);
    pnkpat->setText(s.pnkpat);
    spat->setText(s.spat);
    patlab->setText(s.patlab);
}

void f1::showLists() {
    const VelmoraState& s = state();
    for (int list = 1; list <= BankListCount; ++list) {
        forms::showEntries(comboperf[list], s.comboperf[list]);
        forms::showEntries(combopatch[list], s.combopatch[list]);
    }
    // The state counts how often the selections were emptied, and a change of that count clears
    // them once here; other redraws keep what the user selected. This must come before
    // selectCurrentEntry, or it would wipe the entry just made current.
    if (s.combopatchSelectionsEmptied != m_patchSelectionsEmptiedShown) {
        m_patchSelectionsEmptiedShown = s.combopatchSelectionsEmptied;
        for (int list = 1; list <= BankListCount; ++list)
            combopatch[list]->clearSelection();
    }
    selectCurrentEntry(comboperf, s.comboperfCurrent, m_performanceEntryShown);
    selectCurrentEntry(combopatch, s.combopatchCurrent, m_patchEntryShown);
    showListPage(ListKind::Performance, s.performanceListPage);
    showListPage(ListKind::Patch, s.patchListPage);
}

void f1::showListPage(ListKind kind, int page) {
    QScrollBar* bar = kind == ListKind::Performance ? VScroll1 : VScroll2;
    if (bar->value() == page) return;
    // The bar is kept quiet while it moves, and the page is laid out by the direct call that
    // follows.
    const forms::WindowFill quiet(this, {bar});
    bar->setValue(page);
    // The page is read back from the bar because the bar clamps it to its range: a page of 0
    // becomes 1. The EX has a single layout, so there the lists stay where they are.
    if (model() != WsModel::EX) showPage(kind, bar->value());
}

void f1::showOscillators() {
    const VelmoraState& s = state();
    const OscillatorPanelTexts texts = oscillatorPanelTexts(s, {});
    for (int k = 0; k < 4; ++k) {
        waveosc[k]->setText(s.waveosc[k]);
        osclevel[k]->setText(texts.osclevel[k]);
        oscsemi[k]->setText(texts.oscsemi[k]);
        oscfine[k]->setText(texts.oscfine[k]);
        oscslope[k]->setText(texts.oscslope[k]);
    }
}

void f1::showParts() {
    const VelmoraState& s = state();
    // The grid stays empty until a performance arrived: the tables hold none before.
    if (s.PerformanceShown != 1) return;
    for (int part = 0; part < 8; ++part)
        partpatch[part]->setText(partPatchText(s.PartPatchIndex[part]));
    for (int part = 0; part < 8; ++part) {
        setGridText(combp, part, VolColumn, QString::number(s.PartVolume[part]));
        // For a value above LastFxMixValue the cell is not written and keeps the text it had.
        if (s.PartFxMix[part] <= LastFxMixValue)
            setGridText(combp, part, FxMixColumn, effectMixText(s.PartFxMix[part]));
        setGridText(combp, part, ModeColumn, comboEntry(comd, s.PartVoiceMode[part]).left(5));
        setGridText(combp, part, PlayColumn, comboEntry(copl, s.PartPlayMode[part]));
        // The decoder signs the tables; a value of 128 and above still reads as its negative.
        setGridText(combp, part, TrnsColumn, QString::number(signedPartValue(s.PartTranspose[part])));
        setGridText(combp, part, DtnColumn, QString::number(signedPartValue(s.PartDetune[part])));
        setGridText(combp, part, DelayColumn, QString::number(s.PartDelay[part]));
        setGridText(combp, part, ScaleColumn, comboEntry(cosc, s.PartScale[part]));
        setGridText(combp, part, KeyColumn, comboEntry(coscn, s.PartScaleKey[part]));
    }
    // Setting a box from code raises no clicked signal, so this fill does not run sustainClick.
    for (int part = 0; part < 8; ++part)
        sustain[part]->setChecked(sustainTicked(s.PartSustain[part]));
    for (int part = 0; part < 8; ++part)
        partmute[part]->setChecked(s.partmute[part]);
}

namespace {
int selectedRow(const QListWidget* list) {
    // The selection is asked for, not the current row, because clearSelection leaves the current
    // row in place. With nothing selected the result is -1, which the callers take as "do
    // nothing".
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}
} // namespace

void f1::comboperfClick(int bankList) {
    if (bankList < 1 || bankList > BankListCount) return;
    // The row is read before SelectPerformance, since the redraw at its end may move the
    // selection; the signal then names the entry that was clicked.
    const int entry = selectedRow(comboperf[bankList]);
    if (entry < 0) return;
    SelectPerformance(bankList);
    emit performanceListClicked(bankList, entry);
}

void f1::SelectPerformance(int bankList) {
    VelmoraState& s = state();
    if (bankList < 1 || bankList > BankListCount) return;
    const int position = selectedRow(comboperf[bankList]);
    const auto bankCode = bankCodeOfList(bankList);
    // Without a selected row or a bank code for this list, nothing is sent and the state stays as
    // it was.
    if (position < 0 || !bankCode) return;
    unmarkPartCells();
    // The patch named before belongs to the performance left behind.
    s.spat.clear();
    s.patlab.clear();
    // Bank and number go out as two parameter changes, followed by a dump request for the same
    // pair. With bank code 1 and row 12 the request carries the bytes 01 0C.
    SendParameterChange(ParameterChangeMessage::Function, BankParameter, signedValueText(*bankCode));
    SendParameterChange(ParameterChangeMessage::Function, NumberParameter, signedValueText(position));
    // The Wavestation's edit buffer holds the selected performance from now on; its name there is
    // known once its dump comes, which a long transfer on the cable may hold back past a write.
    EditBufferReloaded(false, std::nullopt);
    AskUnlisted(QByteArray(1, char(DumpRequest::Performance)), QByteArray(1, char(*bankCode)) + char(position));
    // The mute ticks belong to the performance being left. Assigning an empty value clears all
    // eight of them.
    if (s.PerformanceShown == 1) s.partmute = {};
    tellOwnChange(StateChange::Performance | StateChange::Patch);
}

void f1::combopatchClick(int bankList) {
    if (bankList < 1 || bankList > BankListCount) return;
    const int entry = selectedRow(combopatch[bankList]);
    if (entry < 0) return;
    choosePatch(bankList, true);
    emit patchListClicked(bankList, entry);
}

void f1::combopatchDblClick(int bankList) {
    if (bankList < 1 || bankList > BankListCount) return;
    // The mode is switched first, so that choosePatch finds the patch edit mode on and asks for
    // the patch. Passing false leaves the labels of the current patch to others.
    EditPatchesClick();
    choosePatch(bankList, false);
}

// The patch of patch list `bankList`'s selected entry becomes the current part's: requested first in
// the patch edit mode, shown in the part's cell and (with `showLabels`) as the current patch, then
// assigned to the part.
void f1::choosePatch(int bankList, bool showLabels) {
    VelmoraState& s = state();
    const int position = selectedRow(combopatch[bankList]);
    if (position < 0) return;
    // CurrentPart is brought into 0 to 7 because it indexes the part tables: -1 becomes 0 and 9
    // becomes 7.
    const int part = std::clamp(s.CurrentPart, 0, 7);
    const WsModel m = model();
    if (patchEditMode()) {
        // RequestPartPatch is passed the model and no patch, so the new index is put into the part
        // table before the call.
        s.PartPatchIndex[part] = partPatchIndex(bankList, position);
        RequestPartPatch(m);
    }
    // In the performance mode this is where the index is set; in the patch edit mode it is set
    // once more after the request.
    s.PartPatchIndex[part] = partPatchIndex(bankList, position);
    if (showLabels) {
        // The first six characters of the part text are dropped to leave the name, which is then
        // cut to the length of the name box.
        s.spat = partPatchText(s.PartPatchIndex[part]).mid(6).left(ItemNameBoxLength);
        // This runs before patlab is put together, because the line after it joins bnkpat and
        // pnkpat with the name as "bank:number name".
        ShowPatchPlace(bankList, position);
        s.patlab = s.bnkpat + u':' + s.pnkpat + u' ' + s.spat;
    }
    // The windows show the new patch first, and then the assignment goes out to the part.
    tellOwnChange(StateChange::Performance | StateChange::Patch);
    AssignPartPatch(m);
}

void f1::selectPatchEntry(int bankList, int entry) {
    const forms::WindowFill selecting(this);
    // A bank's patches may stand in another list than their own: on the EX, showLayoutOfModel
    // shows the ROM patches in list 3.
    const int shown = shownPatchList(bankList, model());
    if (shown < 1 || shown > BankListCount) return;
    VScroll2->setValue(pageOfList(shown, model()));
    // The fill holds the bar's report, so its handler is called directly; it stores the page in
    // the state and lays out the lists.
    VScroll2Change();
    for (int list = 1; list <= BankListCount; ++list)
        combopatch[list]->clearSelection();
    // All lists were cleared above, so at most one entry ends up selected. An entry outside the
    // list leaves nothing selected.
    if (entry >= 0 && entry < combopatch[shown]->count()) combopatch[shown]->setCurrentRow(entry);
}

// ---- Edit modes ----

bool f1::patchEditMode() const {
    // The mode has no variable of its own. isHidden reads the panel's own flag, so the answer does
    // not change when the main window itself is hidden or not shown yet; code that hides this
    // panel also changes the mode.
    return !oscillators->isHidden();
}

void f1::setEditMode(bool patches) {
    // The size is noted while the performance mode is still on, for sizeForMode to bring back
    // later. It has to happen before the oscillator panel changes below, because patchEditMode
    // reads that panel.
    if (!patchEditMode() && isVisible()) m_performanceSize = size();
    toolButton("load")->setToolTip(patches ? "Load Single Patch from Disk" : "Load Single Performance");
    toolButton("save")->setToolTip(patches ? "Save Single Patch to Disk" : "Save Single Performance to Disk");
    // A menu's title is shown or hidden in the menu bar through its menuAction; calling setVisible
    // on the menu would open it as a popup.
    mnuPerformances->menuAction()->setVisible(!patches);
    mnuPatches->menuAction()->setVisible(patches);
    combp->setVisible(!patches);
    performnames->setVisible(!patches);
    oscillators->setVisible(patches);
    // Leaving the patch edit mode hides the patch lists here. On the way in, enterPatchEditMode
    // shows them when it sets their page.
    if (!patches) patchnames->hide();
    // A click toggles the tick of a checkable item, also when its mode is already on, so the four
    // ticks are cleared and the right one is set afresh.
    for (QAction* item : {mnuxper, mnuxpat, mnuWaveSequence, mnuMultisets})
        item->setChecked(false);
    (patches ? mnuxpat : mnuxper)->setChecked(true);
}

// The patch edit mode needs the room of the oscillator panel; the performance mode gets its own size
// back. Either way the window stays whole on its screen, down to the keyboard and the status bar.
void f1::sizeForMode(bool patches) {
    if (!isVisible()) return;
    // Both layouts are worked out at once, the inner one first. Otherwise the least size read
    // below could still be that of the panels before they were shown or hidden.
    forms::windowContent(this)->layout()->activate();
    layout()->activate();
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    // expandedTo takes the larger value for width and height separately: a kept size of 600 by 400
    // with a least size of 640 by 380 gives 640 by 400.
    if (!patches && m_performanceSize.isValid())
        resize(m_performanceSize.expandedTo(least));
    else
        resize(size().expandedTo(least));
    keepOnScreen();
}

void f1::keepOnScreen() {
    const QScreen* shownOn = screen();
    if (!shownOn) return;
    const QRect room = shownOn->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint corner = frame.topLeft();
    // QRect::bottom is top + height - 1, hence the + 1. With a room ending at 1039 and a frame 900
    // high the top moves to 140, and the frame ends at 1039. When the frame is taller than the
    // room, max keeps its title bar on the screen and lets the lower end run over.
    if (frame.bottom() > room.bottom()) corner.setY(std::max(room.top(), room.bottom() - frame.height() + 1));
    if (frame.right() > room.right()) corner.setX(std::max(room.left(), room.right() - frame.width() + 1));
    // move takes the corner of the frame, title bar included, which is the corner worked out
    // above.
    if (corner != frame.topLeft()) move(corner);
}

void f1::EditPerformancesClick() {
    setEditMode(false);
    sizeForMode(false);
}

void f1::EditPatchesClick() {
    setEditMode(true);
    layOutLists();
    enterPatchEditMode();
    // The size comes last, because the least size counts the patch lists only after
    // enterPatchEditMode has shown them.
    sizeForMode(true);
}

// What both ways into the patch edit mode do after the panels changed: mark the current part,
// select it on the synthesizer, and show the patch lists at the page of its patch.
PartPatch f1::enterPatchEditMode() {
    VelmoraState& s = state();
    const int part = std::clamp(s.CurrentPart, 0, 7);
    markPartCell(part);
    sendPartSelect(part);
    const PartPatch patch = partPatchOf(s.PartPatchIndex[part]);
    {
        // The inner block ends the fill before the method returns, so the caller's next steps run
        // with the controls reporting again.
        const forms::WindowFill turning(this);
        patchnames->show();
        VScroll2->setValue(pageOfList(shownPatchList(patch.bankList, model()), model()));
        // Called directly because the bar's report is held, and also because a bar that already
        // stands on the page would report nothing.
        VScroll2Change();
    }
    return patch;
}

void f1::SSCommand3Click() {
    setEditMode(true);
    // The returned patch is the one the part had on entry. It is selected below once the window
    // has its new size.
    const PartPatch patch = enterPatchEditMode();
    sizeForMode(true);
    // The button also selects the part's patch again, so the list's click requests and assigns it.
    const int shown = shownPatchList(patch.bankList, model());
    if (shown < 1 || shown > BankListCount) return;
    {
        const forms::WindowFill clearing(this);
        combopatch[shown]->clearSelection();
    }
    if (patch.number >= 0 && patch.number < combopatch[shown]->count()) {
        // The row is selected before the click handler is called, because combopatchClick works
        // from the selected row. A number outside the list selects nothing and sends nothing.
        combopatch[shown]->setCurrentRow(patch.number);
        combopatchClick(shown);
    }
}

void f1::ExitClick() {
    if (patchEditMode())
        EditPerformancesClick();
    else
        EditPatchesClick();
}

void f1::markPartCell(int part) {
    for (int k = 0; k < 8; ++k) {
        // The mark is kept twice: as a property, which partCellMarked reads, and as a style for
        // the eye. A part of -1 matches no cell, and unmarkPartCells uses it to clear them all.
        partpatch[k]->setProperty("marked", k == part);
        partpatch[k]->setStyleSheet(k == part ? "background: #3070c0; color: white" : QString());
    }
}

void f1::unmarkPartCells() {
    markPartCell(-1);
}

bool f1::partCellMarked(int part) const {
    // The range test stands before the array access, so a part outside 0 to 7 simply counts as not
    // marked.
    return part >= 0 && part < 8 && partpatch[part]->property("marked").toBool();
}

// The boxes take the user's click alone (a fill of the window holds them): what the box shows is
// kept and acted on.
void f1::partmuteClick(int part) {
    VelmoraState& s = state();
    if (part < 0 || part >= 8) return;
    s.partmute[part] = partmute[part]->isChecked();
    tellOwnChange(StateChange::Performance);
    // Sent last, so a receiver finds the new value already in the state.
    emit partMuteClicked(part, s.partmute[part]);
}

void f1::sustainClick(int part) {
    VelmoraState& s = state();
    if (part < 0 || part >= 8) return;
    const bool ticked = sustain[part]->isChecked();
    // The table holds one of two coded values, not a bool; showParts turns them back into a tick
    // with sustainTicked.
    s.PartSustain[part] = ticked ? PartSustainOn : PartSustainOff;
    tellOwnChange(StateChange::Performance);
    emit partSustainClicked(part, ticked);
}

void f1::waveoscClick(int oscillator) {
    if (oscillator < 0 || oscillator >= 4) return;
    emit waveOscillatorClicked(oscillator);
}

// ---- Pages, name lists, layout ----

void f1::showPage(ListKind kind, int page) {
    const bool performances = kind == ListKind::Performance;
    QListWidget* const* lists = performances ? comboperf : combopatch;
    const BankListPage shown = bankListPage(page, kind, model());
    // All lists of this kind are hidden first, and the four that belong to the page are then
    // shown, so none from the earlier page stays behind.
    for (int list = 1; list <= BankListCount; ++list)
        lists[list]->hide();
    QLabel* captionLabel = performances ? performCaption : patchCaption;
    const QFontMetrics metrics = captionLabel->fontMetrics();
    QString caption;
    for (int column = 0; column < 4; ++column) {
        QListWidget* names = lists[shown.lists[column]];
        names->move(ListColumnX[column], ListTop);
        names->show();
        // The titles are spaced with blanks to stand over their columns.
        const int at = ListColumnX[column] - ListColumnX[0];
        // One blank comes before each title after the first, so a title wider than its column
        // cannot run into the next one.
        if (column > 0) caption += u' ';
        // The width is measured in pixels, not characters. If the text is 100 wide, a blank 4 and
        // the column starts at 148, then the first blank gives 104 and eleven more reach 148.
        while (metrics.horizontalAdvance(caption) < at)
            caption += u' ';
        caption += QString::fromLatin1(shown.titles[column]);
    }
    captionLabel->setText(caption);
}

void f1::VScroll1Change() {
    // The page is stored before the model is tested, so the state follows the bar on the EX as
    // well.
    state().performanceListPage = VScroll1->value();
    if (model() == WsModel::EX) return; // the EX keeps its one layout
    showPage(ListKind::Performance, VScroll1->value());
}

void f1::VScroll2Change() {
    state().patchListPage = VScroll2->value();
    if (model() == WsModel::EX) return;
    showPage(ListKind::Patch, VScroll2->value());
}

void f1::layOutLists() {
    for (QFrame* names : {performnames, patchnames}) {
        QLabel* caption = names == performnames ? performCaption : patchCaption;
        caption->setGeometry(ListColumnX[0], 1, names->width() - ListColumnX[0], ListTop - 2);
        QScrollBar* bar = names == performnames ? VScroll1 : VScroll2;
        // A panel 240 pixels high gives 240 - 18 - 4 = 218 for the bar and the lists. The floor of
        // 40 covers a panel that is still very low, where the result could even be negative.
        bar->setGeometry(ScrollBarX, ListTop, 16, std::max(40, names->height() - ListTop - 4));
    }
    const int height = std::max(40, performnames->height() - ListTop - 4);
    for (int list = 1; list <= BankListCount; ++list) {
        comboperf[list]->resize(ListWidth, height);
        // The patch lists take their height from their own panel, which can differ from that of
        // the performance panel.
        combopatch[list]->resize(ListWidth, std::max(40, patchnames->height() - ListTop - 4));
    }
}

void f1::resizeEvent(QResizeEvent* event) {
    PlayingForm::resizeEvent(event);
    layOutLists();
}

namespace {

void loadNameLists(std::array<QStringList, BankListCount + 1>& names, QListWidget* const* lists, ItemKind kind,
                   QScrollBar* page) {
    page->setMaximum(BankListPageCount);
    // An unreadable or short cache gives blank entries: every list gets all its items.
    const QList<QByteArray> records = readNameCache(kind);
    // The helper is not a member of the window, so it finds the window to hold through the scroll
    // bar it was given.
    const forms::WindowFill filling(page->window());
    for (int list = 1; list <= BankListCount; ++list) {
        // The names go into the state as well as the list, because showLists fills the lists from
        // the state at each redraw.
        names[list] = nameListEntries(records, kind, list);
        forms::showEntries(lists[list], names[list]);
        lists[list]->clearSelection();
    }
}

} // namespace

void f1::LoadPerformanceNameLists() {
    loadNameLists(state().comboperf, comboperf, ItemKind::Performance, VScroll1);
}

void f1::LoadPatchNameLists() {
    loadNameLists(state().combopatch, combopatch, ItemKind::Patch, VScroll2);
}

void f1::showLayoutOfModel() {
    const forms::WindowFill laying(this);
    if (model() == WsModel::EX) {
        // Patch list 3 shows the ROM patches; both panels keep one layout without pages.
        state().combopatch[3] = state().combopatch[RomBankList];
        forms::showEntries(combopatch[3], state().combopatch[3]);
        VScroll1->hide();
        VScroll2->hide();
    }
    // The fill holds the bars' reports, so the pages in the state and the two layouts are set
    // directly below. That also serves the EX, whose bar handlers do not lay out the lists; its
    // layout is the one for page 1.
    VScroll1->setValue(1);
    VScroll2->setValue(1);
    state().performanceListPage = 1;
    state().patchListPage = 1;
    showPage(ListKind::Performance, 1);
    showPage(ListKind::Patch, 1);
}

// Each list keeps a selection of its own, so pressing in one has to clear the others of its kind.
// This leaves at most one selected entry among them.
void f1::clearOtherSelections(QListWidget* const* lists, int keep) {
    for (int list = 1; list <= BankListCount; ++list)
        if (list != keep) lists[list]->clearSelection();
}

bool f1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // There is no return here: the resize still goes on to the base class at the end.
    if (type == QEvent::Resize && (watched == performnames || watched == patchnames)) layOutLists();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        // The cast holds because the test above lets press and release events through and nothing
        // else.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (int list = 1; list <= BankListCount; ++list) {
            if (watched == comboperf[list]->viewport()) {
                if (type == QEvent::MouseButtonPress) {
                    // Done on the press, before the list itself handles it, so the other lists are
                    // clear when the new entry is chosen.
                    clearOtherSelections(comboperf, list);
                } else if (mouse->button() == Qt::RightButton) {
                    // The switch waits for the release, so the mode does not change while the
                    // button is still down.
                    SSCommand3Click();
                }
                // The right button only switches the mode; it selects nothing.
                return mouse->button() == Qt::RightButton;
            }
            if (watched == combopatch[list]->viewport()) {
                if (type == QEvent::MouseButtonPress) clearOtherSelections(combopatch, list);
                // False passes the event on, and the list then selects the entry itself.
                return false;
            }
        }
        if (watched == patchnames && type == QEvent::MouseButtonPress) {
            // A click on the panel's background deselects every patch list.
            for (int list = 1; list <= BankListCount; ++list)
                combopatch[list]->clearSelection();
            return false;
        }
    }
    return PlayingForm::eventFilter(watched, event);
}

// ---- Piano ----

void f1::buildPiano() {
    VPiano = new QFrame(forms::windowContent(this));
    VPiano->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QHBoxLayout(VPiano);
    layout->setContentsMargins(2, 2, 2, 2);
    PianoG = new PianoKeys(VPiano);
    PianoG->dragOver = [this](int note) { pianoDragOver(note); };
    PianoG->hover = [this] { pianoHover(); };
    layout->addWidget(PianoG);
    auto* sliders = new QGridLayout;
    VolS = new QSlider(Qt::Vertical, VPiano);
    VolS->setRange(0, 127);
    VolS->setToolTip("Note Velocity");
    MidS = new QSlider(Qt::Vertical, VPiano);
    MidS->setRange(0, 15);
    MidS->setToolTip("Midi Channel");
    VolP = new QLabel(VPiano);
    MidP = new QLabel(VPiano);
    for (QSlider* slider : {VolS, MidS})
        slider->setFixedHeight(PianoKeys::KeyHeight - 14);
    sliders->addWidget(VolS, 0, 0);
    sliders->addWidget(MidS, 0, 1);
    sliders->addWidget(VolP, 1, 0);
    sliders->addWidget(MidP, 1, 1);
    layout->addLayout(sliders);
    layout->addStretch();
    // The sliders write straight into the state that pianoDragOver reads, so a move counts from
    // the next key on.
    connect(VolS, &QSlider::valueChanged, this, [this](int value) {
        VolP->setText(QString::number(value));
        state().PlayVelocity = value;
    });
    connect(MidS, &QSlider::valueChanged, this, [this](int value) {
        // The channel is counted from 0 in the state and from 1 on the label: 9 reads "Ch. 10".
        MidP->setText(QStringLiteral("Ch. ") + QString::number(value + 1));
        state().PlayChannel = value;
    });
    // Both sliders start at 0, and setting a slider to the value it already has reports nothing,
    // so the first texts are written by hand.
    VolP->setText("0");
    MidP->setText("Ch. 1");
    // The cast relies on buildStateControls having given the content a QVBoxLayout. Adding the
    // piano after the rest puts it at the bottom.
    static_cast<QVBoxLayout*>(forms::windowContent(this)->layout())->addWidget(VPiano);
}

void f1::pianoDragOver(int note) {
    if (note < 0 || note >= PianoKeys::KeyCount) return;
    // A drag reports the same key many times, and this keeps the key from being struck at each
    // report. The test looks at the newest held key alone.
    if (!PianoHeldKeys.empty() && PianoHeldKeys.back().data1 == note) return;
    const VelmoraState& s = state();
    // The oldest key ends first when the list is full, so no note is left sounding.
    if (int(PianoHeldKeys.size()) >= MaxPianoHeldKeys) {
        const MessageTarget oldest = PianoHeldKeys.front();
        PianoHeldKeys.erase(PianoHeldKeys.begin());
        SendShortMessage(0x80 + oldest.channel, oldest.data1, 0);
        PianoG->setBordered(oldest.data1, false);
    }
    PianoG->setBordered(note, true);
    if (note < s.NoteNames.size()) stat[0]->setText(QStringLiteral(" Key: ") + s.NoteNames[note]);
    const int channel = std::clamp(s.PlayChannel, 0, 15);
    // In MIDI a note-on with velocity 0 counts as a note-off, and the slider goes down to 0, so at
    // least 1 is sent. The channel is added to the status byte: channel 2, shown as "Ch. 3", gives
    // 0x92.
    SendShortMessage(0x90 + channel, note, std::clamp(s.PlayVelocity, 1, 127));
    // The channel is kept with the note, because the slider may be moved while the key is held.
    PianoHeldKeys.push_back({channel, note});
}

void f1::pianoHover() {
    // Each note ends on the channel its note-on used.
    for (const MessageTarget& key : PianoHeldKeys) {
        SendShortMessage(0x80 + key.channel, key.data1, 0);
        PianoG->setBordered(key.data1, false);
    }
    // Emptied after the note-offs, so further hovering sends nothing until another key is played.
    PianoHeldKeys.clear();
}

// ---- Hints ----

void f1::buildHints() {
    auto* hints = new PointerHints([this](const QString& text) { stat[0]->setText(text); }, this);
    for (int list = 1; list <= BankListCount; ++list) {
        hints->add(comboperf[list]->viewport(), PerformanceListHint);
        hints->add(combopatch[list]->viewport(), PatchListHint);
    }
    hints->add(perflab, "Current Performance");
    hints->add(patlab, "Current Patch");
    hints->add(SSCommand1, "Click for Graphical Keyboard Zones Editing");
    hints->add(SSCommand2, "Click to show Velocity Zones for current Perf.");
    hints->add(sper, QString());
    hints->add(combp->viewport(), QString());
    hints->add(statusBar(), QString());
    // Without mouse tracking a widget gets move events only while a button is held, and the combos
    // would stay open when the pointer merely passes over the panel.
    performnames->setMouseTracking(true);
    hints->add(performnames, [this] {
        // Moving over the performance panel puts the grid's in-place combos away.
        for (QComboBox* combo : {comd, cosc, coscn, copl})
            combo->hide();
        // The text already on the status line is given back, so passing over the panel changes
        // nothing there.
        return stat[0]->text();
    });
}

std::vector<QObject*> f1::nameLists() const {
    std::vector<QObject*> lists;
    for (int list = 1; list <= BankListCount; ++list) {
        lists.push_back(comboperf[list]);
        lists.push_back(combopatch[list]);
    }
    return lists;
}

f1* loadedMainWindow() {
    // The result is null while the main window is not loaded, so callers have to test it.
    return forms().f1.isLoaded() ? forms().f1.get() : nullptr;
}

} // namespace velmora
