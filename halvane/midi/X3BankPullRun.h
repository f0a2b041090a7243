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

// How a bank pull ended: its bank taken whole; stopped by its window (Cancel, or the window goes);
// stopped as the X3 left the bank's mode (its PROG or COMBI button); or stopped because an item did
// not come within the reply limit (X3PullNoReplyText said so).
enum class X3BankPullEnd { Taken, Stopped, ModeLeft, NoReply };
// What the window that started a pull hears of it: its end, once, while the window lives, and
// whether a choice the user made during the pull was made on the X3 as it ended (the window then
// chooses nothing again).
using X3BankPullEnded = std::function<void(X3BankPullEnd how, bool usersChoiceMade)>;
// The bank pull: the current bank of the edit mode (program or combination) read one item at a
// time, each number chosen on the X3 and asked for; complete, it replaces the bank in memory and the
// card caches are written. Its progress is the state's BankPullProgress. Nothing starts in another
// mode, for an empty bank, or while the combination loader sends (the progress then says why);
// a pull that starts ends once, as `ended` hears.
void X3StartBankPull(QObject* window, X3BankPullEnded ended);
// Cancel, or the window goes: the items pulled so far are dropped, and a choice the user made
// during the pull is made.
void X3StopBankPull();
// The pull's wait between choosing a combination and asking for it.
void X3SetBankPullDelay(int milliseconds);
// Every whole message the X3 sends while the pull runs: the item asked for is taken, anything else
// is handled as when no pull runs.
void X3BankPullMessageArrived();

} // namespace halvane
