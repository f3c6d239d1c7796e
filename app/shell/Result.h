#pragma once

#include <QString>
#include <utility>
#include <variant>

// The outcome of an operation that can fail in a way a person must be told about: its value, or the reason
// there is none, in words for an alert. Result<void> carries only the reason of a failure.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : outcome_(std::move(value)) {}  // NOLINT: a value converts, as in `return text;`
    static Result failure(QString reason) { return Result(Failure{std::move(reason)}); }

    explicit operator bool() const { return std::holds_alternative<T>(outcome_); }
    const T& value() const& { return std::get<T>(outcome_); }
    T&& value() && { return std::get<T>(std::move(outcome_)); }
    // Why it failed; empty when it did not.
    QString error() const { return *this ? QString() : std::get<Failure>(outcome_).reason; }

private:
    struct Failure {
        QString reason;
    };
    explicit Result(Failure failure) : outcome_(std::move(failure)) {}

    std::variant<T, Failure> outcome_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    static Result failure(QString reason) { return Result(std::move(reason)); }

    explicit operator bool() const { return !failed_; }
    QString error() const { return reason_; }

private:
    explicit Result(QString reason) : failed_(true), reason_(std::move(reason)) {}

    bool failed_ = false;
    QString reason_;
};
