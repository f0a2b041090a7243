#pragma once

namespace halvane {

// Where a change of edit mode comes from. The user's choice goes to the X3; a mode the X3 reported
// (a program or combination it sent) is only taken, never sent back, and so is a mode set by code:
// the program mode a loaded set of banks is listed in, a mode button set while controls are filled.
enum class X3ModeOrigin { User, X3, Code };

// Halvane edits in `mode` (program, combination or drum kits; any other value does nothing): the
// loader and the windows of the other modes go, the mode's own effects become current, and every
// window that shows the mode follows the one change it is told. Chosen by the user, the X3 is told
// the mode, also when it is the current one already; drum kits open the drum kit editor, which puts
// the X3 into drum kit mode itself when it activates.
void X3ChangeEditMode(int mode, X3ModeOrigin origin);

// In program mode the current program is assembled again under its held name, and the name box
// names it; other modes keep their item.
void X3ReassembleCurrentProgram();

} // namespace halvane
