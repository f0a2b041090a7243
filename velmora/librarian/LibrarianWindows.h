#pragma once

// The librarian's "Thanks..." window, which the Help menu opens.

#include "platform/forms/Form.h"

namespace velmora {

// "Thanks...": a fixed text and a picture.
class about : public forms::Form {
    Q_OBJECT
public:
    about();
};

} // namespace velmora
