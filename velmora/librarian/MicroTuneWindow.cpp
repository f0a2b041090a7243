/*
 * Edits the user scales by turning bar moves, scale choices and files into messages to the
 * synthesizer. The window keeps no values of its own: its handlers change SelectedUserScale,
 * MicroTuneOffsets and SystemDumpData in the shared state, tell the change and redraw through
 * showData. Opening and Refresh choose USER 1 and ask for the dump, whose later arrival brings in
 * the offsets through TakeHeldMicroTuneScale. The scale must be chosen before offsets go out,
 * because an offset message names a note but no scale.
 */
#include "velmora/librarian/MicroTuneWindow.h"

#include "platform/forms/FileDialogSeam.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/Twips.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/MicroTuneDump.h"
#include "velmora/files/CommonDialog.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/midi/CrossingEdits.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/WholeDumpSends.h"
#include "velmora/Message.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr quint8 ParameterChangeFunction = ParameterChangeMessage::Function;
constexpr quint8 MicroTuneRequest = DumpRequest::MicroTuneScales;
constexpr int EditedScaleParameter = 256;
constexpr int FirstUserScaleValue = 4; // USER 1 is "+4" on the synthesizer

const QString MicroTuneWindowTitle = QStringLiteral("Micro Tune Scales Edit");
const char* const NoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

QString scaleCaption(int index) {
    return QStringLiteral("Scale: USER ") + QString::number(index + 1);
}

void requestMicroTuneDump() {
    AskUnlisted(QByteArray(1, char(MicroTuneRequest)), QByteArray());
}

} // namespace

tune::tune() {
    setWindowTitle("Micro Tune Scale Edit");
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);

    pmtd = new QGroupBox(scaleCaption(0), central);
    auto* scales = new QGridLayout(pmtd);
    for (int i = 0; i < 12; ++i) {
        us[i] = new QPushButton(QString::number(i + 1), pmtd);
        scales->addWidget(us[i], i / 3, i % 3);
        connect(us[i], &QPushButton::clicked, this, [this, i] { usClick(i); });
    }
    auto* left = new QVBoxLayout;
    left->addWidget(pmtd);
    rfs = new QPushButton("Refresh", central);
    smld = new QPushButton("Load", central);
    mtsv = new QPushButton("Save to HD", central);
    oke = new QPushButton("Exit", central);
    for (QPushButton* button : {rfs, smld, mtsv, oke})
        left->addWidget(button);
    left->addStretch();
    connect(rfs, &QPushButton::clicked, this, [this] { rfsClick(); });
    connect(smld, &QPushButton::clicked, this, [this] { smldClick(); });
    connect(mtsv, &QPushButton::clicked, this, [this] { mtsvClick(); });
    // The unload waits for the event loop, so the button's click has been fully handled before its
    // window goes.
    connect(oke, &QPushButton::clicked, this, [] { QTimer::singleShot(0, [] { forms().tune.unload(); }); });
    layout->addLayout(left);

    auto* notes = new QGridLayout;
    for (int k = 0; k < 12; ++k) {
        ptp[k] = new QLabel(QStringLiteral(" Offset from equal tempered for ") + NoteNames[k], central);
        ptp[k]->setFrameStyle(QFrame::Panel | QFrame::Raised);
        msp[k] = new QLabel("0", central);
        msp[k]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        msp[k]->setAlignment(Qt::AlignCenter);
        msp[k]->setMinimumWidth(40);
        msv[k] = new QScrollBar(Qt::Horizontal, central);
        msv[k]->setRange(-MicroTuneOffsetLimit, MicroTuneOffsetLimit);
        msv[k]->setMinimumWidth(200);
        notes->addWidget(ptp[k], k, 0);
        notes->addWidget(msp[k], k, 1);
        notes->addWidget(msv[k], k, 2);
        connect(msv[k], &QScrollBar::valueChanged, this, [this, k](int value) { offsetMoved(k, value); });
    }
    layout->addLayout(notes);
    setCentralWidget(central);
    stateChanges().showDataOn(this, *this, StateChange::Global);
}

void tune::onLoad() {
    // Twips are 1/1440 inch: at 96 dots per inch the window's corner lies at 28, 50 pixels.
    move(forms::twipsToPixels(420), forms::twipsToPixels(750));
    // A new window shows all offsets 0 until the dump arrives.
    state().MicroTuneOffsets = {};
    startOverAtUser1();
    stateChanges().changed(StateChange::Global, this);
    showData();
}

void tune::onActivate() {
    showData();
}

void tune::onDeactivate() {
    QTimer::singleShot(0, [] { forms().tune.unload(); });
}

void tune::onUnload() {
    // The offsets and the chosen scale stay in the state; the next onLoad resets both.
    state().SystemDumpData.clear();
}

void tune::startOverAtUser1() {
    chooseScale(0);
    requestMicroTuneDump();
}

// Parameter 256 tells the synthesizer which scale the following offset messages edit. The user
// scales come after four other values there, so index 0 goes out as 0 + 4 = 4 and index 11 as 11 +
// 4 = 15.
void tune::chooseScale(int index) {
    state().SelectedUserScale = index;
    SendParameterChange(ParameterChangeFunction, EditedScaleParameter,
                        signedValueText(index + FirstUserScaleValue));
}

void tune::showData() {
    const VelmoraState& s = state();
    pmtd->setTitle(scaleCaption(s.SelectedUserScale));
    // Holds the controls while they are filled; otherwise each setValue that moves a bar would run
    // offsetMoved and send the offset out again.
    const forms::WindowFill filling(this);
    for (int k = 0; k < MicroTuneNoteCount; ++k) {
        msv[k]->setValue(s.MicroTuneOffsets[k]);
        msp[k]->setText(QString::number(s.MicroTuneOffsets[k]));
    }
}

void tune::offsetMoved(int note, int value) {
    SendParameterChange(ParameterChangeFunction, FirstOffsetParameter + note, plainValueText(value));
    // The scales asked for may be on their way without it: the dump taken holds it all the same.
    EditWentOut(BufferKey{EditedBuffer::MicroTuneScales}, [scale = state().SelectedUserScale, note, value] {
        // The scale is captured by value when the bar moves, so choosing another scale later
        // cannot redirect this edit to the wrong one.
        setMicroTuneOffset(state().SystemDumpData, scale, note, value);
    });
    state().MicroTuneOffsets[note] = value;
    stateChanges().changed(StateChange::Global, this);
    showData();
}

void tune::usClick(int index) {
    ShowMessage("Press 'Write' buttom on WS if you want to save the changes to WS, otherwise the changes "
                "will be lost when you move to another USER scale.",
                MicroTuneWindowTitle);
    // The choice comes before the take: TakeHeldMicroTuneScale reads SelectedUserScale to find the
    // offsets in the dump, and the messages it sends must reach the newly chosen scale.
    chooseScale(index);
    TakeHeldMicroTuneScale();
    stateChanges().changed(StateChange::Global, this);
    showData();
}

// The bars keep their present offsets until the requested dump arrives; just the caption turns to
// USER 1 at once.
void tune::rfsClick() {
    startOverAtUser1();
    stateChanges().changed(StateChange::Global, this);
    showData();
}

void tune::smldClick() {
    VelmoraState& s = state();
    // The held dump is given up before the dialog opens, so a cancelled dialog or a refused file
    // does not bring it back. The offsets shown stay as they were.
    s.SystemDumpData = " ";
    const auto opened = openThroughDialog({"tsl", "*.tsl", "(*.tsl) Micro Tune Scales |*.tsl|", "Load Micro Tune Scales"});
    if (!opened || !opened->content) return;
    const std::optional<QByteArray>& file = opened->content;
    // The file is judged by its first MicroTuneDump::Length bytes; what follows them is ignored.
    const std::optional<QByteArray> held = microTuneDumpOfFile(file->left(MicroTuneDump::Length));
    if (!held) return;
    // The scales sent replace what the edits before them set; scales still asked for are these.
    SendWholeBuffer(*held, BufferKey{EditedBuffer::MicroTuneScales});
    s.SystemDumpData = *held;
    // The whole dump has gone out already; this step moves the chosen scale's offsets into
    // MicroTuneOffsets, and sends those that differ as single changes too.
    TakeHeldMicroTuneScale();
    stateChanges().changed(StateChange::Global, this);
    showData();
}

void tune::mtsvClick() {
    // Works on a copy, so a dump that arrives while the dialog is open cannot replace the data
    // that was checked.
    const QByteArray held = state().SystemDumpData;
    if (!isMicroTuneDump(held)) {
        ShowMessage("No Tune Scale Data to save!", MicroTuneWindowTitle);
        return;
    }
    saveThroughDialog({"tsl", "*.tsl", "(*.tsl) Tune Scale |*.tsl|", "Save Micro Tune Scale "}, held);
}

} // namespace velmora
