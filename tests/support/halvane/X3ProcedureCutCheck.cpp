/*
 * Supplies the common check with Halvane's output to the X3 and a text naming the procedures
 * concerned.
 */
#include "support/halvane/X3ProcedureCutCheck.h"

#include "halvane/Forms.h"
#include "halvane/midi/X3Ports.h"

namespace halvanetest {

X3ProcedureCutCheck::X3ProcedureCutCheck()
    : testsupport::ProcedureCutCheck(
          []() -> MidiioLib::MIDIOutput* {
              // X3Output() is reached only when both hold; otherwise the caller gets null.
              if (!halvane::forms().AMAIN.isLoaded() || !halvane::X3PortsSetUp()) return nullptr;
              return &halvane::X3Output();
          },
          QStringLiteral("the selection sequence's steps, the drum library's dump")) {}

} // namespace halvanetest
