#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/StateChanges.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimer>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace halvane {

struct X3BankPullProgress;

// The captions of the main window's bank buttons: "Bank A" .. "Bank D", "GM Bank"; empty for a
// bank that does not exist.
QString X3BankButtonCaption(int bank);

// How long the pull waits for each item before it stops.
constexpr int kX3PullReplyLimitMs = 2000;
// The message when an item does not come.
inline const QString X3PullNoReplyText = QStringLiteral("NO REPLY FROM X3!\r\nBank Pull stopped.");


// The bank pull window: the X3's banks C, D and GM cannot be requested whole, so the main window's
// current bank is read one item at a time: each number is selected on the X3 and asked for, and
// when the bank is complete it replaces the bank in memory and the card caches are written, so the
// names are listed in every later run. It draws the pull's progress from the state's BankPullProgress
// and names the bank it would pull in its caption. Shown modally from the main window's
// "Pull Current Bank".
class PullB : public forms::Form, public forms::DataDisplay {
    Q_OBJECT
public:
    PullB();

    static constexpr int kBarMaximum = 100;
    static constexpr int kRaisedBarMaximum = 140;
    static constexpr int kSlowestDelayFactor = 20;

    QProgressBar* Progress; // items received
    QLabel* Label1;         // "Received:"
    QLabel* SSRec;          // the last item received, then "Done..."
    QPushButton* SSPanel1;  // "Start"; "Cancel" while a pull runs
    QPushButton* SSExit;
    QScrollBar* TimeInV; // delay factor 1..20
    QLabel* TimeInP;     // the delay: "10 mS"
    // Waits the delay between selecting a combination and asking for it.
    QTimer Timer1;
    // Stops the pull when an item does not come within kX3PullReplyLimitMs.
    QTimer ReplyTm;

    int Pull_T = 0;                // the number being pulled

    void onLoad() override;
    void showData() override;
    void onActivate() override;
    void onUnload() override;

    bool isPulling() const { return m_kind != Kind::None; }

    void SSPanel1_Click();
    void SSExit_Click();
    void TimeInV_Change();
    void Timer1_Timer();
    void ReplyTm_Timer();
    // Takes the complete message in X3ReceivedMessage while the pull runs: the item asked for is
    // pulled, anything else is handled as when no pull runs.
    void Puling01w();
    // The request for the current item went out: its answer is the item.
    void requestWentOut();
    void PullRequestNextProgram();
    void PullRequestNextCombination();

private:
    enum class Kind { None, Programs, Combinations };

    void start();
    // Back to idle; the records pulled so far are dropped.
    void stop();
    // The message when it is the item asked for: applied and taken.
    bool takeAsItem(const QByteArray& message);
    // The item of this pull arrived whole.
    void take(const QByteArray& record);
    void requestNext();
    void finish();
    // The pull's progress changes: it is stored and told, and this window draws it.
    void changeProgress(const std::function<void(X3BankPullProgress&)>& change);
    // Whether the X3 can be asked for this pull's items in `mode` (its mode byte).
    bool pullsIn(int mode) const;

    int m_mode = 0; // the edit mode the window was opened in: its bank is of that mode
    Kind m_kind = Kind::None;
    // A request has gone out and its answer has not come yet. Only that answer is the item: a
    // program or combination the X3 sends by itself between two items (one chosen on its panel)
    // is another item than the one asked for.
    int m_bank = 0;      // the bank being pulled
    int m_itemCount = 0; // items that make it complete
};

// Shows the bank pull window modally. The caller (the main window's "Pull Current Bank") first puts
// the X3 back into play mode.
void X3ShowBankPull();

// The receive path hands the bank pull window every whole message while a pull runs.
void installBankPullCallPoints();

} // namespace halvane
