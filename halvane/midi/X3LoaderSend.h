#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// The combination loader's send (X3LoaderSend.cpp): a dump, then the write that stores the edit
// buffer, entry by entry, holding the X3 meanwhile.
namespace halvane {

// How the combination loader's send ended: every entry sent (a tick after its last write has
// left); an entry the output dropped (the user is told which); or stopped where it was (its window
// goes).
enum class X3LoaderSendEnd { AllSent, EntryDropped, Stopped };
// What the window that started the combination loader's send shows of it: the status text of each
// entry as it goes to the X3, and the send's end, once.
struct X3LoaderSendDisplay {
    std::function<void(const QString& status)> entrySent;
    std::function<void(X3LoaderSendEnd how)> ended;
};
// The combination loader's send: `messages` (an empty one a spacer that reaches no port) with the
// status text of each, one entry every tick of the send's timer; `window` is told through `display`
// while it lives. False, and nothing starts, when there is nothing to send; a send that starts ends
// once, as `display.ended` hears.
bool X3StartLoaderSend(const QList<QByteArray>& messages, const QStringList& statuses, QObject* window,
                       X3LoaderSendDisplay display);
// The send ends where it is (its window goes); nothing when none runs.
void X3StopLoaderSend();

} // namespace halvane
