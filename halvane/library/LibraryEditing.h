#pragma once

#include "halvane/library/LibraryGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <array>
#include <functional>

class QListWidget;

// The editing of a library window's two grids: the library grid `GridX` shows the library's
// records, the source grid `GridY` a bank or a file to take records from. Copy, paste, cut, delete,
// sort, swapping rows by a drag in the number column, renaming in the box `ReText`, the Edit menu's
// enable states and the focus and current-cell colours.
namespace halvane {

class X3RecordBanks;

// Swaps rows p and q (counted from 1, under the header row) of a grid and of the records it shows:
// the cells from the name column on and the two records. Rows outside the grid or the records, or
// one row twice, change nothing. True when the rows were swapped.
bool X3SwapGridRows(X3LibraryGrid& grid, QList<QByteArray>& records, int p, int q);

// The rename box over the name cell (column 1) of a grid's row, a box whose typed text is its
// content. Losing the focus, or releasing Return or Enter in it, commits: the box hides and hands
// over its text cut or padded with blanks to the grid's name length.
class X3GridRenameBox : public QLineEdit {
    Q_OBJECT
public:
    // Hidden in `grid`, holding at most its name length.
    explicit X3GridRenameBox(X3LibraryGrid* grid);

    // Opens the box over the name cell of `row` (a row under the header) of `grid`, with the
    // cell's text, in front and focused. False for a row the grid does not have.
    bool open(X3LibraryGrid* grid, int row);
    // Commits an open box.
    void commit();

signals:
    void committed(X3LibraryGrid* grid, int row, const QByteArray& name);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    X3LibraryGrid* m_grid = nullptr; // the grid of the open box
    int m_row = 0;
};

// The RAM banks a source grid shows, and how a renamed record of them is told: the windows that
// list the banks (the main window's list) follow it.
struct X3SourceBankLink {
    X3RecordBanks* banks = nullptr;
    std::function<void()> bankChanged;
};

class X3LibraryEditing : public QObject {
    Q_OBJECT
public:
    X3LibraryEditing(X3LibraryGrid* gridX, X3LibraryGrid* gridY, const X3LibraryLists& lists,
                     const X3SourceBankLink& bankLink, QWidget* window);

    X3LibraryGrid* GridX;
    X3LibraryGrid* GridY;
    X3GridRenameBox* ReText;

    // The Edit menu and its commands.
    QMenu* mnuEd;
    QAction* mnuC;
    QAction* mnuPA;
    QAction* mnuCut;
    QAction* mnuDel;
    QAction* mnuSort;

    int FocusGrid = 0; // 0 library grid, 1 source grid
    int LibraryChanged = 0;
    int SourceIndex = -1; // 0 .. 4 the banks A .. GM, 5 a file
    QList<QByteArray> SourceList;
    std::array<int, 2> DragRows{1, 1};
    // The drum sound library has no source grid (GridY null), no multi-row copy (no multi
    // clipboard), appends every paste at the end and renames nothing.
    bool PasteAppends = false;
    bool Renames = true;

    // Fills the source grid from `records` (SourceList).
    void showSource(int sourceIndex, const QList<QByteArray>& records);
    // Refills the library grid from the library's contents.
    void refillLibrary();

    void PasteAdd(const QByteArray& record);
    void PasteToLib() { mnuPA_Click(); }
    // Swaps two library rows (see X3SwapGridRows); a swap changes the library.
    void SwapLibraryRows(int p, int q);

    void mnuC_Click();
    void mnuPA_Click();
    void mnuCut_Click();
    void mnuDel_Click();
    void mnuSort_Click();
    // Sets the commands' enable states for the focused grid.
    void setEditMenuState();

    bool renameBoxShown() const { return ReText->isVisible(); }
    // Commits an open rename box into the record it was opened on. Everything that changes what
    // a grid shows does this first, so a name never lands on another record.
    void commitRenameBox() { ReText->commit(); }
    // Opens the rename box over the name cell of `row` in `grid`, where renaming is allowed.
    void openRenameBox(X3LibraryGrid* grid, int row);

signals:
    // The rename box took or gave back the focus; the window stops or resumes playing keys.
    void renameBoxOpened();
    void renameBoxClosed();
    // The status text of a drag in the number column.
    void statusText(const QString& text);
    // A grid asks for the Edit menu as a pop-up.
    void popUpMenu(const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QByteArray>& contents() { return *m_lists.contents; }
    // Whether the last multi-row copy is still the latest copy of the clipboard's kind.
    bool multiRowCopyIsLatest() const;
    void gridFocused(X3LibraryGrid* grid);
    void cellEntered(X3LibraryGrid* grid, int row, int column, int previousRow, int previousColumn);
    void renamed(X3LibraryGrid* grid, int row, const QByteArray& name);
    bool inNumberColumn(int x) const;
    void shiftDragRows(int row);
    void libraryMousePress(QMouseEvent* event);
    void libraryMouseMove(QMouseEvent* event);
    // A right press in the source grid opens the Edit menu, as one in the library grid does.
    void sourceRightPress(QMouseEvent* event);
    void libraryMouseRelease(QMouseEvent* event);

    X3LibraryLists m_lists;
    int m_renameSource = -1; // SourceIndex when the rename box was opened
    X3SourceBankLink m_bankLink;
    // Kept so events met while the grid is torn down are told apart without asking it.
    QObject* m_viewportX = nullptr;
    QObject* m_viewportY = nullptr;
};

} // namespace halvane
