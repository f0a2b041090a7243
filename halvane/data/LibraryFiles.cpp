/*
 * Turns the bytes of a library file into a list of equal-length records and back, with
 * X3ReadLibraryFile checking and loading the file before X3SplitLibraryFile judges its length.
 */
#include "halvane/data/LibraryFiles.h"

#include "platform/files/WholeFile.h"

#include <QFileInfo>

namespace halvane {

namespace {

QList<QByteArray> recordsFrom(const QByteArray& bytes, qsizetype offset, qsizetype count, qsizetype length) {
    QList<QByteArray> records;
    records.reserve(count);
    for (qsizetype index = 0; index < count; ++index)
        records.append(bytes.mid(offset + index * length, length));
    return records;
}

} // namespace

X3Result<QList<QByteArray>> X3SplitLibraryFile(const QByteArray& bytes, const X3LibraryFileLayout& layout) {
    const qsizetype length = layout.recordLength;
    // Guards the remainder and division below against a zero length.
    if (length <= 0) return X3DataError::WrongLength;
    const qsizetype size = bytes.size();
    // This test comes first, so any nonempty multiple of the record length is taken as plain
    // records: 328 bytes at length 164 give two programs.
    if (size > 0 && size % length == 0) return recordsFrom(bytes, 0, size / length, length);
    // The second condition makes sure that both banks end inside the image, since mid() would
    // otherwise return short records.
    if (size == kX3AllDataImageLength &&
        layout.allDataOffset + kX3AllDataLibraryRecords * length <= kX3AllDataImageLength)
        return recordsFrom(bytes, layout.allDataOffset, kX3AllDataLibraryRecords, length);
    return X3DataError::WrongLength;
}

X3Result<QList<QByteArray>> X3ReadLibraryFile(const QString& path, const X3LibraryFileLayout& layout) {
    // A file too large to be read whole is no library file either.
    const QFileInfo file(path);
    // A missing path or a folder is not a file here and goes on to the read.
    if (file.isFile() && file.size() > files::WholeFileReadLimit) return X3DataError::WrongLength;
    const std::optional<QByteArray> bytes = files::readWholeFile(path);
    if (!bytes) return X3DataError::FileUnreadable;
    return X3SplitLibraryFile(*bytes, layout);
}

QByteArray X3JoinLibraryRecords(const QList<QByteArray>& records) {
    QByteArray bytes;
    for (const QByteArray& record : records)
        bytes.append(record);
    return bytes;
}

} // namespace halvane
