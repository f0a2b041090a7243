// The effects editor's menu "Effect Library": what the editor's controls hold goes into
// EffectEntryValues, from where the library's Add stores it as an entry.

#include "velmora/effects/EffectsEditorWindow.h"

#include "velmora/Forms.h"
#include "velmora/State.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace velmora {

bool exf1::slotShown(int effect, int slot) {
    return side(effect).p[slot]->isVisibleTo(this);
}

// One effect's 21 values. A slot its type does not show gives 999 in each of its fields; a list
// without a selection gives 0. The footswitch is read whatever its panel: 1 when it reads "ON".
std::array<int, 21> exf1::captureEffect(int effect) {
    using namespace EffectEntryField;
    const EffectSide controls = side(effect);
    std::array<int, 21> values{};
    const auto bar = [&](int slot) {
        return slotShown(effect, slot) ? controls.v[slot]->value() : HiddenSlot;
    };
    const auto list = [&](int slot) {
        return slotShown(effect, slot) ? std::max(controls.c[slot]->currentIndex(), 0) : HiddenSlot;
    };
    for (int slot = 0; slot <= 11; ++slot)
        values[static_cast<std::size_t>(slot)] = bar(slot);
    values[BusBar15] = bar(15);
    values[BusBar15 + 1] = bar(16);
    int field = FirstSource;
    for (int slot : {9, 10, 11, 13})
        values[static_cast<std::size_t>(field++)] = list(slot);
    values[BusList] = list(14);
    values[Footswitch] = controls.s12->text() == QLatin1String("ON") ? 1 : 0;
    values[Type] = std::max(controls.type->currentIndex(), 0);
    return values;
}

void exf1::mnuelClick() {
    VelmoraState& s = state();
    EffectEntryValueLists& entry = s.EffectEntryValues;
    entry.effect1 = captureEffect(1);
    entry.effect2 = captureEffect(2);
    // The mix sources are kept as they are: -1 when none is chosen.
    entry.mix = {s.Effects.EffectRoutingParallel,
                 mix3a->value(),
                 mix4a->value(),
                 mx3->value(),
                 mx4->value(),
                 mod3->currentIndex(),
                 mod4->currentIndex()};
    forms().libr->showForm();
}

} // namespace velmora
