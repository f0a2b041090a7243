/*
 * Builds a window that shows RAM combinations beside RAM programs and which combination uses which
 * program. Loading copies the bank records into OrganizerCombinations and OrganizerPrograms;
 * TimbreProgramTable and ProgramUsage are then worked out from the combination copies, so both
 * lists must be filled before the count. Renames and row swaps change these copies and the grid
 * cells, not the banks in state(). A click on a program lists its users, and a click on a timbre
 * cell scrolls to its program and makes that combination the current one. Mouse and focus events
 * of the grids arrive through the event filter.
 */
#include "halvane/library/CombinationOrganizerWindow.h"

#include "halvane/Forms.h"
#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/library/PatchViewWindow.h"
#include "halvane/models/CombinationModel.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>

namespace halvane {

namespace {

constexpr int kGap = 30;             // twips between the grids and the list
constexpr int kGridMargin = 300;     // a grid is its columns' width and this much more
constexpr int kMinimumHeight = 2610; // twips
constexpr int kGridBottomMargin = 750;
constexpr int kCombinationOrganizerRightMargin = 180;
constexpr int kCombinationOrganizerPanelHeight = 300;
constexpr int kCombinationOrganizerListWidth = 1500;
// Narrower than the 570 twips of the number column itself, so only its left part counts as the
// zone in the program grid.
constexpr int kProgramNumberColumn = 390; // the program grid's drag zone
// Number, name, then the timbres: timbre t, counted from 0, stands in column t + 2, and the last
// column is 9.
constexpr int kCombinationColumns = 10;

const QString kLoadMessage = QStringLiteral(" Organizer is in design stage.\r\n"
                                            "Right now, you can only view program usage in combi bank.");

// Columns, alignment and colours of a grid: `widths` in twips; the name column and, for the
// combination grid, the timbre columns are left-aligned.
void layOutGrid(X3LibraryGrid* grid, const QList<int>& widths, const QStringList& headers, int firstLeft,
                int lastLeft) {
    // Row 0 of the grid serves as its heading, so the records start at row 1 everywhere in this
    // window.
    grid->setColumnCount(int(widths.size()));
    int total = kGridMargin;
    for (int column = 0; column < grid->columnCount(); ++column) {
        grid->setColumnWidth(column, twipsToPixelsRounded(widths[column]));
        total += widths[column];
        grid->setCellText(0, column, headers.value(column));
        grid->setCellForeground(0, column, X3LibraryColours::number());
        // Without the selectable and editable flags a heading cell can be neither selected nor
        // typed into.
        grid->item(0, column)->setFlags(Qt::ItemIsEnabled);
    }
    // Kept as properties on the grid so that alignRow can apply the same range to rows that are
    // filled later.
    grid->setProperty("alignLeftFrom", firstLeft);
    grid->setProperty("alignLeftTo", lastLeft);
    // For the program grid this is 300 + 570 + 1400 + 1500 = 3770 twips. layOut reads the fixed
    // widths to place the controls beside each other.
    grid->setFixedWidth(twipsToPixelsRounded(total));
}

// Needs the range stored by layOutGrid. Cells that have no item yet are skipped, so call it after
// the texts of the row are written.
void alignRow(X3LibraryGrid* grid, int row) {
    const int first = grid->property("alignLeftFrom").toInt();
    const int last = grid->property("alignLeftTo").toInt();
    for (int column = 0; column < grid->columnCount(); ++column)
        if (QTableWidgetItem* cell = grid->item(row, column))
            cell->setTextAlignment(column >= first && column <= last ? Qt::AlignLeft | Qt::AlignVCenter
                                                                    : Qt::AlignCenter);
}

} // namespace

// The controls are null until made: the window's filter may see events while it is built.
AOrg::AOrg() : GridC(nullptr), GridP(nullptr), ReText(nullptr) {
    setWindowTitle(QStringLiteral("Organize Combinations"));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    GridC = new X3LibraryGrid({X3CombinationRecord::Length, 10, 0, QStringLiteral("  Combination")}, central);
    GridP = new X3LibraryGrid({X3ProgramRecord::Length, 10, 0, QStringLiteral("  Program")}, central);
    for (X3LibraryGrid* grid : {GridC, GridP}) {
        grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
        grid->setFrameShape(QFrame::NoFrame);
        // The columns keep their narrow widths; a small font lets labels like "A:00" show whole.
        QFont small = grid->font();
        small.setPointSize(7);
        grid->setFont(small);
        grid->setTextElideMode(Qt::ElideNone);
        // Only the name column opens the rename box; capturing the grid lets one handler serve
        // both.
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, grid](int row, int column) {
            if (column == 1) openRenameBox(grid, row);
        });
    }
    connect(GridP, &QTableWidget::cellClicked, this, [this](int row, int) { GridP_Click(row); });
    connect(GridC, &QTableWidget::cellClicked, this, &AOrg::GridC_Click);

    ListP = new QListWidget(central);
    ListP->setToolTip(QStringLiteral("List of combies where program is used"));
    // One box serves both grids: open() is told which grid to use, and committed hands that grid
    // back to renamed().
    ReText = new X3GridRenameBox(GridC);
    connect(ReText, &X3GridRenameBox::committed, this, &AOrg::renamed);

    BnComC = new X3ClickPanel(QStringLiteral("   Combination RAM Banks"), central);
    BnComC->setFrameShape(QFrame::Panel);
    BnComC->setFrameShadow(QFrame::Raised);
    connect(BnComC, &X3ClickPanel::clicked, this, &AOrg::BnComC_Click);
    BnComP = new QLabel(QStringLiteral("Program RAM Banks"), central);
    BnComP->setFrameShape(QFrame::Panel);
    BnComP->setFrameShadow(QFrame::Raised);

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuUpdate = options->addAction(QStringLiteral("Update User Banks with Changes"));
    mnuUpdate->setEnabled(false);
    mnuPatchView = options->addAction(QStringLiteral("Display in PatchView"), this, &AOrg::mnuPatchView_Click);

    Stat = new QLabel;
    statusBar()->addWidget(Stat, 1);
    // The width is provisional, since layOut works out its own from the grids and the list; the
    // height is kept if it is at least the minimum.
    resize(twipsToPixelsRounded(10000), twipsToPixelsRounded(6000));
    // Only now that every control exists may their events reach the window's filter.
    for (X3LibraryGrid* grid : {GridC, GridP}) {
        // A left click chooses a row (and its usage or combination shown); the other buttons leave
        // the highlight on it.
        forms::keepHighlightOnOtherButtons(grid);
        // Both objects are watched because focus events go to the grid itself while mouse events
        // go to its viewport.
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }
}

// Twips; wide enough for "A:08" and "  Combination" at our fonts, as the usage column is for its
// heading "Used in COMBI".
constexpr int NumberColumnWidth = 570;
constexpr int NameColumnWidth = 1400;

void AOrg::Set_BarPb(X3LibraryGrid* grid) {
    layOutGrid(grid, {NumberColumnWidth, NameColumnWidth, 1500},
               {QString(), QStringLiteral("  Program"), QStringLiteral("Used in COMBI")}, 1, 1);
}

// Each timbre adds 480 twips, and "Ch1" lands in column 2. Left alignment runs from the name to
// the last timbre.
void AOrg::Set_BarCb(X3LibraryGrid* grid) {
    QStringList headers = {QString(), QStringLiteral("  Combination")};
    QList<int> widths = {NumberColumnWidth, NameColumnWidth};
    for (int t = 1; t <= kX3TimbreCount; ++t) {
        headers.append(QStringLiteral("Ch%1").arg(t));
        widths.append(480);
    }
    layOutGrid(grid, widths, headers, 1, kCombinationColumns - 1);
}

// The order matters: columns before rows, both lists before the count, which reads the combination
// copies and writes into the program rows, and layOut last because it uses the grid widths set at
// the start.
void AOrg::onLoad() {
    // Override cursors stack, and CountProgramUsage pushes one of its own, so each set needs its
    // matching restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Set_BarPb(GridP);
    Set_BarCb(GridC);
    ListOrganizerCombinations();
    ListOrganizerPrograms();
    CountProgramUsage();
    ListOrganizerTimbres();
    layOut();
    QApplication::restoreOverrideCursor();
    X3ShowMessage(kLoadMessage);
}

void AOrg::onActivate() {
    showData();
}

// Redraws from the copies and the usage already held; it neither reads the banks again nor
// recounts.
void AOrg::showData() {
    const forms::WindowFill filling(this);
    // Only a cell that shows other text is written, so that the cells keep their alignment.
    const auto showCell = [](X3LibraryGrid* grid, int row, int column, const QString& text) {
        if (grid->cellText(row, column) != text) grid->setCellText(row, column, text);
    };
    for (X3LibraryGrid* grid : {GridC, GridP}) {
        const QList<QByteArray>& copies = grid == GridC ? OrganizerCombinations : OrganizerPrograms;
        for (int row = 1; row < grid->rowCount() && row <= copies.size(); ++row)
            showCell(grid, row, 1, grid->nameOf(copies[row - 1]));
    }
    for (int row = 1; row <= kX3OrganizerRows && row < GridP->rowCount(); ++row) {
        const int count = X3UsageCount(ProgramUsage[std::size_t(row - 1)]);
        // A program that no combination uses gets an empty cell instead of "0".
        showCell(GridP, row, 2, count > 0 ? QString::number(count) : QString());
    }
    for (int row = 1; row < GridC->rowCount(); ++row) {
        // value() gives an empty record for a row beyond the copies instead of failing.
        const QByteArray combination = OrganizerCombinations.value(row - 1);
        for (int t = 0; t < kX3TimbreCount; ++t)
            showCell(GridC, row, t + 2, DescribeOrganizerTimbre(combination, t).value_or(QString()));
    }
}

// Refills one grid and its copies together, so that grid row r always matches copies[r - 1].
// Columns from 2 on are left to CountProgramUsage and ListOrganizerTimbres.
void AOrg::listRecords(X3LibraryGrid* grid, QList<QByteArray>& copies, const X3RecordBanks& banks) {
    // Hidden while filling, so the many cell changes cause no repainting.
    grid->hide();
    copies.clear();
    // Shrinking to the heading row first drops the old cells, so no text of an earlier filling
    // survives.
    grid->setRowCount(1);
    grid->setRowCount(kX3OrganizerRows + 1);
    for (int row = 1; row <= kX3OrganizerRows; ++row) {
        // A bank holds 100 records: row 1 is bank 0 number 0, row 100 is bank 0 number 99, and row
        // 101 is bank 1 number 0.
        const QByteArray record = banks.record((row - 1) / 100, (row - 1) % 100);
        copies.append(record);
        grid->setCellText(row, 0, X3OrganizerLabel(row));
        grid->setCellForeground(row, 0, X3LibraryColours::number());
        grid->setCellText(row, 1, grid->nameOf(record));
        alignRow(grid, row);
    }
    grid->show();
}

void AOrg::ListOrganizerCombinations() {
    listRecords(GridC, OrganizerCombinations, state().combinationBanks);
}

void AOrg::ListOrganizerPrograms() {
    listRecords(GridP, OrganizerPrograms, state().programBanks);
}

// Counts from the copies, so swapped rows are counted where they now stand.
void AOrg::CountProgramUsage() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TimbreProgramTable = X3BuildTimbreProgramTable(OrganizerCombinations);
    // The namespace must be named: a plain call would find this member function instead of the
    // free one.
    ProgramUsage = halvane::CountProgramUsage(TimbreProgramTable);
    for (int row = 1; row <= kX3OrganizerRows && row < GridP->rowCount(); ++row) {
        const int count = X3UsageCount(ProgramUsage[std::size_t(row - 1)]);
        GridP->setCellText(row, 2, count > 0 ? QString::number(count) : QString());
        // Aligned after the text, as writing a cell can lose its alignment.
        alignRow(GridP, row);
    }
    QApplication::restoreOverrideCursor();
}

void AOrg::ListOrganizerTimbres() {
    for (int row = 1; row < GridC->rowCount(); ++row) {
        const QByteArray combination = OrganizerCombinations.value(row - 1);
        for (int t = 0; t < kX3TimbreCount; ++t)
            if (const std::optional<QString> text = DescribeOrganizerTimbre(combination, t))
                GridC->setCellText(row, t + 2, *text);
        alignRow(GridC, row);
    }
}

// The table and the usage are indexed by row, so a swap that took place makes them stale and they
// are built again; a refused swap changes nothing.
void AOrg::SwapOrganizerCombinations(int a, int b) {
    if (X3SwapGridRows(*GridC, OrganizerCombinations, a, b)) CountProgramUsage();
}

void AOrg::GridP_Click(int row) {
    // Leaves out the heading and keeps row - 1 inside ProgramUsage.
    if (row <= 0 || row > kX3OrganizerRows) return;
    ListP->clear();
    ListP->addItems(X3UsageItems(ProgramUsage[std::size_t(row - 1)]));
}

void AOrg::GridC_Click(int row, int column) {
    // Only timbre cells react; a click on the heading, the number or the name does nothing here.
    if (row <= 0 || row > OrganizerCombinations.size() || column < 2 || column > kCombinationColumns - 1) return;
    // A timbre without a RAM program (-1) scrolls the program grid to its top.
    const int program = TimbreProgramTable[std::size_t(column - 2)][std::size_t(row - 1)];
    // Programs count from 0 and rows from 1, hence the + 1: program 12 is in row 13, and -1 gives
    // the heading row.
    if (QTableWidgetItem* top = GridP->item(program + 1, 0))
        GridP->scrollToItem(top, QAbstractItemView::PositionAtTop);
    HalvaneState& s = state();
    // The record comes from the copies, so a new name given in this window goes along with it.
    s.X3CurrentCombination = OrganizerCombinations[row - 1];
    ApplyCombinationRecord(s.X3CurrentCombination);
    X3CombinationEditorTookCurrent();
}

// Works the usage and the timbre texts out again from the copies, without reading the banks.
void AOrg::BnComC_Click() {
    CountProgramUsage();
    ListOrganizerTimbres();
}

void AOrg::mnuPatchView_Click() {
    QList<QByteArray> lines;
    // Starts at row 0, so the column headings become the first line of the view.
    for (int row = 0; row < GridC->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < kCombinationColumns; ++column)
            cells.append(GridC->cellText(row, column));
        lines.append(cells.join(QLatin1Char(' ')).toLatin1());
    }
    ShowInPatchView(QStringLiteral("O"), windowTitle(), lines);
}

void AOrg::openRenameBox(X3LibraryGrid* grid, int row) {
    // ActiveGrid is 0 for combinations and 1 for programs; it stays as it was if the box does not
    // open.
    if (ReText->open(grid, row)) ActiveGrid = grid == GridC ? 0 : 1;
}

void AOrg::renamed(X3LibraryGrid* grid, int row, const QByteArray& name) {
    QList<QByteArray>& copies = grid == GridC ? OrganizerCombinations : OrganizerPrograms;
    if (row > copies.size()) return;
    grid->setCellText(row, 1, QString::fromLatin1(name));
    // The name must be exactly kX3NameLength bytes long: replace() with any other length would
    // shift the rest of the record.
    copies[row - 1].replace(0, kX3NameLength, name);
}

// The box frame marks the active grid, and gridMouse takes a drag start only while ActiveGrid is
// 0.
void AOrg::gridFocused(X3LibraryGrid* grid) {
    ActiveGrid = grid == GridC ? 0 : 1;
    GridC->setFrameShape(grid == GridC ? QFrame::Box : QFrame::NoFrame);
    GridP->setFrameShape(grid == GridP ? QFrame::Box : QFrame::NoFrame);
}

bool AOrg::inNumberColumn(X3LibraryGrid* grid, int x) const {
    const int width = grid == GridC ? GridC->columnWidth(0) : twipsToPixelsRounded(kProgramNumberColumn);
    // The position is in pixels, so the twips constant is converted before comparing.
    return x > 0 && x < width;
}

// Swapping combinations by a drag in the number column; the program grid only shows the feedback.
void AOrg::gridMouse(X3LibraryGrid* grid, QMouseEvent* event) {
    const int over = grid->rowAt(int(event->position().y()));
    // rowAt gives -1 where there is no row, such as below the last one; the grid's selected row
    // then stands in.
    const int row = over < 0 ? grid->RowSel() : over;
    // Both must hold: the current cell is in the number column and the pointer is still over the
    // zone. Leaving it sideways before release therefore cancels the swap.
    const bool inColumn = grid->currentColumn() == 0 && inNumberColumn(grid, int(event->position().x()));
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (grid != GridC || ActiveGrid != 0) return;
        if (CombinationDragRows[1] > grid->lastRow()) CombinationDragRows[1] = 1;
        // Remembers where the drag starts; max() turns the heading row into row 1, so the heading
        // is never swapped.
        CombinationDragRows[1] = std::max(1, over < 0 ? grid->Row() : over);
        return;
    case QEvent::MouseMove:
        if (!(event->buttons() & Qt::LeftButton)) return;
        if (inColumn) {
            grid->viewport()->setCursor(Qt::SizeVerCursor);
            Stat->setText(QStringLiteral(" ") + grid->cellText(grid->Row(), 1) + QStringLiteral(" <-> ") +
                          grid->cellText(row, 1));
        } else {
            grid->viewport()->unsetCursor();
            Stat->clear();
        }
        return;
    case QEvent::MouseButtonRelease:
        if (event->button() != Qt::LeftButton) return;
        if (grid == GridC && inColumn) {
            // Slot 1 still holds the pressed row, so it moves to slot 0 before the release row
            // replaces it. Pressing on row 3 and releasing on row 7 gives 3 and 7; a click without
            // a drag gives the same row twice.
            CombinationDragRows[0] = CombinationDragRows[1];
            CombinationDragRows[1] = std::max(1, row);
            SwapOrganizerCombinations(CombinationDragRows[0], CombinationDragRows[1]);
        }
        // Done for either grid and wherever the button is released, so the sizing cursor does not
        // stay behind.
        grid->viewport()->unsetCursor();
        return;
    default:
        return;
    }
}

bool AOrg::eventFilter(QObject* watched, QEvent* event) {
    if (!GridC || !GridP || !ReText) return X3KeyPlayingForm::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && (watched == GridC || watched == GridP)) {
        gridFocused(static_cast<X3LibraryGrid*>(watched));
    } else if (watched == GridC->viewport() || watched == GridP->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
            event->type() == QEvent::MouseButtonRelease)
            gridMouse(watched == GridC->viewport() ? GridC : GridP, static_cast<QMouseEvent*>(event));
    }
    // The event is passed on after it was looked at, so this filter does not itself withhold it
    // from the grid.
    return X3KeyPlayingForm::eventFilter(watched, event);
}

// Sets the window's width from its contents and takes only the height from the user.
void AOrg::layOut() {
    // The resize() at the end can bring resizeEvent back here; the flag stops that recursion.
    if (m_layingOut) return;
    m_layingOut = true;
    const int panel = twipsToPixelsRounded(kCombinationOrganizerPanelHeight);
    const int height = std::max(twipsToPixelsRounded(kMinimumHeight), this->height());
    const int gridHeight =
        std::max(0, height - menuBar()->height() - panel - statusBar()->sizeHint().height() -
                        twipsToPixelsRounded(kGridBottomMargin));
    BnComC->setGeometry(0, 0, GridC->width(), panel);
    GridC->setGeometry(0, panel, GridC->width(), gridHeight);
    GridP->setGeometry(GridC->width() + twipsToPixelsRounded(kGap), panel, GridP->width(), gridHeight);
    // QRect::right() is x + width - 1, so 1 is added to reach the true edge before the gap.
    ListP->setGeometry(GridP->geometry().right() + 1 + twipsToPixelsRounded(kGap), panel,
                       twipsToPixelsRounded(kCombinationOrganizerListWidth), gridHeight);
    // This heading spans the program grid and the list, with the gap between them and one more
    // after the list.
    BnComP->setGeometry(
        GridP->x(), 0,
        GridP->width() + twipsToPixelsRounded(kGap) + ListP->width() + twipsToPixelsRounded(kGap), panel);
    resize(ListP->geometry().right() + 1 + twipsToPixelsRounded(kCombinationOrganizerRightMargin), height);
    m_layingOut = false;
}

// Each change of size by the user ends in layOut, which puts the computed width back and fits the
// grids to the new height.
void AOrg::resizeEvent(QResizeEvent* event) {
    X3KeyPlayingForm::resizeEvent(event);
    layOut();
}

} // namespace halvane
