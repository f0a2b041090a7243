#pragma once

// The one way the patch editors send a patch parameter and keep the tables in step with what was
// sent. A selected-group parameter names the oscillator it is meant for; when the last oscillator
// select named another one, the select for it goes out first, so a value never lands on an oscillator
// the editor does not show. Whether it sends is said by the caller: a window's handler passes
// Send; a fill of the window holds its controls, so their handlers do not run meanwhile.

#include "velmora/Sending.h"
#include "velmora/data/WaveSequenceParameterMap.h"

#include <QByteArray>

#include <functional>

class QObject;

namespace velmora {

struct VelmoraState;

// Sends parameter `number` with `value` coded by its rule of PatchParameterMap and writes the value
// back into the patch tables. `index` is the oscillator for selected-group parameters, the point or
// segment element for the vector times and mixes, and unused otherwise. False when nothing was sent:
// a number outside the map, a rule whose text the caller gives, or `sending` StoreOnly (a window
// filling its controls from the tables, which hold the value already: nothing is written either).
// The change of the tables is told with `origin`, the window the edit was made in (or nullptr).
bool SendPatchParameter(WsSending sending, const QObject* origin, int number, int value, int index = 0);

// An edit of the current part's patch just sent, and what it wrote into the patch tables: a dump of
// that patch the Wavestation began before the edit reached it (the answer to the patch chosen in the
// patch edit mode) holds it when the program takes it, and so do the patch windows
// (midi/CrossingEdits.h). SendPatchParameter tells its own.
void PatchEditWentOut(const std::function<void(VelmoraState&)>& edit);

// The same with the value text given by the caller (the wave, the mute's level text, the vector point
// and segment selects); nothing is written back.
bool SendPatchParameterBytes(WsSending sending, int number, const QByteArray& valueBytes, int index = 0);

// The oscillator select in its three forms; each remembers the oscillator it named.
void SendOscillatorSelectWindowForm(int oscillator);
void SendOscillatorSelectEnvelopeForm(int oscillator);
void SendOscillatorSelectSequenceForm();

// Sends a parameter of the wave-sequence editors with its value text. The window's handlers that
// only send for a user's action check that its controls are not being filled: the step commands
// send while they are.
// It keeps state().SynthWaveStep: the step a select (178) names, unknown after a sequence select,
// a delete or a reset.
void SendWaveSequenceParameter(WaveSequenceParameter parameter, const QByteArray& valueText);
// Sends the step select for `position` (counted from 0) only when the synthesizer's step is another.
void SelectSynthWaveStep(int position);

} // namespace velmora
