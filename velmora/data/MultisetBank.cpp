/*
 * Reads and edits a multiset bank in place, in the nibble-packed form in which it travels. The
 * model decides the bank's length and number of sets, and the decoder and the setter check both
 * before they compute an offset, so each record, name and routing offset stays inside the message.
 * Decoding gives list positions for the parts' banks, while editing takes the synthesizer's bank
 * codes. Banks come in from a received message or a file, each with its own acceptance test.
 */
#include "velmora/data/MultisetBank.h"

#include "velmora/data/DumpTypes.h"
#include "velmora/data/NibblePacking.h"
#include "velmora/data/PerformanceGridText.h"
#include "velmora/data/ShownName.h"

#include "platform/midi/WholeSysex.h"

namespace velmora {

namespace {

constexpr int BlankCharacter = 0x20;
constexpr qsizetype FirstExaminedFileByte = 3; // the model byte; the three before it may be "wsr"
constexpr int FirstSrRomCodeBeyondBanks = 12;  // SR codes 12 .. 15 sit where ROM banks 4 .. 10 go on

// A part of a record (offsets from its first byte).
constexpr qsizetype PartPlay = 0;
constexpr qsizetype PartBankCode = 2;
constexpr qsizetype PartPerformance = 4;
constexpr qsizetype PartLevel = 6;

// A plain char may be signed; the cast keeps bytes from 80 hex up positive when they are compared.
quint8 multisetBankByteAt(const QByteArray& bytes, qsizetype offset) {
    return static_cast<quint8>(bytes[offset]);
}

QChar nameCharacter(int code, bool keepAsIs) {
    if (!keepAsIs && (code == 0x7F || code == 0xFF)) return QChar(BlankCharacter);
    return shownNameCharacter(quint8(code));
}

} // namespace

qsizetype multisetBankLength(WsModel model) {
    return knownModel(model) == WsModel::SR ? MultisetBankLengthSR : MultisetBankLength;
}

int multisetCount(WsModel model) {
    return knownModel(model) == WsModel::SR ? MultisetCountSR : MultisetCount;
}

int multisetListPosition(int bankCode, WsModel model) {
    if (const auto bank = bankOfCode(bankCode, model)) return bank->displayNumber - 1;
    // Reached only for codes bankOfCode does not resolve. Subtracting 2 closes the gap in the
    // numbering: code 12 becomes position 10, code 15 position 13.
    if (knownModel(model) == WsModel::SR && bankCode >= FirstSrRomCodeBeyondBanks) return bankCode - 2;
    return bankCode;
}

std::optional<WsBank> multisetBankOfPosition(int position, WsModel model) {
    return bankOfDisplayNumber(position + 1, model);
}

std::optional<DecodedMultiset> decodeMultiset(const QByteArray& bank, int set, WsModel model) {
    const qsizetype length = multisetBankLength(model);
    // The exact length is what makes the fixed offsets below valid. In a 2761-byte bank part 15 of
    // set 15 starts at 5 + 172 * 15 + 44 + 120 = 2749 and its eight bytes end at 2757, just before
    // the last four.
    if (bank.size() != length || set < 0 || set >= multisetCount(model)) return std::nullopt;
    const auto f = NibbleFields::over(bank, length);
    const auto effects = unpackEffectBlock(bank, multisetEffectBlockOffset(set));
    if (!f || !effects) return std::nullopt;
    DecodedMultiset decoded{{}, *effects};
    MultisetTables& t = decoded.tables;
    t.MultisetFxChannel = f->byteField(multisetRecordOffset(set));
    const bool sr = knownModel(model) == WsModel::SR;
    for (int k = 0; k < MultisetPartCount; ++k) {
        const qsizetype p = multisetPartOffset(set, k);
        t.MultisetPartPlay[k] = f->nibble(p + PartPlay);
        t.MultisetPartBank[k] = multisetListPosition(f->nibble(p + PartBankCode), model);
        t.MultisetPartPerformance[k] = f->byteField(p + PartPerformance);
        t.MultisetPartLevel[k] = f->byteField(p + PartLevel);
        // Two bytes per part make 32 per set, the stride of multisetRoutingOffset. On other models
        // the entries keep their initial 0.
        if (sr) t.MultisetPartRouting[k] = f->byteField(multisetRoutingOffset(set) + 2 * k);
    }
    return decoded;
}

// The part is checked even for FxChannel, which does not use it, so callers must pass a valid one
// there too. BankCode is stored as given: a list position from decodeMultiset has to go through
// multisetBankOfPosition first to get its code.
void setMultisetField(QByteArray& bank, WsModel model, int set, int part, MultisetField field, int value) {
    if (bank.size() != multisetBankLength(model) || set < 0 || set >= multisetCount(model) || part < 0 ||
        part >= MultisetPartCount)
        return;
    const qsizetype p = multisetPartOffset(set, part);
    switch (field) {
    case MultisetField::FxChannel: storeByteField(bank, multisetRecordOffset(set), value); break;
    case MultisetField::Play: storeNibble(bank, p + PartPlay, value); break;
    case MultisetField::BankCode: storeNibble(bank, p + PartBankCode, value); break;
    case MultisetField::Performance: storeByteField(bank, p + PartPerformance, value); break;
    case MultisetField::Level: storeByteField(bank, p + PartLevel, value); break;
    case MultisetField::Routing:
        // The routing tables start at byte 6535, beyond the end of a 2761-byte bank.
        if (knownModel(model) == WsModel::SR) storeByteField(bank, multisetRoutingOffset(set) + 2 * part, value);
        break;
    }
}

std::optional<QStringList> multisetNameEntries(const QByteArray& bank) {
    const auto f = NibbleFields::over(bank, MultisetBankLengthSR);
    // NibbleFields::over also accepts a longer message, so the exact length needs its own test.
    if (!f || bank.size() != MultisetBankLengthSR) return std::nullopt;
    QStringList entries;
    for (int set = 0; set < MultisetCountSR; ++set) {
        // Set 0's entry has room for one character more, and its first one shows as it is.
        const int shown = set == 0 ? MultisetRenameLength + 1 : MultisetRenameLength;
        QString name;
        for (int i = 0; i < shown; ++i)
            name += nameCharacter(f->byteField(multisetNameOffset(set) + 2 * i), set == 0 && i == 0);
        entries.append(multisetEntry(set, name));
    }
    return entries;
}

QString multisetEntry(int set, const QString& name) {
    return QString::number(set).rightJustified(2, u'0') + QStringLiteral("    ") + name;
}

QString multisetRoutingText(int routing) {
    // The performance grid's FX texts, except that 105 leaves the routing to the performance.
    if (routing == LastMultisetRouting) return QStringLiteral("PERF");
    return effectMixText(routing);
}

// Judges the message by its own function byte and length, without asking which model is selected.
// The first test keeps the function byte readable in a short message.
bool isReceivedMultisetBank(const QByteArray& message) {
    if (message.size() <= FunctionByteOffset) return false;
    switch (multisetBankByteAt(message, FunctionByteOffset)) {
    case MultisetBankDump::Function:
        return message.size() == MultisetBankLength;
    case MultisetBankDump::FunctionSR:
        return message.size() == MultisetBankLengthSR;
    default:
        return false;
    }
}

std::optional<QByteArray> multisetBankOfFile(const QByteArray& file, WsModel model) {
    const qsizetype length = multisetBankLength(model);
    if (file.size() < length) return std::nullopt;
    // Bytes after the bank's length are dropped before the checks, so the closing F7 must stand at
    // the bank's own last byte, not at the end of a longer file.
    const QByteArray bank = file.left(length);
    const quint8 function = multisetBankByteAt(bank, FunctionByteOffset);
    bool known = false;
    switch (knownModel(model)) {
    case WsModel::SR:
        known = function == MultisetBankDump::FunctionSR;
        break;
    case WsModel::AD:
        // A bank received from the A/D carries 55; one saved from it loads again.
        known = function == MultisetFileFunctionAD || function == MultisetBankDump::Function;
        break;
    case WsModel::EX:
        known = function == MultisetBankDump::Function;
        break;
    }
    if (!known || !MidiioLib::isSysexRestUpToEnd(bank, FirstExaminedFileByte)) return std::nullopt;
    return bank;
}

// Three bytes replace three, so the length and all offsets stay the same and the bank still
// decodes and saves.
QByteArray multisetBankAfterSend(const QByteArray& bank) {
    return QByteArrayLiteral("wsr") + bank.mid(3);
}

} // namespace velmora
