/*
 * Shows one song setup parameter for all 16 channels as vertical sliders, with the value in a
 * panel below each. The row of Combo1 is the parameter's index in X3SongSetupParameters, and with
 * no row chosen showing, sending and resetting return early. A moved slider is sent, stored in the
 * program-wide SongSetupChannels and announced as a SongSetup change. Values come back the other
 * way through showData, which fills the sliders from that same store.
 */
#include "halvane/library/SongSetupSliders.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/editors/ProgramPopups.h"
#include "halvane/midi/SongSetupMessages.h"
#include "halvane/midi/X3Gate.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/WaitCursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace halvane {

namespace {

constexpr int kSliderHeight = 160;
constexpr int kSongSetupSlidersLabelWidth = 34;

// The list row and the table index agree because the constructor adds the names in table order.
// With nothing chosen currentIndex is -1, which gives null here, so callers must test the result.
const X3SongSetupParameter* chosen(const QComboBox* list) {
    const int p = list->currentIndex();
    if (p < 0 || p >= kSongSetupParameterCount) return nullptr;
    return &X3SongSetupParameters()[std::size_t(p)];
}

} // namespace

// Lays out one grid column per channel: number in row 0, slider in row 1, value panel in row 2.
// Index 9, for instance, is headed "10" and uses VS[9] and InsVol[9].
Chn16::Chn16() {
    setWindowTitle(QStringLiteral("Level"));
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 6);
    Combo1 = new QComboBox(central);
    for (const X3SongSetupParameter& parameter : X3SongSetupParameters())
        Combo1->addItem(QLatin1String(parameter.name));
    // Qt makes the first entry current when it is added to an empty list; this undoes that, so no
    // parameter is chosen until a key or the user picks one.
    Combo1->setCurrentIndex(-1);
    outer->addWidget(Combo1, 0, Qt::AlignLeft);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2);
    for (int ch = 0; ch < kSongSetupChannelCount; ++ch) {
        const std::size_t i = std::size_t(ch);
        grid->addWidget(new QLabel(QString::number(ch + 1), central), 0, ch, Qt::AlignHCenter);
        QSlider* slider = new QSlider(Qt::Vertical, central);
        slider->setRange(0, kSongSetupValueMaximum);
        slider->setFixedHeight(kSliderHeight);
        // Connected after the range is set, so that building the slider cannot send anything.
        connect(slider, &QSlider::valueChanged, this, [this, ch] { SendSongSetupSlider(ch); });
        VS[i] = slider;
        grid->addWidget(slider, 1, ch, Qt::AlignHCenter);
        auto* label = new X3ClickPanel(QString(), central);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setFixedWidth(kSongSetupSlidersLabelWidth);
        label->setAlignment(Qt::AlignCenter);
        // The click acts on the slider alone; a value it changes there is sent and stored through
        // the valueChanged connection above.
        connect(label, &X3ClickPanel::clicked, this, [this, i] { CycleSliderValue(VS[i]); });
        InsVol[i] = label;
        grid->addWidget(label, 2, ch);
    }
    outer->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    SSCommand1 = new QPushButton(QStringLiteral("Reset"), central);
    SSCommand2 = new QPushButton(QStringLiteral("Reset All"), central);
    buttons->addWidget(SSCommand1);
    buttons->addWidget(SSCommand2);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    setCentralWidget(central);

    // Choosing the parameter shown again reads back its values, which the song setup may change.
    forms::onEntryChosen(Combo1, [this](int) { ShowSongSetupParameter(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { ResetSongSetupParameter(); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { ResetAllSongSetupParameters(); });
}

// The key is stored before the window is shown, because onActivate reads Combo1Tag to find the
// parameter.
void Chn16::showFor(const QString& key) {
    Combo1Tag = key;
    showForm();
}

void Chn16::onLoad() {
    stateChanges().showDataOn(this, *this, X3StateChange::SongSetup);
}

void Chn16::onActivate() {
    // Clearing first means that a key without a parameter leaves the list empty instead of on an
    // earlier choice.
    Combo1->setCurrentIndex(-1);
    if (const std::optional<int> p = X3SongSetupParameterOfKey(Combo1Tag)) {
        Combo1->setCurrentIndex(*p);
        ShowSongSetupParameter();
    }
}

void Chn16::ShowSongSetupParameter() {
    const X3SongSetupParameter* parameter = chosen(Combo1);
    if (!parameter) return;
    // The tag follows the user's choice, so the next activation returns to the same parameter.
    Combo1Tag = QLatin1String(parameter->key);
    showData();
}

void Chn16::showData() {
    const X3SongSetupParameter* parameter = chosen(Combo1);
    if (!parameter) return;
    const HalvaneState& s = state();
    // Held while the sliders are set, so that filling them with stored values is not taken for the
    // user moving them.
    const forms::WindowFill filling(this);
    for (int ch = 0; ch < kSongSetupChannelCount; ++ch) {
        const std::size_t i = std::size_t(ch);
        // The table entry carries a pointer to the member, so one loop reads whichever controller
        // is chosen.
        const int value = s.SongSetupChannels[i].*parameter->field;
        VS[i]->setRange(0, kSongSetupValueMaximum);
        VS[i]->setValue(value);
        InsVol[i]->setText(X3SongSetupValueText(parameter->format, value));
    }
    setWindowTitle(QLatin1String(parameter->name));
    SSCommand1->setText(QStringLiteral("Reset ") + QLatin1String(parameter->key));
}

void Chn16::SendSongSetupSlider(int channel) {
    const X3SongSetupParameter* parameter = chosen(Combo1);
    HalvaneState& s = state();
    if (!parameter) return;
    const std::size_t i = std::size_t(channel);
    const int value = VS[i]->value();
    // The list row serves as the parameter number of the message, another reason to keep the list
    // in table order.
    X3SendChannelMessage(X3SongSetupControllerMessage(channel, Combo1->currentIndex(), value),
                         X3Sender::SongSetup);
    const QString text = X3SongSetupValueText(parameter->format, value);
    InsVol[i]->setText(text);
    s.SongSetupChannels[i].*parameter->field = value;
    // The song setup shows the value.
    stateChanges().changed(X3StateChange::SongSetup, this);
}

// Every channel is sent, also where the slider already holds the reset value: a reset promises the
// X3 the value on all 16 channels, and a slider set to its own value reports no change.
void Chn16::ResetSongSetupParameter() {
    const X3SongSetupParameter* parameter = chosen(Combo1);
    if (!parameter) return;
    const forms::WaitCursor busy;
    for (int ch = 0; ch < kSongSetupChannelCount; ++ch) {
        QSlider* slider = VS[std::size_t(ch)];
        // Both branches lead to one SendSongSetupSlider per channel: directly when the value is
        // already right, otherwise through valueChanged.
        if (slider->value() == parameter->resetValue)
            SendSongSetupSlider(ch);
        else
            slider->setValue(parameter->resetValue);
    }
}

void Chn16::ResetAllSongSetupParameters() {
    Combo1->setCurrentIndex(-1);
    for (int p = 0; p < kSongSetupParameterCount; ++p) {
        Combo1->setCurrentIndex(p);
        // Brings Combo1Tag, the title, the button caption and the sliders to parameter p before
        // its 16 channels are reset.
        ShowSongSetupParameter();
        ResetSongSetupParameter();
    }
}

} // namespace halvane
