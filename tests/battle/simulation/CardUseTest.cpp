/*
 * Follows a card from the deck through the waiting slot into the hand and, once tapped, into the
 * battle's command queue. The Hands fixture collects the card events in lists and reaches the
 * buffers on the player's entity. Tap sends a signal and updates the world, so the whole card-use
 * system runs; other tests call single PlayerStage steps with a PlayerComponent of their own. That
 * component is a copy: changes stay local until they are set back, which must happen before a
 * world update that depends on them. The bot tests show that it plays through the same signals.
 */
#include "battle/simulation/CardUseSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/CurrentCardBufferElement.h"
#include "battle/simulation/components/DeckBufferElement.h"
#include "battle/simulation/components/NextCardBufferElement.h"
#include "battle/simulation/components/Signal.h"
#include "battle/simulation/components/UseCardSignalData.h"
#include "foundation/events/EventBus.h"

namespace {

using namespace world_test;

constexpr int kSwordsman = 1001;  // hero, cost 3
constexpr int kArchers = 1002;
constexpr int kThunder = 5002;   // spell
constexpr int kRecovery = 5004;  // heals the own nexus

// A world whose players hold what a test gives them; "red" is player 0.
struct Hands : WorldFixture {
  explicit Hands(WorldOptions options = {}) : WorldFixture(std::move(options)) {
    EventBus& events = context.Events();
    // The handlers capture this and write to the member lists, so a Hands must stay where it was
    // constructed.
    subscriptions.Add(events.cardUseFailed.Subscribe([this](const CardUseFailEventData& e) { failures.push_back(e); }));
    subscriptions.Add(events.cardUsed.Subscribe([this](const BattleCard& card) { used.push_back(card); }));
    subscriptions.Add(events.cardMerged.Subscribe([this](const CardMergeEventData& e) { merged.push_back(e); }));
    subscriptions.Add(events.cardFilled.Subscribe([this](const BattleCard& card) { filled.push_back(card); }));
    subscriptions.Add(events.cardCreated.Subscribe([this](const BattleCard& card) { created.push_back(card); }));
    subscriptions.Add(events.nextCardCreated.Subscribe([this](const BattleCard& card) { nexts.push_back(card); }));
  }

  PlayerComponent Player(int playerNo = 0) { return ECSExtensions::FindPlayer(entities(), playerNo); }
  void SetPlayer(const PlayerComponent& player) { entities().Set(player.entity, player); }
  // The buffer is looked up anew through the player's entity on each call, so a test can call it
  // again after a step and see the present hand.
  ecs::DynamicBuffer<CurrentCardBufferElement> Hand(int playerNo = 0) {
    return entities().GetBuffer<CurrentCardBufferElement>(Player(playerNo).entity);
  }
  ecs::DynamicBuffer<NextCardBufferElement> Next(int playerNo = 0) {
    return entities().GetBuffer<NextCardBufferElement>(Player(playerNo).entity);
  }
  // Replaces the hand directly, without an event or a new id from the player's seed. The event
  // lists therefore hold only what the tested step caused.
  void Hold(std::vector<BattleCard> cards, int playerNo = 0) {
    ecs::DynamicBuffer<CurrentCardBufferElement> hand = Hand(playerNo);
    hand.Clear();
    for (const BattleCard& card : cards) hand.Add({card});
  }
  // The card-use system's frame; no tick runs, the battle not being under way.
  void Tap(int playerNo, int cardId) {
    // Dispatch only leaves the request in the world; it is the Update after it that handles the
    // request and removes it.
    Signal::Dispatch(entities(), UseCardSignalData{playerNo, cardId});
    entities().Update();
  }

  EventSubscriptions subscriptions;
  std::vector<CardUseFailEventData> failures;
  std::vector<BattleCard> used, filled, created, nexts;
  std::vector<CardMergeEventData> merged;
};

// The arguments are in a different order from the fields of BattleCard, which begin with the
// player number. The level is fixed at 1.
BattleCard Card(int id, int type, int stack = 0, int playerNo = 0) { return {playerNo, id, type, 1, stack}; }

TEST(CardUse, AnAffordableCardBecomesACommandDueInOneSecond) {
  Hands hands;
  // Starting at tick 7 shows that the command's tick is absolute: the current tick plus one
  // second.
  hands.battle().SetTick(7);
  PlayerComponent red = hands.Player();
  // Exactly the price: energy equal to the cost is enough and leaves 0.
  red.energy = 3;  // Swordsman costs 3
  hands.SetPlayer(red);
  // The card tapped is the second one, so it has to be found by its id and not by its place in the
  // hand.
  hands.Hold({Card(1, kArchers), Card(2, kSwordsman)});

  hands.Tap(0, 2);

  EXPECT_EQ(hands.Player().energy, 0);
  ASSERT_EQ(hands.used.size(), 1u);
  EXPECT_EQ(hands.used[0], Card(2, kSwordsman));
  ASSERT_EQ(hands.Hand().Length(), 1);
  EXPECT_EQ(hands.Hand()[0].card.id, 1);
  ASSERT_EQ(hands.battle().CommandQueue().size(), 1u);
  const Core::BattleCommand& command = hands.battle().CommandQueue().front();
  EXPECT_EQ(command.type, kSwordsman);
  EXPECT_EQ(command.tick, 7 + hands.context.TimeToTick(1.0f));
  // The seed holds the last id given out, so it equals the id of the newest command.
  EXPECT_EQ(command.id, hands.context.CommandIdSeed());
  EXPECT_TRUE(hands.entities().CreateQuery(ecs::With<Signal>{}).IsEmpty());  // handled and gone
}

TEST(CardUse, RefusalsLeaveTheHandAndEnergyAsTheyWere) {
  struct Case {
    const char* what;
    int energy;
    int maxHeroes;
    int queuedHeroes;
    BattleCard tapped;
    int tappedId;
    std::vector<CardUseFailEventData> failures;
  };
  // Each row breaks one rule, except the third, which breaks two and reports only the energy, so
  // energy is checked before the limit. A card that has already left the hand is dropped without
  // an event.
  const Case cases[] = {
      {"too expensive", 2, 15, 0, Card(1, kSwordsman), 1, {{0, CardUseFailReason::NotEnoughEnergy}}},
      {"a hero over the hero limit", 9, 1, 1, Card(1, kSwordsman), 1, {{0, CardUseFailReason::OverMaxHero}}},
      {"too expensive and over the limit", 2, 1, 1, Card(1, kSwordsman), 1, {{0, CardUseFailReason::NotEnoughEnergy}}},
      {"a card no longer in the hand", 9, 15, 0, Card(1, kSwordsman), 5, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    WorldOptions options;
    options.balance = ModifiedBalance([&](BalanceData& data) { data.common.maxSpawnableHero = test.maxHeroes; });
    Hands hands(options);
    // A hero counts toward the limit while its command is still queued. With a limit of 1, one
    // queued hero is enough to refuse the next, before any unit stands on the field.
    for (int i = 0; i < test.queuedHeroes; ++i) hands.battle().AddCommand(Card(90 + i, kArchers));
    PlayerComponent red = hands.Player();
    red.energy = test.energy;
    hands.SetPlayer(red);
    hands.Hold({test.tapped});

    hands.Tap(0, test.tappedId);

    EXPECT_EQ(hands.Player().energy, test.energy);
    EXPECT_EQ(hands.Hand().Length(), 1);
    EXPECT_EQ(hands.battle().CommandQueue().size(), static_cast<std::size_t>(test.queuedHeroes));
    ASSERT_EQ(hands.failures.size(), test.failures.size());
    for (std::size_t i = 0; i < test.failures.size(); ++i) EXPECT_EQ(hands.failures[i].type, test.failures[i].type);
  }
}

TEST(CardUse, ASpellIsPlayableAtTheHeroLimit) {
  WorldOptions options;
  options.balance = ModifiedBalance([](BalanceData& data) { data.common.maxSpawnableHero = 1; });
  Hands hands(options);
  // The queued hero uses up the limit of 1, so a hero card would be refused here. A spell is not
  // counted against it.
  hands.battle().AddCommand(Card(90, kArchers));
  PlayerComponent red = hands.Player();
  red.energy = 9;
  hands.SetPlayer(red);
  hands.Hold({Card(1, kThunder, 1)});
  hands.Tap(0, 1);
  EXPECT_TRUE(hands.failures.empty());
  // The Archers command is at the front of the queue, so the spell's is the last, and it carries
  // the card's stack along.
  EXPECT_EQ(hands.battle().CommandQueue().back().stack, 1);
}

TEST(CardUse, ARequestForNoPlayerIsDroppedSilently) {
  Hands hands;
  hands.Tap(7, 1);
  EXPECT_TRUE(hands.failures.empty());
  // The signal has to go even when nobody answers to player 7, or it would be handled again at
  // each update.
  EXPECT_TRUE(hands.entities().CreateQuery(ecs::With<Signal>{}).IsEmpty());
}

TEST(Energy, ChargesOnceEveryChargeTimeAndOneTick) {
  Hands hands;  // Dual: +1 every 2 s, +1 every 1 s in the fever
  PlayerStage& stage = hands.system.Players();
  const int tps = hands.TickRate();
  struct Case {
    int feverStartTick;
    int ticks;
    int charges;
  };
  // The gauge first fills for the whole charge time and the charge falls on the tick after, so a
  // period is one tick longer. At 20 ticks per second the first charge comes at tick 41 and the
  // second at 82; at the fever rate three charges take 63 ticks.
  const Case cases[] = {
      {100000, 2 * tps + 1, 1},        // 2 s of ticks, then the charge
      {100000, 2 * (2 * tps + 1), 2},
      {0, 3 * (tps + 1), 3},           // no fever phase: the fever rate from the first tick
  };
  for (const Case& test : cases) {
    // 100000 lies far beyond the ticks run here, which keeps those rows at the normal rate.
    hands.battle().SetFeverStartTick(test.feverStartTick);
    PlayerComponent player = hands.Player();
    player.energy = 0;
    player.energyChargeGauge = 0;
    for (int tick = 1; tick <= test.ticks; ++tick) stage.UpdateEnergy(tick, player);
    EXPECT_EQ(player.energy, test.charges);
    // Each row ends exactly on a charge, so the gauge must be empty again.
    EXPECT_EQ(player.energyChargeGauge, 0);
  }
}

TEST(Energy, AChargeMayPassTheMaximumAndAFullBarStillRestartsTheGauge) {
  WorldOptions options;
  options.balance = ModifiedBalance([](BalanceData& data) { data.dual.energyChargeAmount = 2; });
  Hands hands(options);
  hands.battle().SetFeverStartTick(100000);
  PlayerComponent player = hands.Player();
  player.energy = 9;  // maximum 10
  // The gauge is set to a full charge time, so the very next call is the one that charges.
  player.energyChargeGauge = 2 * hands.TickRate();
  hands.system.Players().UpdateEnergy(1, player);
  // The maximum decides only whether a charge is given, not how far it goes: 9 is below 10, so the
  // whole 2 are added and the result is 11.
  EXPECT_EQ(player.energy, 11);
  EXPECT_EQ(player.energyChargeGauge, 0);
  player.energyChargeGauge = 2 * hands.TickRate();
  hands.system.Players().UpdateEnergy(2, player);
  EXPECT_EQ(player.energy, 11);
  // At 11 no energy is added, but the gauge still goes back to 0, so a full bar does not save up a
  // charge for later.
  EXPECT_EQ(player.energyChargeGauge, 0);
}

TEST(Hand, TheNextCardComesAtTickZeroAndTheFirstHandAtTickOneWithoutSpells) {
  WorldOptions options;
  // With each spell attempt passing, a first hand made only of heroes must come from the rule for
  // that hand and not from luck.
  options.balance = ModifiedBalance([](BalanceData& data) { data.common.spellCardCreateChance = 100; });
  Hands hands(options);
  hands.Play();
  // Runs ticks 0 and 1: the next card is drawn in the first and the hand in the second.
  hands.RunTicks(2);
  const int maxCard = hands.context.Balance().Common().maxCard;
  std::vector<BattleCard> mine;
  // The event is raised for both players' cards, so player 0's are picked out before counting.
  for (const BattleCard& card : hands.created) {
    if (card.playerNo == 0) mine.push_back(card);
  }
  // Ids count hand and next card together, in the order they were drawn.
  ASSERT_EQ(hands.nexts.at(0).playerNo, 0);
  EXPECT_EQ(hands.nexts[0].id, 1);
  ASSERT_EQ(mine.size(), static_cast<std::size_t>(maxCard));
  for (int i = 0; i < maxCard; ++i) {
    // The waiting card took id 1, so the hand begins at 2. With four cards it holds 2 to 5, and
    // the seed ends at 5, which is maxCard + 1.
    EXPECT_EQ(mine[static_cast<std::size_t>(i)].id, i + 2);
    EXPECT_EQ(hands.context.Balance().GetCard(mine[static_cast<std::size_t>(i)].type).category, CardCategory::Hero);
  }
  ASSERT_EQ(hands.Next().Length(), 1);  // the hand is full: the next card waits
  EXPECT_EQ(hands.Next()[0].card.id, 1);
  EXPECT_EQ(hands.Player().cardIdSeed, maxCard + 1);
}

TEST(Hand, TheNextCardEntersWhenThereIsRoomAtMostEveryTwoSeconds) {
  Hands hands;
  PlayerStage& stage = hands.system.Players();
  const int wait = hands.context.TimeToTick(2.0f);
  // A copy that the test keeps across calls, so the refill delay set by one RefillCard is seen by
  // the next. The hand and the waiting card are read from the world through the player's entity.
  PlayerComponent player = hands.Player();
  hands.Hold({Card(1, kArchers), Card(2, kArchers), Card(3, kArchers), Card(4, kArchers)});
  hands.Next().Add({Card(5, kSwordsman)});

  stage.RefillCard(10, player);  // a full hand holds the card back and starts no wait
  EXPECT_EQ(hands.Hand().Length(), 4);
  EXPECT_EQ(player.cardRefillDelay, 0);

  // Taking a card out moves the others forward, so the new card arrives at the end, at index 3.
  hands.Hand().RemoveAt(0);
  stage.RefillCard(11, player);
  ASSERT_EQ(hands.Hand().Length(), 4);
  EXPECT_EQ(hands.Hand()[3].card, Card(5, kSwordsman));  // unchanged, its id kept
  EXPECT_TRUE(hands.Next().IsEmpty());
  // The delay is stored as the absolute tick from which the next card may enter, not as a
  // countdown.
  EXPECT_EQ(player.cardRefillDelay, 11 + wait);
  EXPECT_EQ(hands.filled, std::vector<BattleCard>{Card(5, kSwordsman)});

  hands.Hand().RemoveAt(0);
  hands.Next().Add({Card(6, kArchers)});
  // There is room in the hand, so only the wait holds the card back. With a wait of 40 ticks, tick
  // 50 would still be refused and tick 51 accepted: the end of the wait is included.
  stage.RefillCard(11 + wait - 1, player);
  EXPECT_EQ(hands.Next().Length(), 1);
  stage.RefillCard(11 + wait, player);
  EXPECT_TRUE(hands.Next().IsEmpty());
}

TEST(Hand, ANextSpellMergesIntoAHeldCopyBelowTheLastStack) {
  struct Case {
    const char* what;
    std::vector<BattleCard> hand;
    std::vector<BattleCard> after;
    std::optional<BattleCard> mergedInto;
  };
  // A merge raises the held copy's stack by one and uses up the waiting card, whose id 9
  // disappears. Stack 2 is the last, so a copy there is passed over. Since a merge needs no free
  // place, it also works with a full hand.
  const Case cases[] = {
      {"into a full hand", {Card(1, kThunder, 0), Card(2, kArchers), Card(3, kArchers), Card(4, kArchers)},
       {Card(1, kThunder, 1), Card(2, kArchers), Card(3, kArchers), Card(4, kArchers)}, Card(1, kThunder, 1)},
      {"into the first copy that can take it", {Card(1, kThunder, 2), Card(2, kThunder, 1)},
       {Card(1, kThunder, 2), Card(2, kThunder, 2)}, Card(2, kThunder, 2)},
      {"not into a copy at its last stack: it joins the hand", {Card(1, kThunder, 2)},
       {Card(1, kThunder, 2), Card(9, kThunder, 0)}, std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // A fresh world for each row keeps the events and the refill delay of one row out of the next.
    Hands hands;
    PlayerComponent player = hands.Player();
    hands.Hold(test.hand);
    hands.Next().Add({Card(9, kThunder, 0)});
    hands.system.Players().RefillCard(20, player);
    std::vector<BattleCard> after;
    for (const CurrentCardBufferElement& held : hands.Hand()) after.push_back(held.card);
    EXPECT_EQ(after, test.after);
    EXPECT_TRUE(hands.Next().IsEmpty());
    // A merge starts the same wait as a card that joins the hand.
    EXPECT_EQ(player.cardRefillDelay, 20 + hands.context.TimeToTick(2.0f));
    ASSERT_EQ(hands.merged.size(), test.mergedInto ? 1u : 0u);
    if (test.mergedInto) {
      EXPECT_EQ(hands.merged[0].src, Card(9, kThunder, 0));
      // The event carries the held card as it is after the merge, with its stack already raised,
      // and the incoming card as it was before.
      EXPECT_EQ(hands.merged[0].dest, *test.mergedInto);
    } else {
      EXPECT_EQ(hands.filled, std::vector<BattleCard>{Card(9, kThunder, 0)});
    }
  }
}

TEST(Draw, AHeroHeldPastTheDuplicateLimitIsStillDrawnWhenNothingElseIs) {
  Hands hands;
  PlayerComponent player = hands.Player();
  ecs::DynamicBuffer<DeckBufferElement> deck = hands.entities().GetBuffer<DeckBufferElement>(player.entity);
  deck.Clear();
  // The entry holds the spell flag, the type and the level. As the only entry it leaves no other
  // hero to draw.
  deck.Add({false, kSwordsman, 3});
  hands.Hold({Card(1, kSwordsman), Card(2, kSwordsman)});  // the limit is one copy
  const BattleCard drawn = hands.system.Players().CreateCard(player, false, TeamType::Red);
  // The level 3 comes from the deck entry. The id is still 0, since drawing does not number the
  // card.
  EXPECT_EQ(drawn, (BattleCard{0, 0, kSwordsman, 3, 0}));
}

TEST(Draw, ADeckWithNothingToDrawFailsClearly) {
  Hands hands;
  PlayerComponent player = hands.Player();
  ecs::DynamicBuffer<DeckBufferElement> deck = hands.entities().GetBuffer<DeckBufferElement>(player.entity);
  deck.Clear();
  // The inner handler checks the message and throws again, so EXPECT_THROW can check the type of
  // the same exception.
  EXPECT_THROW(
      {
        try {
          hands.system.Players().CreateCard(player, true, TeamType::Red);
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "deck is empty");
          throw;
        }
      },
      std::runtime_error);
  deck.Add({true, 0, 0});  // only the spell entry, and no hero to fall back on
  // A deck that is not empty can still have nothing to draw: with spells excluded the single spell
  // entry does not count, and the draw has to fail here too.
  EXPECT_THROW(hands.system.Players().CreateCard(player, false, TeamType::Red), std::runtime_error);
}

TEST(Draw, TheSpellChanceDecidesWhetherASpellIsTried) {
  // The two ends of the scale: at -1 no attempt passes, and at 100 each one does.
  for (int chance : {-1, 100}) {
    SCOPED_TRACE(chance);
    WorldOptions options;
    options.balance = ModifiedBalance([&](BalanceData& data) { data.common.spellCardCreateChance = chance; });
    Hands hands(options);
    PlayerComponent player = hands.Player();
    int spells = 0;
    // The drawn cards are not put into the hand, so the duplicate limit does not build up over the
    // 40 draws.
    for (int i = 0; i < 40; ++i) {
      const BattleCard drawn = hands.system.Players().CreateCard(player, true, TeamType::Red);
      const CardData& card = hands.context.Balance().GetCard(drawn.type);
      if (card.category != CardCategory::Spell) continue;
      ++spells;
      // A spell's level comes from its card data, whereas a hero's comes from the deck entry.
      EXPECT_EQ(drawn.level, card.spell.level);
      EXPECT_FALSE(card.spell.coop);  // a Dual hand draws Dual spells only
    }
    // Every attempt passes at 100, yet the weights of the spells offered sum to less than 100.
    if (chance < 0) {
      EXPECT_EQ(spells, 0);
    } else {
      // More than half of the draws must be spells, and at least one must have fallen back to a
      // hero because the weights left a gap.
      EXPECT_GT(spells, 20);
      EXPECT_LT(spells, 40);
    }
  }
}

TEST(Bot, PicksAUsableCardWaitsForEnergyThenPlaysIt) {
  WorldOptions options;
  options.info = MakeBattleInfo("Dual", 7, true);  // the rival is the bot
  Hands hands(options);
  PlayerStage& stage = hands.system.Players();
  PlayerComponent bot = hands.Player(1);
  ASSERT_TRUE(bot.ai);
  // The delay is configured in seconds and kept on the player in ticks, so UpdateAI can count it
  // down one call at a time.
  EXPECT_EQ(bot.aiThinkDelay, hands.context.TimeToTick(hands.context.Balance().Data().bots[1].thinkDelay));
  hands.Hold({Card(1, kSwordsman, 0, 1)}, 1);
  bot.energy = 0;

  stage.UpdateAI(1, bot);  // the think delay starts at 0: it picks at once
  EXPECT_EQ(bot.selectedCardByAi, 1);
  // Waiting for energy keeps the pick and sends nothing; the empty signal query shows that no
  // request went out.
  stage.UpdateAI(2, bot);  // too poor: waits
  EXPECT_TRUE(hands.entities().CreateQuery(ecs::With<Signal>{}).IsEmpty());
  bot.energy = 3;
  // With 3 energy the cost is met: the bot sends its request and the think delay starts again in
  // the same step.
  stage.UpdateAI(3, bot);
  EXPECT_EQ(bot.remainedAiThinkDelay, bot.aiThinkDelay);
  EXPECT_EQ(bot.selectedCardByAi, 1);  // the pick stays until the card is gone
  // The energy of 3 exists only in this copy. It must be in the world before the update, where the
  // card-use system checks the player's energy against the cost as it does for a person's tap.
  hands.entities().Set(bot.entity, bot);
  hands.entities().Update();
  EXPECT_EQ(hands.used, std::vector<BattleCard>{Card(1, kSwordsman, 0, 1)});
}

TEST(Bot, NeverPicksARecoveryWhileItsNexusIsWhole) {
  WorldOptions options;
  options.info = MakeBattleInfo("Dual", 7, true);
  Hands hands(options);
  PlayerComponent bot = hands.Player(1);
  hands.Hold({Card(1, kRecovery, 0, 1)}, 1);
  for (int tick = 1; tick < 50; ++tick) hands.system.Players().UpdateAI(tick, bot);
  // 0 means that no card is picked, which is possible because card ids begin at 1.
  EXPECT_EQ(bot.selectedCardByAi, 0);
  EXPECT_LT(bot.remainedAiThinkDelay, 0);  // counts on below 0 while nothing is usable
  // A recovery has a target only when the own nexus has lost hit points, and a spell like this
  // thunder only when an enemy is near. Neither holds in a fresh world, so the bot would keep both
  // cards.
  EXPECT_FALSE(hands.system.Players().ExistsSpellTarget(TeamType::Blue, kRecovery, 0));
  EXPECT_FALSE(hands.system.Players().ExistsSpellTarget(TeamType::Blue, kThunder, 0));  // no enemy near
}

}  // namespace
