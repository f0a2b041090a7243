#pragma once

// A call from one part of a program into an operation another part owns: the receive path calls the
// window that shows a reply, a sender calls the main window that marks a bank. The owner installs
// the operation once at start-up; a caller calls the point whether or not anything is installed.
// Every point knows its name and registers itself, so a test can ask after the start-up whether any
// point was forgotten, and an empty point that is reached says so once instead of doing nothing
// silently.

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace forms {

class CallPointBase {
public:
    explicit CallPointBase(const char* name);
    CallPointBase(const CallPointBase& other);
    // Assigning copies the operation, never the registration.
    CallPointBase& operator=(const CallPointBase&) { return *this; }
    virtual ~CallPointBase();

    const char* name() const { return m_name; }
    virtual bool installed() const = 0;

    // Every call point that exists now.
    static const std::vector<const CallPointBase*>& all();

    // The names of the points reached while empty, each once, in the order first reached; a walk
    // through a program asks this at its end. Forgetting starts a fresh record.
    static const std::vector<const char*>& reachedEmpty();
    static void forgetReachedEmpty();

protected:
    // A warning the first time an empty point is reached.
    void reportEmpty() const;

private:
    const char* m_name;
    mutable bool m_reported = false;
};

template <class Signature> class CallPoint;

template <class R, class... Args> class CallPoint<R(Args...)> : public CallPointBase {
public:
    using Function = std::function<R(Args...)>;

    explicit CallPoint(const char* name) : CallPointBase(name) {}

    template <class F> CallPoint& operator=(F&& function) {
        m_function = Function(std::forward<F>(function));
        return *this;
    }
    CallPoint& operator=(std::nullptr_t) {
        m_function = nullptr;
        return *this;
    }

    bool installed() const override { return static_cast<bool>(m_function); }
    explicit operator bool() const { return installed(); }

    // The installed operation; an empty point gives a default result.
    R operator()(Args... args) const {
        if (!m_function) {
            reportEmpty();
            if constexpr (!std::is_void_v<R>) return R{};
            else return;
        }
        return m_function(std::forward<Args>(args)...);
    }

private:
    Function m_function;
};

} // namespace forms
