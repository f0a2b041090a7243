#include "source_tree_files.h"
#include "support/common/OutputFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <utility>
#include <vector>

namespace {

// Velmora's windows live in four folders. The rest of the program (the MIDI and file services, the
// data, the procedures any room may call, the state) never includes them, so that the windows sit
// on top of it and nothing below a window depends on one. Only the window wiring (the registry, the
// installer of the call points and main) and the few windows kept in other rooms (the MIDI setup,
// the dump wait, the settings editor) may include them.
const QStringList kVelmoraWindowFolders = {QStringLiteral("librarian"), QStringLiteral("patch"),
                                           QStringLiteral("effects"), QStringLiteral("play")};

bool isVelmoraWindowWiring(const QString& relative) {
    static const QRegularExpression wiring(QStringLiteral("^(Forms\\.(h|cpp)|CallPoints\\.(h|cpp)|main\\.cpp)$"));
    return wiring.match(relative).hasMatch();
}

// Every include of a window folder in a file of the program at `programRoot` (its folder named
// "velmora") outside the window folders, the wiring and the window files, as
// "velmora/<file>:<line>: <include>".
QStringList velmoraWindowFolderIncludes(const QString& programRoot) {
    const QRegularExpression windowInclude(QStringLiteral("^\\s*#\\s*include\\s+\"velmora/(%1)/")
                                               .arg(kVelmoraWindowFolders.join(QLatin1Char('|'))));
    QStringList found;
    QDirIterator files(programRoot, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = path.mid(programRoot.size() + 1);
        if (kVelmoraWindowFolders.contains(relative.section(QLatin1Char('/'), 0, 0))) continue;
        if (isVelmoraWindowWiring(relative) || sourcetree::isWindowFile(path)) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            found.append(QStringLiteral("velmora/%1 (unreadable)").arg(relative));
            continue;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            if (windowInclude.match(lines[i]).hasMatch())
                found.append(QStringLiteral("velmora/%1:%2: %3").arg(relative).arg(i + 1).arg(lines[i].trimmed()));
    }
    found.sort();
    return found;
}

TEST(SourceTree, VelmorasWindowFoldersAreLeaves) {
    const QStringList found = velmoraWindowFolderIncludes(QStringLiteral(TESTS_SOURCE_DIR "/../velmora"));
    EXPECT_TRUE(found.isEmpty()) << "window folders included outside the windows:\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}

// The check on a small tree: it names each include of a window folder from a room below the
// windows by file and line, and passes over the windows, the wiring and includes of other rooms.
TEST(SourceTree, VelmoraWindowFolderCheckNamesEachIncludeBelowTheWindows) {
    const QString root = testsupport::ownFolderIn(QStringLiteral("source-tree-output")) + QStringLiteral("/velmora");
    QDir(root).removeRecursively();
    const std::vector<std::pair<QString, QByteArray>> tree = {
        {"midi/Sender.cpp", "#include \"velmora/midi/Sender.h\"\n\n#include \"velmora/librarian/StatusLine.h\"\n"},
        {"files/Loader.h", "#pragma once\n#  include \"velmora/effects/EffectLibraryWindow.h\"\n"},
        {"procedures/Choice.cpp", "#include \"velmora/data/BankMap.h\"\n#include \"velmora/patch/PatchSender.h\"\n"},
        {"State.h", "#pragma once\n#include \"velmora/play/HeldMessage.h\"\n"},
        {"data/Codec.cpp", "#include \"velmora/data/NibblePacking.h\"\n// #include \"velmora/play/Piano.h\"\n"},
        // A window kept in the MIDI room, its own file and its header.
        {"midi/SetupWindow.h",
         "#include \"velmora/play/ComputerKeyboard.h\"\nclass md : public PlayingForm, public forms::DataDisplay {};\n"},
        {"midi/SetupWindow.cpp", "#include \"velmora/librarian/PointerHints.h\"\n"},
        {"librarian/MainWindow.cpp", "#include \"velmora/patch/OscillatorWindow.h\"\n"},
        {"Forms.h", "#include \"velmora/librarian/MainWindow.h\"\n"},
        {"CallPoints.cpp", "#include \"velmora/librarian/MicroTuneScale.h\"\n"},
        {"main.cpp", "#include \"velmora/librarian/SplashWindow.h\"\n"},
    };
    for (const auto& [name, text] : tree) {
        QDir().mkpath(QFileInfo(root + '/' + name).path());
        QFile file(root + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size()) << name.toStdString();
    }
    EXPECT_EQ(velmoraWindowFolderIncludes(root),
              (QStringList{"velmora/State.h:2: #include \"velmora/play/HeldMessage.h\"",
                           "velmora/files/Loader.h:2: #  include \"velmora/effects/EffectLibraryWindow.h\"",
                           "velmora/midi/Sender.cpp:3: #include \"velmora/librarian/StatusLine.h\"",
                           "velmora/procedures/Choice.cpp:2: #include \"velmora/patch/PatchSender.h\""}));
}

} // namespace
