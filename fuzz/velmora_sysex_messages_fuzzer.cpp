// The message builders over any stored dump, channel, name and value: every message keeps the
// Wavestation's header, and every byte between F0 and the end is a data byte.

#include "FuzzSupport.h"
#include "velmora/midi/SysexMessages.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    // The bytes are widened to unsigned before the large shifts, so the sign bit can be set too:
    // four bytes of FF give -1. Channels far outside 0 to 15 are thus tried as well.
    const int channel =
        int(quint32(input.byte()) << 24 | quint32(input.byte()) << 16 | input.byte() << 8 | input.byte());
    // Whatever the channel, only the low four bits of the byte may vary.
    const quint8 channelByte = headerChannelByte(channel);
    fuzz::check(channelByte >= 0x30 && channelByte <= 0x3F, "header channel byte");

    const int value =
        int(quint32(input.byte()) << 24 | quint32(input.byte()) << 16 | input.byte() << 8 | input.byte());
    fuzz::check(fuzz::sevenBit(signedValueText(value)) && fuzz::sevenBit(plainValueText(value)),
                "value text");
    const QByteArray address = parameterAddress(ParameterChangeMessage::Function, value);
    fuzz::check(address.size() == 3 && fuzz::sevenBit(address), "parameter address");

    // Up to 39 bytes. Invalid UTF-8 becomes replacement characters, so the name can hold
    // characters that do not fit in seven bits.
    const QString name = QString::fromUtf8(input.take(input.choice(40)));
    const QByteArray nameText = nameValueText(name);
    fuzz::check(nameText.size() == NameValueLength && fuzz::sevenBit(nameText), "name value text");

    const QByteArray message = sysexMessage(channelByte, address, nameText);
    fuzz::check(message.startsWith(QByteArray("\xF0\x42", 2)) &&
                    quint8(message[ChannelByteOffset]) == channelByte &&
                    quint8(message[ModelByteOffset]) == WavestationModel &&
                    message.endsWith(QByteArray("\x00\xF7", 2)),
                "message frame");
    // Leaves out the first and the last byte, F0 and F7, the only two allowed above 7F.
    fuzz::check(fuzz::sevenBit(message.mid(1, message.size() - 2)), "a data byte above 7F");

    const QByteArray stored = input.rest();
    const QByteArray resend = wholeDumpResend(stored, channelByte);
    // Three header bytes, the stored dump from its model byte on, and one closing byte. An empty
    // or very short dump adds nothing, which gives 3 + 0 + 1 = 4.
    fuzz::check(resend.size() == 3 + qMax<qsizetype>(stored.size() - ModelByteOffset, 0) + 1,
                "resend length");
    fuzz::check(resend.startsWith(QByteArray("\xF0\x42", 2)) && quint8(resend[2]) == channelByte,
                "resend header");

    const QString hex = sysexHexText(stored);
    // One comma for each byte, so an empty dump has none.
    fuzz::check(hex.count(QLatin1Char(',')) == stored.size(), "hex text");
    return 0;
}
