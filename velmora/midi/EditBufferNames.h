#pragma once

// What the synthesizer's edit buffer holds, as far as the program knows: the names sent into it, in
// their order, and the items the synthesizer sent that reloaded it since. A write records them as
// it goes out, and its confirmation reads them.

#include <QString>

#include <optional>

namespace velmora {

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
