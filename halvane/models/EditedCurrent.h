#pragma once

// The item being edited as the editors' models hold it, sent back into the X3's edit buffer.
namespace halvane {

// The current program or combination, built from its editor's model under its current name
// (X3AssembleProgramRecord, X3AssembleCombinationRecord), becomes the current record and goes to
// the X3 through X3SendCurrentRecord: packed and sent into the X3's edit buffer, and applied to the
// editors again (without sending). Nothing in other modes.
void X3SendEditedCurrent();

} // namespace halvane
