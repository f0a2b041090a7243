#include "halvane/main/Closing.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/ProgramFolder.h"
#include "halvane/data/X3Banks.h"
#include "halvane/files/FileWriter.h"
#include "halvane/files/ListFiles.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Transfers.h"
#include "halvane/procedures/Messages.h"

#include <QFileInfo>

namespace halvane {

namespace {

// The whole image as the start-up left it (banks A and B, the drum kits, the global setup),
// remembered when it left it: the file it loaded may have been saved over since.
std::optional<QByteArray>& startupImage() {
    static std::optional<QByteArray> image;
    return image;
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

bool X3ShouldWriteStartupImage(const X3StartupImageFacts& facts) {
    if (!facts.startUpRan) return false;
    if (!facts.fileExists || facts.loadedAtStartUp) return true;
    return facts.dataChanged;
}

X3StartupImageFacts X3CurrentStartupImageFacts() {
    const HalvaneState& s = state();
    const QString path = X3StartupImagePath();
    X3StartupImageFacts facts;
    facts.startUpRan = !s.StartupDataFilePath.isEmpty();
    facts.fileExists = QFileInfo::exists(path);
    facts.loadedAtStartUp = s.StartupDataFileLoaded && samePath(s.StartupDataFilePath, path);
    if (facts.startUpRan && facts.fileExists && !facts.loadedAtStartUp) {
        // When what the start-up left is not known, the file on disk is kept.
        const std::optional<QByteArray>& before = startupImage();
        facts.dataChanged = before && *before != currentImage(s);
    }
    return facts;
}

void X3RememberStartupImage() {
    startupImage() = currentImage(state());
}

bool X3KeepRunDataBeforeClosing() {
    HalvaneState& s = state();
    const X3StartupImageFacts facts = X3CurrentStartupImageFacts();
    s.X3AllDataImage = currentImage(s);
    if (s.X3AllDataImage.size() != kX3AllDataImageLength || !X3ShouldWriteStartupImage(facts)) return true;
    const QString path = X3StartupImagePath();
    if (X3WriteAllDataFile(path, s.X3AllDataImage)) return true;
    forms::MessageRequest question;
    question.text = path + QStringLiteral("\r\n") + X3FileNotWrittenText + QStringLiteral("\r\n\r\n") +
                    X3EndWithoutStartupImageText;
    question.title = X3ApplicationTitle;
    question.buttons = forms::Buttons::YesNo;
    question.icon = forms::Icon::Question;
    question.defaultAnswer = forms::Answer::No;
    return forms::showMessageBox(question) == forms::Answer::Yes;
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

    EndProgram();
    closing = false;
    return true;
}

} // namespace halvane
