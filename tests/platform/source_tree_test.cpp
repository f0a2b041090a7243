#include "source_tree_files.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <functional>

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

// The files of `program` (its folder's name) that name any of `names`, other than its State.h and
// its window files.
QStringList filesNamingOutsideWindowsAndTheState(
    const QString& program, const QStringList& names,
    const std::function<bool(const QString& path, const QString& text)>& isWindowFile) {
    const QString root = QStringLiteral(TESTS_SOURCE_DIR "/..");
    QStringList found;
    QDirIterator files(root + u'/' + program, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (std::none_of(names.begin(), names.end(), [&](const QString& name) { return text.contains(name); }))
            continue;
        const QString relative = path.mid(root.size() + 1);
        if (relative != program + QStringLiteral("/State.h") && !isWindowFile(path, text)) found.append(relative);
    }
    return found;
}

// Halvane's fills are each tied to their window: no program-wide flag says that controls are being
// filled, nor chooses for a handler whether it sends.
TEST(SourceTree, HalvaneHasNoProgramWideFillingFlag) {
    EXPECT_EQ(filesNamingOutsideWindowsAndTheState(QStringLiteral("halvane"),
                                                  {QStringLiteral("X3UpdatingControls"), QStringLiteral("X3FillingControls"),
                                                   QStringLiteral("X3SendingUnlessFilling")},
                                                  [](const QString&, const QString&) { return false; }),
              QStringList{});
}

// Velmora has no program-wide fill flag: a window fills its own controls with the platform's guard
// (forms::WindowFill), which holds the window's controls and actions, so that none of its handlers
// asks whether a fill runs. Model and procedure code is told by its caller whether to
// send (WsSending), so no file outside the windows names the guard. A window file is one whose header
// declares a window class, or one that defines members of a window class declared elsewhere (the main
// window's part grid, the wave-sequence window's file menu).
QStringList velmoraWindowClasses(const QString& root) {
    static const QRegularExpression window(
        QStringLiteral("\\bclass (\\w+)( final)? : public [\\w:]*(Form|Window|ModulationDialog)\\b"));
    QStringList classes;
    QDirIterator headers(root + QStringLiteral("/velmora"), {"*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (headers.hasNext()) {
        QFile header(headers.next());
        if (!header.open(QIODevice::ReadOnly)) continue;
        auto found = window.globalMatch(QString::fromUtf8(header.readAll()));
        while (found.hasNext())
            classes.append(found.next().captured(1));
    }
    return classes;
}

bool isVelmoraWindowFile(const QString& path, const QString& text, const QStringList& windowClasses) {
    QFile header(path.endsWith(QLatin1String(".cpp")) ? path.chopped(4) + QStringLiteral(".h") : path);
    const QString declared = header.open(QIODevice::ReadOnly) ? QString::fromUtf8(header.readAll()) : QString();
    for (const QString& window : windowClasses) {
        const QRegularExpression declares(QStringLiteral("\\bclass %1\\b").arg(window));
        const QRegularExpression definesMember(QStringLiteral("(^|\\n)[\\w:<>*& ]*\\b%1::~?\\w+\\(").arg(window));
        if (declares.match(declared).hasMatch() || definesMember.match(text).hasMatch()) return true;
    }
    return false;
}

TEST(SourceTree, VelmoraFillsControlsOnlyInItsWindows) {
    const QStringList windowClasses = velmoraWindowClasses(QStringLiteral(TESTS_SOURCE_DIR "/.."));
    ASSERT_TRUE(windowClasses.contains(QStringLiteral("f1")));
    EXPECT_EQ(filesNamingOutsideWindowsAndTheState(
                  QStringLiteral("velmora"), {QStringLiteral("WindowFill"), QStringLiteral("isBeingFilled")},
                  [&](const QString& path, const QString& text) { return isVelmoraWindowFile(path, text, windowClasses); }),
              QStringList{});
}

} // namespace
