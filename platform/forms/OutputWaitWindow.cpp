#include "platform/forms/OutputWaitWindow.h"

#include "platform/forms/MessageWindow.h"
#include "platform/forms/ProgramEnd.h"
#include "platform/forms/ProgramEndWindow.h"
#include "platform/midi/MidiPorts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace forms {

namespace {

// How often the window counts down what still goes out.
constexpr int OutputWaitLooksAgainMilliseconds = 100;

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

bool waitUntilOutputHasSent(MidiioLib::MIDIOutput& output, const QString& synthesizer) {
    if (!output.holdsMessages()) return true;
    const MidiioLib::MIDIOutput::MessageNumber held = output.lastMessageNumber();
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
