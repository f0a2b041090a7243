/*
 * Splits a file of bank dumps into rows, checks and names their contents, and gives a dump a new
 * header for its destination. The Shapes table drives this: the function byte picks an entry,
 * whose size tells where the next dump starts and whose offsets tell where the names lie. Scanning
 * tests headers alone, so a row may hold a damaged dump. bankDumpForDestination tests just for six
 * bytes, so isWholeBankDump has to pass before its result is sent.
 */
#include "velmora/data/AppendedSysexFile.h"

#include "velmora/data/DumpTypes.h"
#include "velmora/data/NibblePacking.h"

#include "platform/midi/WholeSysex.h"

#include <array>

namespace velmora {

namespace {

constexpr qsizetype HeaderLength = 6;
constexpr qsizetype BankByteOffset = 5;
constexpr qsizetype ShortestSingleBankFile = 10000;
constexpr qsizetype LongestSingleBankFile = 30000;

// bankDumpShape uses the enum value as index, so the entries must stay in the order of
// BankDumpKind. That order also sets the order of the receive list.
constexpr std::array<BankDumpShape, 3> Shapes{{
    {BankDumpKind::Performance, PerformanceBankDump::Function, PerformanceBankDump::Length,
     "Performance Bank ", "Performance Bank ", DumpRequest::PerformanceBank, 50, 16, 6, 362},
    {BankDumpKind::Patch, PatchBankDump::Function, PatchBankDump::Length, "Patch Bank ", "Patch Bank ",
     DumpRequest::PatchBank, 35, 16, 6, 852},
    {BankDumpKind::WaveSequence, WaveSequenceBankDump::Function, WaveSequenceBankDump::Length,
     "Wave Seq Bank ", "WaveSequence Bank ", DumpRequest::WaveSequenceBank, 32, 8, 17062, 16},
}};

// The cast matters where char is signed: F0 would otherwise compare as a negative number. The
// caller must have checked that the position is inside.
quint8 byteAt(const QByteArray& bytes, qsizetype at) {
    return quint8(bytes[at]);
}

// The banks a dump can come from or go to: those with automatic bank files, in list order. The SR's
// table names all four (RAM 1, 2, 3 and the card).
QList<WsBank> writableBanks(WsModel model) {
    // Banks without a file label are left out, so callers can use the label without testing for
    // null.
    QList<WsBank> banks;
    for (const WsBank& bank : banksOf(model))
        if (bank.fileLabel) banks.append(bank);
    return banks;
}

} // namespace

const BankDumpShape& bankDumpShape(BankDumpKind kind) {
    return Shapes[static_cast<int>(kind)];
}

std::optional<BankDumpKind> bankDumpKindOfFunction(quint8 function) {
    for (const BankDumpShape& shape : Shapes)
        if (shape.function == function) return shape.kind;
    return std::nullopt;
}

std::optional<BankDumpKind> bankDumpKindAt(const QByteArray& bytes, qsizetype at) {
    // The sizes are signed, so a position past the end gives a negative remainder and is refused
    // before a byte is read.
    if (at < 0 || bytes.size() - at < HeaderLength) return std::nullopt;
    if (byteAt(bytes, at) != SysexStart || byteAt(bytes, at + KorgIdOffset) != KorgId ||
        byteAt(bytes, at + ModelByteOffset) != WavestationModel)
        return std::nullopt;
    return bankDumpKindOfFunction(byteAt(bytes, at + FunctionByteOffset));
}

// The SR's table serves for every model because it holds all the codes the other two use. Bank
// byte 13 hexadecimal is masked to 3, the card, and gives "RC".
QString appendedBankLabel(quint8 bankByte) {
    const auto bank = bankOfCode(bankByte & 0x0F, WsModel::SR);
    if (bank && bank->fileLabel) return QString::fromLatin1(bank->fileLabel);
    return QStringLiteral("3");
}

QString appendedRowCaption(BankDumpKind kind, quint8 bankByte) {
    return QString::fromLatin1(bankDumpShape(kind).captionPrefix) + appendedBankLabel(bankByte);
}

QList<AppendedRow> scanAppendedFile(const QByteArray& file) {
    QList<AppendedRow> rows;
    qsizetype at = 0;
    while (at < file.size() && rows.size() < AppendedFileRows) {
        const auto kind = bankDumpKindAt(file, at);
        if (!kind) break;
        const BankDumpShape& shape = bankDumpShape(*kind);
        // mid() stops at the end of the file, so a dump cut short still gets a row, with fewer
        // bytes than its kind's size.
        rows.append({*kind, at, file.mid(at, shape.size), appendedRowCaption(*kind, byteAt(file, at + BankByteOffset))});
        // The step is the kind's size, not the place of an F7: after an 18108-byte performance
        // bank at 0 the next header is expected at 18108. A dump of another length puts the walk
        // off, and the next header test normally ends it.
        at += shape.size;
    }
    return rows;
}

bool isWholeBankDump(const QByteArray& dump) {
    // Makes sure the function byte exists before it is read.
    if (dump.size() <= FunctionByteOffset) return false;
    const auto kind = bankDumpKindOfFunction(byteAt(dump, FunctionByteOffset));
    // A status byte inside would break the message on the wire: the synthesizer would get nothing,
    // so no list may take its names either.
    return kind && dump.size() == bankDumpShape(*kind).size && MidiioLib::isOneWholeSysex(dump);
}

QStringList appendedBankNames(const QByteArray& dump) {
    if (!isWholeBankDump(dump)) return {};
    // The kind can be taken without a test because isWholeBankDump has already found one for this
    // function byte.
    const BankDumpShape& shape = bankDumpShape(*bankDumpKindOfFunction(byteAt(dump, FunctionByteOffset)));
    const auto fields = NibbleFields::over(dump, shape.size);
    if (!fields) return {};
    QStringList names;
    for (int item = 0; item < shape.nameCount; ++item)
        names.append(QString::number(item).rightJustified(2, u'0') + u' ' +
                     fields->name(shape.firstNameOffset + shape.nameStride * item, shape.nameLength));
    return names;
}

// Built from the SR's banks whatever the model, so the files of bank 3 are recognised on an EX
// too. The wave sequence prefix is the one of the receive list, not the shorter one of the row
// captions.
QStringList automaticBankFileNames() {
    QStringList names;
    for (const char* prefix : {"Performance Bank ", "Patch Bank ", "WaveSequence Bank "})
        for (const WsBank& bank : writableBanks(WsModel::SR))
            names.append(QString::fromLatin1(prefix) + QString::fromLatin1(bank.fileLabel) + QStringLiteral(".syx"));
    return names;
}

// Compares the end of the path, so the folder plays no part, and a longer file name with the same
// ending counts as well.
bool isAutomaticBankFile(const QString& path) {
    for (const QString& name : automaticBankFileNames())
        if (path.endsWith(name, Qt::CaseSensitive)) return true;
    return false;
}

// Gives a notice for other paths too, so isAutomaticBankFile has to be asked first.
QString automaticBankFileNotice(const QString& path) {
    const QString notice = QStringLiteral("is used by Velmora - You can open it but you cannot append to it!");
    for (const QString& name : automaticBankFileNames())
        if (path.endsWith(name, Qt::CaseSensitive) && name.startsWith(QStringLiteral("Patch Bank "))) return notice;
    return notice + u' ';
}

// Bytes after the first dump are dropped: a 20000-byte file starting with a whole performance bank
// is taken as its first 18108 bytes.
SingleBankCheck checkSingleBankFile(const QByteArray& file) {
    if (file.size() < ShortestSingleBankFile || file.size() > LongestSingleBankFile)
        return {SingleBankRefusal::WrongLength, {}};
    const auto kind = bankDumpKindAt(file, 0);
    if (!kind) return {SingleBankRefusal::NotABank, {}};
    // A file shorter than its dump, or one whose dump does not end where its size says, would put
    // every later dump of the appended file off its place.
    QByteArray dump = file.left(bankDumpShape(*kind).size);
    if (!isWholeBankDump(dump)) return {SingleBankRefusal::NotABank, {}};
    return {SingleBankRefusal::None, dump};
}

QStringList bankDestinations(WsModel model) {
    QStringList destinations;
    for (const WsBank& bank : writableBanks(model))
        destinations.append(QString::fromLatin1(bank.fileLabel));
    return destinations;
}

// Accepts "3" whatever model is in use; the overload with a model refuses it where the bank is
// lacking.
std::optional<int> destinationBankCode(const QString& destination) {
    for (const WsBank& bank : writableBanks(WsModel::SR))
        if (destination == QLatin1String(bank.fileLabel)) return bank.bankCode;
    return std::nullopt;
}

std::optional<int> destinationBankCode(const QString& destination, WsModel model) {
    for (const WsBank& bank : writableBanks(model))
        if (destination == QLatin1String(bank.fileLabel)) return bank.bankCode;
    return std::nullopt;
}

QString startingDestination(const QString& captionBank, WsModel model) {
    // Another bank would take the row in silence: the user picks one with the bar.
    return bankDestinations(model).contains(captionBank) ? captionBank : QString();
}

DestinationStep destinationOfBar(int value, WsModel model) {
    const QStringList destinations = bankDestinations(model);
    if (value < 1 || value > destinations.size()) return {};
    // On the EX, value 3 is the last and gives "RC" with the bar put back; on the SR, value 3
    // gives "3" and the bar stays.
    return {destinations[value - 1], value == destinations.size()};
}

// Only the six header bytes are made new. The channel byte is written as it comes, so it must
// already be the complete 3n byte. For the card, byte 5 becomes 03.
QByteArray bankDumpForDestination(const QByteArray& dump, quint8 channelByte, int bankCode) {
    if (dump.size() < HeaderLength) return {};
    QByteArray message;
    message.reserve(dump.size());
    message.append(char(SysexStart));
    message.append(char(KorgId));
    message.append(char(channelByte));
    message.append(char(WavestationModel));
    message.append(dump[FunctionByteOffset]);
    // The mask keeps the bank code a data byte; a set high bit would make it a status byte inside
    // the message.
    message.append(char(bankCode & 0x7F));
    message.append(dump.mid(HeaderLength));
    return message;
}

// Walks the SR's four banks on every model, so a position means the same kind and bank everywhere:
// index 7 is Patch Bank RC. A bank the model lacks loses its text but keeps its place, request and
// code.
QList<ReceiveListEntry> receiveListEntries(WsModel model) {
    const QStringList shown = bankDestinations(model);
    QList<ReceiveListEntry> entries;
    for (const BankDumpShape& shape : Shapes)
        for (const WsBank& bank : writableBanks(WsModel::SR)) {
            const QString label = QString::fromLatin1(bank.fileLabel);
            const QString text =
                shown.contains(label) ? QString::fromLatin1(shape.receiveListPrefix) + label : QString();
            entries.append({text, shape.receiveRequest, bank.bankCode});
        }
    return entries;
}

} // namespace velmora
