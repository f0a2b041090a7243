#include "halvane/main/StartUp.h"

#include "halvane/Forms.h"
#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/CardCaches.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/NameTables.h"
#include "halvane/data/ProgramFolder.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/files/FileLoading.h"
#include "halvane/main/Closing.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/ProgramFolderLock.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/models/ItemEffectBlock.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>

namespace halvane {

namespace {

constexpr char kStartupDataFile[] = "_x3.dat";
// A command line this long or shorter names no file.
constexpr qsizetype kLongestIgnoredCommandLine = 4;

QString withoutEnclosingQuotes(QString text) {
    if (text.startsWith('"')) text.remove(0, 1);
    if (text.endsWith('"')) text.chop(1);
    return text;
}

// Banks A and B, the drum kits and the global setup when no all-data file was loaded.
void installDefaultData() {
    HalvaneState& s = state();
    s.X3CurrentGlobal = X3GlobalRecord(MakeDefaultGlobal());
    const QByteArray effectBlock = X3CurrentItemEffectBlock();
    const QByteArray initProgram = MakeInitProgram(effectBlock);
    const QByteArray initCombination = MakeInitCombination(effectBlock);
    for (const int bank : {X3ProgramBanks::A, X3ProgramBanks::B})
        s.programBanks.fillBank(bank, initProgram);
    for (const int bank : {X3CombinationBanks::A, X3CombinationBanks::B})
        s.combinationBanks.fillBank(bank, initCombination);
    s.drumEntries = X3DrumEntries();
}

} // namespace

X3StartupFile X3StartupFilePath(const QStringList& arguments, const QString& programFolder) {
    const QString commandLine = withoutEnclosingQuotes(arguments.join(' '));
    if (commandLine.size() > kLongestIgnoredCommandLine) return {commandLine, true};
    return {QDir(programFolder).filePath(QString::fromLatin1(kStartupDataFile)), false};
}

forms::CallPoint<void()>& x3EditorPreloadHook() {
    static forms::CallPoint<void()> hook("x3EditorPreloadHook");
    return hook;
}

bool LoadStartupAllData(const QString& path) {
    const X3Result<QByteArray> image = X3ReadAllDataFile(path);
    if (!image) return false;
    state().X3AllDataImage = *image;
    X3SplitAllDataImage();
    X3ShowStatus(0, " Loaded - " + path + " - All Data");
    return true;
}

void X3LoadCardCaches(const QByteArray& effectBlock) {
    HalvaneState& s = state();
    const QByteArray initProgram = MakeInitProgram(effectBlock);
    if (LoadProgramCardCache(s.programBanks, initProgram) == X3CardCacheRead::Missing)
        s.X3CurrentProgram = initProgram;
    const QByteArray initCombination = MakeInitCombination(effectBlock);
    if (LoadCombinationCardCache(s.combinationBanks, initCombination) == X3CardCacheRead::Missing)
        s.X3CurrentCombination = initCombination;
}

void LoadStartupData(const QStringList& arguments) {
    HalvaneState& s = state();
    X3LoadCardCaches(X3CurrentItemEffectBlock());

    const X3StartupFile file = X3StartupFilePath(arguments, X3ProgramFolder());
    s.StartupDataFilePath = file.path;

    // Decided by this load, not by whatever the image held before.
    s.StartupDataFileLoaded = LoadStartupAllData(file.path);
    if (s.StartupDataFileLoaded) {
        // Only a file that loaded names the window and is offered when the data is saved.
        if (file.fromCommandLine) {
            FileX().FileDialAll.FileName = file.path;
            s.StartupFileTitle = file.path;
        }
        s.X3ModeButtonShown = X3EditModes::None;
    } else {
        s.X3AllDataImage.clear();
        installDefaultData();
    }
    X3RememberStartupImage();
}

void X3StartUp(const QStringList& arguments) {
    // Before anything in the program folder is read: another run has it, and this one ends.
    if (const std::optional<QString> refused = X3TakeProgramFolder()) {
        X3ShowMessage(*refused);
        EndProgram();
        return;
    }
    HalvaneState& s = state();
    // What the start-up fills in (the default blocks, the banks, the files read) is told once, when
    // it is done: a window drawn meanwhile would show the program mode the defaults are made in.
    const forms::StateChanges::Batch startingUp(stateChanges());
    s.X3StartUpRunning = true;
    s.X3EditMode = X3EditModes::Program;

    // The effect block first: INIT PROG and INIT COMBI take theirs from it.
    X3TakeItemEffectBlock(s.X3EditMode, X3MakeDefaultEffectBlock());
    s.X3CurrentProgram = MakeInitProgram(X3CurrentItemEffectBlock());
    s.X3CurrentCombination = MakeInitCombination(X3CurrentItemEffectBlock());
    s.X3CurrentGlobal = X3GlobalRecord(MakeDefaultGlobal());
    // Every bank starts as INIT records, which also stand in for any record that arrives short.
    s.programBanks = X3ProgramBanks(s.X3CurrentProgram);
    s.combinationBanks = X3CombinationBanks(s.X3CurrentCombination);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    x3Ports();
    s.X3PlayVelocity = 100;
    s.X3PlayBaseNote = 48;
    s.nameTables = BuildX3NameTables(X3ProgramFile(QString::fromLatin1(kX3MultisoundCardFile)),
                                     X3ProgramFile(QString::fromLatin1(kX3DrumSoundCardFile)));
    if (s.NoEditorPreload == 0 && x3EditorPreloadHook()) x3EditorPreloadHook()();
    s.X3EditMode = X3EditModes::None;

    LoadStartupData(arguments);
    stateChanges().changed(X3StateChange::Mode);
    QApplication::restoreOverrideCursor();

    s.X3StartUpRunning = false;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { X3HandleDeferredSysex(); });
}

void StartUp() {
    X3StartUp(QCoreApplication::arguments().mid(1));
}

bool X3OpenProgram() {
    // A start that cannot have the program folder shows its message alone: a main window of its
    // own beside the running one's would leave the user two alike, one of them about to go.
    if (const std::optional<QString> refused = X3TakeProgramFolder()) {
        X3ShowMessage(*refused);
        return false;
    }
    forms().AMAIN->showForm();
    QTimer::singleShot(kStartUpTickMs, QCoreApplication::instance(), [] { StartUp(); });
    return true;
}

} // namespace halvane
