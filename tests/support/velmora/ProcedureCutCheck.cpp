/*
 * Supplies the common check with Velmora's output to the Wavestation and a text naming the
 * procedures concerned.
 */
#include "support/velmora/ProcedureCutCheck.h"

#include "velmora/Forms.h"
#include "velmora/midi/MidiPorts.h"

namespace velmoratest {

ProcedureCutCheck::ProcedureCutCheck()
    : testsupport::ProcedureCutCheck(
          []() -> MidiioLib::MIDIOutput* {
              // ports() is reached only when both hold; otherwise the caller gets null.
              if (!velmora::forms().f1.isLoaded() || !velmora::portsSetUp()) return nullptr;
              return &velmora::ports().moutc;
          },
          QStringLiteral("a paste, a copy's write request, a replay")) {}

} // namespace velmoratest
