/*
 * Answers font requests through the installed presenter, or the toolkit's dialog while none is
 * installed.
 */
#include "platform/forms/FontDialogSeam.h"

#include "platform/forms/InnerEventLoop.h"

#include <QApplication>
#include <QFontDialog>

namespace forms {

namespace {

FontDialogPresenter& fontDialogPresenter() {
    static FontDialogPresenter current;
    return current;
}

std::optional<QFont> toolkitFontDialog(const FontDialogRequest& request) {
    bool chosen = false;
    const QFont font =
        QFontDialog::getFont(&chosen, request.initial, QApplication::activeWindow(), request.title);
    // On Cancel getFont returns the initial font, so only the flag tells the two apart.
    if (!chosen) return std::nullopt;
    return font;
}

} // namespace

std::optional<QFont> chooseFont(const FontDialogRequest& request) {
    // Keeps a window unloaded during the dialog alive until the asking handler returns.
    const InnerEventLoop inner;
    return fontDialogPresenter() ? fontDialogPresenter()(request) : toolkitFontDialog(request);
}

FontDialogPresenter setFontDialogPresenter(FontDialogPresenter replacement) {
    FontDialogPresenter previous = std::move(fontDialogPresenter());
    // Needed even for an empty replacement: a moved-from function's state is unspecified.
    fontDialogPresenter() = std::move(replacement);
    return previous;
}

} // namespace forms
