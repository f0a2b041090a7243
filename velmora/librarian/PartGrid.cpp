/*
 * Turns mouse actions on the grid of eight parts into synthesizer messages and state changes. A
 * click on a value cell opens the Part Controls window, one on a mode, scale, key or play cell
 * opens a drop-down over it, and the patch, sustain and mute widgets are watched through an event
 * filter. Parameter messages name no part, so a part select has to go out before them. CurrentPart
 * is shared with other windows, while m_comboPart remembers which part the open drop-down serves.
 */
#include "velmora/librarian/PartGrid.h"
#include "velmora/midi/DumpHandlers.h"

#include "platform/forms/ListChoice.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/BankMap.h"
#include "velmora/data/StoredBankCode.h"
#include "velmora/librarian/MainWindow.h"
#include "velmora/midi/PartParameters.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/procedures/PartPatches.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>

#include <algorithm>

namespace velmora {

namespace {

// The voice mode's position in the Mode combo: the voice parameter 60 and, for the unison modes,
// the key priority 71.
struct VoiceChoice {
    int voice;
    int priority; // -1: none sent
};
// Indexed by the combo position, which is also what PartVoiceMode stores, so the order has to
// match the combo's entries. Position 0 sends voice 1 alone; position 4 sends voice 3 and then
// priority 0.
constexpr VoiceChoice VoiceChoices[] = {{1, -1}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}};

// One text per column, in column order. Those beginning with a dash are completed by hintOf with
// the part's name.
const QString ColumnHints[f1::PartGridColumnCount] = {
    QStringLiteral(" - click to mark for change"),
    QStringLiteral(" - Volume Level"),
    QStringLiteral(" - FX Bus - routing of the Patch to Effects"),
    QStringLiteral(" - Semi Tone Transposition of the Part in Steps +/-24"),
    QStringLiteral(" - Fine Tunning of the Part in cents +/-49"),
    QStringLiteral(" - Delay between Key Dn and Part Sound mS"),
    QStringLiteral(" - Sustain Pedal Enable/Disable"),
    QStringLiteral(" - No. of Voices the Part will Play Simultaneously"),
    QStringLiteral(" - Scale, Intonation of the Part"),
    QStringLiteral(" - Key Priority LOW, HIGH or LAST Key"),
    QStringLiteral(" - Keyboard control for Midi"),
    QStringLiteral("Toggle between LEVEL 0 a and original LEVEL Value."),
};

// Relies on the value columns standing next to each other in the column numbering.
bool isValueColumn(int column) {
    return column >= f1::VolColumn && column <= f1::DelayColumn;
}

} // namespace

PartGrid::PartGrid(f1& main)
    : QObject(&main), m_main(main), m_viewport(main.combp->viewport()), m_status(main.stat[0]) {
    QTableWidget* grid = main.combp;
    connect(grid, &QTableWidget::cellPressed, this, &PartGrid::cellPressed);
    connect(grid, &QTableWidget::cellClicked, this, &PartGrid::cellClicked);
    // The highlighted cell is the one chosen with the left button; another button's press still
    // puts a shown list away, as any press on the grid does.
    forms::keepHighlightOnOtherButtons(grid, [this, grid](QMouseEvent* press) {
        const QModelIndex cell = grid->indexAt(press->position().toPoint());
        if (cell.isValid()) cellPressed(cell.row(), cell.column());
    });
    // Without tracking, Qt reports moves only while a button is held, and the hints would not
    // follow the pointer.
    grid->viewport()->setMouseTracking(true);
    grid->viewport()->installEventFilter(this);
    for (int part = 0; part < 8; ++part) {
        for (QWidget* cell : {static_cast<QWidget*>(main.partpatch[part]),
                              static_cast<QWidget*>(main.sustain[part]),
                              static_cast<QWidget*>(main.partmute[part])}) {
            cell->setProperty("part", part);
            // Slot 0 is the patch cell, 1 sustain and 2 mute; eventFilter tells the widgets apart
            // by these slots and finds the row through the "part" property.
            m_cells[part][cell == main.partpatch[part] ? 0 : cell == main.sustain[part] ? 1 : 2] = cell;
            cell->installEventFilter(this);
        }
    }
    connect(&main, &f1::partMuteClicked, this, &PartGrid::muteReleased);
    connect(&main, &f1::partSustainClicked, this, &PartGrid::sustainReleased);
    for (QComboBox* combo : {main.comd, main.cosc, main.coscn, main.copl})
        forms::onEntryChosen(combo, [this, combo](int position) { comboChosen(combo, position); });
    connect(main.mnuRemovePart, &QAction::triggered, this, &PartGrid::RemoveCurrentPartClick);
}

void PartGrid::hideCombos() {
    for (QComboBox* combo : {m_main.comd, m_main.cosc, m_main.coscn, m_main.copl})
        combo->hide();
}

void PartGrid::cellPressed(int part, int column) {
    Q_UNUSED(part);
    if (column == f1::PartColumn || isValueColumn(column)) hideCombos();
}

// Mark the part's cell and select the part on the synthesizer.
void PartGrid::selectPart(int part) {
    m_main.markPartCell(part);
    sendPartSelect(part);
}

void PartGrid::cellClicked(int part, int column) {
    if (part < 0 || part >= 8) return;
    if (isValueColumn(column)) {
        selectPart(part);
        // Has to be set before the window is shown, because its activation reads CurrentPart to
        // decide which part it edits.
        state().CurrentPart = part;
        forms().pcnt->showForPart(part);
    } else if (column >= f1::ModeColumn && column <= f1::PlayColumn) {
        openCombo(part, column);
    }
}

void PartGrid::openCombo(int part, int column) {
    VelmoraState& s = state();
    selectPart(part);
    s.CurrentPart = part;
    // Kept apart from CurrentPart, which may move to another part while the drop-down is open.
    m_comboPart = part;
    QComboBox* combo = nullptr;
    int value = 0;
    switch (column) {
    case f1::ModeColumn:
        combo = m_main.comd;
        value = s.PartVoiceMode[part];
        break;
    case f1::ScaleColumn:
        combo = m_main.cosc;
        value = s.PartScale[part];
        break;
    case f1::KeyColumn:
        combo = m_main.coscn;
        value = s.PartScaleKey[part];
        break;
    default:
        combo = m_main.copl;
        value = s.PartPlayMode[part];
        break;
    }
    QTableWidget* grid = m_main.combp;
    const QRect cell = grid->visualRect(grid->model()->index(part, column));
    // visualRect answers in viewport coordinates, so the corner is mapped to the grid's. The combo
    // is 40 pixels wider than the cell: a cell of 60 gives a combo of 100.
    combo->setGeometry(QRect(grid->viewport()->mapTo(grid, cell.topLeft()), cell.size()).adjusted(0, 0, 40, 0));
    hideCombos();
    // A stored value outside the list selects no entry. The combo is still hidden here, so
    // comboChosen would ignore a notification caused by this line.
    combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
    combo->show();
    combo->raise();
}

void PartGrid::comboChosen(QComboBox* combo, int position) {
    VelmoraState& s = state();
    if (combo->isHidden() || position < 0) return;
    // The part the drop-down was opened for, selected again on the synthesizer when another
    // window's edit selected another part meanwhile.
    const int part = std::clamp(m_comboPart, 0, 7);
    // Checked before anything is sent, so a position beyond the table leaves both the synthesizer
    // and the state untouched.
    if (combo == m_main.comd && position >= int(std::size(VoiceChoices))) return;
    sendPartSelectUnlessSelected(part);
    if (combo == m_main.comd) {
        const VoiceChoice choice = VoiceChoices[position];
        sendPartParameter(PartVoiceParameter, signedValueText(choice.voice));
        if (choice.priority >= 0) sendPartParameter(PartKeyPriorityParameter, signedValueText(choice.priority));
        s.PartVoiceMode[part] = position;
    } else if (combo == m_main.cosc) {
        sendPartParameter(PartScaleParameter, plainValueText(position));
        s.PartScale[part] = position;
    } else if (combo == m_main.coscn) {
        // Key and play mode are sent counting from 1 but stored counting from 0, so that openCombo
        // can use the stored value as an index: position 3 sends 4 and stores 3. The scale is sent
        // as it is stored.
        sendPartParameter(PartScaleKeyParameter, plainValueText(position + 1));
        s.PartScaleKey[part] = position;
    } else {
        sendPartParameter(PartPlayModeParameter, plainValueText(position + 1));
        s.PartPlayMode[part] = position;
    }
    combo->hide();
    m_main.tellOwnChange(StateChange::Performance);
}

void PartGrid::patchCellClick(int part) {
    VelmoraState& s = state();
    if (part < 0 || part >= 8) return;
    m_main.markPartCell(part);
    s.CurrentPart = part;
    sendPartSelect(part);
    const PartPatch patch = partPatchOf(s.PartPatchIndex[part]);
    m_main.performnames->hide();
    m_main.patchnames->show();
    m_main.selectPatchEntry(patch.bankList, patch.number);
    // A part without a patch shows an empty cell and names no patch.
    const QString cell = partPatchText(s.PartPatchIndex[part]);
    // Skips the six characters before the name in the cell's text. An empty cell gives an empty
    // name, and patlab then keeps its former text.
    s.spat = cell.mid(6).left(ItemNameBoxLength);
    if (!cell.isEmpty()) {
        ShowPatchPlace(patch.bankList, patch.number);
        // Joined last, from the place texts as they stand after ShowPatchPlace and the name just
        // cut out.
        s.patlab = s.bnkpat + u':' + s.pnkpat + u' ' + s.spat;
    }
    m_main.tellOwnChange(StateChange::Patch);
}

void PartGrid::muteReleased(int part, bool ticked) {
    // This part select alone carries no sign.
    sendUnsignedPartSelect(part);
    // Muting sends volume 0 but leaves the part table and the grid alone. With "85" in the volume
    // cell, ticking sends 0 and unticking sends that 85 again, so the cell has to hold the part's
    // real volume.
    if (ticked) {
        sendPartParameter(PartVolumeParameter, signedValueText(0));
    } else {
        const QTableWidgetItem* volume = m_main.combp->item(part, f1::VolColumn);
        sendPartParameter(PartVolumeParameter, volume ? volume->text().toLatin1() : QByteArray());
    }
}

// Sends the value alone: the mouse press on the box has already selected the part through
// eventFilter. The sense is inverted, ticked being 0 and unticked 1.
void PartGrid::sustainReleased(int part, bool ticked) {
    Q_UNUSED(part);
    sendPartParameter(PartSustainParameter, signedValueText(ticked ? 0 : 1));
}

void PartGrid::RemoveCurrentPartClick() {
    VelmoraState& s = state();
    const int part = s.CurrentPart;
    // Removes nothing unless the current part's cell is marked in the grid.
    if (!m_main.partCellMarked(part)) return;
    sendPartSelect(part);
    sendPartParameter(PartPatchBankParameter, QByteArray(1, '\0'));
    sendPartParameter(PartPatchNumberParameter, signedValueText(-1));
    // The part has no patch now, so a click on its cell must not bring the old one back.
    s.PartPatchIndex[part] = -1;
    m_main.tellOwnChange(StateChange::Performance);
}

// Part 2 in the volume column gives "Part 3 - Volume Level". The mute text is a whole sentence and
// goes out without the part; a column outside the table gives an empty hint.
QString PartGrid::hintOf(int part, int column) {
    if (column == f1::MuteColumn) return ColumnHints[column];
    if (column < 0 || column >= f1::PartGridColumnCount) return QString();
    return "Part " + QString::number(part + 1) + ColumnHints[column];
}

// Only observes: the events handled here are passed on to the base filter, which does not consume
// them, so the check boxes still toggle and the grid still gets its clicks.
bool PartGrid::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_viewport) {
        if (type == QEvent::MouseMove && m_status) {
            const auto* move = static_cast<QMouseEvent*>(event);
            const QModelIndex index = m_main.combp->indexAt(move->position().toPoint());
            if (index.isValid()) m_status->setText(hintOf(index.row(), index.column()));
        }
        return QObject::eventFilter(watched, event);
    }
    const QVariant partProperty = watched->property("part");
    if (!partProperty.isValid()) return QObject::eventFilter(watched, event);
    const int part = std::clamp(partProperty.toInt(), 0, 7);
    const bool isPatchCell = watched == m_cells[part][0];
    const int column = isPatchCell                     ? int(f1::PartColumn)
                       : watched == m_cells[part][1] ? int(f1::SusColumn)
                                                     : int(f1::MuteColumn);
    if (type == QEvent::Enter) {
        if (m_status) m_status->setText(hintOf(part, column));
    } else if (type == QEvent::MouseButtonPress) {
        hideCombos();
        // Comes at the press, ahead of the release that toggles the box, so the part is selected
        // before the sustain value is sent.
        if (!isPatchCell) selectPart(part);
    } else if (type == QEvent::MouseButtonRelease && isPatchCell) {
        const auto* release = static_cast<QMouseEvent*>(event);
        const auto* cell = static_cast<const QWidget*>(watched);
        // Acts like a button: dragging off the cell before letting go cancels the click.
        if (release->button() == Qt::LeftButton && cell->rect().contains(release->position().toPoint()))
            patchCellClick(part);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
