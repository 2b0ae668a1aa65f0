#pragma once
#include <string>
#include <utility>

#include "common/status.h"

// A value together with the Status of the call that made it: the one form of a fallible call
// that gives a value back (a call that fills the caller's object returns a plain Status).
namespace radadovur::common {

template <typename T>
class [[nodiscard]] StatusOr {
 public:
  StatusOr(T value) : value_(std::move(value)) {}  // NOLINT: a value converts, as a Status does
  // A failure; an OK status here would be a value never set, so it reads as an empty value.
  StatusOr(Status status) : status_(std::move(status)) {}  // NOLINT

  bool ok() const { return status_.ok(); }
  const Status& status() const { return status_; }

  // The value; after a failure, a default-made one (never undefined), so that a caller that
  // forgot to look gets nothing rather than a crash.
  const T& value() const& { return value_; }
  T& value() & { return value_; }
  T&& value() && { return std::move(value_); }
  const T& operator*() const& { return value_; }
  T& operator*() & { return value_; }
  T&& operator*() && { return std::move(value_); }
  const T* operator->() const { return &value_; }
  T* operator->() { return &value_; }
  // The value, or `fallback` after a failure.
  template <typename U>
  T value_or(U&& fallback) const& {
    return ok() ? value_ : static_cast<T>(std::forward<U>(fallback));
  }
  template <typename U>
  T value_or(U&& fallback) && {
    return ok() ? std::move(value_) : static_cast<T>(std::forward<U>(fallback));
  }

  // Equal to a value when it holds an equal one; two are equal when both hold equal values (a
  // failure equals nothing, not even another failure).
  friend bool operator==(const StatusOr& a, const T& b) { return a.ok() && a.value_ == b; }
  friend bool operator==(const StatusOr& a, const StatusOr& b) { return a.ok() && b.ok() && a.value_ == b.value_; }

 private:
  T value_{};
  Status status_;
};

}  // namespace radadovur::common
