#pragma once

#include <QString>
#include <optional>

// One Halvane run per program folder: two runs on one folder would each write back, as they end,
// the `_x3.dat`, settings, lists and card caches they loaded, over what the other run wrote.
namespace halvane {

// The lock file in the program folder: it holds the id of the running process that has the folder.
inline const QString X3ProgramFolderLockName = QStringLiteral("Halvane.lock");

// What a start says, before it ends, when another running Halvane has the program folder `folder`.
QString X3ProgramFolderInUseText(const QString& folder);
// What a start says, before it ends, when a folder stands where its lock file `lockPath` goes.
QString X3LockFileIsAFolderText(const QString& lockPath);

// Takes the program folder for this run, before any other file there is read or written. The lock
// file's own test of a holder decides, never what the file holds: a lock no running process holds
// is left over, whatever it names (a run that crashed, another host name) or holds (nothing, after
// a power cut a moment after a start; damaged bytes), and is taken over. Taken again by the same
// process for the same folder, the run keeps it; for another folder (a new run in the same
// process), the earlier one is let go first. A folder where no lock file can be made at all
// (read-only) does not stop the run: no run can write there anyway. Returns what the start says
// before it ends when it cannot take the folder (another running process holds it, or a folder
// stands in the lock file's place); none when taken.
std::optional<QString> X3TakeProgramFolder();

// Lets the program folder go, so that the next start, of this process or another, may take it.
void X3LetGoOfProgramFolder();

} // namespace halvane
