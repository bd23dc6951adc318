/*
 * Builds the smallest inputs a battle needs and a TestContext that joins them with a session
 * driven by hand. A test makes the TestContext, may change its session, then binds the result of
 * MakeInfo to its battle. The default user "me" in ContextOptions and the default players in
 * MakeInfo must agree, because Bind throws for a user who is not among the players.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/ManualSessionInfo.h"
#include "foundation/balance/BalanceData.h"
#include "foundation/core/BattleInfo.h"

namespace battle_test {

// A balance document with only what a test sets; 20 ticks per second unless told otherwise.
inline std::shared_ptr<BalanceData> MakeBalance(int tickPerSecond = 20, std::vector<CardData> cards = {}) {
  auto data = std::make_shared<BalanceData>();
  data->common.tickPerSecond = tickPerSecond;
  data->common.syncIntervalTick = 10;
  data->cards = SharedList<CardData>(std::move(cards));
  return data;
}

inline CardData MakeCard(int type, CardCategory category, int cost = 1) {
  CardData card;
  card.key = "card" + std::to_string(type);
  card.type = type;
  card.category = category;
  card.cost = cost;
  return card;
}

struct ContextOptions {
  // The initializer runs for each ContextOptions made, so contexts do not share balance data
  // unless a test passes the same pointer.
  std::shared_ptr<BalanceData> balance = MakeBalance();
  std::string userId = "me";
  std::int64_t now = 1'000'000;
  std::shared_ptr<BattleScene> scene = nullptr;
};

// One client's battle context, with its own bus and a session the test sets.
class TestContext {
 public:
  explicit TestContext(ContextOptions options = {})
      : session(std::make_shared<ManualSessionInfo>(options.userId, options.now)),
        context(BattleContext::Setup{options.balance, session, nullptr, options.scene, nullptr}) {}

  // The references returned here lead into the context and end with this object.
  Battle& battle() { return context.GetBattle(); }
  ecs::World& world() { return context.EntityWorld(); }

  // Declared before the context because members are initialized in this order, and the context's
  // Setup takes the session.
  std::shared_ptr<ManualSessionInfo> session;
  BattleContext context;
};

inline Core::BattlePlayerInfo MakePlayer(std::string userId, TeamType team, std::string name = {}, int avatar = 0,
                                         int tier = 0) {
  Core::BattlePlayerInfo player;
  player.userId = std::move(userId);
  // The fallback reads player.userId, since the parameter has already been moved from.
  player.name = name.empty() ? player.userId : std::move(name);
  player.team = team;
  player.avatar = avatar;
  player.tier = tier;
  player.cards = SharedList<Tuple>({{101, 1}, {102, 2}});
  return player;
}

// "me" (Red) against "rival" (Blue) unless told otherwise.
inline Core::BattleInfo MakeInfo(std::string type = "Dual", int seed = 7,
                                 std::vector<Core::BattlePlayerInfo> players = {}) {
  Core::BattleInfo info;
  info.type = std::move(type);
  info.id = "battle-1";
  info.randSeed = seed;
  // An empty list stands for the default pair, so a battle without players cannot be made with
  // this function.
  if (players.empty()) {
    players = {MakePlayer("me", TeamType::Red, "Me", 3, 2), MakePlayer("rival", TeamType::Blue, "Rival", 5, 4)};
  }
  info.players = SharedList<Core::BattlePlayerInfo>(std::move(players));
  return info;
}

}  // namespace battle_test
