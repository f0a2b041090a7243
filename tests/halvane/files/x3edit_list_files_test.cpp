/*
 * Exercises the reading and writing of path lists and number lists kept one entry per line, and
 * two helpers that change such lists in memory. The file tests work in a temporary folder: they
 * lay down raw bytes and look at the list that is read, or write a list and look at the exact
 * bytes on disk. Readers are handed lists that already hold something, so a reader that appends,
 * or leaves the list alone on failure, is caught. The last test needs no files and runs a table of
 * list changes.
 */
#include "halvane/data/CollectionRange.h"
#include "halvane/files/ListFiles.h"
#include "support/common/QtGtestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using halvane::AddRecentPath;
using halvane::CopyCollectionRange;
using halvane::ReadListFile;
using halvane::ReadNumberListFile;
using halvane::WriteListFile;
using halvane::WriteNumberListFile;

// GoogleTest builds a new fixture object for each test, so each has its own folder and names such
// as all_lib.ini can recur without one test seeing another's file.
class X3ListFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // WriteOnly truncates, so a name used again holds only the new bytes. ASSERT_TRUE and
    // ASSERT_EQ return from this helper alone: after a failure here the test is marked failed but
    // its body goes on.
    void write(const QString& name, const QByteArray& content) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }
    // The "(missing)" text keeps a file that cannot be opened apart from an empty one, which
    // matters where a test expects zero bytes.
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // Deletes the folder and its files when the fixture object is destroyed.
    QTemporaryDir folder;
};

TEST_F(X3ListFileTest, ReadingTakesEveryLineWithoutItsLineEnd) {
    // A line end closes an entry and does not open another: "a\r\n\r\nb\r\n" gives three entries,
    // not four, and "\r\n" gives one empty entry while an empty file gives none. The Latin-1
    // literals are split before the "e" because a hex escape takes every hex digit that follows
    // it, so \xDF and e would run together into one escape.
    const struct {
        const char* name;
        QByteArray content;
        QStringList entries;
    } cases[] = {
        {"CR LF after every line",
         "C:\\X3\\one._x3\r\n/home/me/two._x3\r\n",
         {"C:\\X3\\one._x3", "/home/me/two._x3"}},
        {"the last line without a line end", "a\r\nb", {"a", "b"}},
        {"an empty line in the middle", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"LF only", "a\nb\n", {"a", "b"}},
        {"one empty line", "\r\n", {""}},
        {"an empty file", "", {}},
        {"Latin-1 text",
         "Gr\xFC\xDF"
         "e._x3\r\n",
         {QString::fromLatin1("Gr\xFC\xDF"
                              "e._x3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(QStringLiteral("all_lib.ini"), c.content);
        // Starts non-empty so that each case, the empty file above all, shows that reading
        // replaces the old entries.
        QStringList list{QStringLiteral("left over")};
        ReadListFile(path(QStringLiteral("all_lib.ini")), list);
        EXPECT_EQ(list, c.entries);
    }
}

TEST_F(X3ListFileTest, AFileThatCannotBeReadLeavesTheListEmpty) {
    QStringList list{QStringLiteral("left over")};
    ReadListFile(path(QStringLiteral("missing.ini")), list);
    EXPECT_TRUE(list.isEmpty());
    // The first read has emptied the list, so it is filled again; otherwise the second check would
    // pass even if reading a folder did nothing.
    list = QStringList{QStringLiteral("left over")};
    ReadListFile(folder.path(), list); // a folder
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(X3ListFileTest, WritingEndsEveryEntryWithCrLfAndAnEmptyListGivesAnEmptyFile) {
    // The null string in the middle must still take up a line, which shows as two CR LF pairs in a
    // row. The last entry is built from Latin-1 bytes, and its E9 is expected on disk as the UTF-8
    // pair C3 A9.
    ASSERT_TRUE(WriteListFile(path(QStringLiteral("all_lib.ini")), {QStringLiteral("/data/a._x3"), QString(),
                                                                    QString::fromLatin1("\xE9t\xE9._x3")}));
    EXPECT_EQ(read(QStringLiteral("all_lib.ini")),
              QByteArray("/data/a._x3\r\n\r\n\xC3\xA9t\xC3\xA9._x3\r\n"));

    // Writes over the file from above, so this also shows that the old content goes and that the
    // file itself stays, since read() would give "(missing)" otherwise.
    ASSERT_TRUE(WriteListFile(path(QStringLiteral("all_lib.ini")), {}));
    EXPECT_EQ(read(QStringLiteral("all_lib.ini")), QByteArray());

    // Written and read back, the list is the same.
    const QStringList paths{QStringLiteral("x"), QString(), QStringLiteral("y z")};
    ASSERT_TRUE(WriteListFile(path(QStringLiteral("round.ini")), paths));
    QStringList back;
    ReadListFile(path(QStringLiteral("round.ini")), back);
    // QString compares a null string equal to an empty one, so the middle entry matches whichever
    // of the two the reader gives.
    EXPECT_EQ(back, paths);
}

TEST_F(X3ListFileTest, PathsKeepEveryCharacterAndOlderLatin1LinesStillRead) {
    // Written as UTF-8 and read back whole, whatever the characters.
    const QString klaenge = QStringLiteral("/home/me/Kl\u00E4nge \u0416\u97F3 \u20AC/pads.kfx");
    // This local hides the fixture's folder member inside the test; path() still uses the member.
    const QString folder = QStringLiteral("C:\\X3\\\u00C9t\u00E9");
    ASSERT_TRUE(WriteListFile(path(QStringLiteral("fx_lib.ini")), {klaenge, folder}));
    // Covers UTF-8 sequences of two and three bytes: U+0416 becomes D0 96 and U+20AC becomes E2 82
    // AC.
    EXPECT_EQ(read(QStringLiteral("fx_lib.ini")),
              QByteArray("/home/me/Kl\xC3\xA4nge \xD0\x96\xE9\x9F\xB3 \xE2\x82\xAC/pads.kfx\r\n"
                         "C:\\X3\\\xC3\x89t\xC3\xA9\r\n"));
    QStringList back;
    ReadListFile(path(QStringLiteral("fx_lib.ini")), back);
    EXPECT_EQ(back, (QStringList{klaenge, folder}));

    // A file of an earlier run holds Latin-1: a line that is no valid UTF-8 is read as Latin-1, line
    // by line, so a file holding both kinds reads whole.
    write(QStringLiteral("all_lib.ini"), "/data/Kl\xE4nge._x3\r\n/data/Kl\xC3\xA4nge._x3\r\n\xC9t\xE9\r\n");
    // In the first line E4 would open a three-byte UTF-8 sequence, but "n" cannot continue it, so
    // the line counts as Latin-1. In the second C3 A4 is valid UTF-8 and gives one letter, where
    // Latin-1 would give two. The choice must therefore be made per line, with UTF-8 tried first.
    ReadListFile(path(QStringLiteral("all_lib.ini")), back);
    EXPECT_EQ(back, (QStringList{QStringLiteral("/data/Kl\u00E4nge._x3"),
                                 QStringLiteral("/data/Kl\u00E4nge._x3"), QStringLiteral("\u00C9t\u00E9")}));
}

TEST_F(X3ListFileTest, AWriteThatCannotBeDoneGivesFalseAndLeavesWhatWasThere) {
    // A folder of the file's name cannot be replaced by the file; a missing folder holds no file.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("all_lib.ini")));
    EXPECT_FALSE(WriteListFile(path(QStringLiteral("all_lib.ini")), {QStringLiteral("new")}));
    // The refused write must not have removed the folder to make room for the file.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("all_lib.ini"))).isDir());
    EXPECT_FALSE(WriteListFile(path(QStringLiteral("no/such/folder/all_lib.ini")), {QStringLiteral("new")}));
    // Looks at the topmost missing folder: the writer must not create parent folders on its way to
    // failing.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("no"))));
}

// What was there but could not be read (a list grown past any size of ours) is never written over;
// a file that is missing is simply written.
TEST_F(X3ListFileTest, AFileThatIsThereButCouldNotBeReadIsNeverWrittenOver) {
    // One byte more than 4 MiB, that is 4194305 bytes, without a single line end.
    const QByteArray oversized(4 * 1024 * 1024 + 1, 'x');
    write(QStringLiteral("drlib.ini"), oversized);
    QStringList list{QStringLiteral("left over")};
    ReadListFile(path(QStringLiteral("drlib.ini")), list);
    EXPECT_TRUE(list.isEmpty());
    // The list is empty because reading failed, not because the file was, so saving it with one
    // new entry would wipe out everything the file holds.
    EXPECT_FALSE(WriteListFile(path(QStringLiteral("drlib.ini")), {QStringLiteral("/data/kit.drl")}));
    EXPECT_EQ(read(QStringLiteral("drlib.ini")), oversized);

    // Reading a missing file gives an empty list too, but there is no content to lose, so the
    // write that follows must go through.
    ReadListFile(path(QStringLiteral("fx_lib.ini")), list);
    EXPECT_TRUE(WriteListFile(path(QStringLiteral("fx_lib.ini")), {QStringLiteral("/data/a.kfx")}));
    EXPECT_EQ(read(QStringLiteral("fx_lib.ini")), QByteArray("/data/a.kfx\r\n"));
}

TEST_F(X3ListFileTest, NumbersAreWrittenInTheirPrintFormAndReadByTheirLeadingNumber) {
    ASSERT_TRUE(WriteNumberListFile(path(QStringLiteral("song.nsq")), QList<int>{5, -3}));
    // The bytes are blank, 5, blank, CR LF, then minus, 3, blank, CR LF: a positive number has a
    // blank where the sign would stand, and a blank follows every number.
    EXPECT_EQ(read(QStringLiteral("song.nsq")), QByteArray::fromHex("2035200D0A2D33200D0A"));
    QList<int> back{99};
    ReadNumberListFile(path(QStringLiteral("song.nsq")), back);
    EXPECT_EQ(back, (QList<int>{5, -3}));

    ASSERT_TRUE(WriteNumberListFile(path(QStringLiteral("song.nsq")), QList<int>{}));
    EXPECT_EQ(read(QStringLiteral("song.nsq")), QByteArray());

    // Lines as other programs may have left them: the leading number counts, anything else is 0.
    write(QStringLiteral("odd.nsq"),
          " 12 \r\n  -7\r\n100 blanks after\r\nnone\r\n\r\n2.5\r\n3.5\r\n99999\r\n-0");
    ReadNumberListFile(path(QStringLiteral("odd.nsq")), back);
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 99999 gives 0 instead of a
    // cut-off or wrapped value, and the final "-0" counts although no line end follows it.
    EXPECT_EQ(back, (QList<int>{12, -7, 100, 0, 0, 2, 4, 0, 0}));

    // The list still holds the nine numbers from above, so an empty result means that it was
    // cleared.
    ReadNumberListFile(path(QStringLiteral("missing.nsq")), back);
    EXPECT_TRUE(back.isEmpty());
}

// Both helpers change a list in place, so one table can hold cases for either, each as a function
// to run on a copy of its starting list.
TEST(X3RecentPaths, AddRecentPathAndCopyCollectionRange) {
    using Change = std::function<void(QStringList&)>;
    const QStringList source{"e1", "e2", "e3", "e4", "e5", "e6"};
    // Holds source by reference, which is fine since source outlives the table; the row numbers
    // are copied because they are gone once this call returns.
    const auto copy = [&source](int first, int last) -> Change {
        return
            [&source, first, last](QStringList& target) { CopyCollectionRange(first, last, source, target); };
    };
    const auto add = [](const char* path) -> Change {
        return [path](QStringList& list) { AddRecentPath(QString::fromLatin1(path), list); };
    };
    // Rows count from 1 because row 0 is the header, so row 2 is the entry at index 1, "e2". The
    // two ends may come in either order, and rows past the end are dropped: 5 to 9 on six entries
    // gives "e5" and "e6". The target is replaced even when nothing is copied, as the header case
    // shows.
    const struct {
        const char* name;
        Change change;
        QStringList before;
        QStringList after;
    } cases[] = {
        {"a new path goes in front",
         add("/x/c.npl"),
         {"/x/a.npl", "/x/b.npl"},
         {"/x/c.npl", "/x/a.npl", "/x/b.npl"}},
        {"a known path keeps its place", add("/x/b.npl"), {"/x/a.npl", "/x/b.npl"}, {"/x/a.npl", "/x/b.npl"}},
        {"another letter case is another path",
         add("/x/B.npl"),
         {"/x/a.npl", "/x/b.npl"},
         {"/x/B.npl", "/x/a.npl", "/x/b.npl"}},
        {"an empty list gets the path alone", add("/x/a.npl"), {}, {"/x/a.npl"}},
        {"rows 5 to 2 copy entries 2 .. 5 in order", copy(5, 2), {"old"}, {"e2", "e3", "e4", "e5"}},
        {"rows 2 to 5 likewise", copy(2, 5), {}, {"e2", "e3", "e4", "e5"}},
        {"one row copies one entry", copy(3, 3), {"old", "older"}, {"e3"}},
        {"the whole list", copy(1, 6), {}, source},
        {"rows past the end copy what exists", copy(5, 9), {"old"}, {"e5", "e6"}},
        {"the header row copies nothing", copy(0, 0), {"old"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList list = c.before;
        c.change(list);
        EXPECT_EQ(list, c.after);
    }
    // The copy may replace its own source.
    QStringList same = source;
    // Source and target are one list here, so clearing the target before the entries are taken
    // would lose them. Rows 4 to 2 are put in order and give entries 2 to 4.
    CopyCollectionRange(4, 2, same, same);
    EXPECT_EQ(same, (QStringList{"e2", "e3", "e4"}));
}

} // namespace
