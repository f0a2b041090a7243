// Any 29 bytes as an effect block, in each edit mode: decoding and encoding never read past the
// block, the encoding is always 29 bytes, one round normalises (decoding the encoding gives the
// same model), and every parameter change the model can send carries only data bytes.

#include "FuzzSupport.h"
#include "halvane/data/EffectBlock.h"
#include "halvane/midi/X3EffectMessages.h"
#include "halvane/midi/X3Messages.h"

using namespace halvane;

namespace {

bool sameSettings(const X3EffectSettings& a, const X3EffectSettings& b) {
    return a.FxType == b.FxType && a.FxOn == b.FxOn && a.Placement == b.Placement &&
           a.MixValues == b.MixValues;
}

bool onlyDataBytes(const QByteArray& message) {
    for (qsizetype i = 1; i + 1 < message.size(); ++i)
        if (quint8(message[i]) > 0x7F) return false;
    return message.size() == 10 && quint8(message[0]) == 0xF0 && quint8(message[9]) == 0xF7;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const int editMode = input.choice(4) - 1; // none, program, combination, multi
    const QByteArray block = input.take(X3EffectBlock::Length);

    X3EffectSlots model;
    X3EffectSettings settings;
    const bool decoded = X3DecodeEffectBlock(block, model, settings);
    fuzz::check(decoded == (block.size() == X3EffectBlock::Length), "decoded a block of the wrong length");
    const QByteArray encoded = X3EncodeEffectBlock(model, settings);
    fuzz::check(encoded.size() == X3EffectBlock::Length, "the encoding is not 29 bytes");
    if (!decoded) return 0; // a model never decoded into is not yet normalised

    X3EffectSlots again;
    X3EffectSettings againSettings;
    fuzz::check(X3DecodeEffectBlock(encoded, again, againSettings), "the encoding does not decode");
    fuzz::check(again == model && sameSettings(againSettings, settings), "one round does not normalise");
    fuzz::check(X3EncodeEffectBlock(again, againSettings) == encoded, "a second round changes the block");

    for (const X3EffectProcessor& processor : model.fx) {
        for (const X3EffectSlot& slot : processor.slot) {
            fuzz::check(slot.value >= std::min(slot.minimum, slot.maximum) &&
                            slot.value <= std::max(slot.minimum, slot.maximum),
                        "a slot outside its range");
            fuzz::check(onlyDataBytes(X3EffectParameterMessage(0, editMode, slot.number, slot.value)),
                        "a parameter change with a status byte inside");
        }
        fuzz::check(onlyDataBytes(X3EffectParameterMessage(15, editMode, processor.modAmountNumber,
                                                           processor.modAmount)),
                    "a modulation amount with a status byte inside");
    }
    return 0;
}
