/*
 * Edits five values of one part through sliders and sends each change to the synthesizer.
 * Activation takes the part from the shared state, and showData copies its table values into the
 * sliders and into KeptPartValues. A drag or a settled value then runs through sliderChange, which
 * updates the label, sends the value, writes the part table and announces the change. Restore puts
 * the kept values back along the same route.
 */
#include "velmora/librarian/PartControlsWindow.h"

#include "platform/forms/FillingControls.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/PerformanceGridText.h"
#include "velmora/librarian/PartGrid.h"
#include "velmora/midi/PartParameters.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace velmora {

namespace {

// Where each slider's value goes: its parameter, the grid's column and the part table.
struct SliderTarget {
    PartParameter parameter;
    int column;
    // A pointer to member, so that one assignment in sliderChange can write whichever table
    // belongs to the slider.
    std::array<int, 8> PartTables::*table;
};

} // namespace

pcnt::pcnt() {
    setWindowTitle("Part Controls");
    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    auto* header = new QLabel(" Volume    FX Mix      Trnsp    Detune    Delay ", central);
    layout->addWidget(header, 0, 0, 1, 5);
    // The references let the loop create each widget straight into the window's member; the rows
    // stand in the order of the header's captions.
    const struct {
        QSlider*& slider;
        QLabel*& label;
        int minimum;
        int maximum;
    } sliders[] = {{vsv, vsvp, 0, 99}, {vsf, vsfp, 0, LastFxMixValue}, {vst, vstp, -24, 24},
                   {vsd, vsdp, -49, 49}, {vsy, vsyp, 0, 9999}};
    int column = 0;
    for (const auto& s : sliders) {
        s.slider = new QSlider(Qt::Vertical, central);
        s.slider->setRange(s.minimum, s.maximum);
        s.slider->setMinimumHeight(160);
        // Moving reports each step; the value itself changes when the slider settles.
        s.slider->setTracking(false);
        s.label = new QLabel(central);
        s.label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        s.label->setAlignment(Qt::AlignCenter);
        s.label->setMinimumWidth(48);
        layout->addWidget(s.slider, 1, column, Qt::AlignHCenter);
        layout->addWidget(s.label, 2, column);
        // The table of references ends with the constructor, so the lambdas capture a copy of the
        // pointer.
        QSlider* slider = s.slider;
        connect(slider, &QSlider::sliderMoved, this, [this, slider] { sliderChange(slider, true); });
        connect(slider, &QSlider::valueChanged, this, [this, slider] { sliderChange(slider, false); });
        ++column;
    }
    vst->setPageStep(12); // an octave
    SSCommand1 = new QPushButton("Restore", central);
    Coxx = new QPushButton("Exit", central);
    layout->addWidget(SSCommand1, 3, 0, 1, 2);
    layout->addWidget(Coxx, 3, 3, 1, 2);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1Click(); });
    connect(Coxx, &QPushButton::clicked, this, [this] { CoxxClick(); });
    setCentralWidget(central);
}

void pcnt::onLoad() {
    stateChanges().showDataOn(this, *this, StateChange::Performance);
}

void pcnt::onActivate() {
    // Keeps the index within the eight-entry part tables. The part then stays fixed until the next
    // activation, even if CurrentPart moves on.
    m_part = std::clamp(state().CurrentPart, 0, 7);
    showData();
    setWindowTitle("Part " + QString::number(m_part + 1));
}

// The argument only makes the caption: part 2 gives "Part 3 Controls". The part edited comes from
// CurrentPart at activation, so the caller has to set that first.
void pcnt::showForPart(int part) {
    setWindowTitle("Part " + QString::number(part + 1) + " Controls");
    showForm();
}

void pcnt::showData() {
    const VelmoraState& s = state();
    const int part = m_part;
    const forms::WindowFill filling(this);
    KeptPartValues = {s.PartTranspose[part], s.PartVolume[part], s.PartDetune[part], s.PartFxMix[part],
                      s.PartDelay[part]};
    vst->setValue(KeptPartValues.transpose);
    vsv->setValue(KeptPartValues.volume);
    vsd->setValue(KeptPartValues.detune);
    vsf->setValue(KeptPartValues.fxMix);
    vsy->setValue(KeptPartValues.delay);
    // Qt emits no valueChanged when setValue finds the value already there, so the labels are
    // written here in either case.
    for (QSlider* slider : {vst, vsv, vsd, vsf, vsy})
        showSliderValue(slider, slider->value());
}

void pcnt::showSliderValue(QSlider* slider, int value) {
    QLabel* label = slider == vsf   ? vsfp
                    : slider == vst ? vstp
                    : slider == vsd ? vsdp
                    : slider == vsy ? vsyp
                                    : vsvp;
    label->setText(slider == vsf ? effectMixText(value) : QString::number(value));
}

void pcnt::sliderChange(QSlider* slider, bool moving) {
    // While moving, the slider's position is ahead of its value.
    const int value = moving ? slider->sliderPosition() : slider->value();
    SliderTarget target{PartVolumeParameter, f1::VolColumn, &PartTables::PartVolume};
    if (slider == vsf)
        target = {PartFxMixParameter, f1::FxMixColumn, &PartTables::PartFxMix};
    else if (slider == vst)
        target = {PartTransposeParameter, f1::TrnsColumn, &PartTables::PartTranspose};
    else if (slider == vsd)
        target = {PartDetuneParameter, f1::DtnColumn, &PartTables::PartDetune};
    else if (slider == vsy)
        target = {PartDelayParameter, f1::DelayColumn, &PartTables::PartDelay};
    showSliderValue(slider, value);
    VelmoraState& s = state();
    // The part shown, whatever part the grid marked since.
    const int part = m_part;
    // A volume dragged from 80 to 95 is sent and stored at each reported step, then once more as
    // 95 when the release settles it. The table is written before the change is announced, so that
    // listeners read the new number.
    sendPartValue(part, target.parameter, value);
    (s.*target.table)[part] = value;
    // Dragging the volume makes the part sound: its mute box goes unticked.
    if (slider == vsv && moving) s.partmute[part] = false;
    stateChanges().changed(StateChange::Performance, this);
}

// A setValue that alters its slider emits valueChanged, which sends and stores the kept value; a
// slider already there sends nothing. These changes count as settled, so a mute box unticked by a
// drag stays unticked.
void pcnt::SSCommand1Click() {
    vst->setValue(KeptPartValues.transpose);
    vsv->setValue(KeptPartValues.volume);
    vsd->setValue(KeptPartValues.detune);
    vsf->setValue(KeptPartValues.fxMix);
    vsy->setValue(KeptPartValues.delay);
}

void pcnt::CoxxClick() {
    forms().pcnt.unload();
}

} // namespace velmora
