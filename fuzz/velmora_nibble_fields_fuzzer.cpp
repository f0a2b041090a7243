// The field readers every Wavestation dump decoder is built on. Over any message and at any offset,
// a reader stays inside the length it was made for and its value inside its field's range.

#include "FuzzSupport.h"
#include "velmora/data/NibblePacking.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const quint8 a = input.byte(), b = input.byte(), c = input.byte(), d = input.byte();
    const int digits = input.choice(9) - 1; // -1 .. 7: outside the 1 .. 6 the function takes too
    const int value = lastHexDigits({a, b, c, d}, digits);
    const int keptDigits = digits < 1 ? 1 : digits > 6 ? 6 : digits;
    fuzz::check(value >= 0 && value < (1 << (4 * keptDigits)), "lastHexDigits range");

    const qsizetype length = input.byte() | (input.byte() << 8);
    const QByteArray message = input.rest();
    const auto fields = NibbleFields::over(message, length);
    fuzz::check(fields.has_value() == (message.size() >= length), "NibbleFields refusal");
    if (!fields) return 0;

    for (qsizetype at = -6; at <= length + 6; ++at) {
        const bool nibbleInside = at >= 0 && at < length;
        const int nibble = fields->nibble(at);
        fuzz::check(nibble >= 0 && nibble <= 15 && (nibbleInside || nibble == 0), "nibble");
        const int raw = fields->rawByte(at);
        fuzz::check(raw >= 0 && raw <= 255 && (nibbleInside || raw == 0), "rawByte");
        const int byteField = fields->byteField(at);
        fuzz::check(byteField >= 0 && byteField <= 255, "byteField range");
        const int signedField = fields->signedByteField(at);
        fuzz::check(signedField >= -128 && signedField <= 127, "signedByteField range");
        const int word = fields->word(at);
        fuzz::check(word >= -32768 && word <= 32767, "word range");
    }
    for (int count : {-1, 0, 1, 16}) {
        const QString name = fields->name(length - 4, count);
        fuzz::check(name.size() == (count > 0 ? count : 0), "name length");
    }
    return 0;
}
