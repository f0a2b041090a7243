/*
 * Checks how a byte buffer or file is cut into fixed-length program and combination records and
 * joined again. The splitter gets bytes and a layout, and the length alone settles the outcome: a
 * whole number of records is cut from the start, the all-data length yields banks A and B, and
 * other lengths are refused. The tests compare the pieces with seeded pattern bytes, so a shifted
 * or swapped record shows up.
 */
#include "halvane/data/LibraryFiles.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace halvane;

// Record i uses seed + i, so a list built here equals records that were stored one by one with
// consecutive seeds.
QList<QByteArray> records(int count, qsizetype length, int seed) {
    QList<QByteArray> list;
    for (int i = 0; i < count; ++i)
        list.append(x3test::patternBytes(length, seed + i));
    return list;
}

TEST(X3LibraryFiles, LengthAloneDecidesWhatIsTaken) {
    const QByteArray image = x3test::patternBytes(kX3AllDataImageLength, 7);
    const struct {
        const char* what;
        X3LibraryFileLayout layout;
        qsizetype length;
        int count; // -1: refused
        // Where record 0 starts in the input; it differs from 0 only for combinations taken from
        // an all-data image.
        qsizetype firstOffset;
    } cases[] = {
        {"two programs", kX3ProgramLibraryFile, 328, 2, 0},
        {"empty program file", kX3ProgramLibraryFile, 0, -1, 0},
        {"one byte over a program", kX3ProgramLibraryFile, 165, -1, 0},
        {"164 combinations read as programs", kX3ProgramLibraryFile, 22304, 136, 0},
        {"all data: program banks A and B", kX3ProgramLibraryFile, kX3AllDataImageLength, 200, 0},
        {"two combinations", kX3CombinationLibraryFile, 272, 2, 0},
        {"a program is no combination", kX3CombinationLibraryFile, 164, -1, 0},
        {"empty combination file", kX3CombinationLibraryFile, 0, -1, 0},
        {"all data: combination banks A and B", kX3CombinationLibraryFile, kX3AllDataImageLength, 200,
         kX3AllDataCombinationBankAOffset},
        {"one byte short of all data", kX3CombinationLibraryFile, kX3AllDataImageLength - 1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a prefix of the same image, so only the length differs: 22304 bytes are 136
        // x 164 and therefore split as programs.
        const QByteArray bytes = image.left(c.length);
        const X3Result<QList<QByteArray>> split = X3SplitLibraryFile(bytes, c.layout);
        if (c.count < 0) {
            ASSERT_FALSE(split.ok());
            EXPECT_EQ(split.error(), X3DataError::WrongLength);
            continue;
        }
        ASSERT_TRUE(split.ok());
        ASSERT_EQ(split->size(), c.count);
        // Record i is expected at firstOffset + i * recordLength, for example bytes 164 to 327 for
        // the second program.
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(split->at(i), bytes.mid(c.firstOffset + i * c.layout.recordLength, c.layout.recordLength))
                << i;
    }
}

TEST(X3LibraryFiles, AllDataGivesBankAThenBankB) {
    X3ProgramBanks programs{x3test::patternBytes(164, 1)};
    X3CombinationBanks combinations{x3test::patternBytes(136, 2)};
    for (int i = 0; i < 200; ++i) {
        // Index 137 goes to bank 1, slot 37, with seed 147. Program seeds run from 10 to 209 and
        // combination seeds from 300 to 499, so the two ranges do not overlap.
        programs.setRecord(i / 100, i % 100, x3test::patternBytes(164, 10 + i));
        combinations.setRecord(i / 100, i % 100, x3test::patternBytes(136, 300 + i));
    }
    const QByteArray image =
        X3BuildAllDataImage(programs, combinations, X3DrumEntries(), X3GlobalRecord(x3test::patternBytes(28, 9)));
    const auto takenPrograms = X3SplitLibraryFile(image, kX3ProgramLibraryFile);
    const auto takenCombinations = X3SplitLibraryFile(image, kX3CombinationLibraryFile);
    ASSERT_TRUE(takenPrograms.ok());
    ASSERT_TRUE(takenCombinations.ok());
    EXPECT_EQ(*takenPrograms, records(200, 164, 10));
    EXPECT_EQ(*takenCombinations, records(200, 136, 300));
}

TEST(X3LibraryFiles, WrittenBytesReadBackAsTheSameRecords) {
    EXPECT_EQ(X3JoinLibraryRecords({}), QByteArray()) << "an empty library is an empty file";
    const QList<QByteArray> three = records(3, 164, 40);
    const QByteArray bytes = X3JoinLibraryRecords(three);
    // Three records of 164 bytes with nothing between or around them.
    ASSERT_EQ(bytes.size(), 492);
    EXPECT_EQ(bytes, three[0] + three[1] + three[2]);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("three.npl"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes before the same path is opened again for reading.
    file.close();
    const auto read = X3ReadLibraryFile(path, kX3ProgramLibraryFile);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, three);
    // 492 is 3 x 136 + 84, so the same file fails under the combination layout.
    const auto asCombinations = X3ReadLibraryFile(path, kX3CombinationLibraryFile);
    ASSERT_FALSE(asCombinations.ok()) << "492 bytes are no whole number of combinations";
    EXPECT_EQ(asCombinations.error(), X3DataError::WrongLength);

    // An absent file gives its own error, distinct from a file of the wrong length.
    const auto missing = X3ReadLibraryFile(folder.filePath(QStringLiteral("gone.npl")), kX3ProgramLibraryFile);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), X3DataError::FileUnreadable);
}

} // namespace
