#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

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

class RandomUser : public QObject {
public:
    // `files`: the folder the file dialogs choose from (a file of the kind the dialog asks for) and
    // save into; it should hold a few files of each kind the program reads.
    RandomUser(uint64_t seed, QString files);

    // Opens the window under test with `open` (from its menu, button or key, as a user does),
    // then acts `count` times in `window()` and in whatever modal window or menu comes up meanwhile,
    // and closes what is still open modally. A window that `open` shows modally is acted in from
    // inside its showing. Returns the actions taken in the window: fewer than `count` when one of
    // them closed or unloaded it (the caller opens it again), none when it did not open.
    int actIn(std::function<void()> open, std::function<QWidget*()> window, int count);

    // What the last actions were, oldest first: printed when a run fails.
    QStringList lastActions() const { return m_trail; }

private:
    void tick();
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

    std::mt19937_64 m_random;
    QString m_files;
    std::function<void()> m_open;
    std::function<QWidget*()> m_target;
    int m_wanted = 0;
    int m_done = 0;
    bool m_finished = false;
    bool m_opening = false;
    int m_depth = 0; // actions still running, one inside another's loop
    QElapsedTimer m_sinceOpened;
    QPointer<QWidget> m_modal;
    int m_actionsInModal = 0;
    QPointer<QWidget> m_popup;
    int m_actionsInPopup = 0;
    int m_saved = 0;
    QStringList m_trail;
};

// A window of a program's registry: its slot's name, and the window when it is loaded.
struct RegisteredWindow {
    const char* name;
    std::function<QWidget*()> window; // null when the window is not loaded
};

// The program's windows on the screen that its registry no longer holds: closed, but not gone.
QStringList ghostWindows(const std::vector<RegisteredWindow>& registry);

// A random user's run in one window: opens it with `open` and gives it `actions` random actions,
// opening it again whenever one closed it; after each closing no window may be left on the screen
// that the registry no longer holds, and at the end the window opens again and takes an action
// (the program still answers). Prints the seed and how to replay it; failures list the last actions.
void runRandomUser(const RegisteredWindow& window, const std::vector<RegisteredWindow>& registry,
                   const std::function<void()>& open, uint64_t seed, int actions, const QString& files);

} // namespace testsupport
