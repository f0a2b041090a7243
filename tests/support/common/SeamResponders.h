#pragma once

#include "platform/forms/FileDialogSeam.h"
#include "platform/forms/MessageSeam.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Scripted users in front of the message windows and file dialogs: they record what
// the program showed and answer at once, so a test never blocks on a modal window. Each one
// is installed for its scope and puts the previous presenter back when it ends.
namespace testsupport {

class ScopedMessageResponder {
public:
    ScopedMessageResponder();
    ~ScopedMessageResponder();
    ScopedMessageResponder(const ScopedMessageResponder&) = delete;
    ScopedMessageResponder& operator=(const ScopedMessageResponder&) = delete;

    // Answers given in turn; when none is left, the request's default button (Yes for a
    // Yes/No question whose default is no button of it).
    void queueAnswer(forms::Answer answer) { answers.push_back(answer); }
    // Runs while the message is "up", before it is answered (e.g. to check the program's state).
    std::function<void(const forms::MessageRequest&)> onShown;

    // The texts shown, in order.
    QStringList texts() const;

    std::vector<forms::MessageRequest> requests;
    std::deque<forms::Answer> answers;

private:
    forms::MessagePresenter m_previous;
};

class ScopedFileDialogResponder {
public:
    ScopedFileDialogResponder();
    ~ScopedFileDialogResponder();
    ScopedFileDialogResponder(const ScopedFileDialogResponder&) = delete;
    ScopedFileDialogResponder& operator=(const ScopedFileDialogResponder&) = delete;

    // Chooses `path` in the next dialog (the default extension is added as for a typed name).
    void queueChoice(const QString& path) { choices.push_back(path); }
    // Cancels the next dialog; so does every dialog once the queue is empty.
    void queueCancel() { choices.push_back(std::nullopt); }
    // Answers the next showings, before any queued choice, as a user who types these names in turn
    // into the name box and presses Save (or Open): a name without folder is in the dialog's start
    // folder, and a null name leaves the name box as the dialog shows it.
    void queueTyped(const QStringList& names) { typed.insert(typed.end(), names.begin(), names.end()); }
    // Runs while the dialog is "up", before it is answered (e.g. to let time pass behind it).
    std::function<void(const forms::FileDialogRequest&)> onShown;

    std::vector<forms::FileDialogRequest> requests;
    std::deque<std::optional<QString>> choices;
    std::deque<QString> typed;

private:
    forms::FileDialogPresenter m_previous;
};

// The answer a message window gives when the user just presses Enter.
forms::Answer defaultAnswerOf(const forms::MessageRequest& request);

} // namespace testsupport
