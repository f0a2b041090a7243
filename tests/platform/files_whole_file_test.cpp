#include "platform/files/WholeFile.h"

#include "support/common/FullDisk.h"
#include "support/common/QtGtestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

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

namespace {

// A name of exactly `bytes` bytes in UTF-8: two-byte letters, one ASCII letter for an odd count.
QString nameOfBytes(int bytes) {
    QString name(bytes / 2, QChar(0x00FC)); // "ü"
    if (bytes % 2) name += QLatin1Char('a');
    return name;
}

QStringList everyEntry(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// A name may fill a folder entry to its last byte; the temporary file must still fit beside it.
TEST_F(WholeFile, SavesOverAFileWhoseNameFillsAFolderEntry) {
    for (const int bytes : {240, 250, 255}) {
        SCOPED_TRACE(bytes);
        const QString name = nameOfBytes(bytes);
        ASSERT_EQ(name.toUtf8().size(), bytes);
        const QString path = QDir(folder.path()).filePath(name);
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write("old content, longer than the new"), 32);
        old.close();

        QString error;
        EXPECT_TRUE(files::writeWholeFile(path, QByteArray("new\r\n\xF7", 6), &error)) << error.toStdString();

        EXPECT_EQ(files::readWholeFile(path), QByteArray("new\r\n\xF7", 6));
        EXPECT_EQ(everyEntry(folder.path()), QStringList{name});
        ASSERT_TRUE(QFile::remove(path));
    }
}

// What a failed write meets even as root: a folder where the file should be, a name longer than a
// folder entry holds. Nothing is replaced, nothing is left behind, and the reason is given.
TEST_F(WholeFile, AWriteTheSystemRefusesKeepsWhatWasThere) {
    const QString inTheWay = QDir(folder.path()).filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkdir(inTheWay));
    QFile inside(QDir(inTheWay).filePath(QStringLiteral("kept.dat")));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    ASSERT_EQ(inside.write("kept"), 4);
    inside.close();
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"a folder in the file's place", inTheWay},
        {"a name of 256 bytes", QDir(folder.path()).filePath(nameOfBytes(256))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(files::writeWholeFile(c.path, QByteArray("new"), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(everyEntry(folder.path()), QStringList{QStringLiteral("taken")});
        EXPECT_EQ(everyEntry(inTheWay), QStringList{QStringLiteral("kept.dat")});
        EXPECT_EQ(files::readWholeFile(inside.fileName()), QByteArray("kept"));
    }
}

// A file written over keeps who may read it; a new one gets what the umask leaves of read and write
// for all. A symbolic link stays a link, and the file it names gets the content.
TEST_F(WholeFile, AFileWrittenOverKeepsItsPermissionsAndALinkStaysALink) {
    const QString kept = write("old");
    ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(files::writeWholeFile(kept, "new"));
    EXPECT_EQ(files::readWholeFile(kept), QByteArray("new"));
    EXPECT_EQ(QFileInfo(kept).permissions() & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    const mode_t mask = ::umask(022);
    const QString fresh = QDir(folder.path()).filePath(QStringLiteral("fresh.ini"));
    const bool written = files::writeWholeFile(fresh, "fresh");
    ::umask(mask);
    ASSERT_TRUE(written);
    EXPECT_EQ(QFileInfo(fresh).permissions() & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    const QString link = QDir(folder.path()).filePath(QStringLiteral("link.dat"));
    ASSERT_TRUE(QFile::link(kept, link));
    ASSERT_TRUE(files::writeWholeFile(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(files::readWholeFile(kept), QByteArray("through the link"));
}
