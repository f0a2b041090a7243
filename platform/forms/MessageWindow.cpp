#include "platform/forms/MessageWindow.h"

#include "platform/forms/ActivationTracker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace forms {

namespace {

// A key held down since before a message came up repeats into it once it has the focus: a Return
// held while the program starts would answer every start message the moment it shows, unread.
// Its repeats are no answer; a press of the user's own still is. The window system repeats a key
// as a release and a press of the same moment; the toolkit marks such a press as a repeat only
// when both were queued together, which a busy machine does not always do.
class HeldKeyRepeats : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        Q_UNUSED(watched);
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (!answersTheMessage(key.key())) return false;
        if (type == QEvent::KeyRelease) {
            m_released = {key.key(), key.timestamp()};
            return false;
        }
        const bool releasedThisMoment =
            key.timestamp() != 0 && m_released == std::pair<int, quint64>{key.key(), key.timestamp()};
        return key.isAutoRepeat() || releasedThisMoment;
    }

private:
    static bool answersTheMessage(int key) {
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    }

    std::pair<int, quint64> m_released{0, 0};
};

} // namespace

MessageWindowForm::MessageWindowForm() {
    ActivationTracker::markAsMessageWindow(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Label = new QLabel(central);
    Label->setAlignment(Qt::AlignCenter);
    Label->setWordWrap(true);
    Label->setMinimumWidth(300);
    layout->addWidget(Label);
    cmdOK = new QPushButton("OK", central);
    cmdOK->setAutoDefault(true);
    cmdOK->setDefault(true);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    cmdOK->installEventFilter(new HeldKeyRepeats(cmdOK));
    setCentralWidget(central);
    // "OK" unloads the window, so the next message starts again from a fresh window.
    connect(cmdOK, &QPushButton::clicked, this, [this] { unloadForm(); });
}

void MessageWindowForm::onActivate() {
    QApplication::beep();
    cmdOK->setFocus();
}

Answer askFallback(const MessagePresenter& fallback, const MessageRequest& request) {
    if (fallback) return fallback(request);
    // The toolkit's box is what the seam shows without a presenter.
    MessagePresenter self = setMessagePresenter({});
    const Answer answer = showMessageBox(request);
    setMessagePresenter(self);
    return answer;
}

} // namespace forms
