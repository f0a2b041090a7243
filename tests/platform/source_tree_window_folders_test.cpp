#include "source_tree_files.h"
#include "support/common/OutputFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <map>
#include <set>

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
    return sourcetree::includesNamed(root, rule.program, include, [&rule](const QString& file) {
        return rule.exempt.contains(file) || rule.windows.contains(file.section('/', 0, 0));
    });
}

// Every window class of `rule.program` below `root` declared outside its window folders, as
// "<program>/<header>: <class>", in path order. The top level (the registry) holds none either.
QStringList windowClassesOutsideTheWindowFolders(const QString& root, const WindowFolderRule& rule) {
    QStringList found;
    for (const QString& file : sourcetree::programFiles(root, rule.program)) {
        if (!file.endsWith(QLatin1String(".h")) || rule.windows.contains(file.section('/', 0, 0))) continue;
        for (const QString& window : sourcetree::windowClassesDeclaredIn(root + '/' + rule.program + '/' + file))
            found.append(rule.program + '/' + file + QStringLiteral(": ") + window);
    }
    return found;
}

// The includes between the folders below the windows of `rule.program` (every folder of its own
// but the window folders; the top level is none) that lie on a cycle: "<program>/<from> ->
// <program>/<to>" for each folder that includes another which, through any number of folders,
// includes it back. Sorted. Such folders can only be understood and tested together.
QStringList includeCyclesBelowTheWindows(const QString& root, const WindowFolderRule& rule) {
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[\"<]%1/(\\w+)/")
                                         .arg(QRegularExpression::escape(rule.program)));
    std::map<QString, std::set<QString>> includes;
    for (const QString& file : sourcetree::programFiles(root, rule.program)) {
        const QString folder = file.section('/', 0, 0);
        if (!file.contains('/') || rule.windows.contains(folder)) continue;
        QFile source(root + '/' + rule.program + '/' + file);
        if (!source.open(QIODevice::ReadOnly)) continue;
        for (const QString& line : QString::fromUtf8(source.readAll()).split('\n')) {
            const QString to = include.match(line).captured(1);
            if (!to.isEmpty() && to != folder && !rule.windows.contains(to)) includes[folder].insert(to);
        }
    }
    const auto reaches = [&includes](const QString& from, const QString& to) {
        std::set<QString> seen{from};
        QStringList next{from};
        while (!next.isEmpty()) {
            const QString folder = next.takeLast();
            for (const QString& included : includes[folder]) {
                if (included == to) return true;
                if (seen.insert(included).second) next.append(included);
            }
        }
        return false;
    };
    QStringList cycles;
    for (const auto& [from, tos] : std::map(includes))
        for (const QString& to : tos)
            if (reaches(to, from))
                cycles.append(QStringLiteral("%1/%2 -> %1/%3").arg(rule.program, from, to));
    return cycles;
}

const QStringList kWindowWiring = {"Forms.h", "Forms.cpp", "CallPoints.h", "CallPoints.cpp", "main.cpp"};

const WindowFolderRule kHalvaneFolders{"halvane", {"main", "editors", "library", "play"}, kWindowWiring};
const WindowFolderRule kVelmoraFolders{"velmora", {"librarian", "patch", "effects", "play"}, kWindowWiring};

TEST(SourceTree, NoWindowClassLivesOutsideAWindowFolder) {
    const QString root = QStringLiteral(TESTS_SOURCE_DIR "/..");
    EXPECT_EQ(windowClassesOutsideTheWindowFolders(root, kVelmoraFolders).join('\n').toStdString(), "");
    EXPECT_EQ(windowClassesOutsideTheWindowFolders(root, kHalvaneFolders).join('\n').toStdString(), "");
}

TEST(SourceTree, NoIncludeCycleAmongTheFoldersBelowTheWindows) {
    const QString root = QStringLiteral(TESTS_SOURCE_DIR "/..");
    EXPECT_EQ(includeCyclesBelowTheWindows(root, kVelmoraFolders).join('\n').toStdString(), "");
    EXPECT_EQ(includeCyclesBelowTheWindows(root, kHalvaneFolders).join('\n').toStdString(), "");
}

TEST(SourceTree, HalvanesWindowFoldersAreLeaves) {
    EXPECT_EQ(windowFolderIncludesBelowTheWindows(QStringLiteral(TESTS_SOURCE_DIR "/.."), kHalvaneFolders),
              QStringList{});
}

TEST(SourceTree, VelmorasWindowFoldersAreLeaves) {
    EXPECT_EQ(windowFolderIncludesBelowTheWindows(QStringLiteral(TESTS_SOURCE_DIR "/.."), kVelmoraFolders),
              QStringList{});
}

// A test's own folder for a small tree, emptied.
QString emptyTreeFolder(const QString& name) {
    const QString root = testsupport::ownFolderIn(name);
    QDir(root).removeRecursively();
    return root;
}

// Writes a file of a small tree, its folders made as needed.
void writeTreeFile(const QString& root, const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(root + '/' + path).path());
    QFile file(root + '/' + path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The check itself, on a small tree: it names each include of a window folder below the windows
// with its file and line, and passes over the window folders, the exempt files, other rooms'
// includes and a folder whose name only begins like a window folder's.
TEST(SourceTree, WindowFolderCheckNamesEachIncludeBelowTheWindows) {
    const QString root = emptyTreeFolder(QStringLiteral("source-tree-output"));
    const auto write = [&root](const QString& path, const QByteArray& text) { writeTreeFile(root, path, text); };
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

// The two checks on a small tree: a window class is named wherever it is declared outside the
// window folders (the top level too), and an include between the folders below the windows is named
// when it lies on a cycle, through any number of folders, while one that only goes down is not, nor
// one into a window folder.
TEST(SourceTree, WindowClassAndCycleChecksNameWhatTheyFind) {
    const QString root = emptyTreeFolder(QStringLiteral("source-tree-cycles"));
    const auto write = [&root](const QString& path, const QByteArray& text) { writeTreeFile(root, path, text); };
    write("prog/midi/Wait.h", "class Wait : public forms::Form {};\nclass Helper {};\n");
    write("prog/midi/Sender.cpp", "#include \"prog/data/Record.h\"\n#include \"prog/steps/Step.h\"\n");
    write("prog/steps/Step.cpp", "#include \"prog/files/Saver.h\"\n#include \"prog/win/Window.h\"\n");
    write("prog/files/Saver.cpp", "#include \"prog/midi/Sender.h\"\n#include \"prog/data/Record.h\"\n");
    write("prog/data/Record.h", "#pragma once\n");
    write("prog/win/Window.h", "class Shown final : public QMainWindow {};\n#include \"prog/midi/Wait.h\"\n");
    write("prog/Registry.h", "class Hint : public SmallWindow {};\n#include \"prog/midi/Sender.h\"\n");

    const WindowFolderRule rule{"prog", {"win"}, {}};
    EXPECT_EQ(windowClassesOutsideTheWindowFolders(root, rule),
              (QStringList{"prog/Registry.h: Hint", "prog/midi/Wait.h: Wait"}));
    EXPECT_EQ(includeCyclesBelowTheWindows(root, rule),
              (QStringList{"prog/files -> prog/midi", "prog/midi -> prog/steps", "prog/steps -> prog/files"}));
}

} // namespace
