#pragma once

#include <QString>

// One Halvane run per program folder: two runs on one folder would each write back, as they end,
// the `_x3.dat`, settings, lists and card caches they loaded, over what the other run wrote.
namespace halvane {

// The lock file in the program folder: it holds the id of the running process that has the folder.
inline const QString X3ProgramFolderLockName = QStringLiteral("Halvane.lock");

// What a start says, before it ends, when another running Halvane has the program folder `folder`.
QString X3ProgramFolderInUseText(const QString& folder);

// Takes the program folder for this run, before any other file there is read or written. False
// when another running process holds it. A lock left by a run that ended without letting go (a
// crash: its process is gone), also one written under another host name that no running process
// keeps locked, is taken over. Taken again by the same process for the same folder,
// the run keeps it; for another folder (a new run in the same process), the earlier one is let go
// first. A folder where no lock file can be made at all (read-only) does not stop the run: no run
// can write there anyway.
bool X3TakeProgramFolder();

// Lets the program folder go, so that the next start, of this process or another, may take it.
void X3LetGoOfProgramFolder();

} // namespace halvane
