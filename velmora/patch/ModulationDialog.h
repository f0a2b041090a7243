#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QList>
#include <QString>

#include <array>
#include <vector>

class QLabel;
class QPushButton;
class QSlider;

namespace velmora {

struct PatchTables;

// One slider of a modulation dialog: its header word, help text, range, the element of the array it
// edits and the parameter it sends.
struct ModulationSlider {
    const char* header;
    const char* help;
    int minimum;
    int maximum;
    int element;
    int parameter;
};

// A modulation dialog as data: caption, the array of OscillatorParams it edits and its sliders, the
// window size in twips, and whether "Restore" stands above "Done" instead of beside it.
struct ModulationDialogLayout {
    const char* caption;
    int* (*elements)(PatchTables& patch, int oscillator); // element 0 of the oscillator's array
    std::vector<ModulationSlider> sliders;
    int widthTwips;
    int heightTwips;
    bool buttonsStacked;
    bool clearsHelpOverHeader;   // the pointer over Label1 empties the help line
    bool clearsHelpOverHelpLine; // the pointer over Label2 empties it
};

// The seven dialogs that edit an array of the oscillator EditOscillator, in the order
// cxfilter, cxampmd, cxenvm, cxpitch, cxlfo1, cxlfo2, cxabpan.
enum class ModulationGroup { Filter, AmpMod, Env1Mod, Pitch, Lfo1, Lfo2, AbPan };
const ModulationDialogLayout& modulationDialogLayout(ModulationGroup group);

// A row of vertical sliders over the leading elements of one oscillator array: a change is shown
// under its slider, sent and stored at once. The display routine loads the sliders in a fill of
// the dialog (so it sends nothing) and remembers them for "Restore"; it runs at activation and
// whenever the patch changes under the dialog. "Done" hides the window.
class ModulationDialog : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    QList<QSlider*> vs;
    QList<QLabel*> sv; // the value under each slider; it carries its slider's help text as property "help"
    QLabel* Label1;    // the header words
    QLabel* Label2;    // the help line
    QPushButton* SSCommand1; // "Restore"
    QPushButton* SSCommand2; // "Done"

    QList<int> Remembered; // the slider values the display routine showed last

    void onLoad() override;
    void onActivate() override;
    void showData() override;
    bool onKeyPress(int character) override;

    // A slider's change, while dragged and once more on its release.
    virtual void vsChange(int index);
    void SSCommand1Click(); // Restore
    void SSCommand2Click(); // Done

protected:
    explicit ModulationDialog(const ModulationDialogLayout& layout, bool toolWindow = true);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Sets the sliders from the tables; the caller fills the dialog (forms::WindowFill).
    virtual void loadSliders();

    const ModulationDialogLayout& m_layout;
};

class cxfilter : public ModulationDialog {
public:
    cxfilter();
};
class cxampmd : public ModulationDialog {
public:
    cxampmd();
};
class cxenvm : public ModulationDialog {
public:
    cxenvm();
};
class cxpitch : public ModulationDialog {
public:
    cxpitch();
};
class cxlfo1 : public ModulationDialog {
public:
    cxlfo1();
};
class cxlfo2 : public ModulationDialog {
public:
    cxlfo2();
};
class cxabpan : public ModulationDialog {
public:
    cxabpan();
};

// Level, semitone, fine tune and slope of SelectedOscillator, mirrored into the main window's cells.
// The slope goes out doubled and is shown as the value / 50.
class cxosc : public ModulationDialog {
public:
    cxosc();
    QSlider* vsa;
    QSlider* vsb;
    QSlider* vsc;
    QSlider* vsd;
    void vsChange(int index) override;
    void onActivate() override;

protected:
    void loadSliders() override;

private:
    // The oscillator chosen when the dialog was activated: the one it shows and edits, whatever
    // oscillator is chosen in the main window since.
    int m_oscillator = 0;
};

} // namespace velmora
