#pragma once

#include <QStringList>

namespace velmora {

// The 144 note names of MIDI notes 0 .. 143: "C-2", "C#-2" .. "B-2", "C-1" .. "B9".
QStringList makeNoteNames();

} // namespace velmora
