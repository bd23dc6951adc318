// A balance document as the server sends it with the login answer: read, checked as the client
// checks it (its rules, and its heroes against the client's unit timings), and when the checks
// hold, played. A document that passes them must give a battle that runs: bot against bot, decks
// of the document's own hero cards, for a few seconds of battle time.
//
// Input: the document's text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "battle/simulation/harness/BattleHarness.h"
#include "foundation/balance/BalanceDataCheck.h"
#include "foundation/balance/BalanceDataJson.h"

namespace {

constexpr int kTicks = 100;

Core::BattleInfo DuelOf(const BalanceData& document) {
  std::vector<Tuple> deck;
  for (const CardData& card : document.cards) {
    if (card.category == CardCategory::Hero && !card.hidden && deck.size() < 8) deck.push_back({card.type, 1});
  }
  Core::BattleInfo info = battle_harness::MakeBattleInfo("Dual", 3, true);
  std::vector<Core::BattlePlayerInfo> players = info.players.Items();
  for (Core::BattlePlayerInfo& player : players) player.cards = SharedList<Tuple>(deck);
  info.players = SharedList<Core::BattlePlayerInfo>(std::move(players));
  return info;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  std::shared_ptr<const BalanceData> document;
  try {
    document = std::make_shared<const BalanceData>(BalanceDataJson::Parse(input.Rest()));
  } catch (const JsonReadError&) {
    return 0;
  }
  if (!BalanceDataCheck::Consistency(*document).empty()) return 0;
  if (!battle_harness::BuiltInBattleData()->Check(*document).empty()) return 0;

  battle_harness::ClientSetup setup;
  setup.balance = document;
  setup.hash = [](BattleContext&) { return std::uint64_t{0}; };
  const auto client = battle_harness::RunSingle(DuelOf(*document), {50}, kTicks, std::move(setup));
  if (client->HasFailed()) FuzzFault("a document that passes the check fails the battle: " + client->World().FailureReason());
  return 0;
}
