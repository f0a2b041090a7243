#include "source_tree_files.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Both programs are whole: no window, hook or file of either program stands in for one that was
// still to be built. The word is put together here so that this file does not find itself.
const QString kWord = QStringLiteral("stand") + QStringLiteral("-?in");

QStringList placesNamingAPlaceholder() {
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(kWord),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression inName(kWord, QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    const QString root = QStringLiteral(TESTS_SOURCE_DIR "/..");
    for (const char* room : {"platform", "velmora", "halvane", "fuzz", "bench", "tests"}) {
        QDirIterator files(root + '/' + room, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = path.mid(root.size() + 1);
            if (inName.match(files.fileName()).hasMatch()) found.append(relative);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                found.append(relative + " (unreadable)");
                continue;
            }
            // The joined word inside a longer name counts too: class and registration names are written so.
            const QString text = QString::fromUtf8(file.readAll());
            const QRegularExpression joined(QStringLiteral("Stand") + QStringLiteral("In"));
            if (word.match(text).hasMatch() || joined.match(text).hasMatch()) found.append(relative);
        }
    }
    return found;
}

TEST(SourceTree, NoWindowHookOrFileStandsInForAnUnbuiltOne) {
    EXPECT_EQ(placesNamingAPlaceholder(), QStringList{});
}

// A class named again inside itself (the class, "::", the class again, "::", a member) compiles,
// but reads as a slip.
TEST(SourceTree, NoNameIsQualifiedByItselfAgain) {
    const QRegularExpression twice(QStringLiteral("\\b(\\w+)::\\1::"));
    QStringList found;
    const QString root = QStringLiteral(TESTS_SOURCE_DIR "/..");
    for (const char* room : {"platform", "velmora", "halvane", "fuzz", "bench", "tests"}) {
        QDirIterator files(root + '/' + room, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && twice.match(QString::fromUtf8(file.readAll())).hasMatch())
                found.append(file.fileName().mid(root.size() + 1));
        }
    }
    EXPECT_EQ(found, QStringList{});
}

// Halvane's controls-filling flag is the windows' own: a window raises it while it fills its controls
// and its handlers read it. Model and procedure code is told by its caller whether to send
// (X3Sending), so it never names the flag; State.h holds it.
TEST(SourceTree, HalvaneNamesItsControlsFillingFlagOnlyInWindowsAndTheState) {
    const QString root = QStringLiteral(TESTS_SOURCE_DIR "/..");
    QStringList found;
    QDirIterator files(root + QStringLiteral("/halvane"), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !file.readAll().contains("X3UpdatingControls")) continue;
        const QString relative = path.mid(root.size() + 1);
        if (relative != QLatin1String("halvane/State.h") && !sourcetree::isWindowFile(path))
            found.append(relative);
    }
    EXPECT_EQ(found, QStringList{});
}

} // namespace
