/*
 * Checks the name cache files, which hold fixed records of 18 bytes without separators. Records
 * are numbered from 1, so record n starts at byte (n - 1) * 18, and a write must leave the other
 * records at their offsets. The tests compare the raw file with what the read functions return.
 */
#include "velmora/files/NameCacheFile.h"

#include "support/velmora/VelmoraFixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

class NameCacheFileTest : public testsupport::VelmoraFixture {};

QByteArray blanks(int records) {
    return QByteArray(records * NameCacheRecordLength, ' ');
}

} // namespace

// Record 3 starts at byte 36, so the new file needs two blank records in front of it.
TEST_F(NameCacheFileTest, AMissingFileIsCreatedWithBlankRecordsBeforeTheWrittenOne) {
    ASSERT_TRUE(writeNameCacheRecord(NameCacheKind::Patch, 3, "02 Third patch   x"));
    EXPECT_EQ(readHomeFile("wspatch.dtn"), blanks(2) + "02 Third patch   x");
    EXPECT_EQ(nameCacheFilePath(NameCacheKind::Performance), homeFile("wsperf.dtn"));
}

// Only bytes 18 to 35 may change when record 2 is written.
TEST_F(NameCacheFileTest, WritingARecordKeepsEveryOtherRecord) {
    const QByteArray before = "00 First         A"
                              "01 Second        B"
                              "02 Third         C";
    writeHomeFile("wsperf.dtn", before);
    ASSERT_TRUE(writeNameCacheRecord(NameCacheKind::Performance, 2, "01 Changed       Z"));
    EXPECT_EQ(readHomeFile("wsperf.dtn"), "00 First         A"
                                          "01 Changed       Z"
                                          "02 Third         C");
    EXPECT_EQ(readNameCacheRecord(NameCacheKind::Performance, 3), "02 Third         C");
    EXPECT_EQ(readNameCache(NameCacheKind::Performance).size(), 3);
}

// "short" has 5 characters and gets 13 blanks; the longer text loses what follows its 18th
// character.
TEST_F(NameCacheFileTest, TextsOfAnotherLengthAreCutOrPaddedToOneRecord) {
    ASSERT_TRUE(writeNameCacheRecords(NameCacheKind::Patch, 1, {"short", "exactly-eighteen-c-and-more"}));
    EXPECT_EQ(readHomeFile("wspatch.dtn"), QByteArray("short             exactly-eighteen-c"));
}

TEST_F(NameCacheFileTest, APartialTrailingRecordIsCompletedSoOffsetsHold) {
    // 24 bytes: one whole record and 6 bytes of a second. Reading reports whole records only.
    writeHomeFile("wspatch.dtn", "00 First         A"
                                 "01 Cut");
    EXPECT_EQ(readNameCache(NameCacheKind::Patch), QList<QByteArray>{"00 First         A"});
    EXPECT_TRUE(readNameCacheRecord(NameCacheKind::Patch, 2).isEmpty());
    // The cut record gets 12 blanks and record 3 is filled with blanks, which puts record 4 at
    // byte 54.
    ASSERT_TRUE(writeNameCacheRecord(NameCacheKind::Patch, 4, "03 Fourth        D"));
    EXPECT_EQ(readHomeFile("wspatch.dtn"), "00 First         A"
                                           "01 Cut            " +
                                               blanks(1) + "03 Fourth        D");
}

// If an unreadable file were taken for an empty one, the write would replace the names it holds.
TEST_F(NameCacheFileTest, ACacheThatCannotBeReadIsNeverOverwritten) {
    // Larger than any file the program reads whole: there, but not readable.
    QFile big(homeFile("wsperf.dtn"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.write("00 Kept          A"));
    ASSERT_TRUE(big.resize(65 * 1024 * 1024));
    big.close();

    EXPECT_FALSE(writeNameCacheRecord(NameCacheKind::Performance, 2, "01 New          B"));
    EXPECT_EQ(QFileInfo(homeFile("wsperf.dtn")).size(), 65 * 1024 * 1024);
    QFile again(homeFile("wsperf.dtn"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Record 2 would have landed in the second 18 bytes; they still hold the zeros that resize()
    // added.
    EXPECT_EQ(again.read(36), QByteArray("00 Kept          A") + QByteArray(18, '\0'));
}

TEST_F(NameCacheFileTest, BadRecordNumbersAndMissingFilesGiveNothing) {
    // Record number 0 is refused before a file is created.
    EXPECT_FALSE(writeNameCacheRecord(NameCacheKind::Patch, 0, "x"));
    EXPECT_FALSE(QFile::exists(homeFile("wspatch.dtn")));
    EXPECT_TRUE(readNameCacheRecord(NameCacheKind::Patch, 1).isEmpty());
    EXPECT_TRUE(readNameCacheRecord(NameCacheKind::Patch, -5).isEmpty());
    EXPECT_TRUE(readNameCache(NameCacheKind::Patch).isEmpty());
}
