#include "platform/forms/ProgramEnd.h"

#include "platform/midi/MidiPorts.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

namespace forms {

namespace {
// An output its ports closed after sending may still send the end of a dump: the program leaves
// the event loop, which paces it, once everything is out.
void quitOnceSent() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    if (MidiioLib::outputsStillSending())
        QTimer::singleShot(20, application, quitOnceSent);
    else
        QCoreApplication::quit();
}
} // namespace

void endProgram(const std::function<void()>& unloadAll) {
    static bool ending = false;
    if (ending) return;
    ending = true;
    unloadAll();
    ending = false;
    // The window whose closing ends the program may be on its way out still (its own query got
    // here, and it hides once that returns). The toolkit refuses to quit while a window is up, and
    // the program would then run on with no window at all: the quit waits until that close is
    // through.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, quitOnceSent, Qt::QueuedConnection);
}

} // namespace forms
