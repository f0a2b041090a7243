#pragma once

#include <QString>
#include <optional>

namespace velmora {

// The settings editor's caption for a line of wavestat.ini (by its position from 0); nothing for
// the lines that leave the caption as it is.
std::optional<QString> settingsLineCaption(int line);

} // namespace velmora
