#include "platform/midi/MidiBackend.h"
