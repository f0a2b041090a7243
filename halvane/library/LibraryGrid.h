#pragma once

#include "platform/forms/Twips.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTableWidget>

// The grid every library window shows its records in. Row 0 is the header and holds no record; row
// r shows record r. Each cell has its own text colour, background and a picture centred in it.
namespace halvane {

// Geometry is kept in twips, as the windows lay themselves out; the library windows place each
// control at the pixel nearest to its twips.
using forms::twipRectRounded;
using forms::twipsToPixelsRounded;

namespace X3LibraryColours {
inline QColor number() {
    return QColor(0, 0, 192);
}
inline QColor send() {
    return QColor(128, 128, 128);
}
inline QColor lightGrey() {
    return QColor(192, 192, 192);
}
inline QColor currentCell() {
    return QColor(128, 128, 128);
}
} // namespace X3LibraryColours

// What distinguishes the grids of the libraries.
struct X3LibraryGridKind {
    int recordSize = 164;
    int nameLength = 10; // 80 in the effect library
    int firstNumber = 0; // 1 in the drum sound library
    QString nameHeader = QStringLiteral("  Program");
    int nameWidth = 1400;    // twips; 4390 in the effect library, where it follows the window
    bool writeColumn = true; // the "W" column; none in the effect library
};

class X3LibraryGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit X3LibraryGrid(const X3LibraryGridKind& kind, QWidget* parent = nullptr);

    const X3LibraryGridKind& kind() const { return m_kind; }

    // The current row and the other end of the selection.
    int Row() const { return currentRow() < 0 ? 0 : currentRow(); }
    int RowSel() const;
    // Makes `row` current and selects up to `rowSel`, as a click and a shift-click do.
    void selectRows(int row, int rowSel);
    // The last record row (0 when the grid holds none).
    int lastRow() const { return rowCount() - 1; }

    // The library grid (number, name, "Send", "W") and the source grid (number, name, "Send").
    void Set_Bar();
    void Set_BarBk();
    // Width of all columns plus the margin the grid keeps, in twips.
    int widthTwips() const { return m_widthTwips; }
    // Widens or narrows the name column (and the grid with it).
    void setNameColumnWidth(int twips);

    void FillLibraryRow(const QByteArray& record, int r);
    // Rows 1.. show `records` and no more. Rows that stay keep their selection and the current
    // cell, and a row that shows its record already is left as it is.
    void showRecords(const QList<QByteArray>& records);
    void InsertLibraryRow(const QByteArray& record, int r);
    void renumber();
    // Empties the grid down to its header.
    void clearRecords() { setRowCount(1); }
    // The first name-length characters of a record, as shown in the name column.
    QString nameOf(const QByteArray& record) const;

    void setCellText(int row, int column, const QString& text);
    QString cellText(int row, int column) const;
    void setCellForeground(int row, int column, const QColor& colour);
    void setCellBackground(int row, int column, const QColor& colour);
    QColor cellBackground(int row, int column) const;
    void setCellPicture(int row, int column, const QPixmap& picture);
    bool hasCellPicture(int row, int column) const;

    // A control dropped on the grid carries its text; files dropped from the desktop their paths.
    // Either way the window's drop function decides what to take.
signals:
    void controlDropped(const QString& sourceText);
    void filesDropped(const QStringList& paths);

public:
    // The send and write pictures, drawn once.
    static QPixmap sendPicture();
    static QPixmap writePicture();
    // Writes the heading of `column` small enough to show whole in the column's width.
    void fitHeaderText(int column);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The columns with their widths and the header row; a grid of another layout (the drum sound
    // library's) lays itself out through it and fills its rows beside the number its own way.
    void layOutColumns(const QList<int>& widthsTwips, const QStringList& headers);
    virtual void fillRowCells(const QByteArray& record, int r);

private:
    QTableWidgetItem* cell(int row, int column);

    X3LibraryGridKind m_kind;
    int m_widthTwips = 0;
    int m_nameWidthTwips = 0;
    bool m_sourceGrid = false;
};

// A library and the remaining state its editing commands change.
struct X3LibraryLists {
    QList<QByteArray>* contents = nullptr;       // C
    QByteArray* clipboard = nullptr;             // K
    QList<QByteArray>* multiClipboard = nullptr; // M
    QByteArray* multiClipboardCopy = nullptr;    // K as the copy that filled M left it
};

// Removes the rows `first`..`last` (either order) from a library grid and the same entries from
// the list it shows, so grid row n keeps showing entry n.
void RemoveGridRows(int first, int last, X3LibraryGrid& grid, QList<QByteArray>& list);

// The order Sort gives a library: the names compared without regard to case, equal names by
// their former positions compared as text. Returns the former positions in their new order.
QList<int> librarySortOrder(const QList<QString>& names);

} // namespace halvane
