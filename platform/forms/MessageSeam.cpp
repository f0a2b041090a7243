#include "platform/forms/MessageSeam.h"

#include "platform/forms/ActivationTracker.h"
#include "platform/forms/Form.h"
#include "platform/forms/InnerEventLoop.h"
#include "platform/forms/InputHandling.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace forms {

namespace {

QMessageBox::StandardButton buttonOf(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Unanswered:
        break;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon iconOf(Icon icon) {
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The answer a window closed without a button gives: the question's "no", or none.
Answer escapeAnswer(const MessageRequest& request) {
    if (request.closesUnanswered && request.buttons != Buttons::Ok) return Answer::Unanswered;
    switch (request.buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
        return Answer::No;
    }
    return Answer::Ok;
}

// The toolkit's box, which Escape and the close box may close with no button pressed.
class QuestionBox : public QMessageBox {
public:
    QuestionBox(const MessageRequest& request, QWidget* owner)
        : QMessageBox(iconOf(request.icon), request.title, request.text, QMessageBox::NoButton, owner),
          m_closesUnanswered(request.closesUnanswered) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (m_closesUnanswered && event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (m_closesUnanswered)
            QDialog::closeEvent(event);
        else
            QMessageBox::closeEvent(event);
    }

private:
    bool m_closesUnanswered;
};

Answer toolkitMessageBox(const MessageRequest& request) {
    // Owned by the window it is shown over. That window waits for the box if it is unloaded
    // meanwhile; should it go all the same (the program ending), the box goes with it and the
    // answer is the one a box closed without a button gives.
    QPointer<QMessageBox> box = new QuestionBox(request, dialogOwner());
    switch (request.buttons) {
    case Buttons::Ok:
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    if (QAbstractButton* preferred = box->button(buttonOf(request.defaultAnswer)))
        box->setDefaultButton(qobject_cast<QPushButton*>(preferred));
    box->setEscapeButton(box->button(buttonOf(escapeAnswer(request))));
    box->exec();
    if (!box) return escapeAnswer(request);
    const QMessageBox::StandardButton pressed = box->standardButton(box->clickedButton());
    delete box.data();
    switch (pressed) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return escapeAnswer(request);
    }
}

MessagePresenter& presenter() {
    static MessagePresenter current;
    return current;
}

// The plain messages (OK only) whose windows are up now, each over the one before.
std::vector<MessageRequest>& messagesUp() {
    static std::vector<MessageRequest> up;
    return up;
}

bool sameMessage(const MessageRequest& a, const MessageRequest& b) {
    return a.buttons == b.buttons && a.icon == b.icon && a.text == b.text && a.title == b.title;
}

// The plain messages asked while an input's handler ran, still to be shown once it has returned.
std::vector<MessageRequest>& messagesToShow() {
    static std::vector<MessageRequest> waiting;
    return waiting;
}

bool isAmong(const std::vector<MessageRequest>& messages, const MessageRequest& request) {
    return std::any_of(messages.cbegin(), messages.cend(),
                       [&](const MessageRequest& shown) { return sameMessage(shown, request); });
}

} // namespace

Answer showMessageBox(const MessageRequest& request) {
    std::vector<MessageRequest>& up = messagesUp();
    const bool plain = request.buttons == Buttons::Ok;
    // What a message from the synthesizer has to say is said once its handling has returned, in
    // the order the messages came; nothing waits for the click.
    if (plain && InputHandling::running()) {
        if (isAmong(up, request) || isAmong(messagesToShow(), request)) return Answer::Ok;
        messagesToShow().push_back(request);
        afterInputHandling([request] {
            std::vector<MessageRequest>& waiting = messagesToShow();
            waiting.erase(std::find_if(waiting.begin(), waiting.end(),
                                       [&](const MessageRequest& shown) { return sameMessage(shown, request); }));
            showMessageBox(request);
        });
        return Answer::Ok;
    }
    // The same message again while its window is up says nothing new: a flood of one failure
    // (a loop sending error replies, a port failing over and over), which arrives while the first
    // window waits for its click, is that one window, not thousands stacked over it. A question is
    // always asked.
    if (plain && isAmong(up, request)) return Answer::Ok;
    // A copy: the presenter may install another one while its window is up.
    const MessagePresenter current = presenter();
    const InnerEventLoop inner;
    if (plain) up.push_back(request);
    const Answer answer = current ? current(request) : toolkitMessageBox(request);
    if (plain) up.pop_back();
    return answer;
}

MessagePresenter setMessagePresenter(MessagePresenter replacement) {
    MessagePresenter previous = std::move(presenter());
    presenter() = std::move(replacement);
    return previous;
}

} // namespace forms
