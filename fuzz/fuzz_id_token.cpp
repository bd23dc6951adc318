// An ID token as the sign-in backend gets it back: verified against the key, at a fixed time.
// Besides tokens as they come, the harness signs what it is given, so that the reading of the
// header and the payload behind the signature is fuzzed too. What verifies must sign again to a
// token that verifies to the same claims.
//
// Input: a mode byte, then
//   0: the token as it comes;
//   1: the signed part (header "." payload, base64url), signed here;
//   2: the header's JSON, a zero byte and the payload's JSON, encoded and signed here.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "platform/sdk/Base64Url.h"
#include "platform/sdk/Crypto.h"
#include "platform/sdk/IdToken.h"

namespace {

constexpr std::string_view kKey = "fuzzing-key-of-thirty-two-bytes!";
constexpr std::int64_t kNow = 1'800'000'000;

std::string Signed(std::string signingInput) {
  const sdk::Crypto::Digest mac = sdk::Crypto::HmacSha256(kKey, signingInput);
  return signingInput + "." +
         sdk::Base64Url::Encode(std::string_view(reinterpret_cast<const char*>(mac.data()), mac.size()));
}

std::string Token(FuzzInput& input) {
  const std::uint8_t mode = input.Take<std::uint8_t>() % 3;
  const std::string_view rest = input.Rest();
  if (mode == 0) return std::string(rest);
  if (mode == 1) return Signed(std::string(rest));
  const std::size_t zero = rest.find('\0');
  const std::string_view header = rest.substr(0, zero);
  const std::string_view payload = zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
  return Signed(sdk::Base64Url::Encode(header) + "." + sdk::Base64Url::Encode(payload));
}

bool operator==(const sdk::IdTokenClaims& a, const sdk::IdTokenClaims& b) {
  return a.uid == b.uid && a.provider == b.provider && a.issuedAt == b.issuedAt && a.expiresAt == b.expiresAt &&
         a.tokenId == b.tokenId;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::string token = Token(input);
  sdk::IdTokenClaims claims;
  try {
    claims = sdk::IdToken::Verify(token, kKey, kNow);
  } catch (const sdk::TokenError&) {
    return 0;
  }
  if (claims.expiresAt <= kNow) FuzzFault("an expired token verifies");
  if (!(sdk::IdToken::Verify(sdk::IdToken::Sign(claims, kKey), kKey, kNow) == claims)) {
    FuzzFault("the claims of a verified token change when signed again");
  }
  return 0;
}
