#include "platform/forms/OutputWaitWindow.h"

#include "platform/forms/MessageWindow.h"
#include "platform/forms/ProgramEnd.h"
#include "platform/forms/ProgramEndWindow.h"
#include "platform/midi/MidiPorts.h"
#include "platform/midi/ProceduresUnderWay.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <utility>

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
    return window && window->isVisible() ? window : nullptr;
}

void OutputWaitWindow::showProgress() {
    const int64_t micros = m_output.microsUntilAllLeft();
    Sending->setText(sendingText(m_synthesizer, micros));
    BytesLeft->setText(bytesLeftText(micros));
}

namespace {

// What a port control waits for: the messages the output held at the press and, while a procedure is
// under way that will still hand messages to it, those too, up to its last.
class OutputSettling {
public:
    explicit OutputSettling(MidiioLib::MIDIOutput& output) : m_output(output), m_held(output.lastMessageNumber()) {}
    bool settled() {
        if (MidiioLib::aProcedureIsUnderWay()) {
            m_procedureSeen = true;
            return false;
        }
        // The procedure has handed over its last message: the wait covers it.
        if (std::exchange(m_procedureSeen, false)) m_held = m_output.lastMessageNumber();
        return m_output.isSettled(m_held);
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
    MidiioLib::MIDIOutput::MessageNumber m_held;
    bool m_procedureSeen = false;
};

int& unseenWaitsRunning() {
    static int running = 0;
    return running;
}

// Waits up to `micros` for `settling` without a window; the user's input waits meanwhile and acts
// once the wait is over. True once it has settled.
bool waitUnseen(OutputSettling& settling, int64_t micros) {
    if (settling.settled()) return true;
    QEventLoop loop;
    const auto look = [&loop, &settling] {
        if (settling.settled()) loop.quit();
    };
    settling.watch(&loop, look);
    QTimer::singleShot(int((micros + 999) / 1000), Qt::PreciseTimer, &loop, [&loop] { loop.quit(); });
    ++unseenWaitsRunning();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    --unseenWaitsRunning();
    return settling.settled();
}

} // namespace

bool anUnseenOutputWaitHoldsInput() {
    return unseenWaitsRunning() > 0;
}

bool waitUntilOutputHasSent(MidiioLib::MIDIOutput& output, const QString& synthesizer) {
    OutputSettling settling(output);
    if (settling.settled()) return true;
    const int64_t scheduled = output.microsUntilAllLeft();
    if (scheduled <= OutputWaitUnseenMicros && waitUnseen(settling, scheduled + OutputWaitUnseenMicros)) return true;
    OutputWaitWindow window(output, synthesizer);
    // Dropped meanwhile (the device failed) is as final as sent: the output holds it no longer.
    settling.watch(&window, [&window, &settling] {
        if (settling.settled()) window.accept();
    });
    if (settling.settled()) return true;
    window.adjustSize();
    centreFrameOnScreen(&window);
    return window.exec() == QDialog::Accepted;
}

} // namespace forms
