#include "halvane/main/ProgramFolderLock.h"

#include "halvane/data/ProgramFolder.h"

#include <QFileInfo>
#include <QLockFile>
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

} // namespace

QString X3ProgramFolderInUseText(const QString& folder) {
    return QStringLiteral("Halvane is already running on the program folder\r\n") + folder +
           QStringLiteral("\r\nThis start ends, so that neither run writes over the files of the other.");
}

QString X3LockFileIsAFolderText(const QString& lockPath) {
    return QStringLiteral("Halvane cannot make its lock file: ") + lockPath +
           QStringLiteral(" is a folder. Remove or rename it, then start Halvane again.");
}

std::optional<QString> X3TakeProgramFolder() {
    HeldProgramFolder& held = heldProgramFolder();
    const QString path = X3ProgramFile(X3ProgramFolderLockName);
    if (held.lock && held.lockPath == path) return std::nullopt;
    X3LetGoOfProgramFolder();
    // A folder is no lock of another run: it stays as the user made it, and the start says so.
    if (QFileInfo(path).isDir()) return X3LockFileIsAFolderText(path);
    auto lock = std::make_unique<QLockFile>(path);
    // Only a running process keeps the folder, however long it has run; the lock of one that is
    // gone is taken over however fresh it is.
    lock->setStaleLockTime(0);
    // A running Halvane keeps its lock file locked while it runs: removing a lock file succeeds only
    // where no running process keeps it so, whatever the file holds (a name this machine cannot look
    // for, nothing, damaged bytes).
    const bool taken = lock->tryLock(0) || (lock->error() == QLockFile::LockFailedError &&
                                            lock->removeStaleLockFile() && lock->tryLock(0));
    if (taken) {
        held = {path, std::move(lock)};
        return std::nullopt;
    }
    if (lock->error() != QLockFile::LockFailedError) return std::nullopt;
    return X3ProgramFolderInUseText(X3ProgramFolder());
}

void X3LetGoOfProgramFolder() {
    HeldProgramFolder& held = heldProgramFolder();
    held.lock.reset(); // removes the lock file
    held.lockPath.clear();
}

} // namespace halvane
