#pragma once

namespace velmora {

// Fills the wave directory from the wave name cache for the model; the main window calls it once
// when it opens, after its name lists. For now the directory keeps what it holds.
void LoadWaveNameList();

} // namespace velmora
