#pragma once

#include "halvane/editors/StandInWindow.h"

// The windows of the sound editors as the main window shows and hides them by mode. Until the
// editors themselves are built each is a stand-in with only what the main window reaches: the
// program and combination editors' activations and their background tiles for "3D Graphics".
namespace halvane {

// The combination editor.
class Combi : public X3StandInWindow {
public:
    Combi();
    void onLoad() override;
    void onActivate() override;

    // Shows the current combination, applying it again first when it was replaced.
    void Combi_Activate();

    bool tilesShown() const { return m_tilesShown; }
    void clearTilePictures() { m_tilesShown = false; }

private:
    bool m_tilesShown = false;
};

// The program chooser of a combination timbre.
class PrgSel : public X3StandInWindow {
public:
    PrgSel();
};

// The call points the stand-ins own until their real windows replace them.
void installEditorStandInCallPoints();

} // namespace halvane
