/*
 * Checks the base64url coding and the signed identity tokens built on it, passing the time in so
 * that no result depends on the real clock. Claims feeds IdToken::Sign for the good path, while
 * SignRaw and SignPayload assemble tokens by hand, so that a case can carry a valid signature over
 * contents Sign was never asked for. Refusals all arrive as TokenError, so a fragment of the
 * message tells them apart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/sdk/Base64Url.h"
#include "platform/sdk/Crypto.h"
#include "platform/sdk/IdToken.h"
#include "platform/sdk/SdkTestSupport.h"

namespace {

using sdk::Base64Url;
using sdk::IdToken;
using sdk::IdTokenClaims;
using sdk::TokenError;
using sdktest::TestKey;
using testing::HasSubstr;

constexpr std::int64_t kNow = 1'700'000'000;

IdTokenClaims Claims() { return {"uid-1", "anonymous", kNow, kNow + 3600, "jti-1"}; }

// Unlike Claims it holds no token id. The bad cases below copy it and spoil one field each, so
// that the refusal points at that field.
nlohmann::json Payload() {
  return {{"iss", IdToken::Issuer}, {"sub", "uid-1"}, {"provider", "anonymous"}, {"iat", kNow}, {"exp", kNow + 3600}};
}

// A token with a valid signature over whatever header and payload text it is given.
std::string SignRaw(const std::string& header, const std::string& payload, std::string_view key = TestKey) {
  // The signature covers the encoded text with its dot, not the JSON itself, so both parts must be
  // encoded before the hash is taken.
  const std::string input = Base64Url::Encode(header) + "." + Base64Url::Encode(payload);
  const auto mac = sdk::Crypto::HmacSha256(key, input);
  return input + "." + Base64Url::Encode(std::string(mac.begin(), mac.end()));
}

std::string SignPayload(const nlohmann::json& payload) {
  return SignRaw(R"({"alg":"HS256","typ":"JWT"})", payload.dump());
}

TEST(Base64Url, EncodesUnpaddedAndDecodesOnlyTheCanonicalForm) {
  // Lengths zero to three cover each possible remainder. The last row reaches both special
  // characters: fb ff splits into the six-bit values 62, 63 and 60, which are '-', '_' and '8'.
  const struct {
    std::string bytes, text;
  } cases[] = {{"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"\xfb\xff", "-_8"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Url::Encode(c.bytes), c.text);
    EXPECT_EQ(Base64Url::Decode(c.text), c.bytes);
  }
  // A lone "Z" has six bits, too few for a byte. "Zh" differs from "Zg" only in bits that decoding
  // drops, so accepting it would give one value two spellings.
  for (const char* bad : {"Zg==", "Z", "Zh", "Zm+v", "Zm/v", "Zm9v\n"}) {
    EXPECT_EQ(Base64Url::Decode(bad), std::nullopt) << bad;
  }
}

TEST(IdToken, VerifiesWhatItSigned) {
  const std::string token = IdToken::Sign(Claims(), TestKey);
  EXPECT_EQ(std::count(token.begin(), token.end(), '.'), 2);
  const IdTokenClaims claims = IdToken::Verify(token, TestKey, kNow);
  EXPECT_EQ(claims.uid, "uid-1");
  EXPECT_EQ(claims.provider, "anonymous");
  EXPECT_EQ(claims.issuedAt, kNow);
  EXPECT_EQ(claims.expiresAt, kNow + 3600);
  EXPECT_EQ(claims.tokenId, "jti-1");
  EXPECT_NO_THROW(IdToken::Verify(token, TestKey, kNow + 3599));
}

TEST(IdToken, RefusesEveryTokenItDidNotSignOrThatHasRunOut) {
  const std::string token = IdToken::Sign(Claims(), TestKey);
  const std::size_t lastDot = token.rfind('.');
  std::string flippedSignature = token;
  // The first signature character is changed because all six of its bits count; the last one has
  // spare bits, and changing it could fail as bad base64url instead of as a mismatch.
  flippedSignature[lastDot + 1] = flippedSignature[lastDot + 1] == 'A' ? 'B' : 'A';
  nlohmann::json otherUser = Payload();
  otherUser["sub"] = "uid-2";
  const std::string swappedPayload =
      token.substr(0, token.find('.') + 1) + Base64Url::Encode(otherUser.dump()) + token.substr(lastDot);
  nlohmann::json noSubject = Payload();
  noSubject.erase("sub");
  nlohmann::json otherIssuer = Payload();
  otherIssuer["iss"] = "someone-else";
  nlohmann::json textExpiry = Payload();
  textExpiry["exp"] = "tomorrow";
  nlohmann::json future = Payload();
  future["iat"] = kNow + IdToken::AllowedClockSkewSeconds + 1;

  // "unsigned" keeps its last dot and so still has three parts, the third empty. Only "expired"
  // moves the time: a token is refused from the very second of its expiry, while kNow + 3599 still
  // passes above.
  const struct {
    const char* name;
    std::string token;
    std::int64_t now;
    const char* why;
  } cases[] = {
      {"one part", "abc", kNow, "three parts"},
      {"four parts", token + ".x", kNow, "three parts"},
      {"flipped signature", flippedSignature, kNow, "does not match"},
      {"payload of another user", swappedPayload, kNow, "does not match"},
      {"padded signature", token + "=", kNow, "not base64url"},
      {"unsigned", token.substr(0, lastDot + 1), kNow, "does not match"},
      {"another key", IdToken::Sign(Claims(), "another-key-of-thirty-two-bytes!!"), kNow, "does not match"},
      {"another algorithm", SignRaw(R"({"alg":"HS512"})", Payload().dump()), kNow, "HS256"},
      {"payload not JSON", SignRaw(R"({"alg":"HS256"})", "{uid"), kNow, "not a JSON object"},
      {"no subject", SignPayload(noSubject), kNow, "\"sub\""},
      {"another issuer", SignPayload(otherIssuer), kNow, "another issuer"},
      {"expiry as text", SignPayload(textExpiry), kNow, "whole number"},
      {"expired", token, kNow + 3600, "expired"},
      {"issued in the future", SignPayload(future), kNow, "future"},
      {"too long", std::string(IdToken::MaximumTokenBytes + 1, 'a'), kNow, "too long"},
  };
  for (const auto& c : cases) {
    try {
      IdToken::Verify(c.token, TestKey, c.now);
      ADD_FAILURE() << c.name << ": verified";
    } catch (const TokenError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.why)) << c.name;
    }
  }
}

TEST(IdToken, RefusesAKeyShorterThanTheHash) {
  const std::string shortKey(IdToken::MinimumKeyBytes - 1, 'k');
  EXPECT_THROW(IdToken::Sign(Claims(), shortKey), TokenError);
  EXPECT_THROW(IdToken::Verify(IdToken::Sign(Claims(), TestKey), shortKey, kNow), TokenError);
}

}  // namespace
