/*
 * Reads X3 dumps and images from disk into the shared state, with the exact file length as the
 * first test. The bank and all-data loaders pass the chosen path to LoadFileByContent, which picks
 * the kind by size, replaces the stored data and then announces the change. The single-item and
 * raw loaders leave the state alone and return the bytes, where an empty array stands for Cancel
 * as well as failure. Drum kits take either way: one kit is written straight into the entries, a
 * full dump is handed on through x3FileNews().
 */
#include "halvane/files/FileLoading.h"
#include "halvane/files/X3FileTypes.h"

#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/files/FileDialogs.h"
#include "platform/files/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace halvane {

// LoadDrumKitsFile cuts a single-kit file into 60 slices of 7 bytes, 420 in all. If these sizes
// drifted apart, the last slices would come out short or bytes would be left over.
static_assert(X3DrumKitsFile::SingleKitLength == X3DrumEntries::kKitSize * X3DrumEntry::Length);

namespace {

// The size of the file at `path`; -1 when it is no readable regular file.
qsizetype fileSize(const QString& path) {
    const QFileInfo info(path);
    // The -1 equals no accepted length, so a missing file or a folder is turned down by the same
    // comparison as a file of the wrong size.
    return info.isFile() ? info.size() : -1;
}

// Shows the dialog until the user chooses a file of one of the accepted lengths, or cancels. The
// dialog reappears without a message, as often as the user likes: only Cancel ends it empty.
std::optional<QString> chooseFileOfLength(X3CommonDialog& dialog, const QList<qsizetype>& accepted) {
    // Set on each use because the savers share these dialog objects and leave their own flags in
    // them.
    dialog.Flags = kX3OpenDialogFlags;
    while (dialog.ShowOpen()) {
        if (accepted.contains(fileSize(dialog.FileName))) return dialog.FileName;
    }
    return std::nullopt;
}

void prepareItemDialog(X3CommonDialog& dialog, const QString& title, const QString& extension,
                       const QString& filter) {
    dialog.DialogTitle = title;
    // FileDial serves several kinds of file, so a name left from the previous use must not be
    // proposed for this one.
    dialog.FileName.clear();
    dialog.DefaultExt = extension;
    dialog.Filter = filter;
}

// The whole file when it still has one of the accepted lengths; empty when it cannot be read.
QByteArray readAcceptedFile(const QString& path, const QList<qsizetype>& accepted) {
    // The size is measured again, as the file may have changed since the dialog accepted it; a
    // length no longer in the list gives an empty array.
    const qsizetype size = fileSize(path);
    if (!accepted.contains(size)) return {};
    const auto bytes = readFileOfExactLength(path, size);
    return bytes ? *bytes : QByteArray();
}

QByteArray loadItemFile(const QString& title, const QString& extension, const QString& filter,
                        qsizetype length) {
    X3CommonDialog& dialog = FileX().FileDial;
    prepareItemDialog(dialog, title, extension, filter);
    const std::optional<QString> path = chooseFileOfLength(dialog, {length});
    if (!path) return {};
    return readAcceptedFile(*path, {length});
}

void showLoaded(const QString& path, const QString& what) {
    X3ShowStatus(0, QStringLiteral(" Loaded - ") + path + QStringLiteral(" - ") + what);
}

// Banks A and B become the two banks of an unpacked bank dump, and the list shows them.
X3Result<X3LoadedFile> loadBankPair(const QString& path, const X3Result<X3BankPair>& pair,
                                    X3RecordBanks& banks, const QString& what, X3LoadedFile kind) {
    // A dump that fails to unpack leaves here, before the status line or either bank is touched.
    if (!pair) return pair.error();
    showLoaded(path, what);
    // Lives until the function returns, so both bank replacements and the change notice below fall
    // inside one batch.
    const forms::StateChanges::Batch oneRedraw(stateChanges());
    banks.setBankBytes(X3ProgramBanks::A, (*pair)[0]);
    banks.setBankBytes(X3ProgramBanks::B, (*pair)[1]);
    stateChanges().changed(kind == X3LoadedFile::ProgramBanks ? X3StateChange::ProgramBanks
                                                              : X3StateChange::CombinationBanks);
    return kind;
}

void loadFromDialog(X3CommonDialog& dialog, const QString& title, qsizetype length) {
    dialog.DialogTitle = title;
    // The dialog admits just this kind's length; LoadFileByContent then measures the file afresh
    // and chooses the kind by itself.
    if (const std::optional<QString> path = chooseFileOfLength(dialog, {length})) LoadFileByContent(*path);
}

} // namespace

X3FileNews& x3FileNews() {
    static X3FileNews news;
    return news;
}

X3Result<QByteArray> ReadWholeFile(const QString& path) {
    QFile file(path);
    // Opened first only to tell the two errors apart: a file that can't be opened is
    // FileUnreadable, one that opens but exceeds the limit is WrongLength.
    if (!file.open(QIODevice::ReadOnly)) return X3DataError::FileUnreadable;
    if (file.size() > kX3LargestReadableFile) return X3DataError::WrongLength;
    file.close();
    // The limit is passed along again because the file is reopened here and could have grown since
    // the check above.
    std::optional<QByteArray> bytes = files::readWholeFile(path, kX3LargestReadableFile);
    if (!bytes) return X3DataError::FileUnreadable;
    return *std::move(bytes);
}

X3Result<X3LoadedFile> LoadFileByContent(const QString& path) {
    const qsizetype size = fileSize(path);
    // The three lengths differ (37,493, 31,093 and 61,708 bytes), so size alone settles the kind.
    // An unreadable path has size -1 and ends here too.
    if (size != X3ProgramBanksDump::Length && size != X3CombinationBanksDump::Length &&
        size != kX3AllDataImageLength)
        return X3DataError::WrongLength;
    // Read into a buffer of its own: X3DumpAccumulator may hold a dump collected for saving.
    const auto bytes = readFileOfExactLength(path, size);
    if (!bytes) return bytes.error();
    X3DataState& data = state();
    if (size == X3ProgramBanksDump::Length)
        return loadBankPair(path, X3UnpackProgramBanksDump(*bytes), data.programBanks,
                            QStringLiteral("Program Bank"), X3LoadedFile::ProgramBanks);
    if (size == X3CombinationBanksDump::Length)
        return loadBankPair(path, X3UnpackCombinationBanksDump(*bytes), data.combinationBanks,
                            QStringLiteral("Combi Bank"), X3LoadedFile::CombinationBanks);
    // The image must be in the state before the split, since X3SplitAllDataImage() takes no
    // argument and reads it from there.
    data.X3AllDataImage = *bytes;
    X3SplitAllDataImage();
    showLoaded(path, QStringLiteral("All Data"));
    // Comes after the split, so whoever lists bank A finds the new programs in the state.
    x3FileNews().banksLoaded(X3ProgramBanks::A);
    return X3LoadedFile::AllData;
}

bool X3SplitAllDataImage() {
    HalvaneState& s = state();
    const forms::StateChanges::Batch oneRedraw(stateChanges());
    // Calls the overload that does the cutting, with the state's own members as targets. When it
    // refuses the image, the return skips the change notice, so no window redraws for data that
    // stayed the same.
    if (!X3SplitAllDataImage(s.X3AllDataImage, s.programBanks, s.combinationBanks, s.drumEntries,
                             s.X3CurrentGlobal))
        return false;
    stateChanges().changed(X3StateChange::ProgramBanks | X3StateChange::CombinationBanks |
                           X3StateChange::DrumKits | X3StateChange::Global);
    return true;
}

void LoadProgramBankFile() {
    loadFromDialog(FileX().FileDialB, QStringLiteral("Load Program Sysex Bank"), X3ProgramBanksDump::Length);
}

void LoadCombinationBankFile() {
    loadFromDialog(FileX().FileDialA, QStringLiteral("Load Combination Sysex Bank"),
                   X3CombinationBanksDump::Length);
}

void LoadAllDataFile() {
    loadFromDialog(FileX().FileDialAll, QStringLiteral("Load X3 ALL Data"), X3AllDataFile::Length);
}

QByteArray LoadProgramFile() {
    return loadItemFile(QStringLiteral("Load X3 Program"), X3ProgramFile::Extension, X3ProgramFile::Filter,
                        X3ProgramFile::Length);
}

QByteArray LoadCombinationFile() {
    return loadItemFile(QStringLiteral("Load X3 Combination"), X3CombinationFile::Extension,
                        X3CombinationFile::Filter, X3CombinationFile::Length);
}

int LoadDrumKitsFile(int firstEntry) {
    X3CommonDialog& dialog = FileX().DrumFileDial;
    dialog.DialogTitle = QStringLiteral("Load Drum Kits");
    // Two lengths are accepted, and the length read back decides below between replacing one kit
    // and passing on a whole dump.
    const QList<qsizetype> accepted = {X3DrumKitsFile::SingleKitLength, X3DrumKitsDump::Length};
    const std::optional<QString> path = chooseFileOfLength(dialog, accepted);
    if (!path) return firstEntry;
    const QByteArray bytes = readAcceptedFile(*path, accepted);
    if (bytes.size() == X3DrumKitsFile::SingleKitLength) {
        // Only a whole kit is replaced: a first entry that starts no kit loads nothing.
        if (firstEntry < 0 || firstEntry % X3DrumEntries::kKitSize != 0 ||
            firstEntry >= X3DrumEntries::kEntryCount)
            return firstEntry;
        // With firstEntry 60, slice n = 0 (bytes 0 to 6) goes to entry 60 and slice n = 59 (bytes
        // 413 to 419) to entry 119, so the neighbouring kits stay as they are.
        for (int n = 0; n < X3DrumEntries::kKitSize; ++n)
            state().drumEntries.setEntry(firstEntry + n,
                                         bytes.mid(n * X3DrumEntry::Length, X3DrumEntry::Length));
        stateChanges().changed(X3StateChange::DrumKits);
        // The -1 tells the caller that the kit was replaced in place; every other way out returns
        // firstEntry.
        return -1;
    }
    // An empty array from a failed read matches neither length, so it falls through to the return
    // like Cancel.
    if (bytes.size() == X3DrumKitsDump::Length) x3FileNews().drumKitsDumpLoaded(bytes);
    return firstEntry;
}

QByteArray LoadRawSysexFile() {
    X3CommonDialog& dialog = FileX().FileDial;
    prepareItemDialog(dialog, QStringLiteral("Load RAW Sysex Data"), QStringLiteral("syx"),
                      QStringLiteral("Sysex Raw Data (*.syx)|*.syx|All files (*.*)|*.*|"));
    dialog.Flags = kX3OpenDialogFlags;
    // No length test follows, as raw data may have any size; the one bound is the limit inside
    // ReadWholeFile, and exceeding it gives an empty array just as Cancel does.
    if (!dialog.ShowOpen()) return {};
    const auto bytes = ReadWholeFile(dialog.FileName);
    return bytes ? *bytes : QByteArray();
}


} // namespace halvane
