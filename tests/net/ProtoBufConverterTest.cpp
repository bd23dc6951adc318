/*
 * Checks the conversion of wire messages into Core records and, for battle steps and commands,
 * back again. A test fills a wire message, converts it and compares the result, either field by
 * field or as a whole through the record's equality. Core fields that get nothing from the message
 * are expected to keep their defaults. Helpers for repeated fields and for records that must be
 * present are tested at the end. The conversions are static calls and the tests share no state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/ProtoBufConverter.h"
#include "protocol.pb.h"
#include "protocol/MessageCodec.h"

namespace {

using C = ProtoBufConverter;

// Each wire record below is filled with values that differ from one another and from every
// default, so a field copied from the wrong source shows.

TEST(ProtoBufConverterTest, User) {
  Protocol::User w;
  w.set_id("u-1");
  w.set_name("Ann");
  w.set_avatar(3);
  w.set_gold(4);
  w.set_crystal(5);
  w.set_coin(6);
  w.set_maindeck(7);
  w.set_chargedcoin(8);
  w.set_lastcoinchargetime(9);
  w.set_coinchargeadviewcount(10);
  w.set_lastcoinchargeadresettime(11);
  w.set_coopplaycount(12);
  w.set_lastcoopplaycountresettime(13);
  w.set_coopplayadviewcount(14);
  w.set_specialshoprefreshcount(15);
  w.set_lastspecialshopresettime(16);
  w.set_normallootboxadviewcount(17);
  w.set_lastnormallootboxadresettime(18);
  w.set_premiumlootboxadviewcount(19);
  w.set_lastpremiumlootboxadresettime(20);
  w.set_lastlogintime(21);
  w.set_selfintroduction("hello");
  // Two entries, one of them negative, check the order and the sign of a repeated field together.
  w.add_preferredcards(23);
  w.add_preferredcards(-23);
  w.set_highesttier(24);
  w.set_specialshopadviewcount(25);
  w.set_lastspecialshopadresettime(26);

  const Core::User c = C::Convert(w);
  EXPECT_EQ(c._id, "u-1");
  EXPECT_EQ(c.name, "Ann");
  EXPECT_EQ(c.avatar, 3);
  EXPECT_EQ(c.gold, 4);
  EXPECT_EQ(c.crystal, 5);
  EXPECT_EQ(c.coin, 6);
  EXPECT_EQ(c.mainDeck, 7);
  EXPECT_EQ(c.chargedCoin, 8);
  EXPECT_EQ(c.lastCoinChargeTime, 9);
  EXPECT_EQ(c.coinChargeAdViewCount, 10);
  EXPECT_EQ(c.lastCoinChargeAdResetTime, 11);
  EXPECT_EQ(c.coopPlayCount, 12);
  EXPECT_EQ(c.lastCoopPlayCountResetTime, 13);
  EXPECT_EQ(c.coopPlayAdViewCount, 14);
  EXPECT_EQ(c.specialShopRefreshCount, 15);
  EXPECT_EQ(c.lastSpecialShopResetTime, 16);
  EXPECT_EQ(c.normalLootBoxAdViewCount, 17);
  EXPECT_EQ(c.lastNormalLootBoxAdResetTime, 18);
  EXPECT_EQ(c.premiumLootBoxAdViewCount, 19);
  EXPECT_EQ(c.lastPremiumLootBoxAdResetTime, 20);
  EXPECT_EQ(c.lastLoginTime, 21);
  EXPECT_EQ(c.selfIntroduction, "hello");
  // Items() gives the plain vector inside the list, which can be compared with an expected one
  // directly.
  EXPECT_EQ(c.preferredCards.Items(), (std::vector<int>{23, -23}));
  EXPECT_EQ(c.highestTier, 24);
  EXPECT_EQ(c.specialShopAdViewCount, 25);
  // Nothing set above feeds these two, so they must stay at their defaults and not pick up a
  // neighbouring value.
  EXPECT_EQ(c.lastDeviceId, "");
  EXPECT_EQ(c.lastNameChangeTime, 0);
}

TEST(ProtoBufConverterTest, CardsDecksBindsAndShopRecords) {
  Protocol::Card card;
  card.set_id("c-1");
  card.set_type(2);
  card.set_level(3);
  card.set_exp(4);
  // Comparing whole records also covers the members the message does not fill. The empty string in
  // second place is one of those; in the shop product below it comes first, so the position has to
  // be checked for each type.
  EXPECT_EQ(C::Convert(card), (Core::Card{"c-1", "", 2, 3, 4}));

  Protocol::Deck deck;
  deck.set_slot(2);
  // The ids are added in descending order, so a conversion that sorted them would fail.
  deck.add_cards("c-2");
  deck.add_cards("c-1");
  const Core::Deck d = C::Convert(deck);
  EXPECT_EQ(d.slot, 2);
  EXPECT_EQ(d.userId, "");
  // A deck's card order has to survive, as the slots are told apart by position alone.
  EXPECT_EQ(d.cards.Items(), (std::vector<std::string>{"c-2", "c-1"}));

  Protocol::AccountBind bind;
  bind.set_userid("u-1");
  bind.set_authtype(3);
  bind.set_authid("a-1");
  bind.set_authtoken("t-1");
  EXPECT_EQ(C::Convert(bind), (Core::AccountBind{"u-1", 3, "a-1", "t-1"}));

  Protocol::ShopProduct product;
  product.set_productid("p-1");
  product.set_purchasecount(6);
  EXPECT_EQ(C::Convert(product), (Core::ShopProduct{"", "p-1", 6}));

  Protocol::SpecialShopProduct special;
  special.set_id("s-1");
  special.set_type(2);
  special.set_amount(3);
  special.set_cost(4);
  special.set_stock(5);
  EXPECT_EQ(C::Convert(special), (Core::SpecialShopProduct{"s-1", "", 2, 3, 4, 5}));

  Protocol::Emote emote;
  emote.set_type(7);
  emote.set_created(8);
  EXPECT_EQ(C::Convert(emote), (Core::Emote{"", 7, 8}));

  Protocol::NormalMissionRecord normal;
  normal.set_id(11);
  // The mission records carry just an id here; the leading string stays empty.
  EXPECT_EQ(C::Convert(normal), (Core::NormalMissionRecord{"", 11}));
  Protocol::DailyMissionRecord daily;
  daily.set_id(12);
  EXPECT_EQ(C::Convert(daily), (Core::DailyMissionRecord{"", 12}));
}

TEST(ProtoBufConverterTest, SeasonRecords) {
  Protocol::SeasonRecord w;
  w.set_userid("u-1");
  w.set_season(2);
  w.set_tier(3);
  w.set_trophy(4);
  w.set_win(5);
  w.set_lose(6);
  // Both flags are set to true because false is the default and a flag that was not copied would
  // look correct.
  w.set_endrewardsreceived(true);
  w.set_upgraded(true);
  // The category falls from 1 to 0 while level and time rise, giving {1, 10, 100} and {0, 11,
  // 101}. A list reordered by category would not match.
  for (int i = 0; i < 2; ++i) {
    auto& reward = *w.add_rewardsreceived();
    reward.set_category(1 - i);
    reward.set_level(10 + i);
    reward.set_time(100 + i);
  }
  const Core::SeasonRecord c = C::Convert(w);
  EXPECT_EQ(c.userId, "u-1");
  EXPECT_EQ(c.season, 2);
  EXPECT_EQ(c.tier, 3);
  EXPECT_EQ(c.trophy, 4);
  EXPECT_EQ(c.win, 5);
  EXPECT_EQ(c.lose, 6);
  EXPECT_TRUE(c.endRewardReceived);
  EXPECT_TRUE(c.upgraded);
  // These two get nothing from the fields set above and stay zero.
  EXPECT_EQ(c.highCoopPlayTime, 0);
  EXPECT_EQ(c.highCoopWave, 0);
  EXPECT_EQ(c.rewardsReceived.Items(),
            (std::vector<Core::SeasonRewardRecord>{{1, 10, 100}, {0, 11, 101}}));
}

// The ten mission counters as 1 to 10, in schema order.
template <class Wire>
void FillCounters(Wire& record) {
  // The total, daily and event records are unrelated generated classes. The template works for
  // them because their setters have the same names.
  record.set_logincount(1);
  record.set_playcount(2);
  record.set_dualwincount(3);
  record.set_dualplaycount(4);
  record.set_coopwincount(5);
  record.set_coopplaycount(6);
  record.set_adwatchcount(7);
  record.set_levelupcount(8);
  record.set_normallootboxopencount(9);
  record.set_premiumlootboxopencount(10);
}

TEST(ProtoBufConverterTest, MissionCounterRecords) {
  Protocol::TotalRecord total;
  FillCounters(total);
  total.set_maxtrophy(11);
  total.set_maxrank(12);
  total.set_maxdualwinstreak(13);
  total.set_dualwinstreak(14);
  const Core::TotalRecord t = C::Convert(total);
  // The expected counters for all three records, in the order FillCounters assigns them. Since
  // each position has its own number, two swapped counters break the equality.
  const Core::MissionCounters counters{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // The cast selects the equality of the shared base, so just the ten counters are compared here.
  // The fields that a record adds to them are checked one by one below.
  EXPECT_EQ(static_cast<const Core::MissionCounters&>(t), counters);
  EXPECT_EQ(t.maxTrophy, 11);
  EXPECT_EQ(t.maxRank, 12);
  EXPECT_EQ(t.maxDualWinStreak, 13);
  EXPECT_EQ(t.dualWinStreak, 14);
  EXPECT_EQ(t.lastIncLoginCountTime, 0);
  EXPECT_EQ(t.userId, "");

  Protocol::DailyRecord daily;
  // A value outside the range used for the counters and streaks, so it cannot be mistaken for one
  // of them.
  daily.set_expiretime(99);
  FillCounters(daily);
  daily.set_maxdualwinstreak(12);
  daily.set_dualwinstreak(13);
  const Core::DailyRecord d = C::Convert(daily);
  EXPECT_EQ(static_cast<const Core::MissionCounters&>(d), counters);
  EXPECT_EQ(d.expireTime, 99);
  EXPECT_EQ(d.maxDualWinStreak, 12);
  EXPECT_EQ(d.dualWinStreak, 13);
  // The time of the last login count is not filled from any of the three messages, and zero is
  // expected each time.
  EXPECT_EQ(d.lastIncLoginCountTime, 0);

  Protocol::EventMissionRecord event;
  event.set_eventid(20);
  FillCounters(event);
  // Added as 31 and then 30, so a sorted copy would be noticed.
  event.add_completedmissionids(31);
  event.add_completedmissionids(30);
  event.set_maxdualwinstreak(13);
  event.set_dualwinstreak(14);
  const Core::EventMissionRecord e = C::Convert(event);
  EXPECT_EQ(static_cast<const Core::MissionCounters&>(e), counters);
  EXPECT_EQ(e.eventId, 20);
  EXPECT_EQ(e.completedMissionIds.Items(), (std::vector<int>{31, 30}));
  EXPECT_EQ(e.maxDualWinStreak, 13);
  EXPECT_EQ(e.dualWinStreak, 14);
  EXPECT_EQ(e.lastIncLoginCountTime, 0);
}

TEST(ProtoBufConverterTest, MailAndResources) {
  Protocol::Mail w;
  w.set_id("m-1");
  // The same number 4 is used for the mail and for its attachment below, but each is cast to its
  // own enum: BattleResult for the mail, Card for the resource.
  w.set_category(4);
  w.set_title("title");
  w.set_message("body");
  w.set_metadata("{}");
  w.set_senderid("s-1");
  w.set_sendername("Bo");
  w.set_created(8);
  w.set_expiretime(9);
  // Read is a number and not a flag, so 10 must arrive as 10; an unread mail has 0.
  w.set_read(10);
  auto& resource = *w.add_attachments();
  resource.set_category(4);
  resource.set_point(2);
  resource.set_cardtype(3);
  resource.set_cardexp(4);
  resource.set_cardlevel(5);
  resource.set_emote(6);
  resource.set_tag(7);

  const Core::Mail c = C::Convert(w);
  EXPECT_EQ(c._id, "m-1");
  EXPECT_EQ(c.category, MailCategory::BattleResult);
  EXPECT_EQ(c.title, "title");
  EXPECT_EQ(c.message, "body");
  EXPECT_EQ(c.metaData, "{}");
  EXPECT_EQ(c.senderId, "s-1");
  EXPECT_EQ(c.senderName, "Bo");
  EXPECT_EQ(c.created, 8);
  EXPECT_EQ(c.expireTime, 9);
  EXPECT_EQ(c.read, 10);
  EXPECT_EQ(c.userId, "");
  EXPECT_EQ(c.noticeId, "");
  // The size is asserted first because the next line takes a reference to the first element.
  ASSERT_EQ(c.attachments.size(), 1u);
  const Core::GameResource& r = c.attachments[0];
  EXPECT_EQ(r.category, GameResourceCategory::Card);
  EXPECT_EQ(r.point, 2);
  EXPECT_EQ(r.cardType, 3);
  EXPECT_EQ(r.cardExp, 4);
  EXPECT_EQ(r.cardLevel, 5);
  EXPECT_EQ(r.emote, 6);
  EXPECT_EQ(r.tag, 7);

  // An unread mail without attachments: an empty list, not an absent one.
  const Core::Mail bare = C::Convert(Protocol::Mail{});
  // The Core list tells an absent list from an empty one. Protobuf makes no such difference for
  // repeated fields, so the conversion settles on an empty list and its users can go through it
  // without asking for absence.
  EXPECT_EQ(bare.read, 0);
  EXPECT_FALSE(bare.attachments.IsAbsent());
  EXPECT_TRUE(bare.attachments.empty());

  // Out-of-range categories are cast unchecked.
  Protocol::GameResource odd;
  // The number 42 comes through unchanged, so code that handles a category can meet a value
  // without an enumerator and needs a path for it.
  odd.set_category(42);
  EXPECT_EQ(static_cast<int>(C::Convert(odd).category), 42);
}

TEST(ProtoBufConverterTest, BattleInfoKeepsThePlayersInOrder) {
  Protocol::BattleInfo w;
  w.set_type("Coop");
  w.set_id("b-1");
  w.set_state(3);
  w.set_randseed(-4);
  w.set_single(true);
  w.set_custom(true);
  for (int i = 0; i < 2; ++i) {
    auto& p = *w.add_players();
    p.set_userid("u-" + std::to_string(i));
    p.set_name("P" + std::to_string(i));
    p.set_avatar(10 + i);
    p.set_tier(20 + i);
    p.set_lp(30 + i);
    // Player 0 is put on team 1 and player 1 on team 0, so a team taken from the player's position
    // would be wrong for both.
    p.set_team(1 - i);
    p.set_isbot(i == 1);
    auto& card = *p.add_cards();
    card.set_x(40 + i);
    card.set_y(50 + i);
  }
  const Core::BattleInfo c = C::Convert(w);
  EXPECT_EQ(c.type, "Coop");
  EXPECT_EQ(c.id, "b-1");
  EXPECT_EQ(c.randSeed, -4);
  EXPECT_TRUE(c.single);
  EXPECT_TRUE(c.custom);
  // Stops before the loop below would index past the end of a short list.
  ASSERT_EQ(c.players.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Core::BattlePlayerInfo& p = c.players[static_cast<std::size_t>(i)];
    EXPECT_EQ(p.userId, "u-" + std::to_string(i));
    EXPECT_EQ(p.name, "P" + std::to_string(i));
    EXPECT_EQ(p.avatar, 10 + i);
    EXPECT_EQ(p.tier, 20 + i);
    EXPECT_EQ(p.lp, 30 + i);
    EXPECT_EQ(p.team, static_cast<TeamType>(1 - i));
    EXPECT_EQ(p.isBot, i == 1);
    EXPECT_EQ(p.cards.Items(), (std::vector<Tuple>{{40 + i, 50 + i}}));
  }
  // The player number is the position in the list: "u-1" was added second and gets 1. A conversion
  // that changed the order would therefore give players the wrong numbers.
  EXPECT_EQ(c.GetPlayerNo("u-1"), 1);
}

TEST(ProtoBufConverterTest, StepDataRoundTripsWithTheTopBitOfTheRandomState) {
  Protocol::BattleStapData w;
  w.set_id("u-7");
  w.set_step(12);
  w.set_tick(-3);
  // The value is 2147483649, just above the largest signed 32-bit int. A step through a signed
  // type that limits or widens it would change the number.
  w.set_randstate(0x80000001u);
  for (int i = 0; i < 3; ++i) {
    // The fields start 100 apart and grow with the index, so each value names its field and its
    // command: command 2 is expected as {2, 102, 202, 302, 402, 502}.
    auto& cmd = *w.add_cmds();
    cmd.set_playerno(i);
    cmd.set_id(100 + i);
    cmd.set_type(200 + i);
    cmd.set_level(300 + i);
    cmd.set_stack(400 + i);
    cmd.set_tick(500 + i);
  }

  const Core::BattleStepData c = C::Convert(w);
  EXPECT_EQ(c.id, "u-7");
  EXPECT_EQ(c.step, 12);
  EXPECT_EQ(c.tick, -3);
  EXPECT_EQ(c.randState, 0x80000001u);
  ASSERT_EQ(c.cmds.size(), 3u);
  EXPECT_EQ(c.cmds[2], (Core::BattleCommand{2, 102, 202, 302, 402, 502}));

  const Protocol::BattleStapData back = C::Convert(c);
  // Generated messages have no equality operator, so the serialized bytes are compared. This also
  // catches a field that the checks above do not name.
  EXPECT_EQ(MessageCodec::Serialize(back), MessageCodec::Serialize(w));
  EXPECT_EQ(back.randstate(), 0x80000001u);

  // A command can be converted without the step around it and must give the same bytes as the one
  // inside the step.
  const Protocol::BattleCommand single = C::Convert(c.cmds[1]);
  EXPECT_EQ(MessageCodec::Serialize(single), MessageCodec::Serialize(w.cmds(1)));
}

TEST(ProtoBufConverterTest, RequiredRecordsFailClearlyWhenAbsent) {
  Protocol::UserLoginData data;
  // Reading an unset submessage gives a default instance and not a null, so an absent user would
  // look like a user with empty fields. Required therefore takes the has flag as well and throws
  // when it is false.
  EXPECT_THROW(C::Required(data.has_user(), data.user(), "UserLoginData.user"), MissingRecordError);
  data.mutable_user()->set_id("u");
  // Required hands the record through when it is present, so its result can go straight into
  // Convert.
  EXPECT_EQ(C::Convert(C::Required(data.has_user(), data.user(), "UserLoginData.user"))._id, "u");
  try {
    C::Required(data.has_totalrecord(), data.totalrecord(), "UserLoginData.totalRecord");
    // Reached only when nothing was thrown.
    FAIL();
  } catch (const MissingRecordError& error) {
    // The name passed to Required comes back both on its own and within the message, so a log line
    // tells which record was absent.
    EXPECT_EQ(error.Field(), "UserLoginData.totalRecord");
    EXPECT_STREQ(error.what(), "required record UserLoginData.totalRecord is missing");
  }
}

TEST(ProtoBufConverterTest, ListCopiesKeepWireOrder) {
  Protocol::NoticeChangeNotify notices;
  // Descending again, here and for the cards below, so that wire order and sorted order differ.
  notices.add_notices("b");
  notices.add_notices("a");
  EXPECT_EQ(C::ToList(notices.notices()), (std::vector<std::string>{"b", "a"}));

  Protocol::UserLoginData data;
  data.add_cards()->set_id("2");
  data.add_cards()->set_id("1");
  const std::vector<Core::Card> cards = C::ConvertAll(data.cards());
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0]._id, "2");
  // The temporary message lives until the end of the full expression, so the reference to its
  // cards is valid during the call. No cards give an empty vector.
  EXPECT_TRUE(C::ConvertAll(Protocol::UserLoginData{}.cards()).empty());
}

}  // namespace
