#include "platform/forms/OutputWaitWindow.h"

#include "platform/forms/MessageWindow.h"
#include "platform/forms/ProgramEnd.h"
#include "platform/forms/ProgramEndWindow.h"
#include "platform/midi/MidiPorts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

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

// Waits up to `micros` for message `held` to have left (or been dropped) without a window; the
// user's input waits meanwhile and acts once the wait is over. True once it has.
int& unseenWaitsRunning() {
    static int running = 0;
    return running;
}

bool waitUnseen(MidiioLib::MIDIOutput& output, MidiioLib::MIDIOutput::MessageNumber held, int64_t micros) {
    QEventLoop loop;
    const auto settled = [&loop] { loop.quit(); };
    output.whenLeft(held, &loop, settled, settled);
    if (output.isSettled(held)) return true;
    QTimer::singleShot(int((micros + 999) / 1000), Qt::PreciseTimer, &loop, settled);
    ++unseenWaitsRunning();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    --unseenWaitsRunning();
    return output.isSettled(held);
}

} // namespace

bool anUnseenOutputWaitHoldsInput() {
    return unseenWaitsRunning() > 0;
}

bool waitUntilOutputHasSent(MidiioLib::MIDIOutput& output, const QString& synthesizer) {
    if (!output.holdsMessages()) return true;
    const MidiioLib::MIDIOutput::MessageNumber held = output.lastMessageNumber();
    const int64_t scheduled = output.microsUntilAllLeft();
    if (scheduled <= OutputWaitUnseenMicros && waitUnseen(output, held, scheduled + OutputWaitUnseenMicros))
        return true;
    OutputWaitWindow window(output, synthesizer);
    // Dropped meanwhile (the device failed) is as final as sent: the output holds it no longer.
    const auto settled = [&window] { window.accept(); };
    output.whenLeft(held, &window, settled, settled);
    if (output.isSettled(held)) return true;
    window.adjustSize();
    centreFrameOnScreen(&window);
    return window.exec() == QDialog::Accepted;
}

} // namespace forms
