#include "velmora/files/WaveDirectoryFile.h"

#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/files/NameCacheFile.h"

#include <QFileInfo>

namespace velmora {

namespace {

WsModel chosenModel() {
    return static_cast<WsModel>(state().SynthModel);
}

// The file's content, or none when it exists but cannot be read; the user hears of that once a run.
std::optional<QByteArray> readWaveDirectoryFile(const QString& path) {
    const std::optional<QByteArray> bytes = readRecordFileForRewrite(path);
    if (!bytes) sayOwnFileFailure(path, FileNotReadText);
    return bytes;
}

void loadFromFile() {
    const QString path = programFile(WaveDirectoryFileName);
    std::optional<QByteArray> bytes = readWaveDirectoryFile(path);
    if (bytes && !QFileInfo::exists(path)) {
        // Written whole at once, so that every later record write finds the whole layout.
        *bytes = placeholderWaveDirectoryFile();
        writeOwnFile(path, *bytes);
    }
    state().WaveNames.load(bytes.value_or(QByteArray()), chosenModel());
    stateChanges().changed(StateChange::Banks);
}

} // namespace

void LoadWaveNameList() {
    loadFromFile();
}

void EnsureWaveNameList() {
    const WaveDirectory& directory = state().WaveNames;
    if (directory.count() == 0 || directory.model() != chosenModel()) loadFromFile();
}

void WriteWaveNameRecords(int first, int count) {
    const WaveDirectory& directory = state().WaveNames;
    const auto firstRecord = waveRecordOfPosition(first, directory.model());
    if (!firstRecord || count < 1) return;
    QList<QByteArray> records;
    for (int position = first; position < first + count; ++position) {
        // Records of one write are consecutive in the file; a bank never spans two blocks.
        if (waveRecordOfPosition(position, directory.model()) != *firstRecord + (position - first)) return;
        records.append(directory.entry(position).toLatin1());
    }
    const QString path = programFile(WaveDirectoryFileName);
    const std::optional<QByteArray> existing = readWaveDirectoryFile(path);
    if (!existing) return;
    writeOwnFile(path, waveDirectoryFileWith(*existing, *firstRecord, records));
}

} // namespace velmora
