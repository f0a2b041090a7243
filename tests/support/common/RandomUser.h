#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/forms/FileDialogSeam.h"
#include "platform/forms/MessageSeam.h"
#include "platform/forms/StateChanges.h"

// A user who knows nothing of the program: clicks whatever is visible and enabled, presses keys,
// picks list entries, steps scroll bars and drags across graphs and grids, answers the program's
// own message window and the toolkit's file dialogs at random. What a run does follows from its
// seed alone, so a seed that went wrong replays the same actions.
namespace testsupport {

// The seed a run uses: RANDOM_USER_SEED from the environment when set, else `fallback`.
uint64_t randomUserSeed(uint64_t fallback);
// How many actions a run takes in each window: RANDOM_USER_ACTIONS when set, else `fallback`.
int randomUserActions(int fallback);
// `sanitized` in a build with AddressSanitizer, `plain` in another (the sanitizers make every
// action several times slower).
int actionsForThisBuild(int sanitized, int plain);
// A seed of its own for each window, from its name, so that every window's run is fixed in CI.
uint64_t seedForWindow(const QString& window);

// A message the synthesizer sends by itself, not asked for: a dump from its front panel, a status
// reply, a mode change. `send` sends one (its details drawn from the random source it is given) and
// says what it sent beyond `name` ("bank 2 number 7"), for the last actions.
struct SynthesizerAction {
    QString name;
    std::function<QString(std::mt19937_64& random)> send;
    // While it holds, nobody touches that part of the synthesizer's panel and it is not sent: a
    // step the user takes as one, which the program cannot guard from the panel. None: always sent.
    std::function<bool()> heldBack = {};
};
using SynthesizerActions = std::vector<SynthesizerAction>;

// While one lives, the user takes no other action and the synthesizer sends nothing by itself (a
// window that comes up is answered all the same): an action that waits in a loop of its own for
// what it started (an answer, the cables) sees it through alone, as a user who waits for it would.
class TheUserWaits {
public:
    TheUserWaits();
    ~TheUserWaits();
    TheUserWaits(const TheUserWaits&) = delete;
    TheUserWaits& operator=(const TheUserWaits&) = delete;
};

// What a damaged cable or a wrong device may bring a program in place of a dump: random bytes after
// the header of one of `functions` (`header`: F0 up to the model byte), shorter than `shortestDump`
// bytes, so that no decoder takes them; one of `wholeDumps` cut short; or a dump of another model
// (`otherHeader`, F0 up to its function byte, then random data bytes up to `otherLength` bytes in all).
struct DamagedDumps {
    QByteArray header;
    std::vector<int> functions;
    int shortestDump = 0;
    std::vector<QByteArray> wholeDumps;
    QByteArray otherHeader;
    int otherLength = 0;
    QString otherName; // "an X3 program dump"
};
// One of them, drawn from `random`: the message and, for the last actions, what it is.
std::pair<QByteArray, QString> damagedDump(const DamagedDumps& kinds, std::mt19937_64& random);

// One part of a program's state that a display routine leaves as it found it: its name, and
// `hold`, which keeps a copy of the part as it is and gives back whether the part still equals it.
struct StatePart {
    QString name;
    std::function<std::function<bool()>()> hold;
};

// The part `name` of the state: `field`, whose type compares with ==. The copy is taken before a
// display routine runs and compared after it.
template <typename Field>
StatePart statePart(QString name, const Field& field) {
    return {std::move(name), [&field] { return std::function<bool()>([&field, copy = field] { return field == copy; }); }};
}

// The part `name` of the state as `read` gives it (a value that compares with ==): for a part whose
// type has no comparison of its own.
template <typename Read>
StatePart statePartAsRead(QString name, Read read) {
    return {std::move(name), [read] { return std::function<bool()>([read, copy = read()] { return read() == copy; }); }};
}

// What the check of what the windows show knows of a program beyond its registry.
struct DisplayRules {
    // The program's windows that show no data (a splash, a message window, the port setup), by
    // their names in the program, each with what it shows instead. Reviewed by hand: every other
    // shown window of the program shows data and has a display routine, or fails the check.
    std::map<QString, QString> showingNoData;
    // Windows that show data and have no display routine yet: left out of the check until their
    // routine lands, then taken off this list. Any other window without a routine fails the check.
    std::set<QString> displayRoutineNotYetWritten;
    // The state the windows show (the item buffers, the banks, the tables): a display routine
    // leaves each part as it found it.
    std::vector<StatePart> stateParts;
    // The program's notification: a display routine tells no change.
    const forms::StateChanges* changes = nullptr;
};

// One value the program says the synthesizer holds, beside what the simulated synthesizer holds.
struct HeldValue {
    QString window;      // the window, list or part of the state that says it
    QString what;        // which value: "RAM 1 performance 03"
    QString program;     // as the program says it
    QString synthesizer; // as the synthesizer holds it
};

// The agreement of the program with the synthesizer: what the program says the synthesizer holds
// (the names its lists give, the item it calls current, the data it sent) against the simulated
// synthesizer's own memory, kept from the messages it received alone.
struct SynthesizerMemoryCheck {
    // A transfer the program started (a request, a write, a chain of requests, an upload) still waits
    // for its answer or its time limit, or a message is still on a cable.
    std::function<bool()> transferRunning;
    // The values to compare now, each as the program says it and as the synthesizer holds it. Asked
    // while a transfer runs as well: it then leaves out only what the transfer still carries (a
    // message in the program's output, on a cable or in its input, a request waiting for its answer)
    // and compares the rest.
    std::function<std::vector<HeldValue>()> compare;
    // The cases where the two legitimately differ, each with why: `compare` leaves them out, and the
    // round's closing lines name them.
    QStringList leftOut;
    // At the round's end, while a transfer runs: brings what only time would end to its end now (what
    // is on the cables carried at once, the program's silences counted by its own ticks), so the end
    // waits for the program's work, not for a clock a busy machine makes slow. None: it waits.
    std::function<void()> hurry = {};
    // Empty when every round of the window under test compares something (it shows what the
    // synthesizer holds, or the check compares at every look): a round that compared nothing then
    // fails. Else why a round of it may compare nothing (no memory of the synthesizer's behind the
    // window, a check that compares only at moments), printed with the round's rules.
    QString nothingToCompare = {};
    // A limit of the program's is due: the synthesizer left a request of a run unanswered that the
    // run waits for with a limit. The user of a window under test shown modally (the run's own) lets
    // the run go on to its end, as the limit ends it. None: never.
    std::function<bool()> limitDue = {};
    // The check compared something at a moment of its own (a write the synthesizer stored, a bank the
    // program took) that no look has given the round yet: the round looks at its next turn, so that a
    // comparison made while a transfer ran is counted as one. None: it waits for the next look.
    std::function<bool()> comparedSinceTheLastLook = {};
    // A window of the program's shown modally under which the round also looks while the action that
    // opened it waits for it (and no action taken in it waits in a loop of its own): a transfer's
    // own window, whose opening action does nothing more until it closes, so the program's state is
    // whole under it. None: the round looks only while no action waits.
    std::function<bool(QWidget*)> looksUnder = {};
};

class RandomUser : public QObject {
public:
    // `files`: the folder the file dialogs choose from (a file of the kind the dialog asks for) and
    // save into; it should hold a few files of each kind the program reads.
    RandomUser(uint64_t seed, QString files);
    ~RandomUser() override;

    // Takes no new action in the window from `epochMilliseconds` on (the time since 1970, as
    // QDateTime counts it): what is open is closed as at the end of the count.
    void stopAt(qint64 epochMilliseconds) { m_stopAt = epochMilliseconds; }
    bool stopped() const;
    // Ends this process, with `window`, the seed and the last actions in its output, once no action
    // has been taken for `seconds`: a run that hangs fails instead of waiting for whoever runs it.
    void failWhenIdle(const QString& window, std::chrono::seconds seconds);

    // Opens the window under test with `open` (from its menu, button or key, as a user does),
    // then acts `count` times in `window()` and in whatever modal window or menu comes up meanwhile,
    // and closes what is still open modally. A modal window that comes up by itself between two
    // calls (a received dump's save dialog, a message raised by a timer) is answered as well, for
    // as long as the user lives. A window that `open` shows modally is acted in from
    // inside its showing. Returns the actions taken in the window: fewer than `count` when one of
    // them closed or unloaded it (the caller opens it again), none when it did not open.
    int actIn(std::function<void()> open, std::function<QWidget*()> window, int count);

    // Plays the synthesizer's part as well: at random moments of a run, also while a modal window
    // or a menu is up, one of `actions` instead of the user's next one. It draws from a random
    // source of its own, so that without these actions the user's are those of the seed alone.
    void playTheSynthesizer(SynthesizerActions actions) { m_synthesizer = std::move(actions); }
    // Whether the synthesizer's cable to the program is free: a message of its own waits for it, as a
    // real synthesizer's does. Without it the synthesizer sends whenever it likes.
    void sendOnlyOnAFreeCable(std::function<bool()> free) { m_synthesizerCableFree = std::move(free); }
    // While `when` holds, the user often leaves the window for another of the program's: `window`
    // gives the one to act in (opened on the way when it was not up), or none when opening it was
    // the step. What the window under test runs by itself meanwhile (a send, a timer) meets
    // whatever the user does elsewhere.
    void goElsewhereWhile(std::function<bool()> when, std::function<QWidget*(std::mt19937_64& random)> window) {
        m_elsewhereWhen = std::move(when);
        m_elsewhere = std::move(window);
    }
    int stepsElsewhere() const { return m_stepsElsewhere; }

    // Checks that the windows show what the program holds: after each message the synthesizer sends
    // by itself and every few actions, each shown window of the program is read, its display
    // routine run and the window read again (see WindowShows.h); a modal window is checked as well
    // while the action that opened it waits for it. The routine sends nothing, tells no change
    // and leaves the state's parts as they were. A window with no display routine fails the check
    // unless `rules` lists it as showing no data (or as still without its routine). The first
    // window that fails ends the run; `staleWindow` then says why. `program` and `nameOf` (a
    // window's name in the program) name it there.
    void checkWhatWindowsShow(QString program, std::function<QString(QWidget*)> nameOf, DisplayRules rules);
    int checksOfWhatWindowsShow() const { return m_checks; }
    QString staleWindow() const { return m_stale; }
    // The windows whose display routine the checks ran, and those left out as still without one.
    const std::set<QString>& windowsChecked() const { return m_windowsChecked; }
    const std::set<QString>& windowsLeftOut() const { return m_windowsLeftOut; }

    // Compares what the program says the synthesizer holds with what it holds (see
    // SynthesizerMemoryCheck): whenever a transfer has ended, every few actions (while a transfer
    // runs as well), after a control of another window, and at `checkAgreementAtTheEnd`.
    // The first value that differs ends the run as a stale window does (`staleWindow` names it).
    void checkAgainstTheSynthesizer(SynthesizerMemoryCheck check) { m_memory = std::move(check); }
    // Waits, taking no action, until every transfer has ended (at most `limit`), then compares; false
    // when a value differs.
    bool checkAgreementAtTheEnd(std::chrono::seconds limit);
    int checksAgainstTheSynthesizer() const { return m_agreementChecks; }
    // Those of them made while a transfer ran.
    int checksAgainstTheSynthesizerWhileATransferRan() const { return m_agreementChecksWhileATransferRan; }
    // Transfers the program started in the run (counted as they were seen to begin), and the actions,
    // the user's and the synthesizer's own, taken while one ran.
    int transfersStarted() const { return m_transfersStarted; }
    int overlaps() const { return m_overlaps; }
    // Now and then, while a transfer runs, the user of a window under test shown modally (a
    // transfer's own window) lets it run to its end before acting again, as a user who started a
    // bank pull or a receive run waits for it; off unless asked for.
    void letTransfersRunNowAndThen() { m_patient = true; }
    // Now and then, in place of the user's action in the window, one of `starts`: a long transfer
    // begun from wherever the program offers it (a menu of the main window, a button of another).
    void startTransfersNowAndThen(SynthesizerActions starts) { m_transferStarts = std::move(starts); }
    // Now and then, in place of the user's action in the window when no modal window is up, one
    // of `controls`: a control of another window the user works during whatever runs (a port
    // control of the MIDI setup), more often than a transfer starts. The windows and the agreement
    // with the synthesizer are checked after each.
    void workNowAndThen(SynthesizerActions controls) { m_controls = std::move(controls); }
    // Also, now and then, right after a window under test shown modally has closed (the write
    // dialog's OK, a transfer window's Exit or Cancel), while what it started may still be on the
    // cable: the user of a program whose controls are in no modal window works one at once.
    void workControlsAsAModalWindowCloses() { m_controlsAsAModalWindowCloses = true; }
    // Also, now and then, right after an action of the user's began a procedure that hands the
    // program's output its messages on a timer of its own (platform/midi/ProceduresUnderWay.h: a
    // paste, a copy's write request, a replay), while it still sends: a control worked at once meets
    // it. Without a cable nothing else of the program's is on its way long enough to meet.
    void workControlsAsAProcedureBegins() { m_controlsAsAProcedureBegins = true; }
    // The controls worked so far, and those of them worked as a modal window under test closed, or
    // as a procedure began.
    int controlsWorked() const { return m_controlsWorked; }
    int controlsAsAModalWindowClosed() const { return m_controlsAsAModalWindowClosed; }
    int controlsAsAProcedureBegan() const { return m_controlsAsAProcedureBegan; }

    // The window under test came up in the last actIn, whether or not the user acted in it: also
    // when what came as it opened closed it again before the user's first look at it.
    bool windowCameUp() const { return m_cameUp; }
    // Adds what the run did besides the user's actions to the last actions.
    void noteAction(const QString& action) { note(action); }

    // What the last actions were, oldest first: printed when a run fails.
    QStringList lastActions() const { return m_trail; }
    // How many messages the synthesizer sent by itself so far, and how many of them under a modal
    // window or menu.
    int synthesizerMessages() const { return m_synthesizerMessages; }
    int synthesizerMessagesUnderAModalWindow() const { return m_synthesizerMessagesUnderAModalWindow; }

protected:
    // Sees the window under test shown, however soon it goes again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    bool actAsSynthesizer(bool modalUp);
    bool startATransfer();
    bool workAControl();
    // Works `control`, noted as `noted`; what it changed is checked at the next turn.
    void workControl(const SynthesizerAction& control, const QString& noted);
    void workAControlAsTheModalWindowClosed();
    // `before`: whether a procedure was under way before the action that just ended.
    void workAControlAsAProcedureBegan(bool before);
    bool goElsewhere();
    // Now and then, while a transfer runs, and always while a limit of the program's is due, the
    // user waits for its end instead of acting: true when the wait begins (m_waitingPatiently).
    bool waitsPatiently();
    // At the end of a run, the window under test shown modally without a close box (a transfer
    // window that ends by its own Exit) is left up until the transfers have ended (at most
    // TransfersEndWithin): true while the user waits for them.
    bool waitsForItsTransfer(QWidget* modal);
    // Follows the program's transfers; compares with the synthesizer when one has ended.
    void followTransfers(bool acting);
    // Compares with the synthesizer; false, with `m_stale` set, when a value differs.
    bool compareWithTheSynthesizer();
    // Whether the round may look now: no action waits, or `modal` is a window the check looks under
    // (SynthesizerMemoryCheck::looksUnder) and only the actions that opened it wait.
    bool mayLookNow(QWidget* modal);
    // Checks the shown windows of the program, or `only` that one.
    void checkTheShownWindows(QWidget* only = nullptr);
    // Checks one window; false, with `m_stale` set, when it fails.
    bool checkWindow(const QString& name, QWidget* window);
    void answerWhatComesUpBetweenRuns();
    void watchIdleness();
    bool stillReading(QWidget* modal);
    void actOnPopup(QWidget* popup);
    void answerModal(QWidget* modal);
    // A shown window other than `window`, the active one first.
    QWidget* otherShownWindow(QWidget* window);
    void answerFileDialog(QWidget* dialog);
    void actInWindow(QWidget* window);
    void actOn(QWidget* control);
    void press(QWidget* control, QPoint at, Qt::MouseButton button, bool twice);
    void drag(QWidget* control);
    void key(QWidget* control);
    void type(QWidget* control);
    bool chooseFromMenuBar(QWidget* window);
    void note(const QString& action);

    int below(int bound); // 0 .. bound-1
    bool chance(int percent) { return below(100) < percent; }
    QPoint anywhereIn(const QWidget* control);

    uint64_t m_seed;
    std::mt19937_64 m_random;
    QString m_files;
    qint64 m_stopAt = 0; // none
    std::function<void()> m_open;
    std::function<QWidget*()> m_target;
    int m_wanted = 0;
    int m_done = 0;
    bool m_finished = true; // no actIn running
    bool m_opening = false;
    bool m_cameUp = false;
    int m_depth = 0; // actions still running, one inside another's loop
    QElapsedTimer m_sinceOpened;
    QElapsedTimer m_waitingToClose; // invalid while the user waits for no transfer
    bool m_patient = false;
    std::optional<QElapsedTimer> m_waitingPatiently; // since the user waits for what runs to end
    QPointer<QWidget> m_modal;
    int m_actionsInModal = 0;
    // The modal window waiting for its answer, and for how many ticks it has.
    QPointer<QWidget> m_arrived;
    int m_ticksUp = 0;
    QPointer<QWidget> m_popup;
    int m_actionsInPopup = 0;
    int m_saved = 0;
    QStringList m_trail;
    SynthesizerActions m_synthesizer;
    std::function<bool()> m_synthesizerCableFree;
    std::function<bool()> m_elsewhereWhen;
    std::function<QWidget*(std::mt19937_64&)> m_elsewhere;
    int m_stepsElsewhere = 0;
    std::mt19937_64 m_synthesizerRandom;
    int m_synthesizerMessages = 0;
    int m_synthesizerMessagesUnderAModalWindow = 0;
    QString m_program; // empty: no checks of what the windows show
    std::function<QString(QWidget*)> m_nameOf;
    int m_actions = 0; // every action of the user's, in any window
    DisplayRules m_rules;
    bool m_activationAsked = false; // the window acted in was asked to become active by the last action
    bool m_checkDue = false;
    bool m_modalCheckDue = false; // the modal window an action waits for is checked once as well
    int m_checks = 0;
    QString m_stale;
    std::set<QString> m_windowsChecked;
    std::set<QString> m_windowsLeftOut;
    SynthesizerMemoryCheck m_memory;
    SynthesizerActions m_transferStarts;
    SynthesizerActions m_controls;
    bool m_controlsAsAModalWindowCloses = false;
    bool m_controlsAsAProcedureBegins = false;
    int m_controlsWorked = 0, m_controlsAsAModalWindowClosed = 0, m_controlsAsAProcedureBegan = 0;
    bool m_transferWasRunning = false;
    bool m_agreementDue = false;
    // The window the check looks under that was last up, and how many actions waited as it came up.
    QPointer<QWidget> m_lookedUnder;
    int m_depthUnderIt = 0;
    int m_agreementChecks = 0;
    int m_agreementChecksWhileATransferRan = 0;
    int m_transfersStarted = 0;
    int m_overlaps = 0;

    // What the idleness watch, a thread of its own, needs: the GUI thread may be the one that hangs.
    std::thread m_idleness;
    std::mutex m_idlenessLock;
    std::condition_variable m_idlenessChange;
    bool m_ending = false;
    std::string m_idleWindow;
    std::chrono::seconds m_idleLimit{};
    std::chrono::steady_clock::time_point m_lastAction;
    std::string m_lastActions;
};

// A window of a program's registry: its slot's name, and the window when it is loaded.
struct RegisteredWindow {
    const char* name;
    std::function<QWidget*()> window; // null when the window is not loaded
};

// The entry of the registry `forms` for its slot `slot`.
#define REGISTERED_WINDOW(forms, slot)                                                                      \
    testsupport::RegisteredWindow {                                                                         \
        #slot, []() -> QWidget* { return forms.slot.isLoaded() ? forms.slot.get() : nullptr; }               \
    }

// The registry's window `name` when it is loaded, else null.
QWidget* windowIn(const std::vector<RegisteredWindow>& registry, const QString& name);
// The registry's window `name` is loaded and on the screen.
bool shownIn(const std::vector<RegisteredWindow>& registry, const QString& name);

// How the user opens each window of a program, by its registry slot: from its menu item, button
// or key, bringing up on the way whatever window holds that control. A program's walk and its
// random user both open windows through its one table.
using WindowOpeners = std::map<std::string, std::function<void()>>;

// Opens the registry's window `name` with `open` unless it is on the screen already, and waits for
// it; whether it is up.
bool bringUp(const std::vector<RegisteredWindow>& registry, const QString& name, const std::function<void()>& open);
// A left click in the middle of `control` when it is on the screen, as an opener's step.
void clickIfShown(QWidget* control);
// The same with the control's window made the active one first, as the window system does before
// a user's press arrives. For a window whose press opens one that acts on losing the activation
// (a pop-up put away, an editor closing itself): pressed while another window is active, that
// window's activation would come after the press and take the new one away again at once.
void clickInItsActiveWindow(QWidget* control);

// Opens the window `name` with its opener in `openers`.
void openWith(const WindowOpeners& openers, const std::string& name);

// The windows a table opens, in the table's order.
std::vector<std::string> windowsOpened(const WindowOpeners& openers);

// The program's windows on the screen that its registry no longer holds: closed, but not gone.
QStringList ghostWindows(const std::vector<RegisteredWindow>& registry);

// A random user's run in one window: opens it with `open` and gives it `actions` random actions,
// opening it again whenever one closed it; after each closing no window may be left on the screen
// that the registry no longer holds, and at the end the window opens again and takes an action
// (the program still answers). Prints the seed and how to replay it; failures list the last actions.
// `synthesizer`: what the synthesizer sends by itself meanwhile (see RandomUser::playTheSynthesizer).
// `program` names the program in a failure. The run checks what the windows show (see
// RandomUser::checkWhatWindowsShow).
// `rules`: what the check of what the windows show knows of the program (see DisplayRules).
// What a round brings beyond the user: the synthesizer's own messages, the transfers started now
// and then, the check against the synthesizer's memory and the pace of the cable (for the round's
// line: "wire pace" or "at once").
struct RoundPlay {
    SynthesizerActions synthesizer;
    SynthesizerActions transferStarts;
    // The controls of other windows the user works now and then (see RandomUser::workNowAndThen).
    SynthesizerActions controls;
    // Those also right after a window under test shown modally has closed (see
    // RandomUser::workControlsAsAModalWindowCloses).
    bool controlsAsAModalWindowCloses = false;
    // Those also right as an action began a procedure under way (see
    // RandomUser::workControlsAsAProcedureBegins).
    bool controlsAsAProcedureBegins = false;
    SynthesizerMemoryCheck memory;
    bool wirePaced = false;
    // At wire pace a message of the synthesizer's own waits until its cable to the program is free:
    // otherwise they pile up on the cable and one transfer seems to last the whole round.
    std::function<bool()> synthesizerCableFree;
    // While it holds, the user often acts in another window of the program (see
    // RandomUser::goElsewhereWhile).
    std::function<bool()> elsewhereWhile;
    std::function<QWidget*(std::mt19937_64&)> elsewhere;
};
void runRandomUser(const QString& program, const RegisteredWindow& window,
                   const std::vector<RegisteredWindow>& registry, const std::function<void()>& open,
                   uint64_t seed, int actions, const QString& files, const DisplayRules& rules,
                   const RoundPlay& play = {});

// The seed the run CI gives the window `name` takes, or RANDOM_USER_SEED: chosen before the program
// starts, since the model and the pace of the round follow from it.
uint64_t roundSeed(const std::string& name);
// Every other round plays the synthesizer at the pace of a MIDI cable.
bool wirePacedRound(uint64_t seed);
// Which of `models` models the round plays: they take the rounds in turn.
int roundModel(uint64_t seed, int models);

// What a random user's run of a program needs around it, for as long as it lives: the program's
// own message window (`messages`), the toolkit's file dialogs and printing into a file in place of
// the scripted answers, and a folder of files for the dialogs to offer. The scripted answers and
// the printer come back when it goes, for what closing the program still asks.
class RandomUserSession {
public:
    // `program`: the program's name, as failures give it; `rules`: what the check of what the
    // windows show knows of it.
    RandomUserSession(QString program, forms::MessagePresenter messages, DisplayRules rules);
    ~RandomUserSession();
    RandomUserSession(const RandomUserSession&) = delete;
    RandomUserSession& operator=(const RandomUserSession&) = delete;

    QString program() const { return m_program; }
    // The folder the file dialogs offer.
    QString files() const { return m_files.path(); }
    // Offers a copy of each file of `folder` that matches `patterns`.
    void offerFilesOf(const QString& folder, const QStringList& patterns);
    // Offers a file named `name` holding `content`.
    void offerFile(const QString& name, const QByteArray& content);
    // Offers an empty file of each kind, "empty.<kind>".
    void offerEmptyFiles(const QStringList& kinds);
    // What the synthesizer sends by itself during the runs.
    void playTheSynthesizer(SynthesizerActions actions) { m_play.synthesizer = std::move(actions); }
    // The transfers the user starts now and then, the check against the synthesizer's memory and the
    // cable's pace (see RoundPlay).
    void startTransfersNowAndThen(SynthesizerActions starts) { m_play.transferStarts = std::move(starts); }
    void workNowAndThen(SynthesizerActions controls) { m_play.controls = std::move(controls); }
    void workControlsAsAModalWindowCloses() { m_play.controlsAsAModalWindowCloses = true; }
    void workControlsAsAProcedureBegins() { m_play.controlsAsAProcedureBegins = true; }
    void checkAgainstTheSynthesizer(SynthesizerMemoryCheck check) { m_play.memory = std::move(check); }
    void setWirePaced(bool paced) { m_play.wirePaced = paced; }
    void sendOnlyOnAFreeCable(std::function<bool()> free) { m_play.synthesizerCableFree = std::move(free); }
    void goElsewhereWhile(std::function<bool()> when, std::function<QWidget*(std::mt19937_64&)> window) {
        m_play.elsewhereWhile = std::move(when);
        m_play.elsewhere = std::move(window);
    }

    // Opens the registry's window `name` with its opener and gives it the run CI gives a window
    // (RANDOM_USER_SEED and RANDOM_USER_ACTIONS change the seed and the count). A window that goes
    // at nearly every action and takes long to open again gets a `share` of the count, so that its
    // run costs about what another window's does.
    void run(const std::string& name, const std::vector<RegisteredWindow>& registry, const WindowOpeners& openers,
             double share = 1.0);
    // The same with the seed and the count of an earlier round that found a fault.
    void replay(const std::string& name, const std::vector<RegisteredWindow>& registry,
                const WindowOpeners& openers, uint64_t seed, int actions);

private:
    QString m_program;
    DisplayRules m_rules;
    QTemporaryDir m_files;
    forms::MessagePresenter m_scriptedMessages;
    forms::FileDialogPresenter m_scriptedFiles;
    RoundPlay m_play;
};

} // namespace testsupport
