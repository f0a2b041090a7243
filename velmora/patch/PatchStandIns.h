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

// The envelope windows of the amplitude envelope and of Envelope 1.
class env : public PatchStandIn {
public:
    env() : PatchStandIn("AMP ENV") {}
};
class enva : public PatchStandIn {
public:
    enva() : PatchStandIn("ENV 1") {}
};
class vec : public PatchStandIn {
public:
    vec() : PatchStandIn("VECTOR SYNTHESIS") {}
};

} // namespace velmora
