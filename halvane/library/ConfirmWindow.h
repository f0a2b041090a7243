#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/MessageSeam.h"

#include <QString>
#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace halvane {

// The confirm window: a centred question with "OK" (the default) and "Cancel". The button pressed
// is left in ConfirmDialogResult (1 "OK", 0 "Cancel"). It has a fixed border and no close box, so
// it ends only by its buttons; it beeps as it comes up.
class MsOK : public forms::Form {
    Q_OBJECT
public:
    MsOK();

    QLabel* label;
    std::array<QPushButton*, 2> cmdOK; // 0 "Cancel", 1 "OK"

    void onActivate() override;
    void cmdOK_Click(int index);

    // Whether a button ended the last showing.
    bool answered() const { return m_answered; }
    void prepare(const QString& caption, const QString& text);

private:
    bool m_answered = false;
};

// The confirm window as a presenter of the message seam: OK/Cancel questions show in it; anything
// else, and a question that comes while it is up, goes to `fallback`.
forms::MessagePresenter confirmWindowPresenter(forms::MessagePresenter fallback);

// Asks `text` under `caption` with "OK" and "Cancel" through the message seam and leaves the
// answer in ConfirmDialogResult (1 "OK", 0 "Cancel"), which it also gives back.
int X3Confirm(const QString& caption, const QString& text);

// The libraries' question before their contents are replaced: "Save? " and the window's caption,
// with a line break between them when `lineBreak`, under the confirm caption. "OK" runs `save`,
// which tells whether the library was written. True when the caller's command may go on: after
// "Cancel" (the changes are given up) and after a save that wrote the library. A save that failed
// or was cancelled stops the command, so the library it would replace is still there.
bool X3AskToSaveLibrary(const QString& confirmCaption, const QString& windowCaption, bool lineBreak,
                        const std::function<bool()>& save);

} // namespace halvane
