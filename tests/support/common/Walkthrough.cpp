/*
 * Records a walk through a program as numbered pictures, and chooses menu commands by their
 * captions. The recorder gathers slots and cut texts from one shoot call to the next, so the order
 * of the calls decides the picture numbers. chooseMenuPath takes one caption per menu level and
 * opens the menus on the way before it reads their items.
 */
#include "support/common/Walkthrough.h"

#include "support/common/CaptionCheck.h"
#include "support/common/MenuClicks.h"
#include "support/common/PictureChecks.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QWidget>

namespace testsupport {

namespace {

QString plainCaption(QString caption) {
    // Every "&" goes, doubled ones too. As both sides of a comparison pass through here, "Cut &&
    // Paste" in a menu still matches "Cut & Paste".
    return caption.remove('&').trimmed();
}

QAction* actionCaptioned(const QList<QAction*>& actions, const QString& caption) {
    for (QAction* action : actions)
        if (!action->isSeparator() && plainCaption(action->text()) == plainCaption(caption)) return action;
    return nullptr;
}

} // namespace

WalkRecorder::WalkRecorder(QString program)
    : m_folder(QCoreApplication::applicationDirPath() + QStringLiteral("/walkthrough/") + program) {
    QDir(m_folder).removeRecursively();
    // removeRecursively deletes the folder itself as well, so it has to be made again before the
    // first picture.
    QDir().mkpath(m_folder);
}

bool WalkRecorder::shoot(QWidget* window, QString slot) {
    if (!window || !window->isVisible()) return false;
    // Appended before the name is built, so the size is the picture's number: the third slot, Prg,
    // gives 03-Prg.png. A picture that fails to save still uses up its number.
    m_shot.append(slot);
    const QString name = QStringLiteral("%1-%2.png").arg(m_shot.size(), 2, 10, QChar('0')).arg(slot);
    bool saved = false;
    savePicture(window, QDir(m_folder).filePath(name), saved);
    for (const QString& finding : cutOrCoveredTexts(window))
        m_cutTexts.append(slot + QStringLiteral(": ") + finding);
    return saved;
}

bool chooseMenuPath(QMenuBar* bar, QStringList captions) {
    if (!bar || captions.isEmpty()) return false;
    QAction* top = actionCaptioned(bar->actions(), captions.takeFirst());
    if (!top) return false;
    if (!top->menu()) {
        // A command on the bar itself, without a menu under it.
        const QRect place = bar->actionGeometry(top);
        // Captions left over would need a menu to look in, and an empty rectangle means the bar
        // shows nothing to click.
        if (!captions.isEmpty() || !top->isEnabled() || place.isEmpty()) return false;
        QTest::mouseClick(bar, Qt::LeftButton, {}, place.center());
        return true;
    }
    if (captions.isEmpty()) return false;
    QMenu* menu = top->menu();
    QList<QMenu*> opened;
    // Stops with one caption left, the item itself. For File, Export, Text the bar lookup took
    // File, this loop takes Export, and Text remains.
    while (captions.size() > 1) {
        // Each menu on the way opens, so its open handling runs before its items are read.
        menu->popup(QPoint(0, 0));
        opened.append(menu);
        QAction* sub = actionCaptioned(menu->actions(), captions.takeFirst());
        if (!sub || !sub->menu()) {
            // The menus opened so far are closed before giving up, or they would stay over the
            // window.
            for (QMenu* shown : opened)
                shown->hide();
            return false;
        }
        menu = sub->menu();
    }
    // Opened once first: a menu may name or enable its items while it opens.
    openAndCloseMenu(menu);
    QAction* item = actionCaptioned(menu->actions(), captions.first());
    const bool chosen = item && chooseMenuItem(menu, item);
    for (QMenu* shown : opened)
        shown->hide();
    return chosen;
}

} // namespace testsupport
