#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/StateChanges.h"

#include <QByteArray>
#include <QList>
#include <QString>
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

// The bank pull window: the X3's banks C, D and GM cannot be requested whole, so the main window's
// current bank is read one item at a time: each number is selected on the X3 and asked for, and
// when the bank is complete it replaces the bank in memory and the card caches are written, so the
// names are listed in every later run. The pull runs in the transfers' module (X3BankPullRun.cpp,
// reached through X3Gate.h): this window starts and cancels it, draws its progress from the
// state's BankPullProgress and names the bank it would pull in its caption. Shown modally from the
// main window's "Pull Current Bank".
class PullB : public forms::Form, public forms::DataDisplay {
    Q_OBJECT
public:
    PullB();

    static constexpr int kSlowestDelayFactor = 20;

    QProgressBar* Progress; // items received
    QLabel* Label1;         // "Received:"
    QLabel* SSRec;          // the last item received, then "Done..."
    QPushButton* SSPanel1;  // "Start"; "Cancel" while a pull runs
    QPushButton* SSExit;
    QScrollBar* TimeInV; // delay factor 1..20
    QLabel* TimeInP;     // the delay: "10 mS"

    void onLoad() override;
    void showData() override;
    void onActivate() override;
    void onUnload() override;

    bool isPulling() const;

    void SSPanel1_Click();
    void SSExit_Click();
    void TimeInV_Change();

private:
    int m_mode = 0; // the edit mode the window was opened in: its bank is of that mode
    // The last pull this window started ended with a choice the user made during it, made on the
    // X3 then: closing chooses nothing again.
    bool m_endedInTheUsersChoice = false;
};

// Shows the bank pull window modally. The caller (the main window's "Pull Current Bank") first puts
// the X3 back into play mode.
void X3ShowBankPull();

// The receive path hands the bank pull every whole message while a pull runs.
void installBankPullCallPoints();

} // namespace halvane
