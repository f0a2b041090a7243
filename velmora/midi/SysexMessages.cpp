/*
 * Builds outgoing messages and their value texts from the arguments alone, sharing no state. For a
 * parameter change, parameterAddress and one of the value texts give the two parts that
 * sysexMessage then wraps in header and ending.
 */
#include "velmora/midi/SysexMessages.h"

namespace velmora {

QByteArray DeviceInquiry::message() {
    return QByteArray::fromHex("F07E7F0601F7");
}

uint8_t headerChannelByte(int channel) {
    return uint8_t(0x30 | (channel & 0x0F));
}

QByteArray sysexMessage(uint8_t channelByte, const QByteArray& functionBytes, const QByteArray& dataBytes) {
    QByteArray message;
    message.reserve(6 + functionBytes.size() + dataBytes.size());
    message.append(char(SysexStart))
        .append(char(KorgId))
        .append(char(channelByte))
        .append(char(WavestationModel));
    message.append(functionBytes).append(dataBytes);
    message.append('\0').append(char(SysexEnd));
    return message;
}

QByteArray wholeDumpResend(const QByteArray& stored, uint8_t channelByte) {
    QByteArray message;
    message.append(char(SysexStart)).append(char(KorgId)).append(char(channelByte));
    message.append(stored.mid(ModelByteOffset));
    message.append(char(0x7F));
    return message;
}

QByteArray parameterAddress(uint8_t function, int parameter) {
    QByteArray address;
    // Parameter 300 gives 2C 02: its low seven bits are 44, and 300 >> 7 is 2. Bits above the
    // fourteenth are dropped.
    address.append(char(function)).append(char(parameter & 0x7F)).append(char((parameter >> 7) & 0x7F));
    return address;
}

QByteArray signedValueText(int value) {
    return value >= 0 ? "+" + QByteArray::number(value) : QByteArray::number(value);
}

QByteArray plainValueText(int value) {
    return QByteArray::number(value);
}

QString nameAsSent(const QString& name) {
    QString sent = name;
    for (QChar& c : sent)
        if (c.unicode() >= 0x80) c = u'?';
    return sent;
}

QByteArray nameValueText(const QString& name) {
    // The replacement is one for one, so a name cut to 15 characters keeps that length, and
    // toLatin1 meets only ASCII.
    return nameAsSent(name.left(NameValueLength)).toLatin1().leftJustified(NameValueLength, ' ');
}

QString sysexHexText(const QByteArray& message) {
    QString text;
    // Through uint8_t, F0 reads as 240 even where char is signed.
    for (const char byte : message)
        text += QString::number(uint8_t(byte), 16).toUpper() + ',';
    return text;
}

} // namespace velmora
