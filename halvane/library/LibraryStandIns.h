#pragma once

#include "halvane/editors/StandInWindow.h"

// The library, genetics and song windows as the main window shows and hides them by mode. Until
// they are built each is a stand-in; the song setup already puts the X3 into sequencer mode when
// it activates.
namespace halvane {

// The program and combination libraries and the effect library.
class Lib_PR : public X3StandInWindow {
public:
    Lib_PR();
};
class Lib_CB : public X3StandInWindow {
public:
    Lib_CB();
};
class Lib_FX : public X3StandInWindow {
public:
    Lib_FX();
};

// The drum sound library.
class DrLib : public X3StandInWindow {
public:
    DrLib();
    // Appends DrumSoundClipboard to the library; nothing yet.
    void PasteToLib() {}
};

// Program and combination genetics.
class SndMut : public X3StandInWindow {
public:
    SndMut();
};
class CmbMut : public X3StandInWindow {
public:
    CmbMut();
};

// The combination loader.
class CombiLoad : public X3StandInWindow {
public:
    CombiLoad();
};

// The song setup, opened from the mode tool bar's "multi" button.
class SeQe : public X3StandInWindow {
public:
    SeQe();
    void onActivate() override;
};

} // namespace halvane
