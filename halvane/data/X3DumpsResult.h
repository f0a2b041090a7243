#pragma once

#include <optional>
#include <utility>

namespace halvane {

// Why a dump, image or data file was refused. A refused input changes nothing.
enum class X3DataError {
    WrongLength,        // not the exact length of its kind
    WrongFunction,      // byte 5 is not the function code of the kind asked for
    DataByteOutOfRange, // a byte between F0 and F7 has bit 7 set, or no F0 starts it: the message is corrupt
    MissingEnd,         // the message does not end with F7
    FileUnreadable,     // the file could not be opened or read
    FileNotWritten,     // the file could not be written; the previous file is kept
};

// A decoded value or the reason it was refused.
template <typename T> class X3Result {
public:
    X3Result(T value) : value_(std::move(value)) {}
    X3Result(X3DataError error) : error_(error) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return value_.value(); }
    T& value() { return value_.value(); }
    const T& operator*() const { return value_.value(); }
    const T* operator->() const { return &value_.value(); }
    // Meaningful only when !ok().
    X3DataError error() const { return error_; }

private:
    std::optional<T> value_;
    X3DataError error_ = X3DataError::WrongLength;
};

} // namespace halvane
