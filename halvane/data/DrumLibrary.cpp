/*
 * Reads and builds drum library files, and carries a library entry into a kit note one byte at a
 * time. Reading checks the size, loads the file and cuts it into entries; joining does the
 * reverse. The dump functions share one step table, so the byte a step copies and the value it
 * sends stay in line.
 */
#include "halvane/data/DrumLibrary.h"

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/DrumKitEntry.h"
#include "platform/files/WholeFile.h"

#include <QFileInfo>

namespace halvane {

QList<QByteArray> X3SplitDrumLibraryFile(const QByteArray& bytes) {
    QList<QByteArray> entries;
    const qsizetype tag = kX3DrumLibraryTag.size();
    // The entry length is added before comparing, so a short tail is never cut: 20 bytes give
    // entries at 6 and 13, while 7 to 12 bytes give an empty list, not an error.
    for (qsizetype at = tag; at + X3DrumEntry::Length <= bytes.size(); at += X3DrumEntry::Length)
        entries.append(bytes.mid(at, X3DrumEntry::Length));
    return entries;
}

X3Result<QList<QByteArray>> X3ReadDrumLibraryFile(const QString& path) {
    const QFileInfo file(path);
    // Tested before the read, so an oversized file is not loaded first; a path that is no file
    // goes on to the read.
    if (file.isFile() && file.size() > files::WholeFileReadLimit) return X3DataError::WrongLength;
    const std::optional<QByteArray> bytes = files::readWholeFile(path);
    if (!bytes) return X3DataError::FileUnreadable;
    if (bytes->size() < kX3DrumLibraryLeastFileLength) return X3DataError::WrongLength;
    return X3SplitDrumLibraryFile(*bytes);
}

QByteArray X3JoinDrumLibrary(const QList<QByteArray>& entries) {
    QByteArray bytes = kX3DrumLibraryTag;
    for (const QByteArray& entry : entries)
        bytes.append(fitToLength(entry, X3DrumEntry::Length));
    return bytes;
}

const std::array<X3DrumDumpStep, kX3DrumDumpSteps>& X3DrumLibraryDumpSteps() {
    static const std::array<X3DrumDumpStep, kX3DrumDumpSteps> steps = {{
        {kX3DrumSoundOffset, X3DrumParameter::Sound},
        {kX3DrumLevelOffset, X3DrumParameter::Level},
        {kX3DrumTuneOffset, X3DrumParameter::Tune},
        {kX3DrumDecayOffset, X3DrumParameter::Decay},
        {kX3DrumGroupPanOffset, X3DrumParameter::Pan},
        {kX3DrumGroupPanOffset, X3DrumParameter::Group},
        {kX3DrumSendsOffset, X3DrumParameter::SendC},
        {kX3DrumSendsOffset, X3DrumParameter::SendD},
    }};
    return steps;
}

QByteArray X3DrumDumpStepResult(const QByteArray& kitEntry, const QByteArray& libraryEntry, int step) {
    QByteArray note = fitToLength(kitEntry, X3DrumEntry::Length);
    if (step < 0 || step >= kX3DrumDumpSteps) return note;
    const qsizetype offset = X3DrumLibraryDumpSteps()[std::size_t(step)].offset;
    // Pan and group share a byte, so step 4 already brings the group across and step 5 copies that
    // byte again.
    note[offset] = fitToLength(libraryEntry, X3DrumEntry::Length)[offset];
    return note;
}

int X3DrumDumpStepValue(const QByteArray& libraryEntry, int step) {
    if (step < 0 || step >= kX3DrumDumpSteps) return 0;
    return X3DrumParameterValue(X3DrumNote::fromEntry(libraryEntry),
                                X3DrumLibraryDumpSteps()[std::size_t(step)].parameter);
}

} // namespace halvane
