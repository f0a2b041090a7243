#pragma once

#include "halvane/data/GlobalRecord.h"
#include "halvane/data/X3DumpsResult.h"
#include "platform/files/WholeFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace halvane {

// Banks of fixed-length records. Every bank always holds its full number of records of the nominal
// length: a record that arrives short (or is missing) is replaced by the banks' fill record (INIT
// PROG, INIT COMBI), a longer one is cut. Item i + 1 of a bank, here position i, is item number i.
class X3RecordBanks {
public:
    X3RecordBanks(qsizetype recordLength, QList<int> bankSizes, const QByteArray& fillRecord);

    int bankCount() const { return static_cast<int>(banks_.size()); }
    // Records in `bank`; 0 for a bank that does not exist.
    int bankSize(int bank) const;
    qsizetype recordLength() const { return recordLength_; }
    bool contains(int bank, int position) const;

    // The record at `position` of `bank`; empty for a place that does not exist.
    QByteArray record(int bank, int position) const;
    // False (and nothing changed) for a place that does not exist.
    bool setRecord(int bank, int position, const QByteArray& record);
    // The records of `bank` in order; none for a bank that does not exist.
    QList<QByteArray> records(int bank) const;
    // The whole bank as one string of bankSize * recordLength bytes.
    QByteArray bankBytes(int bank) const;
    // Replaces the whole bank from consecutive records; missing or short records become the fill
    // record. False for a bank that does not exist.
    bool setBankBytes(int bank, const QByteArray& records);
    // Every record of `bank` becomes `record` ("New Bank").
    bool fillBank(int bank, const QByteArray& record);
    // `count` records in bank order starting at the first record of `firstBank` and running on into
    // the banks after it; places past the last bank are the fill record.
    QByteArray recordsFrom(int firstBank, int count) const;

    const QByteArray& fillRecord() const { return fill_; }
    // The fill record itself is cut or padded with zero bytes to the record length.
    void setFillRecord(const QByteArray& record);

private:
    // `record` cut to the record length, or the fill record when it is short.
    QByteArray fitted(const QByteArray& record) const;

    qsizetype recordLength_;
    QByteArray fill_;
    QList<QByteArray> banks_;
};

// Banks 0 A, 1 B, 2 C, 3 D of 100 programs and 4 GM of 136.
class X3ProgramBanks : public X3RecordBanks {
public:
    enum Bank { A = 0, B = 1, C = 2, D = 3, GM = 4 };
    static constexpr int kBankSize = 100;
    static constexpr int kGmBankSize = 136;
    // Every record starts as `initProgram`, which also replaces short records later.
    explicit X3ProgramBanks(const QByteArray& initProgram);
};

// Banks 0 A .. 3 D of 100 combinations.
class X3CombinationBanks : public X3RecordBanks {
public:
    enum Bank { A = 0, B = 1, C = 2, D = 3 };
    static constexpr int kBankSize = 100;
    explicit X3CombinationBanks(const QByteArray& initCombination);
};

// The 240 drum-kit notes: kit A1 entries 0..59, A2 60..119, B1 120..179, B2 180..239. Every entry
// is 7 bytes; an entry given with another length is stored as the empty entry.
class X3DrumEntries {
public:
    static constexpr int kEntryCount = 240;
    static constexpr int kKitSize = 60;
    static constexpr int kKitCount = 4;

    X3DrumEntries();

    // Empty for an index that does not exist.
    QByteArray entry(int index) const;
    bool setEntry(int index, const QByteArray& entry);
    // The 1,680 bytes of all entries in order.
    const QByteArray& bytes() const { return bytes_; }
    // False (and nothing changed) unless `bytes` is exactly 1,680 bytes long.
    bool setBytes(const QByteArray& bytes);

    static constexpr int kitFirstEntry(int kit) { return kit * kKitSize; }

    friend bool operator==(const X3DrumEntries&, const X3DrumEntries&) = default;

private:
    QByteArray bytes_;
};

// The all-data image and file: program banks A and B, combination banks A and B, the drum entries
// and the global record, without header.
constexpr qsizetype kX3AllDataImageLength = 61708;
constexpr qsizetype kX3AllDataProgramBankAOffset = 0;
constexpr qsizetype kX3AllDataProgramBankBOffset = 16400;
constexpr qsizetype kX3AllDataCombinationBankAOffset = 32800;
constexpr qsizetype kX3AllDataCombinationBankBOffset = 46400;
constexpr qsizetype kX3AllDataDrumEntriesOffset = 60000;
constexpr qsizetype kX3AllDataGlobalOffset = 61680;

QByteArray X3BuildAllDataImage(const X3ProgramBanks& programs, const X3CombinationBanks& combinations,
                               const X3DrumEntries& drums, const X3GlobalRecord& global);
// Replaces banks A and B of both kinds, the drum entries and the global record from a 61,708-byte
// image. Any other length changes nothing and gives false.
bool X3SplitAllDataImage(const QByteArray& image, X3ProgramBanks& programs, X3CombinationBanks& combinations,
                         X3DrumEntries& drums, X3GlobalRecord& global);

// Reads a file whole when it has exactly `length` bytes; a longer file is not read at all.
// WrongLength for a file of another length (a missing file reads as empty), FileUnreadable when it
// cannot be opened.
X3Result<QByteArray> readFileOfExactLength(const QString& path, qsizetype length);
// Writes `bytes` as the whole file through a temporary file, so a failed write keeps the old file.
using files::writeWholeFile;

X3Result<QByteArray> X3ReadAllDataFile(const QString& path);
// Refuses (false, nothing written) an image that is not 61,708 bytes long.
bool X3WriteAllDataFile(const QString& path, const QByteArray& image);

} // namespace halvane
