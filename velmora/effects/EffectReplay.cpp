// The library's timed replay: an entry goes to the synthesizer through the editor's own controls,
// one control per 30 ms tick, each sending as if the user had set it.

#include "velmora/effects/EffectsEditorWindow.h"

#include "velmora/State.h"
#include "velmora/midi/PacedSendTimer.h"
#include "velmora/midi/WaitPointer.h"
#include "platform/midi/ProceduresUnderWay.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace velmora {

namespace {

// The send switch's captions (the hidden panel `go`).
const char* const ReplaySwitchOff = "n";
const char* const ReplaySwitchOn = "x";

constexpr int LastEffect1Step = 20;
constexpr int Effect2TypeStep = 21;
constexpr int LastEffect2Step = 41;
constexpr int RoutingStep = 42;
constexpr int EndStep = 49;

// A bar step: a value outside the bar's range is never put in, and such a step only uses its tick.
// A value the bar already holds still runs its handler once, so every step sends.
template <class Handler> void replayBar(QScrollBar* bar, int value, Handler handler) {
    if (value < bar->minimum() || value > bar->maximum()) return;
    if (bar->value() == value)
        handler();
    else
        bar->setValue(value);
}

// A list step likewise: only an entry of the list is selected, and its handler runs once, as for
// the user's pick of it.
template <class Handler> void replayList(QComboBox* list, int value, Handler handler) {
    if (value < 0 || value >= list->count()) return;
    list->setCurrentIndex(value);
    handler();
}

bool isEffectType(int type) {
    return type >= 0 && type < EffectTypeCount;
}

} // namespace

void exf1::setReplayTick(int milliseconds) {
    Timer1->setInterval(milliseconds);
}

void exf1::flipDoch() {
    doch->setText(doch->text() == QLatin1String("x") ? "y" : "x");
    dochChange();
}

void exf1::dochChange() {
    const EffectEntryValueLists& entry = state().EffectEntryValues;
    const int type1 = entry.effect1[EffectEntryField::Type];
    // An entry from a damaged file whose types are no types starts nothing.
    if (!isEffectType(type1) || !isEffectType(entry.effect2[EffectEntryField::Type])) {
        EndEffectReplay();
        return;
    }
    setSwitch(ReplaySwitchOff);
    fx1->setCurrentIndex(-1);
    fx2->setCurrentIndex(-1);
    m_ownShown.effect2TypeAwaitsReplay = true;
    setSwitch(ReplaySwitchOn);
    // The whole type choice runs, also for the type shown before.
    fx1->setCurrentIndex(type1);
    fxClick(1);
    EffectReplayStep = 0;
    // A port control waits for the replay's last step: the synthesizer gets the whole entry.
    static MidiioLib::TimedProcedure replay;
    replay.runsOn(Timer1);
    m_replayPacing->start();
}

// Steps 1 .. 20 of one effect: the bars of slots 0 .. 8, the amounts of 9 .. 11, the bus bars 15
// and 16, the lists of slots 9, 10, 11, 13 and 14, the footswitch. A slot its type hides is skipped.
void exf1::replayEffectStep(int effect, int step, const std::array<int, 21>& values) {
    const EffectSide controls = side(effect);
    const int value = values[static_cast<std::size_t>(step - 1)];
    if (step <= 12) {
        const int slot = step - 1;
        if (slotShown(effect, slot))
            replayBar(controls.v[slot], value, [&] { slotScrollChange(effect, slot); });
    } else if (step <= 14) {
        const int slot = step == 13 ? 15 : 16;
        if (slotShown(effect, slot))
            replayBar(controls.v[slot], value, [&] { busScrollChange(effect, slot); });
    } else if (step <= 19) {
        constexpr int listSlots[] = {9, 10, 11, 13, 14};
        const int slot = listSlots[step - 15];
        if (slotShown(effect, slot))
            replayList(controls.c[slot], value, [&] { slotListClick(effect, slot); });
    } else if (slotShown(effect, 12)) {
        // The footswitch's click would toggle it: the step sets and sends it itself, also when it
        // already reads what the entry says.
        const bool on = value == 1;
        controls.s12->setText(on ? "ON" : "OFF");
        sendEffectParameter(effect, EffectControl::Slot12Switch, on ? "+1" : "+0");
        storeEffectValue(effect, EffectControl::Slot12Switch, on ? 1 : 0);
    }
}

void exf1::EffectReplay() {
    setSwitch(ReplaySwitchOn);
    const int step = ++EffectReplayStep;
    VelmoraState& s = state();
    const EffectEntryValueLists& entry = s.EffectEntryValues;
    if (step <= LastEffect1Step) {
        replayEffectStep(1, step, entry.effect1);
    } else if (step == Effect2TypeStep) {
        replayList(fx2, entry.effect2[EffectEntryField::Type], [&] { fxClick(2); });
    } else if (step <= LastEffect2Step) {
        replayEffectStep(2, step - Effect2TypeStep, entry.effect2);
    } else if (step == RoutingStep) {
        const int parallel = entry.mix[EffectEntryMix::Routing];
        const int now = s.Effects.EffectRoutingParallel;
        if ((now == 0 && parallel == 1) || (now == 1 && parallel == 0)) Command3D2Click();
    } else if (step < EndStep) {
        // 43 .. 48: both levels, both amounts, both sources; they always run, so the entry's values
        // overwrite what a routing change reset.
        switch (step - RoutingStep) {
        case EffectEntryMix::Mix3Level:
            replayBar(mix3a, entry.mix[EffectEntryMix::Mix3Level], [&] { mixLevelChange(3); });
            break;
        case EffectEntryMix::Mix4Level:
            replayBar(mix4a, entry.mix[EffectEntryMix::Mix4Level], [&] { mixLevelChange(4); });
            break;
        case EffectEntryMix::Mix3Amount:
            replayBar(mx3, entry.mix[EffectEntryMix::Mix3Amount], [&] { mxChange(3); });
            break;
        case EffectEntryMix::Mix4Amount:
            replayBar(mx4, entry.mix[EffectEntryMix::Mix4Amount], [&] { mxChange(4); });
            break;
        case EffectEntryMix::Mix3Source:
            replayList(mod3, entry.mix[EffectEntryMix::Mix3Source], [&] { modClick(3); });
            break;
        default:
            replayList(mod4, entry.mix[EffectEntryMix::Mix4Source], [&] { modClick(4); });
            break;
        }
    } else {
        EndEffectReplay();
    }
}

void exf1::EndEffectReplay() {
    Timer1->stop();
    EffectReplayStep = 0;
    showDefaultPointer();
}

} // namespace velmora
