// Equality, hash and the diagnostic text: what the client may compare and what it may log.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "protocol.pb.h"
#include "protocol/MessageEquality.h"
#include "protocol/MessageText.h"
#include "protocol/support/SampleMessages.h"

namespace {

// Both texts are in protobuf text format and are parsed as the message named by type. The expected
// answer holds in either direction.
struct EqualityCase {
  const char* what;
  const char* type;
  const char* a;
  const char* b;
  bool equal;
};

// Several rows target a particular shortcut. 4294967297 is 2^32 + 1, so its low 32 bits equal 1
// and a truncated comparison would call the times equal. Negative zero has other bits than zero,
// so comparing or hashing raw bytes would part two equal messages. The number 5 has no name in
// LootBox, yet the field keeps it.
const EqualityCase kEquality[] = {
    {"same fields", "Card", R"(id: "a" level: 2)", R"(level: 2 id: "a")", true},
    {"texts compare case-sensitively", "Card", R"(id: "a")", R"(id: "A")", false},
    {"all 64 bits of a time", "Emote", "created: 4294967297", "created: 1", false},
    {"negative zero equals zero", "MoveAvatarReq", "x: -0 y: 1", "x: 0 y: 1", true},
    {"NaN equals nothing", "AvatarMoveNotify", "x: nan", "x: nan", false},
    {"absent record differs from an empty one", "UserLoginData", "", "user {}", false},
    {"embedded records compare field-wise", "UserLoginData", "user { gold: 1 }", "user { gold: 1 }", true},
    {"lists compare in order", "Deck", R"(cards: "a" cards: "b")", R"(cards: "b" cards: "a")", false},
    {"lists compare in length", "User", "preferredCards: [1]", "preferredCards: [1, 1]", false},
    {"an unnamed enumeration number", "OpenLootBoxReq", "type: 5", "type: 5", true},
};

// The instantiated cases run under the suite name "Messages/Equality", apart from the plain tests
// below that are called Equality.
class Equality : public testing::TestWithParam<EqualityCase> {};

TEST_P(Equality, FieldWiseWithHashesThatAgree) {
  const EqualityCase& c = GetParam();
  const auto a = SampleMessages::FromText(c.type, c.a);
  const auto b = SampleMessages::FromText(c.type, c.b);
  EXPECT_EQ(MessageEquality::Equals(*a, *b), c.equal) << c.what;
  EXPECT_EQ(MessageEquality::Equals(*b, *a), c.equal) << c.what;
  // Hashes are compared just for equal pairs, since unequal messages may share a hash without
  // breaking the contract.
  if (c.equal) {
    EXPECT_EQ(MessageEquality::Hash(*a), MessageEquality::Hash(*b)) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Messages, Equality, testing::ValuesIn(kEquality));

TEST(Equality, AMessageEqualsItselfEvenHoldingNaNButNotItsCopy) {
  Protocol::MoveAvatarReq move;
  move.set_x(std::numeric_limits<float>::quiet_NaN());
  // Both arguments are the same object, so identity decides although NaN differs from itself. The
  // copy in the next check has the same fields at another address, and there the field comparison
  // decides.
  EXPECT_TRUE(MessageEquality::Equals(move, move));
  EXPECT_FALSE(MessageEquality::Equals(move, Protocol::MoveAvatarReq(move)));
}

TEST(Equality, MessagesOfOtherTypesNeverMatch) {
  Protocol::ChangeAvatarReq req;
  req.set_avatar(3);
  Protocol::ChangeAvatarRes res;
  res.set_avatar(3);
  EXPECT_FALSE(MessageEquality::Equals(req, res));
  // Two messages without fields have no value to differ in, so the type alone must make them
  // unequal.
  EXPECT_FALSE(MessageEquality::Equals(Protocol::EnterLobbyReq(), Protocol::EnterLobbyRes()));
}

// The variants change a text, a number, the order of a list and its length, one at a time. A hash
// that summed its list elements would miss the swapped cmds. A failure here means a collision,
// which slows lookups but does not make equality wrong.
TEST(Equality, HashTellsCommonDifferencesApart) {
  const auto base = SampleMessages::FromText("BattleStapData", R"(id: "u1" step: 3 cmds { id: 1 } cmds { id: 2 })");
  for (const char* other :
       {R"(id: "u2" step: 3 cmds { id: 1 } cmds { id: 2 })", R"(id: "u1" step: 4 cmds { id: 1 } cmds { id: 2 })",
        R"(id: "u1" step: 3 cmds { id: 2 } cmds { id: 1 })", R"(id: "u1" step: 3 cmds { id: 1 })"}) {
    EXPECT_NE(MessageEquality::Hash(*base), MessageEquality::Hash(*SampleMessages::FromText("BattleStapData", other)))
        << other;
  }
}

// The secret may be just part of the field's value, as with "eyJhbGciOi" from a longer token, so
// that text which shows the beginning of a token is caught too.
struct SecretCase {
  const char* type;
  const char* text;
  const char* secret;
  const char* shown;  // a value that is no secret and must still be there
};

// LoginRes has several rows because each row searches for one secret. They reach a token at the
// top level, in a nested record, and in the second element of a list. Rows with nothing harmless
// to show look for the "[redacted]" mark instead.
const SecretCase kSecrets[] = {
    {"LoginReq", R"(authId: "player-7" authToken: "eyJhbGciOi.jwt" version: "1.0.aos")", "eyJhbGciOi", "player-7"},
    {"CreateAccountRes", R"(authId: "guest-1" authToken: "s3cr3t")", "s3cr3t", "guest-1"},
    {"BindAccountReq", R"(authType: 2 authId: "me" authToken: "hunter2")", "hunter2", "me"},
    {"BindAccountRes", R"(accountBind { userId: "u" authToken: "tok-123" })", "tok-123", "\"u\""},
    {"LoginRes",
     R"(loginData { accountBinds { authId: "a1" authToken: "first" } accountBinds { authToken: "second" } }
        battleToken: "battle-xyz" serverName: "kr-1")",
     "second", "kr-1"},
    {"LoginRes", R"(loginData { accountBinds { authToken: "first" } } battleToken: "battle-xyz")", "battle-xyz",
     "[redacted]"},
    {"LoginRes", R"(loginData { accountBinds { authToken: "first" } })", "first", "[redacted]"},
};

class Diagnostic : public testing::TestWithParam<SecretCase> {};

TEST_P(Diagnostic, NeverShowsASecret) {
  const SecretCase& c = GetParam();
  const auto message = SampleMessages::FromText(c.type, c.text);
  const std::string text = MessageText::Diagnostic(*message);
  EXPECT_EQ(text.find(c.secret), std::string::npos) << text;
  EXPECT_NE(text.find(c.shown), std::string::npos) << text;
  // With a start position of 0, rfind can match at the very beginning and nowhere else, so this is
  // a prefix test.
  EXPECT_EQ(text.rfind(std::string("Protocol.") + c.type, 0), 0u) << text;
}

INSTANTIATE_TEST_SUITE_P(Messages, Diagnostic, testing::ValuesIn(kSecrets));

TEST(Diagnostic, LeavesTheMessageAloneAndEmptySecretsOut) {
  Protocol::LoginReq login;
  login.set_authid("id-1");
  login.set_authtoken("jwt");
  const std::string text = MessageText::Diagnostic(login);
  // The text is made from a const message, yet the token is checked afterwards: redaction has to
  // work on something other than the caller's fields.
  EXPECT_EQ(login.authtoken(), "jwt");
  // An unset token gets no redaction mark, so a log reader can tell an absent secret from a hidden
  // one.
  EXPECT_EQ(MessageText::Diagnostic(Protocol::LoginReq()), "Protocol.LoginReq {}");
  EXPECT_NE(text.find(R"("authToken":"[redacted]")"), std::string::npos) << text;
}

// "Password" shows that capitals do not matter, and "battleToken" that a longer name containing
// the word counts. The second list holds names such as authId that share a beginning with a secret
// field but must stay readable.
TEST(Diagnostic, SecretFieldNames) {
  for (const char* name : {"authToken", "token", "battleToken", "password", "Password", "clientSecret"}) {
    EXPECT_TRUE(MessageText::IsSecretField(name)) << name;
  }
  for (const char* name : {"authId", "authType", "userId", "receipt", "balanceData", "msg"}) {
    EXPECT_FALSE(MessageText::IsSecretField(name)) << name;
  }
}

}  // namespace
