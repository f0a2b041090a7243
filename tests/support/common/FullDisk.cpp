/*
 * The signal is ignored before the limit drops and restored only after the limit is back, so no
 * write in between can end the process.
 */
#include "support/common/FullDisk.h"

#include <gtest/gtest.h>

namespace testsupport {

FullDisk::FullDisk(qint64 bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    EXPECT_EQ(sigaction(SIGXFSZ, &ignore, &m_previousSignal), 0);
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &m_previousLimit), 0);
    rlimit limit = m_previousLimit;
    // Only the soft limit changes; the hard one stays, so the destructor may raise it again
    // without privileges.
    limit.rlim_cur = rlim_t(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FullDisk::~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &m_previousLimit);
    sigaction(SIGXFSZ, &m_previousSignal, nullptr);
}

} // namespace testsupport
