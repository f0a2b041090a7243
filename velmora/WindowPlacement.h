#pragma once

#include "platform/forms/ScreenPlacement.h"

namespace velmora {

using forms::centreFrameOnScreen;
using forms::centreOnScreen;

} // namespace velmora
