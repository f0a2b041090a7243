#pragma once

#include "halvane/data/SongSetup.h"

#include <QList>
#include <QString>
#include <QStringList>

// The song setup file (*.nsq): 128 lines of one number each, in the list files' line form, CR LF
// after each: the 16 channels' program codes, then their levels, pans, sends C, sends D, attack
// times, release times and brightness values. No header.
namespace halvane {

constexpr int kSongSetupFileLines = kSongSetupChannelCount * (1 + kSongSetupParameterCount);

// How the dialogs offer it.
struct X3SongSetupFile {
    static inline const QString Extension = QStringLiteral("nsq");
    static inline const QString Filter = QStringLiteral("N Song Setup (*.nsq)|*.nsq|");
};

// The 128 numbers of the file, in file order.
QList<int> X3SongSetupFileNumbers(const X3SongSetupChannels& channels);

// Takes the lines of a song setup file into `channels`. A line's value is its leading number,
// rounded (a line without one gives 0); a missing line leaves its value as it was. A controller
// value outside 0..127 is held to the nearest end of the range; a program code that names no
// program (outside 0..535) leaves the channel's code as it was.
void X3TakeSongSetupLines(const QStringList& lines, X3SongSetupChannels& channels);

// Writes the setup to `path` through the list files' writer, replacing the file only when it was
// written whole; a failure is told to the user and gives false.
bool X3SaveSongSetupFile(const QString& path, const X3SongSetupChannels& channels);
// Reads the file at `path` into `channels` as X3TakeSongSetupLines does. An unreadable file
// changes nothing.
void X3LoadSongSetupFile(const QString& path, X3SongSetupChannels& channels);

} // namespace halvane
