#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/data/EffectLibraryFile.h"
#include "velmora/files/CommonDialog.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace velmora {

// "WAVESTATION EFFECT LIBRARY": named settings of both effects with their routing and mix, kept in
// "*.fx_" files; "default.fx_" in the program folder is loaded each time the window loads. Apply
// hands the selected entry to the effects editor, which replays it control by control; Add stores
// what the editor's menu captured.
//
// The entries and the one selected are the state's (EffectLibraryEntries, EffectLibrarySelection);
// the display routine draws them into the visible list `lbr` (the descriptions) and the hidden
// `lrl` (the entries' data), of the same length and order. While the lists are drawn the hidden
// label `go` reads "n" and a list click does nothing.
class libr : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    libr();

    QPushButton* Command3D2 = nullptr; // "Load Default"
    QPushButton* Command3D3 = nullptr; // "Apply"
    QPushButton* Command3D4 = nullptr; // "Add"
    QPushButton* Command3D5 = nullptr; // "Delete"
    QPushButton* Command3D6 = nullptr; // "Rename"
    QListWidget* lbr = nullptr;        // the descriptions
    QListWidget* lrl = nullptr;        // hidden: the 147 characters of each entry's data
    QListWidget* fxll = nullptr;       // hidden: EffectTypeNames, to name a clicked entry's types
    QLabel* Label1 = nullptr;          // hints, " No Data !!!", the clicked entry's types
    QLabel* Label2 = nullptr;          // messages and the clicked entry's routing
    QPushButton* Command1 = nullptr;   // "Exit"
    QLabel* go = nullptr;              // hidden, "x"
    CommonDialog cmd;                  // its file name is the file Save writes

    QMenu* mnuFile = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuSave = nullptr;        // Ctrl+S
    QAction* mnuSaveAs = nullptr;      // Ctrl+A
    QAction* mnuLoad = nullptr;        // "Load Effect Library"
    QAction* mnuSaveDefault = nullptr; // "Save as Default"
    QAction* mnuLoadDefault = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuCopy = nullptr;   // Ctrl+C
    QAction* mnuPaste = nullptr;  // Ctrl+V
    QAction* mnuRename = nullptr; // F4

    // The description and data of the last entry copied; both empty at first.
    EffectLibraryEntry EffectLibraryClipboard;

    void onLoad() override;
    void onActivate() override;
    bool onQueryUnload() override;
    // Draws the library's entries and its selection from the state.
    void showData() override;
    // Before the program ends: a changed list is offered for saving. False when the save failed;
    // otherwise the user's answer settles the changes, and the end asks nothing more.
    bool askToSaveBeforeEnd();
    bool onKeyPress(int character) override;

    // Reads the named file (relative names in the program folder) into the library; nothing is
    // selected. A missing file gives an empty list; one that cannot be read is reported and leaves
    // the library as it was (false).
    bool LoadEffectLibrary(const QString& fileName);
    // Writes every entry, selecting each in turn; the last stays selected. A failed write keeps
    // the old file and is reported (false).
    bool SaveEffectLibrary(const QString& fileName);

    // The commands.
    void LoadDefaultClick();
    void SaveAsDefaultClick();
    void SaveClick();
    void SaveAsClick();
    void LoadLibraryClick();
    void NewClick();
    void ApplyClick();
    void AddClick();
    void DeleteClick();
    void RenameClick();
    void CopyClick();
    void PasteClick();
    void lbrClick(int row);
    // librnm's OK: the selected entry's description becomes `text`, cut to 80 characters.
    void renameSelected(const QString& text);

    // The selected entry, -1 when none.
    int selectedEntry() const;
    // Whether the list changed since it was loaded or saved.
    bool hasChanges() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts `entry` in front of the selected entry, or at the end when none is selected.
    void insertEntry(const EffectLibraryEntry& entry);
    // The library's entries or selection changed here: drawn, and told.
    void libraryChanged();
    // The hint under the lists says `text` until another action there or another opening.
    void showHint(const QString& text);
    // Asks whether to save a changed list; false when the command must stop.
    bool settleChanges();
    void updateFileMenu();
    void updateEditMenu();

};

// "Change Effect Description": edits the description of the library's selected entry, modally. It
// exists only while it is shown; OK is its one way out.
class librnm : public forms::Form {
    Q_OBJECT
public:
    librnm();
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // "OK"
    // Shows `description` for editing, modally.
    void editDescription(const QString& description);
    void Command1Click();
};

} // namespace velmora
