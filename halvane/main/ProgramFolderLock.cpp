#include "halvane/main/ProgramFolderLock.h"

#include "halvane/data/ProgramFolder.h"

#include <QLockFile>
#include <QSysInfo>
#include <memory>

namespace halvane {

namespace {

struct HeldProgramFolder {
    QString lockPath;
    std::unique_ptr<QLockFile> lock;
};

HeldProgramFolder& heldProgramFolder() {
    static HeldProgramFolder held;
    return held;
}

// A lock written under another host name (the machine was renamed, or the folder is shared over
// the network) names a process this machine cannot look for. A running Halvane keeps its lock file
// locked while it runs, so one that is not locked any more is left over and may go.
bool writtenUnderAnotherHostName(const QLockFile& lock) {
    qint64 process = 0;
    QString host;
    QString application;
    return lock.getLockInfo(&process, &host, &application) && host != QSysInfo::machineHostName();
}

} // namespace

QString X3ProgramFolderInUseText(const QString& folder) {
    return QStringLiteral("Halvane is already running on the program folder\r\n") + folder +
           QStringLiteral("\r\nThis start ends, so that neither run writes over the files of the other.");
}

bool X3TakeProgramFolder() {
    HeldProgramFolder& held = heldProgramFolder();
    const QString path = X3ProgramFile(X3ProgramFolderLockName);
    if (held.lock && held.lockPath == path) return true;
    X3LetGoOfProgramFolder();
    auto lock = std::make_unique<QLockFile>(path);
    // Only a running process keeps the folder, however long it has run; the lock of one that is
    // gone is taken over however fresh it is.
    lock->setStaleLockTime(0);
    const bool taken = lock->tryLock(0) ||
                       (lock->error() == QLockFile::LockFailedError && writtenUnderAnotherHostName(*lock) &&
                        lock->removeStaleLockFile() && lock->tryLock(0));
    if (taken) {
        held = {path, std::move(lock)};
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
}

void X3LetGoOfProgramFolder() {
    HeldProgramFolder& held = heldProgramFolder();
    held.lock.reset(); // removes the lock file
    held.lockPath.clear();
}

} // namespace halvane
