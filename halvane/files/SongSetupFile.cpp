#include "halvane/files/SongSetupFile.h"

#include "halvane/files/FileWriter.h"
#include "halvane/files/ListFiles.h"
#include "halvane/files/SettingsFile.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace halvane {

namespace {

// The eight fields in file order: the program code, then the controllers.
int& fieldOf(X3SongSetupChannel& channel, int block) {
    if (block == 0) return channel.ProgramCode;
    return channel.*X3SongSetupParameters()[std::size_t(block - 1)].field;
}

int fieldOf(const X3SongSetupChannel& channel, int block) {
    return fieldOf(const_cast<X3SongSetupChannel&>(channel), block);
}

// The line's leading number rounded, or 0 for a line that starts with none. It stays a double until
// it is known to lie in its field's range, so no length of digits can overflow an int.
double lineValue(const QString& line) {
    return std::nearbyint(X3LeadingDecimal(line).value_or(0.0));
}

} // namespace

QList<int> X3SongSetupFileNumbers(const X3SongSetupChannels& channels) {
    QList<int> numbers;
    numbers.reserve(kSongSetupFileLines);
    for (int block = 0; block <= kSongSetupParameterCount; ++block)
        for (const X3SongSetupChannel& channel : channels)
            numbers.append(fieldOf(channel, block));
    return numbers;
}

void X3TakeSongSetupLines(const QStringList& lines, X3SongSetupChannels& channels) {
    const int count = int(std::min<qsizetype>(lines.size(), kSongSetupFileLines));
    for (int index = 0; index < count; ++index) {
        const int block = index / kSongSetupChannelCount;
        X3SongSetupChannel& channel = channels[std::size_t(index % kSongSetupChannelCount)];
        const double value = lineValue(lines[index]);
        if (block == 0) {
            if (value >= 0 && value <= kSongSetupLastCode) channel.ProgramCode = int(value);
        } else {
            fieldOf(channel, block) = int(std::clamp(value, 0.0, double(kSongSetupValueMaximum)));
        }
    }
}

bool X3SaveSongSetupFile(const QString& path, const X3SongSetupChannels& channels) {
    if (WriteNumberListFile(path, X3SongSetupFileNumbers(channels))) return true;
    X3ShowFileNotWritten(path);
    return false;
}

void X3LoadSongSetupFile(const QString& path, X3SongSetupChannels& channels) {
    QStringList lines;
    ReadListFile(path, lines);
    X3TakeSongSetupLines(lines, channels);
}

} // namespace halvane
