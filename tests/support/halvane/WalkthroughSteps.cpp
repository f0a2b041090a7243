/*
 * Clears and fills a folder of numbered window pictures, and drives a menu bar by captions. Both
 * parts run the event or menu handling first, so a picture or a lookup sees the state that
 * handling leaves. A menu path is followed one caption at a time and gives up with false at the
 * first caption that leads nowhere.
 */
#include "support/halvane/WalkthroughSteps.h"

#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace testsupport {

namespace {

QString plain(QString caption) {
    return caption.remove(QLatin1Char('&')).trimmed();
}

// Both sides go through plain(), so "&Open" matches "Open". The first match wins, and null means
// no match.
QAction* actionCaptioned(const QList<QAction*>& actions, const QString& caption) {
    for (QAction* action : actions)
        if (!action->isSeparator() && plain(action->text()) == plain(caption)) return action;
    return nullptr;
}

} // namespace

WalkRecorder::WalkRecorder(QString program)
    : m_folder(QCoreApplication::applicationDirPath() + QStringLiteral("/walkthrough/") + program) {
    QDir folder(m_folder);
    if (folder.exists())
        for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
            folder.remove(name);
    QDir().mkpath(m_folder);
}

void WalkRecorder::shoot(QWidget* window, QString slot) {
    processPendingEvents();
    m_taken.append(slot);
    // The slot is already in m_taken, so numbering starts at 1: a third picture with slot "main"
    // becomes 03-main.png.
    const QString name = QStringLiteral("%1-%2.png").arg(m_taken.size(), 2, 10, QLatin1Char('0')).arg(slot);
    window->grab().save(QDir(m_folder).filePath(name));
}

bool chooseMenuPath(QMenuBar* bar, QStringList captions) {
    if (!bar || captions.isEmpty()) return false;
    QAction* title = actionCaptioned(bar->actions(), captions.takeFirst());
    if (!title || !title->isVisible()) return false;
    if (captions.isEmpty()) {
        // A command of the bar itself: clicked where it shows.
        const QRect place = bar->actionGeometry(title);
        if (!title->isEnabled() || place.isEmpty()) return false;
        QTest::mouseClick(bar, Qt::LeftButton, {}, place.center());
        return true;
    }
    // Null when the title is a plain command although more captions follow; the loop is then
    // skipped and the check after it returns false.
    QMenu* menu = title->menu();
    while (menu && captions.size() > 1) {
        // A submenu: its parent opens first, so the parent's opening handling runs too.
        QAction* entry = actionCaptioned(menu->actions(), captions.takeFirst());
        if (!entry || !entry->menu()) return false;
        openAndCloseMenu(menu);
        menu = entry->menu();
    }
    if (!menu) return false;
    // Opened once first: a menu may name its items while it opens.
    openAndCloseMenu(menu);
    QAction* item = actionCaptioned(menu->actions(), captions.front());
    return item && chooseMenuItem(menu, item);
}

} // namespace testsupport
