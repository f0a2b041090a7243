#include "platform/forms/ListChoice.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScopedValueRollback>

#include <optional>
#include <utility>

namespace forms {

namespace {

const QString OtherButtonGuardName = QStringLiteral("forms_other_button_guard");

// Takes the presses of the other buttons away from a view before it moves its current entry and its
// selection on them, as it does for every button.
class OtherButtonGuard : public QObject {
public:
    explicit OtherButtonGuard(QAbstractItemView* view) : QObject(view), m_viewport(view->viewport()) {
        setObjectName(OtherButtonGuardName);
        m_viewport->installEventFilter(this);
    }

    std::function<void(QMouseEvent*)> pressed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Compared by address only, as the viewport reports its own destruction here too.
        if (watched != m_viewport) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) return false;
            if (event->type() == QEvent::MouseButtonPress && pressed) pressed(mouse);
            return true;
        }
        case QEvent::MouseMove: {
            const Qt::MouseButtons held = static_cast<QMouseEvent*>(event)->buttons();
            return held != Qt::NoButton && !(held & Qt::LeftButton);
        }
        default:
            return false;
        }
    }

private:
    QObject* m_viewport;
};

// Tells the user's own acts on a list from the program's: the list's "pressed" report comes only
// from the mouse, and the selection moves by a key only while the list handles that key here.
class ListChooser : public QObject {
public:
    ListChooser(QListWidget* list, std::function<void(int)> chosen)
        : QObject(list), m_list(list), m_viewport(list->viewport()), m_chosen(std::move(chosen)) {
        // The highlight is the chosen entry: the other buttons leave it where it is.
        keepHighlightOnOtherButtons(list);
        m_viewport->installEventFilter(this);
        list->installEventFilter(this);
        connect(list, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
            if (m_leftHeld) chooseIfSelected(index.row());
        });
        connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
            if (m_keyHandled) m_keyMovedTo = row;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Compared by address only: the viewport also reports its own destruction here, when the
        // list around it is already half destroyed.
        if (watched == m_viewport) {
            if (overAnEntryThatCannotBeChosen(event)) return true;
            clickAsWithoutCtrl(event);
            if (event->type() == QEvent::MouseButtonRelease && !m_releasing) {
                takeRelease(static_cast<QMouseEvent*>(event));
                return true;
            }
            const bool ownRelease = event->type() == QEvent::MouseButtonRelease &&
                                    static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_leftHeld;
            noteMouse(event);
            // What the release chose, if anything, is highlighted now: the view's release keeps it.
            if (ownRelease) m_highlightBeforeRelease = highlightedEntries();
            return false;
        }
        if (watched == m_list && event->type() == QEvent::KeyPress && !m_keyHandled) {
            // The list handles the key here, so that a selection it moves is known to be the
            // user's; a key the list leaves goes on to its parent as before. The entry the key moved
            // to is chosen once the list is done with the key: the view highlights it after moving
            // there, and would highlight it again over what the choice's handler shows.
            std::optional<int> movedTo;
            {
                QScopedValueRollback handling(m_keyHandled, true);
                QScopedValueRollback moved(m_keyMovedTo, std::optional<int>());
                static_cast<QObject*>(m_list)->event(event);
                movedTo = m_keyMovedTo;
            }
            if (movedTo) chooseIfSelected(*movedTo);
            return true;
        }
        return false;
    }

private:
    // The view would empty its selection on an entry without flags, pressed or reached with the
    // button held: those presses and moves never reach it, so the highlight stays on the entry
    // chosen last.
    bool overAnEntryThatCannotBeChosen(QEvent* event) const {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseMove && !(mouse->buttons() & Qt::LeftButton)) return false;
        const QListWidgetItem* item = m_list->itemAt(mouse->position().toPoint());
        return item && !(item->flags() & Qt::ItemIsSelectable && item->flags() & Qt::ItemIsEnabled);
    }

    // With Ctrl a click would take the highlight off the entry it chose again: the list takes every
    // click as a plain one.
    static void clickAsWithoutCtrl(QEvent* event) {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return;
        auto* mouse = static_cast<QMouseEvent*>(event);
        mouse->setModifiers(mouse->modifiers() & ~Qt::ControlModifier);
    }

    void noteMouse(QEvent* event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_pressChosen = -1;
            m_movedHeld = false;
            [[fallthrough]];
        case QEvent::MouseButtonDblClick:
            m_leftHeld = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            break;
        case QEvent::MouseMove:
            if (m_leftHeld && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) m_movedHeld = true;
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !m_leftHeld) break;
            m_leftHeld = false;
            if (!std::exchange(m_movedHeld, false)) break;
            // Moving with the button held has carried the selection to the entry let go on, or,
            // let go beside the entries, to the last one passed: the entry highlighted is chosen.
            const int highlighted = m_list->currentRow();
            if (highlighted >= 0 && highlighted != m_pressChosen) chooseIfSelected(highlighted);
            // Back on the entry chosen already, the move highlighted it again over what its
            // handler showed (a refusal puts back the entry chosen before, or none).
            else if (highlighted >= 0) showWhatTheChoiceLeft();
            break;
        }
        default:
            break;
        }
    }

    // The view takes the release here, so that what it highlights is known before and after, and
    // a release highlights no other entry than the press and the move chose. The view moves the
    // highlight on a release:
    // - to the entry under the pointer when the press was on a highlighted entry, which is another
    //   entry than the press chose if the program refilled or scrolled the list in between, and than
    //   the move chose when let go at the list's lower edge, where the entry below shows only in part;
    // - to none when let go beside the entries, also when the move highlighted and chose one.
    // In each case the highlight goes back to where it was before the view took the release.
    void takeRelease(QMouseEvent* release) {
        m_highlightBeforeRelease.reset();
        const QPointer<ListChooser> alive(this);
        m_releasing = true;
        QCoreApplication::sendEvent(m_viewport, release);
        // A chosen entry's handler may have closed the list's window for good.
        if (!alive) return;
        m_releasing = false;
        const auto before = std::exchange(m_highlightBeforeRelease, std::nullopt);
        if (!before || !selectionMovedFrom(*before)) return;
        m_list->clearSelection();
        for (const QPersistentModelIndex& index : *before)
            m_list->selectionModel()->select(index, QItemSelectionModel::Select);
    }

    QList<QPersistentModelIndex> highlightedEntries() const {
        QList<QPersistentModelIndex> entries;
        for (const QModelIndex& index : m_list->selectionModel()->selectedIndexes())
            entries << index;
        return entries;
    }

    // Whether the selection is another than `before`, of entries the list still holds: a handler that
    // refilled the list has set what it shows.
    bool selectionMovedFrom(const QList<QPersistentModelIndex>& before) const {
        for (const QPersistentModelIndex& index : before)
            if (!index.isValid()) return false;
        const QModelIndexList now = m_list->selectionModel()->selectedIndexes();
        if (now.size() != before.size()) return true;
        for (const QModelIndex& index : now)
            if (!before.contains(QPersistentModelIndex(index))) return true;
        return false;
    }

    void chooseIfSelected(int row) {
        // A list held by a fill of its window (forms::WindowFill) chooses nothing, as none of its
        // other reports reaches a handler then.
        if (m_list->signalsBlocked()) return;
        const QListWidgetItem* item = m_list->item(row);
        if (!item || !item->isSelected() || m_list->currentRow() != row) return;
        m_pressChosen = row;
        const QPointer<ListChooser> alive(this);
        m_chosen(row);
        // The handler may have closed the list's window for good.
        if (alive) m_leftByChoice = {m_list->currentRow() >= 0, m_list->currentIndex(), highlightedEntries()};
    }

    void showWhatTheChoiceLeft() {
        const LeftByChoice& left = m_leftByChoice;
        // Entries taken out since (the list refilled): what the program showed then stays.
        if (left.hadCurrent && !left.current.isValid()) return;
        for (const QPersistentModelIndex& index : left.highlighted)
            if (!index.isValid()) return;
        m_list->selectionModel()->setCurrentIndex(left.current, QItemSelectionModel::NoUpdate);
        m_list->clearSelection();
        for (const QPersistentModelIndex& index : left.highlighted)
            m_list->selectionModel()->select(index, QItemSelectionModel::Select);
    }

    QListWidget* m_list;
    QObject* m_viewport;
    std::function<void(int)> m_chosen;
    bool m_leftHeld = false;
    bool m_movedHeld = false;
    bool m_keyHandled = false;
    std::optional<int> m_keyMovedTo; // the row a key being handled moved the list to
    bool m_releasing = false;
    std::optional<QList<QPersistentModelIndex>> m_highlightBeforeRelease;
    int m_pressChosen = -1;
    // The current entry and the highlight the last choice's handler left.
    struct LeftByChoice {
        bool hadCurrent = false;
        QPersistentModelIndex current;
        QList<QPersistentModelIndex> highlighted;
    } m_leftByChoice;
};

} // namespace

void showChosenEntry(QListWidget* list, int row) {
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        return;
    }
    list->clearSelection();
    list->setCurrentRow(-1);
}

void onEntryChosen(QListWidget* list, std::function<void(int row)> chosen) {
    new ListChooser(list, std::move(chosen));
}

void keepHighlightOnOtherButtons(QAbstractItemView* view, std::function<void(QMouseEvent* press)> pressed) {
    auto* guard = dynamic_cast<OtherButtonGuard*>(
        view->findChild<QObject*>(OtherButtonGuardName, Qt::FindDirectChildrenOnly));
    if (!guard) guard = new OtherButtonGuard(view);
    if (pressed) guard->pressed = std::move(pressed);
}

void onEntryChosen(QComboBox* box, std::function<void(int index)> chosen) {
    QObject::connect(box, &QComboBox::activated, box, std::move(chosen));
}

void onEntryChosen(QAbstractButton* option, std::function<void()> chosen) {
    QObject::connect(option, &QAbstractButton::clicked, option, [chosen = std::move(chosen)] { chosen(); });
}

} // namespace forms
