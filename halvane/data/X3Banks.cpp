/*
 * Keeps the records in memory and moves them to and from the all-data image and its file. Each
 * bank is one contiguous byte string, so a record is a slice at position times record length, and
 * every write first brings its input to whole records so that later slices stay aligned. Building
 * an image joins banks A and B, the drum entries and the global record; splitting cuts them out
 * again at fixed offsets. The file functions accept only the exact image length.
 */
#include "halvane/data/X3Banks.h"

#include "halvane/data/DefaultRecords.h"

#include <QFile>

namespace halvane {

// The record length must be above zero, because bankSize divides by it. The fill record is fitted
// first, since every bank starts as copies of it.
X3RecordBanks::X3RecordBanks(qsizetype recordLength, QList<int> bankSizes, const QByteArray& fillRecord)
    : recordLength_(recordLength), fill_(fitToLength(fillRecord, recordLength)) {
    for (const int size : bankSizes)
        banks_.append(fill_.repeated(size));
}

// A short record is not padded but replaced as a whole: with 164-byte programs, 163 bytes give the
// fill record and 170 bytes lose their last 6.
QByteArray X3RecordBanks::fitted(const QByteArray& record) const {
    return record.size() >= recordLength_ ? record.left(recordLength_) : fill_;
}

// Records already stored keep their bytes; only later replacements use the new fill record.
void X3RecordBanks::setFillRecord(const QByteArray& record) {
    fill_ = fitToLength(record, recordLength_);
}

// The size is derived from the stored bytes, so it is right only while each bank holds whole
// records. Returning 0 for an unknown bank is what makes contains, records, setBankBytes and
// fillBank reject it.
int X3RecordBanks::bankSize(int bank) const {
    if (bank < 0 || bank >= bankCount()) return 0;
    return static_cast<int>(banks_[bank].size() / recordLength_);
}

bool X3RecordBanks::contains(int bank, int position) const {
    return position >= 0 && position < bankSize(bank);
}

QByteArray X3RecordBanks::record(int bank, int position) const {
    if (!contains(bank, position)) return {};
    return banks_[bank].mid(position * recordLength_, recordLength_);
}

bool X3RecordBanks::setRecord(int bank, int position, const QByteArray& record) {
    if (!contains(bank, position)) return false;
    // The replacement has exactly the length of the slice it overwrites, so the records behind it
    // do not move.
    banks_[bank].replace(position * recordLength_, recordLength_, fitted(record));
    return true;
}

QList<QByteArray> X3RecordBanks::records(int bank) const {
    QList<QByteArray> all;
    for (int position = 0; position < bankSize(bank); ++position)
        all.append(record(bank, position));
    return all;
}

QByteArray X3RecordBanks::bankBytes(int bank) const {
    if (bank < 0 || bank >= bankCount()) return {};
    return banks_[bank];
}

bool X3RecordBanks::setBankBytes(int bank, const QByteArray& records) {
    const int size = bankSize(bank);
    if (size == 0) return false;
    QByteArray replaced;
    replaced.reserve(size * recordLength_);
    // Reading past the end gives an empty or short slice, which fitted turns into the fill record.
    // With 250 bytes of 164-byte programs, position 0 gets its record, the 86 bytes left over are
    // dropped, and positions 1 to 99 become fill records.
    for (int position = 0; position < size; ++position)
        replaced.append(fitted(records.mid(position * recordLength_, recordLength_)));
    banks_[bank] = replaced;
    return true;
}

bool X3RecordBanks::fillBank(int bank, const QByteArray& record) {
    const int size = bankSize(bank);
    if (size == 0) return false;
    banks_[bank] = fitted(record).repeated(size);
    return true;
}

// A negative first bank counts as bank 0. Asking the program banks for 200 records from bank 3
// gives the 100 of D and the first 100 of GM; from bank 4 it gives the 136 of GM and 64 fill
// records.
QByteArray X3RecordBanks::recordsFrom(int firstBank, int count) const {
    QByteArray records;
    records.reserve(count * recordLength_);
    // The limit is a multiple of the record length, as is each bank, so the cut falls between
    // records.
    for (int bank = qMax(firstBank, 0); bank < bankCount() && records.size() < count * recordLength_; ++bank)
        records.append(banks_[bank].left(count * recordLength_ - records.size()));
    while (records.size() < count * recordLength_)
        records.append(fill_);
    return records;
}

// The sizes must stand in the order of the Bank enum, whose values index them.
X3ProgramBanks::X3ProgramBanks(const QByteArray& initProgram)
    : X3RecordBanks(X3ProgramRecord::Length, {kBankSize, kBankSize, kBankSize, kBankSize, kGmBankSize},
                    initProgram) {}

X3CombinationBanks::X3CombinationBanks(const QByteArray& initCombination)
    : X3RecordBanks(X3CombinationRecord::Length, {kBankSize, kBankSize, kBankSize, kBankSize},
                    initCombination) {}

X3DrumEntries::X3DrumEntries() : bytes_(MakeEmptyDrumEntry().repeated(kEntryCount)) {}

QByteArray X3DrumEntries::entry(int index) const {
    if (index < 0 || index >= kEntryCount) return {};
    return bytes_.mid(index * X3DrumEntry::Length, X3DrumEntry::Length);
}

bool X3DrumEntries::setEntry(int index, const QByteArray& entry) {
    if (index < 0 || index >= kEntryCount) return false;
    // Unlike the record banks, a longer entry is not cut: anything but 7 bytes stores the empty
    // entry.
    const QByteArray stored = entry.size() == X3DrumEntry::Length ? entry : MakeEmptyDrumEntry();
    bytes_.replace(index * X3DrumEntry::Length, X3DrumEntry::Length, stored);
    return true;
}

bool X3DrumEntries::setBytes(const QByteArray& bytes) {
    if (bytes.size() != kEntryCount * X3DrumEntry::Length) return false;
    bytes_ = bytes;
    return true;
}

// The order of the appends alone produces the offsets in the header: two program banks of 16,400
// bytes reach 32,800, two combination banks of 13,600 reach 60,000, and 1,680 drum bytes reach
// 61,680, where the global record starts.
QByteArray X3BuildAllDataImage(const X3ProgramBanks& programs, const X3CombinationBanks& combinations,
                               const X3DrumEntries& drums, const X3GlobalRecord& global) {
    QByteArray image;
    image.reserve(kX3AllDataImageLength);
    image.append(programs.bankBytes(X3ProgramBanks::A));
    image.append(programs.bankBytes(X3ProgramBanks::B));
    image.append(combinations.bankBytes(X3CombinationBanks::A));
    image.append(combinations.bankBytes(X3CombinationBanks::B));
    image.append(drums.bytes());
    image.append(global.bytes());
    return image;
}

bool X3SplitAllDataImage(const QByteArray& image, X3ProgramBanks& programs, X3CombinationBanks& combinations,
                         X3DrumEntries& drums, X3GlobalRecord& global) {
    // Checked before the first change, so a refused image cannot leave the banks half replaced.
    // After it, each slice below has its full length.
    if (image.size() != kX3AllDataImageLength) return false;
    const qsizetype programBank = kX3AllDataProgramBankBOffset - kX3AllDataProgramBankAOffset;
    const qsizetype combinationBank = kX3AllDataCombinationBankBOffset - kX3AllDataCombinationBankAOffset;
    programs.setBankBytes(X3ProgramBanks::A, image.mid(kX3AllDataProgramBankAOffset, programBank));
    programs.setBankBytes(X3ProgramBanks::B, image.mid(kX3AllDataProgramBankBOffset, programBank));
    combinations.setBankBytes(X3CombinationBanks::A,
                              image.mid(kX3AllDataCombinationBankAOffset, combinationBank));
    combinations.setBankBytes(X3CombinationBanks::B,
                              image.mid(kX3AllDataCombinationBankBOffset, combinationBank));
    drums.setBytes(
        image.mid(kX3AllDataDrumEntriesOffset, kX3AllDataGlobalOffset - kX3AllDataDrumEntriesOffset));
    global = X3GlobalRecord(image.mid(kX3AllDataGlobalOffset));
    return true;
}

X3Result<QByteArray> readFileOfExactLength(const QString& path, qsizetype length) {
    QFile file(path);
    if (!file.exists()) return X3DataError::WrongLength;
    if (!file.open(QIODevice::ReadOnly)) return X3DataError::FileUnreadable;
    // Comparing the size before reading keeps a large wrong file out of memory.
    if (file.size() != length) return X3DataError::WrongLength;
    QByteArray bytes = file.read(length);
    // A read that stops early is reported as unreadable, since the size had already matched.
    if (bytes.size() != length) return X3DataError::FileUnreadable;
    return bytes;
}

X3Result<QByteArray> X3ReadAllDataFile(const QString& path) {
    return readFileOfExactLength(path, kX3AllDataImageLength);
}

bool X3WriteAllDataFile(const QString& path, const QByteArray& image) {
    // Checked before writing, so an existing file is not replaced by one that X3ReadAllDataFile
    // would refuse.
    if (image.size() != kX3AllDataImageLength) return false;
    return writeWholeFile(path, image);
}

} // namespace halvane
