#include "support/velmora/SimulatedWavestation.h"

#include "support/velmora/PackedNibbles.h"
#include "support/velmora/WsDumpBuilder.h"

namespace wstest {

namespace {

constexpr int HeaderLength = 6; // F0 42 3n 28 function bank
constexpr int PatchBankLength = 29828;
constexpr int PerformanceBankLength = 18108;
constexpr int WaveSequenceBankLength = 17576;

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

// The messages it remembers that reached the program's input: more than the program leaves untaken.
constexpr qsizetype MessagesRemembered = 4096;
// The bytes of a message lost on its way to the program that tell what it answers: its header,
// function, bank and number.
constexpr qsizetype LostMessageHead = 8;
constexpr int ItemHeaderLength = 7; // F0 42 3n 28 function bank number
constexpr int PatchItemLength = 852;
constexpr int PerformanceItemLength = 362;
constexpr int NameLength = 16;
constexpr int WaveSequenceNameLength = 8;
constexpr int WaveSequenceNamesDataByte = 8528;
constexpr int ParameterChangeFunction = 0x41;
constexpr int SelectOscillatorParameter = 79;
constexpr int SelectPartParameter = 56;
constexpr int BankSelectParameter = 0;
constexpr int NumberSelectParameter = 2;
constexpr int PerformanceNameParameter = 3;
// The current part's patch, by bank and number: it becomes the patch in the edit buffer.
constexpr int PartPatchBankParameter = 57;
constexpr int PartPatchNumberParameter = 58;
constexpr int PatchNameParameter = 59;

struct KindLayout {
    int bankRequest;
    int bankFunction;
    int bankLength;
    int items;
    int itemLength; // message bytes of one item in the bank, as in its single dump; 0: no single dump
    int itemRequest;
    int itemFunction;
    int writeRequest;
};

KindLayout layoutOf(WsItemKind kind) {
    switch (kind) {
    case WsItemKind::Patch:
        return {0x1C, 0x4C, PatchBankLength, 35, PatchItemLength, 0x10, 0x40, 0x11};
    case WsItemKind::Performance:
        return {0x1D, 0x4D, PerformanceBankLength, 50, PerformanceItemLength, 0x19, 0x49, 0x1A};
    case WsItemKind::WaveSequence:
        break;
    }
    return {0x0C, 0x54, WaveSequenceBankLength, 32, 0, -1, -1, -1};
}

// Where an item's name starts in its bank's dump, and how many characters it has.
qsizetype nameOffset(WsItemKind kind, int number) {
    if (kind == WsItemKind::WaveSequence)
        return HeaderLength + 2 * qsizetype(WaveSequenceNamesDataByte + WaveSequenceNameLength * number);
    return HeaderLength + qsizetype(layoutOf(kind).itemLength) * number;
}

int nameLength(WsItemKind kind) {
    return kind == WsItemKind::WaveSequence ? WaveSequenceNameLength : NameLength;
}

QByteArray readName(const QByteArray& message, qsizetype at, int length) {
    QByteArray name;
    for (int c = 0; c < length && at + 2 * c + 1 < message.size(); ++c)
        name.append(char(byteAt(message, at + 2 * c)));
    return name;
}

// The name as the names of a bank compare: trailing blanks taken off.
QString trimmedName(const QByteArray& name) {
    QByteArray text = name;
    while (text.endsWith(' '))
        text.chop(1);
    return QString::fromLatin1(text);
}

// The kind whose bank dump `function` is, or whose single dump it is.
std::optional<WsItemKind> kindOfFunction(int function) {
    for (const WsItemKind kind : {WsItemKind::Patch, WsItemKind::Performance, WsItemKind::WaveSequence}) {
        const KindLayout layout = layoutOf(kind);
        if (function == layout.bankFunction || function == layout.itemFunction ||
            function == layout.bankRequest || function == layout.itemRequest ||
            function == layout.writeRequest)
            return kind;
    }
    return std::nullopt;
}

// A write's status, F0 42 3n 28 21 F7 (completed) or 22 (error).
bool isStatus(const QByteArray& message) {
    return message.size() == 6 && quint8(message[1]) == 0x42 && message[3] == 0x28 &&
           (message[4] == 0x21 || message[4] == 0x22);
}

bool isStatus(const MidiioLib::MidiMessage& message) {
    return message.isSysex() && isStatus(message.sysex);
}

// A request for a bank, an item, the system setup or the micro-tune scales (not the multisets').
bool asksForADump(const QByteArray& operands) {
    static const std::set<int> requests = {0x08, 0x0C, 0x0E, 0x10, 0x19, 0x1C, 0x1D};
    return !operands.isEmpty() && operands.size() <= 3 && requests.contains(quint8(operands[0]));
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
    : globalChannel(channel), m_device(std::move(device)), m_waveSequences([this](int bankCode) {
          return m_keepsMemory ? bank(WsItemKind::WaveSequence, bankCode)
                               : replyTo(QByteArray(1, char(0x0C)) + char(bankCode));
      }) {
    m_device->setOnReceive([this](const QByteArray& message) { onReceive(message); });
    m_device->setOnDelivered([this](const MidiioLib::MidiMessage& message, const QString& port) {
        if (!programInput.isEmpty() && port != programInput) return;
        settleNamesInTheInput();
        m_namesDelivered.clear();
        if (message.isSysex()) delivered(message);
        const qsizetype bank = message.isSysex() ? m_waveSequenceBanksOnTheWay.indexOf(message.sysex) : -1;
        m_namesInTheInput.push_back({std::exchange(m_namesDelivered, {}), m_device->inputsClosed(),
                                     std::exchange(m_performanceDelivered, std::nullopt),
                                     std::exchange(m_confirmationDelivered, std::nullopt)});
        const bool panelItemDump = message.isSysex() && m_panelItemDumpsOnTheWay.contains(message.sysex);
        m_reachedTheProgram.push_back(
            {isStatus(message),
             message.isSysex() && message.sysex.size() == WaveSequenceBankLength &&
                 quint8(message.sysex[4]) == layoutOf(WsItemKind::WaveSequence).bankFunction,
             bank >= 0 ? std::optional<SequenceEditsUnknown>(m_unknownWhenSent[bank]) : std::nullopt,
             panelItemDump ? kindOfFunction(quint8(message.sysex[4])) : std::nullopt});
        if (m_reachedTheProgram.size() > MessagesRemembered) m_reachedTheProgram.pop_front();
    });
    m_device->setOnDeliveryEnded([this](const MidiioLib::MidiMessage& message, const QStringList& ports) {
        if (message.isSysex()) m_panelItemDumpsOnTheWay.removeOne(message.sysex);
        const qsizetype bank = message.isSysex() ? m_waveSequenceBanksOnTheWay.indexOf(message.sysex) : -1;
        if (bank >= 0) {
            m_waveSequenceBanksOnTheWay.removeAt(bank);
            m_unknownWhenSent.removeAt(bank);
        }
        const bool reachedTheProgram =
            programInput.isEmpty() ? !ports.isEmpty() : ports.contains(programInput);
        if (reachedTheProgram) return;
        if (message.isSysex()) m_lostOnTheWay.append(message.sysex.left(LostMessageHead));
        if (isStatus(message)) confirmationLost();
    });
}

SimulatedWavestation::~SimulatedWavestation() {
    if (m_otherDevice) m_otherDevice->setOnReceive({});
    m_device->setOnReceive({});
    m_device->setOnDelivered({});
    m_device->setOnDeliveryEnded({});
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
    if (messageHeard) messageHeard(message);
    // What the program took from its input before it sent this has told it what it tells, before
    // this message changes the memory (a write into a slot a confirmation taken named).
    settleNamesInTheInput();
    if (message.size() < 6 || quint8(message[0]) != 0xF0) return;
    if (message == bytes({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7})) {
        if (answering) m_device->sendToProgram(deviceInquiryReply(globalChannel));
        return;
    }
    if (quint8(message[1]) != 0x42 || message[3] != 0x28) return;
    // What the program sends on another channel it does not hear, as the synthesizer does not.
    if (quint8(message[2]) != 0x30 + globalChannel) return sentElsewhere(message);
    // A dump the program sends back ends with its checksum and F7.
    if (m_keepsMemory) takeDump(message);
    // The operands end with the sender's 00 F7.
    if (!message.endsWith(bytes({0x00, 0xF7}))) return;
    const QByteArray operands = message.mid(4, message.size() - 6);
    if (!operands.isEmpty() && quint8(operands[0]) == ParameterChangeFunction) {
        if (parameterHeard) parameterHeard(message, {m_oscillatorSelected, m_waveSequences.currentStep(), m_partSelected});
        takeSelect(operands);
    }
    if (m_requestsToLeaveUnanswered > 0 && asksForADump(operands)) {
        --m_requestsToLeaveUnanswered;
        m_requestsLeftUnanswered.append(operands);
        return;
    }
    if (m_leaveTheNextWriteUnheard && operands.size() >= 3) {
        const auto kind = kindOfFunction(quint8(operands[0]));
        if (kind && quint8(operands[0]) == layoutOf(*kind).writeRequest) {
            m_leaveTheNextWriteUnheard = false;
            m_unheardWrite = Slot{*kind, quint8(operands[1]), quint8(operands[2])};
            // The program waits for it all the same, and takes the next confirmation for it.
            m_writesAhead.push_back({*m_unheardWrite, std::nullopt, m_device->inputsClosed()});
            return;
        }
    }
    const int editsBefore = m_waveSequences.edits();
    if (m_stepCommandsFromThePanelAlone && SimulatedWaveSequences::isStepCommand(operands))
        ++m_stepCommandsLeftToThePanel;
    else
        m_waveSequences.receive(operands);
    if (m_waveSequences.edits() != editsBefore && (!m_waveSequenceBanksOnTheWay.isEmpty() || waveSequenceBankWaitingInTheProgram()))
        ++m_editsBehindABank;
    if (m_keepsMemory) takeParameter(operands);
    if (!answering) return;
    const QByteArray reply = m_keepsMemory ? replyFromMemory(operands) : replyTo(operands);
    if (!reply.isEmpty()) m_device->sendToProgram(reply);
}

void SimulatedWavestation::besideAnotherDevice(std::shared_ptr<MidiioLib::VirtualMidiDevice> other) {
    m_otherDevice = std::move(other);
    m_otherDevice->setOnReceive([this](const QByteArray& message) { sentElsewhere(message); });
}

void SimulatedWavestation::sentElsewhere(const QByteArray& message) {
    if (message.size() < 6 || quint8(message[0]) != 0xF0 || quint8(message[1]) != 0x42 || message[3] != 0x28)
        return;
    // Whatever the program edited meanwhile its performance buffer lacks.
    m_performanceBuffer.outputAway();
    const int function = quint8(message[4]);
    if (const auto kind = kindOfFunction(function)) {
        const KindLayout layout = layoutOf(*kind);
        // An item dump into its edit buffer names the buffer's item.
        if (function == layout.itemFunction) m_programNamedElsewhere[*kind] = ++m_order;
        // A whole bank the program takes in as it sends it: the names its lists give that bank are
        // not the ones it holds, nor are the sequences the editor may show of it.
        if (function == layout.bankFunction && message.size() == layout.bankLength) {
            if (*kind == WsItemKind::WaveSequence) ++m_waveSequenceEditsNotHeard;
            for (int number = 0; number < layout.items; ++number) {
                forget(*kind, quint8(message[5]), number);
                m_namesSentElsewhere.insert({*kind, quint8(message[5]), number});
            }
            return;
        }
    }
    if (!message.endsWith(bytes({0x00, 0xF7}))) return;
    const QByteArray operands = message.mid(4, message.size() - 6);
    if (asksForADump(operands)) m_requestsNotHeard.append(operands);
    if (SimulatedWaveSequences::isEdit(operands)) ++m_waveSequenceEditsNotHeard;
    if (operands.size() < 3 || quint8(operands[0]) != 0x41) return;
    const int parameter = quint8(operands[1]) | (quint8(operands[2]) << 7);
    if (parameter == BankSelectParameter || parameter == NumberSelectParameter ||
        parameter == PerformanceNameParameter)
        m_programNamedElsewhere[WsItemKind::Performance] = ++m_order;
    if (parameter == BankSelectParameter || parameter == NumberSelectParameter) performanceSelectedElsewhere();
    if (parameter == PatchNameParameter || parameter == PartPatchBankParameter ||
        parameter == PartPatchNumberParameter)
        m_programNamedElsewhere[WsItemKind::Patch] = ++m_order;
}

QByteArray& SimulatedWavestation::bank(WsItemKind kind, int bankCode) {
    const auto key = std::make_pair(kind, bankCode);
    if (!m_banks.contains(key)) {
        const KindLayout layout = layoutOf(kind);
        QByteArray dump = replyTo(QByteArray(1, char(layout.bankRequest)) + char(bankCode));
        if (dump.size() != layout.bankLength || quint8(dump[4]) != layout.bankFunction)
            dump = itemBank(layout.bankFunction, bankCode, globalChannel, layout.bankLength, 0, 0, {}, "");
        m_banks.insert(key, dump);
    }
    return m_banks[key];
}

QByteArray SimulatedWavestation::sentBank(WsItemKind kind, int bankCode) {
    QByteArray& held = bank(kind, bankCode);
    if (kind == WsItemKind::WaveSequence) held = m_waveSequences.packed(bankCode, held);
    QByteArray dump = held;
    dump[2] = char(0x30 + (globalChannel & 0x0F));
    if (kind == WsItemKind::WaveSequence) {
        m_waveSequenceBanksOnTheWay.append(dump);
        m_unknownWhenSent.append(sequenceEditsUnknown());
    }
    return dump;
}

QString SimulatedWavestation::itemName(WsItemKind kind, int bankCode, int number) {
    return trimmedName(readName(bank(kind, bankCode), nameOffset(kind, number), nameLength(kind)));
}

void SimulatedWavestation::markBankKnown(WsItemKind kind, int bankCode) {
    for (int number = 0; number < layoutOf(kind).items; ++number)
        m_known.insert({kind, bankCode, number});
}

QByteArray SimulatedWavestation::itemDump(WsItemKind kind, int bankCode, int number) {
    const KindLayout layout = layoutOf(kind);
    QByteArray message =
        bytes({0xF0, 0x42, 0x30 + (globalChannel & 0x0F), 0x28, layout.itemFunction, bankCode, number});
    message +=
        bank(kind, bankCode).mid(HeaderLength + qsizetype(layout.itemLength) * number, layout.itemLength);
    message += bytes({0, 0xF7});
    int sum = 0;
    for (qsizetype i = ItemHeaderLength; i < message.size() - 2; ++i)
        sum += quint8(message[i]);
    message[message.size() - 2] = char(sum % 128);
    return message;
}

QByteArray SimulatedWavestation::replyFromMemory(const QByteArray& operands) {
    if (operands.size() < 2) return replyTo(operands);
    const int function = quint8(operands[0]);
    const auto kind = kindOfFunction(function);
    if (!kind || operands.size() < 2) return replyTo(operands);
    const KindLayout layout = layoutOf(*kind);
    const int bankCode = quint8(operands[1]);
    const int number = operands.size() > 2 ? quint8(operands[2]) : 0;
    if (function == layout.bankRequest) {
        return sentBank(*kind, bankCode);
    }
    if (number >= layout.items) return {};
    if (function == layout.itemRequest) {
        const QByteArray dump = itemDump(*kind, bankCode, number);
        if (*kind == WsItemKind::Patch) {
            m_editedPatchName = readName(dump, ItemHeaderLength, NameLength);
            m_editedPatchPlace = std::make_pair(bankCode, number);
            m_editedPatchNameKnown = true; // its dump tells the program
            m_programNamed[*kind] = ++m_order;
        }
        return dump;
    }
    if (function != layout.writeRequest) return replyTo(operands);
    // Stored once it is confirmed: the edit buffer's name goes into the item.
    if (writeReply == 0x21) {
        const std::optional<QByteArray> name =
            *kind == WsItemKind::Patch ? m_editedPatchName
            : m_editedPerformance      ? std::optional<QByteArray>(m_editedPerformance->name.toLatin1())
                                       : std::nullopt;
        ++m_writesStored;
        // What no message named it does not store: which bank its panel's program change takes is not
        // modelled.
        const std::optional<QByteArray>& performance = m_performanceBuffer.data();
        if (*kind == WsItemKind::Performance && performance && name) {
            bank(*kind, bankCode).replace(nameOffset(*kind, number), performance->size(), *performance);
            m_performancePlace = std::make_pair(bankCode, number);
        }
        if (name) {
            putName(bank(*kind, bankCode), nameOffset(*kind, number), *name, NameLength);
            finish(bank(*kind, bankCode));
        }
        // An edit buffer no message named, or one its panel chose after the program's last word on
        // it: what it stored the program could not know.
        // A performance the program selected by its place has the name the program knew there, if
        // any (an organiser copy from a bank it never received names its destination blank).
        const bool nameKnown = *kind == WsItemKind::Patch ? m_editedPatchNameKnown
                               : !m_editedPerformance || m_editedPerformance->nameKnownToTheProgram;
        // Either way the program knows the slot only once it has taken the write's confirmation.
        forget(*kind, bankCode, number);
        const std::optional<WriteLeftOut> unknowable =
            !name                                          ? std::optional(WriteLeftOut::EditBufferNeverNamed)
            : m_panelChose[*kind] >= m_programNamed[*kind] ? std::optional(WriteLeftOut::PanelChoseAfterTheProgram)
            : m_programNamedElsewhere[*kind] > m_programNamed[*kind] ? std::optional(WriteLeftOut::ProgramNamedElsewhere)
            : m_programNamedCrossingAPanelDump[*kind]      ? std::optional(WriteLeftOut::ProgramNamedCrossingAPanelDump)
            : !nameKnown                                   ? std::optional(WriteLeftOut::NameUnknownWhereSelected)
                                                           : std::nullopt;
        const bool knowable = !unknowable;
        if (unknowable) ++m_writesLeftOut[*unknowable];
        m_unconfirmed.push_back(UnconfirmedWrite{*kind, bankCode, number, knowable, m_device->inputsClosed()});
        if (*kind == WsItemKind::Patch) {
            m_editedPatchPlace = std::make_pair(bankCode, number);
            m_performanceBuffer.patchWritten();
        }
        if (*kind == WsItemKind::Performance && m_editedPerformance)
            m_editedPerformance = EditedItem{bankCode, number, m_editedPerformance->name,
                                             m_editedPerformance->nameKnownToTheProgram};
        return statusReply(writeReply, globalChannel);
    }
    // A write error stores nothing, and answers its write all the same.
    m_unconfirmed.push_back(std::nullopt);
    return statusReply(writeReply, globalChannel);
}

std::deque<SimulatedWavestation::Reached>::const_iterator SimulatedWavestation::firstWaitingInTheProgram() const {
    const qsizetype waiting = messagesWaitingInTheProgram ? messagesWaitingInTheProgram() : 0;
    return m_reachedTheProgram.end() - std::min<qsizetype>(waiting, m_reachedTheProgram.size());
}

bool SimulatedWavestation::waveSequenceBankWaitingInTheProgram() const {
    return std::any_of(firstWaitingInTheProgram(), m_reachedTheProgram.end(),
                       [](const Reached& message) { return message.waveSequenceBank; });
}

std::optional<SimulatedWavestation::SequenceEditsUnknown> SimulatedWavestation::unknownWhenTheBankTakenWasSent() const {
    const auto bank = std::find_if(std::make_reverse_iterator(firstWaitingInTheProgram()), m_reachedTheProgram.rend(),
                                   [](const Reached& message) { return message.waveSequenceBank; });
    return bank != m_reachedTheProgram.rend() ? bank->unknownWhenSent : std::nullopt;
}

bool SimulatedWavestation::waveSequenceBankTakenMadeAfterEveryEditNotHeard() const {
    const auto sent = unknownWhenTheBankTakenWasSent();
    return sent && sent->notHeard == m_waveSequenceEditsNotHeard;
}

bool SimulatedWavestation::waveSequenceBankTakenMadeAfterEveryStepCommandLeftToThePanel() const {
    const auto sent = unknownWhenTheBankTakenWasSent();
    return sent && sent->leftToThePanel == m_stepCommandsLeftToThePanel;
}

void SimulatedWavestation::confirmationLost() {
    if (m_unconfirmed.empty()) return;
    const std::optional<UnconfirmedWrite> write = m_unconfirmed.front();
    m_unconfirmed.pop_front();
    if (write && write->knowable) ++m_writesLeftOut[WriteLeftOut::ConfirmationReachedNoInput];
}

void SimulatedWavestation::confirmationDelivered(int64_t beganMicros) {
    // A status sent by other means than this simulation's own answers no write of the program's.
    if (m_unconfirmed.empty()) return;
    const DeliveredConfirmation delivered{m_unconfirmed.front(), beganMicros, m_device->inputsClosed()};
    m_unconfirmed.pop_front();
    if (!writeTheProgramTookTheConfirmationFor) {
        const std::optional<Slot> own =
            delivered.write ? std::optional(Slot{delivered.write->kind, delivered.write->bankCode, delivered.write->number})
                            : std::nullopt;
        return confirmationTaken(delivered, false, own);
    }
    m_confirmationDelivered = delivered;
}

void SimulatedWavestation::confirmationTaken(const DeliveredConfirmation& confirmation, bool judged,
                                             std::optional<Slot> taken) {
    const std::optional<UnconfirmedWrite>& write = confirmation.write;
    // The writes the program waits for ahead of the ones stored since, which take confirmations
    // first; one the program no longer waits for (lapsed, or another run's) takes none.
    std::erase_if(m_writesAhead, [this](const WriteAhead& ahead) {
        const bool ended = ahead.inputsClosed != m_device->inputsClosed() ||
                           (programWaitsForAWriteTo && !programWaitsForAWriteTo(ahead.slot));
        if (ended && ahead.stored) ++m_writesLeftOut[WriteLeftOut::ConfirmationTakenForAnOlderWrite];
        return ended;
    });
    const auto ahead = std::find_if(m_writesAhead.begin(), m_writesAhead.end(),
                                    [&](const WriteAhead& older) { return taken && older.slot == *taken; });
    const bool takenForThisWrite =
        write && taken == Slot{write->kind, write->bankCode, write->number} && ahead == m_writesAhead.end();
    // Taken for another write, the program names that write's slot after what it sent for it,
    // which need not be what this slot holds, unless that write was stored there, its own
    // confirmation taken for a write before it, and the slot still holds what it stored.
    if (taken && !takenForThisWrite) {
        const bool namedAsStored = ahead != m_writesAhead.end() && ahead->stored &&
                                   *ahead->stored == itemName(taken->kind, taken->bankCode, taken->number);
        if (ahead != m_writesAhead.end() && ahead->stored && !namedAsStored)
            ++m_writesLeftOut[WriteLeftOut::ConfirmationTakenForAnOlderWrite];
        if (ahead != m_writesAhead.end()) m_writesAhead.erase(ahead);
        if (namedAsStored)
            m_known.insert({taken->kind, taken->bankCode, taken->number});
        else
            forget(taken->kind, taken->bankCode, taken->number);
    }
    if (!write) return;
    const Slot written{write->kind, write->bankCode, write->number};
    // Taken for an older write still waiting: this one waits on behind it, its slot named as before
    // until a later confirmation is taken for it, or for good once it lapses.
    if (!takenForThisWrite && taken && write->inputsClosed == confirmation.inputsClosed && programWaitsForAWriteTo) {
        if (programWaitsForAWriteTo(written)) {
            forget(write->kind, write->bankCode, write->number);
            m_writesAhead.push_back(
                {written,
                 write->knowable ? std::optional(itemName(write->kind, write->bankCode, write->number)) : std::nullopt,
                 write->inputsClosed});
            return;
        }
        // Ended since, otherwise than its model ends a write (the program's end, another address):
        // the program, which took its confirmation for the older write, names its slot never.
        const bool endedAsItsModelEndsOne =
            programEndedTheWriteAsItsModelEndsOne && programEndedTheWriteAsItsModelEndsOne(written);
        if (!endedAsItsModelEndsOne) {
            forget(write->kind, write->bankCode, write->number);
            if (write->knowable) ++m_writesLeftOut[WriteLeftOut::ConfirmationTakenForAnOlderWrite];
            return;
        }
    }
    if (!write->knowable) return;
    if (takenForThisWrite) {
        m_known.insert({write->kind, write->bankCode, write->number});
        return;
    }
    if (write->inputsClosed != confirmation.inputsClosed) {
        ++m_writesLeftOut[WriteLeftOut::ConfirmationReachedNoWaitingWrite];
        return;
    }
    // Whether the program waits for a write into the slot still, and ended one there as its model
    // lets a write end: a newer write into the same slot may wait while this one ended so, and a
    // confirmation it took for none came after this write ended.
    const bool stillWaited = programWaitsForAWriteTo && programWaitsForAWriteTo(written);
    const bool endedAsItsModelEndsOne =
        programEndedTheWriteAsItsModelEndsOne ? programEndedTheWriteAsItsModelEndsOne(written) : !stillWaited;
    if (programWaitsForAWriteTo && (!stillWaited || !taken) && endedAsItsModelEndsOne) {
        ++m_writesLeftOut[WriteLeftOut::ConfirmationCameAfterItsWriteEnded];
        return;
    }
    // Taken for no write, and the program no longer waits for this one (another end than its
    // model's): no write of the program's was there to take it. One it still waits for it should
    // have taken: compared.
    if (judged && !taken && !stillWaited) {
        ++m_writesLeftOut[WriteLeftOut::ConfirmationReachedNoWaitingWrite];
        return;
    }
    m_known.insert({write->kind, write->bankCode, write->number});
}


void SimulatedWavestation::selectPatch(int bankCode, int number) {
    m_editedPatchName = readName(bank(WsItemKind::Patch, bankCode), nameOffset(WsItemKind::Patch, number), NameLength);
    m_editedPatchPlace = std::make_pair(bankCode, number);
    m_editedPatchNameKnown = nameKnownToTheProgram(WsItemKind::Patch, bankCode, number);
}

QByteArray SimulatedWavestation::performanceData(int bankCode, int number) {
    return bank(WsItemKind::Performance, bankCode)
        .mid(nameOffset(WsItemKind::Performance, number), SimulatedPerformanceBuffer::Length);
}

void SimulatedWavestation::choosePerformance(int bankCode, int number, SimulatedPerformanceBuffer::Apart why) {
    m_performancePlace = std::make_pair(bankCode, number);
    m_performanceBuffer.replace(performanceData(bankCode, number), why);
}

void SimulatedWavestation::selectedByTheProgram(int bankCode, int number) {
    // What the program dropped untaken meanwhile it cannot select.
    settleNamesInTheInput();
    auto& reached = m_performancesThatReachedTheProgram;
    const auto place = std::make_pair(bankCode, number);
    const auto taken =
        std::find_if(reached.rbegin(), reached.rend(), [&](const auto& dump) { return dump.place == place; });
    if (taken == reached.rend()) return;
    m_performanceBuffer.takenByTheProgram(taken->data);
    if (taken->tellsItsName) m_known.insert({WsItemKind::Performance, bankCode, number});
    reached.erase(reached.begin(), taken.base());
}

void SimulatedWavestation::performanceSelectedElsewhere() {
    // The program selects a performance dump's place as it takes the dump: the dumps it has taken
    // out of its input were selected where the Wavestation did not hear, and a later selection of
    // their place (the organiser's choice of a source) takes none of them.
    settleNamesInTheInput();
    std::erase_if(m_performancesThatReachedTheProgram, [&](const PerformanceThatReachedTheProgram& reached) {
        return std::none_of(m_namesInTheInput.begin(), m_namesInTheInput.end(),
                            [&](const NamesInTheInput& waiting) { return waiting.performanceDump == reached.serial; });
    });
}

SimulatedWavestation::EditedItem SimulatedWavestation::selectedPerformance(int bankCode, int number) {
    return EditedItem{bankCode, number, itemName(WsItemKind::Performance, bankCode, number),
                      nameKnownToTheProgram(WsItemKind::Performance, bankCode, number)};
}

void SimulatedWavestation::takeParameter(const QByteArray& operands) {
    if (operands.size() < 3 || quint8(operands[0]) != 0x41) return;
    const int parameter = quint8(operands[1]) | (quint8(operands[2]) << 7);
    const QByteArray text = operands.mid(3);
    bool number = false;
    const int value = (text.startsWith('+') ? text.mid(1) : text).toInt(&number);
    m_performanceBuffer.takeParameter(parameter, text);
    if (parameter == BankSelectParameter || parameter == NumberSelectParameter ||
        parameter == PerformanceNameParameter)
        programNamed(WsItemKind::Performance);
    if (parameter == PatchNameParameter || parameter == PartPatchBankParameter ||
        parameter == PartPatchNumberParameter)
        programNamed(WsItemKind::Patch);
    switch (parameter) {
    // The bank and the number select the performance in either order: the last one names it.
    case BankSelectParameter:
        if (!number || value < 0 || value > 0x0F) break;
        m_selectedPerformanceBank = value;
        // A buffer of no known place (its panel's program change, then a name) has no number to keep.
        if (m_editedPerformance && m_editedPerformance->number >= 0)
            m_editedPerformance = selectedPerformance(value, m_editedPerformance->number);
        if (m_performancePlace) {
            choosePerformance(value, m_performancePlace->second, SimulatedPerformanceBuffer::Apart::SelectedByPlace);
            selectedByTheProgram(value, m_performancePlace->second);
        }
        break;
    case NumberSelectParameter:
        if (number && value >= 0 && value < layoutOf(WsItemKind::Performance).items) {
            m_editedPerformance = selectedPerformance(m_selectedPerformanceBank, value);
            choosePerformance(m_selectedPerformanceBank, value, SimulatedPerformanceBuffer::Apart::SelectedByPlace);
            selectedByTheProgram(m_selectedPerformanceBank, value);
        }
        break;
    // A name change renames the edit buffer; the item keeps its name until the buffer is written
    // there, and the program lists the item's name until then. After its panel's program change the
    // buffer holds a performance of no place the program knows: the name the program sends is its
    // name all the same.
    case PerformanceNameParameter:
        if (!m_editedPerformance) m_editedPerformance = EditedItem{-1, -1, {}};
        m_editedPerformance->name = trimmedName(text);
        m_editedPerformance->nameKnownToTheProgram = true; // the name the program sent
        break;
    // The same for the current part's patch (the organiser chooses its source patch so).
    case PartPatchBankParameter:
        if (!number || value < 0 || value > 0x0F) break;
        m_selectedPatchBank = value;
        selectPatch(value, m_selectedPatchNumber);
        break;
    case PartPatchNumberParameter:
        if (!number || value < 0 || value >= layoutOf(WsItemKind::Patch).items) break;
        m_selectedPatchNumber = value;
        selectPatch(m_selectedPatchBank, value);
        break;
    case PatchNameParameter:
        m_editedPatchName = text;
        m_editedPatchNameKnown = true; // the name the program sent
        break;
    default:
        break;
    }
}

void SimulatedWavestation::takeSelect(const QByteArray& operands) {
    if (operands.size() < 3) return;
    const int parameter = quint8(operands[1]) | (quint8(operands[2]) << 7);
    // The value's digits, with or without a sign, up to the 00 the oscillator select's window and
    // envelope forms put after them.
    QByteArray text = operands.mid(3);
    if (text.startsWith('+')) text = text.mid(1);
    if (const qsizetype end = text.indexOf('\0'); end >= 0) text.truncate(end);
    bool number = false;
    const int value = text.toInt(&number);
    if (!number) return;
    if (parameter == SelectOscillatorParameter && value >= 0 && value <= 3) m_oscillatorSelected = value;
    if (parameter == SelectPartParameter && value >= 1 && value <= 8) m_partSelected = value - 1;
}

void SimulatedWavestation::delivered(const MidiioLib::MidiMessage& dated) {
    if (isStatus(dated)) return confirmationDelivered(dated.beganMicros);
    const QByteArray& message = dated.sysex;
    if (message.size() < ItemHeaderLength || quint8(message[1]) != 0x42 || message[3] != 0x28) return;
    const int function = quint8(message[4]);
    const auto kind = kindOfFunction(function);
    if (!kind) return;
    const KindLayout layout = layoutOf(*kind);
    const int bankCode = quint8(message[5]);
    if (function == layout.bankFunction && message.size() == layout.bankLength) {
        for (int number = 0; number < layout.items; ++number)
            deliveredName(*kind, bankCode, number,
                          readName(message, nameOffset(*kind, number), nameLength(*kind)));
    } else if (function == layout.itemFunction &&
               message.size() == layout.itemLength + ItemHeaderLength + 2 &&
               quint8(message[6]) < layout.items) {
        const int number = quint8(message[6]);
        if (*kind == WsItemKind::Patch && programSavesTheDump && programSavesTheDump(message)) {
            ++m_patchDumpsSaved;
            return;
        }
        deliveredName(*kind, bankCode, number, readName(message, ItemHeaderLength, NameLength));
        if (*kind == WsItemKind::Performance) {
            // Its name counts once the program selects it.
            const bool tellsItsName = !m_namesDelivered.empty();
            m_namesDelivered.clear();
            m_performanceDelivered = ++m_performancesDelivered;
            m_performancesThatReachedTheProgram.push_back(
                {std::make_pair(bankCode, number), message.mid(ItemHeaderLength, SimulatedPerformanceBuffer::Length),
                 tellsItsName, *m_performanceDelivered});
            if (m_performancesThatReachedTheProgram.size() > MessagesRemembered)
                m_performancesThatReachedTheProgram.pop_front();
        }
    }
}

void SimulatedWavestation::deliveredName(WsItemKind kind, int bankCode, int number, const QByteArray& name) {
    // A dump carries the names as they were when it was sent: a write stored into its slot while it
    // crossed the cable leaves the program with the old name, and only that write's confirmation,
    // which comes behind the dump, tells the program the new one.
    // Nor does a dump that reaches the program while a write it stored into the slot waits for its
    // confirmation: the confirmation comes behind the dump and names the slot as the program wrote
    // it, which is what the program lists then (it makes the slot known if the program could know
    // what was stored).
    const bool writeBehind =
        std::any_of(m_unconfirmed.begin(), m_unconfirmed.end(), [&](const std::optional<UnconfirmedWrite>& write) {
            return write && write->kind == kind && write->bankCode == bankCode && write->number == number;
        });
    if (!writeBehind && trimmedName(name) == itemName(kind, bankCode, number)) {
        m_namesDelivered.emplace_back(kind, bankCode, number);
    } else {
        forget(kind, bankCode, number);
    }
}

void SimulatedWavestation::forget(WsItemKind kind, int bankCode, int number) {
    const auto slot = std::make_tuple(kind, bankCode, number);
    m_known.erase(slot);
    for (NamesInTheInput& waiting : m_namesInTheInput)
        std::erase(waiting.tellsNamesOf, slot);
    if (kind == WsItemKind::Performance)
        for (PerformanceThatReachedTheProgram& reached : m_performancesThatReachedTheProgram)
            if (reached.place == std::make_pair(bankCode, number)) reached.tellsItsName = false;
    std::erase(m_namesDelivered, slot);
}

void SimulatedWavestation::settleNamesInTheInput() {
    const qsizetype waiting = messagesWaitingInTheProgram ? messagesWaitingInTheProgram() : 0;
    const bool dropped = programTakesOnlyConfirmations && programTakesOnlyConfirmations();
    while (qsizetype(m_namesInTheInput.size()) > waiting) {
        const NamesInTheInput& taken = m_namesInTheInput.front();
        if (taken.confirmation) {
            // Taken from the input, it has its record: the program ends the request it answers
            // before it does anything else with it.
            const std::optional<Slot> takenFor = writeTheProgramTookTheConfirmationFor(taken.confirmation->beganMicros);
            const std::optional<UnconfirmedWrite>& write = taken.confirmation->write;
            // Dropped with the input that closed before the program took it: it reached no input.
            if (!takenFor && taken.inputsClosedBefore != m_device->inputsClosed()) {
                if (write && write->knowable) ++m_writesLeftOut[WriteLeftOut::ConfirmationReachedNoInput];
            } else {
                confirmationTaken(*taken.confirmation, true, takenFor);
            }
        }
        if (!dropped && taken.inputsClosedBefore == m_device->inputsClosed()) {
            for (const auto& slot : taken.tellsNamesOf)
                m_known.insert(slot);
        } else if (taken.performanceDump) {
            // A performance dump the program never took: no later selection of its place takes it.
            std::erase_if(m_performancesThatReachedTheProgram, [&](const PerformanceThatReachedTheProgram& reached) {
                return reached.serial == *taken.performanceDump;
            });
        }
        m_namesInTheInput.pop_front();
    }
}

void SimulatedWavestation::takeDump(const QByteArray& message) {
    const int function = quint8(message[4]);
    const auto kind = kindOfFunction(function);
    if (!kind) return;
    const KindLayout layout = layoutOf(*kind);
    const int bankCode = quint8(message[5]);
    if (function == layout.bankFunction && message.size() == layout.bankLength) {
        bank(*kind, bankCode) = message;
        markBankKnown(*kind, bankCode);
        if (*kind == WsItemKind::WaveSequence) m_waveSequences.bankReplaced(bankCode);
    } else if (function == layout.itemFunction &&
               message.size() == layout.itemLength + ItemHeaderLength + 2) {
        const QByteArray name = readName(message, ItemHeaderLength, NameLength);
        programNamed(*kind);
        if (*kind == WsItemKind::Patch) {
            m_editedPatchName = name;
            m_editedPatchPlace = std::make_pair(bankCode, int(quint8(message[6])));
            m_editedPatchNameKnown = true;
        } else {
            m_editedPerformance = EditedItem{bankCode, quint8(message[6]), trimmedName(name)};
            m_performancePlace = std::make_pair(bankCode, int(quint8(message[6])));
            m_performanceBuffer.replace(message.mid(ItemHeaderLength, SimulatedPerformanceBuffer::Length),
                                        SimulatedPerformanceBuffer::Apart::SentByTheProgram);
        }
    }
}

void SimulatedWavestation::programNamed(WsItemKind kind) {
    m_programNamed[kind] = ++m_order;
    m_programNamedCrossingAPanelDump[kind] = panelItemDumpNotTakenYet(kind);
}

bool SimulatedWavestation::panelItemDumpNotTakenYet(WsItemKind kind) const {
    const int function = layoutOf(kind).itemFunction;
    return std::any_of(m_panelItemDumpsOnTheWay.begin(), m_panelItemDumpsOnTheWay.end(),
                       [function](const QByteArray& dump) { return quint8(dump[4]) == function; }) ||
           std::any_of(firstWaitingInTheProgram(), m_reachedTheProgram.end(),
                       [kind](const Reached& message) { return message.panelItemDump == kind; });
}

void SimulatedWavestation::sendItemFromThePanel(WsItemKind kind, int bankCode, int number) {
    m_panelChose[kind] = ++m_order;
    const QByteArray dump = itemDump(kind, bankCode, number);
    if (kind == WsItemKind::Patch) {
        m_editedPatchName = readName(dump, ItemHeaderLength, NameLength);
        m_editedPatchPlace = std::make_pair(bankCode, number);
        m_editedPatchNameKnown = true;
    }
    if (kind == WsItemKind::Performance) {
        m_editedPerformance = EditedItem{bankCode, number, itemName(kind, bankCode, number)};
        choosePerformance(bankCode, number, SimulatedPerformanceBuffer::Apart::PanelChose);
    }
    m_panelItemDumpsOnTheWay.append(dump);
    m_device->sendToProgram(dump);
}

void SimulatedWavestation::sendBankFromThePanel(WsItemKind kind, int bankCode) {
    m_device->sendToProgram(sentBank(kind, bankCode));
}

void SimulatedWavestation::sendProgramChangeFromThePanel(int number) {
    m_editedPerformance.reset();
    m_panelChose[WsItemKind::Performance] = ++m_order;
    // Within the bank of the performance it plays; the program follows no program change.
    choosePerformance(m_performancePlace ? m_performancePlace->first : m_selectedPerformanceBank,
                      number % layoutOf(WsItemKind::Performance).items,
                      SimulatedPerformanceBuffer::Apart::PanelChose);
    m_device->sendToProgram(bytes({0xC0 | (globalChannel & 0x0F), number & 0x7F}));
}

void SimulatedWavestation::sendStatusFromThePanel(int function) {
    m_unconfirmed.push_back(std::nullopt);
    m_device->sendToProgram(statusReply(function, globalChannel));
}

void SimulatedWavestation::nameTheEditBufferUnseen(WsItemKind kind, const QString& name) {
    if (kind == WsItemKind::Patch)
        m_editedPatchName = name.toLatin1();
    else if (m_editedPerformance)
        m_editedPerformance->name = name;
}

bool SimulatedWavestation::answers(const QByteArray& asked, const QByteArray& message) {
    if (asked.isEmpty() || message.size() < 6 || quint8(message[0]) != 0xF0 || quint8(message[1]) != 0x42 ||
        message[3] != 0x28)
        return false;
    const int request = quint8(asked[0]);
    const int function = quint8(message[4]);
    // The bank, and the number, the answer repeats where the request named them.
    const auto repeats = [&](int bytes) {
        return asked.size() > bytes && message.size() > 5 + bytes &&
               asked.mid(1, bytes) == message.mid(5, bytes);
    };
    if (const auto kind = kindOfFunction(request)) {
        const KindLayout layout = layoutOf(*kind);
        if (request == layout.writeRequest) return isStatus(message);
        if (request == layout.itemRequest) return function == layout.itemFunction && repeats(2);
        if (request == layout.bankRequest) return function == layout.bankFunction && repeats(1);
        return false;
    }
    switch (request) {
    case 0x0E: // the system setup
        return function == 0x51;
    case 0x08: // the micro-tune scales
        return function == 0x5A;
    case 0x06: // the multisets: the A/D and EX's function, or the SR's
        return function == 0x55 || function == 0x62;
    default:
        return false;
    }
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
