#pragma once

#include <QtGlobal>
#include <signal.h>
#include <sys/resource.h>

namespace testsupport {

// A disk that is full past `bytes` for the scope: every file of the process can grow to that size
// and no further, as with no room left on the device. It is the process's file-size limit, which
// binds root too (a write past it fails with EFBIG instead of ending the process, its signal being
// ignored meanwhile); what was there before comes back when the scope ends. Writes to pipes and
// terminals (the test's own output) are not bound by it.
class FullDisk {
public:
    explicit FullDisk(qint64 bytes);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_previousLimit{};
    struct sigaction m_previousSignal {};
};

} // namespace testsupport
