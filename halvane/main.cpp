/*
 * Starts the application, installs the message window before the program opens, runs the event
 * loop and unloads the forms at the end.
 */
#include "halvane/CallPoints.h"
#include "halvane/Forms.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/main/StartUp.h"

#include <QApplication>
#include <QEvent>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(halvane::X3ApplicationTitle);
    halvane::installMessageWindow();
    halvane::installCallPoints();
    if (!halvane::X3OpenProgram()) return 0;
    const int result = app.exec();
    halvane::unloadAllForms();
    // The event loop has ended, so pending deferred deletions are carried out here while app still
    // exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
