/*
 * Tests the result type that asynchronous sign-in style calls hand back: success with a value, a
 * fault with an error, or cancellation. A fault's error is a tree that callers flatten into a
 * list, and asking a result for something its outcome lacks throws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sdk/Task.h"

namespace {

using sdk::AuthError;
using sdk::TaskError;
using sdk::TaskResult;

std::vector<std::string> Messages(const std::vector<TaskError>& errors) {
  std::vector<std::string> messages;
  for (const auto& e : errors) messages.push_back(e.message);
  return messages;
}

TEST(TaskResult, AFaultAlwaysHoldsACombinationThatFlattensInOrder) {
  // Even a single error gets wrapped in a combination, so callers can go through Flatten without a
  // special case for one error.
  const auto single = TaskResult<int>::Faulted(TaskError::Auth(AuthError::CredentialAlreadyInUse, "in use"));
  EXPECT_EQ(single.Error().kind, sdk::TaskErrorKind::Combined);
  ASSERT_EQ(single.Error().Flatten().size(), 1u);
  EXPECT_EQ(single.Error().Flatten()[0].authError, AuthError::CredentialAlreadyInUse);

  // The combination of b and c sits between a and d. Flattening puts its members in its own place,
  // giving a, b, c, d, and not after their outer neighbours.
  const auto nested = TaskResult<>::Faulted(
      TaskError::Combined({TaskError::Other("IoError", "a"),
                           TaskError::Combined({TaskError::Other("IoError", "b"), TaskError::Other("X", "c")}),
                           TaskError::GoogleSignIn(sdk::GoogleSignInStatus::Canceled, "d")}));
  EXPECT_THAT(Messages(nested.Error().Flatten()), testing::ElementsAre("a", "b", "c", "d"));
}

TEST(TaskResult, AsksForWhatTheOutcomeHas) {
  const auto done = TaskResult<std::string>::Succeeded("token");
  EXPECT_EQ(done.Value(), "token");
  EXPECT_THROW((void)done.Error(), std::logic_error);
  // A cancelled result has neither a value nor an error, so both accessors throw.
  EXPECT_THROW((void)TaskResult<std::string>::Canceled().Value(), std::logic_error);
  EXPECT_THROW((void)TaskResult<std::string>::Canceled().Error(), std::logic_error);
}

}  // namespace
