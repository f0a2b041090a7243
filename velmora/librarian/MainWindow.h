#pragma once

#include "platform/forms/Form.h"
#include "velmora/play/ComputerKeyboard.h"

class QAction;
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

// The main editor window. What the link needs of it so far: the hidden header-channel label `glb`,
// the Global Channel menu, the status panel and the progress bar. The bank lists, editors and
// the rest of its menus belong to the librarian.
class f1 : public PlayingForm {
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
    static constexpr int BankListCount = 12;
    QListWidget* combopatch[BankListCount + 1];
    QListWidget* comboperf[BankListCount + 1];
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

    // The oscillator panel and its "Patches" menu; its cells, oscillators A .. D = 0 .. 3.
    OscillatorPanel* oscillators;
    QMenu* mnupatch;
    QLabel* waveosc[4];
    QLabel* osclevel[4];
    QLabel* oscsemi[4];
    QLabel* oscfine[4];
    QLabel* oscslope[4];

    // Fills the grid from the part tables; turns stored transposes and detunes of 128 and above
    // into their negative values in place; sets PerformanceShown.
    void ShowPerformanceParts();

    // The click handlers of the lists, the mute boxes and the wave panels. While WsUpdatingControls
    // is 1 (code is filling the controls) they do nothing; otherwise they report the user's choice
    // through the signals below, which the librarian and the editors act on.
    void combopatchClick(int bankList);
    void comboperfClick(int bankList);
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
    void onUnload() override;

private:
    void buildStateControls();
};

} // namespace velmora
