#include "halvane/files/ListFiles.h"
#include "support/common/QtGtestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using halvane::ReadListFile;
using halvane::WriteListFile;

class X3ListFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    void write(const QString& name, const QByteArray& content) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir folder;
};

TEST_F(X3ListFileTest, ReadingTakesEveryLineWithoutItsLineEnd) {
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
        QStringList list{QStringLiteral("left over")};
        ReadListFile(path(QStringLiteral("all_lib.ini")), list);
        EXPECT_EQ(list, c.entries);
    }
}

TEST_F(X3ListFileTest, AFileThatCannotBeReadLeavesTheListEmpty) {
    QStringList list{QStringLiteral("left over")};
    ReadListFile(path(QStringLiteral("missing.ini")), list);
    EXPECT_TRUE(list.isEmpty());
    list = QStringList{QStringLiteral("left over")};
    ReadListFile(folder.path(), list); // a folder
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(X3ListFileTest, WritingEndsEveryEntryWithCrLfAndAnEmptyListGivesAnEmptyFile) {
    ASSERT_TRUE(WriteListFile(path(QStringLiteral("all_lib.ini")), {QStringLiteral("/data/a._x3"), QString(),
                                                                    QString::fromLatin1("\xE9t\xE9._x3")}));
    EXPECT_EQ(read(QStringLiteral("all_lib.ini")), QByteArray("/data/a._x3\r\n\r\n\xE9t\xE9._x3\r\n"));

    ASSERT_TRUE(WriteListFile(path(QStringLiteral("all_lib.ini")), {}));
    EXPECT_EQ(read(QStringLiteral("all_lib.ini")), QByteArray());

    // Written and read back, the list is the same.
    const QStringList paths{QStringLiteral("x"), QString(), QStringLiteral("y z")};
    ASSERT_TRUE(WriteListFile(path(QStringLiteral("round.ini")), paths));
    QStringList back;
    ReadListFile(path(QStringLiteral("round.ini")), back);
    EXPECT_EQ(back, paths);
}

TEST_F(X3ListFileTest, AWriteThatCannotBeDoneGivesFalseAndLeavesWhatWasThere) {
    // A folder of the file's name cannot be replaced by the file; a missing folder holds no file.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("all_lib.ini")));
    EXPECT_FALSE(WriteListFile(path(QStringLiteral("all_lib.ini")), {QStringLiteral("new")}));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("all_lib.ini"))).isDir());
    EXPECT_FALSE(WriteListFile(path(QStringLiteral("no/such/folder/all_lib.ini")), {QStringLiteral("new")}));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("no"))));
}

} // namespace
