/*
 * Packs the stored X3 data, or takes a dump from the caller, and writes it to a file the user
 * names. The content is normally complete before the dialog opens, and saveThroughDialog then
 * shows it and writes. Drum kits are the exception: the chosen extension decides what is written,
 * so the content is built after the dialog. Each saver returns false on Cancel as well as on a
 * failed write.
 */
#include "halvane/files/FileSaving.h"
#include "halvane/files/X3FileTypes.h"

#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/files/FileLoading.h"
#include "halvane/files/FileWriter.h"

namespace halvane {

namespace {

// Shows the save dialog and writes `content` to the file chosen.
bool saveThroughDialog(X3CommonDialog& dialog, const QString& title, const QByteArray& content) {
    dialog.DialogTitle = title;
    dialog.Flags = kX3SaveDialogFlags;
    if (!dialog.ShowSave()) return false;
    return WriteStringToFile(dialog.FileName, content);
}

// Bank B starts the pair at A; every other bank starts its own pair.
int pairStart(int bank) {
    // A bank dump holds two banks, so asking for A or B saves the same pair, while any other bank
    // is passed on unchanged as the start of its own.
    return bank == X3ProgramBanks::B ? X3ProgramBanks::A : bank;
}

bool saveItemFile(const QByteArray& dump, const QString& proposedName, qsizetype length, quint8 function,
                  const QString& notLoaded, const QString& title, const QString& extension,
                  const QString& filter) {
    // The length test must come first: it keeps the index below from reading into an empty or
    // short array.
    if (dump.size() != length) return false;
    // A dump of the right length can still be of another kind; its function byte tells, and the
    // user then gets the message instead of a dialog.
    if (static_cast<quint8>(dump[kX3FunctionOffset]) != function) {
        X3ShowMessage(notLoaded);
        return false;
    }
    X3CommonDialog& dialog = FileX().FileDial;
    dialog.DefaultExt = extension;
    dialog.FileName = proposedName;
    dialog.Filter = filter;
    return saveThroughDialog(dialog, title, dump);
}

bool isKitStart(int firstEntry) {
    return firstEntry >= 0 && firstEntry < X3DrumEntries::kEntryCount &&
           firstEntry % X3DrumEntries::kKitSize == 0;
}

} // namespace

bool SaveAllDataFile() {
    HalvaneState& s = state();
    // The image in the state is rebuilt before the dialog opens, so it stays replaced even when
    // the user cancels.
    s.X3AllDataImage =
        X3BuildAllDataImage(s.programBanks, s.combinationBanks, s.drumEntries, s.X3CurrentGlobal);
    if (s.X3AllDataImage.size() != kX3AllDataImageLength) return false;
    return saveThroughDialog(FileX().FileDialAll, QStringLiteral("Save X3 ALL Data"), s.X3AllDataImage);
}

bool SaveProgramBankFile(int bank) {
    // A local copy, so that setting the fill record for this dump leaves the banks in the state as
    // they are.
    X3ProgramBanks banks = state().programBanks;
    banks.setFillRecord(MakeInitProgram(X3MakeDefaultEffectBlock()));
    const QByteArray dump = X3PackProgramBanksDump(banks, pairStart(bank), state().X3GlobalChannel);
    return saveThroughDialog(FileX().FileDialB, QStringLiteral("Save Program Bank"), dump);
}

bool SaveCombinationBankFile(int bank) {
    X3CombinationBanks banks = state().combinationBanks;
    banks.setFillRecord(MakeInitCombination(X3MakeDefaultEffectBlock()));
    const QByteArray dump = X3PackCombinationBanksDump(banks, pairStart(bank), state().X3GlobalChannel);
    return saveThroughDialog(FileX().FileDialA, QStringLiteral("Save Combination Bank"), dump);
}

bool SaveProgramFile(const QByteArray& dump, const QString& proposedName) {
    return saveItemFile(dump, proposedName, X3ProgramFile::Length, X3ProgramDump::Function,
                        X3ProgramNotLoadedText, QStringLiteral("Save Single Program"), X3ProgramFile::Extension,
                        X3ProgramFile::Filter);
}

bool SaveCombinationFile(const QByteArray& dump, const QString& proposedName) {
    return saveItemFile(dump, proposedName, X3CombinationFile::Length, X3CombinationDump::Function,
                        X3CombinationNotLoadedText, QStringLiteral("Save Single Combination"),
                        X3CombinationFile::Extension, X3CombinationFile::Filter);
}

bool SaveDrumKitsFile(int firstEntry) {
    // Checked before the dialog, so the user isn't asked for a name when firstEntry starts no kit;
    // 60 passes, 61 and -1 don't.
    if (!isKitStart(firstEntry)) return false;
    X3CommonDialog& dialog = FileX().DrumFileDial;
    dialog.DialogTitle = QStringLiteral("Save Drum Kits");
    dialog.Flags = kX3SaveDialogFlags;
    if (!dialog.ShowSave()) return false;
    // The extension decides the content whatever its case; a name that names neither the drum kits
    // dump nor a SysEx file gets the kit, never an empty file.
    const QString ending = dialog.FileName.right(4).toLower();
    const X3DrumEntries& drums = state().drumEntries;
    // For example "Kit.SYX" ends in ".syx" and gets the dump of all kits, while "kit.bin" gets one
    // kit: with firstEntry 60 that is 420 bytes from offset 420.
    const QByteArray content = ending == QLatin1String(".x_d") || ending == QLatin1String(".syx")
                                   ? X3PackDrumKitsDump(drums, state().X3GlobalChannel)
                                   : drums.bytes().mid(firstEntry * X3DrumEntry::Length, X3DrumKitsFile::SingleKitLength);
    return WriteStringToFile(dialog.FileName, content);
}

bool SaveRawSysexFile(const QByteArray& bytes, int kind) {
    X3CommonDialog& dialog = FileX().FileDial;
    // FileDial is shared with the item savers and loaders, so the name they left is cleared and
    // the extension and filter are set anew.
    dialog.FileName.clear();
    dialog.DefaultExt = QStringLiteral("syx");
    dialog.Filter =
        kind == 1 ? QStringLiteral("Sysex (*.syx)|*.syx|Sequencer Data (*.nsq)|*.nsq|All files (*.*)|*.*|")
                  : QStringLiteral("Sysex (*.syx)|*.syx|All Data (*.nal)|*.nal|All files (*.*)|*.*|");
    return saveThroughDialog(dialog,
                             QStringLiteral("Save RAW Sysex Data - [Size ") + QString::number(bytes.size()) +
                                 QStringLiteral(" Bytes]"),
                             bytes);
}

} // namespace halvane
