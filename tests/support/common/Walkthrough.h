#pragma once

#include <QString>
#include <QStringList>

class QMenuBar;
class QWidget;

// What a walk through a whole program needs: pictures of each window as it opens, in order, and
// menu commands chosen by their captions as the user reads them.
namespace testsupport {

// Saves a picture of each window the walk opens as build/walkthrough/<program>/NN-<slot>.png, NN
// counting 01, 02 .. in the order shot. The folder is emptied when the recorder is made, so it
// holds exactly one walk.
class WalkRecorder {
public:
    explicit WalkRecorder(QString program);

    // Lays the window out, saves its picture and notes the texts it cuts; false when the window is not shown or the
    // picture could not be written.
    bool shoot(QWidget* window, QString slot);

    QString folder() const { return m_folder; }
    // The slots shot so far, in order.
    QStringList shot() const { return m_shot; }
    // The texts of the windows shot so far that do not stand whole, each after its window's slot.
    QStringList cutTexts() const { return m_cutTexts; }

private:
    QString m_folder;
    QStringList m_shot;
    QStringList m_cutTexts;
};

// Opens the menu titled captions[0] on `bar` and chooses the item captions.last(), going through
// the submenus named in between; captions are compared without their "&" marks and outer blanks, as
// each menu shows them once it has opened. False when a caption is missing or the item is disabled
// once its menu has opened. A single caption clicks a command that sits on the bar itself.
bool chooseMenuPath(QMenuBar* bar, QStringList captions);

} // namespace testsupport
