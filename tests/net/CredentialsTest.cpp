/*
 * Saves and loads the login credentials through a replaceable store and checks that a bad value or
 * a broken store comes back as the null record and not as an exception. The store is set
 * statically, so the fixture installs a fresh in-memory one before each test and removes it
 * afterwards. Tests write raw text under the key "auth" to see how loading reads it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/LocalAuthInfo.h"
#include "platform/core/Log.h"
#include "platform/core/MemorySecureStore.h"

namespace {

// A store whose backend is down: every call fails, as the Secret Service does when it stops
// answering.
class FailingStore final : public eng::SecureStore {
 public:
  std::optional<std::string> Get(std::string_view) override { throw eng::SecureStoreError("store locked"); }
  void Set(std::string_view, std::string_view) override { throw eng::SecureStoreError("store locked"); }
  void Delete(std::string_view) override { throw eng::SecureStoreError("store locked"); }
  std::string_view BackendName() const override { return "failing"; }
};

class CredentialsTest : public ::testing::Test {
 protected:
  void SetUp() override { LocalAuthInfo::SetStore(store); }
  void TearDown() override {
    // Both settings are shared by the whole process. The log capture refers to a local of the test
    // that set it, so it must be gone before the next test logs.
    LocalAuthInfo::SetStore(nullptr);
    eng::Log::SetCapture({});
  }

  std::shared_ptr<eng::MemorySecureStore> store = std::make_shared<eng::MemorySecureStore>();
};

TEST_F(CredentialsTest, SavedRecordsLoadBackWithAllFourFieldsUnderAuth) {
  const LocalAuthInfo records[] = {
      {AuthType::Firebase, "uid-1", "eyJ.token.sig", FirebaseAuthProvider::Google},
      {AuthType::Id, "player", "pass \"word\"\n", FirebaseAuthProvider::Apple},
      {AuthType::Guest, "", "", FirebaseAuthProvider::Facebook},
      LocalAuthInfo::Null(),
  };
  // The records go over one another under the same key, so each load must return the newest. The
  // quotes and line break in one token check the escaping.
  for (const LocalAuthInfo& record : records) {
    SCOPED_TRACE(record.ToJson());
    record.Save();
    EXPECT_EQ(LocalAuthInfo::Load(), record);
  }
  const auto stored = store->Get("auth");
  ASSERT_TRUE(stored.has_value());
  const auto json = nlohmann::json::parse(*stored);
  // The null record was saved last, so it is what remains: saving it writes four default fields
  // and does not delete the key.
  EXPECT_EQ(json, (nlohmann::json{{"type", 0}, {"id", ""}, {"token", ""}, {"authProvider", 0}}));
}

TEST_F(CredentialsTest, WhatCannotBeReadLoadsAsNothingStored) {
  // Covers broken JSON, JSON that is no object, fields of the wrong kind and numbers out of range.
  // One bad field drops the whole record: a valid type 3 does not survive an authProvider of 4.
  const char* values[] = {
      "",
      "not json",
      "[1, 2]",
      "\"auth\"",
      "{\"type\": \"Firebase\", \"id\": \"a\"}",
      "{\"type\": 3, \"id\": 42}",
      "{\"type\": 9, \"id\": \"a\"}",
      "{\"type\": -1}",
      "{\"type\": 3, \"authProvider\": 4}",
      "{\"type\": 1.5}",
      "{\"type\": 3, \"id\": \"a\"",
  };
  for (const char* value : values) {
    SCOPED_TRACE(value);
    store->Set("auth", value);
    EXPECT_EQ(LocalAuthInfo::Load(), LocalAuthInfo::Null());
  }
  store->Delete("auth");
  EXPECT_EQ(LocalAuthInfo::Load(), LocalAuthInfo::Null());
}

TEST_F(CredentialsTest, MissingKeysKeepTheirDefaults) {
  // Type 2 reads as AuthType::Id, the missing token and provider take their defaults, and the
  // unknown key is ignored.
  store->Set("auth", R"({"type": 2, "id": "player", "extra": true})");
  EXPECT_EQ(LocalAuthInfo::Load(), (LocalAuthInfo{AuthType::Id, "player", "", FirebaseAuthProvider::Anonymously}));
}

TEST_F(CredentialsTest, AFailingStoreLosesNothingButTheRecordAndNeverShowsTheSecret) {
  std::vector<std::string> lines;
  eng::Log::SetCapture([&](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  LocalAuthInfo::SetStore(std::make_shared<FailingStore>());

  const LocalAuthInfo record{AuthType::Id, "player", "hunter2-secret", FirebaseAuthProvider::Anonymously};
  EXPECT_NO_THROW(record.Save());
  EXPECT_EQ(LocalAuthInfo::Load(), LocalAuthInfo::Null());

  // One failed save and one failed load leave two lines. They must carry the store's reason but no
  // part of the token.
  ASSERT_EQ(lines.size(), 2U);
  for (const std::string& line : lines) {
    EXPECT_NE(line.find("store locked"), std::string::npos) << line;
    EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
  }
}

}  // namespace
