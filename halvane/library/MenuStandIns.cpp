#include "halvane/library/MenuStandIns.h"

namespace halvane {


} // namespace halvane
