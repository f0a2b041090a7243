#pragma once

#include "halvane/data/OrganizerTables.h"
#include "halvane/library/LibraryEditing.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QByteArray>
#include <QList>
#include <array>

class QAction;
class QListWidget;
class QMouseEvent;

// The combination organiser "Organize Combinations": every RAM combination with the programs its
// timbres play, every RAM program with the number of timbres playing it, and the list of those
// timbres. It works on copies of the banks taken at its load: renames and swaps stay in them, and
// its display routine draws those copies, so a bank that arrives later leaves them as they are.
namespace halvane {

class X3RecordBanks;

class AOrg : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    AOrg();

    void onLoad() override;
    void onActivate() override;
    // The names of the copies, the programs' usage and the combinations' timbres.
    void showData() override;

    X3LibraryGrid* GridC;
    X3LibraryGrid* GridP;
    QListWidget* ListP;
    X3GridRenameBox* ReText;
    X3ClickPanel* BnComC;
    QLabel* BnComP;
    QLabel* Stat; // the status bar's first panel
    QAction* mnuUpdate; // "Update User Banks with Changes", disabled
    QAction* mnuPatchView;

    QList<QByteArray> OrganizerCombinations;
    QList<QByteArray> OrganizerPrograms;
    X3TimbreProgramTable TimbreProgramTable{};
    std::array<QString, kX3OrganizerRows> ProgramUsage;
    std::array<int, 2> CombinationDragRows{1, 1};
    int ActiveGrid = 0; // 0 GridC, 1 GridP

    void Set_BarPb(X3LibraryGrid* grid);
    void Set_BarCb(X3LibraryGrid* grid);

    void ListOrganizerCombinations();
    void ListOrganizerPrograms();
    void CountProgramUsage();
    void ListOrganizerTimbres();
    void SwapOrganizerCombinations(int a, int b);

    void GridP_Click(int row);
    void GridC_Click(int row, int column);
    void BnComC_Click();
    void mnuPatchView_Click();
    // Opens the rename box over the name cell of `row` of `grid`.
    void openRenameBox(X3LibraryGrid* grid, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void listRecords(X3LibraryGrid* grid, QList<QByteArray>& copies, const X3RecordBanks& banks);
    void layOut();
    void renamed(X3LibraryGrid* grid, int row, const QByteArray& name);
    void gridFocused(X3LibraryGrid* grid);
    bool inNumberColumn(X3LibraryGrid* grid, int x) const;
    void gridMouse(X3LibraryGrid* grid, QMouseEvent* event);

    bool m_layingOut = false;
};

} // namespace halvane
