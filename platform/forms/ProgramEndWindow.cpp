#include "platform/forms/ProgramEndWindow.h"

#include "platform/forms/MessageWindow.h"
#include "platform/forms/ProgramEnd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace forms {

namespace {
QPointer<ProgramEndWindow>& shownEndWindow() {
    static QPointer<ProgramEndWindow> window;
    return window;
}
} // namespace

SendingLines addSendingLines(QWidget* window) {
    auto* layout = new QVBoxLayout(window);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SendingLines lines{layout, new QLabel(window), new QLabel(window)};
    for (QLabel* label : {lines.sending, lines.bytesLeft}) {
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(280);
        layout->addWidget(label);
    }
    return lines;
}

ProgramEndWindow::ProgramEndWindow() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("ProgramEndWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // While a procedure under way keeps the windows up, the user starts nothing more in them.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QCoreApplication::applicationName());
    const SendingLines lines = addSendingLines(this);
    Sending = lines.sending;
    BytesLeft = lines.bytesLeft;
    shownEndWindow() = this;
}

void ProgramEndWindow::showProgress(const QString& synthesizer, std::optional<int64_t> micros) {
    Sending->setText(micros ? sendingText(synthesizer, *micros) : awaitingText(synthesizer));
    BytesLeft->setText(micros ? bytesLeftText(*micros) : QString());
    BytesLeft->setVisible(bool(micros));
    if (isVisible()) return;
    adjustSize();
    centreFrameOnScreen(this);
    show();
}

void ProgramEndWindow::finish() {
    m_finished = true;
    close();
}

ProgramEndWindow* ProgramEndWindow::shown() {
    ProgramEndWindow* window = shownEndWindow();
    return window && window->isVisible() ? window : nullptr;
}

void ProgramEndWindow::closeEvent(QCloseEvent* event) {
    // A dump stopped half way leaves the synthesizer with part of it: only the end closes this.
    if (!m_finished) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ProgramEndWindow::keyPressEvent(QKeyEvent* event) {
    // Escape, Return: nothing to answer and nothing to stop.
    event->accept();
}

} // namespace forms
