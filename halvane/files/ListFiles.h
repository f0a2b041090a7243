#pragma once

#include <QString>
#include <QStringList>

// The remembered lists of file paths (the all-data files, the libraries' files): plain Latin-1 text
// in the program folder, one entry per line, each line ended by CR LF; no header, nothing else.
namespace halvane {

// The list of all-data files: `all_lib.ini` in the program folder.
QString X3AllDataFileListPath();

// Replaces `list` by the lines of the text file at `path`, read without their line ends (CR LF or
// LF). A last line without a line end still counts, the line end after the last entry adds none,
// and an empty line in the middle is an empty entry. A missing, unreadable or oversized file leaves
// the list empty, without a word.
void ReadListFile(const QString& path, QStringList& list);

// Replaces the file at `path` by the entries of `list`, each followed by CR LF; an empty list
// gives a file of 0 bytes. The new content replaces the old file only once it is written whole, so
// a failed write keeps the previous file. Failures are not reported; false when not written.
bool WriteListFile(const QString& path, const QStringList& list);

} // namespace halvane
