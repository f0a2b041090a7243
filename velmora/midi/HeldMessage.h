#pragma once

namespace velmora {

// Where a channel message went: its channel (0 .. 15) and its first data byte (a note or a
// controller number).
struct MessageTarget {
    int channel = 0;
    int data1 = 0;
    friend bool operator==(const MessageTarget&, const MessageTarget&) = default;
};

// Something the player started on the synthesizer that a later message ends: a sounding note, a
// pedal held down, a pad's controller or slider moved off its rest. It keeps where its start went,
// so that its end goes there as well: the play channel, the octave or the pad's controller may have
// changed meanwhile, and an end sent elsewhere would leave the note sounding or the pedal down.
struct HeldMessage {
    bool held = false;
    int channel = 0;
    int data1 = 0;

    // A message that starts it afresh (a key struck): to `now`, which it is held on from here.
    MessageTarget start(MessageTarget now);
    // A message that carries it on (a pad dragged further, a pedal's next value): while it is
    // held, to the start's target; otherwise it starts here, at `now`.
    MessageTarget carryOn(MessageTarget now);
    // The message that ends it: to the start's target, or to `now` when nothing is held. It is
    // held no more.
    MessageTarget end(MessageTarget now);
    // Ended without a message (a pad whose values are kept where the user left them).
    void forget() { *this = {}; }
};

} // namespace velmora
