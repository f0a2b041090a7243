#pragma once

#include "halvane/play/ComputerKeyboardForm.h"

#include <QString>

namespace halvane {

// A window whose own controls are not built yet. It loads, shows, hides and unloads as the finished
// window will and keeps its entry of WindowLoadedFlags (none for -1), so the main window can show
// and hide it by mode already; its keys play the X3 as every window's do. The finished window
// replaces it class for class.
class X3StandInWindow : public X3KeyPlayingForm {
    Q_OBJECT
public:
    X3StandInWindow(int loadedEntry, const QString& caption);

    void onLoad() override;
    void onUnload() override;

    int loadedEntry() const { return m_loadedEntry; }

private:
    int m_loadedEntry;
};

} // namespace halvane
