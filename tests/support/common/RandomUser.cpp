#include "support/common/RandomUser.h"
#include "platform/midi/MidiPorts.h"
#include "platform/midi/ProceduresUnderWay.h"

#include "platform/forms/Form.h"
#include "platform/forms/MessageWindow.h"
#include "platform/forms/OutputWaitWindow.h"
#include "platform/forms/StateChanges.h"
#include "platform/print/Printer.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/WindowShows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// How many of the last actions a failing run shows.
constexpr int TrailLength = 40;
// How long the round's end waits for the transfers it started to end (a preload chain at the wire's
// pace takes most of a minute), before it compares with the synthesizer all the same.
constexpr std::chrono::seconds TransfersEndWithin{60};
// How long a run may go without an action before it counts as hung.
constexpr std::chrono::seconds IdleLimit{60};
// How long a window may take to show after the action that opens it.
constexpr qint64 OpeningMilliseconds = 3000;
// A window shown modally that is not the one under test is closed after this many actions in it.
constexpr int ActionsBeforeLeavingAModalWindow = 60;
// How many turns of the event loop a window that has just come up modally waits for its answer.
constexpr int TicksBeforeAnswering = 2;
constexpr int MillisecondsBetweenReadingTicks = 2;
// How often in a hundred turns the synthesizer sends a message of its own in place of the user's
// action: more often while a modal window is up, which the user answers within a few turns, so
// that messages arrive under message windows, questions and file dialogs too.
constexpr int SynthesizerPercent = 2;
constexpr int SynthesizerPercentUnderAModalWindow = 15;
// How many of the user's actions go between two checks of what the windows show, besides the check
// after each message the synthesizer sends by itself.
constexpr int ActionsBetweenChecks = 25;
// How often in a thousand of the user's turns in the window a long transfer starts instead.
constexpr int TransferStartPerMille = 8;
// How often a control of another window is worked in place of an action in the window.
constexpr int ControlPerMille = 10;
// How often in a hundred closings of a window under test shown modally a control of another window
// is worked at once, where the round asks for it.
constexpr int ControlAsAModalWindowClosesPercent = 30;
// How often in a hundred actions of the user's that began a procedure under way a control of another
// window is worked at once, where the round asks for it.
constexpr int ControlAsAProcedureBeginsPercent = 30;
// How often in a hundred of the user's turns in the window, while the window under test runs
// something by itself that other windows may meet, the user acts in one of those instead.
constexpr int ElsewherePercent = 40;
// How often in a hundred of the user's turns in a window under test shown modally (a transfer's own
// window), while a transfer runs, the user leaves it to run to its end before acting again: a user
// who clicks on at once never sees a bank pull or a receive run through.
constexpr int PatiencePercent = 3;
// How long such a wait lasts at the most: well within the time a run may go without an action.
constexpr std::chrono::seconds PatientWaitAtMost{30};
// How often the round's end looks whether the transfers have ended, and notes that it still waits.
constexpr int MillisecondsBetweenLooksAtTheTransfers = 20;
constexpr qint64 MillisecondsBetweenWaitingNotes = 10000;
// How many openings in a row a window may go again before the user's first action in it (closed by
// a mode the synthesizer reported meanwhile) before the run fails as if it had not opened.
constexpr int OpeningsGoneAtOnce = 3;
// How many stale controls a failing check lists.
constexpr int StaleControlsListed = 12;
// Apart from the user's: the synthesizer's choices leave the user's actions those of the seed.
constexpr uint64_t SynthesizerSeedMask = 0x5DEECE66Dull;

const Qt::Key Keys[] = {Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Left,  Qt::Key_Right,     Qt::Key_PageUp,
                        Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,   Qt::Key_Return,    Qt::Key_Escape,
                        Qt::Key_Space,  Qt::Key_Tab,    Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_A,
                        Qt::Key_C,      Qt::Key_Q,      Qt::Key_X,     Qt::Key_Z,         Qt::Key_1,
                        Qt::Key_5,      Qt::Key_9,      Qt::Key_0,     Qt::Key_Minus,     Qt::Key_F1,
                        Qt::Key_F2,     Qt::Key_F3,     Qt::Key_F4,    Qt::Key_F5,        Qt::Key_F6,
                        Qt::Key_F7,     Qt::Key_F8,     Qt::Key_F9,    Qt::Key_F10,       Qt::Key_F12};
const Qt::Key StepKeys[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                            Qt::Key_PageUp,   Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
const char TypedCharacters[] = "0123456789-+ .abcXYZ";

uint64_t environmentNumber(const char* name, uint64_t fallback) {
    bool ok = false;
    const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

QString describe(const QWidget* widget) {
    if (!widget) return QStringLiteral("(gone)");
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) text += QLatin1Char(' ') + widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text += QStringLiteral(" \"%1\"").arg(button->text());
    return text;
}

// The patterns of a toolkit name filter, "Text (*.txt) (*.txt)" -> {"*.txt"}.
QStringList patternsOf(const QString& nameFilter) {
    static const QRegularExpression lastParentheses(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = lastParentheses.match(nameFilter);
    const QString patterns = match.hasMatch() ? match.captured(1) : nameFilter;
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A window whose frame has no close box ends by its own buttons only (an Exit that stays disabled
// while its transfer runs): the user cannot close it otherwise.
bool hasACloseBox(const QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    return !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowCloseButtonHint);
}

bool isOwnWidget(const QWidget* widget) {
    return !QByteArray(widget->metaObject()->className()).startsWith('Q');
}

// How many actions wait for what they started, each with the user to itself (TheUserWaits).
int actionsWaitingAlone = 0;

} // namespace

TheUserWaits::TheUserWaits() {
    ++actionsWaitingAlone;
}

TheUserWaits::~TheUserWaits() {
    --actionsWaitingAlone;
}

uint64_t randomUserSeed(uint64_t fallback) {
    return environmentNumber("RANDOM_USER_SEED", fallback);
}

int randomUserActions(int fallback) {
    return int(environmentNumber("RANDOM_USER_ACTIONS", uint64_t(fallback)));
}

int actionsForThisBuild(int sanitized, int plain) {
    bool addressSanitizer = false;
#if defined(__SANITIZE_ADDRESS__)
    addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    addressSanitizer = true;
#endif
#endif
    return addressSanitizer ? sanitized : plain;
}

uint64_t seedForWindow(const QString& window) {
    uint64_t hash = 14695981039346656037ull; // FNV-1a: the same seed on every machine
    for (const char byte : window.toLatin1()) {
        hash ^= uint8_t(byte);
        hash *= 1099511628211ull;
    }
    return hash % 1000000007ull;
}

std::pair<QByteArray, QString> damagedDump(const DamagedDumps& kinds, std::mt19937_64& random) {
    const auto below = [&random](int bound) { return bound <= 1 ? 0 : int(random() % uint64_t(bound)); };
    const auto randomData = [&](QByteArray message, int length) {
        while (message.size() < length - 1)
            message.append(char(below(128)));
        return message + char(0xF7);
    };
    const int way = below(3);
    if (way == 0 || (way == 1 && kinds.wholeDumps.empty())) {
        const int function =
            kinds.functions.empty() ? 0x40 : kinds.functions[size_t(below(int(kinds.functions.size())))];
        const QByteArray header = kinds.header + char(function);
        const int length =
            int(header.size()) + 2 + below(std::max(1, kinds.shortestDump - int(header.size()) - 2));
        return {randomData(header, length), QStringLiteral("random content, function %1, %2 bytes")
                                                .arg(function, 2, 16, QLatin1Char('0'))
                                                .arg(length)};
    }
    if (way == 1) {
        const QByteArray& whole = kinds.wholeDumps[size_t(below(int(kinds.wholeDumps.size())))];
        const QByteArray cut =
            whole.left(kinds.header.size() + 1 + below(int(whole.size()) - int(kinds.header.size()) - 2)) +
            char(0xF7);
        return {cut, QStringLiteral("cut short, %1 of %2 bytes").arg(cut.size()).arg(whole.size())};
    }
    return {randomData(kinds.otherHeader, kinds.otherLength),
            QStringLiteral("another model's, %1").arg(kinds.otherName)};
}

RandomUser::RandomUser(uint64_t seed, QString files)
    : m_seed(seed), m_random(seed), m_files(std::move(files)),
      m_synthesizerRandom(seed ^ SynthesizerSeedMask) {
    QTimer::singleShot(0, this, [this] { answerWhatComesUpBetweenRuns(); });
}

RandomUser::~RandomUser() {
    {
        const std::lock_guard<std::mutex> lock(m_idlenessLock);
        m_ending = true;
    }
    m_idlenessChange.notify_all();
    if (m_idleness.joinable()) m_idleness.join();
}

bool RandomUser::stopped() const {
    return m_stopAt > 0 && QDateTime::currentMSecsSinceEpoch() >= m_stopAt;
}

void RandomUser::failWhenIdle(const QString& window, std::chrono::seconds seconds) {
    {
        const std::lock_guard<std::mutex> lock(m_idlenessLock);
        m_idleWindow = window.toStdString();
        m_idleLimit = seconds;
        m_lastAction = std::chrono::steady_clock::now();
    }
    if (!m_idleness.joinable()) m_idleness = std::thread([this] { watchIdleness(); });
}

void RandomUser::watchIdleness() {
    std::unique_lock<std::mutex> lock(m_idlenessLock);
    while (!m_ending) {
        const auto due = m_lastAction + m_idleLimit;
        if (m_idlenessChange.wait_until(lock, due, [this] { return m_ending; })) return;
        if (std::chrono::steady_clock::now() < m_lastAction + m_idleLimit) continue; // an action came meanwhile
        fprintf(stderr,
                "random user in %s: no action for %lld s, the run hangs (seed %llu; replay: RANDOM_USER_SEED=%llu "
                "--gtest_filter='*/%s'); the last actions:\n%s\n",
                m_idleWindow.c_str(), static_cast<long long>(m_idleLimit.count()),
                static_cast<unsigned long long>(m_seed), static_cast<unsigned long long>(m_seed),
                m_idleWindow.c_str(), m_lastActions.c_str());
        fflush(stdout);
        fflush(stderr);
        std::_Exit(EXIT_FAILURE); // the GUI thread may be stuck: nothing there can end the run
    }
}

int RandomUser::below(int bound) {
    return bound <= 1 ? 0 : int(m_random() % uint64_t(bound));
}

QPoint RandomUser::anywhereIn(const QWidget* control) {
    return QPoint(below(control->width()), below(control->height()));
}

void RandomUser::note(const QString& action) {
    if (qEnvironmentVariableIsSet("RANDOM_USER_TRACE")) fprintf(stderr, "random user %d: %s\n", m_done, qPrintable(action));
    m_trail.append(action);
    if (m_trail.size() > TrailLength) m_trail.removeFirst();
    const std::lock_guard<std::mutex> lock(m_idlenessLock);
    m_lastAction = std::chrono::steady_clock::now();
    m_lastActions = m_trail.join(QLatin1Char('\n')).toStdString();
}

int RandomUser::actIn(std::function<void()> open, std::function<QWidget*()> window, int count) {
    m_open = std::move(open);
    m_target = std::move(window);
    m_wanted = count;
    m_done = 0;
    m_finished = false;
    m_opening = true;
    m_cameUp = false;
    QTimer::singleShot(0, this, [this] {
        QTimer::singleShot(0, this, [this] { tick(); });
        note(QStringLiteral("open the window"));
        m_open(); // returns only once a window opened modally has closed again
        m_opening = false;
        m_sinceOpened.start();
        workAControlAsTheModalWindowClosed();
    });
    // Between actions the loop sleeps until an event comes (the ticking timer is one), rather
    // than asking again and again while the program waits for its timers or the synthesizer.
    QTimer wake;
    wake.start(20);
    qApp->installEventFilter(this);
    while (!m_finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    qApp->removeEventFilter(this);
    return m_done;
}

// The window under test may close again as it opens, before the user's next look (a mode the
// program is told as it comes up closes the windows of the mode left): the user saw it come and
// go, and opens it again.
bool RandomUser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType() && watched == m_target()) m_cameUp = true;
    return false;
}

void RandomUser::tick() {
    if (m_finished) return;
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = QApplication::activeModalWidget();
    // Not while an action waits in a loop of its own: its handler may be half done. The modal
    // window it waits for is checked alone: it is filled before it is shown.
    if (m_checkDue && !popup && m_depth == 0) checkTheShownWindows();
    if (m_modalCheckDue && !popup && m_depth > 0 && modal) {
        m_modalCheckDue = false;
        checkTheShownWindows(modal);
    }
    // Likewise the agreement with the synthesizer: at a turn of its own, also while a transfer runs
    // (the program's check leaves out what the transfer still carries).
    followTransfers(false);
    if (m_memory.comparedSinceTheLastLook && m_memory.comparedSinceTheLastLook()) m_agreementDue = bool(m_memory.compare);
    if (mayLookNow(modal) && m_agreementDue && !popup) compareWithTheSynthesizer();
    // The time is up, or a window showed what its data does not hold: wind down.
    if (m_done > 0 && (stopped() || !m_stale.isEmpty())) m_wanted = std::min(m_wanted, m_done);
    QWidget* window = m_target();
    const bool windowShown = window && window->isVisible();
    m_cameUp = m_cameUp || windowShown;
    // An action waits for what it started: nothing else until it is through, but a window that
    // comes up meanwhile is answered.
    if (!popup && !modal && actionsWaitingAlone > 0) {
        QTimer::singleShot(1, this, [this] { tick(); });
        return;
    }
    if (!popup && modal && modal == window && m_waitingPatiently) {
        if (m_memory.transferRunning() && !stopped() &&
            m_waitingPatiently->elapsed() < qint64(PatientWaitAtMost.count()) * 1000) {
            QTimer::singleShot(MillisecondsBetweenLooksAtTheTransfers, this, [this] { tick(); });
            return;
        }
        m_waitingPatiently.reset();
    }
    if (!popup && modal && modal == window && m_done >= m_wanted) {
        // The run's last action left the window up for its transfer: once that ended, it is closed
        // as the last action would have closed it, with no action more.
        if (!waitsForItsTransfer(modal)) {
            note(QStringLiteral("close the window under test, shown modally"));
            modal->close();
        }
        QTimer::singleShot(MillisecondsBetweenLooksAtTheTransfers, this, [this] { tick(); });
        return;
    }
    if (!popup && !modal && (m_done >= m_wanted || !windowShown)) {
        // The window may still wait for its data, or for the event loop, before it shows.
        if (m_opening || (m_done == 0 && m_sinceOpened.elapsed() < OpeningMilliseconds)) {
            QTimer::singleShot(5, this, [this] { tick(); });
            return;
        }
        if (m_depth > 0) {
            // An action still waits in a loop of its own (a window it showed, or its data): the
            // user answers whatever window is up instead of leaving; not while a port control's
            // short wait holds the user's input: a click here would pass that hold by, and a
            // window it opened would stack over the control still waiting (Velmora's "Stop" once
            // waited so under the wave sequence report for good).
            QTimer::singleShot(5, this, [this] { tick(); });
            if (forms::anUnseenOutputWaitHoldsInput()) return;
            if (QWidget* other = otherShownWindow(window); other && !stillReading(other)) answerModal(other);
            return;
        }
        m_finished = true;
        return;
    }
    if (m_done < m_wanted && actAsSynthesizer(popup || (modal && modal != window))) {
        QTimer::singleShot(0, this, [this] { tick(); });
        return;
    }
    if (!popup && modal && modal != window && stillReading(modal)) {
        QTimer::singleShot(MillisecondsBetweenReadingTicks, this, [this] { tick(); });
        return;
    }
    if (forms::anUnseenOutputWaitHoldsInput()) {
        // A port control waits a moment for the output without a window: the user's input waits
        // with it (the clicks here do not go through the event loop that holds them back).
        QTimer::singleShot(1, this, [this] { tick(); });
        return;
    }
    // The next action is due from the event loop even while this one waits in a modal window's.
    QTimer::singleShot(0, this, [this] { tick(); });
    ++m_depth;
    if (++m_actions % ActionsBetweenChecks == 0) {
        m_checkDue = m_modalCheckDue = !m_program.isEmpty();
        m_agreementDue = bool(m_memory.compare);
    }
    followTransfers(true);
    const bool procedureBefore = MidiioLib::aProcedureIsUnderWay();
    if (popup) {
        actOnPopup(popup);
    } else if (modal && modal != window) {
        answerModal(modal);
    } else {
        ++m_done;
        if (modal && m_done >= m_wanted) {
            if (!waitsForItsTransfer(modal)) {
                note(QStringLiteral("close the window under test, shown modally"));
                modal->close();
            }
        } else if (modal && modal == window && waitsPatiently()) {
            note(QStringLiteral("let what runs go on to its end"));
        } else if (modal || !(goElsewhere() || startATransfer() || workAControl())) {
            actInWindow(window);
        }
    }
    workAControlAsAProcedureBegan(procedureBefore);
    --m_depth;
}

bool RandomUser::actAsSynthesizer(bool modalUp) {
    if (m_synthesizer.empty()) return false;
    if (m_synthesizerCableFree && !m_synthesizerCableFree()) return false;
    const int percent = modalUp ? SynthesizerPercentUnderAModalWindow : SynthesizerPercent;
    if (int(m_synthesizerRandom() % 100) >= percent) return false;
    const SynthesizerAction& action = m_synthesizer[m_synthesizerRandom() % m_synthesizer.size()];
    if (action.heldBack && action.heldBack()) return false;
    followTransfers(true);
    const QString details = action.send(m_synthesizerRandom);
    ++m_synthesizerMessages;
    // Once the message has reached the program, at the next turn.
    m_checkDue = m_modalCheckDue = !m_program.isEmpty();
    if (modalUp) ++m_synthesizerMessagesUnderAModalWindow;
    // What it sends reaches the program through the event loop, as the cable's input does.
    note(QStringLiteral("the synthesizer sends %1%2%3%4")
             .arg(action.name, details.isEmpty() ? QString() : QStringLiteral(", "), details,
                  modalUp ? QStringLiteral(" (under a modal window or menu)") : QString()));
    return true;
}

bool RandomUser::startATransfer() {
    if (m_transferStarts.empty() || int(m_synthesizerRandom() % 1000) >= TransferStartPerMille) return false;
    const SynthesizerAction& start = m_transferStarts[m_synthesizerRandom() % m_transferStarts.size()];
    note(QStringLiteral("start %1").arg(start.name));
    const QString details = start.send(m_synthesizerRandom);
    if (!details.isEmpty()) note(QStringLiteral("  (%1)").arg(details));
    return true;
}

bool RandomUser::workAControl() {
    if (m_controls.empty() || int(m_synthesizerRandom() % 1000) >= ControlPerMille) return false;
    const SynthesizerAction& control = m_controls[m_synthesizerRandom() % m_controls.size()];
    workControl(control, QStringLiteral("work %1").arg(control.name));
    return true;
}

void RandomUser::workControl(const SynthesizerAction& control, const QString& noted) {
    note(noted);
    ++m_controlsWorked;
    const QString details = control.send(m_synthesizerRandom);
    if (!details.isEmpty()) note(QStringLiteral("  (%1)").arg(details));
    // What the control changed is checked at the next turn: the windows, and (once nothing runs)
    // what the program says the synthesizer holds.
    m_checkDue = m_modalCheckDue = !m_program.isEmpty();
    m_agreementDue = bool(m_memory.compare);
}

void RandomUser::workAControlAsTheModalWindowClosed() {
    const QWidget* window = m_target();
    if (!m_controlsAsAModalWindowCloses || m_controls.empty() || m_finished || (window && window->isVisible()) ||
        QApplication::activeModalWidget() || int(m_synthesizerRandom() % 100) >= ControlAsAModalWindowClosesPercent)
        return;
    const bool running = m_memory.transferRunning && m_memory.transferRunning();
    const SynthesizerAction& control = m_controls[m_synthesizerRandom() % m_controls.size()];
    ++m_controlsAsAModalWindowClosed;
    workControl(control, QStringLiteral("work %1 as the window closed%2")
                             .arg(control.name, running ? QStringLiteral(", what it started still running") : QString()));
}

void RandomUser::workAControlAsAProcedureBegan(bool before) {
    if (!m_controlsAsAProcedureBegins || m_controls.empty() || m_finished || before ||
        !MidiioLib::aProcedureIsUnderWay() || int(m_synthesizerRandom() % 100) >= ControlAsAProcedureBeginsPercent)
        return;
    const SynthesizerAction& control = m_controls[m_synthesizerRandom() % m_controls.size()];
    ++m_controlsAsAProcedureBegan;
    workControl(control, QStringLiteral("work %1 as a procedure under way began").arg(control.name));
}

bool RandomUser::waitsForItsTransfer(QWidget* modal) {
    if (hasACloseBox(modal) || !m_memory.transferRunning || !m_memory.transferRunning()) {
        m_waitingToClose.invalidate();
        return false;
    }
    if (!m_waitingToClose.isValid()) {
        note(QStringLiteral("wait for the transfers to end: \"%1\" has no close box").arg(modal->windowTitle()));
        m_waitingToClose.start();
    }
    return m_waitingToClose.elapsed() < qint64(TransfersEndWithin.count()) * 1000;
}

bool RandomUser::waitsPatiently() {
    const bool limitDue = m_memory.limitDue && m_memory.transferRunning && m_memory.transferRunning() &&
                          m_memory.limitDue();
    if (!limitDue && (!m_patient || !m_memory.transferRunning || !m_memory.transferRunning() ||
                      int(m_synthesizerRandom() % 100) >= PatiencePercent))
        return false;
    m_waitingPatiently.emplace();
    m_waitingPatiently->start();
    return true;
}

bool RandomUser::goElsewhere() {
    if (!m_elsewhere || !m_elsewhereWhen || !m_elsewhereWhen() ||
        int(m_synthesizerRandom() % 100) >= ElsewherePercent)
        return false;
    ++m_stepsElsewhere;
    QWidget* other = m_elsewhere(m_synthesizerRandom);
    if (!other || !other->isVisible()) {
        note(QStringLiteral("  (went elsewhere: opened or pressed what the step names)"));
        return true;
    }
    note(QStringLiteral("go over to \"%1\"").arg(other->windowTitle()));
    actInWindow(other);
    return true;
}

void RandomUser::followTransfers(bool acting) {
    if (!m_memory.transferRunning) return;
    const bool running = m_memory.transferRunning();
    if (running && !m_transferWasRunning) ++m_transfersStarted;
    // Whatever ended it (its answer, its time limit, a Cancel): the program now says what it holds.
    if (!running && m_transferWasRunning) m_agreementDue = bool(m_memory.compare);
    m_transferWasRunning = running;
    if (running && acting) ++m_overlaps;
}

bool RandomUser::mayLookNow(QWidget* modal) {
    // Noted at every turn: the first turn with the window up runs in its own loop, with only the
    // actions that opened it waiting; an action taken in it that waits in a loop of its own adds one.
    const bool lookable = modal && m_memory.looksUnder && m_memory.looksUnder(modal);
    if (!lookable) {
        m_lookedUnder = nullptr;
    } else if (modal != m_lookedUnder) {
        m_lookedUnder = modal;
        m_depthUnderIt = m_depth;
    }
    return m_depth == 0 || (lookable && m_depth == m_depthUnderIt);
}

bool RandomUser::compareWithTheSynthesizer() {
    m_agreementDue = false;
    if (!m_memory.compare || !m_stale.isEmpty()) return m_stale.isEmpty();
    const bool whileATransferRuns = m_transferWasRunning;
    for (const HeldValue& value : m_memory.compare()) {
        ++m_agreementChecks;
        m_agreementChecksWhileATransferRan += int(whileATransferRuns);
        if (value.program == value.synthesizer) continue;
        m_stale = QStringLiteral(
                      "%1 disagrees with the synthesizer on %2: the program says \"%3\", the synthesizer "
                      "holds \"%4\" (check %5 against the synthesizer)")
                      .arg(m_program.isEmpty() ? value.window : m_program + u' ' + value.window, value.what,
                           value.program, value.synthesizer)
                      .arg(m_agreementChecks);
        note(QStringLiteral("compare with the synthesizer: %1 %2 differs").arg(value.window, value.what));
        return false;
    }
    return true;
}

bool RandomUser::checkAgreementAtTheEnd(std::chrono::seconds limit) {
    if (!m_memory.compare) return m_stale.isEmpty();
    if (m_memory.transferRunning && m_memory.transferRunning()) {
        note(QStringLiteral("wait for the transfers to end"));
        QElapsedTimer waited;
        waited.start();
        QElapsedTimer sinceNoted;
        sinceNoted.start();
        // The loop sleeps until an event comes; the timer is one.
        QTimer wake;
        wake.start(MillisecondsBetweenLooksAtTheTransfers);
        while (m_memory.transferRunning() && waited.elapsed() < qint64(limit.count()) * 1000) {
            if (m_memory.hurry) m_memory.hurry();
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            if (sinceNoted.elapsed() >= MillisecondsBetweenWaitingNotes) {
                note(QStringLiteral("still waiting for the transfers to end"));
                sinceNoted.restart();
            }
        }
    }
    followTransfers(false);
    return compareWithTheSynthesizer();
}

void RandomUser::checkWhatWindowsShow(QString program, std::function<QString(QWidget*)> nameOf, DisplayRules rules) {
    m_program = std::move(program);
    m_nameOf = std::move(nameOf);
    m_rules = std::move(rules);
}

void RandomUser::checkTheShownWindows(QWidget* only) {
    if (!only) m_checkDue = false;
    if (!m_stale.isEmpty()) return;
    // In the order of their names, so that a seed checks them in the same order every time. Every
    // window of the program is a Form; the toolkit's own (menus, file dialogs, its boxes) show no
    // data of the program's.
    std::vector<std::pair<QString, QPointer<QWidget>>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && (qobject_cast<forms::Form*>(window) || forms::dataDisplayOf(window)) &&
            (!only || window == only))
            windows.emplace_back(m_nameOf ? m_nameOf(window) : QString::fromLatin1(window->metaObject()->className()),
                                 window);
    std::sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, window] : windows)
        if (window && !checkWindow(name, window)) return; // gone: a display routine before it closed it
}

bool RandomUser::checkWindow(const QString& name, QWidget* window) {
    const auto fail = [&](const QString& why, const QString& action) {
        m_stale = QStringLiteral("%1 %2 %3 (check %4)").arg(m_program, name, why).arg(m_checks);
        note(QStringLiteral("check what the windows show: %1 %2").arg(name, action));
        return false;
    };
    if (!forms::dataDisplayOf(window)) {
        if (m_rules.showingNoData.contains(name)) return true;
        if (m_rules.displayRoutineNotYetWritten.contains(name)) {
            m_windowsLeftOut.insert(name);
            return true;
        }
        ++m_checks;
        return fail(QStringLiteral("shows data and has no display routine: give it one, or list it among the windows "
                                   "that show no data"),
                    QStringLiteral("has no display routine"));
    }
    ++m_checks;
    // The lists speak of windows without a routine: a routine that landed takes its window off.
    if (m_rules.displayRoutineNotYetWritten.contains(name) || m_rules.showingNoData.contains(name))
        return fail(QStringLiteral("has a display routine: take it off the program's lists of windows without one"),
                    QStringLiteral("is listed as without a display routine"));
    m_windowsChecked.insert(name);
    std::vector<std::function<bool()>> held;
    for (const StatePart& part : m_rules.stateParts)
        held.push_back(part.hold());
    const quint64 sentBefore = MidiioLib::MIDIOutput::messagesGiven();
    const unsigned long long toldBefore = m_rules.changes ? m_rules.changes->changesTold() : 0;
    const std::vector<StaleControl> stale = staleControls(window);
    // A display routine reads the data and draws: it sends nothing, tells no change, writes no state.
    if (MidiioLib::MIDIOutput::messagesGiven() != sentBefore)
        return fail(QStringLiteral("sent a message while its display routine ran"), QStringLiteral("sent"));
    if (m_rules.changes && m_rules.changes->changesTold() != toldBefore)
        return fail(QStringLiteral("told a change while its display routine ran"), QStringLiteral("told a change"));
    QStringList changedParts;
    for (size_t part = 0; part < held.size(); ++part)
        if (!held[part]()) changedParts.append(m_rules.stateParts[part].name);
    if (!changedParts.isEmpty())
        return fail(QStringLiteral("changed the state while its display routine ran: %1").arg(changedParts.join(", ")),
                    QStringLiteral("changed %1").arg(changedParts.join(", ")));
    if (stale.empty()) return true;
    QStringList lines{
        QStringLiteral("%1 %2 shows what its data does not hold (check %3):").arg(m_program, name).arg(m_checks)};
    for (size_t control = 0; control < stale.size() && control < size_t(StaleControlsListed); ++control)
        lines.append(QStringLiteral("  %1: showed \"%2\", the data says \"%3\"")
                         .arg(stale[control].control, stale[control].showed.left(200), stale[control].dataSays.left(200)));
    if (stale.size() > size_t(StaleControlsListed))
        lines.append(QStringLiteral("  and %1 more").arg(stale.size() - size_t(StaleControlsListed)));
    m_stale = lines.join(QLatin1Char('\n'));
    note(QStringLiteral("check what the windows show: %1 is stale").arg(name));
    return false;
}

void RandomUser::answerWhatComesUpBetweenRuns() {
    // Due again first: the answer may wait in a loop of its own, in which the next window comes up.
    QTimer::singleShot(MillisecondsBetweenReadingTicks, this, [this] { answerWhatComesUpBetweenRuns(); });
    if (!m_finished) return; // within a run its own ticks answer every window
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || QApplication::activePopupWidget() || stillReading(modal)) return;
    note(QStringLiteral("%1 \"%2\" came up by itself").arg(describe(modal), modal->windowTitle()));
    answerModal(modal);
}

bool RandomUser::stillReading(QWidget* modal) {
    // A user takes a moment to read a window before answering it. Meanwhile the window's own event
    // loop runs what the program left to it, as it does for a user: its timers, and the deletion of
    // a window that unloaded itself while the answer is awaited (the code waiting for that answer
    // must not touch it afterwards).
    // The message window is one window shown again for each message: every answer is read anew.
    if (modal != m_arrived) {
        m_arrived = modal;
        m_ticksUp = 0;
    }
    if (++m_ticksUp <= TicksBeforeAnswering) return true;
    m_arrived = nullptr;
    return false;
}

QWidget* RandomUser::otherShownWindow(QWidget* window) {
    QWidget* active = QApplication::activeWindow();
    if (active && active != window && active->isVisible()) return active;
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (shown != window && shown->isVisible() && !qobject_cast<QMenu*>(shown)) return shown;
    return nullptr;
}

void RandomUser::actOnPopup(QWidget* popup) {
    if (popup != m_popup) {
        m_popup = popup;
        m_actionsInPopup = 0;
    }
    if (++m_actionsInPopup > 20) {
        note(QStringLiteral("close the pop-up %1").arg(describe(popup)));
        popup->close();
        return;
    }
    auto* menu = qobject_cast<QMenu*>(popup);
    if (!menu) { // the list of a combo box, dropped down
        const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_Escape};
        const Qt::Key pressed = m_done >= m_wanted ? Qt::Key_Escape : keys[below(4)];
        note(QStringLiteral("key %1 in the pop-up %2").arg(int(pressed), 0, 16).arg(describe(popup)));
        QTest::keyClick(popup, pressed);
        return;
    }
    QList<QAction*> usable;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isEnabled() && action->isVisible() &&
            !menu->actionGeometry(action).isEmpty())
            usable.append(action);
    if (usable.isEmpty() || m_done >= m_wanted || chance(15)) {
        note(QStringLiteral("escape from the menu \"%1\"").arg(menu->title()));
        QTest::keyClick(menu, Qt::Key_Escape);
        return;
    }
    QAction* chosen = usable[below(int(usable.size()))];
    note(QStringLiteral("menu item \"%1\"").arg(chosen->text()));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
}

void RandomUser::answerModal(QWidget* modal) {
    if (modal != m_modal) {
        m_modal = modal;
        m_actionsInModal = 0;
    }
    const bool leaving = m_done >= m_wanted || ++m_actionsInModal > ActionsBeforeLeavingAModalWindow;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        const QList<QAbstractButton*> buttons = box->buttons();
        if (buttons.isEmpty() || leaving) {
            note(QStringLiteral("escape from the question \"%1\"").arg(box->text().left(60)));
            box->reject();
            return;
        }
        QAbstractButton* button = buttons[below(int(buttons.size()))];
        note(QStringLiteral("answer \"%1\" to \"%2\"").arg(button->text(), box->text().left(60)));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    } else if (qobject_cast<QFileDialog*>(modal)) {
        answerFileDialog(modal);
    } else if (auto* message = qobject_cast<forms::MessageWindowForm*>(modal)) {
        const int way = leaving ? 0 : below(10);
        note(QStringLiteral("read \"%1\" and %2")
                 .arg(message->Label->text().left(60),
                      way < 7 ? QStringLiteral("press OK") : way < 9 ? QStringLiteral("press Enter")
                                                                    : QStringLiteral("close it")));
        if (way < 7)
            QTest::mouseClick(message->cmdOK, Qt::LeftButton, {}, message->cmdOK->rect().center());
        else if (way < 9)
            QTest::keyClick(message->cmdOK, Qt::Key_Return);
        else
            message->close();
    } else if (auto* wait = qobject_cast<forms::OutputWaitWindow*>(modal)) {
        // The wait offers no way on but its end: its one button gives it up, or the user waits.
        if (leaving || chance(50)) {
            note(QStringLiteral("press \"%1\" in the wait for the output").arg(wait->KeepPort->text()));
            QTest::mouseClick(wait->KeepPort, Qt::LeftButton, {}, wait->KeepPort->rect().center());
        } else {
            note(QStringLiteral("wait for the output to send what it holds"));
        }
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        const bool accept = !leaving && chance(50);
        note(QStringLiteral("%1 the dialog \"%2\"").arg(accept ? "accept" : "cancel", dialog->windowTitle()));
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    } else if (leaving || chance(3)) {
        // A window of the program shown modally: the user works in it a while, then closes it.
        note(QStringLiteral("close the modal window \"%1\"").arg(modal->windowTitle()));
        modal->close();
    } else {
        actInWindow(modal);
    }
}

void RandomUser::answerFileDialog(QWidget* widget) {
    auto* dialog = static_cast<QFileDialog*>(widget);
    if (m_done >= m_wanted || chance(35)) {
        note(QStringLiteral("cancel the file dialog \"%1\"").arg(dialog->windowTitle()));
        dialog->reject();
        return;
    }
    QStringList patterns = patternsOf(dialog->selectedNameFilter());
    for (const QString& filter : dialog->nameFilters())
        if (patterns.isEmpty()) patterns = patternsOf(filter);
    const QDir folder(m_files);
    const QStringList existing = folder.entryList(patterns, QDir::Files, QDir::Name);
    QString chosen;
    if (dialog->acceptMode() == QFileDialog::AcceptSave && (existing.isEmpty() || chance(60))) {
        QString extension;
        for (const QString& pattern : patterns)
            if (extension.isEmpty() && pattern.startsWith(QStringLiteral("*.")) && pattern.count(QLatin1Char('*')) == 1)
                extension = pattern.mid(1);
        chosen = folder.filePath(QStringLiteral("saved-%1%2").arg(++m_saved).arg(extension));
    } else if (!existing.isEmpty()) {
        chosen = folder.filePath(existing[below(int(existing.size()))]);
    } else {
        note(QStringLiteral("cancel the file dialog \"%1\": no file of its kind").arg(dialog->windowTitle()));
        dialog->reject();
        return;
    }
    note(QStringLiteral("choose %1 in the file dialog \"%2\"").arg(QDir(m_files).relativeFilePath(chosen),
                                                                   dialog->windowTitle()));
    dialog->selectFile(chosen);
    static_cast<QDialog*>(dialog)->accept(); // as its Open or Save button does
}

void RandomUser::actInWindow(QWidget* window) {
    // The user's click or key reaches a window that the window system has made the active one
    // first: another window of the program that an action opened (and that is active now) learns
    // that it is no longer. Asked once; a window that does not become active is acted in as it is.
    if (QApplication::activeWindow() != window && !m_activationAsked) {
        m_activationAsked = true;
        note(QStringLiteral("activate \"%1\"").arg(window->windowTitle()));
        window->activateWindow();
        return;
    }
    m_activationAsked = false;
    const int way = below(100);
    if (way < 8 && chooseFromMenuBar(window)) return;
    if (way < 12) {
        // The toolkit moves the focus off a control that was hidden, so no key of the user's
        // reaches one; a window that was never active may still name it.
        QWidget* focused = window->focusWidget();
        key(focused && focused->isVisible() ? focused : window);
        return;
    }
    if (way < 13 && hasACloseBox(window)) {
        note(QStringLiteral("close \"%1\" with its close box").arg(window->windowTitle()));
        window->close();
        return;
    }
    QList<QWidget*> controls;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->window() != window || !control->isVisible() || !control->isEnabled() || control->width() < 1 ||
            control->height() < 1 || qobject_cast<QMenuBar*>(control) || qobject_cast<QMenu*>(control))
            continue;
        controls.append(control);
    }
    if (controls.isEmpty()) {
        key(window);
        return;
    }
    actOn(controls[below(int(controls.size()))]);
}

bool RandomUser::chooseFromMenuBar(QWidget* window) {
    auto* main = qobject_cast<QMainWindow*>(window);
    QMenuBar* bar = main ? main->menuBar() : nullptr;
    if (!bar || !bar->isVisible()) return false;
    QList<QAction*> tops;
    for (QAction* action : bar->actions())
        if (action->isVisible() && action->isEnabled() && !bar->actionGeometry(action).isEmpty()) tops.append(action);
    if (tops.isEmpty()) return false;
    QAction* top = tops[below(int(tops.size()))];
    note(QStringLiteral("open the menu \"%1\"").arg(top->text()));
    // A click on its title opens the menu (the next actions choose in it); a command on the bar runs.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    return true;
}

void RandomUser::actOn(QWidget* control) {
    QPointer<QWidget> alive(control);
    if (auto* view = qobject_cast<QAbstractItemView*>(control->parentWidget());
        view && view->viewport() == control && view->model()) {
        QAbstractItemModel* model = view->model();
        if (model->rowCount(view->rootIndex()) > 0 && model->columnCount(view->rootIndex()) > 0 && !chance(25)) {
            const QModelIndex index = model->index(below(model->rowCount(view->rootIndex())),
                                                   below(model->columnCount(view->rootIndex())), view->rootIndex());
            view->scrollTo(index);
            const QRect place = view->visualRect(index).intersected(control->rect());
            if (!place.isEmpty()) {
                const bool twice = chance(20);
                note(QStringLiteral("%1 row %2 column %3 of %4")
                         .arg(twice ? "double-click" : "click")
                         .arg(index.row())
                         .arg(index.column())
                         .arg(describe(view)));
                press(control, place.center(), chance(8) ? Qt::RightButton : Qt::LeftButton, twice);
                return;
            }
        }
        if (chance(50)) {
            drag(control);
        } else {
            key(view);
        }
        return;
    }
    if (qobject_cast<QAbstractButton*>(control)) {
        press(control, control->rect().center(), chance(5) ? Qt::RightButton : Qt::LeftButton, false);
    } else if (qobject_cast<QComboBox*>(control)) {
        const int way = below(10);
        if (way < 5)
            key(control);
        else if (way < 8)
            press(control, control->rect().center(), Qt::LeftButton, false); // its list drops down
        else
            type(control);
    } else if (qobject_cast<QAbstractSlider*>(control)) {
        const int way = below(10);
        if (way < 5) {
            const Qt::Key step = StepKeys[below(int(std::size(StepKeys)))];
            note(QStringLiteral("key %1 on %2").arg(int(step), 0, 16).arg(describe(control)));
            QTest::keyPress(control, step);
            if (alive) QTest::keyRelease(control, step);
        } else if (way < 8) {
            press(control, anywhereIn(control), Qt::LeftButton, false);
        } else {
            drag(control);
        }
    } else if (qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
               qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QTextEdit*>(control)) {
        type(control);
    } else {
        // A graph, a grid, a panel or a picture of the program's own, or a plain label.
        const int way = below(10);
        if (way < 5)
            press(control, anywhereIn(control), chance(10) ? Qt::RightButton : Qt::LeftButton, chance(10));
        else if (way < 9 || isOwnWidget(control))
            drag(control);
        else
            key(control);
    }
}

void RandomUser::press(QWidget* control, QPoint at, Qt::MouseButton button, bool twice) {
    note(QStringLiteral("%1%2 %3 at %4,%5")
             .arg(button == Qt::RightButton ? "right-" : "", twice ? "double-click" : "click", describe(control))
             .arg(at.x())
             .arg(at.y()));
    // Press and release apart: a window the press closes is not touched by the release.
    QPointer<QWidget> alive(control);
    QTest::mousePress(control, button, {}, at);
    releaseMouse(alive, button, at);
    if (twice && alive) doubleClick(control, button, {}, at);
}

void RandomUser::drag(QWidget* control) {
    QPointer<QWidget> alive(control);
    const QPoint from = anywhereIn(control);
    const QPoint to = anywhereIn(control);
    note(QStringLiteral("drag on %1 from %2,%3 to %4,%5").arg(describe(control)).arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y()));
    QTest::mousePress(control, Qt::LeftButton, {}, from);
    const int steps = 1 + below(4);
    for (int step = 1; step <= steps && alive; ++step)
        QTest::mouseMove(control, from + (to - from) * step / steps);
    releaseMouse(alive, Qt::LeftButton, to);
}

void RandomUser::key(QWidget* control) {
    QPointer<QWidget> alive(control);
    const Qt::Key pressed = Keys[below(int(std::size(Keys)))];
    const Qt::KeyboardModifiers modifiers = chance(10) ? Qt::ShiftModifier : chance(5) ? Qt::ControlModifier
                                                                                       : Qt::NoModifier;
    note(QStringLiteral("key %1 (modifiers %2) on %3").arg(int(pressed), 0, 16).arg(int(modifiers), 0, 16).arg(describe(control)));
    QTest::keyPress(control, pressed, modifiers);
    if (alive) QTest::keyRelease(control, pressed, modifiers);
}

void RandomUser::type(QWidget* control) {
    QPointer<QWidget> alive(control);
    press(control, control->rect().center(), Qt::LeftButton, false);
    QString text;
    for (int length = 1 + below(6); length > 0; --length)
        text += QLatin1Char(TypedCharacters[below(int(sizeof TypedCharacters) - 1)]);
    note(QStringLiteral("type \"%1\" into %2").arg(text, describe(control)));
    for (const QChar character : text) {
        if (!alive) return;
        QTest::keyPress(control, character.toLatin1());
        if (alive) QTest::keyRelease(control, character.toLatin1());
    }
    if (alive && chance(40)) {
        QTest::keyPress(control, Qt::Key_Return);
        if (alive) QTest::keyRelease(control, Qt::Key_Return);
    }
}

QWidget* windowIn(const std::vector<RegisteredWindow>& registry, const QString& name) {
    for (const RegisteredWindow& window : registry)
        if (name == QLatin1String(window.name)) return window.window();
    return nullptr;
}

bool shownIn(const std::vector<RegisteredWindow>& registry, const QString& name) {
    QWidget* window = windowIn(registry, name);
    return window && window->isVisible();
}

bool bringUp(const std::vector<RegisteredWindow>& registry, const QString& name, const std::function<void()>& open) {
    if (shownIn(registry, name)) return true;
    open();
    return processEventsUntil([&] { return shownIn(registry, name); });
}

void clickIfShown(QWidget* control) {
    if (control && control->isVisible()) QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

void clickInItsActiveWindow(QWidget* control) {
    if (!control || !control->isVisible()) return;
    activateAndWait(control->window());
    clickIfShown(control);
}

void openWith(const WindowOpeners& openers, const std::string& name) {
    const auto open = openers.find(name);
    if (open != openers.end())
        open->second();
    else
        ADD_FAILURE() << "no opener for " << name;
}

std::vector<std::string> windowsOpened(const WindowOpeners& openers) {
    std::vector<std::string> names;
    for (const auto& [name, open] : openers)
        names.push_back(name);
    return names;
}

QStringList ghostWindows(const std::vector<RegisteredWindow>& registry) {
    QStringList ghosts;
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (!shown->isVisible() || !qobject_cast<forms::Form*>(shown)) continue;
        bool held = false;
        for (const RegisteredWindow& window : registry)
            if (window.window() == shown) held = true;
        if (!held) ghosts.append(QString::fromLatin1(shown->metaObject()->className()));
    }
    return ghosts;
}

void runRandomUser(const QString& program, const RegisteredWindow& window,
                   const std::vector<RegisteredWindow>& registry, const std::function<void()>& open,
                   uint64_t seed, int actions, const QString& files, const DisplayRules& rules,
                   const RoundPlay& play) {
    fprintf(stderr, "random user in %s: seed %llu, %d actions (replay: RANDOM_USER_SEED=%llu --gtest_filter='*/%s')\n",
            window.name, static_cast<unsigned long long>(seed), actions, static_cast<unsigned long long>(seed),
            window.name);
    RandomUser user(seed, files);
    user.playTheSynthesizer(play.synthesizer);
    if (play.wirePaced) user.sendOnlyOnAFreeCable(play.synthesizerCableFree);
    user.goElsewhereWhile(play.elsewhereWhile, play.elsewhere);
    user.startTransfersNowAndThen(play.transferStarts);
    user.workNowAndThen(play.controls);
    if (play.controlsAsAModalWindowCloses) user.workControlsAsAModalWindowCloses();
    if (play.controlsAsAProcedureBegins) user.workControlsAsAProcedureBegins();
    user.checkAgainstTheSynthesizer(play.memory);
    user.checkWhatWindowsShow(program, [&registry](QWidget* shown) {
        for (const RegisteredWindow& entry : registry)
            if (entry.window() == shown) return QString::fromLatin1(entry.name);
        return QString::fromLatin1(shown->metaObject()->className());
    }, rules);
    user.failWhenIdle(QString::fromLatin1(window.name), IdleLimit);
    user.letTransfersRunNowAndThen();
    // scripts/random-user gives its windows a time to stop at, as seconds since 1970.
    if (const uint64_t deadline = environmentNumber("RANDOM_USER_DEADLINE", 0)) user.stopAt(qint64(deadline) * 1000);
    int done = 0;
    int goneAtOnce = 0; // openings in a row in which the window went before the user's first action
    for (int openings = 1; done < actions && !user.stopped(); ++openings) {
        const int taken = user.actIn(open, window.window, actions - done);
        if (!user.staleWindow().isEmpty()) {
            ADD_FAILURE() << qPrintable(user.staleWindow()) << "\n(in a run in " << window.name << ", seed " << seed
                          << ") after:\n"
                          << qPrintable(user.lastActions().join('\n'));
            return;
        }
        goneAtOnce = taken == 0 && user.windowCameUp() ? goneAtOnce + 1 : 0;
        if (taken == 0 && goneAtOnce > 0 && goneAtOnce <= OpeningsGoneAtOnce) {
            // It opened, and what came before the user's first action closed it (the synthesizer
            // reported a mode whose windows these are not): the user opens it again.
            user.noteAction(QStringLiteral("the window went before the first action in it"));
        } else if (taken == 0) {
            ADD_FAILURE() << window.name
                          << (user.windowCameUp() ? " went before the first action in it, openings in a row,"
                                                  : " did not open")
                          << " (opening " << openings << ", seed " << seed << ") after:\n"
                          << qPrintable(user.lastActions().join('\n'));
            return;
        }
        done += taken;
        processPendingEvents();
        EXPECT_EQ(ghostWindows(registry), QStringList{})
            << "seed " << seed << ", after:\n" << qPrintable(user.lastActions().join('\n'));
    }
    int last = user.actIn(open, window.window, 1);
    for (int again = 0; last == 0 && user.windowCameUp() && again < OpeningsGoneAtOnce; ++again) {
        user.noteAction(QStringLiteral("the window went before the first action in it"));
        last = user.actIn(open, window.window, 1);
    }
    // Every transfer the round started has ended, answered or timed out: the program says what the
    // synthesizer holds.
    if (user.staleWindow().isEmpty()) user.checkAgreementAtTheEnd(TransfersEndWithin);
    EXPECT_TRUE(user.staleWindow().isEmpty()) << qPrintable(user.staleWindow()) << "\n(in a run in " << window.name << ", seed " << seed << ") after:\n"
                                             << qPrintable(user.lastActions().join('\n'));
    EXPECT_EQ(last, 1) << window.name << " no longer opens (seed " << seed << ") after:\n"
                       << qPrintable(user.lastActions().join('\n'));
    // A window that shows what the synthesizer holds compares something in every round.
    const bool comparedNothing = play.memory.compare && play.memory.nothingToCompare.isEmpty() &&
                                 user.checksAgainstTheSynthesizer() == 0;
    EXPECT_FALSE(comparedNothing) << window.name << " compared nothing against the synthesizer (seed " << seed
                                  << ")";
    // scripts/random-user reads this line for its round's report.
    fprintf(
        stderr,
        "random user in %s: %d actions taken, %d messages of the synthesizer's own (%d under a modal window "
        "or "
        "menu), %d checks of what the windows show; %s, %d transfers started, %d overlaps, %d checks against "
        "the synthesizer, %d of them while a transfer ran%s\n",
        window.name, done + last, user.synthesizerMessages(), user.synthesizerMessagesUnderAModalWindow(),
        user.checksOfWhatWindowsShow(), play.wirePaced ? "wire pace" : "at once", user.transfersStarted(),
        user.overlaps(), user.checksAgainstTheSynthesizer(), user.checksAgainstTheSynthesizerWhileATransferRan(),
        comparedNothing ? "; it compared nothing against the synthesizer" : "");
    if (play.elsewhere)
        fprintf(stderr, "random user in %s: %d steps in other windows while it ran something by itself\n",
                window.name, user.stepsElsewhere());
    if (!play.controls.empty())
        fprintf(stderr,
                "random user in %s: %d controls of other windows worked, %d of them as the window closed, %d as a "
                "procedure under way began\n",
                window.name, user.controlsWorked(), user.controlsAsAModalWindowClosed(),
                user.controlsAsAProcedureBegan());
    const auto names = [](const std::set<QString>& windows) {
        return QStringList(windows.begin(), windows.end()).join(QLatin1Char(' ')).toLocal8Bit();
    };
    fprintf(stderr, "random user in %s: windows checked: %s\n", window.name, names(user.windowsChecked()).constData());
    fprintf(stderr, "random user in %s: windows left out, no display routine yet: %s\n", window.name,
            names(user.windowsLeftOut()).constData());
    for (const QString& leftOut : play.memory.leftOut)
        fprintf(stderr, "random user in %s: left out of the check against the synthesizer: %s\n", window.name,
                qPrintable(leftOut));
    if (!play.memory.nothingToCompare.isEmpty())
        fprintf(stderr, "random user in %s: left out of the check against the synthesizer: a round of %s that compared "
                "nothing passes: %s\n", window.name, window.name, qPrintable(play.memory.nothingToCompare));
}

RandomUserSession::RandomUserSession(QString program, forms::MessagePresenter messages, DisplayRules rules)
    : m_program(std::move(program)), m_rules(std::move(rules)) {
    EXPECT_TRUE(m_files.isValid());
    m_scriptedMessages = forms::setMessagePresenter(std::move(messages));
    m_scriptedFiles = forms::setFileDialogPresenter({});
    printing::installPrinter(printing::pdfPrinter(QDir(files()).filePath(QStringLiteral("printed.pdf"))));
}

RandomUserSession::~RandomUserSession() {
    forms::setMessagePresenter(m_scriptedMessages);
    forms::setFileDialogPresenter(m_scriptedFiles);
    printing::installPrinter(nullptr);
}

void RandomUserSession::offerFilesOf(const QString& folder, const QStringList& patterns) {
    for (const QString& name : QDir(folder).entryList(patterns, QDir::Files))
        QFile::copy(QDir(folder).filePath(name), QDir(files()).filePath(name));
}

void RandomUserSession::offerFile(const QString& name, const QByteArray& content) {
    QFile file(QDir(files()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(name);
    file.write(content);
}

void RandomUserSession::offerEmptyFiles(const QStringList& kinds) {
    for (const QString& kind : kinds)
        offerFile(QStringLiteral("empty.") + kind, {});
}

void RandomUserSession::run(const std::string& name, const std::vector<RegisteredWindow>& registry,
                            const WindowOpeners& openers, double share) {
    // A few hundred actions a window under the sanitizers keep CI to a few seconds a window; the
    // long runs of scripts/random-user give each window thousands.
    replay(name, registry, openers, roundSeed(name),
           std::max(1, int(share * randomUserActions(actionsForThisBuild(250, 100)))));
}

void RandomUserSession::replay(const std::string& name, const std::vector<RegisteredWindow>& registry,
                               const WindowOpeners& openers, uint64_t seed, int actions) {
    const auto window = std::find_if(registry.begin(), registry.end(),
                                     [&](const RegisteredWindow& entry) { return name == entry.name; });
    const auto open = openers.find(name);
    ASSERT_TRUE(window != registry.end() && open != openers.end()) << "no window " << name;
    runRandomUser(m_program, *window, registry, open->second, seed, actions, files(), m_rules, m_play);
}

uint64_t roundSeed(const std::string& name) {
    return randomUserSeed(seedForWindow(QString::fromStdString(name)));
}

bool wirePacedRound(uint64_t seed) {
    return seed % 2 == 1;
}

int roundModel(uint64_t seed, int models) {
    return models <= 1 ? 0 : int(seed / 2 % uint64_t(models));
}

} // namespace testsupport
