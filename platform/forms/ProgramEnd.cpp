#include "platform/forms/ProgramEnd.h"

#include <QCoreApplication>

namespace forms {

void endProgram(const std::function<void()>& unloadAll) {
    static bool ending = false;
    if (ending) return;
    ending = true;
    unloadAll();
    ending = false;
    QCoreApplication::quit();
}

} // namespace forms
