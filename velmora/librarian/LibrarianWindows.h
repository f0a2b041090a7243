#pragma once

// The librarian's windows that the main window opens. Each is for now only the window with its
// caption; its contents come with its own work.

#include "platform/forms/Form.h"

namespace velmora {

// the multiset editor
class multi : public forms::Form {
    Q_OBJECT
public:
    multi();
};

// "Select Multiset"
class mulsel : public forms::Form {
    Q_OBJECT
public:
    mulsel();
};

// "WS Bank Sysex Manager"
class unpk : public forms::Form {
    Q_OBJECT
public:
    unpk();
};

// "Wavestation Organizing Utility"
class util : public forms::Form {
    Q_OBJECT
public:
    util();
};

// "Thanks...": a fixed text and a picture.
class about : public forms::Form {
    Q_OBJECT
public:
    about();
};

} // namespace velmora
