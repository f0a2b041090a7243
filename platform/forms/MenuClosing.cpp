/*
 * Closes pop-up menus from the topmost down, and uses this to take down a menu when the bytes
 * naming its item differ from those kept at its opening.
 */
#include "platform/forms/MenuClosing.h"

#include <QApplication>
#include <QMenu>

#include <memory>
#include <utility>

namespace forms {

void closeOpenMenus(QMenu* downTo) {
    constexpr int kNestedMenusAtMost = 16;
    // The bound ends the loop if a pop-up refuses to close, since it would stay the active one on
    // each pass.
    for (int depth = 0; depth < kNestedMenusAtMost && (!downTo || downTo->isVisible()); ++depth) {
        QWidget* top = QApplication::activePopupWidget();
        if (!top) break;
        top->close();
    }
    if (downTo && downTo->isVisible()) downTo->close();
}

void closeWhenNamedItemReplaced(StateChanges& changes, QMenu* menu, StateChanges::Kinds kinds,
                                std::function<QByteArray()> named) {
    auto openedOn = std::make_shared<QByteArray>();
    QObject::connect(menu, &QMenu::aboutToShow, menu, [openedOn, named] { *openedOn = named(); });
    changes.listen(menu, kinds, [menu, openedOn, named = std::move(named)](StateChanges::Kinds) {
        if (menu->isVisible() && named() != *openedOn) closeOpenMenus(menu);
    });
}

} // namespace forms
