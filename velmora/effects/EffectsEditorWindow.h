#pragma once

#include "platform/forms/Form.h"

namespace velmora {

// "Effects Editor": the two effects of the current performance or multiset, their routing and mix.
// For now only the window itself, opened from the main window.
class exf1 : public forms::Form {
    Q_OBJECT
public:
    exf1();
};

} // namespace velmora
