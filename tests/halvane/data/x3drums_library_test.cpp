/*
 * Checks the drum library file format and the stepwise dump of a library entry into a kit note. A
 * file is a six-byte tag followed by seven-byte entries; X3JoinDrumLibrary builds those bytes and
 * X3SplitDrumLibraryFile cuts them up again, with X3ReadDrumLibraryFile adding the checks on the
 * file itself. The dump goes through a fixed list of steps, each taking the note the previous one
 * returned.
 */
#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/DrumLibrary.h"
#include "support/common/HexBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace halvane;

using testsupport::hex;

// The first six bytes are skipped unread and the rest is cut into sevens, dropping a remainder: 22
// bytes leave 16, which is two entries and 2 bytes over. Input with less than one whole entry
// gives an empty list, not an error.
TEST(X3DrumLibraryFile, EveryWholePieceAfterTheTagIsAnEntryWhateverTheTag) {
    const struct {
        const char* name;
        QByteArray bytes;
        QList<QByteArray> entries;
    } cases[] = {
        {"three entries",
         "KorgX3" + hex("0123F6000000FF") + hex("BE2C4BF6800559") + hex("00000000000000"),
         {hex("0123F6000000FF"), hex("BE2C4BF6800559"), hex("00000000000000")}},
        // 22 bytes: 6, two entries, and 2 bytes that make no entry.
        {"no tag, short last piece",
         "Other!" + hex("01020304050607") + hex("11121314151617") + hex("2122"),
         {hex("01020304050607"), hex("11121314151617")}},
        {"tag and one byte", "KorgX3" + hex("05"), {}},
        {"one entry of 13 bytes", "KorgX3" + hex("0A0B0C0D0E0F10"), {hex("0A0B0C0D0E0F10")}},
        {"six bytes", "KorgX3", {}},
        {"nothing", QByteArray(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(X3SplitDrumLibraryFile(c.bytes), c.entries);
    }
}

TEST(X3DrumLibraryFile, ReadingRefusesAMissingOrShortFileAndSavingWritesTheTagFirst) {
    QTemporaryDir folder;
    // The file object closes when the lambda returns, so the bytes are on disk before the reader
    // opens the path.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const X3Result<QList<QByteArray>> missing = X3ReadDrumLibraryFile(folder.filePath("none.drl"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), X3DataError::FileUnreadable);
    // The reader is stricter than the splitter, which takes six bytes as an empty library. Seven
    // bytes is the shortest length it accepts, even though the one byte after the tag makes no
    // entry.
    const X3Result<QList<QByteArray>> six = X3ReadDrumLibraryFile(write("six.drl", "KorgX3"));
    ASSERT_FALSE(six);
    EXPECT_EQ(six.error(), X3DataError::WrongLength);
    const X3Result<QList<QByteArray>> seven = X3ReadDrumLibraryFile(write("seven.drl", "KorgX3!"));
    ASSERT_TRUE(seven);
    EXPECT_TRUE(seven->isEmpty());

    // Entries are written as 7 bytes each, a short one filled up with zero bytes.
    const QByteArray written = X3JoinDrumLibrary({hex("0123F6000000FF"), hex("BE2C"), hex("01020304050607")});
    EXPECT_EQ(written, "KorgX3" + hex("0123F6000000FF") + hex("BE2C0000000000") + hex("01020304050607"));
    // An empty list still gives the tag, so the result is six bytes long.
    EXPECT_EQ(X3JoinDrumLibrary({}), QByteArray("KorgX3"));
    EXPECT_EQ(*X3ReadDrumLibraryFile(write("back.drl", written)), X3SplitDrumLibraryFile(written));
}

// Pan and group share a byte, and so do the two sends. The Pan step copies 4B whole (2 × 32 + 11)
// and brings the group along, so the Group step after it changes nothing; send C does the same for
// send D with 59.
TEST(X3DrumLibraryDump, StepsSendTheFieldsAsTheDrumKitEditorAndCopyOneByteEach) {
    // Sound code 190 (sound 163), key 2C, group 2 and pan 11, tune -10, level 128, decay 5, sends 5 and 9.
    const QByteArray entry = hex("BE2C4BF6800559");
    const QByteArray kitNote = hex("01240000000000");
    const struct {
        int parameter;
        int value;
        QByteArray noteAfter;
    } steps[] = {
        {X3DrumParameter::Sound, 163, hex("BE240000000000")},
        {X3DrumParameter::Level, -128, hex("BE240000800000")},
        {X3DrumParameter::Tune, -10, hex("BE2400F6800000")},
        {X3DrumParameter::Decay, 5, hex("BE2400F6800500")},
        {X3DrumParameter::Pan, 11, hex("BE244BF6800500")},
        {X3DrumParameter::Group, 2, hex("BE244BF6800500")},
        {X3DrumParameter::SendC, 5, hex("BE244BF6800559")},
        {X3DrumParameter::SendD, 9, hex("BE244BF6800559")},
    };
    QByteArray note = kitNote;
    // The table above needs one row for each of the kX3DrumDumpSteps steps, in sending order,
    // because it is indexed by the step number.
    for (int step = 0; step < kX3DrumDumpSteps; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(X3DrumLibraryDumpSteps()[std::size_t(step)].parameter, steps[step].parameter);
        EXPECT_EQ(X3DrumDumpStepValue(entry, step), steps[step].value);
        // The result feeds the next step, so each expected note also contains all earlier steps,
        // and a wrong order shows up at once.
        note = X3DrumDumpStepResult(note, entry, step);
        EXPECT_EQ(note, steps[step].noteAfter) << "the key 24 stays";
    }
    // Short entries read as filled with zero bytes; a step outside 0..7 changes nothing.
    EXPECT_EQ(X3DrumDumpStepResult(hex("0124"), hex("05"), 0), hex("05240000000000"));
    EXPECT_EQ(X3DrumDumpStepValue(hex("05"), 2), 0);
    EXPECT_EQ(X3DrumDumpStepResult(kitNote, entry, 8), kitNote);
    EXPECT_EQ(X3DrumDumpStepValue(entry, -1), 0);
}

} // namespace
