/*
 * Stands in for the user at message windows and file dialogs. Each constructor installs a lambda
 * as presenter and keeps the one it replaced, and the destructor puts that one back, so nested
 * responders must end in the reverse order of their making. A request is recorded first, then
 * onShown runs, then the answer is picked, so onShown can still queue the answer to the request it
 * is looking at.
 */
#include "support/common/SeamResponders.h"

#include <QDir>
#include <QStringList>

namespace testsupport {

// A default that is not among the window's buttons falls back to the accepting one: No in an
// OkCancel window gives Ok, Cancel in a YesNo window gives Yes.
forms::Answer defaultAnswerOf(const forms::MessageRequest& request) {
    using forms::Answer;
    switch (request.buttons) {
    case forms::Buttons::Ok:
        return Answer::Ok;
    case forms::Buttons::OkCancel:
        return request.defaultAnswer == Answer::Cancel ? Answer::Cancel : Answer::Ok;
    case forms::Buttons::YesNo:
        return request.defaultAnswer == Answer::No ? Answer::No : Answer::Yes;
    }
    return Answer::Ok;
}

ScopedMessageResponder::ScopedMessageResponder() {
    // The lambda keeps `this`, so the responder must stay at its address while installed.
    m_previous = forms::setMessagePresenter([this](const forms::MessageRequest& request) {
        requests.push_back(request);
        if (onShown) onShown(request);
        if (answers.empty()) return defaultAnswerOf(request);
        const forms::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

ScopedMessageResponder::~ScopedMessageResponder() {
    forms::setMessagePresenter(std::move(m_previous));
}

QStringList ScopedMessageResponder::texts() const {
    QStringList result;
    for (const auto& request : requests)
        result << request.text;
    return result;
}

ScopedFileDialogResponder::ScopedFileDialogResponder() {
    m_previous = forms::setFileDialogPresenter([this](const forms::FileDialogRequest& request) {
        requests.push_back(request);
        if (onShown) onShown(request);
        if (!typed.empty()) {
            // Null and empty differ here. With start folder /a and proposed name b.txt, a null
            // entry gives /a/b.txt, while an empty one clears the box and gives /a/. An absolute
            // name is returned without the start folder.
            const QString name = typed.front().isNull() ? request.fileName : typed.front();
            typed.pop_front();
            // An empty name box names no file: the start folder, ending in its slash.
            return std::optional<QString>(name.isEmpty() ? request.initialDir + QLatin1Char('/')
                                                         : QDir(request.initialDir).filePath(name));
        }
        if (choices.empty()) return std::optional<QString>();
        std::optional<QString> choice = choices.front();
        choices.pop_front();
        return choice;
    });
}

ScopedFileDialogResponder::~ScopedFileDialogResponder() {
    forms::setFileDialogPresenter(std::move(m_previous));
}

} // namespace testsupport
