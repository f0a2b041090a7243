#pragma once

#include <QString>

// The bank pull (X3BankPullRun.cpp): a bank read from the X3 one item at a time, holding the X3
// meanwhile. Its window starts, stops and hears it through the gate's header (X3Gate.h).
namespace halvane {

// How long the bank pull waits for each item before it stops (from when its request has left on
// the cable), and what it says then.
constexpr int kX3PullReplyLimitMs = 2000;
inline const QString X3PullNoReplyText = QStringLiteral("NO REPLY FROM X3!\r\nBank Pull stopped.");

} // namespace halvane
