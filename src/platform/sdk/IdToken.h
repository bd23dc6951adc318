#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sdk {

// A token that does not verify; the message says why and never holds the key.
class TokenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct IdTokenClaims {
  std::string uid;             // "sub"
  std::string provider;        // "provider": "anonymous" or the linked provider's id
  std::int64_t issuedAt = 0;   // "iat", seconds since 1970-01-01 UTC
  std::int64_t expiresAt = 0;  // "exp", seconds since 1970-01-01 UTC
  std::string tokenId;         // "jti": random, so that two tokens minted in one second differ
};

// The ID tokens of the local sign-in backend: a compact JWT signed with HMAC-SHA256,
//   base64url({"alg":"HS256","typ":"JWT"}) "." base64url(payload) "." base64url(signature)
// unpadded, the signature over the first two parts joined by "."; the payload holds "iss" (Issuer),
// "sub", "provider", "iat", "exp" and "jti". A game server that shares the key verifies it as any
// HS256 JWT, checking the issuer and the expiry.
class IdToken {
 public:
  static constexpr std::string_view Issuer = "cardlane-local-auth";
  // The shortest key accepted: the hash's output size, as HS256 asks.
  static constexpr std::size_t MinimumKeyBytes = 32;
  // Longer input is refused before any decoding.
  static constexpr std::size_t MaximumTokenBytes = 8192;

  // Throws TokenError for a key shorter than MinimumKeyBytes.
  static std::string Sign(const IdTokenClaims& claims, std::string_view key);

  // The claims of a token signed with key and not expired at nowSeconds (issued no more than
  // AllowedClockSkewSeconds in the future). Throws TokenError otherwise.
  static IdTokenClaims Verify(std::string_view token, std::string_view key, std::int64_t nowSeconds);
  static constexpr std::int64_t AllowedClockSkewSeconds = 60;
};

}  // namespace sdk
