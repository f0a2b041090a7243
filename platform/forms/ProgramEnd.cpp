#include "platform/forms/ProgramEnd.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace forms {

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
        QMetaObject::invokeMethod(application, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

} // namespace forms
