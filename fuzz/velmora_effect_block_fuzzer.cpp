// The 21-byte effect block, read from a performance or a multiset at any offset: refused unless the
// message holds all of it, and never an effect type outside the effects editor's catalogue.

#include "FuzzSupport.h"
#include "velmora/data/EffectBlock.h"

#include <limits>

using namespace velmora;

// Draws an offset and two effect code bytes from the input and unpacks the rest as the message.
// The type lookup is checked first, so it is tested even when the block is then refused. A block
// that unpacks is applied to fresh settings, whose values must lie in range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    qsizetype offset = 0;
    switch (input.choice(4)) {
    case 0:
        offset = input.byte();
        break;
    case 1:
        // The extra 1 keeps a byte of 0 negative: the offsets run from -1 to -256.
        offset = -qsizetype(input.byte()) - 1;
        break;
    case 2:
        offset = std::numeric_limits<qsizetype>::max() - input.byte();
        break;
    default:
        offset = (qsizetype(input.byte()) << 8 | input.byte());
        break;
    }
    const int extended1 = input.byte(), code1 = input.byte();
    const int type = effectTypeOfCode(code1, extended1);
    fuzz::check(type >= 0 && type < EffectTypeCount, "effectTypeOfCode range");

    const QByteArray message = input.rest();
    const auto block = unpackEffectBlock(message, offset);
    // The block's length is subtracted from the size, because adding it to an offset near the
    // maximum could overflow. For a message shorter than the block the right side is negative, so
    // even offset 0 must be refused.
    const bool holdsBlock = offset >= 0 && offset <= message.size() - EffectBlockNibbleCount;
    fuzz::check(block.has_value() == holdsBlock, "effect block refusal");
    if (!block) return 0;
    fuzz::check(block->EffectBlockLoaded == 1, "loaded flag");

    EffectSettings settings;
    applyEffectBlock(*block, settings);
    fuzz::check(settings.Effect1Type >= 0 && settings.Effect1Type < EffectTypeCount &&
                    settings.Effect2Type >= 0 && settings.Effect2Type < EffectTypeCount,
                "effect type outside the catalogue");
    fuzz::check(settings.Mix3Level >= 0 && settings.Mix3Level <= 15 && settings.Mix4Level >= 0 &&
                    settings.Mix4Level <= 15,
                "mix level nibble");
    fuzz::check(settings.Mix3ModAmount >= -16 && settings.Mix3ModAmount <= 15 &&
                    settings.Mix4ModAmount >= -16 && settings.Mix4ModAmount <= 15,
                "mix amount");
    return 0;
}
