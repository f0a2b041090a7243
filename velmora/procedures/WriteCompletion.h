#pragma once

// What a confirmed write does, wherever the write was asked (the write dialog, the organiser's
// copy): the slot it went to becomes the current item, its list entry, status text and name-cache
// record take the name the synthesizer stored there (on the A/D and EX a performance the
// synthesizer sent after the write went out stays the current item: taking it, the program selected
// it on the synthesizer behind the write, so only the slot's entry and record are renamed), and for a copy of the organiser the slot is
// told as CopyWritten (LastCopyWritten), for the organiser to rename its own entries of it. The name shown for the current item then follows the last name sent into the edit
// buffer, which may be a later one than the write's.

#include "velmora/midi/PendingRequests.h"

#include <optional>

namespace velmora {

void CompleteWrite(const WrittenSlot& slot);
// A write's own answer: its confirmation completes it (CompleteWrite) and closes the SR's "press
// YES" hint; a write error does nothing more here. Every write passes it when it is asked.
void CompleteAnsweredWrite(const QByteArray& answer);

// A name goes into the synthesizer's edit buffer: remembered per kind, with its place in the order
// of names sent. Gives the name's serial.
quint64 RememberNameSent(bool patch, const QString& name);
// The serial of the last name sent for the kind (0 before any).
quint64 LastNameSentSerial(bool patch);
// How many items the synthesizer sent have reloaded the edit buffer of the kind (a write records it
// as it goes out).
quint64 EditBufferReloads(bool patch);
// An item the synthesizer sent reloaded its edit buffer: the name sent before is gone there, and
// the buffer holds the item's own name, `name` (none when it could not be read).
void EditBufferReloaded(bool patch, const std::optional<QString>& name);
// The name the edit buffer holds as far as the program knows: the last name sent, while no item has
// reloaded the buffer since; else that item's name as the name box shows it (none when it could
// not be read). A write still waiting for its confirmation leaves the current item named as before
// it, and its confirmation makes its slot the current item even when a patch reloaded the buffer
// meanwhile, so the write dialog may show another name than this one, which a write would store.
std::optional<QString> NameInEditBuffer(bool patch);

} // namespace velmora
