#include "halvane/main/Closing.h"

#include "halvane/Forms.h"
#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/ProgramFolder.h"
#include "halvane/data/X3Banks.h"
#include "halvane/files/FileWriter.h"
#include "halvane/files/ListFiles.h"
#include "halvane/main/ProgramFolderLock.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Ports.h"

#include "platform/files/WholeFile.h"

#include <QFileInfo>

namespace halvane {

namespace {

// The whole image as the start-up left it (banks A and B, the drum kits, the global setup),
// remembered when it left it: the file it loaded may have been saved over since.
std::optional<QByteArray>& startupImage() {
    static std::optional<QByteArray> image;
    return image;
}

// A file as this run saw it on disk: there or not and, when it could be read, its bytes. A file
// larger than any the program writes there is told apart from others only by being there.
struct FileSeenOnDisk {
    bool exists = false;
    std::optional<QByteArray> bytes;
    bool operator==(const FileSeenOnDisk&) const = default;
};

constexpr qint64 kLargestStartupImageFileCompared = 1024 * 1024;

FileSeenOnDisk seeFile(const QString& path) {
    FileSeenOnDisk seen;
    seen.exists = QFileInfo::exists(path);
    if (seen.exists) seen.bytes = files::readWholeFile(path, kLargestStartupImageFileCompared);
    return seen;
}

// `_x3.dat` as this run found it at its start or last wrote it.
std::optional<FileSeenOnDisk>& startupImageFileSeen() {
    static std::optional<FileSeenOnDisk> seen;
    return seen;
}

QByteArray currentImage(const HalvaneState& s) {
    return X3BuildAllDataImage(s.programBanks, s.combinationBanks, s.drumEntries, s.X3CurrentGlobal);
}

bool samePath(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

template <class Slot> bool askBeforeEnd(Slot& slot) {
    return !slot.isLoaded() || slot->askToSaveBeforeEnd();
}

} // namespace

QString X3StartupImagePath() {
    return X3ProgramFile(QStringLiteral("_x3.dat"));
}

X3StartupImageStep X3StartupImageStepAtClosing(const X3StartupImageFacts& facts) {
    if (!facts.startUpRan) return X3StartupImageStep::Keep;
    if (facts.changedOnDisk)
        return facts.dataChanged ? X3StartupImageStep::AskFirst : X3StartupImageStep::Keep;
    if (!facts.fileExists || facts.loadedAtStartUp || facts.dataChanged) return X3StartupImageStep::Write;
    return X3StartupImageStep::Keep;
}

X3StartupImageFacts X3CurrentStartupImageFacts() {
    const HalvaneState& s = state();
    const QString path = X3StartupImagePath();
    X3StartupImageFacts facts;
    facts.startUpRan = !s.StartupDataFilePath.isEmpty();
    if (!facts.startUpRan) return facts;
    const FileSeenOnDisk now = seeFile(path);
    const QByteArray image = currentImage(s);
    facts.fileExists = now.exists;
    facts.loadedAtStartUp = s.StartupDataFileLoaded && samePath(s.StartupDataFilePath, path);
    // When what the start-up left is not known, the file on disk is kept.
    const std::optional<QByteArray>& before = startupImage();
    facts.dataChanged = before && *before != image;
    // A file that already holds the image needs nothing from this run, whoever wrote it.
    const std::optional<FileSeenOnDisk>& seen = startupImageFileSeen();
    facts.changedOnDisk = seen && *seen != now && now.bytes != image;
    return facts;
}

void X3RememberStartupImage() {
    startupImage() = currentImage(state());
    startupImageFileSeen() = seeFile(X3StartupImagePath());
}

bool X3KeepRunDataBeforeClosing() {
    HalvaneState& s = state();
    const X3StartupImageFacts facts = X3CurrentStartupImageFacts();
    s.X3AllDataImage = currentImage(s);
    if (s.X3AllDataImage.size() != kX3AllDataImageLength) return true;
    switch (X3StartupImageStepAtClosing(facts)) {
    case X3StartupImageStep::Keep:
        return true;
    case X3StartupImageStep::AskFirst:
        if (!X3AskYesDefaultNo(X3StartupImageChangedText)) return true;
        break;
    case X3StartupImageStep::Write:
        break;
    }
    const QString path = X3StartupImagePath();
    if (X3WriteAllDataFile(path, s.X3AllDataImage)) {
        startupImageFileSeen() = FileSeenOnDisk{true, s.X3AllDataImage};
        return true;
    }
    return X3AskYesDefaultNo(path + QStringLiteral("\r\n") + X3FileNotWrittenText +
                             QStringLiteral("\r\n\r\n") + X3EndWithoutStartupImageText);
}

bool X3CloseMainWindow() {
    static bool closing = false;
    if (closing) return false;
    // A transfer that holds the X3 goes on to its last message: stopped half way, the X3 would keep
    // other items than the banks and _x3.dat hold. A transmission still on the cable does not stop
    // the close: the program's end sends the rest (X3EndPorts).
    if (X3GateActionNow(X3Sender::Closing) == X3GateAction::Refused) {
        X3ShowMessage(X3ClosingWaitsText(X3RunningTransfer()));
        return false;
    }
    closing = true;
    HalvaneForms& all = forms();
    HalvaneState& s = state();

    // Every changed library is offered for saving while everything still runs; a save that fails
    // ends nothing, so the library is still there to be saved elsewhere.
    if (!askBeforeEnd(all.Lib_FX) || !askBeforeEnd(all.Lib_PR) || !askBeforeEnd(all.Lib_CB) ||
        !askBeforeEnd(all.DrLib)) {
        closing = false;
        return false;
    }

    if (!X3KeepRunDataBeforeClosing()) {
        closing = false;
        return false;
    }

    if (X3PortsSetUp()) X3WriteSettings();
    X3StopSelectionSequence();
    X3ForgetHeldSends();

    // Notes still sounding from the play windows end while the port is open.
    unloadIfLoaded(all.piano);
    unloadIfLoaded(all.jsk);
    unloadIfLoaded(all.DrmCal);
    unloadIfLoaded(all.MIDI_IOI);
    X3EndPorts();
    unloadIfLoaded(all.Lib_FX);
    unloadIfLoaded(all.Lib_PR);
    unloadIfLoaded(all.Lib_CB);
    unloadIfLoaded(all.DrLib);
    unloadIfLoaded(all.AOrg);

    if (s.AllDataFileListLoaded) WriteOwnListFile(X3AllDataFileListPath(), s.AllDataFileList);

    // Nothing more is written: the next run may have the folder.
    X3LetGoOfProgramFolder();
    EndProgram();
    closing = false;
    return true;
}

} // namespace halvane
