#pragma once

// Velmora's check that a port control never cuts a procedure under way (see
// support/common/ProcedureCutCheck.h): its output to the Wavestation while its main window is up.

#include "support/common/ProcedureCutCheck.h"

namespace velmoratest {

class ProcedureCutCheck : public testsupport::ProcedureCutCheck {
public:
    ProcedureCutCheck();
};

} // namespace velmoratest
