#pragma once

// The organiser as the user works it: clicks on its buttons and list entries, and a copy started
// from RAM 1. Shared by the organiser's tests and those of the writes that meet its copies.

#include "support/common/HeadlessWindow.h"
#include "velmora/Forms.h"
#include "velmora/librarian/MainWindow.h"
#include "velmora/librarian/OrganiserWindow.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace organisersteps {

// "Wavestation Utility" from the main window's menu.
inline velmora::util& openOrganiser(velmora::f1& main) {
    for (QAction* action : main.findChildren<QAction*>())
        if (action->text() == "Wavestation Utility") action->trigger();
    testsupport::processPendingEvents();
    return *velmora::forms().util.get();
}

inline void click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

inline void clickEntry(QListWidget* list, int row) {
    testsupport::processPendingEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// RAM 1 as the source, `destinationBank` (a bank code) as the destination, entry `source` copied
// onto entry `destination` with "<< Replace >>": the source is chosen on the synthesizer, and the
// write request goes out at the tick of the window's timer.
inline void startCopy(velmora::util& window, int destinationBank, int source, int destination) {
    click(window.sor[0]);
    click(window.des[destinationBank]);
    clickEntry(window.srs, source);
    clickEntry(window.dst, destination);
    click(window.Re);
}

} // namespace organisersteps
