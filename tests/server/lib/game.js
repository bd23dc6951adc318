// The game around the battles, as a game server keeps it for each account: the collection and
// decks, loot boxes, level-ups, the shops, rewarded advertisements, missions, mail, the season
// track and its pass, rank lists and profiles. Everything is computed from the balance document
// (lib/balance.js) and kept in the database (lib/db.js); the accounts run each request in one
// transaction, so a refusal thrown halfway (Refusal) leaves nothing changed.
//
// Daily counters (advertisement views, cooperative plays, daily missions, the special shop) start
// again at the balance document's reset hour; the season follows its schedule.
'use strict';

const { Balance, Resource, Price, ProductCategory, Exchanged, MISSION_COUNTERS, DAY_MS, HERO } = require('./balance');
const { Code, fail } = require('./codes');

const LootBox = { Normal1WithPay: 0, Normal10WithPay: 1, Premium1WithPay: 10, Premium10WithPay: 11, Normal1WithAd: 20, Premium1WithAd: 21 };
const LOOT_BOXES = new Map([
  [LootBox.Normal1WithPay, { category: 0, count: 1, ad: false }],
  [LootBox.Normal10WithPay, { category: 0, count: 10, ad: false }],
  [LootBox.Premium1WithPay, { category: 1, count: 1, ad: false }],
  [LootBox.Premium10WithPay, { category: 1, count: 10, ad: false }],
  [LootBox.Normal1WithAd, { category: 0, count: 1, ad: true }],
  [LootBox.Premium1WithAd, { category: 1, count: 1, ad: true }],
]);
const CURRENCY = { [Price.Gold]: 'gold', [Price.Crystal]: 'crystal', [Price.Coin]: 'coin' };
const SHORT_OF = { gold: Code.GoldNotEnough, crystal: Code.CrystalNotEnough, coin: Code.CoinNotEnough };
const RESOURCE_FIELD = { [Resource.Gold]: 'gold', [Resource.Coin]: 'coin', [Resource.Crystal]: 'crystal' };
const RECORD_COUNTERS = MISSION_COUNTERS.filter(Boolean).concat(['maxDualWinStreak', 'dualWinStreak']);
const MAIL_DAYS = 30;
const MailCategory = { Default: 0, Notice: 1, Product: 2, SeasonEndReward: 3, BattleResult: 4 };
const RANK_PAGE = 100;
// Mails of these categories show their title and message as they are.
const WELCOME = {
  title: 'Welcome to cardlane',
  message: 'A gift to start your collection with. Good luck in the arena!',
  attachments: [{ category: Resource.Gold, point: 1000 }, { category: Resource.Crystal, point: 100 }],
};

// Thrown to refuse a request from anywhere inside it; the transaction rolls back.
class Refusal extends Error {
  constructor(code, context) {
    super(context ?? `refused with ${code}`);
    this.reply = fail(code, context);
  }
}

const refuse = (code, context) => {
  throw new Refusal(code, context);
};

const ok = (body = {}) => ({ code: Code.Ok, body });

const HANDLERS = {
  EnterMainViewReq: 'enterMainView',
  VerifyUserNameReq: 'verifyName',
  ChangeNameReq: 'changeName',
  ChangeAvatarReq: 'changeAvatar',
  ChangeSelfIntroductionReq: 'changeSelfIntroduction',
  GetUserInfoReq: 'userInfo',
  ReportUserReq: 'reportUser',
  GetSeasonRewardReq: 'seasonReward',
  OpenLootBoxReq: 'openLootBox',
  UpgradeCardReq: 'upgradeCard',
  SwapCardReq: 'swapCard',
  ChangeMainDeckReq: 'changeMainDeck',
  SetPreferredCardsReq: 'setPreferredCards',
  CompleteDailyMissionReq: 'completeDailyMission',
  CompleteNormalMissionReq: 'completeNormalMission',
  CompleteEventMissionReq: 'completeEventMission',
  GetMailListReq: 'mailList',
  ReadMailReq: 'readMail',
  ReadAllMailReq: 'readAllMail',
  VerifyShopProductReq: 'verifyProduct',
  PurchaseShopProductReq: 'purchaseProduct',
  GetSpecialShopProductListReq: 'specialShop',
  RefreshSpecialShopReq: 'refreshSpecialShop',
  WatchSpecialShopAdReq: 'watchSpecialShopAd',
  VerifySpecialShopProductReq: 'verifySpecialProduct',
  PurchaseSpecialShopProductReq: 'purchaseSpecialProduct',
  ChargeCoinReq: 'chargeCoin',
  WatchCoinChargeAdReq: 'watchCoinChargeAd',
  WatchCoopPlayAdReq: 'watchCoopPlayAd',
  GetRankListReq: 'rankList',
};

const zeroRecord = () => Object.fromEntries(RECORD_COUNTERS.map((name) => [name, 0]));

class Game {
  // hooks.notify(userId, push) sends a push to the user's sockets; hooks.now and hooks.random
  // let tests fix the clock and the draws.
  constructor(db, balanceText, { notify = () => {}, now = Date.now, random = Math.random } = {}) {
    this.db = db;
    this.balance = new Balance(balanceText);
    this.notify = notify;
    // The game's clock runs ahead of the machine's by what ended seasons skipped (endSeason); kept in
    // the database, so that a restart stays in the season it was in.
    this.clockOffset = Number(db.meta('clockOffsetMs') ?? 0);
    this.now = () => now() + this.clockOffset;
    this.random = random;
    this.settledSeason = null; // the last season whose end rewards went out, once read
  }

  static handles(name) {
    return Object.hasOwn(HANDLERS, name);
  }

  // The reply to a request of a logged-in user. A refusal throws Refusal, so that the caller's
  // transaction rolls back what the request changed before it.
  handle(user, name, body) {
    return this[HANDLERS[name]](this.fresh(user.id), body);
  }

  // ---- Accounts ----

  // A new account's collection, decks, purse and welcome mail.
  setUpAccount(userId) {
    const { common } = this.balance;
    const cards = this.balance.startingCards().map((type) => this.db.addCard(userId, { type, level: this.balance.card(type).initLevel || 1 }));
    const deck = cards.slice(0, this.balance.deckSize()).map((card) => card.id);
    for (const slot of this.balance.deckSlots()) this.db.setDeck(userId, slot, deck);
    const now = this.now();
    this.db.updateUser(userId, {
      gold: common.initialGold ?? 0,
      crystal: common.initialCrystal ?? 0,
      coin: common.initialCoin ?? 0,
      mainDeck: 1,
      avatar: cards.find((card) => this.balance.card(card.type)?.category === HERO)?.type ?? 0,
      chargedCoin: common.maxCoinCharge ?? 0,
      lastCoinChargeTime: now,
      preferredCards: [],
      selfIntroduction: '',
    });
    this.sendMail(userId, { ...WELCOME, senderName: 'cardlane' });
  }

  // Counts a login once per day towards the login missions; returns the user as it now is.
  countLogin(userId) {
    const user = this.fresh(userId);
    const day = this.balance.dayStart(this.now());
    if ((user.lastLoginCountTime ?? 0) < day) {
      this.db.updateUser(userId, { lastLoginCountTime: day });
      this.count(userId, 'loginCount');
    }
    return this.db.updateUser(userId, { lastLoginTime: this.now() });
  }

  // UserLoginData without accountBinds.
  loginData(userId) {
    const user = this.fresh(userId);
    return {
      user: this.userMessage(user),
      cards: this.db.cards(userId),
      decks: this.db.decks(userId),
      emotes: this.db.record(userId, 'emotes', []),
      seasons: [this.seasonMessage(this.seasonRecord(userId))],
      totalRecord: this.total(userId),
      dailyRecord: this.dailyMessage(this.daily(userId)),
      normalMissionRecords: this.db.record(userId, 'normalMissions', []).map((id) => ({ id })),
      dailyMissionRecords: this.daily(userId).missions.map((id) => ({ id })),
      eventMissionRecords: this.eventRecords(userId),
      shopProducts: Object.entries(this.db.record(userId, 'shop', {})).map(([productId, purchaseCount]) => ({ productId, purchaseCount })),
    };
  }

  userMessage(user) {
    const fields = ['id', 'name', 'avatar', 'gold', 'crystal', 'coin', 'mainDeck', 'chargedCoin', 'lastCoinChargeTime',
      'coinChargeAdViewCount', 'lastCoinChargeAdResetTime', 'coopPlayCount', 'lastCoopPlayCountResetTime', 'coopPlayAdViewCount',
      'specialShopRefreshCount', 'lastSpecialShopResetTime', 'normalLootBoxAdViewCount', 'lastNormalLootBoxAdResetTime',
      'premiumLootBoxAdViewCount', 'lastPremiumLootBoxAdResetTime', 'lastLoginTime', 'selfIntroduction', 'preferredCards',
      'highestTier', 'specialShopAdViewCount', 'lastSpecialShopAdResetTime'];
    return Object.fromEntries(fields.filter((key) => user[key] !== undefined).map((key) => [key, user[key]]));
  }

  // The user with the daily counters started again when the reset hour has passed since.
  fresh(userId) {
    const user = this.db.user(userId);
    if (!user) refuse(Code.UserNotFound);
    const day = this.balance.dayStart(this.now());
    const changes = {};
    const daily = [
      ['lastCoinChargeAdResetTime', ['coinChargeAdViewCount']],
      ['lastCoopPlayCountResetTime', ['coopPlayCount', 'coopPlayAdViewCount']],
      ['lastNormalLootBoxAdResetTime', ['normalLootBoxAdViewCount']],
      ['lastPremiumLootBoxAdResetTime', ['premiumLootBoxAdViewCount']],
      ['lastSpecialShopAdResetTime', ['specialShopAdViewCount']],
    ];
    for (const [time, counts] of daily) {
      if ((user[time] ?? 0) >= day) continue;
      changes[time] = day;
      for (const count of counts) changes[count] = 0;
    }
    return Object.keys(changes).length ? this.db.updateUser(userId, changes) : user;
  }

  // ---- Records and missions ----

  total(userId) {
    return { ...zeroRecord(), maxTrophy: 0, maxRank: 0, ...this.db.record(userId, 'total', {}) };
  }

  // The day's record; a new one once the day is over. Its "missions" are the claimed daily ones.
  daily(userId) {
    const now = this.now();
    const stored = this.db.record(userId, 'daily');
    if (stored && Number(stored.expireTime) > now) return stored;
    return this.db.setRecord(userId, 'daily', { ...zeroRecord(), expireTime: this.balance.dayStart(now) + DAY_MS, missions: [], freeProducts: {} });
  }

  dailyMessage(daily) {
    const { missions, freeProducts, ...message } = daily;
    return message;
  }

  // The progress records of the events running now.
  eventRecords(userId) {
    const stored = this.db.record(userId, 'events', {});
    return this.balance.activeEvents(this.now()).map((event) => stored[event.id] ?? { ...zeroRecord(), eventId: event.id, completedMissionIds: [] });
  }

  // Adds n to a counter of the total, daily and running events' records.
  count(userId, counter, n = 1) {
    const total = this.total(userId);
    total[counter] = (total[counter] ?? 0) + n;
    this.db.setRecord(userId, 'total', total);
    const daily = this.daily(userId);
    daily[counter] = (daily[counter] ?? 0) + n;
    this.db.setRecord(userId, 'daily', daily);
    const events = this.db.record(userId, 'events', {});
    for (const record of this.eventRecords(userId)) events[record.eventId] = { ...record, [counter]: (record[counter] ?? 0) + n };
    this.db.setRecord(userId, 'events', events);
  }

  records(userId) {
    return { totalRecord: this.total(userId), dailyRecord: this.dailyMessage(this.daily(userId)), eventMissionRecords: this.eventRecords(userId) };
  }

  mission(kind, id) {
    const mission = this.balance.missions(kind).find((entry) => entry.id === id);
    if (!mission) refuse(Code.InternalError, `no mission ${id}`);
    return mission;
  }

  performed(record, mission) {
    if (mission.count > (record[MISSION_COUNTERS[mission.type]] ?? 0)) refuse(Code.MissionPerformedCountNotEnough);
  }

  completeDailyMission(user, { id }) {
    const mission = this.mission('dailyMissions', id);
    const daily = this.daily(user.id);
    if (daily.missions.includes(id)) refuse(Code.AlreadyCompletedMission);
    this.performed(daily, mission);
    this.db.setRecord(user.id, 'daily', { ...daily, missions: [...daily.missions, id] });
    const granted = this.grant(user.id, mission.rewards);
    return ok({ ...this.purse(user.id), ...granted, missionRecord: { id } });
  }

  completeNormalMission(user, { id }) {
    const mission = this.mission('normalMissions', id);
    const done = this.db.record(user.id, 'normalMissions', []);
    if (done.includes(id)) refuse(Code.AlreadyCompletedMission);
    this.performed(this.total(user.id), mission);
    this.db.setRecord(user.id, 'normalMissions', [...done, id]);
    const granted = this.grant(user.id, mission.rewards);
    return ok({ ...this.purse(user.id), ...granted, missionRecord: { id } });
  }

  completeEventMission(user, { eventId, missionId }) {
    const event = this.balance.event(eventId);
    const mission = event?.missions?.find((entry) => entry.id === missionId);
    if (!mission) refuse(Code.InternalError, `no mission ${missionId} of event ${eventId}`);
    const record = this.eventRecords(user.id).find((entry) => entry.eventId === eventId);
    if (!record) refuse(Code.NotDuringEvent);
    if (record.completedMissionIds.includes(missionId)) refuse(Code.AlreadyCompletedMission);
    this.performed(record, mission);
    const updated = { ...record, completedMissionIds: [...record.completedMissionIds, missionId] };
    this.db.setRecord(user.id, 'events', { ...this.db.record(user.id, 'events', {}), [eventId]: updated });
    const granted = this.grant(user.id, mission.rewards);
    return ok({ ...this.purse(user.id), ...granted, missionRecord: updated });
  }

  // ---- Resources ----

  purse(userId) {
    const { gold, crystal, coin } = this.db.user(userId);
    return { gold, crystal, coin };
  }

  // Takes a price; refuses with the currency's shortage code. Free and store-priced goods cost
  // nothing here: there is no payment service behind the local server.
  pay(userId, priceType, amount) {
    const field = CURRENCY[priceType];
    if (!field || amount <= 0) return;
    if (this.db.user(userId)[field] < amount) refuse(SHORT_OF[field]);
    this.db.addToUser(userId, field, -amount);
  }

  // Gives resources: currencies, card copies (new cards, experience, or gold for a card at the
  // top of its table) and emotes. Returns {rewards, updatedCards, addedEmotes}.
  grant(userId, resources) {
    const rewards = [];
    const updated = new Map();
    const addedEmotes = [];
    for (const resource of resources ?? []) {
      const field = RESOURCE_FIELD[resource.category];
      if (field) {
        this.db.addToUser(userId, field, resource.point ?? 0);
        rewards.push(resource);
      } else if (resource.category === Resource.Card) {
        const { card, reward } = this.addCopies(userId, resource.cardType, resource.cardExp ?? 0, resource.cardLevel);
        if (card) updated.set(card.id, card);
        rewards.push(reward);
      } else if (resource.category === Resource.Emote) {
        const emotes = this.db.record(userId, 'emotes', []);
        if (!emotes.some((emote) => emote.type === resource.emote)) {
          const emote = { type: resource.emote, created: this.now() };
          this.db.setRecord(userId, 'emotes', [...emotes, emote]);
          addedEmotes.push(emote);
        }
        rewards.push(resource);
      }
    }
    return { rewards, updatedCards: [...updated.values()], addedEmotes };
  }

  // copies of a card type: a card not owned yet is made (at level or its first level); copies
  // of a card already at the top of its table become gold at the exchange rate.
  addCopies(userId, type, copies, level) {
    const data = this.balance.card(type);
    if (!data) refuse(Code.CardNotFound, `no card type ${type}`);
    const owned = this.db.cardOfType(userId, type);
    if (!owned) {
      const card = this.db.addCard(userId, { type, level: level || data.initLevel || 1, exp: copies });
      return { card, reward: { category: Resource.Card, cardType: type, cardExp: copies, cardLevel: card.level } };
    }
    if (!this.balance.levelUp(owned)) {
      const gold = copies * (this.balance.common.cardToGoldExchangeRate ?? 0);
      this.db.addToUser(userId, 'gold', gold);
      return { card: null, reward: { category: Resource.Gold, point: gold, cardType: type, cardExp: copies, tag: Exchanged } };
    }
    const card = this.db.updateCard(userId, owned.id, { exp: owned.exp + copies });
    return { card, reward: { category: Resource.Card, cardType: type, cardExp: copies, cardLevel: card.level } };
  }

  // ---- Season end ----

  // Ends the current season at once: the game's clock moves on to the next season's first moment,
  // and the players of the ended one get its end rewards. Reached through the control channel only
  // (tests, local play), never by a game client.
  endSeason() {
    const now = this.now();
    const { season, end } = this.balance.season(now);
    this.clockOffset += end - now;
    this.db.setMeta('clockOffsetMs', this.clockOffset);
    return { ended: season, season: this.balance.season(this.now()).season, mails: this.settleSeasons() };
  }

  // Mails the end rewards of every season that ended since the last time, once per season. Run in
  // a transaction of its own: if it rolls back, the next call reads the database again.
  settleSeasons() {
    if (!this.unsettled()) return 0;
    const current = this.balance.season(this.now()).season;
    let mails = 0;
    try {
      for (let season = this.settledSeason + 1; season < current; season += 1) mails += this.settleSeason(season);
      this.db.setMeta('settledSeason', current - 1);
      this.settledSeason = current - 1;
    } catch (e) {
      this.settledSeason = null;
      throw e;
    }
    return mails;
  }

  // Whether a season ended since its end rewards last went out. A new database starts settled up
  // to the season before the current one.
  unsettled() {
    const current = this.balance.season(this.now()).season;
    if (this.settledSeason === null) {
      const stored = this.db.meta('settledSeason');
      if (stored === null) this.db.setMeta('settledSeason', current - 1);
      this.settledSeason = Number(stored ?? current - 1);
    }
    return this.settledSeason < current - 1;
  }

  // Each player of the season (who has its record): the tier's end rewards and those of the rank or
  // percentile, by league points among the season's players, in a SeasonEndReward mail.
  settleSeason(season) {
    const data = this.balance.seasonData(season);
    const players = this.db.recordsOfKind(`season:${season}`)
      .map(({ userId, data: record }) => ({ user: this.db.user(userId), record }))
      .filter((player) => player.user);
    let mails = 0;
    for (const { user, record } of players) {
      if (record.endRewardsReceived) continue;
      const rank = 1 + players.filter((other) => other.user.lp > user.lp).length;
      const rankPercentile = Math.max(1, Math.ceil((rank / players.length) * 100));
      const tier = record.tier ?? 0;
      const attachments = [...((data.endRewards ?? []).find((entry) => entry.tier === tier)?.rewards ?? [])];
      for (const entry of data.endRewardsPerRank ?? []) {
        const at = entry.asRank ? rank : rankPercentile;
        if (at >= (entry.condition?.x ?? 0) && at <= (entry.condition?.y ?? -1)) attachments.push(...(entry.rewards ?? []));
      }
      this.sendMail(user.id, {
        category: MailCategory.SeasonEndReward,
        senderName: 'cardlane',
        title: String(season),
        metaData: JSON.stringify({ totalRank: players.length, rank, tier, rankPercentile }),
        attachments,
      });
      this.db.setRecord(user.id, `season:${season}`, { ...record, endRewardsReceived: true });
      mails += 1;
    }
    return mails;
  }

  // A result the player did not stay to see (they left or were lost before the end): told by mail,
  // and counted for the next main view, which says how many were applied meanwhile.
  mailBattleResult(userId, { type, isWin, incLp = 0, incTrophy = 0, score = 0 }) {
    const created = this.now();
    this.sendMail(userId, {
      category: MailCategory.BattleResult,
      senderName: 'cardlane',
      metaData: JSON.stringify({ type, created, isWin, incLp, incTrophy, score }),
    });
    const applied = this.db.record(userId, 'appliedResults', { count: 0 });
    this.db.setRecord(userId, 'appliedResults', { count: applied.count + 1 });
  }

  // ---- Mail ----

  // Delivers a mail and tells the user's sockets.
  sendMail(userId, { title = '', message = '', attachments = [], category = 0, senderId = '', senderName = '', metaData = '' }) {
    const created = this.now();
    const mail = this.db.addMail(userId, {
      category, title, message, metaData, senderId, senderName, created, expireTime: created + MAIL_DAYS * DAY_MS, read: 0, attachments,
    });
    this.notify(userId, { name: 'MailNotify', body: { mail } });
    return mail;
  }

  // The mailbox without the mails that expired (they are gone for good).
  mailbox(userId) {
    const now = this.now();
    const mails = [];
    for (const mail of this.db.mails(userId)) {
      if (Number(mail.expireTime) <= now) this.db.deleteMail(userId, mail.id);
      else mails.push(mail);
    }
    return mails;
  }

  mailList(user) {
    return ok({ mails: this.mailbox(user.id) });
  }

  claimMail(userId, mail) {
    const read = { ...mail, read: this.now() };
    this.db.updateMail(userId, read);
    return { mail: read, granted: this.grant(userId, mail.attachments) };
  }

  readMail(user, { mailId }) {
    const mail = this.mailbox(user.id).find((entry) => entry.id === mailId);
    if (!mail) refuse(Code.MailNotFound);
    if (Number(mail.read)) refuse(Code.AlreadyReadMail);
    const { mail: read, granted } = this.claimMail(user.id, mail);
    return ok({ mail: read, ...this.purse(user.id), ...granted });
  }

  readAllMail(user) {
    const mails = [];
    const all = { rewards: [], updatedCards: new Map(), addedEmotes: [] };
    for (const mail of this.mailbox(user.id).filter((entry) => !Number(entry.read))) {
      const { mail: read, granted } = this.claimMail(user.id, mail);
      mails.push(read);
      all.rewards.push(...granted.rewards);
      for (const card of granted.updatedCards) all.updatedCards.set(card.id, card);
      all.addedEmotes.push(...granted.addedEmotes);
    }
    return ok({ mails, ...this.purse(user.id), ...all, updatedCards: [...all.updatedCards.values()] });
  }

  // ---- Cards and decks ----

  ownedCard(userId, cardId) {
    const card = this.db.card(userId, cardId);
    if (!card) refuse(Code.CardNotFound);
    return card;
  }

  upgradeCard(user, { carId }) {
    const card = this.ownedCard(user.id, carId);
    const step = this.balance.levelUp(card);
    if (!step) refuse(Code.CardIsMaxLevel);
    if (card.exp < step.exp) refuse(Code.CardExpNotEnough);
    this.pay(user.id, Price.Gold, step.cost);
    const upgraded = this.db.updateCard(user.id, card.id, { level: card.level + 1, exp: card.exp - step.exp });
    this.count(user.id, 'levelUpCount');
    return ok({ gold: this.db.user(user.id).gold, card: upgraded, ...this.records(user.id) });
  }

  swapCard(user, { slot, addId, removeId }) {
    const deck = this.db.deck(user.id, slot);
    if (!deck) refuse(Code.DeckNotFound);
    this.ownedCard(user.id, addId);
    if (deck.cards.includes(addId)) refuse(Code.AlreadyCardIsInDeck);
    const at = deck.cards.indexOf(removeId);
    if (at < 0) refuse(Code.InvalidDeck, `card ${removeId} is not in deck ${slot}`);
    const cards = [...deck.cards];
    cards[at] = addId;
    return ok({ deck: this.db.setDeck(user.id, slot, cards), addId });
  }

  changeMainDeck(user, { slot }) {
    if (!this.db.deck(user.id, slot)) refuse(Code.DeckNotFound);
    return ok({ slot: this.db.updateUser(user.id, { mainDeck: slot }).mainDeck });
  }

  setPreferredCards(user, { cards }) {
    const limit = this.balance.common.maxPreferredCards ?? 3;
    const perTier = new Map();
    for (const type of cards) {
      const data = this.balance.card(type);
      if (!data || data.hidden) refuse(Code.CardNotFound, `no card type ${type}`);
      perTier.set(data.tier, (perTier.get(data.tier) ?? 0) + 1);
      if (perTier.get(data.tier) > limit) refuse(Code.InternalError, `more than ${limit} preferred cards of tier ${data.tier}`);
    }
    const unique = [...new Set(cards)];
    return ok({ cards: this.db.updateUser(user.id, { preferredCards: unique }).preferredCards });
  }

  // ---- Loot boxes ----

  // The player's league tier now.
  tier(userId) {
    return this.seasonRecord(userId).tier ?? 0;
  }

  openLootBox(user, { type }) {
    // Enumerations arrive by name.
    const kind = LOOT_BOXES.get(LootBox[type] ?? type);
    const box = kind && this.balance.lootBox(kind.category);
    if (!box) refuse(Code.InvalidLootBox);
    const premium = kind.category === 1;
    if (kind.ad) {
      const [count, limit, short] = premium
        ? ['premiumLootBoxAdViewCount', 'dailyPremiumLootBoxViewCount', Code.OpenPremiumLootBoxWithAdCountNotEnough]
        : ['normalLootBoxAdViewCount', 'dailyNormalLootBoxViewCount', Code.OpenNormalLootBoxWithAdCountNotEnough];
      if ((user[count] ?? 0) >= (this.balance.ad[limit] ?? 0)) refuse(short);
      this.db.updateUser(user.id, { [count]: (user[count] ?? 0) + 1 });
      this.count(user.id, 'adWatchCount');
    } else {
      this.pay(user.id, box.priceType, box.price * kind.count);
    }
    const copies = new Map();
    let gold = 0;
    for (let i = 0; i < kind.count; i++) {
      for (const [cardType, n] of this.drawBox(user, box)) copies.set(cardType, (copies.get(cardType) ?? 0) + n);
      gold += this.between(box.goldMin ?? 0, box.goldMax ?? 0);
    }
    const resources = [...copies].map(([cardType, cardExp]) => ({ category: Resource.Card, cardType, cardExp }));
    const granted = this.grant(user.id, resources);
    this.db.addToUser(user.id, 'gold', gold);
    this.count(user.id, premium ? 'premiumLootBoxOpenCount' : 'normalLootBoxOpenCount', kind.count);
    const after = this.db.user(user.id);
    return ok({
      type,
      ...this.purse(user.id),
      updatedCards: granted.updatedCards,
      // Exchanged copies are gold already; the box's own gold comes first of the gold entries.
      rewards: [...granted.rewards.filter((r) => r.category === Resource.Card), { category: Resource.Gold, point: gold },
        ...granted.rewards.filter((r) => r.category !== Resource.Card)],
      normalLootBoxAdViewCount: after.normalLootBoxAdViewCount ?? 0,
      lastNormalLootBoxAdResetTime: after.lastNormalLootBoxAdResetTime ?? 0,
      premiumLootBoxAdViewCount: after.premiumLootBoxAdViewCount ?? 0,
      lastPremiumLootBoxAdResetTime: after.lastPremiumLootBoxAdResetTime ?? 0,
      ...this.records(user.id),
    });
  }

  // One box's cards: for each of its entries, by the entry's chance, between min and max copies
  // of heroes of that tier that the highest league the player reached unlocks (those the box's
  // guide counts); preferred heroes come up more often.
  drawBox(user, box) {
    const tier = Math.max(user.highestTier ?? 0, this.tier(user.id));
    const preferred = new Set(user.preferredCards ?? []);
    const bonus = this.balance.common.preferredCardIncChance ?? 0;
    const drawn = new Map();
    for (const entry of box.heroes ?? []) {
      if (this.random() * 100 >= entry.chance) continue;
      const pool = this.balance.dealtCards().filter((card) => card.category === HERO && card.tier === entry.tier && (card.unlockTier ?? 0) <= tier);
      if (!pool.length) continue;
      const weights = pool.map((card) => 1 + (preferred.has(card.type) ? bonus * pool.length : 0));
      const sum = weights.reduce((a, b) => a + b, 0);
      for (let n = this.between(entry.min, entry.max); n > 0; n--) {
        let pick = this.random() * sum;
        let index = 0;
        while (index < pool.length - 1 && pick >= weights[index]) pick -= weights[index++];
        drawn.set(pool[index].type, (drawn.get(pool[index].type) ?? 0) + 1);
      }
    }
    return drawn;
  }

  between(min, max) {
    return min + Math.floor(this.random() * (Math.max(min, max) - min + 1));
  }

  // ---- Shop ----

  // The catalogue product and whether it can be bought now.
  buyable(user, productId) {
    const product = this.balance.product(productId);
    if (!product) refuse(Code.InternalError, `no product ${productId}`);
    if (product.expireTime && Date.parse(product.expireTime) <= this.now()) refuse(Code.NotDuringEvent);
    if (product.stock > 0 && this.purchases(user.id, product) >= product.stock) refuse(Code.ShopProductStockNotEnough);
    if (product.category === ProductCategory.BattlePass && this.seasonRecord(user.id).upgraded) refuse(Code.AlreadyBattlePassUpgraded);
    const field = CURRENCY[product.priceType];
    if (!product.free && field && user[field] < product.price) refuse(SHORT_OF[field]);
    return product;
  }

  // Free products are a daily gift: their count starts again each day.
  purchases(userId, product) {
    if (product.free) return this.daily(userId).freeProducts[product.id] ?? 0;
    return this.db.record(userId, 'shop', {})[product.id] ?? 0;
  }

  verifyProduct(user, { productId }) {
    this.buyable(user, productId);
    return ok();
  }

  purchaseProduct(user, { productId }) {
    const product = this.buyable(user, productId);
    if (!product.free) this.pay(user.id, product.priceType, product.price);
    const purchaseCount = this.purchases(user.id, product) + 1;
    if (product.free) {
      const daily = this.daily(user.id);
      this.db.setRecord(user.id, 'daily', { ...daily, freeProducts: { ...daily.freeProducts, [product.id]: purchaseCount } });
    } else {
      this.db.setRecord(user.id, 'shop', { ...this.db.record(user.id, 'shop', {}), [product.id]: purchaseCount });
    }
    let granted = { rewards: [], updatedCards: [], addedEmotes: [] };
    const updatedSeasonRecords = [];
    if (product.category === ProductCategory.BattlePass) {
      updatedSeasonRecords.push(this.seasonMessage(this.saveSeason(user.id, { ...this.seasonRecord(user.id), upgraded: true })));
    }
    if (product.shippingByMail) {
      this.sendMail(user.id, { category: 2, senderName: 'Shop', title: 'Your purchase', message: `The goods of ${product.id}.`, attachments: product.resources });
    } else {
      granted = this.grant(user.id, product.resources);
    }
    const season = this.balance.season(this.now());
    return ok({
      ...this.purse(user.id),
      season: season.season,
      seasonEndTime: season.end,
      shopProduct: { productId, purchaseCount },
      updatedCards: granted.updatedCards,
      updatedSeasonRecords,
      resources: granted.rewards,
      addedEmotes: granted.addedEmotes,
    });
  }

  // The player's offers, drawn anew once the day is over.
  offers(user) {
    const day = this.balance.dayStart(this.now());
    if ((user.lastSpecialShopResetTime ?? 0) < day || !this.db.record(user.id, 'specialShop')) {
      this.db.setRecord(user.id, 'specialShop', this.drawOffers());
      return { user: this.db.updateUser(user.id, { lastSpecialShopResetTime: day, specialShopRefreshCount: 0 }), offers: this.db.record(user.id, 'specialShop') };
    }
    return { user, offers: this.db.record(user.id, 'specialShop') };
  }

  // specialShopSize offers, each from a group picked by its chance among those below their max.
  drawOffers() {
    const groups = (this.balance.shop.specialProductGroups ?? []).map((group) => ({ ...group, taken: [] }));
    const offers = [];
    for (let slot = 0; slot < (this.balance.shop.specialShopSize ?? 0); slot++) {
      const open = groups.filter((group) => group.taken.length < (group.max ?? Infinity) && group.products.some((p) => !group.taken.includes(p)));
      const sum = open.reduce((total, group) => total + group.chance, 0);
      if (!sum) break;
      let pick = this.random() * sum;
      const group = open.find((entry) => (pick -= entry.chance) < 0) ?? open[open.length - 1];
      const choices = group.products.filter((p) => !group.taken.includes(p));
      const product = choices[Math.floor(this.random() * choices.length)];
      group.taken.push(product);
      offers.push({ id: `offer-${this.db.nextSerial('offer')}`, type: product.type, amount: product.amount, cost: product.cost, stock: product.stock });
    }
    return offers;
  }

  specialShop(user) {
    const { user: current, offers } = this.offers(user);
    return ok({
      lastResetTime: current.lastSpecialShopResetTime,
      refreshCount: current.specialShopRefreshCount ?? 0,
      lastAdResetTime: current.lastSpecialShopAdResetTime ?? 0,
      adViewCount: current.specialShopAdViewCount ?? 0,
      products: offers,
    });
  }

  refreshSpecialShop(user) {
    const { user: current } = this.offers(user);
    const refreshes = current.specialShopRefreshCount ?? 0;
    if (refreshes >= (this.balance.shop.specialShopMaxRefreshCount ?? 0)) refuse(Code.SpecialShopRefreshCountNotEnough);
    this.pay(user.id, Price.Crystal, this.balance.shop.specialShopRefreshCost ?? 0);
    const products = this.db.setRecord(user.id, 'specialShop', this.drawOffers());
    const after = this.db.updateUser(user.id, { specialShopRefreshCount: refreshes + 1 });
    return ok({ crystal: after.crystal, refreshCount: after.specialShopRefreshCount, products, ...this.records(user.id) });
  }

  watchSpecialShopAd(user) {
    const views = user.specialShopAdViewCount ?? 0;
    if (views >= (this.balance.ad.dailySpecialShopViewCount ?? 0)) refuse(Code.RefreshSpecialShopWithAdCountNotEnough);
    this.offers(user);
    const products = this.db.setRecord(user.id, 'specialShop', this.drawOffers());
    this.db.updateUser(user.id, { specialShopAdViewCount: views + 1 });
    this.count(user.id, 'adWatchCount');
    return ok({ products, adViewCount: views + 1, ...this.records(user.id) });
  }

  offer(user, productId) {
    const { offers } = this.offers(user);
    const offer = offers.find((entry) => entry.id === productId);
    if (!offer) refuse(Code.InternalError, `no offer ${productId}`);
    if (offer.stock <= 0) refuse(Code.SpecialShopProductStockNotEnough);
    if (user.gold < offer.cost) refuse(Code.GoldNotEnough);
    return { offers, offer };
  }

  verifySpecialProduct(user, { productId }) {
    this.offer(user, productId);
    return ok();
  }

  purchaseSpecialProduct(user, { productId }) {
    const { offers, offer } = this.offer(user, productId);
    this.pay(user.id, Price.Gold, offer.cost);
    const product = { ...offer, stock: offer.stock - 1 };
    this.db.setRecord(user.id, 'specialShop', offers.map((entry) => (entry.id === productId ? product : entry)));
    const granted = this.grant(user.id, [{ category: Resource.Card, cardType: offer.type, cardExp: offer.amount }]);
    const { crystal, gold } = this.purse(user.id);
    return ok({ product, crystal, gold, updatedCards: granted.updatedCards, rewards: granted.rewards });
  }

  // ---- Coin charge and cooperative plays ----

  // The charge fills by coinChargePerHour for every whole hour since its last filling.
  chargedCoin(user) {
    const { common } = this.balance;
    const now = this.now();
    const last = Number(user.lastCoinChargeTime ?? now);
    const hours = Math.floor((now - last) / 3600000);
    if (hours <= 0) return user;
    const charged = Math.min(common.maxCoinCharge ?? 0, (user.chargedCoin ?? 0) + hours * (common.coinChargePerHour ?? 0));
    return this.db.updateUser(user.id, { chargedCoin: Math.max(user.chargedCoin ?? 0, charged), lastCoinChargeTime: last + hours * 3600000 });
  }

  chargeCoin(user) {
    const current = this.chargedCoin(user);
    return ok({
      chargedCoin: current.chargedCoin ?? 0,
      chargedCoinAmount: this.balance.common.coinChargePerHour ?? 0,
      lastCoinChargeTime: current.lastCoinChargeTime ?? 0,
      coinChargeAdViewCount: current.coinChargeAdViewCount ?? 0,
      lastCoinChargeAdResetTime: current.lastCoinChargeAdResetTime ?? 0,
    });
  }

  watchCoinChargeAd(user) {
    const views = user.coinChargeAdViewCount ?? 0;
    if (views >= (this.balance.ad.dailyCoinChargeViewCount ?? 0)) refuse(Code.CoinChargeCountNotEnough);
    const current = this.chargedCoin(user);
    const chargedCoin = Math.min(this.balance.common.maxCoinCharge ?? 0, (current.chargedCoin ?? 0) + (this.balance.ad.dailyCoinChargeAmount ?? 0));
    const after = this.db.updateUser(user.id, { chargedCoin: Math.max(chargedCoin, current.chargedCoin ?? 0), coinChargeAdViewCount: views + 1 });
    this.count(user.id, 'adWatchCount');
    return ok({
      lastCoinChargeTime: after.lastCoinChargeTime ?? 0,
      chargedCoin: after.chargedCoin,
      chargeAmount: after.chargedCoin - (current.chargedCoin ?? 0),
      coinChargeAdViewCount: after.coinChargeAdViewCount,
      lastCoinChargeAdResetTime: after.lastCoinChargeAdResetTime ?? 0,
      ...this.records(user.id),
    });
  }

  // An advertisement gives back one of the day's rewarded cooperative plays.
  watchCoopPlayAd(user) {
    const plays = user.coopPlayCount ?? 0;
    if (plays <= 0) refuse(Code.CoopPlayCountAlreadyFull);
    const views = user.coopPlayAdViewCount ?? 0;
    if (views >= (this.balance.ad.dailyCoopPlayChargeViewCount ?? 0)) refuse(Code.CoopPlayChargeCountNotEnough);
    const after = this.db.updateUser(user.id, { coopPlayCount: plays - 1, coopPlayAdViewCount: views + 1 });
    this.count(user.id, 'adWatchCount');
    return ok({ coopPlayCount: after.coopPlayCount, coopPlayAdViewCount: after.coopPlayAdViewCount });
  }

  // ---- Season ----

  // The player's record of the current season, made when missing.
  seasonRecord(userId) {
    const { season } = this.balance.season(this.now());
    const stored = this.db.record(userId, `season:${season}`);
    if (stored) return stored;
    const first = this.balance.leagueTier(0);
    return { userId, season, tier: first?.initTier ?? 0, trophy: 0, win: 0, lose: 0, endRewardsReceived: false, upgraded: false, rewardsReceived: [] };
  }

  saveSeason(userId, record) {
    return this.db.setRecord(userId, `season:${record.season}`, record);
  }

  seasonMessage(record) {
    const { userId, season, tier, trophy, win, lose, endRewardsReceived, upgraded, rewardsReceived } = record;
    return { userId, season, tier, trophy, win, lose, endRewardsReceived, upgraded, rewardsReceived };
  }

  seasonReward(user, { season, category, level }) {
    const current = this.balance.season(this.now());
    if (season !== current.season) refuse(Code.DifferentSeason);
    const reward = (current.data.rewards ?? []).find((entry) => entry.level === level);
    if (!reward || (category !== 0 && category !== 1)) refuse(Code.InternalError, `no season reward ${category}/${level}`);
    const record = this.seasonRecord(user.id);
    if (record.rewardsReceived.some((entry) => entry.category === category && entry.level === level)) refuse(Code.AlreadyReceivedSeasonReward);
    if (category === 1 && !record.upgraded) refuse(Code.BattlePassNotUpgraded);
    if (record.trophy < reward.reqTrophy) refuse(Code.TrophyNotEnough);
    const saved = this.saveSeason(user.id, { ...record, rewardsReceived: [...record.rewardsReceived, { category, level, time: this.now() }] });
    const granted = this.grant(user.id, [category === 1 ? reward.premiumReward : reward.freeReward].filter(Boolean));
    const { coin, gold, crystal } = this.purse(user.id);
    return ok({ category, coin, gold, crystal, record: this.seasonMessage(saved), ...granted });
  }

  // A battle's result (lib/battles.js) in the account: league points and tier, the coin it
  // earns out of the coin charge, the records the missions count, the season record's wins, losses and trophies (a Dual win earns
  // the tier's range, a cooperative battle its basic trophies). Returns the balances the result
  // shows.
  recordResult(userId, { type, custom, isWin, newLp, newTier, incCoin = 0, wave = 0, score = 0, playTime = 0 }) {
    const isCoop = type === 'Coop';
    this.count(userId, 'playCount');
    this.count(userId, isCoop ? 'coopPlayCount' : 'dualPlayCount');
    if (isWin) this.count(userId, isCoop ? 'coopWinCount' : 'dualWinCount');
    if (!isCoop) {
      const streak = (record) => {
        const dualWinStreak = isWin ? (record.dualWinStreak ?? 0) + 1 : 0;
        return { ...record, dualWinStreak, maxDualWinStreak: Math.max(record.maxDualWinStreak ?? 0, dualWinStreak) };
      };
      this.db.setRecord(userId, 'total', streak(this.total(userId)));
      this.db.setRecord(userId, 'daily', streak(this.daily(userId)));
    }
    const record = this.seasonRecord(userId);
    const league = this.balance.leagueTier(record.tier ?? 0);
    let trophy = 0;
    if (!custom && isCoop) trophy = this.balance.doc.coop?.basicRewardTrophy ?? 0;
    else if (!custom && isWin) trophy = this.between(league?.minIncTrophy ?? 0, league?.maxIncTrophy ?? 0);
    const season = this.balance.season(this.now());
    const next = { ...record, trophy: Math.min(season.data.maxTrophy ?? Infinity, record.trophy + trophy), tier: newTier ?? record.tier };
    if (!isCoop && !custom) {
      next.win = record.win + (isWin ? 1 : 0);
      next.lose = record.lose + (isWin ? 0 : 1);
    }
    this.saveSeason(userId, next);
    const oldRank = this.standing(userId).rank;
    // What a battle earns comes out of the coin charge, as far as it holds.
    const user = this.chargedCoin(this.db.user(userId));
    const earned = Math.max(0, Math.min(incCoin, user.chargedCoin ?? 0));
    const after = this.db.updateUser(userId, {
      lp: newLp ?? user.lp,
      coin: user.coin + earned,
      chargedCoin: (user.chargedCoin ?? 0) - earned,
      highestTier: Math.max(user.highestTier ?? 0, next.tier ?? 0),
      coopPlayCount: (user.coopPlayCount ?? 0) + (isCoop && !custom ? 1 : 0),
    });
    const total = this.total(userId);
    this.db.setRecord(userId, 'total', { ...total, maxTrophy: Math.max(total.maxTrophy ?? 0, next.trophy) });
    const newHighScore = isCoop && !custom && this.recordCoopScore(userId, { score, wave, playTime });
    return {
      coin: after.coin, incCoin: earned, chargedCoin: after.chargedCoin, newTrophy: next.trophy, incTrophy: next.trophy - record.trophy,
      coopPlayCount: after.coopPlayCount,
      oldRank, newRank: this.standing(userId).rank, newHighScore,
    };
  }

  // The cooperative score, wave and play time of a battle, when it is the player's best.
  recordCoopScore(userId, { score = 0, wave = 0, playTime = 0 }) {
    const record = this.seasonRecord(userId);
    if (score <= (record.highCoopScore ?? -1)) return false;
    this.saveSeason(userId, { ...record, highCoopScore: score, highCoopWave: wave, highCoopPlayTime: playTime });
    return true;
  }

  // A card swapped into a battle comes from the collection, for one of the battle deck's cards.
  checkReplacement(userId, { outCard = 0, inCard = 0 }) {
    const deck = this.battleDeck(userId).map((card) => card.x);
    if (!deck.includes(outCard)) refuse(Code.InvalidDeck, `card ${outCard} is not in the battle deck`);
    if (!this.db.cardOfType(userId, inCard)) refuse(Code.CardNotFound);
    if (deck.includes(inCard)) refuse(Code.AlreadyCardIsInDeck);
  }

  // The main deck as a battle deals it: [{x: type, y: level}].
  battleDeck(userId) {
    const user = this.db.user(userId);
    const deck = this.db.deck(userId, user.mainDeck) ?? this.db.decks(userId)[0];
    return (deck?.cards ?? []).map((id) => this.db.card(userId, id)).filter(Boolean).map((card) => ({ x: card.type, y: card.level }));
  }

  // ---- Profile ----

  // The player's place among all accounts by league points (ties share a place), and the
  // percentile of that place.
  standing(userId) {
    const users = this.db.users();
    const me = users.find((user) => user.id === userId);
    if (!me) return { rank: 0, rankPercentile: 0, total: users.length };
    const rank = 1 + users.filter((user) => user.lp > me.lp).length;
    return { rank, rankPercentile: Math.max(1, Math.ceil((rank / users.length) * 100)), total: users.length };
  }

  enterMainView(user) {
    const current = this.chargedCoin(user);
    const season = this.balance.season(this.now());
    const { rank, rankPercentile } = this.standing(user.id);
    // A player seen in a season is one of its players, whose end rewards come by mail.
    const record = this.seasonRecord(user.id);
    if (!this.db.record(user.id, `season:${record.season}`)) this.saveSeason(user.id, record);
    const applied = this.db.record(user.id, 'appliedResults', { count: 0 }).count;
    if (applied) this.db.setRecord(user.id, 'appliedResults', { count: 0 });
    return ok({
      season: season.season,
      seasonEndTime: season.end,
      lp: current.lp,
      rank,
      rankPercentile,
      record: this.seasonMessage(record),
      unreadMails: this.mailbox(user.id).filter((mail) => !Number(mail.read)).length,
      time: this.now(),
      appliedBattleResults: applied,
      coin: current.coin,
      chargedCoin: current.chargedCoin ?? 0,
      coopPlayCount: current.coopPlayCount ?? 0,
      coinChargeAdViewCount: current.coinChargeAdViewCount ?? 0,
      lastCoinChargeAdResetTime: current.lastCoinChargeAdResetTime ?? 0,
      normalLootBoxAdViewCount: current.normalLootBoxAdViewCount ?? 0,
      lastNormalLootBoxAdResetTime: current.lastNormalLootBoxAdResetTime ?? 0,
      premiumLootBoxAdViewCount: current.premiumLootBoxAdViewCount ?? 0,
      lastPremiumLootBoxAdResetTime: current.lastPremiumLootBoxAdResetTime ?? 0,
      lastCoopPlayCountResetTime: current.lastCoopPlayCountResetTime ?? 0,
      coopPlayAdViewCount: current.coopPlayAdViewCount ?? 0,
    });
  }

  // Refuses a name the rules do not take: its length, its characters, or another player's.
  checkName(user, name) {
    const { minNameLength = 2, maxNameLength = 12 } = this.balance.common;
    const length = [...name].length;
    if (length < minNameLength || length > maxNameLength) refuse(Code.NotAllowedNameLength);
    const bad = [...name].find((ch) => !/[\p{L}\p{N}_]/u.test(ch));
    if (bad !== undefined) refuse(Code.NotAllowedCharacter, bad);
    const holder = this.db.userByName(name);
    if ((holder && holder.id !== user.id) || (name !== user.id && this.db.user(name))) refuse(Code.DupliatedName);
  }

  verifyName(user, { name }) {
    this.checkName(user, name);
    return ok();
  }

  // The first name is free; later changes cost crystal and wait the blocking days.
  changeName(user, { name }) {
    const wanted = String(name ?? '').trim();
    if (wanted === user.name) return ok({ name: wanted, crystal: user.crystal });
    this.checkName(user, wanted);
    const { nameChangeCost = 0, nameChangeBlockDays = 0 } = this.balance.common;
    if (user.name !== user.id) {
      if (this.now() < (user.lastNameChangeTime ?? 0) + nameChangeBlockDays * DAY_MS) refuse(Code.NameChangeBlocked);
      this.pay(user.id, Price.Crystal, nameChangeCost);
    }
    const after = this.db.updateUser(user.id, { name: wanted, lastNameChangeTime: this.now() });
    return ok({ name: after.name, crystal: after.crystal });
  }

  changeAvatar(user, { avatar }) {
    const card = this.db.cardOfType(user.id, avatar);
    if (!card || this.balance.card(avatar)?.category !== HERO) refuse(Code.CardNotFound);
    return ok({ avatar: this.db.updateUser(user.id, { avatar }).avatar });
  }

  changeSelfIntroduction(user, { msg }) {
    const text = String(msg ?? '');
    if ([...text].length > (this.balance.common.maxSelfIntroductionLength ?? 60)) refuse(Code.NotAllowedText, 'too long');
    return ok({ msg: this.db.updateUser(user.id, { selfIntroduction: text }).selfIntroduction });
  }

  userInfo(user, { userId }) {
    const other = this.db.user(userId);
    if (!other) refuse(Code.UserNotFound);
    const record = this.seasonRecord(other.id);
    const deck = this.db.deck(other.id, other.mainDeck)?.cards ?? [];
    return ok({
      name: other.name,
      avatar: other.avatar,
      win: record.win,
      lose: record.lose,
      lp: other.lp,
      rank: this.standing(other.id).rank,
      cards: deck.map((id) => this.db.card(other.id, id)).filter(Boolean),
      selfIntroduction: other.selfIntroduction ?? '',
    });
  }

  reportUser(user, { userId, reason, metaData }) {
    if (!this.db.user(userId)) refuse(Code.UserNotFound);
    this.db.addReport('user', user.id, { target: userId, reason, metaData });
    return ok();
  }

  // ---- Rank lists ----

  // Dual: every account by league points. Coop: those who played one, by their best score.
  rankList(user, { type }) {
    const coop = type === 'Coop' || type === 1;
    const rows = this.db.users().map((other) => {
      const record = this.seasonRecord(other.id);
      return coop
        ? { userId: other.id, name: other.name, avatar: other.avatar, tier: record.tier, lp: record.highCoopScore ?? 0, wave: record.highCoopWave ?? 0, playTime: record.highCoopPlayTime ?? 0, played: record.highCoopScore !== undefined }
        : { userId: other.id, name: other.name, avatar: other.avatar, tier: record.tier, win: record.win, lose: record.lose, lp: other.lp, played: true };
    }).filter((row) => row.played).sort((a, b) => b.lp - a.lp);
    const at = rows.findIndex((row) => row.userId === user.id);
    const myRank = at < 0 ? 0 : 1 + rows.filter((row) => row.lp > rows[at].lp).length;
    return ok({
      type: coop ? 'Coop' : 'Dual',
      myRank,
      myLp: at < 0 ? 0 : rows[at].lp,
      totalRank: rows.length,
      startRank: 0,
      rankPercentile: myRank ? Math.max(1, Math.ceil((myRank / rows.length) * 100)) : 0,
      ranks: rows.slice(0, RANK_PAGE).map(({ played, ...row }) => row),
    });
  }
}

module.exports = { Game, Refusal, refuse, LootBox };
