#pragma once

namespace velmora {

// The hourglass pointer while the program waits for the synthesizer or for a step it runs on its
// own, and back to the normal pointer. Asked for twice it is still one hourglass; the normal
// pointer comes back whatever was asked before.
void showWaitPointer();
void showDefaultPointer();

} // namespace velmora
