#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The bank pull (X3BankPullRun.cpp): a bank read from the X3 one item at a time, holding the X3
// meanwhile.
namespace halvane {

// How long the bank pull waits for each item before it stops (from when its request has left on
// the cable), and what it says then.
constexpr int kX3PullReplyLimitMs = 2000;
inline const QString X3PullNoReplyText = QStringLiteral("NO REPLY FROM X3!\r\nBank Pull stopped.");
// The pull window's bar: its maximum, raised when a bank holds more items.
constexpr int kX3PullBarMaximum = 100;
constexpr int kX3PullRaisedBarMaximum = 140;

// The bank pull: the current bank of the edit mode (program or combination) read one item at a
// time, each number chosen on the X3 and asked for; complete, it replaces the bank in memory and the
// card caches are written. Its progress is the state's BankPullProgress. `finished` is called, while
// `window` lives, once the bank is taken. Nothing starts in another mode, for an empty bank, or while
// the combination loader sends (the progress then says why).
void X3StartBankPull(QObject* window, std::function<void()> finished);
// Cancel, or the window goes: the items pulled so far are dropped, and a choice the user made
// during the pull is made.
void X3StopBankPull();
// The pull's wait between choosing a combination and asking for it.
void X3SetBankPullDelay(int milliseconds);
// Every whole message the X3 sends while the pull runs: the item asked for is taken, anything else
// is handled as when no pull runs.
void X3BankPullMessageArrived();

} // namespace halvane
