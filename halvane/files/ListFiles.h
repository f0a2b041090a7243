#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The remembered lists of file paths (the all-data files, the libraries' files) and the song
// setup's numbers: plain text in the program folder, one entry per line, each line ended by CR LF;
// no header, nothing else. Written as UTF-8, so a path keeps every character; a line that is no
// valid UTF-8 is read as Latin-1, as the files written before held their paths.
namespace halvane {

// The list of all-data files: `all_lib.ini` in the program folder.
QString X3AllDataFileListPath();
// A list file of the program folder by its name ("pr_lib.ini", "cb_lib.ini", "fx_lib.ini").
QString X3ListFilePath(const QString& fileName);

// Replaces `list` by the lines of the text file at `path`, read without their line ends (CR LF or
// LF). A last line without a line end still counts, the line end after the last entry adds none,
// and an empty line in the middle is an empty entry. A missing, unreadable or oversized file leaves
// the list empty, without a word; a file that is there but could not be read is remembered for the
// rest of the run, and WriteListFile leaves it as it is: the program never writes over what it
// could not read (a list grown past any size of ours, a folder in the file's place).
void ReadListFile(const QString& path, QStringList& list);
// A list of numbers: each line is read by its leading number (" 5 " gives 5, "-3 "
// gives -3); a line that starts with no number, or with one beyond 16 bits, gives 0.
void ReadNumberListFile(const QString& path, QList<int>& numbers);

// Replaces the file at `path` by the entries of `list`, each followed by CR LF; an empty list
// gives a file of 0 bytes. The new content replaces the old file only once it is written whole, so
// a failed write keeps the previous file; a file ReadListFile could not read is not written.
// Failures are not reported (the caller says them); false when not written.
bool WriteListFile(const QString& path, const QStringList& list);
// WriteListFile for a list the program keeps by itself in its folder (`all_lib.ini`, the libraries'
// lists of files): a failed write is said once in the run for each file (X3WriteOwnFile); a file
// ReadListFile could not read is left as it is, without a word.
bool WriteOwnListFile(const QString& path, const QStringList& list);
// A list of numbers, each in the form the program's text files give numbers: " 5 ", "-3 ".
bool WriteNumberListFile(const QString& path, const QList<int>& numbers);

// The number a list line holds, as ReadListFile reads it.
int X3ListLineNumber(const QString& line);

// Puts `path` at the front of `list`, most recent first, unless the list already holds exactly
// this text (letter case counts): then the list stays as it is and the entry keeps its place.
void AddRecentPath(const QString& path, QStringList& list);

} // namespace halvane
