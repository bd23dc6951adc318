/*
 * Mints and checks compact HS256 tokens. Sign serializes the claims, joins the encoded header and
 * payload with a dot and appends the encoded MAC of that text. Verify goes the other way: it
 * splits the text, recomputes the MAC over the received characters, and parses JSON once the two
 * match. The small helpers turn each malformed part or member into a TokenError that names it, so
 * Verify returns a complete set of claims or throws.
 */
#include "platform/sdk/IdToken.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

#include "platform/sdk/Base64Url.h"
#include "platform/sdk/Crypto.h"

namespace sdk {
namespace {

// Returns the raw MAC bytes, not hex, because they are base64url-encoded as they are.
std::string Signature(std::string_view signingInput, std::string_view key) {
  const Crypto::Digest mac = Crypto::HmacSha256(key, signingInput);
  return std::string(reinterpret_cast<const char*>(mac.data()), mac.size());
}

void CheckKey(std::string_view key) {
  if (key.size() < IdToken::MinimumKeyBytes) {
    throw TokenError("the signing key is too short: it needs at least " + std::to_string(IdToken::MinimumKeyBytes) +
                     " bytes");
  }
}

nlohmann::json ParseObject(std::string_view part, const char* what) {
  const std::optional<std::string> text = Base64Url::Decode(part);
  if (!text) throw TokenError(std::string("the token's ") + what + " is not base64url");
  // With exceptions off, a parse error gives a discarded value, which is not an object either, so
  // the one check below covers bad JSON as well as arrays and plain values.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) throw TokenError(std::string("the token's ") + what + " is not a JSON object");
  return json;
}

const nlohmann::json& Member(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) throw TokenError(std::string("the token has no \"") + name + "\"");
  return *it;
}

std::string TextMember(const nlohmann::json& object, const char* name) {
  const nlohmann::json& value = Member(object, name);
  if (!value.is_string()) throw TokenError(std::string("the token's \"") + name + "\" is not a text");
  return value.get<std::string>();
}

std::int64_t TimeMember(const nlohmann::json& object, const char* name) {
  const nlohmann::json& value = Member(object, name);
  if (!value.is_number_integer()) throw TokenError(std::string("the token's \"") + name + "\" is not a whole number");
  // The JSON library keeps a non-negative number as unsigned, so a value above the signed maximum
  // would otherwise turn negative in the conversion below.
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    throw TokenError(std::string("the token's \"") + name + "\" is out of range");
  }
  return value.get<std::int64_t>();
}

}  // namespace

std::string IdToken::Sign(const IdTokenClaims& claims, std::string_view key) {
  CheckKey(key);
  const nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  const nlohmann::json payload = {{"iss", Issuer},          {"sub", claims.uid},       {"provider", claims.provider},
                                  {"iat", claims.issuedAt}, {"exp", claims.expiresAt}, {"jti", claims.tokenId}};
  // The default error handler throws on text that is not UTF-8; this one writes replacement
  // characters instead. The -1 keeps the JSON on one line without spaces.
  const auto dump = [](const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  std::string token = Base64Url::Encode(dump(header)) + "." + Base64Url::Encode(dump(payload));
  const std::string signature = Signature(token, key);
  token += ".";
  token += Base64Url::Encode(signature);
  return token;
}

IdTokenClaims IdToken::Verify(std::string_view token, std::string_view key, std::int64_t nowSeconds) {
  CheckKey(key);
  if (token.size() > MaximumTokenBytes) throw TokenError("the token is too long");
  const std::size_t first = token.find('.');
  // A missing first dot carries over as a missing second one. For "a.b.c" first is 1 and second is
  // 3: "a.b" is the signed text, "b" the payload and "c" the signature. A third dot is refused.
  const std::size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    throw TokenError("the token does not have three parts");
  }

  // The signature first: nothing of an unsigned token is trusted, not even its header.
  const std::optional<std::string> signature = Base64Url::Decode(token.substr(second + 1));
  if (!signature) throw TokenError("the token's signature is not base64url");
  // Computed over the text as received, so the order of members or the spacing another signer
  // chose does not matter.
  const std::string expected = Signature(token.substr(0, second), key);
  const auto bytes = [](const std::string& s) {
    return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  if (!Crypto::ConstantTimeEquals(bytes(*signature), bytes(expected))) {
    throw TokenError("the token's signature does not match");
  }

  const nlohmann::json header = ParseObject(token.substr(0, first), "header");
  // The algorithm is fixed here and not chosen by the header: another "alg" is refused even though
  // the MAC matched.
  if (TextMember(header, "alg") != "HS256") throw TokenError("the token is not signed with HS256");
  const nlohmann::json payload = ParseObject(token.substr(first + 1, second - first - 1), "payload");
  if (TextMember(payload, "iss") != Issuer) throw TokenError("the token comes from another issuer");

  IdTokenClaims claims;
  claims.uid = TextMember(payload, "sub");
  claims.provider = TextMember(payload, "provider");
  claims.issuedAt = TimeMember(payload, "iat");
  claims.expiresAt = TimeMember(payload, "exp");
  // The one optional member: when it is missing or not a text, tokenId stays empty.
  if (const auto it = payload.find("jti"); it != payload.end() && it->is_string())
    claims.tokenId = it->get<std::string>();
  if (claims.uid.empty()) throw TokenError("the token names no user");
  // The expiry second itself counts as expired: with "exp" 1000 the token passes at 999 and fails
  // at 1000.
  if (claims.expiresAt <= nowSeconds) throw TokenError("the token has expired");
  // At time 1000 with a skew of 60, an "iat" of 1060 still passes and 1061 does not.
  if (claims.issuedAt > nowSeconds + AllowedClockSkewSeconds) throw TokenError("the token is issued in the future");
  return claims;
}

}  // namespace sdk
