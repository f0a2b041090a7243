#pragma once

#include "halvane/files/FileDialogs.h"
#include "halvane/library/LibraryEditing.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QByteArray>
#include <QString>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;

// The drum sound library "Drum Sound Library": single drum kit notes kept in DrumLibraryContents
// for the whole run, shown in a 12-column grid, stored in "*.drl" files. Entries come from the
// drum kit editor ("Paste To Librarian", a note dragged from its grid); "Dump" puts an entry into
// the kit note chosen in "Current Sound:" one parameter change every 50 ms, "A" plays that note.
namespace halvane {

// The library's grid: the number, the sound, key, tune, level, decay, pan, group and sends of each
// entry as the drum kit editor reads them, and the "Dump" and "A" pictures.
class X3DrumLibraryGrid : public X3LibraryGrid {
    Q_OBJECT
public:
    explicit X3DrumLibraryGrid(QWidget* parent);

    static constexpr int kColumns = 12;
    static constexpr int kDumpColumn = 10;
    static constexpr int kAuditionColumn = 11;

    static const QStringList& headers();
    static QPixmap dumpPicture();

protected:
    void fillRowCells(const QByteArray& entry, int r) override;
};

class DrLib : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    DrLib();

    void onLoad() override;
    void onUnload() override;
    // "Current Sound:" lists the notes of the kit being edited, also after another kit or new
    // kits came (the X3's dump, a file, the kit editor), keeping the note chosen.
    void showData() override;

    // Appends DrumSoundClipboard, as "&Paste Add" does.
    void PasteToLib();
    // Writes the column headers into `row` and makes the row dark blue.
    void Set_Bar(int row);
    // Loads a library file in place of the library; false, and nothing changed, for a file that
    // cannot be read or is shorter than 7 bytes.
    bool LoadDrumLibraryFile(const QString& path);
    // A click in the grid: "Dump" starts the dump, "A" plays the note (or dumps first with "Auto
    // Dump").
    void GridX_Click(int row, int column);
    // The kit note chosen in "Current Sound:" played at once.
    void PlayAuditionNote();
    // A note of the drum kit editor's grid dropped on the library grid.
    // A note dragged from the drum kit editor: the data names its entry.
    void GridX_DragDrop(const QByteArray& dropped);

    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuPatchView_Click();
    void mnuLoad_Click(int index); // recent file `index`, from 0
    // At program end: "Save?" for a changed library; false when a save failed, which keeps the
    // program running.
    bool askToSaveBeforeEnd() { return askToSave(false); }

    void ReadDrumRecentFiles();
    void WriteDrumRecentFiles() const;
    QStringList recentFiles() const;

    int& LibraryChanged() { return editing->LibraryChanged; }
    // Lays the grid and the controls under it out for the window's size.
    void layOut();

    X3DrumLibraryGrid* GridX = nullptr;
    X3LibraryEditing* editing = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check1 = nullptr;
    X3CommonDialog FileDial;
    QString LibraryFilePath; // the file "Save" writes to

    QMenu* mnuF = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr; // "&Load Library"
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuPatchView = nullptr;
    QAction* mnuExit = nullptr;
    std::vector<QAction*> mnuLoad; // the recent files, most recent first

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "Save?" for a changed library; false when the command must stop (the save failed).
    bool askToSave(bool lineBreak);
    // "Save" and "&Save Library As...": true when the library was written.
    bool saveLibrary();
    bool saveLibraryAs();
    void setRecentFiles(const QStringList& paths);
    void addRecentFile(const QString& path);
    void removeRecentFile(int index);
    // The dump of the chosen entry into the chosen kit note runs in the transfers' module.
    void startDump();
    // The hourglass while a dump holds the user.
    void showDumpBusy(bool busy);
    int chosenKitNote() const;
    QString& lastFolder();
    QList<QByteArray>& contents();

    QAction* m_recentSeparator = nullptr;
    bool m_waitCursor = false; // the hourglass a dump shows
    // Set while the close box unloads the window, the one unload that writes drlib.ini.
    bool m_closedByUser = false;
};

} // namespace halvane
