// No MIDI input's handler waits in an event loop of its own. Two halves make that hold: every place
// in the programs that runs an event loop inside a handler marks it (forms::InnerEventLoop), and a
// marked loop that begins while an input's handler runs fails the test that drove it
// (tests/support/test_main.cpp installs that report for every suite).

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The places that run an event loop without the mark, each with why no input's handler reaches it.
const QStringList UnmarkedLoopsAllowed = {
    // The program's own event loop, which every handler runs under.
    QStringLiteral("halvane/main.cpp"),
    QStringLiteral("velmora/main.cpp"),
    // The port controls' wait for the output: a port control's, before it acts.
    QStringLiteral("platform/forms/OutputWaitWindow.cpp"),
};

QStringList filesWithUnmarkedInnerLoops() {
    // A dialog's or a loop's exec, a QEventLoop made, events processed by hand.
    const QRegularExpression loop(QStringLiteral("(\\.|->)exec\\(|\\bQEventLoop\\s+\\w+\\s*[;({]|processEvents\\("));
    const QString root = QStringLiteral(TESTS_SOURCE_DIR "/..");
    QStringList found;
    for (const char* room : {"platform", "velmora", "halvane"}) {
        QDirIterator files(root + u'/' + QLatin1String(room), {"*.cpp", "*.h"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(file.readAll());
            const QString relative = path.mid(root.size() + 1);
            if (loop.match(text).hasMatch() && !text.contains(QStringLiteral("InnerEventLoop")) &&
                !UnmarkedLoopsAllowed.contains(relative))
                found.append(relative);
        }
    }
    return found;
}

TEST(SourceTree, EveryEventLoopInsideAHandlerIsMarked) {
    EXPECT_EQ(filesWithUnmarkedInnerLoops(), QStringList{});
}

} // namespace
