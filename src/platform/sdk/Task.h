#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/sdk/AuthError.h"
#include "platform/sdk/GoogleSignInStatus.h"

namespace sdk {

enum class TaskStatus { Completed, Canceled, Faulted };

enum class TaskErrorKind {
  Auth,          // the sign-in service's own error: authError holds its code
  GoogleSignIn,  // an interactive Google sign-in: googleStatus holds why it ended
  Other,
  Combined,  // several errors at once: inner holds them
};

// What a failed platform task carries: one error, or a combination of errors (possibly nested).
struct TaskError {
  TaskErrorKind kind = TaskErrorKind::Other;
  std::string typeName;  // the error's type, as error texts name it
  std::string message;
  AuthError authError = AuthError::None;
  GoogleSignInStatus googleStatus = GoogleSignInStatus::Error;
  std::vector<TaskError> inner;

  static TaskError Auth(AuthError code, std::string message);
  static TaskError GoogleSignIn(GoogleSignInStatus status, std::string message);
  static TaskError Other(std::string typeName, std::string message);
  static TaskError Combined(std::vector<TaskError> errors);

  // The single errors held, nested combinations opened, in order; a single error gives itself.
  std::vector<TaskError> Flatten() const;
};

// How a platform task ended. A faulted result's Error is always a combination, as a task can fail
// for several reasons at once.
template <class T = std::monostate>
class TaskResult {
 public:
  static TaskResult Succeeded(T value = T{}) { return TaskResult(TaskStatus::Completed, std::move(value), {}); }
  static TaskResult Canceled() { return TaskResult(TaskStatus::Canceled, T{}, {}); }
  static TaskResult Faulted(TaskError error) {
    if (error.kind != TaskErrorKind::Combined) error = TaskError::Combined({std::move(error)});
    return TaskResult(TaskStatus::Faulted, T{}, std::move(error));
  }

  TaskStatus Status() const { return _status; }
  bool IsCompletedSuccessfully() const { return _status == TaskStatus::Completed; }
  bool IsCanceled() const { return _status == TaskStatus::Canceled; }
  bool IsFaulted() const { return _status == TaskStatus::Faulted; }

  // std::logic_error unless the task succeeded.
  const T& Value() const {
    if (!IsCompletedSuccessfully()) throw std::logic_error("the task did not succeed: it has no value");
    return _value;
  }
  // std::logic_error unless the task faulted.
  const TaskError& Error() const {
    if (!IsFaulted()) throw std::logic_error("the task did not fault: it has no error");
    return _error;
  }

 private:
  TaskResult(TaskStatus status, T value, TaskError error)
      : _status(status), _value(std::move(value)), _error(std::move(error)) {}

  TaskStatus _status;
  T _value;
  TaskError _error;
};

// Runs once per task, on the main thread (see Scheduler).
template <class T = std::monostate>
using Continuation = std::function<void(const TaskResult<T>&)>;

}  // namespace sdk
