/*
 * Sets up the message window and the call points before the first form appears, then runs the
 * event loop and unloads the forms.
 */
#include "velmora/CallPoints.h"
#include "velmora/Forms.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/librarian/SplashWindow.h"

#include <QApplication>
#include <QEvent>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    QApplication::setApplicationVersion(
        QString("%1.%2").arg(velmora::VersionMajor).arg(velmora::VersionMinor));
    velmora::installMessageWindow();
    velmora::installCallPoints();
    velmora::forms().intr->showForm();
    const int result = app.exec();
    velmora::unloadAllForms();
    // The event loop has ended, so deletions still queued must be run here, while app exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
