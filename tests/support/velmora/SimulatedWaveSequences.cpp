/*
 * Keeps an editable copy of each selected bank's wave sequences, changed by parameter messages
 * alone, and writes that copy back into a bank dump. Selecting a sequence number decodes its bank
 * through the bank source on first use; later values and step commands change the decoded copy
 * through the selected bank, number and step. Order therefore matters: bank, then number, then
 * step, then step values. Packing decodes the given dump again, compares it with the copy and
 * rewrites just the sequences that differ, so the reading and writing helpers must stay exact
 * inverses of each other.
 */
#include "support/velmora/SimulatedWaveSequences.h"

#include <QScopeGuard>

namespace wstest {

namespace {

// 6 header bytes, 8784 data bytes of two nibbles each (17568), then the checksum and F7.
constexpr int DumpLength = 17576;
constexpr int DataStart = 6; // data byte d: low nibble at 6 + 2d, high nibble at 7 + 2d
constexpr int SimulatedWaveSequencesHeaderLength = 16;
// The 32 headers of 16 data bytes fill 0 .. 511. A link of 0 ends a chain, so usable slots run
// from 1 to 500.
constexpr int StepSlotsStart = 512;
constexpr int StepSlotLength = 16;
constexpr int LastSlot = 500;
constexpr int SequencesPerBank = 32;

// Checks no bounds: callers pass a dump whose length sequencesOfBankDump has accepted.
int dataByte(const QByteArray& dump, int d) {
    const qsizetype at = DataStart + 2 * qsizetype(d);
    return (quint8(dump[at]) & 0x0F) | ((quint8(dump[at + 1]) & 0x0F) << 4);
}

// Two's complement of one byte: 251 gives -5, while 127 stays 127.
int signedByte(int value) {
    return value > 127 ? value - 256 : value;
}

// 16 bits, first byte most significant, read as a signed number.
int dataWord(const QByteArray& dump, int d) {
    const int word = (dataByte(dump, d) << 8) | dataByte(dump, d + 1);
    return word >= 0x8000 ? word - 0x10000 : word;
}

// Stores the low eight bits alone, so -5 goes in as nibbles B and F and comes back through
// signedByte as -5.
void putDataByte(QByteArray& dump, int d, int value) {
    const qsizetype at = DataStart + 2 * qsizetype(d);
    dump[at] = char(value & 0x0F);
    dump[at + 1] = char((value >> 4) & 0x0F);
}

void putDataWord(QByteArray& dump, int d, int value) {
    putDataByte(dump, d, (value >> 8) & 0xFF);
    putDataByte(dump, d + 1, value & 0xFF);
}

// The step slots a sequence's links go through, in order; 500 at the most, as a cycle of links
// ends there.
QList<int> linkedSlots(const QByteArray& dump, int number) {
    // The header's first word names the first slot, and each slot's first word the next. A link of
    // 0, a negative one or one above 500 ends the chain, so an empty sequence gives an empty list.
    QList<int> links;
    int link = dataWord(dump, SimulatedWaveSequencesHeaderLength * number);
    while (link > 0 && link <= LastSlot && links.size() < LastSlot) {
        links.append(link);
        link = dataWord(dump, StepSlotsStart + StepSlotLength * link);
    }
    return links;
}

SimulatedStep stepOfSlot(const QByteArray& dump, int slot) {
    const int base = StepSlotsStart + StepSlotLength * slot;
    // The wave field has 12 bits, the upper four in the low nibble of byte 6. That byte's high
    // nibble is not part of it, and putStep preserves it.
    const int waveField = ((dataByte(dump, base + 6) & 0x0F) << 8) | dataByte(dump, base + 7);
    const int coarse = dataByte(dump, base + 8);
    SimulatedStep step;
    // Coarse bytes 48 .. 99 name the waves from 365 on, tuned by the byte less 72.
    const bool extended = coarse >= 48 && coarse <= 99;
    step.wave = extended ? waveField + 365 : waveField;
    // A coarse byte of 75 with a wave field of 10 gives wave 375 at semitone 3. Outside 48 .. 99
    // the byte is the signed semitone itself, so 251 is -5.
    step.semitone = extended ? coarse - 72 : signedByte(coarse);
    step.fine = signedByte(dataByte(dump, base + 9));
    step.crossfade = dataWord(dump, base + 10);
    step.duration = dataWord(dump, base + 12);
    step.level = dataByte(dump, base + 14);
    return step;
}

SimulatedSequence sequenceOfHeader(const QByteArray& dump, int number) {
    const int base = SimulatedWaveSequencesHeaderLength * number;
    SimulatedSequence sequence;
    // The dump counts steps from 0, the memory from 1 as the parameters do; putHeader takes the 1
    // off again.
    sequence.loopStart = dataByte(dump, base + 4) + 1;
    sequence.loopEnd = dataByte(dump, base + 5) + 1;
    // One byte holds both values: 0x85 is a repeat of 5 with the direction bit set.
    sequence.repeat = dataByte(dump, base + 6) & 0x7F;
    sequence.backForward = (dataByte(dump, base + 6) & 0x80) != 0;
    sequence.startStep = dataByte(dump, base + 7) + 1;
    sequence.source = dataByte(dump, base + 8) & 0x0F;
    sequence.amount = signedByte(dataByte(dump, base + 9));
    for (const int slot : linkedSlots(dump, number))
        sequence.steps.append(stepOfSlot(dump, slot));
    return sequence;
}

// Rewrites one slot in place and links it to `next`, 0 for the last step. Data bytes 2 .. 5 and 15
// of the slot are left as the dump had them.
void putStep(QByteArray& dump, int slot, const SimulatedStep& step, int next) {
    const int base = StepSlotsStart + StepSlotLength * slot;
    putDataWord(dump, base, next);
    // The waves from 365 on are named by a coarse byte of 48 .. 99, the semitone plus 72.
    const bool extended = step.wave >= 365;
    const int waveField = extended ? step.wave - 365 : step.wave;
    putDataByte(dump, base + 6, (dataByte(dump, base + 6) & 0xF0) | ((waveField >> 8) & 0x0F));
    putDataByte(dump, base + 7, waveField & 0xFF);
    // For an extended wave, only semitones -24 .. 27 land in 48 .. 99, the range stepOfSlot
    // recognises when it reads the slot back.
    putDataByte(dump, base + 8, extended ? step.semitone + 72 : step.semitone & 0xFF);
    putDataByte(dump, base + 9, step.fine & 0xFF);
    putDataWord(dump, base + 10, step.crossfade & 0xFFFF);
    putDataWord(dump, base + 12, step.duration & 0xFFFF);
    putDataByte(dump, base + 14, step.level & 0xFF);
}

void putHeader(QByteArray& dump, int number, const SimulatedSequence& sequence, int firstSlot) {
    const int base = SimulatedWaveSequencesHeaderLength * number;
    putDataWord(dump, base, firstSlot);
    putDataByte(dump, base + 4, sequence.loopStart - 1);
    putDataByte(dump, base + 5, sequence.loopEnd - 1);
    putDataByte(dump, base + 6, (sequence.repeat & 0x7F) | (sequence.backForward ? 0x80 : 0));
    putDataByte(dump, base + 7, sequence.startStep - 1);
    // The high nibble beside the source is kept from the dump, as the memory does not hold it.
    putDataByte(dump, base + 8, (dataByte(dump, base + 8) & 0xF0) | (sequence.source & 0x0F));
    putDataByte(dump, base + 9, sequence.amount & 0xFF);
}

// The value text of a parameter change: "+5", "-5" or "5".
std::optional<int> valueOf(const QByteArray& text) {
    // Empty or non-numeric text fails toInt and gives no value, which makes changedParameter
    // reject the whole message.
    bool number = false;
    const int value = (text.startsWith('+') ? text.mid(1) : text).toInt(&number);
    return number ? std::optional<int>(value) : std::nullopt;
}

// Numbers as changedParameter joins them from two 7-bit halves.
enum Parameter : int {
    SequenceNumber = 175,
    Bank = 176,
    SelectStep = 178,
    StepWave = 180,
    StepSemitone = 182,
    StepFine = 183,
    StepLevel = 184,
    StepDuration = 185,
    StepCrossfade = 186,
    LoopStart = 187,
    LoopEnd = 188,
    LoopRepeat = 189,
    StartStep = 190,
    ModulationSource = 191,
    ModulationAmount = 192,
    LoopDirection = 338,
    InsertStep = 459,
    DeleteStep = 460,
    ResetWaveSequence = 475,
};

// The value of a step that each step parameter sets.
int SimulatedStep::*stepField(int parameter) {
    // The null result also serves as the test that a parameter is no step value, in isEdit and
    // receive.
    switch (parameter) {
    case StepWave:
        return &SimulatedStep::wave;
    case StepSemitone:
        return &SimulatedStep::semitone;
    case StepFine:
        return &SimulatedStep::fine;
    case StepLevel:
        return &SimulatedStep::level;
    case StepDuration:
        return &SimulatedStep::duration;
    case StepCrossfade:
        return &SimulatedStep::crossfade;
    default:
        return nullptr;
    }
}

// The value of the sequence that each loop and modulation parameter sets.
int SimulatedSequence::*sequenceField(int parameter) {
    switch (parameter) {
    case LoopStart:
        return &SimulatedSequence::loopStart;
    case LoopEnd:
        return &SimulatedSequence::loopEnd;
    case LoopRepeat:
        return &SimulatedSequence::repeat;
    case StartStep:
        return &SimulatedSequence::startStep;
    case ModulationSource:
        return &SimulatedSequence::source;
    case ModulationAmount:
        return &SimulatedSequence::amount;
    default:
        return nullptr;
    }
}

// The parameter a change with a value sets (function 41 or 43); nothing for any other message.
std::optional<int> changedParameter(const QByteArray& operands) {
    // Function, two parameter bytes and at least one character of value; step commands need a
    // value too.
    if (operands.size() < 4) return std::nullopt;
    const int function = quint8(operands[0]);
    if (function != 0x41 && function != 0x43) return std::nullopt;
    if (!valueOf(operands.mid(3))) return std::nullopt;
    // Low seven bits first: bytes 82 and 2 give 82 + 2 * 128 = 338, the loop direction.
    return (quint8(operands[1]) & 0x7F) | ((quint8(operands[2]) & 0x7F) << 7);
}

} // namespace

std::optional<QList<SimulatedSequence>> sequencesOfBankDump(const QByteArray& dump) {
    // The length is tested first, so reading byte 4 stays within the message. The checksum is not
    // verified.
    if (dump.size() != DumpLength || quint8(dump[4]) != 0x54) return std::nullopt;
    QList<SimulatedSequence> sequences;
    for (int number = 0; number < SequencesPerBank; ++number)
        sequences.append(sequenceOfHeader(dump, number));
    return sequences;
}

QByteArray SimulatedWaveSequences::packed(int bankCode, const QByteArray& dump) const {
    const auto edited = m_memory.constFind(bankCode);
    const std::optional<QList<SimulatedSequence>> sent = sequencesOfBankDump(dump);
    // A bank never selected, a message that is no whole bank dump, or a bank whose memory is the
    // empty list of an unreadable dump goes back unchanged.
    if (edited == m_memory.constEnd() || !sent || edited->size() != sent->size()) return dump;
    QByteArray packed = dump;
    QList<QList<int>> linksOf;
    QSet<int> used;
    // Every chain is collected before any slot is handed out; otherwise a sequence that grew could
    // take slots belonging to a higher-numbered one.
    for (int number = 0; number < SequencesPerBank; ++number) {
        linksOf.append(linkedSlots(dump, number));
        for (const int slot : linksOf.last())
            used.insert(slot);
    }
    for (int number = 0; number < SequencesPerBank; ++number) {
        const SimulatedSequence& sequence = (*edited)[number];
        if (sequence == (*sent)[number]) continue;
        QList<int>& links = linksOf[number];
        // Slots are given up from the chain's end: links 4, 7, 9 with two steps left keep 4 and 7,
        // and 9 becomes free for this and later sequences.
        while (links.size() > sequence.steps.size())
            used.remove(links.takeLast());
        for (int slot = 1; slot <= LastSlot && links.size() < sequence.steps.size(); ++slot)
            if (!used.contains(slot)) {
                links.append(slot);
                used.insert(slot);
            }
        putHeader(packed, number, sequence, links.isEmpty() ? 0 : links.first());
        // Bounded by the links, which never outnumber the steps here, so both indexes stay in
        // range.
        for (int k = 0; k < links.size(); ++k)
            putStep(packed, links[k], sequence.steps[k], k + 1 < links.size() ? links[k + 1] : 0);
    }
    // The checksum covers the nibbles between header and checksum byte, modulo 128, so it must be
    // computed after the last slot is written.
    int sum = 0;
    for (qsizetype i = DataStart; i < packed.size() - 2; ++i)
        sum += quint8(packed[i]);
    packed[packed.size() - 2] = char(sum % 128);
    return packed;
}

SimulatedWaveSequences::SimulatedWaveSequences(BankSource banks) : m_banks(std::move(banks)) {}

const SimulatedSequence* SimulatedWaveSequences::edited() const {
    // Null also when the bank was not read yet or the number lies outside it. A bank change alone
    // keeps the number, so this may then point into another bank already read. The pointer lasts
    // only until the memory changes.
    const auto bank = m_memory.constFind(m_bank);
    if (!m_number || bank == m_memory.constEnd()) return nullptr;
    return *m_number >= 0 && *m_number < bank->size() ? &(*bank)[*m_number] : nullptr;
}

// Gives the step for writing, or records a fault and returns null. Insert and delete call it just
// for that check.
SimulatedStep* SimulatedWaveSequences::selectedStep(int parameter) {
    const SimulatedSequence* sequence = edited();
    if (!sequence || m_currentStep < 1 || m_currentStep > sequence->steps.size()) {
        m_faults << QStringLiteral("parameter %1 with step %2 selected").arg(parameter).arg(m_currentStep);
        return nullptr;
    }
    // edited() has shown that the bank and number exist, so operator[] adds no empty bank here.
    return &m_memory[m_bank][*m_number].steps[m_currentStep - 1];
}

bool SimulatedWaveSequences::isStepCommand(const QByteArray& operands) {
    const std::optional<int> parameter = changedParameter(operands);
    return parameter && (*parameter == ResetWaveSequence || *parameter == InsertStep || *parameter == DeleteStep);
}

// Judges the operands alone, whatever is selected; bank, number and step selects are no edits.
bool SimulatedWaveSequences::isEdit(const QByteArray& operands) {
    const std::optional<int> parameter = changedParameter(operands);
    return parameter && (sequenceField(*parameter) || stepField(*parameter) || *parameter == LoopDirection ||
                         isStepCommand(operands));
}

void SimulatedWaveSequences::receive(const QByteArray& operands) {
    const std::optional<int> changed = changedParameter(operands);
    if (!changed) return;
    const int parameter = *changed;
    const auto value = valueOf(operands.mid(3));
    if (parameter == Bank) {
        m_bank = *value;
        return;
    }
    if (parameter == SequenceNumber) {
        // Read once per bank, so selecting another sequence and returning keeps earlier edits. An
        // unreadable dump leaves an empty list, and changes are then ignored.
        if (!m_memory.contains(m_bank))
            m_memory.insert(m_bank,
                            sequencesOfBankDump(m_banks(m_bank)).value_or(QList<SimulatedSequence>{}));
        m_number = *value;
        // A new sequence starts with no step selected: step values sent before the next step
        // select are faults.
        m_currentStep = 0;
        return;
    }
    if (!edited()) return;
    SimulatedSequence& sequence = m_memory[m_bank][*m_number];
    // Counted as applied when it changed the sequence.
    const SimulatedSequence before = sequence;
    // Runs on every way out below, the early return included. Step selects and values equal to the
    // old ones leave the sequence equal, so they are not counted.
    const auto counted = qScopeGuard([&] {
        if (!(sequence == before)) ++m_edits;
    });
    if (parameter == SelectStep) {
        // An out-of-range step is recorded yet stays selected, so step values that follow are
        // faults as well.
        m_currentStep = *value;
        if (m_currentStep < 1 || m_currentStep > sequence.steps.size())
            m_faults
                << QStringLiteral("step %1 selected of %2").arg(m_currentStep).arg(sequence.steps.size());
    } else if (const auto sequenceValue = sequenceField(parameter)) {
        sequence.*sequenceValue = *value;
    } else if (parameter == LoopDirection) {
        sequence.backForward = *value == 1;
    } else if (parameter == ResetWaveSequence) {
        // Leaves one default step; the loop and modulation values keep what they had.
        sequence.steps = {SimulatedStep{}};
        m_currentStep = 0;
    } else if (const auto stepValue = stepField(parameter)) {
        if (SimulatedStep* step = selectedStep(parameter)) step->*stepValue = *value;
    } else if (parameter == InsertStep) {
        // The new step takes the selected step's place and stays selected.
        if (selectedStep(parameter)) sequence.steps.insert(m_currentStep - 1, SimulatedStep{});
    } else if (parameter == DeleteStep && selectedStep(parameter)) {
        // The last step is never removed; the selection stays as it was.
        if (sequence.steps.size() < 2) {
            m_faults << QStringLiteral("delete of the only step");
            return;
        }
        sequence.steps.removeAt(m_currentStep - 1);
        // With step 3 selected, index 2 goes; clearing the selection keeps later values from
        // landing on the step that moved into its place.
        m_currentStep = 0;
    }
}

} // namespace wstest
