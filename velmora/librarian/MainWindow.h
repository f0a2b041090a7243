#pragma once

#include "platform/forms/Form.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;

namespace velmora {

// The main editor window. What the link needs of it so far: the hidden header-channel label `glb`,
// the Global Channel menu, the status panel and the progress bar. The bank lists, editors and
// the rest of its menus belong to the librarian.
class f1 : public forms::Form {
    Q_OBJECT
public:
    f1();

    QLabel* glb;            // hidden: 48 + GlobalChannel as decimal text, the header's channel byte
    QLabel* stat[1];        // status panels; panel 0 is the message area
    QProgressBar* Progress; // in the status bar, hidden until a wait or a meter uses it
    QMenu* GlobalChannelMenu;
    QAction* GlobalChannelItems[16]; // items 1 .. 16

    // Makes channel `index` (0 .. 15) the global channel: the menu's tick, GlobalChannel and glb.
    void ChangeGlb(int index);
    // The Global Channel menu's handler for item 1 .. 16.
    void GlobalChannelMenuClick(int item);

    void onLoad() override;
    void onUnload() override;
    bool onKeyDown(int virtualKey, int shift) override;
    bool onKeyUp(int virtualKey, int shift) override;
};

} // namespace velmora
