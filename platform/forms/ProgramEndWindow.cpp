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

ProgramEndWindow::ProgramEndWindow() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("ProgramEndWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QCoreApplication::applicationName());
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Sending = new QLabel(this);
    BytesLeft = new QLabel(this);
    for (QLabel* label : {Sending, BytesLeft}) {
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(280);
        layout->addWidget(label);
    }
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
