#pragma once

#include "halvane/Messages.h"
#include "halvane/models/EditorServices.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"
#include "platform/midi/MidiMessage.h"

#include <QLabel>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <utility>

class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;

namespace halvane {

constexpr int X3VersionMajor = 1;
constexpr int X3VersionMinor = 0;
constexpr int X3VersionRevision = 0;

// "Halvane  -  Ver.1.0 Rev.0": the main window's caption as it loads.
QString X3MainWindowCaption();

// The main window. It opens first and stays loaded for the whole run. It owns the edit mode
// (X3EditMode: program, combination or drum kits), shows the bank list of the mode with a summary
// of the current item, and opens the editors, libraries and tools. Its status bar carries the
// status texts of every window of the program: `Stat[0]` (left) for requests, mode changes and
// loads, `Stat[1]` (right) for replies and the SysEx echo, with the progress bar `Progress`.
//
// What it shows of the data (the bank list of the mode with the current item selected, the bank
// buttons, the name box, the program summary, the timbre panel and the effect labels) is drawn by
// `showData` from the state, on every change of the program or combination banks, the current
// item, its effects and the mode.
class AMAIN : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    AMAIN();

    // The mode tool bar: "programs", "combis", "multi" and "drumkit".
    QToolBar* tbar1 = nullptr;
    QAction* tbarPrograms = nullptr;
    QAction* tbarCombis = nullptr;
    QAction* tbarMulti = nullptr;
    QAction* tbarDrumkit = nullptr;
    // The side tool bar at the left edge, shown in program and combination mode; its buttons by key.
    QToolBar* Toolbar1 = nullptr;
    std::map<QString, QAction*> Toolbar1Buttons;

    // The main panel, shown in program and combination mode.
    QFrame* SSPanel = nullptr;
    QLineEdit* scnam = nullptr; // name of the current program or combination
    QLabel* BnkLab = nullptr;   // bank and number of the selected item
    QToolButton* WriComC = nullptr;
    QPushButton* EditA = nullptr;
    std::array<QPushButton*, 5> BankCom{}; // "Bank A" .. "Bank D", "GM Bank"
    std::array<QToolButton*, 2> SSCommand1{};
    QPushButton* SSCommand2 = nullptr;

    // The program summary.
    std::map<int, QLabel*> Label; // 0 "OSC 1", 1 "OSC 2", 2 "Send", 4 " Level", 6 "Pan"
    std::map<int, QLabel*> QXQ;   // 0 oscillator mode
    std::map<int, QLabel*> YTY;   // oscillator 1: 100 sound, 26 level, 59 pan, 62 sends
    std::map<int, QLabel*> YTV;   // oscillator 2, the same
    // The effect summary.
    QLabel* FXLabel = nullptr;
    std::array<X3ClickPanel*, 3> FXLab{}; // effect 1 type, effect 2 type, placement
    std::array<QLabel*, 2> FXLabI{};      // effect lamps
    // The combination panel: the 8 timbres' program, volume and pan.
    QFrame* CombiPan = nullptr;
    std::array<X3ClickPanel*, 8> InsNam{};
    std::array<QLabel*, 8> InsVol{};
    std::array<QLabel*, 8> InsPan{};
    QLabel* CmbLab = nullptr;
    // Pictures: the panel background (TileB 0, 1), the editors' background (TileB 2, hidden), the
    // window's background tile and the lamps the editors copy (off 0, on 1).
    std::array<QLabel*, 3> TileB{};
    QLabel* Image3 = nullptr;
    std::array<QLabel*, 2> IledY{};
    std::array<QLabel*, 2> IledR{};

    // The bank list of the mode: programs or combinations; both hidden until a list is filled.
    QListWidget* ProgList = nullptr;
    QListWidget* CombList = nullptr;

    QStatusBar* status = nullptr;
    QProgressBar* Progress = nullptr;
    QLabel* Stat[2]{};

    // The menu bar. Items whose captions or ticks follow the mode are set each time their menu
    // opens (mnuFile_Open ..).
    QMenu* mnuFile = nullptr;
    QAction* mnuNewBank = nullptr;
    QAction* mnuOpenAll = nullptr;  // "Open X3 ALL Data File"
    QAction* mnuFileList = nullptr; // "X3 File List"
    QAction* mnuSaveAll = nullptr;  // "Save X3 ALL Data File"
    QAction* mnuOpenBank = nullptr; // the bank open item, captioned by mode
    QAction* mnuSaveBank = nullptr; // the bank save item, captioned by mode
    QAction* mnuCombiLoader = nullptr;
    QAction* mnuOrganizer = nullptr;
    QAction* mnuEffectLib = nullptr;
    QAction* mnuPatchView = nullptr;
    QAction* mnuCubase = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuOL = nullptr; // "Edit OFF-LINE": while ticked the current item comes from the bank image
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuCopyEffect = nullptr;
    QAction* mnuPasteEffect = nullptr; // enabled by the first Copy Effect, never disabled again
    QMenu* mnuMidi = nullptr;
    QAction* mnuWrite = nullptr;
    QAction* mnuSendCurrent = nullptr;
    QAction* mnuGetCurrent = nullptr;
    QAction* mnuMidiSetup = nullptr;
    QAction* mnuReceive = nullptr;  // "&RECEIVE", a command of the menu bar itself
    QAction* mnuTransmit = nullptr; // "&TRANSMIT"
    QMenu* mnuCard = nullptr;
    QAction* mnuPcmNames = nullptr;
    QAction* mnuPullBank = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuGenetics = nullptr;
    QAction* mnuJoystick = nullptr;
    QAction* mnuPiano = nullptr;
    QMenu* mnuKeyboard = nullptr; // "Computer Keyboard"
    QAction* mnuQwerty = nullptr;
    QAction* mnuQwertz = nullptr;
    QAction* mnuDrumKeys = nullptr;
    QAction* mnu3D = nullptr;
    QAction* mnuPreload = nullptr;
    QAction* mnuSysexCommands = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuContents = nullptr;
    QAction* mnuAbout = nullptr;

    // The bank lists' pop-up menu and its items.
    QMenu* mnuPop = nullptr;
    QAction* mnuCS = nullptr; // Copy
    QAction* mnuPS = nullptr; // Paste
    QAction* mnuPW = nullptr; // Paste + Write
    QAction* mnuEO = nullptr; // Edit: the bank entry becomes the current item
    QAction* mnuNS = nullptr; // New
    QAction* mnuss = nullptr; // Save
    QAction* mnuLS = nullptr; // Load
    QAction* mnuWS = nullptr; // Write

    void onLoad() override;
    void onActivate() override;
    // Draws the bank list of the mode, the bank buttons, the name box, the bank label and the
    // summaries from the state; sends nothing and changes nothing.
    void showData() override;
    // A selection sequence still running ends with the window: its next step would send through
    // the MIDI window and load it again after the program closed it.
    void onUnload() override;

    // The window's activation: in program mode the current program is assembled again under its
    // name, and the window shows the state.
    void Form_Activate();

    // The mode tool bar's buttons by key.
    void tbar1_ButtonClick(const QString& key);

    // The bank buttons: the same number in bank `index`, selected and sent.
    void BankCom_Click(int index);
    // Bank button `index` written in blue, the others in black.
    void BankFont(int index);

    // The list selections: the entry chosen on the X3 (X3SelectCurrentProgram and its kin).
    void ProgList_Click();
    void CombList_Click();

    // The main panel's buttons and labels.
    void EditA_Click();
    void SSCommand1_Click(int index);
    void SSCommand2_Click();
    void FXLab_Click(int index);
    void InsNam_Click(int index);

    // The name box's change handling.
    void scnam_Change();

    void mnu3D_Click();
    void mnuSysexCommands_Click();

    // What the menus show as they open, by mode.
    void mnuFile_Open();
    void mnuEdit_Open();
    void mnuMidi_Open();
    void enableMidiItems();
    void mnuOptions_Open();
    // The pop-up menu's captions for the program list or the combination list.
    void mnuPop_Open(const QListWidget* list);
    // Copy Effect: the effect labels describe the current effect block in the clipboard.
    void mnuCopyEffect_Click();
    // Paste + Write into the place selected in the list of the mode.
    void mnuPW_Click();
    // Where Paste + Write would write: bank A or B shown and a place 0..99 selected; none otherwise.
    std::optional<std::pair<int, int>> pasteAndWritePlace() const;
    void mnuKeyboard_Click(int layout);
    void mnuPreload_Click();
    // The side tool bar's buttons by key.
    void Toolbar1_ButtonClick(const QString& key);

    // A list entry dropped on a panel target: the bank entry of the mode becomes the current item
    // when the text is the selected entry of a list.
    void dropListEntry(const QString& text);

    // Sizing: the lists' columns follow the window's width.
    void Form_Resize();

    // The program summary and effect labels, drawn by the display routine.
    void showProgramSummary(const X3ProgramSummary& summary);
    void showEffects(const X3EffectSummary& effects);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Closing the window ends the program (see X3CloseMainWindow).
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window outside its other drop targets.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildToolBars();
    void buildMainPanel(QWidget* parent);
    QWidget* buildSummaryArea(QWidget* parent);
    void buildCombinationPanel(QWidget* area);
    void buildStatusBar();
    void buildMenus();

    // A bank list shows `lines` with entry `selected` current (none when out of range); the texts
    // change in place, so the scroll position stays. `shown`: the list of the mode.
    void showBankLines(QListWidget& list, const QStringList& lines, int selected, bool shown);
    void showTimbrePanel();
    void showSummaryLabels(bool shown);
    void showModeButtons(int mode);
    void setBankMenuCaptions(int mode);
    // The controls of the edit mode shown, the others hidden, the Midi items enabled for it.
    void showModeLayout();
    void buildFileMenu();
    void buildEditMenu();
    void buildMidiMenus();
    void buildOptionsMenus();
    void buildListMenu();
    void connectSideButtons();
    // Drag and drop.
    QListWidget* listOfViewport(const QObject* watched) const;
    bool listViewportEvent(QListWidget* list, QEvent* event);
    bool panelEvent(QEvent* event);
    void startListDrag(QListWidget* list);
    // A file dragged over or dropped on `target`; true when the event was a file drag.
    bool fileDragEvent(int target, QEvent* event);

    QPoint m_dragStart;             // where the left button went down on a list
    QWidget* m_panelArea = nullptr; // the panel pictures and the labels on them

    QWidget* m_panelColumn = nullptr; // the main panel above the lists, right of the side tool bar
};

// The main window's and the editors' operations that the receive path, the senders, the file
// loaders and the bank pull call; each reaches the window only while it is loaded.
void installMainWindowCallPoints();

} // namespace halvane
