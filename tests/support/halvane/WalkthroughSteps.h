#pragma once

#include <QString>
#include <QStringList>

class QMenuBar;
class QWidget;

// Helpers of a walk through a whole program as a user takes it: pictures of the windows in the
// order they open, and menu commands chosen by their captions.
namespace testsupport {

// Saves a picture of each window as it opens into walkthrough/<program>/ beside the test program,
// named NN-<slot>.png in the order taken (01, 02, ...). The folder is emptied when the recorder
// is made, so the pictures always show one walk.
class WalkRecorder {
public:
    explicit WalkRecorder(QString program);

    // Grabs `window` as it is on the screen now, once its pending events are handled.
    void shoot(QWidget* window, QString slot);

    QString folder() const { return m_folder; }
    QStringList taken() const { return m_taken; }

private:
    QString m_folder;
    QStringList m_taken;
};

// Chooses a command of `bar` by its captions, as a user clicks through the menus: the title of a
// menu, the captions of the submenus, then the item ("&" marks are ignored). A single caption names
// a command of the bar itself. Each menu's opening runs as a click on its title runs it. False when
// a caption is missing or its item is disabled once its menu is open. Items are matched by the
// captions they have once their menu has opened.
bool chooseMenuPath(QMenuBar* bar, QStringList captions);

} // namespace testsupport
