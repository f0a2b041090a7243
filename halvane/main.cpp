#include "halvane/CallPoints.h"
#include "halvane/Forms.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/main/StartUp.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

// The start-up runs once, from the first tick of a 10 ms timer, after the main window is up.
void StartUpTick() {
    halvane::StartUp();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(halvane::X3ApplicationTitle);
    halvane::installMessageWindow();
    halvane::installCallPoints();
    halvane::forms().AMAIN->showForm();
    QTimer::singleShot(10, &StartUpTick);
    const int result = app.exec();
    halvane::unloadAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
