/*
 * Keeps the list of wave names a model can choose from and converts between its two numberings. A
 * position counts the ROM waves and then the sequence banks the model has, while a record is a
 * 1-based place in a file laid out by bank list, the same for each model. Loading walks the
 * positions, fetches each one's record and checks that the text begins with the slot's own prefix;
 * a placeholder stands in where it does not. Replacing a bank makes the same check, so entries
 * keep matching their positions. The file helpers work on bytes alone and leave the loaded list
 * untouched.
 */
#include "velmora/data/WaveDirectory.h"

#include "velmora/data/ShownName.h"

namespace velmora {

namespace {

QString twoDigits(int number) {
    return QString::number(number).rightJustified(2, u'0');
}

// Cuts or pads to exactly one record, which the offset arithmetic of the file depends on.
QByteArray asRecord(const QByteArray& text) {
    return text.left(WaveNameRecordLength).leftJustified(WaveNameRecordLength, ' ');
}

// The prefix every text at `position` begins with: "R 032" (its number at characters 3 to 5; the
// second character is free) or "S:01:00". Empty outside the model.
QByteArray slotPrefix(int position, WsModel model) {
    if (position >= 0 && position < RomWaveCount)
        return "R " + QByteArray::number(position + FirstRomWaveNumber).rightJustified(3, '0');
    // Past the ROM waves the number restarts at 0 in each bank, counted from the bank's list base.
    const auto bank = waveSequenceBankAt(position, model);
    if (!bank) return {};
    return ("S:" + bank->tag + u':' + twoDigits(position - bank->listBase)).toLatin1();
}

} // namespace

QList<WaveSequenceBankSlot> waveSequenceBanks(WsModel model) {
    // Built once per model from the bank map: every position lookup goes through these lists.
    static const auto build = [](WsModel of) {
        QList<WaveSequenceBankSlot> banks;
        for (const WsBank& bank : banksOf(of))
            banks.append({bank.bankList, bank.bankCode, bankListLabel(bank.bankList), bank.waveListBase});
        return banks;
    };
    // Function-local statics are built on the first call; later calls return a QList that shares
    // its data, so returning by value is cheap.
    static const QList<WaveSequenceBankSlot> sr = build(WsModel::SR);
    static const QList<WaveSequenceBankSlot> ad = build(WsModel::AD);
    static const QList<WaveSequenceBankSlot> ex = build(WsModel::EX);
    switch (knownModel(model)) {
    case WsModel::SR:
        return sr;
    case WsModel::AD:
        return ad;
    case WsModel::EX:
        break;
    }
    return ex;
}

std::optional<WaveSequenceBankSlot> waveSequenceBankOfCode(int bankCode, WsModel model) {
    const auto bank = bankOfCode(bankCode, model);
    if (!bank) return std::nullopt;
    // The code is first resolved to a bank list for this model, and the slot is then found by that
    // list.
    for (const WaveSequenceBankSlot& slot : waveSequenceBanks(model))
        if (slot.bankList == bank->bankList) return slot;
    return std::nullopt;
}

std::optional<WaveSequenceBankSlot> waveSequenceBankAt(int position, WsModel model) {
    for (const WaveSequenceBankSlot& bank : waveSequenceBanks(model))
        if (position >= bank.listBase && position < bank.listBase + WaveSequencesPerBank) return bank;
    return std::nullopt;
}

int waveDirectoryEntries(WsModel model) {
    return RomWaveCount + WaveSequencesPerBank * int(banksOf(model).size());
}

// A ROM wave differs by one between the numberings. A sequence keeps its place within the bank,
// but the bank's start is looked up, as the model's list may leave out banks that have records in
// the file.
std::optional<int> waveRecordOfPosition(int position, WsModel model) {
    if (position >= 0 && position < RomWaveCount) return position + 1;
    const auto bank = waveSequenceBankAt(position, model);
    if (!bank) return std::nullopt;
    return bank->firstRecord() + (position - bank->listBase);
}

// The reverse of waveRecordOfPosition. A record whose bank the model lacks has no position and
// gives none.
std::optional<int> wavePositionOfRecord(int record, WsModel model) {
    if (record >= 1 && record <= RomWaveCount) return record - 1;
    if (record > WaveDirectoryRecords) return std::nullopt;
    const int inBlocks = record - RomWaveCount - 1;
    // This has to come before the division, which rounds toward zero and would put a record of 0
    // or less into bank list 1.
    if (inBlocks < 0) return std::nullopt;
    // The first record after the ROM waves has inBlocks 0 and belongs to list 1; inBlocks equal to
    // WaveSequencesPerBank begins list 2.
    const int bankList = inBlocks / WaveSequencesPerBank + 1;
    for (const WaveSequenceBankSlot& bank : waveSequenceBanks(model))
        if (bank.bankList == bankList) return bank.listBase + inBlocks % WaveSequencesPerBank;
    return std::nullopt;
}

QByteArray waveSlotPlaceholder(int position, WsModel model) {
    const QByteArray prefix = slotPrefix(position, model);
    return prefix.isEmpty() ? QByteArray() : asRecord(prefix);
}

bool fitsWaveSlot(const QByteArray& text, int position, WsModel model) {
    const QByteArray prefix = slotPrefix(position, model);
    // The length check also makes the access to text[0] below valid.
    if (prefix.isEmpty() || text.size() < prefix.size()) return false;
    // Character 1 of a ROM entry may differ, so the letter and the three digits are compared on
    // their own.
    if (position < RomWaveCount) return text[0] == 'R' && text.mid(2, 3) == prefix.mid(2, 3);
    return text.startsWith(prefix);
}

QByteArray placeholderWaveDirectoryFile() {
    static const QByteArray file = [] {
        QByteArray bytes;
        bytes.reserve(WaveDirectoryFileLength);
        // The SR's map is used because each record must have a position here: the result of
        // wavePositionOfRecord is dereferenced without a check.
        for (int record = 1; record <= WaveDirectoryRecords; ++record)
            bytes += waveSlotPlaceholder(*wavePositionOfRecord(record, WsModel::SR), WsModel::SR);
        return bytes;
    }();
    return file;
}

QByteArray waveDirectoryFileWith(const QByteArray& existing, int firstRecord, const QList<QByteArray>& records) {
    // A block that would begin before record 1 or run past the last one is refused whole, with an
    // empty result.
    if (firstRecord < 1 || firstRecord - 1 + records.size() > WaveDirectoryRecords) return {};
    QByteArray bytes = existing;
    if (bytes.size() < WaveDirectoryFileLength) {
        // The division drops a record cut off at the end, so two and a half records keep two and
        // placeholders follow from the third. A file longer than needed keeps its extra bytes.
        const qsizetype whole = bytes.size() / WaveNameRecordLength * WaveNameRecordLength;
        bytes.truncate(whole);
        bytes += placeholderWaveDirectoryFile().mid(whole);
    }
    // Each replacement is as long as what it replaces, so the offsets of the following records
    // hold.
    for (qsizetype i = 0; i < records.size(); ++i)
        bytes.replace((firstRecord - 1 + i) * WaveNameRecordLength, WaveNameRecordLength, asRecord(records[i]));
    return bytes;
}

// For a ROM wave the number comes from the position, not from the text, and the bank part stays
// empty. For a sequence the text decides: "S:01:07" gives "+07" and the code of the bank with tag
// 01.
std::optional<WaveChoice> waveChoiceOfEntry(const QString& entry, int position) {
    if (entry.startsWith(u'R')) return WaveChoice{"+" + QByteArray::number(position + FirstRomWaveNumber), {}};
    for (const WaveSequenceBankSlot& bank : waveSequenceBanks(WsModel::SR)) {
        if (!entry.startsWith(QStringLiteral("S:") + bank.tag)) continue;
        // The two number digits are sent as the entry holds them.
        return WaveChoice{"+" + entry.mid(5, 2).toLatin1(), "+" + QByteArray::number(bank.bankCode)};
    }
    return std::nullopt;
}

void WaveDirectory::load(const QByteArray& fileBytes, WsModel model) {
    m_model = model;
    m_entries.clear();
    const int count = waveDirectoryEntries(model);
    m_entries.reserve(count);
    for (int position = 0; position < count; ++position) {
        // The dereference needs the model's banks to follow the ROM waves without a gap, so that
        // each position below count has a record.
        const qsizetype at = qsizetype(*waveRecordOfPosition(position, model) - 1) * WaveNameRecordLength;
        QByteArray record = fileBytes.mid(at, WaveNameRecordLength);
        // A missing or short file makes mid return too few bytes, which leads to the placeholder
        // too. The raw bytes are checked before shownName blanks their control characters.
        if (record.size() != WaveNameRecordLength || !fitsWaveSlot(record, position, model))
            record = waveSlotPlaceholder(position, model);
        m_entries.append(shownName(record));
    }
}

QString WaveDirectory::entry(int position) const {
    return position >= 0 && position < m_entries.size() ? m_entries[position] : QString();
}

std::optional<WaveSequenceBankSlot> WaveDirectory::replaceBank(int bankCode, const QStringList& texts) {
    const auto bank = waveSequenceBankOfCode(bankCode, m_model);
    // Until load has filled the entries there is no room for the bank, so nothing is changed and
    // none is returned.
    if (!bank || bank->listBase + WaveSequencesPerBank > m_entries.size()) return std::nullopt;
    for (int n = 0; n < WaveSequencesPerBank; ++n) {
        const int position = bank->listBase + n;
        // value gives an empty string when texts is too short; that does not fit the slot, so the
        // rest of the bank gets placeholders and no old names remain.
        const QString text = texts.value(n);
        m_entries[position] = fitsWaveSlot(text.toLatin1(), position, m_model)
                                  ? text
                                  : QString::fromLatin1(waveSlotPlaceholder(position, m_model));
    }
    return bank;
}

} // namespace velmora
