#pragma once

#include "velmora/play/ComputerKeyboard.h"

#include <QString>

namespace velmora {

// Patch editor windows whose own controls are not built yet: each loads, shows, hides and unloads
// under its caption as the finished window will, and its keys play the synthesizer as every
// window's do. The finished window replaces its class in place.
class PatchStandIn : public PlayingForm {
    Q_OBJECT
public:
    explicit PatchStandIn(const QString& caption);
};

} // namespace velmora
