/*
 * Provides the table that shows a list of records, with its own header in row 0 and the record at
 * index i in row i + 1. Set_Bar or Set_BarBk has to lay out the columns before rows are filled,
 * because filling looks at the column count to decide which pictures a row gets. Cells are created
 * when first written, while the reading methods cope with cells that do not exist. Inserting a row
 * leaves its number blank until renumber runs, and files or text dropped on the grid are only
 * passed on as signals. The free functions at the end remove rows from grid and list in step and
 * work out a sorting order without touching the records.
 */
#include "halvane/library/LibraryGrid.h"

#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace halvane {

namespace {

// A role of its own keeps the picture apart from the cell's text and colours, and lets
// hasCellPicture ask for it.
constexpr int kPictureRole = Qt::UserRole + 1;

// Draws a cell as usual, then its picture centred over it.
class PictureDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The base class paints first, as its background would otherwise cover the picture.
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant picture = index.data(kPictureRole);
        if (!picture.isValid()) return;
        const QPixmap pixmap = picture.value<QPixmap>();
        QRect target(QPoint(0, 0), pixmap.size());
        target.moveCenter(option.rect.center());
        painter->drawPixmap(target, pixmap);
    }
};

QString libraryGridLatin1(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

} // namespace

X3LibraryGrid::X3LibraryGrid(const X3LibraryGridKind& kind, QWidget* parent)
    : QTableWidget(parent), m_kind(kind) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Allowing one unbroken block of rows lets RowSel describe a selection by its two ends.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new PictureDelegate(this));
    verticalHeader()->setDefaultSectionSize(twipsToPixelsRounded(240));
    // The header is an ordinary row, since Qt's own headers are hidden. It exists from the start,
    // so an empty grid has one row.
    setRowCount(1);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

// Qt sends no move or drop to a widget that has not accepted the enter event, so this test and the
// one in dragMoveEvent must let through whatever dropEvent handles.
void X3LibraryGrid::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) event->acceptProposedAction();
}

void X3LibraryGrid::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) event->acceptProposedAction();
}

void X3LibraryGrid::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    // URLs take precedence over text, as a drag of files often carries both. URLs that are not
    // local files are left out, so the list sent may be empty.
    if (data->hasUrls()) {
        QStringList paths;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) paths.append(url.toLocalFile());
        event->acceptProposedAction();
        emit filesDropped(paths);
        return;
    }
    if (data->hasText()) {
        event->acceptProposedAction();
        emit controlDropped(data->text());
    }
}

// Gives the end of the selection opposite the current row. With rows 3 to 6 selected it is 6 when
// row 3 is current and 3 when row 6 is. Without exactly one range, or with the current row inside
// it, the result is the current row itself.
int X3LibraryGrid::RowSel() const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    const int row = Row();
    if (ranges.size() != 1) return row;
    const QTableWidgetSelectionRange& range = ranges.first();
    if (row == range.topRow()) return range.bottomRow();
    if (row == range.bottomRow()) return range.topRow();
    return row;
}

void X3LibraryGrid::selectRows(int row, int rowSel) {
    clearSelection();
    // NoUpdate moves the current cell without selecting anything, which leaves the selection to
    // setRangeSelected below. For row 5 and rowSel 2, rows 2 to 5 are selected and row 5 stays
    // current, so RowSel gives 2.
    setCurrentCell(row, 1, QItemSelectionModel::NoUpdate);
    if (row <= 0) return;
    const int low = std::max(1, std::min(row, rowSel));
    const int high = std::min(lastRow(), std::max(row, rowSel));
    setRangeSelected(QTableWidgetSelectionRange(low, 0, high, columnCount() - 1), true);
}

void X3LibraryGrid::fitHeaderText(int column) {
    // The narrow columns keep their widths; a heading that would be cut there is written smaller.
    QTableWidgetItem* heading = cell(0, column);
    // Starting from the grid's own font keeps repeated layouts from shrinking a heading further
    // each time. The steps are half a point and end at 6 points, even if the text is still too
    // wide.
    QFont font = this->font();
    constexpr int kCellPadding = 8;
    const int room = columnWidth(column) - kCellPadding;
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(heading->text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    heading->setFont(font);
}

void X3LibraryGrid::layOutColumns(const QList<int>& widthsTwips, const QStringList& headers) {
    setColumnCount(int(widthsTwips.size()));
    // The total starts at 360 twips and grows by each column: widths of 390, 3000 and 510 give
    // 4260. Adding up in twips and rounding once keeps the rounding errors of single columns out
    // of the window width.
    m_widthTwips = 360;
    m_nameWidthTwips = widthsTwips.value(1);
    for (int column = 0; column < columnCount(); ++column) {
        setColumnWidth(column, twipsToPixelsRounded(widthsTwips[column]));
        m_widthTwips += widthsTwips[column];
        setCellText(0, column, headers.value(column));
        // Needs both the width and the text of the column, so it comes after they are set.
        fitHeaderText(column);
        setCellForeground(0, column, X3LibraryColours::number());
        // With this flag alone a heading can be neither selected nor edited.
        cell(0, column)->setFlags(Qt::ItemIsEnabled);
    }
    setFixedWidth(twipsToPixelsRounded(m_widthTwips));
    // The number, "Send" and "W" columns are centred, the names left.
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            cell(row, column)
                ->setTextAlignment(column == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    renumber();
}

void X3LibraryGrid::Set_Bar() {
    m_sourceGrid = false;
    if (!m_kind.writeColumn) {
        layOutColumns({390, m_kind.nameWidth, 510}, {QString(), m_kind.nameHeader, QStringLiteral("Send")});
        return;
    }
    layOutColumns({390, m_kind.nameWidth, 510, 250},
                  {QString(), m_kind.nameHeader, QStringLiteral("Send"), QStringLiteral("W")});
}

void X3LibraryGrid::Set_BarBk() {
    // A source grid never gets the "W" column, even if the kind has one, so its rows show no write
    // picture.
    m_sourceGrid = true;
    layOutColumns({390, m_kind.nameWidth, 510}, {QString(), m_kind.nameHeader, QStringLiteral("Send")});
}

void X3LibraryGrid::setNameColumnWidth(int twips) {
    if (columnCount() < 2) return;
    // Only the difference is added, so the total keeps the other columns' share: going from 3000
    // to 3300 widens the grid by 300 twips.
    m_widthTwips += twips - m_nameWidthTwips;
    m_nameWidthTwips = twips;
    setColumnWidth(1, twipsToPixelsRounded(twips));
    setFixedWidth(twipsToPixelsRounded(m_widthTwips));
}

// Finds the item of a cell or creates it, as a table widget has none until one is set. The table
// owns the new item. The const readers use item() instead, so that looking at a cell never creates
// one.
QTableWidgetItem* X3LibraryGrid::cell(int row, int column) {
    QTableWidgetItem* found = item(row, column);
    if (!found) {
        found = new QTableWidgetItem;
        found->setTextAlignment(column == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        setItem(row, column, found);
    }
    return found;
}

void X3LibraryGrid::setCellText(int row, int column, const QString& text) {
    cell(row, column)->setText(text);
}

QString X3LibraryGrid::cellText(int row, int column) const {
    const QTableWidgetItem* found = item(row, column);
    return found ? found->text() : QString();
}

void X3LibraryGrid::setCellForeground(int row, int column, const QColor& colour) {
    cell(row, column)->setForeground(colour);
}

void X3LibraryGrid::setCellBackground(int row, int column, const QColor& colour) {
    cell(row, column)->setBackground(colour);
}

QColor X3LibraryGrid::cellBackground(int row, int column) const {
    const QTableWidgetItem* found = item(row, column);
    return found ? found->background().color() : QColor();
}

void X3LibraryGrid::setCellPicture(int row, int column, const QPixmap& picture) {
    cell(row, column)->setData(kPictureRole, picture);
}

bool X3LibraryGrid::hasCellPicture(int row, int column) const {
    const QTableWidgetItem* found = item(row, column);
    return found && found->data(kPictureRole).isValid();
}

QString X3LibraryGrid::nameOf(const QByteArray& record) const {
    return libraryGridLatin1(record.left(m_kind.nameLength));
}

// Fills everything but the number, which the callers handle. The column count tells whether the
// "Send" and "W" cells exist.
void X3LibraryGrid::fillRowCells(const QByteArray& record, int r) {
    if (columnCount() > 2) {
        setCellForeground(r, 2, X3LibraryColours::send());
        setCellPicture(r, 2, sendPicture());
    }
    if (columnCount() > 3) {
        setCellPicture(r, 3, writePicture());
        setCellBackground(r, 3, X3LibraryColours::lightGrey());
    }
    setCellText(r, 1, nameOf(record));
}

void X3LibraryGrid::FillLibraryRow(const QByteArray& record, int r) {
    // The first record is in row 1, so with firstNumber 0 it shows 0 and with firstNumber 1 it
    // shows 1.
    setCellText(r, 0, QString::number(r - 1 + m_kind.firstNumber));
    setCellForeground(r, 0, X3LibraryColours::number());
    fillRowCells(record, r);
}

void X3LibraryGrid::showRecords(const QList<QByteArray>& records) {
    // Also drops surplus rows when the list is shorter than before; an empty list leaves just the
    // header.
    if (rowCount() != int(records.size()) + 1) setRowCount(int(records.size()) + 1);
    for (int row = 1; row <= records.size(); ++row)
        FillLibraryRow(records[row - 1], row);
}

void X3LibraryGrid::InsertLibraryRow(const QByteArray& record, int r) {
    // The rows from r on move down with their old numbers and the new row has none, so the caller
    // has to run renumber afterwards.
    insertRow(r);
    setCellForeground(r, 0, X3LibraryColours::number());
    fillRowCells(record, r);
    // The row that was current before the insertion stays current, one further down.
    setCurrentCell(r + 1, currentColumn() < 0 ? 1 : currentColumn());
}

void X3LibraryGrid::renumber() {
    for (int row = 1; row < rowCount(); ++row) {
        setCellText(row, 0, QString::number(row - 1 + m_kind.firstNumber));
        setCellForeground(row, 0, X3LibraryColours::number());
    }
}

QPixmap X3LibraryGrid::sendPicture() {
    // Drawn once, on the first call, and shared by all cells after that. QPixmap needs the
    // application object, so the first call must not come before it exists.
    static const QPixmap picture = [] {
        QPixmap pixmap(14, 10);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0, 128, 0));
        painter.setPen(Qt::NoPen);
        // The shaft runs from x 1 to 7 between y 3 and 7, and the head narrows to its tip at (13,
        // 5).
        const QPointF arrow[] = {{1, 3}, {7, 3}, {7, 0}, {13, 5}, {7, 10}, {7, 7}, {1, 7}};
        painter.drawPolygon(arrow, 7);
        return pixmap;
    }();
    return picture;
}

QPixmap X3LibraryGrid::writePicture() {
    static const QPixmap picture = [] {
        QPixmap pixmap(10, 10);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(160, 0, 0));
        painter.setPen(QColor(64, 0, 0));
        painter.drawEllipse(QRectF(1, 1, 8, 8));
        return pixmap;
    }();
    return picture;
}

void RemoveGridRows(int first, int last, X3LibraryGrid& grid, QList<QByteArray>& list) {
    // Row 0 is the header; rows beyond the grid or the list are never removed.
    const int low = std::max(std::min(first, last), 1);
    const int high =
        int(std::min<qsizetype>({qsizetype(std::max(first, last)), qsizetype(grid.lastRow()), list.size()}));
    if (low > high) return;
    // Each removal moves the next row up to the same place, so the index stays fixed: for rows 3
    // to 5, row 3 and list index 2 are removed three times.
    for (int count = high - low + 1; count > 0; --count) {
        grid.removeRow(low);
        list.removeAt(low - 1);
    }
}

QList<int> librarySortOrder(const QList<QString>& names) {
    // Each key is the lower-case name followed by its position, as the sorted list holds it, so
    // equal names fall in the order of their positions as text.
    QList<QPair<QString, int>> keys;
    for (int position = 0; position < names.size(); ++position)
        keys.append({(names[position] + QString::number(position)).toLower(), position});
    // Positions compare as text, so of two equal names at 2 and 10 the one at 10 comes first.
    // Comparing code units keeps the order independent of the system's language.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                                            [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
    });
    // Entry i of the result is the old position of the record that belongs at place i.
    QList<int> order;
    for (const auto& key : keys)
        order.append(key.second);
    return order;
}

} // namespace halvane
