#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <optional>

namespace forms {

struct FontDialogRequest {
    QString title;
    QFont initial; // the font the window has now
};

// The font chosen, or nothing on Cancel.
using FontDialogPresenter = std::function<std::optional<QFont>(const FontDialogRequest&)>;

// The one way every window lets the user choose a font.
std::optional<QFont> chooseFont(const FontDialogRequest& request);

// Tests install a responder; an empty presenter restores the toolkit's font dialog. Returns the
// presenter it replaces.
FontDialogPresenter setFontDialogPresenter(FontDialogPresenter presenter);

} // namespace forms
