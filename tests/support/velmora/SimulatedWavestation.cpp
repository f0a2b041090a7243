#include "support/velmora/SimulatedWavestation.h"

#include "support/velmora/WsDumpBuilder.h"

namespace wstest {

namespace {

constexpr int HeaderLength = 6; // F0 42 3n 28 function bank
constexpr int PatchBankLength = 29828;
constexpr int PerformanceBankLength = 18108;
constexpr int WaveSequenceBankLength = 17576;

// Puts data byte `value` as two nibbles, low first, at message offset `at`.
void putByte(QByteArray& message, qsizetype at, int value) {
    message[at] = char(value & 0x0F);
    message[at + 1] = char((value >> 4) & 0x0F);
}

void putName(QByteArray& message, qsizetype at, const QByteArray& name, int length) {
    for (int c = 0; c < length; ++c)
        putByte(message, at + 2 * c, c < name.size() ? quint8(name[c]) : ' ');
}

QByteArray emptyBank(int function, int bankCode, int channel, int length) {
    QByteArray message(length, '\0');
    message[0] = char(0xF0);
    message[1] = char(0x42);
    message[2] = char(0x30 + (channel & 0x0F));
    message[3] = char(0x28);
    message[4] = char(function);
    message[5] = char(bankCode);
    message[length - 1] = char(0xF7);
    return message;
}

void finish(QByteArray& message) {
    int sum = 0;
    for (qsizetype i = HeaderLength; i < message.size() - 2; ++i)
        sum += quint8(message[i]);
    message[message.size() - 2] = char(sum % 128);
}

QByteArray nameOf(const QList<QByteArray>& names, int item, const char* prefix) {
    if (item < names.size()) return names[item];
    return QByteArray(prefix) + ' ' + QByteArray::number(item).rightJustified(2, '0');
}

QByteArray itemBank(int function, int bankCode, int channel, int length, int items, int itemLength,
                    const QList<QByteArray>& names, const char* prefix) {
    QByteArray message = emptyBank(function, bankCode, channel, length);
    for (int item = 0; item < items; ++item)
        putName(message, HeaderLength + qsizetype(itemLength) * item, nameOf(names, item, prefix), 16);
    finish(message);
    return message;
}

} // namespace

QByteArray patchBankDump(int bankCode, const QList<QByteArray>& names, int channel) {
    return itemBank(0x4C, bankCode, channel, PatchBankLength, 35, 852, names, "Patch");
}

QByteArray performanceBankDump(int bankCode, const QList<QByteArray>& names, int channel) {
    return itemBank(0x4D, bankCode, channel, PerformanceBankLength, 50, 362, names, "Perf");
}

QByteArray waveSequenceBankDump(int bankCode, const QList<QByteArray>& names, int channel) {
    QByteArray message = emptyBank(0x54, bankCode, channel, WaveSequenceBankLength);
    constexpr int NamesDataByte = 8528;
    for (int sequence = 0; sequence < 32; ++sequence)
        putName(message, HeaderLength + 2 * qsizetype(NamesDataByte + 8 * sequence),
                nameOf(names, sequence, "Seq"), 8);
    finish(message);
    return message;
}

QByteArray deviceInquiryReply(int channel) {
    return bytes(
        {0xF0, 0x7E, channel, 0x06, 0x02, 0x42, 0x28, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7});
}

QByteArray statusReply(int function, int channel) {
    return bytes({0xF0, 0x42, 0x30 + (channel & 0x0F), 0x28, function, 0xF7});
}

SimulatedWavestation::SimulatedWavestation(std::shared_ptr<MidiioLib::VirtualMidiDevice> device, int channel)
    : globalChannel(channel), m_device(std::move(device)),
      m_waveSequences([this](int bankCode) { return replyTo(QByteArray(1, char(0x0C)) + char(bankCode)); }) {
    m_device->setOnReceive([this](const QByteArray& message) { onReceive(message); });
}

SimulatedWavestation::~SimulatedWavestation() {
    m_device->setOnReceive({});
}

void SimulatedWavestation::setReply(const QByteArray& requestOperands, const QByteArray& reply) {
    m_replies.insert(requestOperands, reply);
}

QList<QByteArray> SimulatedWavestation::received() const {
    QList<QByteArray> sysex;
    for (const QByteArray& message : m_device->received())
        if (message.startsWith(char(0xF0))) sysex.append(message);
    return sysex;
}

void SimulatedWavestation::onReceive(const QByteArray& message) {
    if (message.size() < 6 || quint8(message[0]) != 0xF0) return;
    if (message == bytes({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7})) {
        if (answering) m_device->sendToProgram(deviceInquiryReply(globalChannel));
        return;
    }
    if (quint8(message[1]) != 0x42 || quint8(message[2]) != 0x30 + globalChannel || message[3] != 0x28)
        return;
    // The operands end with the sender's 00 F7.
    if (!message.endsWith(bytes({0x00, 0xF7}))) return;
    const QByteArray operands = message.mid(4, message.size() - 6);
    m_waveSequences.receive(operands);
    if (!answering) return;
    const QByteArray reply = replyTo(operands);
    if (!reply.isEmpty()) m_device->sendToProgram(reply);
}

QByteArray SimulatedWavestation::replyTo(const QByteArray& operands) const {
    if (m_replies.contains(operands)) return m_replies.value(operands);
    if (operands.isEmpty()) return {};
    const int function = quint8(operands[0]);
    const int bank = operands.size() > 1 ? quint8(operands[1]) : 0;
    const int number = operands.size() > 2 ? quint8(operands[2]) : 0;
    switch (function) {
    case 0x10:
        return WsDumpBuilder::patch(bank, number, globalChannel)
            .name("Patch " + QByteArray::number(bank) + "-" + QByteArray::number(number))
            .message();
    case 0x19:
        return WsDumpBuilder::performance(bank, number, globalChannel)
            .name("Perf " + QByteArray::number(bank) + "-" + QByteArray::number(number))
            .message();
    case 0x1C:
        return patchBankDump(bank, {}, globalChannel);
    case 0x1D:
        return performanceBankDump(bank, {}, globalChannel);
    case 0x0C:
        return waveSequenceBankDump(bank, {}, globalChannel);
    case 0x11:
    case 0x1A:
        return statusReply(writeReply, globalChannel);
    default:
        return {};
    }
}

} // namespace wstest
