#pragma once

#include <QString>
#include <functional>

namespace forms {

enum class Buttons { Ok, OkCancel, YesNo };
enum class Icon { None, Information, Warning, Critical, Question };
// Unanswered: a question closed with none of its buttons (see MessageRequest::closesUnanswered).
enum class Answer { Ok, Cancel, Yes, No, Unanswered };

struct MessageRequest {
    QString text;
    QString title; // the window caption as shown
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer defaultAnswer = Answer::Ok;
    // Escape or the close box closes the question with neither of its answers (Answer::Unanswered);
    // otherwise they answer "No" (Cancel for OK/Cancel).
    bool closesUnanswered = false;
};

using MessagePresenter = std::function<Answer(const MessageRequest&)>;

// The one way every window shows a modal message or question and waits for the answer. A plain
// message (OK only) that is the same as one whose window is still up is not shown again: it is
// answered OK at once. A plain message asked while a MIDI input's handler runs is answered OK at
// once and shown after the handling has returned (afterInputHandling).
Answer showMessageBox(const MessageRequest& request);

// The program installs its own message window here; tests install a responder that records
// the request and answers at once. Returns the presenter it replaces. An empty presenter
// restores the plain toolkit message box.
MessagePresenter setMessagePresenter(MessagePresenter presenter);

} // namespace forms
