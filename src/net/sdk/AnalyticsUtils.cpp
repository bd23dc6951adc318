/*
 * Turns game values into analytics events and user properties. Gold and crystal changes share one
 * helper that picks the event name by the sign of the delta. The user properties go through
 * another helper, which hands over the session only when there is one and it is bound, so the
 * counts reported come from a logged-in player.
 */
#include "net/sdk/AnalyticsUtils.h"

#include <exception>
#include <string>

#include "net/Session.h"
#include "platform/core/Log.h"
#include "platform/sdk/Analytics.h"

namespace SDK {
namespace {

// The delta keeps its sign: with the tag "shop", -30 gives the decrease event with shop = -30, not
// 30.
void LogDelta(std::string_view increase, std::string_view decrease, std::string_view tag, int delta) {
  if (delta == 0) return;
  sdk::Analytics::Current().LogEvent(delta > 0 ? increase : decrease,
                                     {{std::string(tag), static_cast<std::int64_t>(delta)}});
}

// Properties read the session; without one (or before login) there is nothing to tell.
template <class Update>
void WithSession(Update update) {
  // The session lookup sits inside the try together with the update, so a std::exception from
  // either ends as a warning in the log.
  try {
    if (const Session* session = Session::Instance(); session && session->IsBinded()) update(*session);
  } catch (const std::exception& error) {
    eng::Log::Warning(std::string("analytics: ") + error.what());
  }
}

}  // namespace

void AnalyticsUtils::LogGold(std::string_view tag, int delta) { LogDelta("inc_gold", "dec_gold", tag, delta); }

void AnalyticsUtils::LogCrystal(std::string_view tag, int delta) {
  LogDelta("inc_crystal", "dec_crystal", tag, delta);
}

void AnalyticsUtils::LogEndDual(int rank, int lp) {
  sdk::Analytics::Current().LogEvent("end_dual", {{"rank", static_cast<std::int64_t>(rank)},
                                                  {"lp", static_cast<std::int64_t>(lp)}});
}

void AnalyticsUtils::UpdateLootBoxOpenCount() {
  WithSession([](const Session& session) {
    // One copy serves both properties, so the two counts come from the same record.
    const Core::TotalRecord record = session.TotalRecord();
    sdk::Analytics& analytics = sdk::Analytics::Current();
    analytics.SetUserProperty("Property_NormalLootBox", std::to_string(record.normalLootBoxOpenCount));
    analytics.SetUserProperty("Property_PremiumLootBox", std::to_string(record.premiumLootBoxOpenCount));
  });
}

void AnalyticsUtils::UpdateDualPlayCount() {
  WithSession([](const Session& session) {
    sdk::Analytics::Current().SetUserProperty("Property_PlayDual", std::to_string(session.TotalRecord().dualPlayCount));
  });
}

void AnalyticsUtils::UpdateCardCount() {
  WithSession([](const Session& session) {
    // The card collection may be unset; that is reported as 0 instead of being dereferenced.
    const auto& cards = session.Cards();
    sdk::Analytics::Current().SetUserProperty("Property_TotalCards", std::to_string(cards ? cards->size() : 0));
  });
}

void AnalyticsUtils::SetUserId(std::string_view userId) { sdk::Analytics::Current().SetUserId(userId); }

}  // namespace SDK
