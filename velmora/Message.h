#pragma once

#include <QString>

namespace velmora {

// The caption the message window is made with; a message adds " - " and its title.
inline const QString MessageWindowCaption = QStringLiteral("WS Velmora");

// Shows `text` in the message window with the caption "WS Velmora - " + title and returns when the
// user has pressed "OK". Goes through the message seam, so tests read and answer it.
void ShowMessage(const QString& text, const QString& title);

} // namespace velmora
