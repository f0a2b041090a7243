/*
 * Tracks, per kind in the shared state, whether the last name sent or a later reload decides what
 * the edit buffer is called.
 */
#include "velmora/midi/EditBufferNames.h"

#include "velmora/State.h"

namespace velmora {

namespace {

WriteState::NameSent& nameSent(bool patch) {
    return state().EditBufferNameSent[patch ? 1 : 0];
}

} // namespace

quint64 RememberNameSent(bool patch, const QString& name) {
    WriteState::NameSent& sent = nameSent(patch);
    // Serial and reload count run on, so values a write noted earlier stay comparable; the first
    // name gets serial 1.
    sent = {name, sent.serial + 1, true, std::nullopt, sent.reloads};
    return sent.serial;
}

void EditBufferReloaded(bool patch, const std::optional<QString>& name) {
    WriteState::NameSent& sent = nameSent(patch);
    // The sent name stays stored but is ignored until another is sent.
    sent.inEditBuffer = false;
    ++sent.reloads;
    sent.reloadedName = name ? std::optional<QString>(name->left(ItemNameBoxLength)) : std::nullopt;
}

std::optional<QString> NameInEditBuffer(bool patch) {
    const WriteState::NameSent& sent = nameSent(patch);
    if (!sent.inEditBuffer) return sent.reloadedName;
    return sent.name;
}

quint64 LastNameSentSerial(bool patch) {
    return nameSent(patch).serial;
}

quint64 EditBufferReloads(bool patch) {
    return nameSent(patch).reloads;
}

} // namespace velmora
