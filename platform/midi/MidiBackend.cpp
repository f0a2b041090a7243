#include "platform/midi/MidiBackend.h"

#include "platform/midi/AlsaBackend.h"

namespace MidiioLib {

namespace {
std::unique_ptr<MidiBackend>& activeBackend() {
    static std::unique_ptr<MidiBackend> backend;
    return backend;
}
} // namespace

MidiBackend& midiBackend() {
    auto& backend = activeBackend();
    if (!backend) backend = std::make_unique<AlsaBackend>();
    return *backend;
}

void installMidiBackend(std::unique_ptr<MidiBackend> backend) {
    // Connections opened through the previous backend own what they use, so they stay safe
    // (and keep working) after it is gone.
    activeBackend() = std::move(backend);
}

} // namespace MidiioLib
