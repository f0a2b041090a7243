#pragma once

#include "support/common/MidiTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace testsupport {

// Opens `menu` as a click on its title does (its open handling runs) and clicks `item` in it.
// False when the item is not in the menu or stays disabled once the menu is open.
inline bool chooseMenuItem(QMenu* menu, QAction* item) {
    menu->popup(QPoint(0, 0));
    if (!waitUntil([menu] { return menu->isVisible(); })) return false;
    const QRect place = menu->actionGeometry(item);
    if (!menu->actions().contains(item) || !item->isEnabled() || place.isEmpty()) {
        menu->hide();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
    return true;
}

// Opens `menu` and closes it again without choosing anything.
inline void openAndCloseMenu(QMenu* menu) {
    menu->popup(QPoint(0, 0));
    waitUntil([menu] { return menu->isVisible(); });
    menu->hide();
}

} // namespace testsupport
