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

class oscil1 : public PatchStandIn {
public:
    oscil1() : PatchStandIn("Osc 1") {}
};
class oscil2 : public PatchStandIn {
public:
    oscil2() : PatchStandIn("Osc 2") {}
};
class oscil3 : public PatchStandIn {
public:
    oscil3() : PatchStandIn("Osc 3") {}
};
class oscil4 : public PatchStandIn {
public:
    oscil4() : PatchStandIn("Osc 4") {}
};
// The oscillator settings dialog; its caption is set when it is activated.
class cxosc : public PatchStandIn {
public:
    cxosc() : PatchStandIn(QString()) {}
};
class vec : public PatchStandIn {
public:
    vec() : PatchStandIn("VECTOR SYNTHESIS") {}
};

} // namespace velmora
