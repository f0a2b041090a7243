#include "platform/files/WholeFile.h"

#include "support/common/FullDisk.h"
#include "support/common/QtGtestPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

class WholeFile : public ::testing::Test {
protected:
    QString write(const QByteArray& content) {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("file.dat"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(content), content.size());
        return path;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(WholeFile, ReadsTheWholeContentUpToItsLimit) {
    QByteArray content;
    for (int i = 0; i < 200000; ++i) // longer than one piece of the reader
        content += char(i * 7);
    const struct {
        const char* name;
        QByteArray content;
        qint64 limit;
        std::optional<QByteArray> expected;
    } cases[] = {
        {"empty file", QByteArray(), 10, QByteArray()},
        {"small file", QByteArray("\x00\xF7 text\r\n", 9), 100, QByteArray("\x00\xF7 text\r\n", 9)},
        {"exactly the limit", content, content.size(), content},
        {"one byte over the limit", content, content.size() - 1, std::nullopt},
        // A limit far beyond any byte array must not make the reader give back nothing.
        {"a limit beyond memory", QByteArray("joycont"), qint64(1) << 40, QByteArray("joycont")},
        {"the default limit", content, files::WholeFileReadLimit, content},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files::readWholeFile(write(c.content), c.limit), c.expected);
    }
}

TEST_F(WholeFile, AMissingFileReadsAsNothing) {
    EXPECT_EQ(files::readWholeFile(QDir(folder.path()).filePath(QStringLiteral("missing.dat"))),
              std::nullopt);
}

TEST_F(WholeFile, ADeviceWithoutEndStopsOnePastTheLimit) {
    if (!QFile::exists(QStringLiteral("/dev/zero"))) GTEST_SKIP() << "no /dev/zero";
    EXPECT_EQ(files::readWholeFile(QStringLiteral("/dev/zero"), 1000), std::nullopt);
}

// A full disk takes the first bytes of a file and no more. The old file must come through whole
// whatever the new content's size: a small file lives in the writer's buffer until the commit, a
// large one fails while it is written.
TEST_F(WholeFile, AFullDiskKeepsTheOldFileWholeAndSaysWhy) {
    const struct {
        const char* name;
        qsizetype oldSize;
        qsizetype newSize;
        qint64 room;
    } cases[] = {
        {"settings file of 93 bytes, no room at all", 93, 93, 0},
        {"name cache of 10,800 bytes cut at 4,096", 10800, 10800, 4096},
        {"drum library cut at 20 bytes", 41, 55, 20},
        {"all-data image of 61,708 bytes", 61708, 61708, 16384},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray old(c.oldSize, 'o');
        const QString path = write(old);
        QString error;
        bool written = true;
        {
            const testsupport::FullDisk full(c.room);
            written = files::writeWholeFile(path, QByteArray(c.newSize, 'n'), &error);
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(files::readWholeFile(path), old);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("file.dat")})
            << "no temporary file is left behind";
    }
}

TEST_F(WholeFile, AFullDiskCreatesNoFileWhereThereWasNone) {
    const QString path = QDir(folder.path()).filePath(QStringLiteral("new.ini"));
    {
        const testsupport::FullDisk full(10);
        EXPECT_FALSE(files::writeWholeFile(path, QByteArray(93, 'n')));
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(WholeFile, AFileThatFitsIsWrittenWhole) {
    const QString path = write(QByteArray(500, 'o'));
    {
        const testsupport::FullDisk full(100);
        EXPECT_TRUE(files::writeWholeFile(path, QByteArray(100, 'n')));
    }
    EXPECT_EQ(files::readWholeFile(path), QByteArray(100, 'n'));
}
