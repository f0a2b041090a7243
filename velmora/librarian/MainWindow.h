#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/StateChanges.h"
#include "velmora/data/BankMap.h"
#include "velmora/midi/HeldMessage.h"
#include "velmora/play/ComputerKeyboard.h"
#include "velmora/procedures/PartPatches.h"
#include "velmora/StatusLine.h"

#include <functional>
#include <vector>

class QAction;
class QFrame;
class QPushButton;
class QSlider;
class QToolBar;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QScrollBar;
class QTableWidget;
class QLabel;
class QMenu;
class QProgressBar;
class QWidget;

namespace velmora {

class OscillatorPanel;
class PianoKeys;
class PartGrid;

// Opens the help file through the desktop; tests put their own opener here.
std::function<void(const QString&)>& helpFileOpener();

// The main window "WAVESTATION Velmora": the name lists of every performance and patch bank of the
// model, the selection of performances and of the current part's patch, the two edit modes
// (performance: the part grid and the performance lists; patch: the oscillator panel and the patch
// lists), the menus and tool bar from which every other window opens, and the on-screen piano. It
// shows the current performance (bnk1, pnk1, sper, perflab: the state's fields of those names), the
// current patch (bnkpat, pnkpat, spat, patlab), the bank lists, the part grid and the oscillator
// panel from the state, through its display routine. Closing it ends the program.
class f1 : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    f1();

    QLabel* glb;            // hidden: 48 + GlobalChannel as decimal text, the header's channel byte
    QLabel* gh;             // status bar: "Global Ch. " and the channel 1 .. 16
    QLabel* stat[1];        // status panels; panel 0 is the message area
    QProgressBar* Progress; // in the status bar, hidden until a wait or a meter uses it
    QMenu* GlobalChannelMenu;
    QAction* GlobalChannelItems[16]; // items 1 .. 16

    // Menus and the items whose state changes.
    QMenu* mnuFile;
    QMenu* mnuMode;
    QMenu* mnuMidi;
    QMenu* mnuPerformances;
    QAction* mnucasc; // Help "Cascade"
    QMenu* mnuPatches; // its items belong to the patch editors; the mode shows and hides it
    QMenu* mnuWrite;
    QMenu* mnuSROptions; // the SR's front-panel commands, visible on the SR only
    QMenu* mnuControls;
    QMenu* mnuOptions;
    QMenu* mnuWavestation;
    QMenu* mnuHelp;
    QAction* mnuSavePerformance; // "Save Performance to HD"
    QAction* mnuSavePatch;       // "Save Patch to HD"
    QAction* mnuExit;            // "E&xit" (F5): toggles the edit mode
    QAction* mnuxper;            // "Edit Performances"
    QAction* mnuxpat;            // "Edit Patches"
    QAction* mnuWaveSequence;    // "Edit Wave Sequence"
    QAction* mnuMultisets;       // "Edit Multisets"
    QAction* mnuAdInputs;        // "AD Inputs", visible on the A/D only
    QAction* mnuInitPerformance; // "Initialize Performance", enabled on the SR only
    QAction* mnuRemovePart;      // "Remove Current Part", enabled while the current part is marked
    QAction* mnuSolo;            // "Solo Part" / "UnSolo Part": its caption is its state
    QAction* mnuws[3];           // the model: "Wavestation SR", "Wavestation AD", "Wavestation EX/Kbd"
    QAction* mnuVersion;         // Help's last item: "Version: " and the program's version
    QAction* mnuVirtualPiano;    // "Virtual Piano" (F2)

    QToolBar* Toolbar1;
    // The tool-bar button of a key ("exit", "bankfile", "load", ..); null for an unknown key.
    QAction* toolButton(const QString& key) const;

    QPushButton* SSCommand1; // keyboard zones
    QPushButton* SSCommand2; // velocity zones
    QPushButton* SSCommand3; // "Patch Edit Mode"

    // The list panels: four lists a page side by side, the page's titles in the caption above them.
    QFrame* performnames;
    QFrame* patchnames;
    QLabel* performCaption;
    QLabel* patchCaption;
    OscillatorPanel* oscillators; // the oscillator panel: shown in the patch edit mode

    // Makes channel `index` (0 .. 15) the global channel (ChangeGlobalChannel).
    void ChangeGlb(int index);
    // The Global Channel menu's handler for item 1 .. 16.
    void GlobalChannelMenuClick(int item);
    // Draws the global channel: glb, the menu's tick and the status bar.
    void showGlobalChannel();

    // The current performance and patch, kept in these controls: bank label (the bank number the
    // user sees), number label ("00" .. "49" / "00" .. "34"), name box (at most 15 characters; a
    // text set by code is cut to 15 and sends nothing) and status label (bank ":" name-cache entry).
    QLabel* bnk1;
    QLabel* pnk1;
    QLineEdit* sper;
    QLabel* perflab;
    QLabel* bnkpat;
    QLabel* pnkpat;
    QLineEdit* spat;
    QLabel* patlab;

    // The sorted name lists, one per bank list 1 .. 12 (1 .. 3 RAM, 12 the card, the others ROM).
    // The control arrays count from 1, so these arrays have 13 elements and element 0 is unused
    // (null): combopatch[BankListIndex].
    static constexpr int BankListCount = velmora::BankListCount;
    QListWidget* combopatch[BankListCount + 1];
    QListWidget* comboperf[BankListCount + 1];
    // Every performance and patch name list, as a fill holds them.
    std::vector<QObject*> nameLists() const;
    QScrollBar* VScroll1; // the page 1 .. 3 of the performance lists
    QScrollBar* VScroll2; // the page 1 .. 3 of the patch lists

    // The 8-part grid: one row per part, columns as titled in PartGridColumnTitles. The patch,
    // sustain and mute cells are controls of their own; the other cells are the grid's items.
    enum PartGridColumn {
        PartColumn,
        VolColumn,
        FxMixColumn,
        TrnsColumn,
        DtnColumn,
        DelayColumn,
        SusColumn,
        ModeColumn,
        ScaleColumn,
        KeyColumn,
        PlayColumn,
        MuteColumn,
        PartGridColumnCount
    };
    QTableWidget* combp;
    QLabel* partpatch[8];
    QCheckBox* sustain[8];
    QCheckBox* partmute[8];
    // The grid's hidden in-place combos; their entries name the voice modes, scales, keys and play
    // modes that the grid shows.
    QComboBox* comd;
    QComboBox* cosc;
    QComboBox* coscn;
    QComboBox* copl;
    PartGrid* grid; // handles the grid's presses, clicks, combos and tick boxes

    // The on-screen piano: the keys of the 128 notes, the velocity and channel sliders.
    QFrame* VPiano;
    PianoKeys* PianoG;
    QSlider* VolS;
    QSlider* MidS;
    QLabel* VolP;
    QLabel* MidP;
    // The notes the piano switched on since the last release, each where its note-on went
    // (channel, note), so that its note-off goes there too.
    std::vector<MessageTarget> PianoHeldKeys;
    static constexpr int MaxPianoHeldKeys = 750;

    // The oscillator panel's cells, oscillators A .. D = 0 .. 3.
    QLabel* waveosc[4];
    QLabel* osclevel[4];
    QLabel* oscsemi[4];
    QLabel* oscfine[4];
    QLabel* oscslope[4];

    // Draws what the state holds: the current performance and patch, the bank lists (selecting the
    // entry of the item made current last), the part grid and its boxes, the oscillator panel.
    void showData() override;
    // A change this window (or its grid) made itself: drawn here at once and told to the others.
    void tellOwnChange(forms::StateChanges::Kinds kinds);

    // Whether the window is in the patch edit mode: the oscillator panel is shown.
    bool patchEditMode() const;
    void EditPerformancesClick(); // "Edit Performances"
    void EditPatchesClick();      // "Edit Patches"
    void SSCommand3Click();       // "Patch Edit Mode"
    void ExitClick();             // "E&xit" and the tool-bar "exit": the other edit mode

    // The part cell drawn marked (the part last clicked in the grid); -1 none.
    void markPartCell(int part);
    void unmarkPartCells();
    bool partCellMarked(int part) const;

    // Turns a panel's page (1 .. 3): the lists it shows and its caption. The EX keeps its one layout.
    void VScroll1Change();
    void VScroll2Change();
    // Selects entry `entry` of the patch list that shows list `bankList`, turning the patch page to
    // it, without sending (the selection of code, not of the user).
    void selectPatchEntry(int bankList, int entry);

    // The name lists from the caches into the state; the EX layout.
    void LoadPerformanceNameLists();
    void LoadPatchNameLists();

    // The click handlers of the lists, the mute boxes and the wave panels: they act on the user's
    // choice (a fill of the window holds the controls) and report it through the signals below.
    void combopatchClick(int bankList);
    void combopatchDblClick(int bankList);
    void comboperfClick(int bankList);
    void SelectPerformance(int bankList);
    void partmuteClick(int part);
    void sustainClick(int part);
    void waveoscClick(int oscillator);

signals:
    void patchListClicked(int bankList, int entry);
    void performanceListClicked(int bankList, int entry);
    void partMuteClicked(int part, bool muted);
    void partSustainClicked(int part, bool ticked);
    void waveOscillatorClicked(int oscillator);

public:
    void onLoad() override;
    void onActivate() override;
    bool onQueryUnload() override;
    void onUnload() override;

    // The piano: a drag over key `note`, and the pointer over the keys with no button pressed.
    void pianoDragOver(int note);
    void pianoHover();

    // "Colors": dark lists when performance list 1 is white, light and bold ones otherwise.
    void ColorsClick();
    // The model choice of the Wavestation menu (0 SR, 1 AD, 2 EX/Kbd).
    void ModelClick(int model);
    void showModelTicks();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The window is centred once it is up and its frame is known: after its showing, and again when
    // the window system first activates it (a frame added late moves the window's corner).
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildStateControls();
    void buildMenus();
    void buildToolBar();
    void buildPiano();
    void buildHints();
    void layOutLists();
    void showPage(ListKind kind, int page);
    void showListPage(ListKind kind, int page); // the page the state names, turned to without a handler
    void choosePatch(int bankList, bool showLabels);
    void setEditMode(bool patches);
    void sizeForMode(bool patches);
    void keepOnScreen();
    void showEffectsEditor();
    void showWriteDialog(bool patch);
    void toolButtonClick(const QString& key);
    PartPatch enterPatchEditMode();
    void showLayoutOfModel();
    void clearOtherSelections(QListWidget* const* lists, int keep);
    WsModel model() const;
    void showCurrentItems();
    // The status bar's progress bar shows the state's MainProgress.
    void showProgress();
    void showLists();
    void showParts();
    void showOscillators();

    // The serials of the entries last selected for an item made current (see MainWindowState).
    unsigned m_performanceEntryShown = 0;
    unsigned m_patchEntryShown = 0;
    unsigned m_patchSelectionsEmptiedShown = 0;

    // The window's size in the performance edit mode, given back when the patch edit mode (which
    // needs more room) is left.
    QSize m_performanceSize;
    // Set when the window loads: it is not centred on its screen yet.
    bool m_centrePending = false;
};

// The main window when it is loaded, else none: a window marking it as being filled never loads it.
f1* loadedMainWindow();

} // namespace velmora
