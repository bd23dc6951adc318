// The balance document the game model computes from: the one the server hands out at login, or
// the built-in one when that is empty or does not parse (a test may hand out a broken document on
// purpose; the accounts must still work). Lookups the model needs, and the server's clock rules:
// the daily reset hour and the season schedule.
'use strict';

const fs = require('fs');
const path = require('path');

const BUILT_IN = path.join(__dirname, '..', '..', '..', 'data', 'balance', 'balanceData.json');
const DAY_MS = 24 * 3600 * 1000;
const HERO = 1;

const Resource = { None: 0, Gold: 1, Coin: 2, Crystal: 3, Card: 4, Emote: 5 };
const Price = { Gold: 0, Crystal: 1, Coin: 2, IAP: 3, Free: 4 };
const ProductCategory = { Gold: 0, Crystal: 1, Event: 2, BattlePass: 3 };
const Exchanged = 1;  // GameResource tag: copies of a card at its top level paid out as gold

// Record counters by mission type.
const MISSION_COUNTERS = [null, 'dualWinCount', 'dualPlayCount', 'coopWinCount', 'coopPlayCount', 'playCount',
  'adWatchCount', 'normalLootBoxOpenCount', 'premiumLootBoxOpenCount', 'loginCount', 'levelUpCount'];

class Balance {
  constructor(text = '') {
    let document = null;
    try {
      document = text ? JSON.parse(text) : null;
    } catch (e) {
      document = null;
    }
    if (!document || typeof document !== 'object' || !Array.isArray(document.cards)) {
      document = JSON.parse(fs.readFileSync(BUILT_IN, 'utf8'));
    }
    this.doc = document;
    this.common = document.common ?? {};
    this.ad = document.ad ?? {};
    this.shop = document.shop ?? {};
    this.cards = new Map((document.cards ?? []).map((card) => [card.type, card]));
  }

  card(type) {
    return this.cards.get(type) ?? null;
  }

  // Cards that boxes, shops and rewards deal: not hidden.
  dealtCards() {
    return [...this.cards.values()].filter((card) => !card.hidden);
  }

  // The card types of a new account: the document's starting cards, else the first heroes.
  startingCards() {
    const listed = (this.common.startingCards ?? []).filter((type) => this.card(type));
    if (listed.length) return listed;
    return this.dealtCards().filter((card) => card.category === HERO)
      .sort((a, b) => (a.unlockTier ?? 0) - (b.unlockTier ?? 0))
      .slice(0, this.common.deckSize ?? 8).map((card) => card.type);
  }

  deckSize() {
    return this.common.deckSize ?? 8;
  }

  deckSlots() {
    return Array.from({ length: Math.max(1, this.common.maxDeck ?? 3) }, (_, i) => i + 1);
  }

  // The step from a card's level to the next, or null at the top of its tier's table.
  levelUp(card) {
    const data = this.card(card.type);
    const table = this.doc[`t${data?.tier ?? 1}CardLevels`] ?? [];
    return table[card.level - 1] ?? null;
  }

  lootBox(category) {
    return (this.doc.lootBoxes ?? []).find((box) => box.category === category) ?? null;
  }

  product(id) {
    return (this.shop.products ?? []).find((product) => product.id === id) ?? null;
  }

  leagueTier(tier) {
    const tiers = this.doc.leagueTiers ?? [];
    return tiers.find((data) => data.tier === tier) ?? tiers[0] ?? null;
  }

  missions(kind) {
    return this.doc.mission?.[kind] ?? [];
  }

  event(id) {
    return this.missions('eventMissions').find((event) => event.id === id) ?? null;
  }

  activeEvents(now) {
    return this.missions('eventMissions').filter((event) => Number(event.startTime) <= now && now <= Number(event.endTime));
  }

  // The start of the daily period that holds now: the last passing of the reset hour (UTC).
  dayStart(now) {
    const hour = (this.ad.adViewCountResetHour ?? 0) * 3600 * 1000;
    return Math.floor((now - hour) / DAY_MS) * DAY_MS + hour;
  }

  // The season that holds now, from the schedule: {season, start, end, data}.
  season(now) {
    const schedule = this.doc.season ?? {};
    const start = Number(schedule.startTime ?? 0);
    const length = Math.max(1, schedule.intervalDays ?? 28) * DAY_MS;
    const index = Math.max(0, Math.floor((now - start) / length));
    const season = index + 1;
    return { season, start: start + index * length, end: start + (index + 1) * length, data: this.seasonData(season) };
  }

  // A season's track and end rewards; the first season's stand in for one the document lacks.
  seasonData(season) {
    const datas = this.doc.season?.datas ?? [];
    return datas.find((entry) => entry.season === season) ?? datas[0] ?? { rewards: [] };
  }
}

module.exports = { Balance, Resource, Price, ProductCategory, Exchanged, MISSION_COUNTERS, DAY_MS, HERO };
