/*
 * Checks the name cache files, flat runs of 18-byte records without separators, in which the
 * record number alone fixes the offset. The tests write through the functions or lay a file down
 * through the fixture, then compare the whole content or read records back, so a shift of one byte
 * shows. Record numbers count from 1.
 */
#include "velmora/data/NameCacheFile.h"

#include "support/velmora/VelmoraFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

class NameCacheFileTest : public testsupport::VelmoraFixture {};

QByteArray blanks(int records) {
    return QByteArray(records * NameCacheRecordLength, ' ');
}

} // namespace

TEST_F(NameCacheFileTest, AMissingFileIsCreatedWithBlankRecordsBeforeTheWrittenOne) {
    ASSERT_TRUE(writeNameCacheRecord(NameCacheKind::Patch, 3, "02 Third patch   x"));
    // Record 3 starts at byte 36, so 36 blanks have to stand before it.
    EXPECT_EQ(readHomeFile("wspatch.dtn"), blanks(2) + "02 Third patch   x");
    EXPECT_EQ(nameCacheFilePath(NameCacheKind::Performance), homeFile("wsperf.dtn"));
}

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

TEST_F(NameCacheFileTest, TextsOfAnotherLengthAreCutOrPaddedToOneRecord) {
    ASSERT_TRUE(writeNameCacheRecords(NameCacheKind::Patch, 1, {"short", "exactly-eighteen-c-and-more"}));
    // The first text gains 13 blanks, the second loses all past its 18th byte and lands in the
    // next record.
    EXPECT_EQ(readHomeFile("wspatch.dtn"), QByteArray("short             exactly-eighteen-c"));
}

TEST_F(NameCacheFileTest, APartialTrailingRecordIsCompletedSoOffsetsHold) {
    writeHomeFile("wspatch.dtn", "00 First         A"
                                 "01 Cut");
    // "01 Cut" has 6 of 18 bytes and does not count as a record.
    EXPECT_EQ(readNameCache(NameCacheKind::Patch), QList<QByteArray>{"00 First         A"});
    EXPECT_TRUE(readNameCacheRecord(NameCacheKind::Patch, 2).isEmpty());
    ASSERT_TRUE(writeNameCacheRecord(NameCacheKind::Patch, 4, "03 Fourth        D"));
    // Record 4 belongs at byte 54: the cut record gains 12 blanks and record 3 is filled in blank.
    EXPECT_EQ(readHomeFile("wspatch.dtn"), "00 First         A"
                                           "01 Cut            " +
                                               blanks(1) + "03 Fourth        D");
}

TEST_F(NameCacheFileTest, BadRecordNumbersAndMissingFilesGiveNothing) {
    EXPECT_FALSE(writeNameCacheRecord(NameCacheKind::Patch, 0, "x"));
    // A refused write must not create the file either; the reads below rely on its absence.
    EXPECT_FALSE(QFile::exists(homeFile("wspatch.dtn")));
    EXPECT_TRUE(readNameCacheRecord(NameCacheKind::Patch, 1).isEmpty());
    EXPECT_TRUE(readNameCacheRecord(NameCacheKind::Patch, -5).isEmpty());
    EXPECT_TRUE(readNameCache(NameCacheKind::Patch).isEmpty());
}
