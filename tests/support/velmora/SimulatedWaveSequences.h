#pragma once

// The wave-sequence memory of the simulated Wavestation, kept from the messages it receives alone:
// the sequence selected for editing (bank 176, number 175), the step selected (178), and every step
// value, loop value and step command applied to them as the synthesizer applies them. A bank's
// sequences are read from its dump the first time one of them is selected; later edits change the
// memory, not that dump. Tests compare it with what the editor shows after a user's actions.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

namespace wstest {

struct SimulatedStep {
    int wave = 0; // the WaveNumber; 0 where no message named it (an inserted or reset step)
    int level = 99;
    int duration = 24;
    int crossfade = 24;
    int semitone = 0;
    int fine = 0;
    bool operator==(const SimulatedStep&) const = default;
};

struct SimulatedSequence {
    QList<SimulatedStep> steps;
    int loopStart = 1; // steps counted from 1, as the parameters carry them
    int loopEnd = 1;
    int startStep = 1;
    int repeat = 0;
    bool backForward = false;
    int source = 0;
    int amount = 0;
    bool operator==(const SimulatedSequence&) const = default;
};

// The sequences of a function-54 dump, read by the dump's layout: headers, linked step slots, the
// extended-wave rule. Nothing for a message that is no whole dump.
std::optional<QList<SimulatedSequence>> sequencesOfBankDump(const QByteArray& dump);

class SimulatedWaveSequences {
public:
    // Gives the dump the synthesizer holds for a bank code.
    using BankSource = std::function<QByteArray(int bankCode)>;
    explicit SimulatedWaveSequences(BankSource banks);

    // One System Exclusive message's operands: function, parameter low and high bits, value text
    // (the header and the final 00 F7 taken off). Anything but a wave-sequence parameter or command
    // is ignored.
    void receive(const QByteArray& operands);

    // Whether the operands are a value or step command of the sequence selected (not a select): what
    // changes a sequence where the synthesizer hears it.
    static bool isEdit(const QByteArray& operands);
    // Whether the operands are a step command: insert, delete or reset.
    static bool isStepCommand(const QByteArray& operands);

    // The synthesizer took a whole bank: its sequences are read from its dump again when next selected.
    void bankReplaced(int bankCode) { m_memory.remove(bankCode); }
    // The bank's dump with the edits made in its sequences since it was read packed into it, as the
    // synthesizer sends it: each edited sequence keeps the step slots its links held, in order, and
    // takes free ones for the steps it gained. What the memory does not keep (a slot's other bytes)
    // stays as the dump had it.
    QByteArray packed(int bankCode, const QByteArray& dump) const;

    // How many values and step commands it applied to a sequence so far.
    int edits() const { return m_edits; }

    // The sequence selected for editing; nothing before 175 named one.
    const SimulatedSequence* edited() const;
    // The bank and number of the sequence selected for editing; nothing before 175 named one.
    std::optional<std::pair<int, int>> editedPlace() const {
        return m_number ? std::optional<std::pair<int, int>>({m_bank, *m_number}) : std::nullopt;
    }
    // The selected step, counted from 1; 0 when none is (after a sequence select, a delete, a reset).
    int currentStep() const { return m_currentStep; }
    // Step values and step commands that came with no step selected or naming no step of the
    // sequence, in words; a synthesizer would have applied them to another step or not at all.
    const QStringList& faults() const { return m_faults; }

private:
    SimulatedStep* selectedStep(int parameter);

    BankSource m_banks;
    QMap<int, QList<SimulatedSequence>> m_memory; // by bank code
    int m_bank = 0;
    std::optional<int> m_number;
    int m_currentStep = 0;
    int m_edits = 0;
    QStringList m_faults;
};

} // namespace wstest
