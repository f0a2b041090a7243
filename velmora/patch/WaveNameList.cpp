#include "velmora/patch/WaveNameList.h"

namespace velmora {

void LoadWaveNameList() {}

} // namespace velmora
