/*
 * Adds the failure message to a whole-file write: on every failure for files saved on request,
 * once per path for files the program keeps by itself. The topmost window helper is independent of
 * both.
 */
#include "halvane/files/FileWriter.h"

#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/X3Banks.h"
#include "platform/forms/Form.h"

#include <QRect>

namespace halvane {

bool WriteStringToFile(const QString& path, const QByteArray& bytes) {
    if (writeWholeFile(path, bytes)) return true;
    X3ShowFileNotWritten(path);
    return false;
}

void X3ShowFileNotWritten(const QString& path) {
    X3ShowMessage(path + QStringLiteral("\r\n") + X3FileNotWrittenText);
}

bool X3WriteOwnFile(const QString& path, const QByteArray& bytes) {
    if (writeWholeFile(path, bytes)) return true;
    // The result is false on each failure, even when the message is held back, so a caller cannot
    // take silence as success.
    X3ShowOwnFileNotWritten(path);
    return false;
}

void X3ShowOwnFileNotWritten(const QString& path) {
    if (state().OwnFileFailuresSaid.firstFor(path)) X3ShowFileNotWritten(path);
}

void ShowFormTopmost(forms::Form* window) {
    if (!window) return;
    const QRect placement = window->geometry();
    window->hideForm();
    // Changing the window's flags recreates it; its place and size are given back afterwards.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->setGeometry(placement);
    window->showForm();
}

} // namespace halvane
