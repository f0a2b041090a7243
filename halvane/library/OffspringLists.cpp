/*
 * Manages two lists of records, Kids over Mutants and TheBest over topOffspring(), and one rename
 * box that serves both. Row n of a list stands for entry n of its records, so the two have to
 * change together. A kid reaches TheBest by a drag that carries only its row text: the press is
 * noted in the shared state, and dropOnTop checks the text before it copies the record. The
 * widgets come from buildOffspringLists, which must run before the methods that use them.
 */
#include "halvane/library/OffspringLists.h"

#include "halvane/ControlHelpers.h"
#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/ProgramGenetics.h"
#include "halvane/library/ControlDrags.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace halvane {

// The row text is built again from the record and compared, so dropped text from elsewhere is
// refused unless it reads the same. A choice of -1 matches nothing.
bool X3IsChosenKidText(const QList<QByteArray>& kids, const X3KidChoice& choice, X3KidRowText rowText,
                       const QString& text) {
    return choice.chosen >= 0 && choice.chosen < kids.size() &&
           text == rowText(choice.chosen, kids[choice.chosen]);
}

std::optional<QByteArray> X3PressedKid(const QList<QByteArray>& kids, const X3KidChoice& choice) {
    if (choice.pressed < 0 || choice.pressed >= kids.size()) return std::nullopt;
    return kids[choice.pressed];
}

X3OffspringList::X3OffspringList(QWidget* parent) : QListWidget(parent) {
    // With this policy Qt delivers a right click as an ordinary mouse press, which the handler
    // below depends on.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The right button opens the list's menu and leaves the selection where it is; the middle one
    // does nothing.
    forms::keepHighlightOnOtherButtons(this, [this](QMouseEvent* press) {
        if (press->button() == Qt::RightButton) emit menuRequested();
    });
}

void X3OffspringList::mousePressEvent(QMouseEvent* event) {
    m_pressAt = event->button() == Qt::LeftButton ? event->position().toPoint() : QPoint(-1, -1);
    QListWidget::mousePressEvent(event);
    // Sent after the base class has handled the press, so currentRow() is already the row it led
    // to.
    emit pressed(currentRow());
}

void X3OffspringList::mouseMoveEvent(QMouseEvent* event) {
    // A drag of the list as a whole, not of its items: the drop is decided by the list's text.
    if (dragsItsText && m_pressAt.x() >= 0 && (event->buttons() & Qt::LeftButton)) {
        if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return;
        m_pressAt = QPoint(-1, -1);
        if (!currentItem()) return;
        X3DragControl(this, currentItem()->text());
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void X3OffspringList::mouseReleaseEvent(QMouseEvent* event) {
    m_pressAt = QPoint(-1, -1);
    QListWidget::mouseReleaseEvent(event);
}

// The base class is not called, here or in the next two handlers: QListWidget looks for its own
// item format and would not take plain text.
void X3OffspringList::dragEnterEvent(QDragEnterEvent* event) {
    if (takesDrops && event->mimeData()->hasText()) event->acceptProposedAction();
}

void X3OffspringList::dragMoveEvent(QDragMoveEvent* event) {
    if (takesDrops && event->mimeData()->hasText()) event->acceptProposedAction();
}

void X3OffspringList::dropEvent(QDropEvent* event) {
    if (!takesDrops || !event->mimeData()->hasText()) return;
    // Accepted before the receiver has looked at the text, so the drag ends as a completed drop
    // even when dropOnTop then refuses it.
    event->acceptProposedAction();
    emit textDropped(event->mimeData()->text());
}

X3RenameBox::X3RenameBox(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(int(kX3NameLength));
    hide();
    X3MarkTypingBox(this);
}

void X3RenameBox::focusInEvent(QFocusEvent* event) {
    // Trailing blanks count towards the maximum length. A name padded to its full 10 characters
    // would leave no room to type.
    QString shown = text();
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    // setText does not emit textEdited, so trimming the box does not write to the record.
    setText(shown);
    QLineEdit::focusInEvent(event);
}

// Leaving the box ends a rename of one record, whose text is already in place; the box's own
// pop-up menu leaves it open.
void X3RenameBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!waitsForEnter && event->reason() != Qt::PopupFocusReason) hide();
}

void X3RenameBox::keyPressEvent(QKeyEvent* event) {
    // Escape only closes the box. In a rename of one record the letters typed so far are already
    // in the record and stay there.
    if (event->key() == Qt::Key_Escape) return hide();
    QLineEdit::keyPressEvent(event);
}

void X3Offspring::buildOffspringLists(QWidget* area) {
    Kids = new X3OffspringList(area);
    Kids->setToolTip(m_kind.kidsTip);
    Kids->dragsItsText = true;
    Kids->setFlow(QListView::TopToBottom);
    Kids->setWrapping(true);
    Kids->setResizeMode(QListView::Adjust);
    Kids->setUniformItemSizes(true);
    QObject::connect(Kids, &X3OffspringList::pressed, Kids, [this](int row) {
        // A press that leaves no current row keeps the kid pressed before.
        if (row >= 0) (state().*m_kind.kidChoice).pressed = row;
    });

    TheBest = new X3OffspringList(area);
    TheBest->setToolTip(QStringLiteral("Drag selected Kids here. "));
    TheBest->takesDrops = true;
    TheBest->setAcceptDrops(true);
    // In an item view the mouse is over the viewport, so that has to accept drops as well as the
    // list.
    TheBest->viewport()->setAcceptDrops(true);
    QObject::connect(TheBest, &X3OffspringList::textDropped, TheBest,
                     [this](const QString& text) { dropOnTop(text); });

    Text1 = new X3RenameBox(area);
    Text1->setToolTip(m_kind.renameTip);
    QObject::connect(Text1, &QLineEdit::textEdited, Text1,
                     [this](const QString& text) { renameEdited(text); });
    QObject::connect(Text1, &QLineEdit::returnPressed, Text1, [this] { renameEntered(); });
}

QList<QByteArray>& X3Offspring::topOffspring() const {
    return state().*m_kind.topOffspring;
}

int X3Offspring::selectedRow(const QListWidget* list) {
    // The current item can remain after its selection is gone; such a row counts as none and gives
    // -1.
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

void X3Offspring::kidChosen(int row) {
    (state().*m_kind.kidChoice).chosen = row;
}

// After a relisting the old row number may mean another kid, so drops are refused until one is
// chosen again. The pressed row is left as it is; forgetKidChoice resets both.
void X3Offspring::kidsListed() {
    (state().*m_kind.kidChoice).chosen = -1;
}

void X3Offspring::forgetKidChoice() {
    state().*m_kind.kidChoice = X3KidChoice();
}

X3Offspring::X3Offspring(X3OffspringKind kind) : Mutants(state().*kind.kids), m_kind(std::move(kind)) {}

void X3Offspring::showOffspring(const QStringList& kidRows) {
    forms::showEntries(Kids, kidRows);
    forms::showEntries(TheBest, X3RecordRowTexts(topOffspring()));
}

void X3Offspring::audition(const QListWidget* list, const QList<QByteArray>& records) const {
    const int row = selectedRow(list);
    if (row < 0 || row >= records.size()) return;
    // A copy, so the record stays whole even if the editor's handling changes the list it came
    // from.
    const QByteArray record = records[row];
    // Only a whole record travels to the X3 or into the editor.
    if (record.size() != m_kind.recordLength) return;
    if (Check1->isChecked()) X3SendCurrentDump(m_kind.packDump(record, state().X3GlobalChannel));
    if (Check2->isChecked()) m_kind.edit(record);
}

void X3Offspring::startRename(Renaming target) {
    QListWidget* list = target == Renaming::Top ? TheBest : Kids;
    const QList<QByteArray>& records = target == Renaming::Top ? topOffspring() : Mutants;
    const int row = selectedRow(list);
    if (row < 0 || row >= records.size()) return;
    m_renaming = target;
    // The name part of the row; the box drops its trailing blanks as it gets the focus.
    Text1->waitsForEnter = target == Renaming::AllKids;
    // The first four characters of a row come before the name. renameEdited keeps the same four,
    // so the two must agree.
    Text1->setText(list->item(row)->text().mid(4));
    Text1->show();
    Text1->raise();
    Text1->setFocus();
}

void X3Offspring::renameEdited(const QString& text) {
    // A rename of all kids changes nothing while typing; renameEntered applies it on Enter.
    if (m_renaming == Renaming::AllKids) return;
    const bool top = m_renaming == Renaming::Top;
    QListWidget* list = top ? TheBest : Kids;
    QList<QByteArray>& records = top ? topOffspring() : Mutants;
    const int row = selectedRow(list);
    if (row < 0 || row >= records.size() || records[row].size() < kX3NameLength) return;
    // The text cut or padded with blanks to the name's 10 characters.
    const QByteArray name = ProgramKidName(text);
    // Ten characters replace ten, so the record keeps its length: "Bass" is stored with six blanks
    // after it.
    records[row].replace(0, kX3NameLength, name);
    list->item(row)->setText(list->item(row)->text().left(4) + QString::fromLatin1(name));
}

void X3Offspring::renameEntered() {
    if (m_renaming == Renaming::AllKids) renameAllKids(Text1->text());
    Text1->hide();
}

void X3Offspring::dropOnTop(const QString& text) {
    const X3KidChoice& choice = state().*m_kind.kidChoice;
    // The text is checked against the chosen kid, but the record copied is the pressed one.
    // Dropping the same kid twice adds it twice.
    if (!X3IsChosenKidText(Mutants, choice, m_kind.kidRowText, text)) return;
    const std::optional<QByteArray> kid = X3PressedKid(Mutants, choice);
    if (!kid) return;
    QList<QByteArray>& best = topOffspring();
    best.append(*kid);
    // The row number is the new entry's index, so the first record added is shown as number 0.
    TheBest->addItem(X3RecordRowText(int(best.size()) - 1, best.last()));
}

void X3Offspring::listTopOffspring() {
    // Painting is held back so the list does not flash empty between clearing and refilling.
    TheBest->setUpdatesEnabled(false);
    TheBest->clear();
    TheBest->addItems(X3RecordRowTexts(topOffspring()));
    TheBest->setUpdatesEnabled(true);
}

void X3Offspring::clearTopOffspring() {
    TheBest->clear();
    topOffspring().clear();
}

} // namespace halvane
