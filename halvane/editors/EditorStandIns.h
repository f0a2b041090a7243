#pragma once

#include "halvane/editors/StandInWindow.h"

// The windows of the sound editors as the main window shows and hides them by mode. Until the
// editors themselves are built each is a stand-in with only what the main window reaches.
namespace halvane {

// The effects editor.
class FX_K : public X3StandInWindow {
public:
    FX_K();
};

// The program detail windows: pitch EG, pitch MG, filter and amplifier.
class PEG : public X3StandInWindow {
public:
    PEG();
};
class VDF : public X3StandInWindow {
public:
    VDF();
};
class VDA : public X3StandInWindow {
public:
    VDA();
};

} // namespace halvane
