#include "platform/files/WholeFile.h"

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
