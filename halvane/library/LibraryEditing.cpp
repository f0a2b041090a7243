/*
 * Carries out the editing commands of a library window, changing the library's record list and the
 * grid above it together so that the record at index i stays in row i + 1. FocusGrid, set when a
 * grid gets the focus, decides which grid a command acts on, and LibraryChanged notes that the
 * library was edited. Copy fills the clipboards reached through m_lists and paste reads them back
 * into the library. An open rename box is tied to a row number, so sorting, swapping and refilling
 * commit it first, while copy, paste, cut and delete do nothing as long as it is visible. Focus
 * and mouse events come in through eventFilter, which acts on them and still lets the grids handle
 * them.
 */
#include "halvane/library/LibraryEditing.h"

#include "halvane/data/CollectionRange.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3NameField.h"
#include "halvane/play/ComputerKeyboardForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

namespace halvane {

namespace {
// The sort takes this many bytes from the start of a record as its name, whatever name length the
// grid's kind has.
constexpr int kNameCharacters = 10;
} // namespace

bool X3SwapGridRows(X3LibraryGrid& grid, QList<QByteArray>& records, int p, int q) {
    const int last = grid.lastRow();
    // Rows count from 1 and records from 0, so row p shows records[p - 1]. Every test comes before
    // the first change, so the grid and the list cannot end up half swapped.
    if (last <= 1 || p <= 0 || q <= 0 || p > last || q > last || p == q || p > records.size() ||
        q > records.size())
        return false;
    // Column 0 is left out because its number belongs to the position, not to the record. Only the
    // text moves; pictures and colours stay in their cells.
    for (int column = 1; column < grid.columnCount(); ++column) {
        const QString text = grid.cellText(p, column);
        grid.setCellText(p, column, grid.cellText(q, column));
        grid.setCellText(q, column, text);
    }
    records.swapItemsAt(p - 1, q - 1);
    return true;
}

X3GridRenameBox::X3GridRenameBox(X3LibraryGrid* grid) : QLineEdit(grid->viewport()) {
    setMaxLength(grid->kind().nameLength);
    hide();
    X3MarkTypingBox(this);
}

bool X3GridRenameBox::open(X3LibraryGrid* grid, int row) {
    if (row <= 0 || row > grid->lastRow()) return false;
    commit(); // a box still open on another row keeps what was typed there
    m_grid = grid;
    m_row = row;
    // visualItemRect measures from the viewport, so the box has to be a child of the viewport it
    // covers. Changing the parent also hides a widget, so show() must come later.
    setParent(grid->viewport());
    setGeometry(grid->visualItemRect(grid->item(row, 1)));
    setText(grid->cellText(row, 1));
    raise();
    show();
    setFocus();
    return true;
}

void X3GridRenameBox::commit() {
    if (isHidden() || !m_grid) return;
    // The grid is taken out before hide(), because hiding a focused box takes its focus away and
    // focusOutEvent calls commit again. That inner call finds no grid and returns, so an edit is
    // handed over once.
    X3LibraryGrid* grid = std::exchange(m_grid, nullptr);
    // A name of 10 characters, or the effect library's description of 80.
    const int length = grid->kind().nameLength;
    const QByteArray name = X3NameField(text(), length);
    hide();
    emit committed(grid, m_row, name);
}

void X3GridRenameBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    commit();
}

void X3GridRenameBox::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) commit();
}

X3LibraryEditing::X3LibraryEditing(X3LibraryGrid* gridX, X3LibraryGrid* gridY, const X3LibraryLists& lists,
                                   const X3SourceBankLink& bankLink, QWidget* window)
    : QObject(window), GridX(gridX), GridY(gridY), m_lists(lists), m_bankLink(bankLink) {
    // The box starts in the library grid but serves both grids: open() moves it to the viewport
    // where it is needed.
    ReText = new X3GridRenameBox(GridX);
    connect(ReText, &X3GridRenameBox::committed, this, &X3LibraryEditing::renamed);

    mnuEd = new QMenu(QStringLiteral("&Edit"), window);
    mnuC = mnuEd->addAction(QStringLiteral("&Copy"), this, &X3LibraryEditing::mnuC_Click);
    mnuC->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuPA = mnuEd->addAction(QStringLiteral("&Paste Add"), this, &X3LibraryEditing::mnuPA_Click);
    mnuPA->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuCut = mnuEd->addAction(QStringLiteral("C&ut"), this, &X3LibraryEditing::mnuCut_Click);
    mnuCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuDel = mnuEd->addAction(QStringLiteral("&Delete"), this, &X3LibraryEditing::mnuDel_Click);
    mnuDel->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    mnuSort = mnuEd->addAction(QStringLiteral("Sort"), this, &X3LibraryEditing::mnuSort_Click);
    connect(mnuEd, &QMenu::aboutToShow, this, &X3LibraryEditing::setEditMenuState);

    // Focus events reach the grid itself while mouse events reach its viewport, so the event
    // filter goes on both.
    for (X3LibraryGrid* grid : {GridX, GridY}) {
        if (!grid) continue;
        grid->installEventFilter(this);
        connect(grid, &QTableWidget::currentCellChanged, this,
                [this, grid](int row, int column, int previousRow, int previousColumn) {
                    cellEntered(grid, row, column, previousRow, previousColumn);
                });
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, grid](int row, int column) {
            if (column == 1) openRenameBox(grid, row);
        });
    }
    m_viewportX = GridX->viewport();
    m_viewportX->installEventFilter(this);
    if (GridY) {
        m_viewportY = GridY->viewport();
        m_viewportY->installEventFilter(this);
    }
    // Without tracking, move events arrive only while a button is held, which is enough for the
    // drag in the number column.
    GridX->viewport()->setMouseTracking(false);
}

void X3LibraryEditing::showSource(int sourceIndex, const QList<QByteArray>& records) {
    // The box may be open on a record of the bank shown so far. Committing before SourceList is
    // replaced lets renamed() write to the list the row number belongs to. GridY must not be null
    // here.
    commitRenameBox();
    SourceIndex = sourceIndex;
    SourceList = records;
    GridY->clearRecords();
    GridY->showRecords(records);
}

void X3LibraryEditing::refillLibrary() {
    commitRenameBox();
    GridX->setUpdatesEnabled(false);
    GridX->clearRecords();
    GridX->showRecords(contents());
    GridX->setUpdatesEnabled(true);
}

void X3LibraryEditing::PasteAdd(const QByteArray& record) {
    commitRenameBox();
    LibraryChanged = 1;
    if (PasteAppends) {
        contents().append(record);
        GridX->setRowCount(GridX->rowCount() + 1);
        GridX->FillLibraryRow(record, GridX->lastRow());
        return;
    }
    if (!contents().isEmpty()) {
        // With row 3 current, the record becomes contents()[2] and takes row 3, and
        // InsertLibraryRow makes the displaced row, now 4, current. The next paste then lands in
        // row 4, after the first. If the header row is current, the record goes to row 1.
        const int row = GridX->Row() == 0 ? 1 : GridX->Row();
        contents().insert(row - 1, record);
        GridX->InsertLibraryRow(record, row);
        GridX->renumber();
        return;
    }
    contents().append(record);
    GridX->setRowCount(GridX->rowCount() + 1);
    GridX->FillLibraryRow(record, GridX->lastRow());
    GridX->setCurrentCell(GridX->lastRow(), 1);
}

// The current row's record goes to the single clipboard, and a selection of several rows also to
// the multi clipboard. That list is emptied on the way, so after a copy of one row paste falls
// back to the single record.
void X3LibraryEditing::mnuC_Click() {
    if (renameBoxShown()) return;
    X3LibraryGrid* grid = FocusGrid == 0 ? GridX : GridY;
    const QList<QByteArray>& list = FocusGrid == 0 ? contents() : SourceList;
    const int row = grid->Row();
    if (row == 0) return;
    *m_lists.clipboard = list.value(row - 1);
    if (!m_lists.multiClipboard) return;
    m_lists.multiClipboard->clear();
    const int selectionRow = grid->RowSel() == 0 ? 1 : grid->RowSel();
    if (row == selectionRow) return;
    CopyCollectionRange(row, selectionRow, list, *m_lists.multiClipboard);
    // The clipboard gets bytes of its own, shared only with the remembered copy: whatever a later
    // copy in any window puts there, even the same record, is other bytes.
    if (!m_lists.multiClipboardCopy) return;
    // Building an array from pointer and length copies the bytes, whereas the assignment after it
    // only shares them. Both arrays then point at one buffer, which multiRowCopyIsLatest
    // recognises by its address.
    const QByteArray single = *m_lists.clipboard;
    *m_lists.clipboard = QByteArray(single.constData(), single.size());
    *m_lists.multiClipboardCopy = *m_lists.clipboard;
}

// Compares the address of the bytes, not their content, so an equal record copied later does not
// pass for the remembered one. The remembered copy keeps its buffer alive, so the address cannot
// be reused meanwhile. Without a remembered copy the number of rows alone decides.
bool X3LibraryEditing::multiRowCopyIsLatest() const {
    const QList<QByteArray>* rows = m_lists.multiClipboard;
    if (!rows || rows->size() < 2) return false;
    const QByteArray* copy = m_lists.multiClipboardCopy;
    return !copy ||
           (copy->constData() == m_lists.clipboard->constData() && copy->size() == m_lists.clipboard->size());
}

void X3LibraryEditing::mnuPA_Click() {
    // Ctrl+V gets here without the menu having been opened, so the conditions behind its enable
    // states are tested again. A clipboard shorter than one record of this grid's kind is refused.
    if (renameBoxShown() || m_lists.clipboard->size() < GridX->kind().recordSize || FocusGrid == 1) return;
    LibraryChanged = 1;
    if (!multiRowCopyIsLatest()) {
        PasteAdd(*m_lists.clipboard);
        return;
    }
    // Held by value, so the loop does not depend on the clipboard list staying as it is. QList
    // shares its data, so the records are not duplicated.
    const QList<QByteArray> records = *m_lists.multiClipboard;
    for (const QByteArray& record : records)
        PasteAdd(record);
}

void X3LibraryEditing::mnuCut_Click() {
    if (renameBoxShown() || FocusGrid != 0) return;
    // The copy has to come first, since deleting removes the very rows it reads.
    mnuC_Click();
    mnuDel_Click();
}

void X3LibraryEditing::mnuDel_Click() {
    if (renameBoxShown() || GridX->Row() == 0 || FocusGrid == 1) return;
    LibraryChanged = 1;
    // Both ends are read before any row goes, so a current row that moves during the removal does
    // not shift the range. They may come in either order. The numbers below the gap are out of
    // step until renumber runs.
    RemoveGridRows(GridX->Row(), GridX->RowSel(), *GridX, contents());
    GridX->renumber();
}

void X3LibraryEditing::mnuSort_Click() {
    commitRenameBox();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<QString> names;
    for (const QByteArray& record : contents())
        names.append(QString::fromLatin1(record.left(kNameCharacters)));
    QList<QByteArray> sorted;
    // Each entry is a position in the old order, so contents() must stay unchanged until the new
    // list is complete.
    for (int position : librarySortOrder(names))
        sorted.append(contents()[position]);
    contents() = sorted;
    // A sorted library differs from its file, so replacing it asks "Save?" first.
    LibraryChanged = 1;
    refillLibrary();
    QApplication::restoreOverrideCursor();
}

// The source grid only gives records, so Copy is the one command that can be enabled while it has
// the focus.
void X3LibraryEditing::setEditMenuState() {
    if (FocusGrid == 0) {
        const bool row = GridX->Row() != 0;
        mnuPA->setEnabled(m_lists.clipboard->size() >= GridX->kind().recordSize);
        mnuC->setEnabled(row);
        mnuCut->setEnabled(row);
        mnuDel->setEnabled(row);
        mnuSort->setEnabled(true);
        return;
    }
    mnuPA->setEnabled(false);
    mnuCut->setEnabled(false);
    mnuDel->setEnabled(false);
    mnuSort->setEnabled(false);
    mnuC->setEnabled(GridY->Row() != 0);
}

void X3LibraryEditing::SwapLibraryRows(int p, int q) {
    commitRenameBox();
    if (X3SwapGridRows(*GridX, contents(), p, q)) LibraryChanged = 1;
}

void X3LibraryEditing::openRenameBox(X3LibraryGrid* grid, int row) {
    if (!Renames) return;
    // Only the library's own records and the RAM banks A and B can be renamed.
    if (grid == GridY && SourceIndex != 0 && SourceIndex != 1) return;
    // open() commits a box still open elsewhere, and renamed() then reads the m_renameSource of
    // that older box. The field may therefore change only after open() has returned.
    if (!ReText->open(grid, row)) return;
    // The bank the row belongs to: the name goes there even when the grid has moved on since.
    m_renameSource = SourceIndex;
    FocusGrid = grid == GridX ? 0 : 1;
    emit renameBoxOpened();
}

void X3LibraryEditing::renamed(X3LibraryGrid* grid, int row, const QByteArray& name) {
    const int length = int(name.size());
    const QString shown = QString::fromLatin1(name);
    if (grid == GridX && row <= contents().size()) {
        GridX->setCellText(row, 1, shown);
        // Overwrites as many bytes as the name has and leaves the rest of the record alone: a name
        // of 10 characters takes bytes 0 to 9.
        contents()[row - 1].replace(0, length, name);
        // A renamed library differs from its file, so replacing it asks "Save?" first.
        LibraryChanged = 1;
    } else if (grid == GridY && row <= SourceList.size() && m_bankLink.banks &&
               (m_renameSource == 0 || m_renameSource == 1)) {
        const int bank = m_renameSource;
        GridY->setCellText(row, 1, shown);
        QByteArray record = m_bankLink.banks->record(bank, row - 1);
        record.replace(0, length, name);
        m_bankLink.banks->setRecord(bank, row - 1, record);
        // Read back from the bank, so that SourceList holds what the bank now has.
        SourceList[row - 1] = m_bankLink.banks->record(bank, row - 1);
        if (m_bankLink.bankChanged) m_bankLink.bankChanged(parent());
    }
    // Sent even when no record took the name, because the box has closed in either case and the
    // window has to hear of it.
    emit renameBoxClosed();
}

void X3LibraryEditing::gridFocused(X3LibraryGrid* grid) {
    FocusGrid = grid == GridX ? 0 : 1;
    GridX->setFrameShape(grid == GridX ? QFrame::Box : QFrame::NoFrame);
    if (GridY) GridY->setFrameShape(grid == GridY ? QFrame::Box : QFrame::NoFrame);
}

void X3LibraryEditing::cellEntered(X3LibraryGrid* grid, int row, int column, int previousRow,
                                   int previousColumn) {
    // The previous row may have been removed since it was current, so it is checked against the
    // last row. Row 0 is the header and keeps its colours.
    if (previousRow > 0 && previousColumn >= 0 && previousRow <= grid->lastRow())
        grid->setCellBackground(previousRow, previousColumn, X3LibraryColours::lightGrey());
    if (row > 0 && column >= 0) grid->setCellBackground(row, column, X3LibraryColours::currentCell());
    // The other grid's current cell loses its highlight, so a single cell stands out across both
    // grids.
    X3LibraryGrid* other = grid == GridX ? GridY : GridX;
    if (other && other->currentRow() > 0 && other->currentColumn() >= 0)
        other->setCellBackground(other->currentRow(), other->currentColumn(), X3LibraryColours::lightGrey());
}

bool X3LibraryEditing::inNumberColumn(int x) const {
    // 390 twips is the width Set_Bar gives the number column.
    return x > 0 && x < twipsToPixelsRounded(390);
}

// Keeps the last two rows of a press or release, the older one in DragRows[0]. From {1, 1}, a
// press on row 3 gives {1, 3} and a release on row 7 gives {3, 7}, the pair to swap. Row 0 sets
// both to 1, and equal rows are never swapped, so a drag that ends on the header changes nothing.
void X3LibraryEditing::shiftDragRows(int row) {
    if (DragRows[1] > GridX->lastRow()) DragRows[1] = 1;
    DragRows[0] = DragRows[1];
    DragRows[1] = row;
    if (row == 0) DragRows = {1, 1};
}

void X3LibraryEditing::libraryMousePress(QMouseEvent* event) {
    if (FocusGrid == 1) return;
    const int pressed = GridX->rowAt(int(event->position().y()));
    // rowAt gives -1 below the last row, and the current row stands in for it.
    shiftDragRows(pressed < 0 ? GridX->Row() : pressed);
    if (event->button() == Qt::RightButton) {
        setEditMenuState();
        mnuEd->popup(event->globalPosition().toPoint());
        emit popUpMenu(event->globalPosition().toPoint());
    }
}

void X3LibraryEditing::sourceRightPress(QMouseEvent* event) {
    // The press makes the source grid the focused one and the pressed cell its current one, whose
    // commands the menu then offers.
    GridY->setFocus(Qt::MouseFocusReason);
    // Called directly because setFocus sends no focus event to a grid that already has the focus.
    gridFocused(GridY);
    const QPoint at = event->position().toPoint();
    const int row = GridY->rowAt(at.y());
    const int column = GridY->columnAt(at.x());
    if (row > 0 && column >= 0) GridY->setCurrentCell(row, column);
    setEditMenuState();
    mnuEd->popup(event->globalPosition().toPoint());
    emit popUpMenu(event->globalPosition().toPoint());
}

void X3LibraryEditing::libraryMouseMove(QMouseEvent* event) {
    // The drag counts only while the current cell is in column 0. The pointer may leave the number
    // column and come back, as cursor and status text are set anew on each move.
    if (!(event->buttons() & Qt::LeftButton) || GridX->currentColumn() != 0) return;
    const int x = int(event->position().x());
    if (inNumberColumn(x)) {
        GridX->viewport()->setCursor(Qt::SizeVerCursor);
        const int over = GridX->rowAt(int(event->position().y()));
        emit statusText(QStringLiteral(" ") + GridX->cellText(GridX->Row(), 1) + QStringLiteral(" <-> ") +
                        GridX->cellText(over < 0 ? GridX->RowSel() : over, 1));
    } else {
        GridX->viewport()->unsetCursor();
        emit statusText(QString());
    }
}

void X3LibraryEditing::libraryMouseRelease(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || GridX->currentColumn() != 0 || GridX->Row() == 0) return;
    // A release outside the number column abandons the swap. A plain click on row 3 arrives here
    // as {3, 3}, which swaps nothing.
    if (inNumberColumn(int(event->position().x()))) {
        const int over = GridX->rowAt(int(event->position().y()));
        shiftDragRows(over < 0 ? GridX->RowSel() : over);
        SwapLibraryRows(DragRows[0], DragRows[1]);
    }
    GridX->viewport()->unsetCursor();
}

// Returning false passes the event on, so the view's own selecting and scrolling go on as usual.
bool X3LibraryEditing::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == GridX || watched == GridY)) {
        gridFocused(static_cast<X3LibraryGrid*>(watched));
        return false;
    }
    if (watched == m_viewportY && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        sourceRightPress(static_cast<QMouseEvent*>(event));
        return false;
    }
    if (watched == m_viewportX) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            libraryMousePress(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseMove:
            libraryMouseMove(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            // The view has ended its selection first, so the row where the drag ended is known.
            libraryMouseRelease(static_cast<QMouseEvent*>(event));
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace halvane
