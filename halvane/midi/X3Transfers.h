#pragma once

#include <QByteArray>
#include <QString>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// The transfers that run between Halvane and the X3, and the gate every other sender that changes
// the X3's edit buffer, its mode or a bank goes through while one of them holds the X3.
//
// The combination loader's send (a dump, then the write that stores the edit buffer) and the bank
// pull (each item chosen on the X3, then asked for) need the X3's edit buffer and mode left alone
// between two of their messages: they hold the X3. Meanwhile an edit, an audition, a mode button,
// an editor's activation, "Send Current", a write or the song setup's mode waits behind the
// transfer's last message and goes out, in the order made, when it ends; a choice of an item waits
// too, and is dropped when its mode was left meanwhile. A receive run only asks for dumps, and a
// transmission hands its dumps to the port in one go (what is sent later follows them on the wire):
// neither holds the X3.
namespace halvane {

enum class X3TransferKind { None, LoaderSend, BankPull, ReceiveRun, Transmit };

// The windows start and end their runs here; an end of a transfer that holds the X3 lets what
// waited behind it go out (X3HoldingTransferEnded).
void X3TransferBegins(X3TransferKind kind);
void X3TransferEnds(X3TransferKind kind);
// Whether a run of `kind` runs.
bool X3TransferRuns(X3TransferKind kind);
// The transfer that runs; a holding one is named before one that is not.
X3TransferKind X3RunningTransfer();
// Whether the transfer that runs holds the X3's edit buffer and mode.
bool X3TransferHoldsTheX3();
// The combination loader's send: `messages` (an empty one a spacer that reaches no port) with the
// status text of each. False, and nothing starts, when there is nothing to send.
bool X3StartLoaderSend(const QList<QByteArray>& messages, const QStringList& statuses);
// The next entry of the send goes to the X3 and its status text is returned; none once every entry
// went (the send's owner then ends it with X3TransferEnds).
std::optional<QString> X3LoaderSendStep();

// Start of a transmission, a receive run or a bank pull while the combination loader sends: the
// items they choose or send would replace the edit buffer the loader's next write stores, and the
// banks they receive would be older than the writes already stored in memory.
inline const QString X3WaitForTheLoaderText =
    QStringLiteral("Combination Loader is sending: Start again when it is done");
// Whether another transfer must end before one starts (the combination loader's send); the
// window then says so and starts nothing.
bool X3TransferStartWaits(const std::function<void(const QString&)>& say);
// What closing the program says while a holding transfer runs (empty for none).
QString X3ClosingWaitsText(X3TransferKind kind);

// Sends a message that changes the X3's edit buffer, mode or a bank, or holds it behind the
// holding transfer's last message.
void X3SendOrHold(const QByteArray& message);
// The choice of the current item of edit mode `mode` on the X3 while a holding transfer runs: true
// when it waits (a later choice replaces a waiting one) to be made when the transfer ends, if
// Halvane is still in that mode; false when it is to be made at once.
bool X3ChoiceWaits(int mode);

// While one lives, what is sent belongs to the holding transfer and passes the gate.
class X3TransferOwnSends {
public:
    X3TransferOwnSends();
    ~X3TransferOwnSends();
    X3TransferOwnSends(const X3TransferOwnSends&) = delete;
    X3TransferOwnSends& operator=(const X3TransferOwnSends&) = delete;
    // Whether the sends made now are a holding transfer's own.
    static bool active();
};

// A holding transfer ended: what waited goes out in the order made, unless another holding
// transfer still runs.
void X3HoldingTransferEnded();
// Closing: what waits is forgotten; nothing goes out after the ports close.
void X3ForgetHeldSends();

} // namespace halvane
