/*
 * Ties a menu to the item it names: each opening stores the bytes `named` gives, and a change that
 * finds others closes the submenus, then the menu.
 */
#include "platform/forms/NamedItemMenu.h"

#include <QApplication>
#include <QMenu>

#include <memory>
#include <utility>

namespace forms {

namespace {

// Submenus opened from `menu` stand above it among the open pop-ups: they close first.
void closeWithSubmenus(QMenu* menu) {
    constexpr int kNestedMenusAtMost = 16;
    for (int depth = 0; depth < kNestedMenusAtMost && menu->isVisible(); ++depth) {
        QWidget* top = QApplication::activePopupWidget();
        if (!top) break;
        top->close();
    }
    // Reached with the menu still up when no pop-up was active or 16 passes were not enough.
    if (menu->isVisible()) menu->close();
}

} // namespace

void closeWhenNamedItemReplaced(StateChanges& changes, QMenu* menu, StateChanges::Kinds kinds,
                                std::function<QByteArray()> named) {
    // Shared because both lambdas outlive this call: one writes the bytes, the other compares
    // them.
    auto openedOn = std::make_shared<QByteArray>();
    QObject::connect(menu, &QMenu::aboutToShow, menu, [openedOn, named] { *openedOn = named(); });
    changes.listen(menu, kinds, [menu, openedOn, named = std::move(named)](StateChanges::Kinds) {
        if (menu->isVisible() && named() != *openedOn) closeWithSubmenus(menu);
    });
}

} // namespace forms
