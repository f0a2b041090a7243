#include "platform/forms/OutputWaitWindow.h"

#include "platform/forms/MessageWindow.h"
#include "platform/forms/ProgramEnd.h"
#include "platform/forms/ProgramEndWindow.h"
#include "platform/midi/MidiPorts.h"
#include "platform/midi/ProceduresUnderWay.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <utility>

#include <QWidget>

namespace forms {

namespace {

// How often the window counts down what still goes out.
constexpr int OutputWaitLooksAgainMilliseconds = 100;
// A wait the output's schedule ends within this shows no window, which would only flash up (the All
// Notes Off a port control sends itself is on the cable for 15 ms). Should such a wait outlast its
// schedule by as much again (a device that stalls), its window shows then.
constexpr int64_t OutputWaitUnseenMicros = 250'000;

QPointer<OutputWaitWindow>& shownWaitWindow() {
    static QPointer<OutputWaitWindow> window;
    return window;
}

} // namespace

OutputWaitWindow::OutputWaitWindow(MidiioLib::MIDIOutput& output, const QString& synthesizer)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_output(output),
      m_synthesizer(synthesizer), m_look(new QTimer(this)) {
    setObjectName(QStringLiteral("OutputWaitWindow"));
    setWindowTitle(QCoreApplication::applicationName());
    setModal(true);
    const SendingLines lines = addSendingLines(this);
    Sending = lines.sending;
    BytesLeft = lines.bytesLeft;
    KeepPort = new QPushButton(KeepPortText, this);
    KeepPort->setAutoDefault(false);
    lines.layout->addWidget(KeepPort);
    connect(KeepPort, &QPushButton::clicked, this, &QDialog::reject);
    m_look->setInterval(OutputWaitLooksAgainMilliseconds);
    connect(m_look, &QTimer::timeout, this, [this] { showProgress(); });
    m_look->start();
    showProgress();
    shownWaitWindow() = this;
}

OutputWaitWindow* OutputWaitWindow::shown() {
    OutputWaitWindow* window = shownWaitWindow();
    return window && window->isVisible() && window->seen() ? window : nullptr;
}

void OutputWaitWindow::showModal(bool seen) {
    m_seen = seen;
    setWindowOpacity(seen ? 1.0 : 0.0);
    adjustSize();
    centreFrameOnScreen(this);
    show();
}

void OutputWaitWindow::reveal() {
    m_seen = true;
    setWindowOpacity(1.0);
}

void OutputWaitWindow::keyPressEvent(QKeyEvent* event) {
    // Out of sight it takes no key of the user's (Escape would give a wait up that nobody saw).
    if (!m_seen) return;
    QDialog::keyPressEvent(event);
}

void OutputWaitWindow::showProgress() {
    const int64_t micros = m_output.microsUntilAllLeft();
    Sending->setText(sendingText(m_synthesizer, micros));
    BytesLeft->setText(bytesLeftText(micros));
}

namespace {

// What a port control waits for: everything the output holds, what it held at the press and what
// it is handed meanwhile (the last messages of a procedure under way, a timer's message), so that the
// control, acting, finds the output empty and loses nothing of it.
class OutputSettling {
public:
    explicit OutputSettling(MidiioLib::MIDIOutput& output) : m_output(output) {}
    bool settled() {
        return !MidiioLib::aProcedureIsUnderWay() && m_output.isSettled(m_output.lastMessageNumber());
    }
    // Runs `look` whenever the answer may have changed: a message left, or (a procedure's steps
    // come on timers of their own) a moment passed.
    void watch(QObject* context, const std::function<void()>& look) {
        QObject::connect(&m_output, &MidiioLib::MIDIOutput::messagesLeft, context, look);
        auto* again = new QTimer(context);
        again->setTimerType(Qt::PreciseTimer);
        QObject::connect(again, &QTimer::timeout, context, look);
        again->start(ProcedureLooksAgainMilliseconds);
    }

private:
    static constexpr int ProcedureLooksAgainMilliseconds = 5;
    MidiioLib::MIDIOutput& m_output;
};

// One port control's wait: the window, the controls held meanwhile, and what runs at its end.
class PortControlWait : public QObject {
public:
    PortControlWait(MidiioLib::MIDIOutput& output, std::function<void()> act, std::function<void()> gaveUp,
                    const QList<QWidget*>& controls)
        : QObject(QCoreApplication::instance()), m_output(&output), m_settling(output), m_act(std::move(act)),
          m_gaveUp(std::move(gaveUp)) {
        for (QWidget* control : controls) {
            if (!control) continue;
            m_controls.append({control, control->isEnabled()});
            control->setEnabled(false);
        }
    }

    bool settled() { return m_settling.settled(); }

    void start(const QString& synthesizer) {
        m_window = new OutputWaitWindow(*m_output, synthesizer);
        // Given up by its button, Escape or the window system: the port stays as it was.
        connect(m_window, &QDialog::rejected, this, [this] { end(false); });
        m_settling.watch(this, [this] {
            if (!m_output) return end(false);
            if (settled()) end(true);
        });
        const int64_t scheduled = m_output->microsUntilAllLeft();
        const bool unseen = scheduled <= OutputWaitUnseenMicros;
        m_window->showModal(!unseen);
        if (unseen) revealWhenStalled(int((scheduled + OutputWaitUnseenMicros + 999) / 1000));
    }

    bool unseen() const { return m_window && !m_window->seen(); }

    // The window shows once the wait outlasts the output's schedule by the unseen span, and something
    // still goes out by that schedule (a device that stalls, a procedure under way): a report of a
    // departure that is only late (a loaded machine) keeps it out of sight a while longer.
    void revealWhenStalled(int milliseconds, int lateLooks = 0) {
        constexpr int LateReportLooks = 20;
        constexpr int LateReportLookMilliseconds = 50;
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, m_window, [this, lateLooks] {
            const bool stillSending = m_output && m_output->microsUntilAllLeft() > 0;
            if (stillSending || MidiioLib::aProcedureIsUnderWay() || lateLooks >= LateReportLooks)
                return m_window->reveal();
            revealWhenStalled(LateReportLookMilliseconds, lateLooks + 1);
        });
    }

    // The wait is over: the controls get their state back, the window goes, and then the control
    // acts or gives up (either may start another wait).
    void end(bool acts) {
        if (m_over) return;
        m_over = true;
        for (const auto& [control, enabled] : m_controls)
            if (control) control->setEnabled(enabled);
        if (m_window) {
            m_window->hide();
            m_window->deleteLater();
        }
        deleteLater();
        const std::function<void()> then = acts ? std::move(m_act) : std::move(m_gaveUp);
        running() = nullptr;
        if (then) then();
    }

    static QPointer<PortControlWait>& running() {
        static QPointer<PortControlWait> wait;
        return wait;
    }

private:
    QPointer<MidiioLib::MIDIOutput> m_output;
    OutputSettling m_settling;
    std::function<void()> m_act;
    std::function<void()> m_gaveUp;
    QList<std::pair<QPointer<QWidget>, bool>> m_controls;
    QPointer<OutputWaitWindow> m_window;
    bool m_over = false;
};

} // namespace

void whenOutputHasSent(MidiioLib::MIDIOutput& output, const QString& synthesizer, std::function<void()> act,
                       std::function<void()> gaveUp, const QList<QWidget*>& controls) {
    if (PortControlWait::running()) {
        if (gaveUp) gaveUp();
        return;
    }
    auto* wait = new PortControlWait(output, std::move(act), std::move(gaveUp), controls);
    if (wait->settled()) return wait->end(true);
    PortControlWait::running() = wait;
    wait->start(synthesizer);
}

bool aPortControlWaits() {
    return PortControlWait::running() != nullptr;
}

bool anUnseenOutputWaitHoldsInput() {
    return PortControlWait::running() && PortControlWait::running()->unseen();
}

void giveUpThePortControlWait() {
    if (PortControlWait* wait = PortControlWait::running()) wait->end(false);
}

} // namespace forms
