#pragma once

#include "halvane/State.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/play/ComputerKeyboardForm.h"

#include <QFrame>
#include <QPixmap>
#include <QString>
#include <array>
#include <optional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;
class QSlider;
class QTableWidget;
class QWidget;

namespace halvane {

// One of the six slider strips of the drum kit editor: one note of the kit with its sound, key,
// exclusive group, the six sliders with their value labels and the audition button.
class X3DrumStrip : public QFrame {
    Q_OBJECT
public:
    explicit X3DrumStrip(QWidget* parent);

    QLabel* heading;     // the note number in two digits
    X3ClickPanel* Drnm;  // the sound name; a click opens the sound chooser
    QLabel* NoteNo;      // the name of the note the audition plays
    X3ClickPanel* Exc;   // the exclusive group; a click opens the group menu
    int ExcTag = 0;      // the group shown
    QPushButton* SSND;   // audition while pressed
    int SSNDTag = 0;     // the key it plays: the note's key + 12 x the octave correction
    QSlider* Level;      // -99..99 "Output Level"
    QSlider* Decy;       // -99..99 "Decay Level"
    QSlider* Tune;       // -120..120
    QSlider* PanS;       // 0..30
    QSlider* SendC;      // 0..9
    QSlider* SendD;      // 0..9
    QLabel* LevelP;
    QLabel* DecyP;
    QLabel* TuneP;
    QLabel* PanP;
    QLabel* SendPC;
    QLabel* SendPD;

    // The slider of an editor parameter (X3DrumParameter tune .. send D, not group or sound), and
    // its value label.
    QSlider* slider(int parameter) const;
    QLabel* valueLabel(int parameter) const;
};

// The drum kit editor "Drum Kit Edit": one kit at a time as a grid of its 60 notes or as six slider
// strips over the kit. Slider, group and sound edits are stored in X3DrumEntries and sent at once
// through X3SendDrumParameter (X3Senders.h); copies, pastes, exchanges, initialising and loading are stored only and reach the
// X3 with "Transmit Drum Kits".
class DrumS : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    DrumS();

    static constexpr int kStripCount = 6;
    static constexpr int kGridColumns = 11;
    static constexpr int kAuditionColumn = 10;

    std::array<X3ClickPanel*, 2> SSPanel1{}; // the kit buttons of entries 0 and 60 of the pair
    QLabel* KitNote;                         // which program bank gives which kits
    QListWidget* DrumList;
    QTableWidget* GridX;
    std::array<X3DrumStrip*, kStripCount> DrumH{};
    QWidget* StripArea; // the strips and HS
    QScrollBar* HS;     // the first note the strips show, 0..59
    QScrollBar* corV;   // the audition octave correction 0..2
    QLabel* OctCor;
    QLabel* DrNot; // the note being auditioned

    QAction* mnuLoad;  // "&Load Drum Kit"
    QAction* mnuSave;  // "&Save Drum Kit"
    QAction* mnuIK;    // "Initialize Kit"
    QAction* mnuExit;  // "E&xit"
    QMenu* mnuEdit;    // "&Edit"
    QAction* mnuCK;    // "&Copy Kit"
    QAction* mnuPK;    // "&Paste Kit"
    QAction* mnuRec;   // "Receive Drum Kits"
    QAction* mnuTra;   // "Transmit Drum Kits"
    QAction* mnuList;  // "&List"
    QAction* mnuCont;  // "&Controls"
    QAction* mnuInst;  // "&Instrument Lib"
    QMenu* mnuEXCL;    // the exclusive groups
    std::array<QAction*, kX3DrumGroupCount> mnuExc{};
    QMenu* mnuE2;      // the note menu
    QAction* mnuCDS;   // "&Copy Drum Sound"
    QAction* mnuPDS;   // "&Paste Drum Sound"
    QAction* mnuExch;  // "&Exchange"
    QAction* mnuPTL;   // "Paste To Librarian", Ctrl+W

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    // Shows the kit being edited from X3DrumEntries, in the list and the view shown; sends nothing.
    void showData() override;

    // Makes the kit starting at `index` (0, 60, 120, 180) the kit being edited and tells it: every
    // window that shows the kits, this one too, shows it through the notification.
    void Activate_Form(int index);
    // Redraws the grid from X3DrumEntries.
    void Disp_Drum_Kit();
    // Writes the column headings into grid row `row` in dark blue.
    void Set_Bar(int row);

    void SSPanel1_Click(int button); // 0 or 60
    void HS_Change();
    void corV_Change();
    void DrumList_Click();
    void Drnm_Click(int strip);
    void Exc_Click(int strip);
    void mnuExc_Click(int group);
    void stripSlider_Change(int strip, int parameter);
    void SSND_MouseDown(int strip);
    void SSND_MouseUp(int strip);
    void GridX_Click(int row, int column);
    // Opens the note menu for entry `entry`; `fromStrip` gives the copy caption its two spaces.
    void openNoteMenu(int entry, bool fromStrip);
    void mnuCDS_Click();
    void mnuPDS_Click();
    void mnuExch_Click();
    void mnuPTL_Click();
    void mnuCK_Click();
    void mnuPK_Click();
    void mnuIK_Click();
    void mnuLoad_Click();
    void mnuSave_Click();
    void mnuRec_Click();
    void mnuTra_Click();
    void mnuList_Click();
    void mnuCont_Click();

    bool gridShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildStrips(QWidget* parent);
    void fillDrumList();
    void showCurrentView();
    // The kit buttons: the pair of the kit being edited, its button marked.
    void showKitButtons();
    // The strips from the scroll bar's note on.
    void showStrips();
    void showValueLabel(int strip, int parameter);
    // Reselects the kit being edited, the pair by the program bank.
    void reselectKit();
    // Stores `value` in the field of `parameter` of entry `entry` and sends it.
    void storeAndSend(int entry, int parameter, int value);
    // The kits were edited here: the windows that show them (the library's note list, the sound
    // chooser) show them anew.
    void tellKitEdited();
    // The note of the kit strip `strip` shows; -1 when it shows none.
    int stripNote(int strip) const;
    void startRowDrag();

    int m_exchangeFirst = 0;
    int m_exchangeSecond = 0;
    int m_menuEntry = 0; // the note the note menu serves
    bool m_menuFromStrip = false;
    int m_groupEntry = 0; // the note the group menu serves
    X3SoundingNote m_auditionNote;
};

// The receive path hands the drum kit editor every drum kits dump that arrives.

// The kind of data a grid note dragged from the editor carries: the note's entry in X3DrumEntries,
// in decimal digits. The drum sound library takes the note when it is dropped there.
extern const QString X3DrumNoteDragFormat;
QByteArray X3DrumNoteDragData(int entry);
// The entry that dragged data names: none for data in any other form or outside X3DrumEntries.
std::optional<int> X3DrumNoteDragEntry(const QByteArray& data);
// The small loudspeaker of the audition columns (the editor's grid, the drum sound library's "A").
QPixmap X3DrumAuditionPicture();
// Plays note `entry` of X3DrumEntries at once: its key on the play channel, note on then note off.
// A key above 127 plays nothing.
void X3AuditionDrumNote(int entry);

} // namespace halvane
