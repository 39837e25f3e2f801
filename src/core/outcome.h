#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace flow {

// "Done, or why not": what an operation returns when it can fail for a reason worth telling
// the user or the script that asked. Outcome carries no value; Result<T> carries the value of
// an operation that succeeded. Both are built as done (Outcome{}, or from the value) or with
// Failed(reason); the reason is the message as shown, word for word. A reason may be empty,
// so a failure is told by done(), never by the reason's length.
//
// Operations that report their failures themselves (status lines, the message window) keep
// returning bool; std::error_code stays the answer of the file helpers, and WorkbookError that
// of the spreadsheet readers and writer, whose callers choose the words.
class [[nodiscard]] Outcome {
public:
    Outcome() = default;
    static Outcome Failed(std::string reason) { return Outcome(std::move(reason)); }

    bool done() const { return !reason_; }
    explicit operator bool() const { return done(); }
    // Why the operation failed; empty when it was done.
    const std::string& reason() const { return reason_ ? *reason_ : kNone; }

private:
    explicit Outcome(std::string reason) : reason_(std::move(reason)) {}

    static inline const std::string kNone;
    std::optional<std::string> reason_;
};

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    // Only a failed Outcome makes a Result: a done one has no value to give.
    Result(Outcome failure) : reason_(failure.reason()) { assert(!failure.done()); }
    static Result Failed(std::string reason) { return Outcome::Failed(std::move(reason)); }

    bool done() const { return value_.has_value(); }
    explicit operator bool() const { return done(); }
    const std::string& reason() const { return reason_; }

    // The value; only when done().
    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }

private:
    std::optional<T> value_;
    std::string reason_;
};

} // namespace flow
