#pragma once

#include "platform/forms/MessageWindow.h"

namespace velmora {

using forms::centreFrameOnScreen;
using forms::centreOnScreen;

} // namespace velmora
