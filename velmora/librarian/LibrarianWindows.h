#pragma once

// The librarian's windows that the main window opens. Each is for now only the window with its
// caption; its contents come with its own work.

#include "platform/forms/Form.h"

namespace velmora {

// usage statistics
class wsstat : public forms::Form {
    Q_OBJECT
public:
    wsstat();
};

// bank printout
class printers : public forms::Form {
    Q_OBJECT
public:
    printers();
};

// "Thanks...": a fixed text and a picture.
class about : public forms::Form {
    Q_OBJECT
public:
    about();
};

} // namespace velmora
