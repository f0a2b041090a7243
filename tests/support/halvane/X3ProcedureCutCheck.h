#pragma once

// Halvane's check that a port control never cuts a procedure under way (see
// support/common/ProcedureCutCheck.h): the selection sequence's steps and the drum library's dump,
// on Halvane's output to the X3 while its main window is up.

#include "support/common/ProcedureCutCheck.h"

namespace halvanetest {

class X3ProcedureCutCheck : public testsupport::ProcedureCutCheck {
public:
    X3ProcedureCutCheck();
};

} // namespace halvanetest
