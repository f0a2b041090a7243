/*
 * Reads a window into a map from control path to shown text, and finds the controls whose text
 * changes when the window's display routine runs. untakenTyping first decides which controls to
 * leave out; read then walks the remaining visible ones and readControl writes one or more entries
 * for each kind it knows. staleControls reads twice around showData and compares the two maps by
 * path, so a control's path has to come out the same both times.
 */
#include "support/common/WindowShows.h"

#include "platform/forms/StateChanges.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTextEdit>
#include <QWidget>

namespace testsupport {

namespace {

const QString NotShown = QStringLiteral("(not shown)");
// The key of the window's title; the brackets set it apart from a control's path.
const QString Caption = QStringLiteral("(caption)");

// The control's name within its window: its objectName, or its class and its place among its
// parent's children of that class, after its parents' names.
QString pathOf(const QWidget* control, const QWidget* window) {
    // Built from the control upwards, with each name put in front, and without the window itself.
    QStringList names;
    for (const QWidget* at = control; at && at != window; at = at->parentWidget()) {
        QString name = at->objectName();
        if (name.isEmpty()) {
            const char* className = at->metaObject()->className();
            int place = 0;
            if (const QObject* parent = at->parent()) {
                for (const QObject* sibling : parent->children()) {
                    // Counting ends at the control, so the place is the number of earlier siblings
                    // of exactly the same class name: the second unnamed QLabel in "panel" becomes
                    // panel/QLabel#1. The order is that of the parent's child list, which raising
                    // or lowering a widget changes, so an objectName gives a steadier path.
                    if (sibling == at) break;
                    if (sibling->isWidgetType() && qstrcmp(sibling->metaObject()->className(), className) == 0) ++place;
                }
            }
            name = QStringLiteral("%1#%2").arg(QString::fromLatin1(className)).arg(place);
        }
        names.prepend(name);
    }
    return names.join(QLatin1Char('/'));
}

// The line edit inside a spin box or an editable drop-down, which the toolkit keeps as a child.
QLineEdit* innerLineEdit(QWidget* control) {
    return control->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// Only the control with the focus counts. The modified flag of a line edit is set by typing and
// cleared by setText, so text the program put there is not taken for the user's.
bool typedAndNotTaken(QWidget* control, QWidget* focus) {
    if (control != focus) return false;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->isModified();
    if (qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QComboBox*>(control)) {
        // The focus lies on the spin box or drop-down, because its inner line edit hands focus on
        // to it; the flag must therefore be read from the child. A drop-down that is not editable
        // has no such child and gives false.
        const QLineEdit* edit = innerLineEdit(control);
        return edit && edit->isModified();
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(control)) return text->document()->isModified();
    if (auto* text = qobject_cast<QTextEdit*>(control)) return text->document()->isModified();
    return false;
}

// The controls of `window` that hold typing the user has not had taken yet.
QSet<const QWidget*> untakenTyping(QWidget* window) {
    QSet<const QWidget*> leftOut;
    const forms::DataDisplay* display = forms::dataDisplayOf(window);
    // This is the child that last took focus within the window, so the check also works while the
    // window is not the active one.
    QWidget* focus = window->focusWidget();
    // Without a display routine only the focus rule applies.
    for (QWidget* control : window->findChildren<QWidget*>())
        if ((display && display->holdsUntakenTyping(control)) || typedAndNotTaken(control, focus)) leftOut.insert(control);
    return leftOut;
}

// The control or one of its parents within the window is left out.
bool isLeftOut(const QWidget* control, const QWidget* window, const QSet<const QWidget*>& leftOut) {
    // Parents are checked too, so leaving out a compound control leaves out the controls inside
    // it.
    for (const QWidget* at = control; at && at != window; at = at->parentWidget())
        if (leftOut.contains(at)) return true;
    return false;
}

// Parts of a control that the toolkit builds into it and that show nothing of the data of their
// own: a spin box's or drop-down's line edit, a grid's headers, a list's scroll bars (they follow
// its scrolling).
bool isPartOfAnotherControl(const QWidget* control) {
    if (qobject_cast<const QHeaderView*>(control)) return true; // its grid's entries are read from the grid
    const QWidget* parent = control->parentWidget();
    if (parent && (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent)))
        return true;
    // The nearest scroll area decides. A scroll bar placed in an area's contents is neither of
    // that area's two bars, so it counts as a control of its own and is read.
    if (qobject_cast<const QScrollBar*>(control))
        for (const QWidget* at = parent; at; at = at->parentWidget())
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(at))
                return area->horizontalScrollBar() == control || area->verticalScrollBar() == control;
    return false;
}

QString checkState(const QVariant& state) {
    // A checked entry, Qt::Checked being 2, reads " [check 2]"; an entry without a check state
    // adds nothing.
    return state.isValid() ? QStringLiteral(" [check %1]").arg(state.toInt()) : QString();
}

void readItemView(const QAbstractItemView* view, const QString& path, std::map<QString, QString>& shows) {
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    const QModelIndex root = view->rootIndex();
    // Counts only the entries directly under the view's root, so rows nested deeper in a tree are
    // not read.
    const int rows = model->rowCount(root), columns = model->columnCount(root);
    shows[path + QStringLiteral(" (entries)")] = QString::number(rows);
    QStringList selected;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column, root);
            shows[QStringLiteral("%1 row %2 column %3").arg(path).arg(row).arg(column)] =
                model->data(index, Qt::DisplayRole).toString() + checkState(model->data(index, Qt::CheckStateRole));
            if (view->selectionModel() && view->selectionModel()->isSelected(index))
                selected.append(QStringLiteral("%1,%2").arg(row).arg(column));
        }
    }
    // Written even when nothing is selected, so a selection that appears or goes shows as a
    // changed text and not as a control that came or went.
    shows[path + QStringLiteral(" (selection)")] = selected.join(QLatin1Char(' '));
}

// The kind of control decides the form of its text. A kind not listed here writes no entry, and
// neither does a group box without a check mark, so a change in those goes unnoticed by
// staleControls.
void readControl(QWidget* control, const QString& path, std::map<QString, QString>& shows) {
    if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
        // The range is part of the text, so a slider that keeps its value 5 while its maximum goes
        // from 99 to 127 still counts as changed.
        shows[path] = QStringLiteral("%1 of %2..%3").arg(slider->value()).arg(slider->minimum()).arg(slider->maximum());
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        shows[path] = spin->text();
    } else if (auto* box = qobject_cast<QComboBox*>(control)) {
        QStringList entries;
        for (int entry = 0; entry < box->count(); ++entry)
            entries.append(box->itemText(entry));
        shows[path + QStringLiteral(" (entries)")] = entries.join(QLatin1Char('|'));
        // The index tells apart two entries with the same text.
        shows[path] = QStringLiteral("%1 \"%2\"").arg(box->currentIndex()).arg(box->currentText());
    } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        readItemView(view, path, shows);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        shows[path] = label->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        shows[path] = edit->text();
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        shows[path] = text->toPlainText();
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        shows[path] = text->toPlainText();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        shows[path] = button->isCheckable() ? QStringLiteral("%1 [%2]").arg(button->text(), button->isChecked() ? "on" : "off")
                                            : button->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(control); group && group->isCheckable()) {
        shows[path] = group->isChecked() ? QStringLiteral("[on]") : QStringLiteral("[off]");
    }
}

std::map<QString, QString> read(QWidget* window, const QSet<const QWidget*>& leftOut) {
    std::map<QString, QString> shows;
    shows[Caption] = window->windowTitle();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // findChildren also returns the contents of dialogs and pop-ups that have this window as
        // parent; the window() test drops them. isVisibleTo asks whether a control would show if
        // the window did, so a hidden window can be read as well.
        if (control->window() != window || !control->isVisibleTo(window) || isPartOfAnotherControl(control) ||
            isLeftOut(control, window, leftOut))
            continue;
        readControl(control, pathOf(control, window), shows);
    }
    return shows;
}

} // namespace

std::map<QString, QString> whatTheWindowShows(QWidget* window) {
    return read(window, untakenTyping(window));
}

std::vector<StaleControl> staleControls(QWidget* window) {
    forms::DataDisplay* display = forms::dataDisplayOf(window);
    if (!display) return {};
    // What is left out before the routine runs stays out after it: the routine may take the typing.
    const QSet<const QWidget*> leftOut = untakenTyping(window);
    const std::map<QString, QString> before = read(window, leftOut);
    display->showData();
    const std::map<QString, QString> after = read(window, leftOut);
    std::vector<StaleControl> stale;
    // A control in both maps is stale when its texts differ: one that showed "5 of 0..99" and then
    // "7 of 0..99" is reported with both.
    for (const auto& [control, showed] : before) {
        const auto now = after.find(control);
        if (now == after.end())
            stale.push_back({control, showed, NotShown});
        else if (now->second != showed)
            stale.push_back({control, showed, now->second});
    }
    // Controls found only in the second reading were brought up by the routine. They follow the
    // others in the result, and each of the two groups is in path order.
    for (const auto& [control, shows] : after)
        if (!before.contains(control)) stale.push_back({control, NotShown, shows});
    return stale;
}

} // namespace testsupport
