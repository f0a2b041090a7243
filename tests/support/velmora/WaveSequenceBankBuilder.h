#pragma once

// Builds wave-sequence bank dumps (function 54) for tests from headers, step slots and their links,
// the way the synthesizer packs them: every data byte as two message bytes, low nibble first, 16-bit
// fields high byte first. Starts from the bank the simulated synthesizer sends (names "Seq 00" ..).

#include <QByteArray>
#include <QList>

namespace wstest {

struct SequenceHeader {
    int firstLink = 0;
    int loopStart = 0; // stored values, steps counted from 0
    int loopEnd = 0;
    int repeat = 0;    // byte 6 whole: bits 0-6 the count, bit 7 the direction
    int startStep = 0;
    int source = 0;
    int amount = 0;    // -128 .. 127
};

struct StepSlot {
    int next = 0;      // link to the next slot
    int waveField = 0; // 12 bits
    int coarse = 0;    // the coarse tune byte, 0 .. 255
    int fine = 0;
    int crossfade = 0;
    int duration = 0;
    int level = 0;
};

class WaveSequenceBankBuilder {
public:
    explicit WaveSequenceBankBuilder(int bankCode = 0, const QList<QByteArray>& names = {}, int channel = 0);

    WaveSequenceBankBuilder& dataByte(int d, int value); // data byte d (from 0): -128 .. 255
    WaveSequenceBankBuilder& dataWord(int d, int value); // 16 bits from data byte d, high byte first
    WaveSequenceBankBuilder& header(int sequence, const SequenceHeader& header);
    WaveSequenceBankBuilder& step(int slot, const StepSlot& step);
    // Slots first, first + 1, .. linked in order, the last ending the list, headed by `sequence`.
    WaveSequenceBankBuilder& chain(int sequence, int first, const QList<StepSlot>& steps);

    QByteArray message() const;

private:
    QByteArray bytes_;
};

} // namespace wstest
