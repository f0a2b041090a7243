#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace forms {

// A window that shows data (an item, a block, a bank, settings) gives it one display routine:
// `showData` reads the program's state into the window's controls and sends nothing. The window's
// activation calls it, and so does every change of that data while the window is loaded (see
// StateChanges). What the routine shows last is what a Restore returns to. The random user runs it
// on every shown window and checks that nothing it shows moves.
class DataDisplay {
public:
    virtual ~DataDisplay() = default;
    virtual void showData() = 0;
    // Controls that hold the user's typing not yet taken (a value typed and not yet entered): the
    // display routine keeps what they hold, and a check of what the window shows leaves them out.
    virtual bool holdsUntakenTyping(const QObject* control) const {
        Q_UNUSED(control);
        return false;
    }
};

// One notification per program of what changed in its state. The program names its kinds of data
// as bits (performance, patch, effects, ... ); whoever changes the state tells `changed` which kinds
// it changed, and every listener interested in one of them hears it at once, so a window shows the
// new data before the next user event reaches it. A listener belongs to an owner and goes with it.
//
// A change made by a window itself (`origin`) is not told back to that window: it shows it already,
// and its handler may still be running. Changes told while a Batch is open (a bank dump of hundreds
// of items, a file of many records) are gathered and told once, when the outermost batch ends.
class StateChanges {
public:
    using Kinds = unsigned;

    // Calls `heard(kinds)` with the kinds of each change that meets `interest`, as long as `owner`
    // lives. A later call for the same owner adds another listener.
    void listen(QObject* owner, Kinds interest, std::function<void(Kinds)> heard);
    // The one way a window follows its data: `display.showData()` runs on each change of `kinds`
    // for as long as `window` lives. `beforeShowing`, when given, runs first with the kinds heard:
    // what a change ends in the window beyond drawing (a replay going into the block that left).
    void showDataOn(QObject* window, DataDisplay& display, Kinds kinds,
                    std::function<void(Kinds)> beforeShowing = {});
    void changed(Kinds kinds, const QObject* origin = nullptr);
    // How many changes have been told so far, batched ones included: a check that a display routine
    // tells no change compares it before and after the routine.
    unsigned long long changesTold() const { return m_changesTold; }

    class Batch {
    public:
        explicit Batch(StateChanges& changes);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        StateChanges& m_changes;
    };

private:
    struct Listener {
        QPointer<QObject> owner;
        Kinds interest = 0;
        std::function<void(Kinds)> heard;
    };
    void tell(Kinds kinds, const QObject* origin);

    std::vector<Listener> m_listeners;
    int m_batchDepth = 0;
    unsigned long long m_changesTold = 0;
    // A batch gathers changes of several origins, so it tells every listener, the origins too.
    Kinds m_gathered = 0;
};

// The display routine of a window, if it has one.
DataDisplay* dataDisplayOf(QObject* window);

} // namespace forms
