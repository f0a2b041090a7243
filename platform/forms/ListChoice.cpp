#include "platform/forms/ListChoice.h"

#include <QListWidget>
#include <QMouseEvent>

namespace forms {

namespace {

int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

// Notes which entry a left press lands on when that entry is already selected; the list's own
// "pressed" report, which follows once the list has handled the press, then chooses it.
class PressOnSelected : public QObject {
public:
    PressOnSelected(QListWidget* list) : QObject(list), m_list(list) {}
    int row = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QListWidgetItem* item = m_list->itemAt(mouse->position().toPoint());
            row = mouse->button() == Qt::LeftButton && item && item->isSelected() ? m_list->row(item) : -1;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget* m_list;
};

} // namespace

void onEntryChosen(QListWidget* list, std::function<void(int row)> chosen) {
    auto* press = new PressOnSelected(list);
    list->viewport()->installEventFilter(press);
    QObject::connect(list, &QListWidget::itemSelectionChanged, press, [list, press, chosen] {
        press->row = -1; // the press changed the selection: chosen here already
        const int row = selectedRow(list);
        if (row >= 0) chosen(row);
    });
    QObject::connect(list, &QAbstractItemView::pressed, press, [list, press, chosen](const QModelIndex& index) {
        const int row = press->row;
        press->row = -1;
        if (row >= 0 && row == index.row() && list->item(row) && list->item(row)->isSelected()) chosen(row);
    });
}

} // namespace forms
