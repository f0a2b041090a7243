#pragma once

// What a confirmed write does, wherever the write was asked (the write dialog, the organiser's
// copy): the slot it went to becomes the current item, its list entry, status text and name-cache
// record take the name the synthesizer stored there (on the A/D and EX a performance the
// synthesizer sent after the write went out stays the current item: taking it, the program selected
// it on the synthesizer behind the write, so only the slot's entry and record are renamed), and for a copy of the organiser the slot is
// told as CopyWritten (LastCopyWritten), for the organiser to rename its own entries of it. The name shown for the current item then follows the last name sent into the edit
// buffer, which may be a later one than the write's.

#include "velmora/midi/EditBufferNames.h"
#include "velmora/midi/PendingRequests.h"

#include <optional>

namespace velmora {

void CompleteWrite(const WrittenSlot& slot);
// A write's own answer: its confirmation completes it (CompleteWrite) and closes the SR's "press
// YES" hint; a write error does nothing more here. Every write passes it when it is asked.
void CompleteAnsweredWrite(const QByteArray& answer);

} // namespace velmora
