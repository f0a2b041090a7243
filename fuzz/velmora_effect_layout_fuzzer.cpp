// The effects editor's layouts of any effect block with any type on both effects: an activation
// sends nothing, a type pick sends only the edited effect (266) and the type (258 / 259), and no
// list's selection lies outside its entries.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "VelmoraSession.h"
#include "velmora/Forms.h"
#include "velmora/data/EffectBlock.h"
#include "velmora/data/EffectCatalogue.h"
#include "velmora/effects/EffectsEditorWindow.h"

#include <QComboBox>
#include <QScrollBar>

using namespace velmora;

namespace {

// Past the types of the list, as a block's code could once give them.
constexpr int TypeChoices = 64;
constexpr int MaximumPicks = 8;

QList<QByteArray> sent() {
    const QList<QByteArray> messages = fuzz::virtualMidi()->defaultOutput()->received();
    fuzz::virtualMidi()->defaultOutput()->clearReceived();
    return messages;
}

void checkControls(exf1& window) {
    for (const QComboBox* list : window.findChildren<QComboBox*>())
        fuzz::check(list->currentIndex() >= -1 && list->currentIndex() < list->count(),
                    "list index outside its items");
    for (const QScrollBar* bar : window.findChildren<QScrollBar*>())
        fuzz::check(bar->value() >= bar->minimum() && bar->value() <= bar->maximum(),
                    "scroll value outside its range");
}

// A type pick's messages: 266, then 258 or 259; F0 42 30 28 41 <low> 02 <value> 00 F7.
bool isTypePickMessage(const QByteArray& message) {
    static const QByteArray parameterChange = QByteArray::fromHex("f042302841");
    if (!message.startsWith(parameterChange) || message.size() < 8 || message.at(6) != 2) return false;
    const char low = message.at(5);
    return low == 0x0A || low == 0x02 || low == 0x03;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startVelmora();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    VelmoraState& s = fuzz::freshVelmoraState();
    velmora::forms().md.get(); // opens the default output, which records what is sent
    const int type1 = input.choice(TypeChoices);
    const int type2 = input.choice(TypeChoices);
    const int picks = input.choice(MaximumPicks + 1);
    std::vector<std::pair<int, int>> typePicks;
    for (int k = 0; k < picks; ++k)
        typePicks.emplace_back(input.flag() ? 2 : 1, input.choice(EffectTypeCount));
    const QByteArray block = input.rest();
    const auto unpacked = unpackEffectBlock(block, 0);
    if (unpacked) {
        s.UnpackedEffects = *unpacked;
        applyEffectBlock(s.UnpackedEffects, s.Effects);
    }
    s.Effects.Effect1Type = type1;
    s.Effects.Effect2Type = type2;
    // Decoded as where a block arrives, by the types it then has.
    if (unpacked) decodeEffectSlotValues(s.UnpackedEffects, s.Effects, s.Effect1Values, s.Effect2Values);
    addressEffectSlots(s.Effects, s.Effect1Addresses, s.Effect2Addresses);
    fuzz::check(s.UnpackedEffects.EffectBlockLoaded == 0, "the block was left to decode again");
    const EffectSlotValues decoded1 = s.Effect1Values;
    const EffectSlotValues decoded2 = s.Effect2Values;

    exf1& window = *velmora::forms().exf1.get();
    sent();
    window.showForm();
    fuzz::check(sent().isEmpty(), "an activation sent");
    fuzz::check(s.Effect1Values == decoded1 && s.Effect2Values == decoded2, "an activation changed the slot values");
    checkControls(window);

    for (const auto& [effect, type] : typePicks) {
        QComboBox* list = effect == 2 ? window.fx2 : window.fx1;
        fuzz::pickEntry(list, type);
        for (const QByteArray& message : sent())
            fuzz::check(isTypePickMessage(message), "a type pick sent more than the effect and its type");
        checkControls(window);
        fuzz::check(window.go->text() == "x", "a type pick left sending off");
    }

    window.hideForm();
    window.showForm();
    fuzz::check(sent().isEmpty(), "a second activation sent");
    checkControls(window);
    window.hideForm();
    fuzz::settleEvents();
    return 0;
}
