#include "velmora/midi/WaveSequenceBank.h"
#include "velmora/patch/WaveSequenceWindow.h"

#include "platform/midi/ProceduresUnderWay.h"
#include "platform/forms/FillingControls.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/WaveSequenceDump.h"
#include "velmora/files/WaveDirectoryFile.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/PacedSendTimer.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/WaitPointer.h"
#include "velmora/patch/PatchSender.h"
#include "velmora/patch/PatchWindowPlaces.h"
#include "velmora/patch/WaveSelectWindow.h"
#include "velmora/Message.h"

#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "platform/print/FixedPitchFont.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace velmora {

namespace {

constexpr int LoopStepMaximumAtDecode = 256;
constexpr int CommandButtonsDelay = 400;
constexpr int PasteInterval = 70;
constexpr int PasteMessages = 6;
constexpr int ClipboardLength = 30;
constexpr int LastStepNumberEntry = 499; // "000" .. "499", one per step the bank can hold

const QString AdTitle = QStringLiteral("          Wave Squence Editor - A/D Mode                ");
const QString ExTitle = QStringLiteral("          Wave Squence Editor - EX Mode                ");

// A loop control's cell: the repeat count names its endless setting, the others show the number.
QString loopControlText(WaveSequenceParameter parameter, int value) {
    return parameter == WaveSequenceParameter::LoopRepeat ? loopRepeatText(value) : QString::number(value);
}

// What the A/D and EX ask the user to repeat on the synthesizer's own panel.
void showPanelInstruction(const QString& command) {
    const int model = state().SynthModel;
    if (model == int(WsModel::SR)) return;
    const bool ad = model == int(WsModel::AD);
    forms().adex->showInstruction((ad ? AdTitle : ExTitle) + QStringLiteral("Please execute '") + command +
                                  (ad ? QStringLiteral("' on WS A/D") : QStringLiteral("' on WS EX")));
}

// The wave number a step entry names: its characters 3 to 5.
int entryWaveNumber(const QString& entry) {
    return entry.mid(2, 3).toInt();
}

const std::array<int, 5> StepTextLengths{2, 4, 3, 3, 3};

const QStringList& sourceNames() {
    static const QStringList names{"KBD",   "CTRKB", "VEL", "EXVEL", "LFO 1", "LFO 2", "ENV 1", "AT",
                                   "AT+WH", "WHEEL", "MIDI1", "MIDI2", "PEDAL", " ",     " ",     " "};
    return names;
}

QString stepValueText(int column, int value) {
    if (StepColumns[column] == StepColumn::Duration && value == DurationGate) return QStringLiteral("Gat");
    return QString::number(value);
}

// Below 41 units in milliseconds, else in seconds, in the shortest decimal form.
QString totalDurationText(int units) {
    constexpr int MillisecondsPerUnit = 24;
    if (units < 41) return QString::number(units * MillisecondsPerUnit) + QStringLiteral(" mSec.");
    return QString::number(units * MillisecondsPerUnit / 1000.0, 'g', 12) + QStringLiteral(" Sec.");
}

QFrame* captionedPanel(QWidget* parent, const QString& caption, const QRect& place) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(place);
    auto* label = new QLabel(caption, panel);
    label->setGeometry(4, 2, place.width() - 8, 14);
    return panel;
}

QLabel* waveSequenceValueCell(QWidget* parent, const QRect& place) {
    auto* cell = new QLabel(parent);
    cell->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cell->setAlignment(Qt::AlignCenter);
    cell->setGeometry(place);
    return cell;
}

QScrollBar* horizontalBar(QWidget* parent, int low, int high, const QRect& place) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setRange(low, high);
    bar->setGeometry(place);
    return bar;
}

// A panel with its caption, a value cell and a horizontal scroll bar.
QScrollBar* loopControl(QWidget* parent, const QString& caption, int x, int y, int low, int high, QLabel*& cell,
                        QList<QFrame*>& panels) {
    QFrame* panel = captionedPanel(parent, caption, QRect(x, y, 120, 58));
    panels.append(panel);
    cell = waveSequenceValueCell(panel, QRect(80, 2, 36, 16));
    return horizontalBar(panel, low, high, QRect(4, 26, 112, 18));
}

} // namespace

waveseq::waveseq() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    mnuFile = menuBar()->addMenu("&File");
    mnuSave = mnuFile->addAction("Save Single WaveSequence");
    mnuLoad = mnuFile->addAction("Load Single WaveSequence");
    mnuFile->addSeparator();
    QAction* refresh = mnuFile->addAction("Refresh Data");
    mnuFile->addSeparator();
    QAction* exitAction = mnuFile->addAction("E&xit");
    mnuEdit = menuBar()->addMenu("&Edit");
    mnuCopy = mnuEdit->addAction("Copy Step");
    mnuCopy->setShortcut(QKeySequence("Ctrl+C"));
    mnuPaste = mnuEdit->addAction("Paste Step");
    mnuPaste->setShortcut(QKeySequence("Ctrl+V"));
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { showFileMenu(); });
    connect(mnuEdit, &QMenu::aboutToShow, this, [this] { showEditMenu(); });
    connect(mnuCopy, &QAction::triggered, this, [this] { CopyStep(); });
    connect(mnuPaste, &QAction::triggered, this, [this] { PasteStep(); });

    nq = new QListWidget(central);
    nq->setGeometry(4, 8, 44, 260);
    nq->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    nq->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // vsq scrolls the steps
    nq->setSortingEnabled(true);
    sq = new QListWidget(central);
    sq->setGeometry(48, 8, 170, 260);
    vsq = new QScrollBar(Qt::Vertical, central);
    vsq->setGeometry(218, 8, 16, 260);
    vsq->setRange(0, 0);
    wvs = new QListWidget(central);
    wvs->setGeometry(600, 8, 170, 360);

    stp = waveSequenceValueCell(central, QRect(244, 8, 80, 18));
    stp->setText("Step:");
    stq = new QLabel(central);
    stq->setGeometry(330, 8, 200, 18);
    Label1 = new QLabel("Lvl     Dur     Cfd     STn    FTn", central);
    // The heading's blanks place each caption over its column: in a font whose characters all take an
    // eighth of the column spacing, every caption starts over its slider.
    QFont heading = printing::fixedPitchFont();
    heading.setPixelSize(12);
    heading.setLetterSpacing(QFont::AbsoluteSpacing,
                             StepColumnSpacing / 8.0 - QFontMetricsF(heading).horizontalAdvance(u' '));
    Label1->setFont(heading);
    Label1->setGeometry(StepSliderLeft, 30, 300, 16);
    const std::array<std::pair<int, int>, 5> ranges{{{0, 99}, {0, 500}, {0, 998}, {-24, 24}, {-99, 99}}};
    for (int column = 0; column < 5; ++column) {
        auto* slider = new QSlider(Qt::Vertical, central);
        slider->setRange(ranges[column].first, ranges[column].second);
        slider->setInvertedAppearance(false);
        slider->setGeometry(StepSliderLeft + StepColumnSpacing * column, 50, 24, 150);
        stepSliders[column] = slider;
        auto* text = new QLineEdit(central);
        text->setMaxLength(StepTextLengths[column]);
        text->setGeometry(StepSliderLeft - 6 + StepColumnSpacing * column, 204, 44, 20);
        stepTexts[column] = text;
        connect(slider, &QSlider::valueChanged, this, [this, column] {
            if (stepSliders[column]->isSliderDown())
                stepSliderScroll(column);
            else
                stepSliderChange(column);
        });
        connect(slider, &QSlider::sliderReleased, this, [this, column] {
            stepSliderChange(column);
            if (StepColumns[column] == StepColumn::Duration) showTotalDuration();
        });
        connect(text, &QLineEdit::textChanged, this, [this, column] { stepTextChange(column); });
    }
    Label2 = new QLabel("Total Duration:", central);
    Label2->setGeometry(244, 230, 300, 16);

    QList<QFrame*> loopPanels;
    loopstart = loopControl(central, " Loop Start", 8, 280, 1, LoopStepMaximumAtDecode, sts, loopPanels);
    loopend = loopControl(central, " Loop End ", 132, 280, 1, LoopStepMaximumAtDecode, ets, loopPanels);
    startstep = loopControl(central, " Start Step", 256, 280, 1, LoopStepMaximumAtDecode, sst, loopPanels);
    looprpt = loopControl(central, " Loop Rpt", 380, 280, 0, LoopRepeatInfinite, lrt, loopPanels);
    const std::array<std::pair<QScrollBar*, WaveSequenceParameter>, 4> loopBars{{
        {loopstart, WaveSequenceParameter::LoopStart},
        {loopend, WaveSequenceParameter::LoopEnd},
        {startstep, WaveSequenceParameter::StartStep},
        {looprpt, WaveSequenceParameter::LoopRepeat},
    }};
    for (const auto& [bar, parameter] : loopBars) {
        const WaveSequenceParameter changed = parameter; // clang 14 cannot capture a structured binding
        connect(bar, &QScrollBar::valueChanged, this, [this, changed] { loopControlChange(changed); });
    }

    drc = waveSequenceValueCell(central, QRect(8, 344, 120, 22));
    Comr = new QPushButton("Direction", central);
    Comr->setGeometry(132, 344, 80, 22);
    connect(Comr, &QPushButton::clicked, this, [this] { ComrClick(); });

    QFrame* sourcePanel = captionedPanel(central, " Source", QRect(220, 340, 370, 30));
    srx = new QComboBox(sourcePanel);
    srx->addItems(sourceNames());
    srx->setCurrentIndex(-1);
    srx->setGeometry(60, 4, 90, 22);
    forms::onEntryChosen(srx, [this](int) { srxClick(); });
    sourceam = horizontalBar(sourcePanel, -127, 127, QRect(156, 6, 160, 18));
    srv = waveSequenceValueCell(sourcePanel, QRect(320, 6, 44, 18));
    connect(sourceam, &QScrollBar::valueChanged, this,
            [this] { loopControlChange(WaveSequenceParameter::ModulationAmount); });

    // The command buttons in one row under the controls.
    const struct {
        QPushButton** button;
        const char* caption;
        int width;
    } buttons[] = {{&ins, "<< Insert Step", 110}, {&ds, " >>Delete Step ", 110}, {&rcom, "Reset", 70},
                   {&coms, "Solo", 70},          {&cmdws, "Wave Step Edit", 110}, {&ccm, "Copy", 60},
                   {&SSCommand1, "Print", 60},   {&wvok, "Exit", 60}};
    int left = 8;
    for (const auto& b : buttons) {
        *b.button = new QPushButton(b.caption, central);
        (*b.button)->setGeometry(left, 376, b.width, 24);
        left += b.width + 4;
    }

    StatusBar = new QStatusBar(this);
    setStatusBar(StatusBar);
    for (QLabel*& panel : StatusPanels) {
        panel = new QLabel(StatusBar);
        StatusBar->addWidget(panel, 1);
    }

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(CommandButtonsDelay);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Tick(); });
    Timer3 = new QTimer(this);
    Timer3->setInterval(PasteInterval);
    m_pastePacing = new PacedSendTimer(*Timer3, [this] { Timer3Tick(); });
    Timer2 = new QTimer(this);
    WaveSequenceUploadEditor& editor = *this;
    m_upload = std::make_unique<WaveSequenceUpload>(editor, *Timer2);
    connect(mnuSave, &QAction::triggered, this, [this] { SaveSingleWaveSequence(); });
    connect(mnuLoad, &QAction::triggered, this, [this] { LoadSingleWaveSequence(); });
    connect(cmdws, &QPushButton::clicked, this, [] { OpenWaveStepEditor(); });
    connect(ccm, &QPushButton::clicked, this, [] { OpenCopyWaveSequence(); });
    connect(SSCommand1, &QPushButton::clicked, this, [] { ShowWaveSequenceReport(); });
    connect(ins, &QPushButton::clicked, this, [this] { insClick(); });
    connect(ds, &QPushButton::clicked, this, [this] { dsClick(); });
    connect(rcom, &QPushButton::clicked, this, [this] { rcomClick(); });
    connect(coms, &QPushButton::pressed, this, [this] { comsPress(); });
    connect(coms, &QPushButton::released, this, [this] { comsRelease(); });

    hints = {{sq, "Select Step for editing"},
             {wvs, "Select PCM wave for selected step"},
             {stp, "Current Step Values"},
             {sst, "Start of Playback"},
             {sts, "Loop Start Step"},
             {ets, "The Last Step in Sequence"},
             {lrt, "Number of Loop Repeats"},
             {drc, "Loop Direction from Sequence Start"},
             {Comr, "Loop Direction from Sequence Start"},
             {srv, "Modulation Source for Wave Sequence"},
             {stepSliders[0], "Step Level"},
             {stepSliders[1], "Length of time the step will play unit = 24msec."},
             {stepSliders[2], "Overlap Amount - Crosfade unit = 24msec"},
             {stepSliders[3], "Step Semitone Tuning - 12 = one octave"},
             {stepSliders[4], "Step Fine Tuning - 1/100 Semitone"},
             {coms, "Solo Step Audition  - Press Dn and Hold"},
             {cmdws, "Random Wave Sequence Graphical Generator"},
             {ccm, "Copy Current Wave Sequence to another location"},
             {rcom, "Initialize Wave Sequence"},
             {ds, "Delete Highlighted Step"},
             {ins, QString()},
             {StatusBar, QString()}};
    for (QFrame* panel : loopPanels) hints.insert(panel, QString());
    for (QObject* control : hints.keys()) control->installEventFilter(this);

    // Every click on a step selects it for editing, the highlighted one again too.
    forms::onEntryChosen(sq, [this](int) { sqClick(); });
    forms::onEntryChosen(wvs, [this](int) { wvsClick(); });
    connect(vsq, &QScrollBar::valueChanged, this, [this] { vsqChange(); });
    connect(refresh, &QAction::triggered, this, [] { forms().waveselect->RefreshWaveSequence(); });
    connect(exitAction, &QAction::triggered, this, [this] { hideForm(); });
    connect(wvok, &QPushButton::clicked, this, [this] { hideForm(); });
    resize(780, 462);
}

void waveseq::onLoad() {
    EnsureWaveNameList();
    // A step copied in an earlier opening went with that window.
    state().WaveStepClipboard.clear();
    const forms::WindowFill filling(this, {wvs, nq});
    wvs->clear();
    const QStringList& entries = state().WaveNames.entries();
    for (int row = 0; row < RomWaveCount && row < entries.size(); ++row) wvs->addItem(entries[row]);
    nq->clear();
    for (int number = 0; number <= LastStepNumberEntry; ++number)
        nq->addItem(QString::number(number).rightJustified(3, u'0'));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The caption names the sequence as the directory does: a bank received renames it.
    stateChanges().showDataOn(this, *this, StateChange::WaveSequence | StateChange::Banks);
    stateChanges().listen(this, StateChange::WaveSequenceDecoded,
                          [this](forms::StateChanges::Kinds) { selectDecodedSequence(); });
    // Opened again on the sequence it showed before, it shows the steps' values the program holds
    // until the sequence's bank comes again.
    showData();
}

void waveseq::onUnload() {
    // The state keeps the pasted values, which the editor shows again when it opens on the same
    // sequence: the synthesizer gets them too.
    finishPaste();
    // Unloaded with the program: nothing is refused any more for an upload that ends here.
    m_upload->stop();
    // Its bank request ends with it: a bank that comes later decodes nothing for a closed editor.
    state().TransferState.endRequest(std::exchange(state().OpenWaveSequenceRequest, 0), RequestEnd::WindowClosed);
    StopSilenceWhenNoneCounts();
    if (forms().wse.isLoaded()) forms().wse.unload();
}

void waveseq::closeEvent(QCloseEvent* event) {
    if (RefusedWhileWaveSequenceUploads()) {
        event->ignore();
        return;
    }
    PlayingForm::closeEvent(event);
}

void waveseq::showData() {
    const forms::WindowFill showing(this);
    const QString caption = OpenWaveSequenceCaption();
    if (!caption.isEmpty()) setWindowTitle(caption);
    showStepList();
    showLoopAndModulation();
    showEditedStep();
}

void waveseq::showStepList() {
    QStringList entries;
    for (int wave : state().WaveSequenceWaves)
        entries.append(waveEntry(sequenceWaveRow(wave)));
    forms::showEntries(sq, entries);
    // The numbers beside the steps keep their own highlight: a selection moves it (showStepLabels).
    const int position = selectedStep();
    stp->setText(QStringLiteral("Step:") +
                 (position >= 0 ? QString::number(position).rightJustified(3, u'0') : QString()));
    const QListWidgetItem* entry = sq->item(position);
    stq->setText(entry ? entry->text() : QString());
    const forms::WindowFill quiet(this, {vsq});
    vsq->setMaximum(std::max(0, int(sq->count()) - 1));
}

void waveseq::showLoopAndModulation() {
    const VelmoraState& s = state();
    for (const LoopControl& control : loopControls()) {
        const int value = s.*control.value;
        const forms::WindowFill quiet(this, {control.bar});
        // A decoded loop may lie beyond the steps until the first step is selected.
        if (value > control.bar->maximum()) control.bar->setMaximum(value);
        control.bar->setValue(value);
        control.cell->setText(loopControlText(control.parameter, value));
    }
    drc->setText(loopDirectionCaption(s.LoopDirection));
    srx->setCurrentIndex(s.WaveModulationSource);
}

bool waveseq::onKeyPress(int) {
    return true;
}

QString waveseq::waveEntry(int row) const {
    const QListWidgetItem* item = wvs->item(row);
    return item ? item->text() : QString();
}

int waveseq::selectedStep() const {
    const QList<QListWidgetItem*> selected = sq->selectedItems();
    return selected.isEmpty() ? -1 : sq->row(selected.first());
}

void waveseq::selectStep(int position) {
    if (position < 0 || position >= sq->count()) {
        sq->setCurrentRow(-1);
        sq->clearSelection();
        return;
    }
    // Selecting a step runs the list's handler, also for the step already selected.
    sq->setCurrentRow(position);
    sqClick();
}

void waveseq::showStepLabels(int position) {
    limitLoopBarsToSteps();
    {
        const forms::WindowFill quiet(this, {vsq});
        vsq->setMaximum(std::max(0, int(sq->count()) - 1));
    }
    nq->setCurrentRow(position);
    const QListWidgetItem* number = nq->item(position);
    stp->setText(QStringLiteral("Step:") + (number ? number->text() : QString()));
    const QListWidgetItem* entry = sq->item(position);
    stq->setText(entry ? entry->text() : QString());
}

void waveseq::sqClick() {
    // The chosen step is the list's current entry.
    const int position = sq->currentRow();
    if (position < 0) return;
    showStepLabels(position);
    SendWaveSequenceParameter(WaveSequenceParameter::SelectStep, signedValueText(position + 1));
    EditStepIndex = position;
    showEditedStep();
}

void waveseq::showEditedStep() {
    const forms::WindowFill showing(this);
    const StepFieldColumns& steps = state().WaveSequenceSteps;
    const bool held = EditStepIndex >= 0 && EditStepIndex < steps.size();
    const StepValues values = steps.step(EditStepIndex);
    for (int column = 0; column < 5; ++column) {
        stepSliders[column]->setEnabled(held);
        stepTexts[column]->setEnabled(held);
        {
            // Only shown: the value is the column's already.
            const forms::WindowFill quiet(this, {stepSliders[column]});
            stepSliders[column]->setValue(values[StepColumns[column]]);
        }
        setStepText(column, values[StepColumns[column]]);
    }
}

void waveseq::limitLoopBarsToSteps() {
    const int steps = std::max(1, int(sq->count()));
    VelmoraState& s = state();
    bool cut = false;
    // A value cut down to the new maximum is only shown; the synthesizer keeps its own in range.
    for (int* value : {&s.WaveLoopStart, &s.WaveLoopEnd, &s.WaveStartStep}) {
        cut = cut || *value > steps;
        *value = std::min(*value, steps);
    }
    for (QScrollBar* bar : {loopstart, loopend, startstep}) {
        const forms::WindowFill quiet(this, {bar});
        bar->setMaximum(steps);
    }
    if (!cut) return;
    showLoopAndModulation();
    tellSequenceEdited();
}

void waveseq::tellSequenceEdited() {
    stateChanges().changed(StateChange::WaveSequence, this);
}

void waveseq::setStepText(int column, int value) {
    // Only shown: the box's handler would send the value again.
    const forms::WindowFill quiet(this, {stepTexts[column]});
    stepTexts[column]->setText(stepValueText(column, value));
}

void waveseq::sendStepValue(int column) {
    const int value = stepSliders[column]->value();
    // The value belongs to the step the sliders write, whatever the synthesizer selected last.
    SelectSynthWaveStep(EditStepIndex);
    SendWaveSequenceParameter(StepColumnParameters[column], plainValueText(value));
}

// While the slider moves each new value is shown, written and sent once, as its text box would.
void waveseq::stepSliderScroll(int column) {
    const int value = stepSliders[column]->value();
    setStepText(column, value);
    state().WaveSequenceSteps.setValue(StepColumns[column], EditStepIndex, value);
    // The text box sends what it shows; "Gat" is no number, so the end of the move sends it.
    if (stepTexts[column]->text() != u"Gat") sendStepValue(column);
    tellSequenceEdited();
}

void waveseq::stepSliderChange(int column) {
    const int value = stepSliders[column]->value();
    sendStepValue(column);
    setStepText(column, value);
    state().WaveSequenceSteps.setValue(StepColumns[column], EditStepIndex, value);
    tellSequenceEdited();
}

void waveseq::stepTextChange(int column) {
    const QString text = stepTexts[column]->text();
    if (StepColumns[column] == StepColumn::Duration && text == u"Gat") return;
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    QSlider* slider = stepSliders[column];
    if (!number || value < slider->minimum() || value > slider->maximum()) return;
    {
        const forms::WindowFill quiet(this, {slider});
        slider->setValue(value);
    }
    stepSliderChange(column);
}

void waveseq::showTotalDuration() {
    const StepFieldColumns& steps = state().WaveSequenceSteps;
    int units = 0;
    for (int step = 0; step < steps.size(); ++step) units += steps.value(StepColumn::Duration, step);
    Label2->setText(QStringLiteral("Total Duration: ") + totalDurationText(units));
}

std::array<waveseq::LoopControl, 5> waveseq::loopControls() const {
    return {{{WaveSequenceParameter::LoopStart, loopstart, sts, &VelmoraState::WaveLoopStart},
             {WaveSequenceParameter::LoopEnd, loopend, ets, &VelmoraState::WaveLoopEnd},
             {WaveSequenceParameter::StartStep, startstep, sst, &VelmoraState::WaveStartStep},
             {WaveSequenceParameter::LoopRepeat, looprpt, lrt, &VelmoraState::WaveLoopRepeat},
             {WaveSequenceParameter::ModulationAmount, sourceam, srv, &VelmoraState::WaveModulationAmount}}};
}

void waveseq::loopControlChange(WaveSequenceParameter parameter) {
    const auto controls = loopControls();
    const auto control = std::find_if(controls.begin(), controls.end(),
                                      [parameter](const LoopControl& each) { return each.parameter == parameter; });
    if (control == controls.end()) return;
    const int value = control->bar->value();
    control->cell->setText(loopControlText(parameter, value));
    VelmoraState& s = state();
    s.*control->value = value;
    SendWaveSequenceParameter(parameter, plainValueText(value));
    tellSequenceEdited();
}

void waveseq::srxClick() {
    const int source = srx->currentIndex();
    if (source < 0) return;
    state().WaveModulationSource = source;
    SendWaveSequenceParameter(WaveSequenceParameter::ModulationSource, plainValueText(source));
}

void waveseq::ComrClick() {
    const bool forward = state().LoopDirection == WaveLoopDirection::Forward;
    setLoopDirection(forward ? WaveLoopDirection::BackForward : WaveLoopDirection::Forward);
}

void waveseq::setLoopDirection(WaveLoopDirection direction) {
    state().LoopDirection = direction;
    drc->setText(loopDirectionCaption(direction));
    const bool backForward = direction == WaveLoopDirection::BackForward;
    SendWaveSequenceParameter(WaveSequenceParameter::LoopDirection, signedValueText(backForward ? 1 : 0));
    tellSequenceEdited();
}

void waveseq::vsqChange() {
    vsq->setMaximum(std::max(0, int(sq->count()) - 1));
    if (sq->count() == 0) return;
    // The scroll moves the highlight and its labels only: the synthesizer's step stays.
    const forms::WindowFill display(this, {sq, nq});
    sq->setCurrentRow(vsq->value());
    if (sq->currentRow() >= 0) showStepLabels(sq->currentRow());
    nq->setCurrentRow(vsq->value());
}

void waveseq::wvsClick() {
    const int step = selectedStep();
    const int row = wvs->currentRow();
    if (step < 0 || row < 0) return;
    SendWaveSequenceParameter(WaveSequenceParameter::SelectStep, signedValueText(step + 1));
    SendWaveSequenceParameter(WaveSequenceParameter::StepWave, signedValueText(row + FirstRomWaveNumber));
    // The entry takes the new wave in place: taken out and put back it would move the selection
    // and, for a moment, shorten the list the loop bars are bounded by.
    sq->item(step)->setText(waveEntry(row));
    if (step < state().WaveSequenceWaves.size()) state().WaveSequenceWaves[step] = row + FirstRomWaveNumber;
    selectStep(step);
    tellSequenceEdited();
}

void waveseq::restartCommandButtons(QPushButton* hidden) {
    hidden->hide();
    Timer1->start();
}

void waveseq::insClick() {
    const int at = selectedStep();
    if (at < 0) return;
    finishPaste();
    VelmoraState& s = state();
    {
        const forms::WindowFill inserting(this);
        SendWaveSequenceParameter(WaveSequenceParameter::SelectStep, signedValueText(at + 1));
        SendWaveSequenceParameter(WaveSequenceParameter::InsertStep, signedValueText(1));
        showPanelInstruction(QStringLiteral("Insert Step"));
        // The new step takes the selected position in the list and in the columns alike, and the
        // sliders write there, as the synthesizer now edits it.
        s.WaveSequenceSteps.insert(at);
        EditStepIndex = at;
        int wave = FirstRomWaveNumber;
        if (at == 0) {
            const int selected = entryWaveNumber(sq->item(0)->text());
            wave = selected == FirstRomWaveNumber ? selected : selected - 1;
        } else {
            wave = entryWaveNumber(sq->item(at - 1)->text()) + 1;
        }
        const int row = sequenceWaveRow(wave);
        s.WaveSequenceWaves.insert(std::min(at, int(s.WaveSequenceWaves.size())), row + FirstRomWaveNumber);
        sq->insertItem(at, waveEntry(row));
        sq->setCurrentRow(at + 1);
        showStepLabels(at + 1); // the labels of the step moved on
        wvs->clearSelection();
        wvs->setCurrentRow(-1);
        showEditedStep();
    }
    restartCommandButtons(ins);
    CountFreeWaveSteps();
    tellSequenceEdited();
}

void waveseq::dsClick() {
    const int at = selectedStep();
    if (at < 0 || sq->count() < 2) return;
    finishPaste();
    {
        const forms::WindowFill deleting(this);
        EditStepIndex = at;
        // The synthesizer deletes its own step: the one highlighted here, also after a scroll or an
        // insert moved the highlight away from it.
        SelectSynthWaveStep(at);
        SendWaveSequenceParameter(WaveSequenceParameter::DeleteStep, signedValueText(1));
        showPanelInstruction(QStringLiteral("Delete Step"));
        delete sq->takeItem(at);
        state().WaveSequenceSteps.remove(at);
        if (at < state().WaveSequenceWaves.size()) state().WaveSequenceWaves.removeAt(at);
    }
    // The step before becomes the edited one on both sides (the new first after deleting the first).
    selectStep(std::max(0, at - 1));
    restartCommandButtons(ds);
    CountFreeWaveSteps();
    tellSequenceEdited();
}

void waveseq::rcomClick() {
    finishPaste();
    VelmoraState& s = state();
    SendWaveSequenceParameter(WaveSequenceParameter::ResetWaveSequence, signedValueText(1));
    if (s.SynthModel == int(WsModel::AD))
        ShowMessage(" Press 'Reset Wave Sequence' on WS A/D ", "Wave Squence Editor - A/D Mode");
    else if (s.SynthModel != int(WsModel::SR))
        ShowMessage(" Press 'Reset Wave Sequence' on WS KB/EX", "Wave Squence Editor - KB/EX Mode");
    // Emptied only now: the sequence's bank may arrive while the message is up and fill the steps,
    // and the reset leaves one step whatever came.
    {
        const forms::WindowFill emptying(this);
        sq->clear();
    }
    s.WaveSequenceSteps.clear();
    s.WaveSequenceSteps.append({});
    s.WaveSequenceWaves = {FirstRomWaveNumber};
    EditStepIndex = 0;
    showEditedStep();
    {
        const forms::WindowFill filling(this);
        wvs->setCurrentRow(0);
        showStepList(); // the one new step, not selected
    }
    restartCommandButtons(rcom);
    tellSequenceEdited();
}

void waveseq::comsPress() {
    const int selected = selectedStep();
    if (selected < 0) return;
    coms->setText("UnSolo");
    for (int step = 0; step < sq->count(); ++step) {
        SendWaveSequenceParameter(WaveSequenceParameter::SelectStep, signedValueText(step + 1));
        if (step != selected) SendWaveSequenceParameter(WaveSequenceParameter::StepLevel, signedValueText(0));
    }
}

void waveseq::comsRelease() {
    if (selectedStep() < 0) return;
    coms->setText("Solo");
    const StepFieldColumns& steps = state().WaveSequenceSteps;
    for (int step = 0; step < sq->count(); ++step) {
        SendWaveSequenceParameter(WaveSequenceParameter::SelectStep, signedValueText(step + 1));
        SendWaveSequenceParameter(WaveSequenceParameter::StepLevel,
                                  signedValueText(steps.value(StepColumn::Level, step)));
    }
}

void waveseq::CopyStep() {
    const int step = selectedStep();
    if (step < 0) {
        StatusPanels[1]->setText("No Step Selected to copy from!");
        return;
    }
    const StepValues values = state().WaveSequenceSteps.step(step);
    QString& clipboard = state().WaveStepClipboard;
    clipboard = sq->item(step)->text().left(StepFieldWidth).leftJustified(StepFieldWidth, u' ');
    for (StepColumn column : StepColumns) clipboard += stepFieldText(values[column]);
}

void waveseq::PasteStep() {
    const int step = selectedStep();
    const QString clipboard = state().WaveStepClipboard;
    if (step < 0 || clipboard.size() < ClipboardLength) {
        StatusPanels[1]->setText("No step selected");
        return;
    }
    // A paste still sending goes out whole first: the step it pasted on shows all of its values.
    finishPaste();
    chooseWave(entryWaveNumber(clipboard));
    showWaitPointer();
    for (int k = 0; k < 5; ++k) {
        const int value = clipboard.mid(StepFieldWidth * (k + 1), StepFieldWidth).trimmed().toInt();
        state().WaveSequenceSteps.setValue(StepColumns[k], step, value);
    }
    showEditedStep();
    tellSequenceEdited();
    PastedStep = step;
    PasteTick = 0;
    // A port control and the program's end wait for the paste's last message, as for what the
    // output holds: the Wavestation gets the whole step.
    static MidiioLib::TimedProcedure paste;
    paste.runsOn(Timer3);
    m_pastePacing->start();
}

// The paste's messages, one a tick: the step, then level, duration, crossfade, semitone, fine. They
// go to the step pasted on, with the values it holds now: a click on another step, a copy or a slider
// between two ticks must neither move the rest of the paste to another step nor send values the
// step no longer shows.
void waveseq::Timer3Tick() {
    // A tick that comes after the paste's last message has nothing left to send.
    if (PasteTick >= PasteMessages) {
        Timer3->stop();
        return;
    }
    const int step = std::max(0, PastedStep);
    if (PasteTick == 0) {
        SendWaveSequenceParameter(WaveSequenceParameter::SelectStep, signedValueText(step + 1));
    } else if (step < state().WaveSequenceSteps.size()) {
        SelectSynthWaveStep(step);
        const int value = state().WaveSequenceSteps.value(StepColumns[PasteTick - 1], step);
        SendWaveSequenceParameter(StepColumnParameters[PasteTick - 1], signedValueText(value));
    }
    if (++PasteTick >= PasteMessages) {
        Timer3->stop();
        showDefaultPointer();
    }
}

void waveseq::finishPaste() {
    while (Timer3->isActive())
        Timer3Tick();
}

void waveseq::showFileMenu() {
    const bool sr = state().SynthModel == int(WsModel::SR);
    if (sr) StatusPanels[1]->setText("Loading will replace current WaveSq!");
    mnuLoad->setEnabled(sr);
    mnuSave->setEnabled(sq->count() > 0);
}

void waveseq::showEditMenu() {
    mnuPaste->setEnabled(state().WaveStepClipboard.size() >= ClipboardLength);
    mnuCopy->setEnabled(selectedStep() >= 0);
}

void waveseq::StatusBarClick() {
    const StepFieldColumns& steps = state().WaveSequenceSteps;
    QStringList lengths;
    for (StepColumn column : StepColumns) lengths << QString::number(steps.text(column).size());
    StatusPanels[0]->setText(lengths.join(u'/'));
}

bool waveseq::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter && hints.contains(watched)) StatusPanels[1]->setText(hints.value(watched));
    if (watched == StatusBar && event->type() == QEvent::MouseButtonPress) StatusBarClick();
    return PlayingForm::eventFilter(watched, event);
}

void waveseq::mousePressEvent(QMouseEvent* event) {
    showDefaultPointer();
    PlayingForm::mousePressEvent(event);
}

void waveseq::Timer1Tick() {
    for (QPushButton* button : {ins, ds, rcom}) button->show();
}

void waveseq::selectDecodedSequence() {
    StatusPanels[1]->setText(state().WaveSequenceWavesOutOfRange ? QStringLiteral("Wave number out of range!")
                                                                 : QString());
    if (sq->count() == 0) return;
    selectStep(0);
    {
        const forms::WindowFill clearing(this);
        wvs->clearSelection();
        wvs->setCurrentRow(-1);
    }
    CountFreeWaveSteps();
}

int OpenWaveSequencePosition() {
    const VelmoraState& s = state();
    return WaveSequencePosition(s.OpenWaveSequenceBank, s.OpenWaveSequenceNumber);
}

QString OpenWaveSequenceCaption() {
    const int position = OpenWaveSequencePosition();
    return position < 0 ? QString() : QStringLiteral(" Wave Sequence: ") + state().WaveNames.entry(position);
}

void OpenWaveSequenceEditor(WsModel model) {
    if (RefusedWhileWaveSequenceUploads()) return;
    VelmoraState& s = state();
    waveseq* window = forms().waveseq.get();
    bringUpNormal(window);
    SendOscillatorSelectSequenceForm();
    const int oscillator = std::clamp(s.SelectedOscillator, 0, 3);
    const int index = s.Osc[oscillator].OscWaveIndex;
    const auto bank = waveSequenceBankAt(index, model);
    if (!bank) return;
    const int sequence = index - bank->listBase;
    SendWaveSequenceParameter(WaveSequenceParameter::Bank, plainValueText(bank->bankCode));
    SendWaveSequenceParameter(WaveSequenceParameter::SequenceNumber, plainValueText(sequence));
    const bool another = sequence != s.OpenWaveSequenceNumber || bank->bankCode != s.OpenWaveSequenceBank;
    s.OpenWaveSequenceNumber = sequence;
    s.OpenWaveSequenceBank = bank->bankCode;
    if (another) {
        // The steps shown belong to the sequence before: none are known until the bank comes.
        s.WaveSequenceSteps.clear();
        s.WaveSequenceWaves.clear();
    }
    stateChanges().changed(StateChange::WaveSequence);
    AskForTheOpenWaveSequenceBank();
}

void CountFreeWaveSteps() {
    VelmoraState& s = state();
    waveseq& window = *forms().waveseq.get();
    const FreeWaveSteps free = freeWaveSteps(s.WaveSequenceBankData, s.FreeStepBase, int(window.sq->count()));
    window.StatusPanels[0]->setText(free.text);
    s.FreeStepBase = free.base;
}

} // namespace velmora
