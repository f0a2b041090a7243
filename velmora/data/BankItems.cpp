/*
 * Cuts one item out of a bank dump and wraps it as a single dump, and reads item names from banks,
 * single dumps and list entries. shapeOf gives the function byte and lengths of each kind, so both
 * public extractors share singleFromBank. The item's data is copied unchanged; the header and
 * checksum are made new.
 */
#include "velmora/data/BankItems.h"

#include "velmora/data/DumpTypes.h"
#include "velmora/data/NibblePacking.h"

namespace velmora {

namespace {

constexpr qsizetype FirstItemOffset = 6; // byte 7 of the bank: item 0 begins, its name first
// One further than in a bank, because a single dump's header has seven bytes: F0, maker, channel,
// model, function and two zeros.
constexpr qsizetype SingleNameOffset = 7; // byte 8 of a single dump
constexpr int NameLength = 16;
const QString PatchEntryPrefix = QStringLiteral("IN:");

struct ItemShape {
    quint8 function;
    qsizetype bankLength;
    qsizetype itemLength;
    qsizetype singleLength;
    int items;
};

ItemShape shapeOf(ItemKind kind) {
    if (kind == ItemKind::Patch)
        return {PatchDump::Function, PatchBankDump::Length, 852, PatchDump::Length, itemsPerBank(kind)};
    return {PerformanceDump::Function, PerformanceBankDump::Length, 362, PerformanceDump::Length,
            itemsPerBank(kind)};
}

std::optional<QByteArray> singleFromBank(ItemKind kind, const QByteArray& bank, int item, quint8 channelByte) {
    const ItemShape shape = shapeOf(kind);
    if (bank.size() != shape.bankLength || item < 0 || item >= shape.items) return std::nullopt;
    // Performance 2 starts at 6 + 362 * 2 = 730. The length and item tests above guarantee that
    // the full item is there.
    const QByteArray data = bank.mid(FirstItemOffset + shape.itemLength * item, shape.itemLength);
    QByteArray dump;
    dump.reserve(shape.singleLength);
    dump.append(char(SysexStart));
    dump.append(char(KorgId));
    dump.append(char(channelByte));
    dump.append(char(WavestationModel));
    dump.append(char(shape.function));
    dump.append(char(0));
    dump.append(char(0));
    dump.append(data);
    dump.append(char(BankItemChecksum(data)));
    dump.append(char(SysexEnd));
    return dump;
}

} // namespace

// The remainder stays below 128, so the checksum is a valid data byte: nine bytes of 0F add up to
// 135 and give 7.
quint8 BankItemChecksum(const QByteArray& data) {
    unsigned sum = 0;
    for (const char byte : data)
        sum += quint8(byte) & 0x0F;
    return quint8(sum % 128);
}

std::optional<QByteArray> SinglePerformanceFromBank(const QByteArray& bank, int item, quint8 channelByte) {
    return singleFromBank(ItemKind::Performance, bank, item, channelByte);
}

std::optional<QByteArray> SinglePatchFromBank(const QByteArray& bank, int item, quint8 channelByte) {
    return singleFromBank(ItemKind::Patch, bank, item, channelByte);
}

QStringList bankFileSourceEntries(ItemKind kind, const QByteArray& bank) {
    const ItemShape shape = shapeOf(kind);
    const auto fields = NibbleFields::over(bank, shape.bankLength);
    // The bank must have exactly its kind's length, as in singleFromBank, so an item listed here
    // can also be extracted.
    if (!fields || bank.size() != shape.bankLength) return {};
    QStringList entries;
    for (int item = 0; item < shape.items; ++item) {
        const QString entry = itemNumberText(item) + u' ' +
                              fields->name(FirstItemOffset + shape.itemLength * item, NameLength);
        entries.append(kind == ItemKind::Patch ? PatchEntryPrefix + entry : entry);
    }
    return entries;
}

QString nameOfListEntry(const QString& entry) {
    const QString rest = entry.startsWith(PatchEntryPrefix) ? entry.mid(PatchEntryPrefix.size()) : entry;
    // Skips two digits and a blank: "IN:05 Strings" becomes "05 Strings", then "Strings".
    return rest.mid(3, NameLength);
}

// Checks the length but not the function byte, so the caller must pass the kind that the dump
// really is.
QString ItemNameFromDump(ItemKind kind, const QByteArray& dump) {
    const auto fields = NibbleFields::over(dump, shapeOf(kind).singleLength);
    if (!fields) return {};
    return fields->name(SingleNameOffset, NameLength);
}

} // namespace velmora
