/*
 * Copies protobuf records into the game's Core records field by field, and turns battle steps and
 * commands back into protobuf. The Convert overloads are told apart by argument type alone, so a
 * record that holds a list hands it to ConvertAll or ToList, and ConvertAll comes back to the
 * overload for the element. Shared then wraps the finished vector for the Core record. Nothing
 * here keeps state or checks a value. Presence of an embedded record is the caller's business,
 * through Required, before Convert is reached.
 */
#include "net/ProtoBufConverter.h"

// The message is built first because the base class is initialised before _field; only then is the
// text moved into the member, so both get the whole name. "LoginRes.loginData" gives "required
// record LoginRes.loginData is missing".
MissingRecordError::MissingRecordError(std::string field)
    : std::runtime_error("required record " + field + " is missing"), _field(std::move(field)) {}

namespace {

// Serves the event mission, daily and total records, which share these field names on both sides.
// It is a template so that the types need nothing else in common; a counter added here must exist
// in all three pairs or the file does not compile. The win streaks are left to the callers.
template <class Counters, class Wire>
void CopyCounters(Counters& target, const Wire& source) {
  target.loginCount = source.logincount();
  target.playCount = source.playcount();
  target.dualWinCount = source.dualwincount();
  target.dualPlayCount = source.dualplaycount();
  target.coopWinCount = source.coopwincount();
  target.coopPlayCount = source.coopplaycount();
  target.adWatchCount = source.adwatchcount();
  target.levelUpCount = source.levelupcount();
  target.normalLootBoxOpenCount = source.normallootboxopencount();
  target.premiumLootBoxOpenCount = source.premiumlootboxopencount();
}

// Takes the vector by value and moves it on, so the temporaries from ToList and ConvertAll reach
// the shared list without a second copy of their elements.
template <class T>
SharedList<T> Shared(std::vector<T> items) {
  return SharedList<T>(std::move(items));
}

}  // namespace

// Each field is assigned by name, so a field added to the wire record stays at its Core default
// until a line is added here. Session::Bind uses the result as the whole user part of a new
// session.
Core::User ProtoBufConverter::Convert(const Protocol::User& source) {
  Core::User user;
  user._id = source.id();
  user.name = source.name();
  user.avatar = source.avatar();
  user.gold = source.gold();
  user.crystal = source.crystal();
  user.coin = source.coin();
  user.mainDeck = source.maindeck();
  user.highestTier = source.highesttier();
  user.chargedCoin = source.chargedcoin();
  user.coinChargeAdViewCount = source.coinchargeadviewcount();
  user.coopPlayCount = source.coopplaycount();
  user.coopPlayAdViewCount = source.coopplayadviewcount();
  user.specialShopAdViewCount = source.specialshopadviewcount();
  user.normalLootBoxAdViewCount = source.normallootboxadviewcount();
  user.premiumLootBoxAdViewCount = source.premiumlootboxadviewcount();
  user.specialShopRefreshCount = source.specialshoprefreshcount();
  user.selfIntroduction = source.selfintroduction();
  // ToList has one overload for number fields and one for string or message fields; the field's
  // type picks it, and the order of the cards is kept.
  user.preferredCards = Shared(ToList(source.preferredcards()));
  user.lastLoginTime = source.lastlogintime();
  user.lastCoinChargeTime = source.lastcoinchargetime();
  user.lastCoinChargeAdResetTime = source.lastcoinchargeadresettime();
  user.lastCoopPlayCountResetTime = source.lastcoopplaycountresettime();
  user.lastSpecialShopResetTime = source.lastspecialshopresettime();
  user.lastNormalLootBoxAdResetTime = source.lastnormallootboxadresettime();
  user.lastPremiumLootBoxAdResetTime = source.lastpremiumlootboxadresettime();
  // lastSpecialShopAdResetTime has no Core field; lastDeviceId and lastNameChangeTime stay empty.
  return user;
}

Core::Card ProtoBufConverter::Convert(const Protocol::Card& source) {
  Core::Card card;
  card._id = source.id();
  card.type = source.type();
  card.level = source.level();
  card.exp = source.exp();
  return card;
}

Core::Deck ProtoBufConverter::Convert(const Protocol::Deck& source) {
  Core::Deck deck;
  deck.slot = source.slot();
  // These are card ids, not cards: Session::CalcAverageCardCost looks each one up among the owned
  // cards. Their order is the wire order.
  deck.cards = Shared(ToList(source.cards()));
  return deck;
}

Core::AccountBind ProtoBufConverter::Convert(const Protocol::AccountBind& source) {
  Core::AccountBind bind;
  bind.userId = source.userid();
  // Kept as a plain number here; Session casts it to AuthType, or compares it with one, where it
  // needs the meaning.
  bind.authType = source.authtype();
  bind.authId = source.authid();
  bind.authToken = source.authtoken();
  return bind;
}

// The season number is the key under which Session later finds and replaces this record, so it has
// to be carried over unchanged.
Core::SeasonRecord ProtoBufConverter::Convert(const Protocol::SeasonRecord& source) {
  Core::SeasonRecord record;
  record.userId = source.userid();
  record.season = source.season();
  record.tier = source.tier();
  record.trophy = source.trophy();
  record.win = source.win();
  record.lose = source.lose();
  // ConvertAll calls the SeasonRewardRecord overload for each entry. An empty wire list gives an
  // empty list, not an error.
  record.rewardsReceived = Shared(ConvertAll(source.rewardsreceived()));
  // The two sides spell this name differently, singular in Core and plural on the wire.
  record.endRewardReceived = source.endrewardsreceived();
  record.upgraded = source.upgraded();
  return record;
}

Core::SeasonRewardRecord ProtoBufConverter::Convert(const Protocol::SeasonRewardRecord& source) {
  // Filled by position, so the order category, level, time has to follow the order in which the
  // Core record takes them. Reordering its fields means changing this line too.
  return Core::SeasonRewardRecord{source.category(), source.level(), source.time()};
}

// The id is all that is carried: the presence of a record in the session's list is what marks the
// mission as completed.
Core::NormalMissionRecord ProtoBufConverter::Convert(const Protocol::NormalMissionRecord& source) {
  Core::NormalMissionRecord record;
  record.id = source.id();
  return record;
}

Core::DailyMissionRecord ProtoBufConverter::Convert(const Protocol::DailyMissionRecord& source) {
  Core::DailyMissionRecord record;
  record.id = source.id();
  return record;
}

Core::EventMissionRecord ProtoBufConverter::Convert(const Protocol::EventMissionRecord& source) {
  Core::EventMissionRecord record;
  record.eventId = source.eventid();
  // Ids of the finished missions within this event. Session::IsCompletedMission searches this list
  // after matching eventId.
  record.completedMissionIds = Shared(ToList(source.completedmissionids()));
  CopyCounters(record, source);
  record.dualWinStreak = source.dualwinstreak();
  record.maxDualWinStreak = source.maxdualwinstreak();
  return record;
}

// Same counters as the total record plus an expiry time, which is passed on as received and not
// compared with any clock here.
Core::DailyRecord ProtoBufConverter::Convert(const Protocol::DailyRecord& source) {
  Core::DailyRecord record;
  record.expireTime = source.expiretime();
  CopyCounters(record, source);
  record.dualWinStreak = source.dualwinstreak();
  record.maxDualWinStreak = source.maxdualwinstreak();
  return record;
}

// Adds the best trophy and rank to the shared counters; unlike the daily record it has no expiry
// time.
Core::TotalRecord ProtoBufConverter::Convert(const Protocol::TotalRecord& source) {
  Core::TotalRecord record;
  CopyCounters(record, source);
  record.maxTrophy = source.maxtrophy();
  record.maxRank = source.maxrank();
  record.maxDualWinStreak = source.maxdualwinstreak();
  record.dualWinStreak = source.dualwinstreak();
  return record;
}

Core::Emote ProtoBufConverter::Convert(const Protocol::Emote& source) {
  Core::Emote emote;
  emote.type = source.type();
  emote.created = source.created();
  return emote;
}

Core::Mail ProtoBufConverter::Convert(const Protocol::Mail& source) {
  Core::Mail mail;
  mail._id = source.id();
  mail.senderId = source.senderid();
  // The cast accepts whatever number arrived. One without a named category passes through as it
  // is, so code that switches on the category needs a fallback branch.
  mail.category = static_cast<MailCategory>(source.category());
  mail.senderName = source.sendername();
  mail.title = source.title();
  mail.message = source.message();
  mail.metaData = source.metadata();
  mail.created = source.created();
  mail.expireTime = source.expiretime();
  mail.read = source.read();
  mail.attachments = Shared(ConvertAll(source.attachments()));
  return mail;
}

// Every field is copied whatever the category says; the reader of the record decides which of them
// matter.
Core::GameResource ProtoBufConverter::Convert(const Protocol::GameResource& source) {
  Core::GameResource resource;
  resource.category = static_cast<GameResourceCategory>(source.category());
  resource.point = source.point();
  resource.emote = source.emote();
  resource.cardType = source.cardtype();
  resource.cardExp = source.cardexp();
  resource.cardLevel = source.cardlevel();
  resource.tag = source.tag();
  return resource;
}

Core::ShopProduct ProtoBufConverter::Convert(const Protocol::ShopProduct& source) {
  Core::ShopProduct product;
  product.productId = source.productid();
  product.purchaseCount = source.purchasecount();
  return product;
}

Core::SpecialShopProduct ProtoBufConverter::Convert(const Protocol::SpecialShopProduct& source) {
  Core::SpecialShopProduct product;
  product._id = source.id();
  product.type = source.type();
  product.amount = source.amount();
  product.cost = source.cost();
  product.stock = source.stock();
  return product;
}

Core::BattleCommand ProtoBufConverter::Convert(const Protocol::BattleCommand& source) {
  Core::BattleCommand command;
  command.playerNo = source.playerno();
  command.id = source.id();
  command.type = source.type();
  command.level = source.level();
  command.stack = source.stack();
  command.tick = source.tick();
  return command;
}

// The wire type is spelled BattleStapData, the Core type BattleStepData. This overload and the one
// that builds the wire record are a pair: a field added to only one of them is lost when a step
// goes there and back.
Core::BattleStepData ProtoBufConverter::Convert(const Protocol::BattleStapData& source) {
  Core::BattleStepData step;
  step.id = source.id();
  step.step = source.step();
  step.tick = source.tick();
  step.randState = source.randstate();
  // The commands keep their wire order, and the overload for the way back keeps it as well, so a
  // round trip does not reorder a step's commands.
  step.cmds = Shared(ConvertAll(source.cmds()));
  return step;
}

Core::BattleInfo ProtoBufConverter::Convert(const Protocol::BattleInfo& source) {
  Core::BattleInfo info;
  info.type = source.type();
  info.id = source.id();
  info.custom = source.custom();
  info.randSeed = source.randseed();
  info.single = source.single();
  // Each player goes through the BattlePlayer overload, which also unpacks that player's cards.
  info.players = Shared(ConvertAll(source.players()));
  return info;
}

Core::BattlePlayerInfo ProtoBufConverter::Convert(const Protocol::BattlePlayer& source) {
  Core::BattlePlayerInfo player;
  player.userId = source.userid();
  player.name = source.name();
  player.avatar = source.avatar();
  player.tier = source.tier();
  player.lp = source.lp();
  player.team = static_cast<TeamType>(source.team());
  // The cards arrive as number pairs for which there is no Convert overload, so ConvertAll cannot
  // be used and the loop builds each Tuple in place. Pairs (3, 5) and (7, 2) become Tuple(3, 5)
  // and Tuple(7, 2), in that order. The size is cast because protobuf counts in int while reserve
  // takes an unsigned size.
  std::vector<Tuple> cards;
  cards.reserve(static_cast<std::size_t>(source.cards_size()));
  for (const Protocol::Tuple& card : source.cards()) cards.emplace_back(card.x(), card.y());
  player.cards = Shared(std::move(cards));
  player.isBot = source.isbot();
  return player;
}

// Builds the message by value, so the caller owns it and it holds no reference to the Core step.
Protocol::BattleStapData ProtoBufConverter::Convert(const Core::BattleStepData& source) {
  Protocol::BattleStapData step;
  step.set_id(source.id);
  step.set_step(source.step);
  step.set_tick(source.tick);
  step.set_randstate(source.randState);
  // add_cmds appends an empty command owned by the step and returns a pointer to it, which the
  // assignment then fills. The argument is a Core command, so the overload towards the wire is
  // chosen.
  for (const Core::BattleCommand& command : source.cmds) *step.add_cmds() = Convert(command);
  return step;
}

// Mirror of the overload that reads a command: the same six fields, so a change to one belongs in
// the other.
Protocol::BattleCommand ProtoBufConverter::Convert(const Core::BattleCommand& source) {
  Protocol::BattleCommand command;
  command.set_playerno(source.playerNo);
  command.set_id(source.id);
  command.set_type(source.type);
  command.set_level(source.level);
  command.set_stack(source.stack);
  command.set_tick(source.tick);
  return command;
}
