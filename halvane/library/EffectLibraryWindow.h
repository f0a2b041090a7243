#pragma once

#include "halvane/data/EffectLibraryEntries.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/library/LibraryEditing.h"
#include "halvane/library/LibraryFrame.h"
#include "platform/forms/StateChanges.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <array>
#include <optional>

// The effect library `Lib_FX`: named effect settings of the X3 (an 80-character description and a
// 29-byte effect block each), kept in the program's state for the whole run, edited in the library
// grid, stored in "*.kfx" files and sent into the item being edited. Beside it the source list
// shows the effect blocks of a bank in memory, of an all-data file or of an effect library file.
namespace halvane {

class X3ClickPanel;

// Where the parts of the window go for its size, in twips: the library grid on the left, whose
// description column follows the window's width; the source grid over the right-hand panel.
struct X3EffectLibraryLayout {
    int windowHeight = 0; // a lower window springs back to the least height
    int descriptionWidth = 0;
    int gridWidth = 0;
    int gridHeight = 0;
    int panelLeft = 0;
    int panelTop = 0;
    int sourceGridHeight = 0;
};
constexpr int kLeastEffectLibraryHeight = 2610;
X3EffectLibraryLayout layOutEffectLibraryWindow(int windowWidth, int windowHeight, int panelWidth,
                                                int panelHeight, int gridTop);

class Lib_FX : public X3LibraryFrame, public forms::DataDisplay {
    Q_OBJECT
public:
    Lib_FX();

    void onLoad() override;
    void onUnload() override;
    // Shown again, the window lists the bank as it is now, not as it was when it was hidden.
    void onActivate() override;
    // The library grid shows the library, the source grid the entries listed from the bank or file
    // it lists; a listed bank that changes (a dump, a write, a file, the genetics windows) is listed
    // anew first. A grid a description is being typed in keeps what it shows until it is entered.
    void showData() override;
    bool holdsUntakenTyping(const QObject* control) const override;

    // The library from an effect library file (a changed library asks "Save?" first, and a save
    // that fails there keeps the library). False only when the file could not be read; a file of
    // another length changes nothing and says nothing.
    bool Load_Lib_Files(const QString& path);
    // The source list from an all-data file or an effect library file.
    void Load_FX_Files(const QString& path);
    void PasteAdd(const QByteArray& entry) { editing->PasteAdd(entry); }
    void PasteToLib() { editing->PasteToLib(); }
    void Set_Bar(X3LibraryGrid* grid);
    void Set_BarBk(X3LibraryGrid* grid);
    // The FX1 type, FX2 type and placement of an entry in the three effect labels.
    void ShowEffectLabels(const QByteArray& entry);
    // The entry's block becomes the hand-over buffer and replaces the effect of the item of the
    // edit mode, which goes to the X3's edit buffer; drum-kit mode sends nothing.
    void SendEntry(const QByteArray& entry);

    void BnCom_Click(int bank);
    void BcCom_Click(int bank);
    void BfCom_Click();
    void SSPanel2_Click();

    void mnuNew_Click();
    void mnuLoad_Click();
    void mnuFileList_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuPatchView_Click();
    // At program end: "Save?" for a changed library; false when a save failed, which keeps the
    // program running.
    bool askToSaveBeforeEnd() { return askToSave(false); }

    // What a control or files dropped on the grids hand over.
    void GridX_DragDrop(const QString& sourceText, const QStringList& paths);
    void GridY_DragDrop(const QStringList& paths);

    int& LibraryChanged() { return editing->LibraryChanged; }
    const QList<QByteArray>& SourceList() const { return editing->SourceList; }
    // Lays the window out for its size.
    void layOut();

    X3LibraryGrid* GridX = nullptr;
    X3LibraryGrid* GridY = nullptr;
    X3LibraryEditing* editing = nullptr;
    X3CommonDialog FileDial;
    std::array<X3ClickPanel*, 3> FXLab{}; // FX1 type, FX2 type, placement
    QLabel* label = nullptr;              // the source list's label
    QFrame* Panel = nullptr;              // the right-hand panel
    std::array<X3ClickPanel*, 5> BnCom{};
    std::array<X3ClickPanel*, 4> BcCom{};
    X3ClickPanel* BfCom = nullptr;
    X3ClickPanel* SSPanel2 = nullptr;
    QCheckBox* Check4 = nullptr;
    QPushButton* SSCommand1 = nullptr;

    QMenu* mnuF = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuLoad = nullptr;
    QAction* mnuFileList = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuPatchView = nullptr;
    QAction* mnuExit = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QByteArray>& contents();
    QString& lastFolder();
    // "Save?" for a changed library; false when the command must stop (the save failed).
    bool askToSave(bool lineBreak);
    // "Save" and "&Save Library As..."; true only when the library's file was written.
    bool save();
    bool saveAs();
    bool loadLibrary(const QString& path, bool asked);
    void showSourceEntries(const QList<QByteArray>& entries, int shownCharacters);
    // The source grid's rows show SourceList, each entry's first m_shownCharacters characters.
    void drawSourceEntries();
    void listBank(const X3RecordBanks& banks, X3EffectSourceKind kind, int bank, const QString& tip);
    // The entries of the bank the source grid lists, taken anew from the bank as it is now.
    void takeListedBankAsItIs();
    void entryClicked(const QList<QByteArray>& entries, int row, bool send);

    bool m_layingOut = false;
    // The bank the source grid lists; none while it lists a file.
    struct ListedBank {
        X3EffectSourceKind kind;
        int bank;
    };
    std::optional<ListedBank> m_listedBank;
    int m_shownCharacters = 0; // of each source entry
    bool m_followingBanks = false;
};

} // namespace halvane
