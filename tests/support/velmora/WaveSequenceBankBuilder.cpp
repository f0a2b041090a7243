/*
 * Edits a wave-sequence bank dump in place and hands out copies with a fresh checksum. Every
 * setter ends in dataByte(), which splits a value over two message bytes, and returns the builder
 * so that calls can be chained. Edits leave the checksum in the held bytes as it was, so read the
 * result through message().
 */
#include "support/velmora/WaveSequenceBankBuilder.h"

#include "support/velmora/SimulatedWavestation.h"

namespace wstest {

WaveSequenceBankBuilder::WaveSequenceBankBuilder(int bankCode, const QList<QByteArray>& names, int channel)
    : bytes_(waveSequenceBankDump(bankCode, names, channel)) {}

// The mask makes negative values two's complement: -128 becomes 80 and is stored as 00 08.
WaveSequenceBankBuilder& WaveSequenceBankBuilder::dataByte(int d, int value) {
    const int b = value & 0xFF;
    bytes_[6 + 2 * d] = char(b & 0x0F);
    bytes_[7 + 2 * d] = char(b >> 4);
    return *this;
}

WaveSequenceBankBuilder& WaveSequenceBankBuilder::dataWord(int d, int value) {
    dataByte(d, (value >> 8) & 0xFF);
    return dataByte(d + 1, value & 0xFF);
}

WaveSequenceBankBuilder& WaveSequenceBankBuilder::header(int sequence, const SequenceHeader& h) {
    const int d = 16 * sequence;
    dataWord(d, h.firstLink);
    dataByte(d + 4, h.loopStart);
    dataByte(d + 5, h.loopEnd);
    dataByte(d + 6, h.repeat);
    dataByte(d + 7, h.startStep);
    dataByte(d + 8, h.source);
    return dataByte(d + 9, h.amount);
}

// The 512 skips 32 headers of 16 data bytes, so slot 2 starts at data byte 544, message offset
// 1094.
WaveSequenceBankBuilder& WaveSequenceBankBuilder::step(int slot, const StepSlot& s) {
    const int d = 512 + 16 * slot;
    dataWord(d, s.next);
    dataByte(d + 6, (s.waveField >> 8) & 0x0F);
    dataByte(d + 7, s.waveField & 0xFF);
    dataByte(d + 8, s.coarse);
    dataByte(d + 9, s.fine);
    dataWord(d + 10, s.crossfade);
    dataWord(d + 12, s.duration);
    return dataByte(d + 14, s.level);
}

// Writes a whole new header, so loop or repeat values set earlier for this sequence return to 0.
WaveSequenceBankBuilder& WaveSequenceBankBuilder::chain(int sequence, int first, const QList<StepSlot>& steps) {
    SequenceHeader h;
    h.firstLink = steps.isEmpty() ? 0 : first;
    header(sequence, h);
    for (int k = 0; k < steps.size(); ++k) {
        StepSlot s = steps[k];
        // Any link given in the step is replaced: three steps from slot 10 link to 11, 12 and 0.
        s.next = k + 1 < steps.size() ? first + k + 1 : 0;
        step(first + k, s);
    }
    return *this;
}

QByteArray WaveSequenceBankBuilder::message() const {
    QByteArray message = bytes_;
    int sum = 0;
    for (qsizetype i = 6; i < message.size() - 2; ++i)
        sum += quint8(message[i]);
    message[message.size() - 2] = char(sum % 128);
    return message;
}

} // namespace wstest
