/*
 * Builds and runs the window that edits the analog input settings. A control's handler writes its
 * change into the settings bytes in the program state, announces it and sends the matching
 * parameter to the synth. showData goes the other way and fills the controls from those bytes, on
 * opening, on activation and after a file is loaded. The button captions also serve as state: bus
 * and enable clicks and sendAll read them back. The lock ties the two sliders of each pair
 * together and belongs to the window, not to the settings.
 */
#include "velmora/librarian/AnalogInputsWindow.h"

#include "platform/forms/FileDialogSeam.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/AnalogInputSettings.h"
#include "velmora/files/CommonDialog.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/WindowPlacement.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/Message.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr quint8 AnalogFunction = ParameterChangeMessage::AnalogInputFunction;
// Volume, channel, filter and exciter numbers are those of the first input; the second input uses
// the next number, for example 386 for its volume. Buses count up from 389 in the same way.
constexpr int VolumeParameter = 385;
constexpr int ChannelParameter = 387;
constexpr int BusParameter = 389;
constexpr int PresetParameter = 399;
constexpr int FilterParameter = 400;
constexpr int ExciterParameter = 402;
constexpr int DisabledParameter = 404;

// These captions are compared as well as shown: a bus is on when its button reads On, and the
// inputs are enabled when exen reads Enabled. Text set on those buttons must come from these
// constants.
const QString On = QStringLiteral("ON");
const QString AnalogInputsOff = QStringLiteral("OFF");
const QString Enabled = QStringLiteral("Inputs: Enabled");
const QString Disabled = QStringLiteral("Inputs: Disabled");
const QString Unlocked = QStringLiteral("Inputs: Unlocked");
const QString Locked = QStringLiteral("Inputs: Locked");

// The slider pairs' fields, in the order of m_pairs.
const AnalogField* const PairFields[3] = {AnalogVolume, AnalogFilter, AnalogExciter};

const char* const PresetCaptions[8] = {"ALL FX  BUS OFF", "SINGLE",     "STEREO A - B", "STEREO C - D",
                                       "MONO A - B",      "MONO C - D", "PARALLEL 1",   "PARALLEL 2"};

// A reference into the program state, so what is written through it is at once what the rest of
// the program sees.
QByteArray& settings() {
    return state().AnalogInputSettings;
}

void send(int parameter, const QByteArray& value) {
    SendParameterChange(AnalogFunction, parameter, value);
}

QLabel* analogInputsValuePanel(QWidget* parent) {
    auto* label = new QLabel("0", parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(40);
    return label;
}

QSlider* slider(QWidget* parent, int maximum) {
    auto* s = new QSlider(Qt::Vertical, parent);
    s->setRange(0, maximum);
    s->setMinimumHeight(120);
    return s;
}

// A frame of two sliders over their panels, with its heading.
QGroupBox* sliderFrame(QWidget* parent, const QString& title, const QString& heading, QSlider* (&sliders)[2],
                       QLabel* (&panels)[2], int maximum) {
    // Hands the new sliders and panels back through the two arrays; the frame owns the widgets.
    auto* frame = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(heading, frame), 0, 0, 1, 2);
    for (int i = 0; i < 2; ++i) {
        sliders[i] = slider(frame, maximum);
        panels[i] = analogInputsValuePanel(frame);
        grid->addWidget(sliders[i], 1, i, Qt::AlignHCenter);
        grid->addWidget(panels[i], 2, i);
    }
    return frame;
}

} // namespace

adfeat::adfeat() {
    setWindowTitle("Wavestation A/D Expanded Features ");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* sliders = new QHBoxLayout;

    QSlider* pair[2];
    QLabel* panels[2];
    sliders->addWidget(sliderFrame(central, "Input Volume", "Level1    Level 2", pair, panels, 127));
    // The arrays are reused for the next frame, so the pointers have to be copied out before the
    // next sliderFrame call overwrites them.
    avs1 = pair[0], avs2 = pair[1], avp1 = panels[0], avp2 = panels[1];
    sliders->addWidget(sliderFrame(central, "Input Filter", "Input1    Input2", pair, panels, 99));
    ifv1 = pair[0], ifv2 = pair[1], ifp1 = panels[0], ifp2 = panels[1];
    sliders->addWidget(sliderFrame(central, "Exciter", "Input1    Input2", pair, panels, 99));
    iev1 = pair[0], iev2 = pair[1], iep1 = panels[0], iep2 = panels[1];
    layout->addLayout(sliders);

    auto* routing = new QHBoxLayout;
    auto* channels = new QGroupBox("Midi Chn ", central);
    auto* channelGrid = new QGridLayout(channels);
    auto* buses = new QGroupBox("Effects Bus", central);
    auto* busGrid = new QGridLayout(buses);
    busGrid->addWidget(new QLabel("BUS-A   BUS-B    BUS-C    BUS-D", buses), 0, 0, 1, 4);
    for (int input = 0; input < 2; ++input) {
        channelGrid->addWidget(new QLabel(input == 0 ? "ANALOG INPUT 1 -" : "ANALOG INPUT 2 -", channels), input, 0);
        amch[input] = new QComboBox(channels);
        amch[input]->addItem("N");
        for (int channel = 1; channel <= 16; ++channel)
            amch[input]->addItem(QString::number(channel));
        channelGrid->addWidget(amch[input], input, 1);
        // Entry 0 is "N" and entries 1 to 16 are the channels, so the index is itself the value
        // stored and sent: channel 5 is index 5. A negative index means no entry is chosen and is
        // ignored.
        forms::onEntryChosen(amch[input], [this, input](int index) {
            if (index < 0) return;
            setAnalogField(settings(), AnalogChannel[input], index);
            tellSettingsChanged();
            send(ChannelParameter + input, signedValueText(index));
        });
    }
    for (int bus = 0; bus < AnalogBusCount; ++bus) {
        ABUS[bus] = new QPushButton(AnalogInputsOff, buses);
        // Four buses to a row, below the heading in row 0: bus 5 lands in row 2, column 1.
        busGrid->addWidget(ABUS[bus], 1 + bus / 4, bus % 4);
        connect(ABUS[bus], &QPushButton::clicked, this, [this, bus] { busClick(bus); });
    }
    routing->addWidget(channels);
    routing->addWidget(buses);
    layout->addLayout(routing);

    auto* presets = new QGroupBox("Macro Functions", central);
    auto* presetColumn = new QVBoxLayout(presets);
    for (int preset = 0; preset < 8; ++preset) {
        nad[preset] = new QPushButton(PresetCaptions[preset], presets);
        nad[preset]->setCheckable(true);
        presetColumn->addWidget(nad[preset]);
        connect(nad[preset], &QPushButton::clicked, this, [this, preset] { presetClick(preset); });
    }
    auto* commands = new QVBoxLayout;
    exen = new QPushButton(Enabled, central);
    lck = new QPushButton(Unlocked, central);
    exl = new QPushButton("Load from HD", central);
    exs = new QPushButton("Save to HD", central);
    exok = new QPushButton("Exit", central);
    for (QPushButton* button : {exen, lck, exl, exs, exok})
        commands->addWidget(button);
    commands->addStretch();
    auto* lower = new QHBoxLayout;
    lower->addWidget(presets);
    lower->addLayout(commands);
    layout->addLayout(lower);
    connect(exen, &QPushButton::clicked, this, [this] { exenClick(); });
    connect(lck, &QPushButton::clicked, this, [this] {
        m_locked = !m_locked;
        lck->setText(m_locked ? Locked : Unlocked);
    });
    connect(exl, &QPushButton::clicked, this, [this] { exlClick(); });
    connect(exs, &QPushButton::clicked, this, [this] { exsClick(); });
    // Unloading waits until the click has been handled, because the button belongs to the window
    // that goes away.
    connect(exok, &QPushButton::clicked, this, [] { QTimer::singleShot(0, [] { forms().adfeat.unload(); }); });

    adgo = new QLabel("x", central);
    adgo->hide();
    setCentralWidget(central);
    stateChanges().showDataOn(this, *this, StateChange::Global);

    // Filled only now because it copies the slider and panel pointers made above. The last number
    // of each pair is its index in PairFields, and the order must also match the values array in
    // showData.
    m_pairs = {SliderPair{{avs1, avs2}, {avp1, avp2}, {VolumeParameter, VolumeParameter + 1}, 0},
               SliderPair{{ifv1, ifv2}, {ifp1, ifp2}, {FilterParameter, FilterParameter + 1}, 1},
               SliderPair{{iev1, iev2}, {iep1, iep2}, {ExciterParameter, ExciterParameter + 1}, 2}};
    for (const SliderPair& p : m_pairs)
        connectPair(p);
}

void adfeat::connectPair(const SliderPair& pair) {
    for (int input = 0; input < 2; ++input) {
        // The handlers capture the pair by value, so they do not depend on the reference passed
        // in.
        QSlider* s = pair.slider[input];
        // A drag moves in steps and ends on release; a click or a key is a step and an end at once.
        connect(s, &QSlider::valueChanged, this,
                [this, pair, input, s] { sliderMoved(pair, input, true, !s->isSliderDown()); });
        connect(s, &QSlider::sliderReleased, this, [this, pair, input] { sliderMoved(pair, input, false, true); });
    }
}

// `step` says that the value changed, `moveEnded` that the user is done with it. Unlocked, each
// step is shown and stored but only the end is sent: a drag from 10 to 40 sends 40 once, on
// release. Locked, each step of the first slider is stored for both inputs and sent to both.
void adfeat::sliderMoved(const SliderPair& pair, int input, bool step, bool moveEnded) {
    const int value = pair.slider[input]->value();
    if (!m_locked) {
        pair.panel[input]->setText(QString::number(value));
        setAnalogField(settings(), PairFields[pair.field][input], value);
        tellSettingsChanged();
        if (moveEnded) send(pair.parameter[input], plainValueText(value));
        return;
    }
    if (input == 1) { // while locked, input 1 drives both and input 2 does nothing: it stays put
        // Filling from the settings puts the second slider back to its stored value.
        showData();
        return;
    }
    if (step) {
        for (int i = 0; i < 2; ++i) {
            pair.panel[i]->setText(QString::number(value));
            setAnalogField(settings(), PairFields[pair.field][i], value);
        }
        tellSettingsChanged();
        for (int i = 0; i < 2; ++i)
            send(pair.parameter[i], plainValueText(value));
    }
    // This triggers the second slider's handler, which calls showData. Both fields must already
    // hold the new value by then, or the old one would be put back; the step that came before has
    // stored it.
    if (moveEnded) pair.slider[1]->setValue(value); // its own handler stays silent while locked
}

void adfeat::tellSettingsChanged() {
    stateChanges().changed(StateChange::Global, this);
}

// Flag and caption are changed together, as the caption is what tells the user the state.
void adfeat::unlock() {
    m_locked = false;
    lck->setText(Unlocked);
}

void adfeat::onLoad() {
    centreOnScreen(this);
    // Each opening starts unlocked, as each file loaded does.
    unlock();
    showData();
}

void adfeat::onActivate() {
    showData();
}

// The window closes as soon as it loses activation. The unload is deferred so that it does not
// happen inside the handler.
void adfeat::onDeactivate() {
    QTimer::singleShot(0, [] { forms().adfeat.unload(); });
}

void adfeat::showData() {
    const forms::WindowFill filling(this);
    const AnalogInputs inputs = decodeAnalogInputs(settings());
    // In the order of m_pairs, since p indexes both.
    const std::array<int, 2> values[3] = {inputs.volume, inputs.filter, inputs.exciter};
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < 2; ++i) {
            m_pairs[p].slider[i]->setValue(values[p][i]);
            m_pairs[p].panel[i]->setText(QString::number(values[p][i]));
        }
    for (int i = 0; i < 2; ++i)
        amch[i]->setCurrentIndex(inputs.channel[i]);
    for (int bus = 0; bus < AnalogBusCount; ++bus)
        ABUS[bus]->setText(inputs.bus[bus] ? On : AnalogInputsOff);
    exen->setText(inputs.disabled ? Disabled : Enabled);
}

// Sends what the controls show, not the stored bytes, so showData must have run after any change
// to the settings. The routing goes out bus by bus, and no preset number is sent.
void adfeat::sendAll() {
    send(VolumeParameter, plainValueText(avs1->value()));
    send(VolumeParameter + 1, plainValueText(avs2->value()));
    send(ChannelParameter, signedValueText(amch[0]->currentIndex()));
    send(ChannelParameter + 1, signedValueText(amch[1]->currentIndex()));
    for (int bus = 0; bus < AnalogBusCount; ++bus)
        send(BusParameter + bus, ABUS[bus]->text() == On ? "+1" : "+0");
    send(FilterParameter, plainValueText(ifv1->value()));
    send(FilterParameter + 1, plainValueText(ifv2->value()));
    send(ExciterParameter, plainValueText(iev1->value()));
    send(ExciterParameter + 1, plainValueText(iev2->value()));
    // The parameter means disabled, so enabled inputs send "+0".
    send(DisabledParameter, exen->text() == Enabled ? "+0" : "+1");
}

void adfeat::busClick(int bus) {
    // A bus switched by hand no longer has to match a preset, so no preset stays marked.
    for (QPushButton* preset : nad)
        preset->setChecked(false);
    // The caption still holds the state before the click: a button reading OFF is routed now and
    // sends "+1".
    const bool routed = ABUS[bus]->text() != On;
    ABUS[bus]->setText(routed ? On : AnalogInputsOff);
    send(BusParameter + bus, routed ? "+1" : "+0");
    setAnalogBus(settings(), bus, routed);
    tellSettingsChanged();
}

void adfeat::presetClick(int preset) {
    // A checkable button toggles itself when clicked, so a second click on the marked preset would
    // unmark it. Setting all eight keeps exactly the clicked one marked.
    for (int p = 0; p < 8; ++p)
        nad[p]->setChecked(p == preset);
    const auto buses = analogPresetBuses(preset);
    for (int bus = 0; bus < AnalogBusCount; ++bus) {
        ABUS[bus]->setText(buses[bus] ? On : AnalogInputsOff);
        // Kept with the settings too, so a file saved now reloads this routing.
        setAnalogBus(settings(), bus, buses[bus]);
    }
    tellSettingsChanged();
    // The preset number alone is sent, with no message for the single buses.
    send(PresetParameter, signedValueText(preset));
}

void adfeat::exenClick() {
    // Read before the caption changes: Enabled means that this click disables the inputs.
    const bool disable = exen->text() == Enabled;
    exen->setText(disable ? Disabled : Enabled);
    send(DisabledParameter, disable ? "+1" : "+0");
    setAnalogDisabled(settings(), disable);
    tellSettingsChanged();
}

void adfeat::exlClick() {
    const auto opened = openThroughDialog({"wad", "*.wad", "(*.wad) Analog Input |*.wad|", "Load Analog Input Settings"});
    // Without an opened file nothing changes. A file that was chosen but could not be read gives a
    // message and also leaves the settings and the synth as they were.
    if (!opened) return;
    if (!opened->content) {
        ShowMessage(opened->path + "\n" + FileNotReadText, "Velmora");
        return;
    }
    settings() = analogInputsAfterLoad(settings(), *opened->content);
    // The file may hold different values for the two inputs of a pair, so the lock does not carry
    // over. After that the order counts: showData fills the controls, and sendAll reads them.
    unlock();
    tellSettingsChanged();
    showData();
    sendAll();
}

void adfeat::exsClick() {
    // Works on a copy, so saving does not alter the settings in the program state. Data of another
    // length is first passed through analogInputsAfterLoad with empty file content.
    QByteArray held = settings();
    if (held.size() != AnalogInputLength) held = analogInputsAfterLoad(held, {});
    saveThroughDialog({"wad", "*.wad", "(*.wad) A/D Analog |*.wad|", "Save A/D Analog Input Settings "}, held);
}

} // namespace velmora
