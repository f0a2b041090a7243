#pragma once

#include <utility>

namespace forms {

// Marks "the controls are being filled by the program, do not react" for a scope, on the program's
// flag (WsUpdatingControls, X3UpdatingControls), and puts back what it found when the scope ends.
// Restoring, not clearing, keeps the mark of an outer fill alive when a display routine or a handler
// that fills runs inside it.
template <typename Flag>
class FillingControls {
public:
    explicit FillingControls(Flag& flag, Flag filling = Flag(1))
        : m_flag(flag), m_previous(std::exchange(flag, filling)) {}
    ~FillingControls() { m_flag = m_previous; }
    FillingControls(const FillingControls&) = delete;
    FillingControls& operator=(const FillingControls&) = delete;

private:
    Flag& m_flag;
    Flag m_previous;
};

} // namespace forms
