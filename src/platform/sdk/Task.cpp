/*
 * Builds the error values a faulted task carries and takes combinations of them apart again. Each
 * factory sets only the fields its kind uses and leaves the others at their defaults, so kind has
 * to be read before authError, googleStatus or inner.
 */
#include "platform/sdk/Task.h"

namespace sdk {
namespace {

// Walks depth first, which keeps the order: a combination of A and a nested (B, C) gives A, B, C.
// An empty combination adds nothing.
void AppendLeaves(const TaskError& error, std::vector<TaskError>& leaves) {
  if (error.kind != TaskErrorKind::Combined) {
    leaves.push_back(error);
    return;
  }
  for (const TaskError& held : error.inner) AppendLeaves(held, leaves);
}

}  // namespace

TaskError TaskError::Auth(AuthError code, std::string message) {
  TaskError error;
  error.kind = TaskErrorKind::Auth;
  error.typeName = "AuthError";
  error.message = std::move(message);
  error.authError = code;
  return error;
}

TaskError TaskError::GoogleSignIn(GoogleSignInStatus status, std::string message) {
  TaskError error;
  error.kind = TaskErrorKind::GoogleSignIn;
  error.typeName = "GoogleSignInError";
  error.message = std::move(message);
  error.googleStatus = status;
  return error;
}

TaskError TaskError::Other(std::string typeName, std::string message) {
  // kind stays at its default, which is already Other.
  TaskError error;
  error.typeName = std::move(typeName);
  error.message = std::move(message);
  return error;
}

TaskError TaskError::Combined(std::vector<TaskError> errors) {
  TaskError error;
  error.kind = TaskErrorKind::Combined;
  error.typeName = "CombinedError";
  error.message = "One or more errors occurred.";
  error.inner = std::move(errors);
  return error;
}

std::vector<TaskError> TaskError::Flatten() const {
  std::vector<TaskError> leaves;
  AppendLeaves(*this, leaves);
  return leaves;
}

}  // namespace sdk
