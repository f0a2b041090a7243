#pragma once

#include "halvane/data/LibraryFiles.h"
#include "halvane/library/LibraryWindow.h"
#include "halvane/library/OffspringLists.h"
#include "platform/forms/StateChanges.h"

#include <QAction>
#include <QMenu>
#include <array>
#include <functional>
#include <vector>

class QListWidget;

// The program library `Lib_PR` and the combination library `Lib_CB`: one window over a description
// of its records. The library (kept in the program's state for the whole run) is loaded from and
// saved to library files, filled from a bank, a file, the clipboard or the genetics windows, and
// each record can be sent to the X3's edit buffer and written into a RAM bank.
namespace halvane {

class X3ClickPanel;

// Everything in which the two libraries differ.
struct X3RecordLibraryDescription {
    bool programs = true;
    X3LibraryFileLayout file = kX3ProgramLibraryFile;
    int entry = 0;                  // of WindowLoadedFlags and LibraryLastFolders
    int geneticsEntry = 0;          // WindowLoadedFlags entry of the genetics window
    QString caption;                // "Program Library"
    QString rejected;               // "No Programs Loaded!"
    QString extension;              // "npl"
    QString openFilter;             // "&Load Library" and the file button
    QString saveFilter;             // "&Save Library As..."
    QString openTitle;              // "Load Program Library"
    QString saveTitle;              // "Save Program Library"
    QString listLabel;              // "Program List:"
    QString bankLabel;              // "Program Bank:"
    QString bankPrefix;             // "Programs " + "Bank A" + ":"
    QString fromFileLabel;          // "Programs From File:"
    QString dropPrefix;             // the dragged bank label's text begins with it
    QString fileTip;                // the file button's tooltip
    QString fileListTag;            // "PRG"
    QString patchViewKind;          // "P"
    QStringList bankTips;           // "Bank A" ..
    bool emptyBankClearsSource = false;
    QList<QByteArray>* topOffspring = nullptr;
    QList<QByteArray>* contents = nullptr;
    X3RecordBanks* banks = nullptr;
    QStringList* remembered = nullptr;
    // The genetics window's kids, the user's choice in them and how their rows read, when that
    // window is loaded.
    const QList<QByteArray>* kids = nullptr;
    const X3KidChoice* kidChoice = nullptr;
    X3KidRowText kidRowText = nullptr;
    // Sends a record to the X3's edit buffer, makes it current and shows it in its editor.
    std::function<void(const QByteArray&)> send;
};

class X3RecordLibraryWindow : public X3LibraryWindow, public forms::DataDisplay {
    Q_OBJECT
public:
    X3RecordLibraryWindow(const X3RecordLibraryDescription& description, const X3LibraryWindowKind& kind);

    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;
    // The caption names the library's file, the library grid shows the library and the source
    // grid the records taken from the bank or file it shows; a bank it shows that changes (a dump,
    // a write, a file, the genetics window) is taken anew first. A grid a name is being typed in
    // keeps what it shows until the name is entered.
    void showData() override;
    bool holdsUntakenTyping(const QObject* control) const override;

    // Loads a library file; a changed library asks "Save?" first, and a save that fails there
    // keeps the library. False only when the file could not be read; a file of the wrong length
    // is refused with its message and gives true.
    bool Load_Lib_Files(const QString& path);
    void PasteAdd(const QByteArray& record) { editing->PasteAdd(record); }
    void PasteToLib() { editing->PasteToLib(); }
    void Set_Bar(X3LibraryGrid* grid) { grid->Set_Bar(); }
    void Set_BarBk(X3LibraryGrid* grid) { grid->Set_BarBk(); }

    // The source grid from a file.
    void ShowRecordsFromFile(const QString& path);
    void BnCom_Click(int index);
    void BfCom_Click();

    // The File menu.
    void mnuNew_Click();
    void mnuLoad_Click();
    void mnuFileList_Click();
    void mnuBank_Click(int bank);
    void mnuTop_Click();
    void mnuSaveAs_Click();
    void mnuSave_Click();
    void mnuPatchView_Click();
    // A file chosen in the file panel's name list.
    void fileChosen(const QString& path);
    // At program end: "Save?" for a changed library; false when a save failed, which keeps the
    // program running.
    bool askToSaveBeforeEnd();

    int& LibraryChanged() { return editing->LibraryChanged; }
    int& SourceIndex() { return editing->SourceIndex; }
    int WindowActive = 0;

    QMenu* mnuF;
    QAction* mnuNew;
    QAction* mnuLoad;
    QAction* mnuFileList;
    QMenu* mnuFromBank;
    std::vector<QAction*> mnuBank;
    QAction* mnuTop;
    QAction* mnuSaveAs;
    QAction* mnuSave;
    QAction* mnuPatchView;
    QAction* mnuExit;
    std::vector<X3ClickPanel*> BnCom;
    X3ClickPanel* BfCom;

    void GridX_DragDrop(const QString& sourceText, const QStringList& paths) override;
    void GridY_DragDrop(const QString& sourceText, const QStringList& paths) override;

    const X3RecordLibraryDescription& description() const { return m_description; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QList<QByteArray>& contents() { return *m_description.contents; }
    // "Save?" for a changed library; false when the command must stop (the save failed).
    bool askToSave(bool lineBreak);
    // "Save" and "&Save Library As..."; true only when the library's file was written.
    bool save();
    bool saveAs();
    bool loadLibraryFile(const QString& path, bool asked);
    void replaceLibrary(const QList<QByteArray>& records);
    void showSourceRecords(int sourceIndex, const QList<QByteArray>& records);
    // The records of the bank the source grid shows, taken anew (not while a name is typed in it).
    void takeShownBankAsItIs();
    void refreshFilePanel();
    void libraryCellClicked(int row, int column);
    void sourceCellClicked(int row, int column);
    QString& lastFolder();

    X3RecordLibraryDescription m_description;
    bool m_followingBanks = false;
    // The bank the source grid was last filled from; -1 for a file. A file that could not be shown
    // leaves the grid, and this, on the bank it showed.
    int m_shownBank = -1;
};

class Lib_PR : public X3RecordLibraryWindow {
    Q_OBJECT
public:
    Lib_PR();
};

class Lib_CB : public X3RecordLibraryWindow {
    Q_OBJECT
public:
    Lib_CB();
};

} // namespace halvane
