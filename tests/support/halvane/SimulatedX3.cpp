/*
 * Plays an X3 on a virtual MIDI device and provides the fixture that runs the program against it.
 * Messages arrive in onReceive: short ones choose a bank or recall an item, while system exclusive
 * ones go through onSysex to the code that answers requests, takes dumps, stores items or applies
 * single parameter changes, and replies leave through send. The banks are stored memory and
 * editProgram and editCombination are working copies, which reach the banks by a write request.
 * Flags and parameter sets beside each copy track how far the program's own copy agrees with it.
 * The free functions turn records into comparable values.
 */
#include "support/halvane/SimulatedX3.h"

#include "halvane/data/ProgramParameterChange.h"
#include "halvane/data/ProgramFolder.h"

#include "platform/forms/ProgramEnd.h"

#include <QScopeGuard>
#include <utility>

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/CombinationRecord.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/EffectBlock.h"
#include "halvane/data/EffectParameterChange.h"
#include "halvane/data/ProgramRecord.h"
#include "halvane/files/SettingsFile.h"
#include "halvane/main/ProgramFolderLock.h"
#include "halvane/main/StartUp.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/models/ProgramModel.h"
#include "support/common/HeadlessWindow.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QDir>
#include <QScopeGuard>
#include <algorithm>
#include <bit>
#include <map>
#include <set>
#include <QFile>

namespace x3test {

namespace {

constexpr quint8 kSysexStart = 0xF0;
constexpr quint8 kSysexEnd = 0xF7;
// Record lengths before packing. On the cable 7 data bytes take 8, so 164 bytes become 188, and
// with 5 bytes ahead and the F7 they make the 194 that send and takeDump check for. In the same
// way 136 bytes become 156, and the message 162.
constexpr int kProgramRecord = 164;
constexpr int kCombinationRecord = 136;
constexpr int kBankSize = 100;
constexpr int kGmBankSize = 136;

// Message offsets, counted from 0.
constexpr qsizetype kChannelOffset = 2;
constexpr qsizetype kFunctionOffset = 4;
// Data starts here in the dumps of a single item. The bank, global and drum kit dumps carry one
// more byte at this place, so their data is read from the offset after it.
constexpr qsizetype kFirstDataOffset = 5;

// Reads past the end give 0, so a truncated or empty message fails the comparisons that follow
// instead of reading outside the array. Only the upper end is checked: the offset must not be
// negative.
quint8 at(const QByteArray& bytes, qsizetype offset) {
    return offset < bytes.size() ? static_cast<quint8>(bytes[offset]) : 0;
}

// The data of a received dump: the packed bytes between `dataOffset` and the F7, unpacked.
QByteArray dataOf(const QByteArray& message, qsizetype dataOffset) {
    // Leaves out the closing F7. For a message of 194 bytes and offset 5 that is 194 - 1 - 5 = 188
    // packed bytes.
    return referenceUnpack(message.mid(dataOffset, message.size() - 1 - dataOffset));
}

// No separators or lengths are written between the records, so a reader can find record r again
// only when all have the same length.
QByteArray joined(const QList<QByteArray>& records) {
    QByteArray all;
    for (const QByteArray& record : records)
        all.append(record);
    return all;
}

} // namespace

// The first 10 bytes hold the name and the rest the pattern for the seed. Prefix "PA" and number 7
// give "PA 7" and six spaces. A length of 10 or more is kept exactly, since the name overwrites
// bytes and inserts none.
QByteArray fixtureRecord(const QByteArray& prefix, int number, qsizetype length, int seed) {
    QByteArray record = patternBytes(length, seed);
    const QByteArray name = (prefix + ' ' + QByteArray::number(number)).left(10).leftJustified(10, ' ');
    record.replace(0, name.size(), name);
    return record;
}

SimulatedX3::SimulatedX3(MidiioLib::VirtualMidiBackend& backend, const QString& name)
    : m_device(backend.addDevice(name, MidiioLib::VirtualMidiDevice::OutputAndInput)) {
    // Each item gets a seed of its own: programs use 0 to 4135 (bank 4, number 135), combinations
    // 7000 to 10099, and the blocks below start at 11000. New fixtures need seeds outside these
    // ranges.
    const char* programPrefixes[kProgramBanks] = {"PA", "PB", "PC", "PD", "GM"};
    for (int bank = 0; bank < kProgramBanks; ++bank)
        for (int n = 0; n < (bank == 4 ? kGmBankSize : kBankSize); ++n)
            programs[bank].append(fixtureRecord(programPrefixes[bank], n, kProgramRecord, 1000 * bank + n));
    const char* combinationPrefixes[kCombinationBanks] = {"CA", "CB", "CC", "CD"};
    for (int bank = 0; bank < kCombinationBanks; ++bank)
        for (int n = 0; n < kBankSize; ++n)
            combinations[bank].append(
                fixtureRecord(combinationPrefixes[bank], n, kCombinationRecord, 7000 + 1000 * bank + n));
    drumEntries = patternBytes(1680, 11000);
    global = patternBytes(28, 11001);
    for (int n = 0; n < 3; ++n) {
        // "Card MS 0" has 9 characters and is padded to 10. The names are sent joined end to end
        // with their count, so the fixed width is what separates them.
        cardMultisoundNames.append(QByteArray("Card MS ").append(char('0' + n)).leftJustified(10, ' '));
        cardDrumSoundNames.append(QByteArray("Card DR ").append(char('0' + n)).leftJustified(10, ' '));
    }
    sequencerData = patternBytes(3000, 11002);
    allDataFirstPart = patternBytes(2000, 11003);
    allDataSecondPart = patternBytes(9000, 11004);
    // The edit buffers start as copies of the first item of the first bank. Later edits change the
    // copies and leave the banks alone until a write request comes.
    editProgram = programs[0][0];
    editCombination = combinations[0][0];
    // Connected last, so that no message can be handled before the memory is filled.
    m_device->setOnReceive([this](const QByteArray& message) { onReceive(message); });
}

SimulatedX3::~SimulatedX3() {
    // The handler holds `this`. Left in place, a message reaching the device later would call into
    // a destroyed object.
    m_device->setOnReceive(nullptr);
}

QList<QByteArray> SimulatedX3::receivedSysex() const {
    QList<QByteArray> sysex;
    for (const QByteArray& message : m_device->received())
        if (at(message, 0) == kSysexStart) sysex.append(message);
    return sysex;
}

void SimulatedX3::send(const QByteArray& message) {
    if (message.size() > kFunctionOffset && at(message, 0) == kSysexStart && at(message, 3) == 0x35) {
        // Whole dumps only: a damaged one the program's input may never take whole.
        const int function = at(message, kFunctionOffset);
        // The comparison adds 1 or 0. Counting happens before any byte leaves, so a parameter
        // change arriving while the dump is delivered already finds it on its way.
        editProgramDumpsOnTheirWay += function == 0x40 && message.size() == 194;
        editCombinationDumpsOnTheirWay += function == 0x49 && message.size() == 162;
        drumKitsDumpsOnTheirWay += function == 0x52 && message.size() == 1927;
        // Remembers whether the latest dump of this kind was sent from within answerRequest, which
        // anUndatedDumpOnItsWay asks about later. The drum kits have their own flag because the
        // kinds can be on their way together.
        if (function == 0x40 && message.size() == 194) m_lastProgramDumpAnswered = m_answering;
        if (function == 0x49 && message.size() == 162) m_lastCombinationDumpAnswered = m_answering;
        if (function == 0x52 && message.size() == 1927) m_lastDrumKitsDumpAnswered = m_answering;
    }
    if (chunkSize <= 0) {
        m_device->sendToProgram(message);
        return;
    }
    // The last piece may be shorter, as mid stops at the end: 194 bytes in chunks of 64 go out as
    // 64, 64, 64 and 2.
    for (qsizetype from = 0; from < message.size(); from += chunkSize)
        m_device->sendSysexPieceToProgram(message.mid(from, chunkSize));
}

// Gives the first five bytes of a reply without its F7, which the caller appends. The channel
// shares its byte with 0x30, so channel 2 gives 0x32; globalChannel has to stay within 0 to 15.
QByteArray SimulatedX3::header(int function) const {
    QByteArray bytes = QByteArray::fromHex("F0423035");
    bytes[kChannelOffset] = static_cast<char>(0x30 + globalChannel);
    return bytes.append(static_cast<char>(function));
}

QByteArray SimulatedX3::programDump(const QByteArray& record) const {
    return buildDump(0x40, false, record, globalChannel);
}
QByteArray SimulatedX3::combinationDump(const QByteArray& record) const {
    return buildDump(0x49, false, record, globalChannel);
}
QByteArray SimulatedX3::programBanksDump() const {
    // Only the first two banks travel, 200 records in all, in the order takeDump splits them
    // again.
    return buildDump(0x4C, true, joined(programs[0]) + joined(programs[1]), globalChannel);
}
QByteArray SimulatedX3::combinationBanksDump() const {
    return buildDump(0x4D, true, joined(combinations[0]) + joined(combinations[1]), globalChannel);
}
QByteArray SimulatedX3::drumKitsDump() const {
    return buildDump(0x52, true, drumEntries, globalChannel);
}
QByteArray SimulatedX3::globalDump() const {
    return buildDump(0x51, true, global, globalChannel);
}

// Fills the variable bytes of a fixed 15-byte identity reply. The indexes count from the F0, so
// they must move if the template changes.
QByteArray SimulatedX3::identityReply() const {
    QByteArray reply = QByteArray::fromHex("F07E000602423500000000000000F7");
    reply[2] = static_cast<char>(globalChannel);
    reply[8] = static_cast<char>(member);
    reply[10] = static_cast<char>(romVersion[0]);
    reply[11] = static_cast<char>(romVersion[1]);
    reply[12] = static_cast<char>(softwareVersion[0]);
    reply[13] = static_cast<char>(softwareVersion[1]);
    return reply;
}

void SimulatedX3::onReceive(const QByteArray& message) {
    // The hook and the list below see each message before any filtering, including those that are
    // later lost, ignored or refused.
    if (onArrival) onArrival(message);
    lastTaken.append(QStringLiteral("%1 (mode %2)").arg(QString::fromLatin1(message.left(12).toHex(' '))).arg(mode));
    // Keeps the latest 40 entries, oldest first.
    if (lastTaken.size() > 40) lastTaken.removeFirst();
    // The former value is restored on leaving, not simply false, so a message handled inside the
    // handling of another does not end the outer one's mark.
    const bool wasTaking = std::exchange(m_taking, true);
    const auto done = qScopeGuard([this, wasTaking] { m_taking = wasTaking; });
    if (at(message, 0) == kSysexStart)
        onSysex(message);
    else
        onShort(message);
}

// Bank and number come in separate messages. With channel 0 and mode 2, B0 20 02 only remembers
// bank 2, and C0 05 then copies programs[2][5] into the edit buffer.
void SimulatedX3::onShort(const QByteArray& message) {
    const int status = at(message, 0);
    if ((status & 0x0F) != globalChannel) return;
    if ((status & 0xF0) == 0xB0 && at(message, 1) == 32) selectedBank = at(message, 2);
    if ((status & 0xF0) != 0xC0) return;
    const int number = at(message, 1);
    // Remembered even when the bank or number does not exist, in which case the edit buffer stays
    // as it was.
    chosenNumber = number;
    // Modes 0 and 1 work on the combination; here every higher mode counts as program.
    const bool combinationMode = mode < 2;
    if (combinationMode && selectedBank < kCombinationBanks && number < combinations[selectedBank].size()) {
        editCombination = combinations[selectedBank][number];
        // The recall replaced the buffer without the program receiving its bytes, so the buffer no
        // longer counts as known. The sets described edits to the old content and go with it.
        editCombinationKnownToTheProgram = false;
        combinationParametersChanged.clear();
        combinationParametersCrossed.clear();
        combinationParametersCrossedAtOnce.clear();
    } else if (!combinationMode && selectedBank < kProgramBanks && number < programs[selectedBank].size()) {
        editProgram = programs[selectedBank][number];
        editProgramKnownToTheProgram = false;
        programParametersChanged.clear();
        programParametersCrossed.clear();
        programParametersCrossedAtOnce.clear();
    }
}

void SimulatedX3::onSysex(const QByteArray& message) {
    // The index cannot be negative: onReceive calls this only for messages that start with F0, so
    // there is at least one byte. A message without its F7 is dropped with no reply.
    if (at(message, message.size() - 1) != kSysexEnd) return;
    // The universal identity request. It is matched whole and before the header check, since it
    // carries neither the maker's byte nor the X3's own.
    if (message == QByteArray::fromHex("F07E7F0601F7")) {
        if (!silent) send(identityReply());
        return;
    }
    if (message.size() < 6 || at(message, 1) != 0x42 || at(message, 3) != 0x35 ||
        at(message, kChannelOffset) != 0x30 + globalChannel)
        return;
    const int function = at(message, kFunctionOffset);
    // Picks the counter of messages to lose: one for edit buffer dumps, one for write requests. A
    // lost message changes no memory, calls no write hook and gets no reply, as if the cable had
    // swallowed it.
    int* toLose = function == 0x40 || function == 0x49   ? &itemsToLose
                  : function == 0x11 || function == 0x1A ? &writesToLose
                                                         : nullptr;
    if (toLose && *toLose > 0) {
        --*toLose;
        return;
    }
    switch (function) {
    case 0x10:
    case 0x19:
        answerRequest(function);
        break;
    case 0x0D:
    case 0x0E:
    case 0x0F:
    case 0x16:
    case 0x18:
    case 0x1C:
    case 0x1D:
    case 0x1F:
        if (message.size() == 7) answerRequest(function);
        break;
    case 0x11:
    case 0x1A:
        if (message.size() != 8) break;
        // Called before the store, so the hook still finds the old content in the bank.
        if (onWriteArriving) onWriteArriving(function, at(message, 5), at(message, 6));
        write(function == 0x11, at(message, 5), at(message, 6));
        break;
    case 0x4E:
        if (message.size() == 8) mode = at(message, 5);
        break;
    case 0x40:
    case 0x49:
    case 0x4C:
    case 0x4D:
    case 0x51:
    case 0x52:
    case 0x55:
        takeDump(function, message);
        break;
    case 0x41:
        if (message.size() == 10) applyParameterChange(message);
        break;
    case 0x53:
        if (message.size() == 11) applyDrumParameterChange(message);
        break;
    default:
        break; // anything else: recorded only
    }
}

namespace {

// The value of a parameter change: its two bytes as one 14-bit two's complement number.
int twoByteValue(int low, int high) {
    const int value = low | high << 7;
    return value >= 0x2000 ? value - 0x4000 : value;
}

// Unlike at(), this has no bounds check; callers test the offset first.
int byteAt(const QByteArray& record, qsizetype offset) {
    return int(quint8(record[offset]));
}


} // namespace

namespace {

// The effect block at `offset` of an item as the program's model reads it.
QByteArray effectsAsRead(const QByteArray& item, qsizetype offset) {
    halvane::X3EffectSlots model;
    halvane::X3EffectSettings settings;
    const QByteArray block = item.mid(offset, halvane::X3EffectBlock::Length);
    return halvane::X3DecodeEffectBlock(block, model, settings) ? halvane::X3EncodeEffectBlock(model, settings) : block;
}

} // namespace

// Maps each parameter number to the value a parameter change would carry. Rows that exist per
// oscillator are read twice, from different offsets and under different numbers.
std::map<int, int> programValues(const QByteArray& record) {
    using namespace halvane;
    std::map<int, int> values;
    const int mode = byteAt(record, X3ProgramByteTable()[0].offset);
    for (const X3ProgramByte& row : X3ProgramByteTable())
        for (int oscillator = 0; oscillator < (row.oscillator ? 2 : 1); ++oscillator)
            for (int f = 0; f < row.fieldCount; ++f) {
                const X3ProgramField& field = row.fields[std::size_t(f)];
                const qsizetype offset = x3RecordOffset(row, oscillator);
                // Store-only fields get no entry, and offsets beyond a short record are skipped
                // before byteAt would read them.
                if (field.coding == X3Coding::StoreOnly || offset >= record.size()) continue;
                // A multisound needs two bytes, the one before the offset and the one at it, and
                // the mode decides how they combine. Other fields convert their single byte alone.
                values[x3ParameterNumber(row, field, oscillator)] =
                    field.coding == X3Coding::Multisound
                        ? X3ChooseSound(mode, byteAt(record, offset - 1), byteAt(record, offset)).sent
                        : x3SentValue(field, byteAt(record, offset));
            }
    return values;
}

std::map<int, int> combinationValues(const QByteArray& record) {
    using namespace halvane;
    std::map<int, int> values;
    for (int t = 0; t < kX3TimbreCount; ++t) {
        const qsizetype block = X3CombinationRecord::timbreOffset(t);
        // A record cut short gives values for its whole timbre blocks only.
        if (block + X3TimbreBlock::Length > record.size()) break;
        const auto byte = [&](X3TimbreField field) { return int(quint8(record[block + field])); };
        const int filters = byte(TimbreFilters), channelMode = byte(TimbreChannelMode);
        // A timbre without a program to send is entered as -1, so its number is still present in
        // the map. effectParameters relies on that presence.
        values[X3TimbreParameter(TimbreProgram, t)] =
            X3ChooseTimbreProgram(byte(TimbreProgram), filters / X3TimbreBits::BankGroupUnit,
                                  channelMode & X3TimbreBits::External)
                .sent.value_or(-1);
        // One byte holds two sends: 0x93 gives 9 from the upper half here and 3 from the lower
        // half under a separate number.
        values[X3TimbreParameter(TimbreSends, t)] = X3TimbreSentValue(TimbreSends, byte(TimbreSends) >> 4);
        values[kX3SendDParameterBase + t] = X3TimbreSentValue(TimbreSends, byte(TimbreSends) & 0x0F);
        values[X3TimbreParameter(TimbreChannelMode, t)] = channelMode & X3TimbreBits::ChannelMask;
        values[kX3TimbreModeParameterBase + t] =
            X3TimbreMode((channelMode & X3TimbreBits::Off) ? 1 : 0, (channelMode & X3TimbreBits::External) ? 1 : 0);
        for (const X3TimbreField field : {TimbreVolume, TimbreTranspose, TimbreDetune, TimbrePan, TimbreKeyTop,
                                          TimbreKeyBottom, TimbreVelocityTop, TimbreVelocityBottom})
            values[X3TimbreParameter(field, t)] = X3TimbreSentValue(field, byte(field));
        for (const X3FilterLamp& lamp : kX3FilterLampsInSendOrder)
            values[lamp.parameterBase + t] = (filters & lamp.bit) ? 1 : 0;
    }
    return values;
}

// Finds effect parameters by elimination: a number that is not among the item's own values counts
// as an effect. A record of zeros is enough, because the numbers in the map depend on its length
// and not on its content.
std::set<int> effectParameters(bool program, const std::set<int>& parameters) {
    const QByteArray record(program ? kProgramRecord : kCombinationRecord, '\0');
    const std::map<int, int> values = program ? programValues(record) : combinationValues(record);
    std::set<int> effects;
    for (const int parameter : parameters)
        if (!values.count(parameter)) effects.insert(parameter);
    return effects;
}

// Builds a text in which two records can be compared on the given parameters alone: the 10-byte
// name, then the values in rising order of number.
QString editedValuesText(bool program, const QByteArray& record, const std::set<int>& parameters) {
    const std::map<int, int> values = program ? programValues(record) : combinationValues(record);
    QStringList texts;
    for (const int parameter : parameters) {
        const auto value = values.find(parameter);
        if (value != values.end())
            texts.append(QStringLiteral("%1=%2").arg(parameter).arg(value->second));
        else
            texts.append(QStringLiteral("effects %1").arg(QString::fromLatin1(
                effectsAsRead(record, program ? halvane::X3ProgramRecord::EffectBlockOffset
                                              : halvane::X3CombinationRecord::EffectBlockOffset)
                    .toHex())));
    }
    // Each effect parameter adds the whole effect block, so several of them give the same text.
    // One copy is kept.
    texts.removeDuplicates();
    return QString::fromLatin1(record.left(10)) + u' ' + texts.join(u' ');
}

void SimulatedX3::applyParameterChange(const QByteArray& message) {
    const int parameter = twoByteValue(at(message, 5), at(message, 6));
    const int value = twoByteValue(at(message, 7), at(message, 8));
    // Combination edit numbers the effect parameters lower than program edit.
    bool twoReadings = false;
    // The item's own parameters are tried first and the effect block only if that fails. For a
    // program this happens in modes 2 and 3 only; from mode 4 on nothing is placed and the message
    // joins the unplaced ones.
    const bool placed =
        mode < 2 ? halvane::X3ApplyCombinationParameter(editCombination, parameter, value, twoReadings) ||
                       halvane::X3ApplyEffectParameter(editCombination, halvane::X3CombinationRecord::EffectBlockOffset,
                                            parameter + halvane::X3EffectParameterMap::CombinationShift, value)
                 : mode < 4 && (halvane::X3ApplyProgramParameter(editProgram, parameter, value) ||
                                halvane::X3ApplyEffectParameter(editProgram, halvane::X3ProgramRecord::EffectBlockOffset,
                                                     parameter, value));
    if (placed && (mode < 2 ? editCombinationDumpsOnTheirWay : editProgramDumpsOnTheirWay) > 0) {
        // The program will take the buffer without this change: it holds this value as the dump
        // carried it.
        (mode < 2 ? combinationParametersCrossed : programParametersCrossed).insert(parameter);
        ++parameterChangesCrossingADump;
    }
    if (placed) {
        // This set follows the latest change of each parameter: a later change with no such dump
        // on its way takes the number out again. The crossed set above keeps it until the buffer
        // is replaced.
        std::set<int>& atOnce = mode < 2 ? combinationParametersCrossedAtOnce : programParametersCrossedAtOnce;
        if (anUndatedDumpOnItsWay(mode < 2 ? 0x49 : 0x40))
            atOnce.insert(parameter);
        else
            atOnce.erase(parameter);
    }
    if (placed && twoReadings) {
        // Placed by the X3's own reading, which need not be the program's.
        editCombinationKnownToTheProgram = false;
        ++valuesReadTwoWays;
        return;
    }
    if (placed) {
        (mode < 2 ? combinationParametersChanged : programParametersChanged).insert(parameter);
        return;
    }
    unplacedParameterChanges.append(message);
    // What the program holds now differs from the buffer by what it could not place.
    (mode < 2 ? editCombinationKnownToTheProgram : editProgramKnownToTheProgram) = false;
}

// True when a dump of this kind is still undelivered, the wire is not paced and the latest such
// dump was not an answer to a request. Any function other than 0x40 and 0x49 is taken to mean the
// drum kits.
bool SimulatedX3::anUndatedDumpOnItsWay(int function) const {
    const bool program = function == 0x40, combination = function == 0x49;
    const int onTheirWay = program       ? editProgramDumpsOnTheirWay
                           : combination ? editCombinationDumpsOnTheirWay
                                         : drumKitsDumpsOnTheirWay;
    const bool answered = program       ? m_lastProgramDumpAnswered
                          : combination ? m_lastCombinationDumpAnswered
                                        : m_lastDrumKitsDumpAnswered;
    return onTheirWay > 0 && !m_device->wirePaced() && !m_device->everythingDelivered() && !answered;
}

void SimulatedX3::applyDrumParameterChange(const QByteArray& message) {
    const int note = at(message, 6), parameter = at(message, 7);
    const int value = twoByteValue(at(message, 8), at(message, 9));
    const qsizetype offset = note * halvane::X3DrumEntry::Length;
    // A note whose entry would reach past the table is ignored without calling the hook.
    if (offset + halvane::X3DrumEntry::Length > drumEntries.size()) return;
    // Copied before the change, so the hook can compare the old entry with the new one already in
    // drumEntries.
    const QByteArray before = drumEntries.mid(offset, halvane::X3DrumEntry::Length);
    drumEntries.replace(offset, halvane::X3DrumEntry::Length,
                        halvane::X3SetDrumParameter(drumEntries.mid(offset, halvane::X3DrumEntry::Length),
                                                    parameter, value));
    if (onDrumParameter) onDrumParameter(note, parameter, before);
}

void SimulatedX3::answerRequest(int code) {
    if (silent) return;
    const bool wasAnswering = std::exchange(m_answering, true);
    const auto answered = qScopeGuard([this, wasAnswering] { m_answering = wasAnswering; });
    // While the count lasts, requests go unanswered without asking leavesUnanswered, and only
    // these lower the count. A silent X3 returns earlier, so it neither uses up the count nor
    // calls a hook.
    const bool stretch = m_requestsToLeaveUnanswered > 0;
    if (stretch || (leavesUnanswered && leavesUnanswered(code))) {
        m_requestsToLeaveUnanswered -= int(stretch);
        if (onRequest) onRequest(code, false);
        return;
    }
    if (onRequest) onRequest(code, true);
    switch (code) {
    case 0x10:
        // The hook gets the buffer before the dump is sent.
        if (onItemAnswered) onItemAnswered(code, selectedBank, chosenNumber, editProgram);
        send(programDump(editProgram));
        // The answer carried the whole buffer, earlier edits included, so the record of single
        // changes starts afresh.
        editProgramKnownToTheProgram = true;
        programParametersChanged.clear();
        programParametersCrossed.clear();
        programParametersCrossedAtOnce.clear();
        break;
    case 0x19:
        if (onItemAnswered) onItemAnswered(code, selectedBank, chosenNumber, editCombination);
        send(combinationDump(editCombination));
        editCombinationKnownToTheProgram = true;
        combinationParametersChanged.clear();
        combinationParametersCrossed.clear();
        combinationParametersCrossedAtOnce.clear();
        break;
    case 0x0D:
        send(drumKitsDump());
        break;
    case 0x0E:
        send(globalDump());
        break;
    case 0x0F:
        // This request is answered by two dumps, and their order is part of the answer.
        send(buildDump(0x50, true, allDataFirstPart, globalChannel));
        send(buildDump(0x56, true, allDataSecondPart, globalChannel));
        break;
    case 0x16:
        send(buildCardNamesDump(0x45, int(cardMultisoundNames.size()), joined(cardMultisoundNames),
                                globalChannel));
        break;
    case 0x1F:
        send(buildCardNamesDump(0x47, int(cardDrumSoundNames.size()), joined(cardDrumSoundNames),
                                globalChannel));
        break;
    case 0x18:
        send(buildDump(0x48, true, sequencerData, globalChannel));
        break;
    case 0x1C:
        send(programBanksDump());
        break;
    case 0x1D:
        send(combinationBanksDump());
        break;
    default:
        break;
    }
}

// A dump is accepted by its exact length alone. One of another length leaves memory untouched and
// is answered with 0x26 instead of 0x23.
void SimulatedX3::takeDump(int function, const QByteArray& message) {
    bool taken = false;
    switch (function) {
    case 0x40:
        if ((taken = message.size() == 194))
            editProgram = dataOf(message, kFirstDataOffset).left(kProgramRecord);
        // A taken dump clears this flag and sets the next; a refused one leaves both as they were.
        panelUsedSinceTheProgramsItem &= !taken;
        editProgramKnownToTheProgram |= taken;
        if (taken) {
            programParametersChanged.clear();
            programParametersCrossed.clear();
            programParametersCrossedAtOnce.clear();
        }
        break;
    case 0x49:
        if ((taken = message.size() == 162))
            editCombination = dataOf(message, kFirstDataOffset).left(kCombinationRecord);
        panelUsedSinceTheProgramsItem &= !taken;
        editCombinationKnownToTheProgram |= taken;
        if (taken) {
            combinationParametersChanged.clear();
            combinationParametersCrossed.clear();
            combinationParametersCrossedAtOnce.clear();
        }
        break;
    case 0x4C:
    case 0x4D: {
        const bool isPrograms = function == 0x4C;
        const int length = isPrograms ? kProgramRecord : kCombinationRecord;
        // 200 programs of 164 bytes are 32800, packed 37486, and with 6 bytes ahead and the F7
        // 37493. Combinations come to 31093 in the same way.
        if (!(taken = message.size() == (isPrograms ? 37493 : 31093))) break;
        const QByteArray data = dataOf(message, kFirstDataOffset + 1);
        for (int r = 0; r < 2 * kBankSize; ++r) {
            QList<QByteArray>& bank = isPrograms ? programs[r / kBankSize] : combinations[r / kBankSize];
            // Record 137 goes to bank 1, number 37, and its data starts at 137 times the record
            // length.
            bank[r % kBankSize] = data.mid(r * length, length);
        }
        break;
    }
    case 0x51:
        if ((taken = message.size() == 39)) global = dataOf(message, kFirstDataOffset + 1).left(28);
        break;
    case 0x52:
        if ((taken = message.size() == 1927)) drumEntries = dataOf(message, kFirstDataOffset + 1).left(1680);
        break;
    case 0x55:
        taken = message.size() == 41;
        break;
    default:
        break;
    }
    // Runs after the memory has changed and before the reply, so the hook sees the new content.
    // The -1 values mark a dump that belongs to no single item.
    if (taken && onStored && (function == 0x4C || function == 0x4D || function == 0x52))
        onStored(function, -1, -1);
    if (!silent) send(header(taken ? 0x23 : 0x26) + QByteArray(1, char(kSysexEnd)));
}

// Copies the current edit buffer into a bank. Only banks 0 and 1 accept it, though more exist. The
// store takes place even when the X3 is silent or the confirmation is withheld, so a missing reply
// does not mean that nothing was written.
void SimulatedX3::write(bool program, int bank, int number) {
    const bool fits = bank >= 0 && bank <= 1 && number >= 0 && number < kBankSize;
    if (fits) {
        if (program)
            programs[bank][number] = editProgram;
        else
            combinations[bank][number] = editCombination;
        if (onStored) onStored(program ? 0x11 : 0x1A, bank, number);
    } else if (onRefused) {
        onRefused(program ? 0x11 : 0x1A, bank, number);
    }
    const bool withheld = fits && withholdsConfirmation && withholdsConfirmation(program ? 0x11 : 0x1A, bank, number);
    m_confirmationsWithheld += int(withheld);
    if (!silent && !withheld) send(header(fits ? 0x21 : 0x26) + QByteArray(1, char(kSysexEnd)));
}

// ---- HalvaneTest ----

void HalvaneTest::SetUp() {
    ASSERT_TRUE(home.isValid());
    // Set before any of the program's code runs for this test, so that its files are looked for in
    // the temporary folder.
    qputenv(halvane::X3HomeVariable, home.path().toLocal8Bit());
    midi = &MidiioLib::installVirtualMidiBackend();
    // Needs the backend installed just above, because the constructor adds its device there.
    x3 = std::make_unique<SimulatedX3>(*midi);
    halvane::state() = halvane::HalvaneState{};
    // A call that reached the ports after the earlier run had ended (a departure it heard late, on a
    // busy machine) made them anew, closed for good: this run sets up its own.
    halvane::X3ReleasePorts();
    halvane::x3ReceiveHooks() = halvane::X3ReceiveHooks{};
    halvane::x3EditorPreloadHook() = nullptr;
}

void HalvaneTest::TearDown() {
    // The test library keeps a mouse button held from a press until its release, for the whole
    // process: a later test's click would then come with that button still down, which a scroll
    // bar's arrow ignores. A test ends with every button it pressed released, as a user's hand.
    EXPECT_FALSE(testsupport::anyMouseButtonHeld()) << "a mouse button pressed and never released";
    testsupport::releaseMouse(nullptr, Qt::AllButtons);
    // A test that ended the program leaves no end window behind for the next.
    forms::endEarlierRunNow();
    // The windows go while the state and the X3 still exist, and the events they leave behind are
    // handled before either is reset.
    halvane::unloadAllForms();
    testsupport::processPendingEvents();
    // The run's end closed its output after sending: what it still had for the X3 (a test that ended
    // with a dump on the cable) crosses now, so that no later test in this process finds an output
    // still sending.
    x3->device()->carryEverythingNow();
    // Handles what the delivery has just queued, before the check and before the state is cleared.
    testsupport::processPendingEvents();
    // Being an EXPECT, a failure here is reported and the remaining cleanup still runs.
    EXPECT_FALSE(MidiioLib::outputsStillSending()) << "an output of this run still sends";
    halvane::state() = halvane::HalvaneState{};
    halvane::x3ReceiveHooks() = halvane::X3ReceiveHooks{};
    halvane::x3EditorPreloadHook() = nullptr;
    // Only now, since the delivery above still needed the device.
    x3.reset();
    // The run is over: its program folder goes with the test.
    halvane::X3LetGoOfProgramFolder();
    qunsetenv(halvane::X3HomeVariable);
}

QString HalvaneTest::homeFile(const QString& name) const {
    return QDir(home.path()).filePath(name);
}

// A file that cannot be opened gives "(missing)", which keeps it apart from an empty one.
QByteArray HalvaneTest::readHomeFile(const QString& name) const {
    QFile file(homeFile(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A failed ASSERT leaves only this function; the calling test goes on with the failure recorded.
void HalvaneTest::writeHomeFile(const QString& name, const QByteArray& content) const {
    QFile file(homeFile(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

void HalvaneTest::writeSettingsForX3() const {
    // Everything but the output keeps its default, and the program's own serializer writes the
    // text, so the file follows its format.
    halvane::X3Settings settings;
    settings.midiOutSelection = 1; // entry 0 is the system's default output
    writeHomeFile(QStringLiteral("Halvane.ini"), halvane::SerializeX3Settings(settings));
}

} // namespace x3test
