#include "support/common/OutputFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// A program's window folders are leaves: the rooms below the windows (the MIDI layer, the data,
// the files, the procedures and models) reach a window only through the call points and seams, so
// none of them includes a header of a window folder. The window wiring (the registry, the installer
// of the call points, main.cpp) is exempt, and so is any file a program names besides.
struct WindowFolderRule {
    QString program;     // the program's folder
    QStringList windows; // its window folders
    QStringList exempt;  // files that may include them, relative to the program's folder
};

// Every include of a window folder in a file of `rule.program` below `root` that is neither in a
// window folder nor exempt, as "<file>:<line>: <include>", in path order.
QStringList windowFolderIncludesBelowTheWindows(const QString& root, const WindowFolderRule& rule) {
    const QRegularExpression include(
        QStringLiteral("^\\s*#\\s*include\\s*[\"<]%1/(%2)/")
            .arg(QRegularExpression::escape(rule.program), rule.windows.join('|')));
    const QDir programFolder(root + '/' + rule.program);
    QStringList files;
    QDirIterator found(programFolder.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
        files.append(programFolder.relativeFilePath(found.next()));
    files.sort();
    QStringList offending;
    for (const QString& file : files) {
        if (rule.exempt.contains(file) || rule.windows.contains(file.section('/', 0, 0))) continue;
        QFile source(programFolder.filePath(file));
        if (!source.open(QIODevice::ReadOnly)) {
            offending.append(rule.program + '/' + file + QStringLiteral(" (unreadable)"));
            continue;
        }
        const QStringList lines = QString::fromUtf8(source.readAll()).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (include.match(lines.at(i)).hasMatch())
                offending.append(QStringLiteral("%1/%2:%3: %4")
                                     .arg(rule.program, file)
                                     .arg(i + 1)
                                     .arg(lines.at(i).trimmed()));
    }
    return offending;
}

const QStringList kWindowWiring = {"Forms.h", "Forms.cpp", "CallPoints.h", "CallPoints.cpp", "main.cpp"};

TEST(SourceTree, HalvanesWindowFoldersAreLeaves) {
    // The windows that live in midi/ (the setup and transfer windows) need none of the window folders
    // either: they build on the key-playing base and control helpers that lie below the windows.
    const WindowFolderRule halvane{"halvane", {"main", "editors", "library", "play"}, kWindowWiring};
    EXPECT_EQ(windowFolderIncludesBelowTheWindows(QStringLiteral(TESTS_SOURCE_DIR "/.."), halvane),
              QStringList{});
}

TEST(SourceTree, VelmorasWindowFoldersAreLeaves) {
    // The windows kept in midi/ and files/ (the MIDI setup, the dump wait, the settings editor) build
    // on the key-playing base, the pointer hints and the window placement, which lie below the windows.
    const WindowFolderRule velmora{"velmora", {"librarian", "patch", "effects", "play"}, kWindowWiring};
    EXPECT_EQ(windowFolderIncludesBelowTheWindows(QStringLiteral(TESTS_SOURCE_DIR "/.."), velmora),
              QStringList{});
}

// The check itself, on a small tree: it names each include of a window folder below the windows
// with its file and line, and passes over the window folders, the exempt files, other rooms'
// includes and a folder whose name only begins like a window folder's.
TEST(SourceTree, WindowFolderCheckNamesEachIncludeBelowTheWindows) {
    const QString root = testsupport::ownFolderIn(QStringLiteral("source-tree-output"));
    QDir(root).removeRecursively();
    const auto write = [&root](const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(root + '/' + path).path());
        QFile file(root + '/' + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("prog/midi/Sender.cpp", "#include \"prog/midi/Sender.h\"\n"
                                  "#include \"prog/data/Record.h\"\n"
                                  "#include \"prog/win/Window.h\"\n"
                                  "  #  include <prog/win/Other.h>\n");
    write("prog/files/Loader.h", "#include \"prog/winners/List.h\"\n"
                                 "// #include \"prog/win/Commented.h\" is not an include\n");
    write("prog/State.h", "#pragma once\n#include \"prog/win/Window.h\"\n");
    write("prog/win/Window.cpp", "#include \"prog/win/Window.h\"\n");
    write("prog/Forms.h", "#include \"prog/win/Window.h\"\n");
    write("prog/midi/SetupWindow.cpp", "#include \"prog/win/Window.h\"\n");

    const WindowFolderRule rule{"prog", {"win"}, {"Forms.h", "midi/SetupWindow.cpp"}};
    EXPECT_EQ(windowFolderIncludesBelowTheWindows(root, rule),
              (QStringList{"prog/State.h:2: #include \"prog/win/Window.h\"",
                           "prog/midi/Sender.cpp:3: #include \"prog/win/Window.h\"",
                           "prog/midi/Sender.cpp:4: #  include <prog/win/Other.h>"}));
}

} // namespace
