// Local play's collection and battles, for the accounts of lib/accounts.js.
//
// A new account owns as many heroes as a deck holds, the earliest unlocked first (non-hidden, in
// the balance document's order), in three decks. Every matchmaking is answered at once with a
// battle against a bot that the client runs by itself (a single battle: no steps are relayed);
// its end is accepted and given a result that moves the player's league points.
'use strict';

const fs = require('fs');
const path = require('path');

const BUILT_IN_BALANCE = path.join(__dirname, '..', '..', '..', 'data', 'balance', 'balanceData.json');
const HERO = 1;
const Team = { Red: 0, Blue: 1 };
const Preparing = 1;
const DECK_SLOTS = [1, 2, 3];
const WIN_LP = 20;
const LOSS_LP = 10;

// The starter heroes of a balance document's text, or of the built-in document when it is empty:
// [{type, level}]. A document that does not parse gives none, so logins still work.
function starterHeroes(balanceText) {
  let balance;
  try {
    balance = JSON.parse(balanceText || fs.readFileSync(BUILT_IN_BALANCE, 'utf8'));
  } catch (e) {
    return [];
  }
  const deckSize = balance?.common?.deckSize ?? 8;
  return (balance?.cards ?? [])
    .filter((card) => card.category === HERO && !card.hidden)
    .sort((a, b) => (a.unlockTier ?? 0) - (b.unlockTier ?? 0))
    .slice(0, deckSize)
    .map((card) => ({ type: card.type, level: card.initLevel || 1 }));
}

class LocalBattles {
  constructor(balanceText) {
    this.heroes = starterHeroes(balanceText);
    this.serial = 0;
    this.battles = new Map(); // battle id -> { id, type, userId, team }
  }

  // The login data's collection of a user.
  collection(user) {
    const cards = this.heroes.map((hero) => ({ id: `${user.id}-card-${hero.type}`, type: hero.type, level: hero.level }));
    const ids = cards.map((card) => card.id);
    return {
      mainDeck: DECK_SLOTS[0],
      cards,
      decks: DECK_SLOTS.map((slot) => ({ slot, cards: ids })),
    };
  }

  // The reply to a battle request of a logged-in user, or null for other requests.
  handle(user, name, body) {
    switch (name) {
      case 'StartMatchmakingReq': return this.match(user, body.type || 'Dual');
      case 'StartBattleReq': return { code: 1, body: {}, push: [{ name: 'BattleStartNotify' }] };
      case 'EndBattleReq': return this.end(user, body);
      case 'GetBattleResultReq': return this.result(user, body.battleId);
      default: return null;
    }
  }

  match(user, type) {
    this.serial += 1;
    const id = `local-battle-${this.serial}`;
    const cards = this.heroes.map((hero) => ({ x: hero.type, y: hero.level }));
    const player = (userId, playerName, team, isBot) => ({ userId, name: playerName, tier: 1, lp: 0, team, isBot, cards });
    const me = { ...player(user.id, user.name, Team.Red, false), lp: user.lp };
    // A cooperative battle's third player is the side of the waves.
    const players = type === 'Coop'
      ? [me, player(`bot-${this.serial}`, 'Bot', Team.Red, true), player(`waves-${this.serial}`, 'Waves', Team.Blue, true)]
      : [me, player(`bot-${this.serial}`, 'Bot', Team.Blue, true)];
    this.battles.set(id, { id, type, userId: user.id, team: Team.Red, ended: null });
    const battle = {
      type, id, state: Preparing, randSeed: 1 + Math.floor(Math.random() * 0x7ffffffe), single: true, custom: false, players,
    };
    return {
      code: 1,
      body: {},
      push: [{ name: 'MatchingSuccessNotify', body: { battle } }],
    };
  }

  // The user's battle that has not ended yet.
  current(user) {
    for (const battle of this.battles.values()) {
      if (battle.userId === user.id && !battle.ended) return battle;
    }
    return null;
  }

  end(user, body) {
    const battle = this.current(user);
    if (!battle) return { code: 1, body: {} };
    const isWin = (body.winTeam ?? -1) === battle.team;
    const oldLp = user.lp;
    if (battle.type === 'Dual') user.lp = Math.max(0, user.lp + (isWin ? WIN_LP : -LOSS_LP));
    battle.ended = { isWin, oldLp, newLp: user.lp, wave: body.wave ?? 0, playTime: body.playTime ?? 0, score: body.score ?? 0 };
    return { code: 1, body: {}, push: [{ name: 'BattleResultCreateSuccessNotify', body: { battleId: battle.id } }] };
  }

  result(user, battleId) {
    const battle = this.battles.get(battleId);
    if (!battle || battle.userId !== user.id || !battle.ended) {
      return { code: 500, error: { context: `no result of battle ${battleId}`, stack: '' } };
    }
    const { ended } = battle;
    return {
      code: 1,
      body: {
        battleId: battle.id,
        type: battle.type,
        custom: false,
        isWin: ended.isWin,
        incLp: ended.newLp - ended.oldLp,
        newLp: ended.newLp,
        oldLp: ended.oldLp,
        oldTier: 1,
        newTier: 1,
        totalRecord: { loginCount: user.logins },
        dailyRecord: { loginCount: user.logins },
        wave: ended.wave,
        playTime: ended.playTime,
        score: ended.score,
      },
    };
  }
}

module.exports = { LocalBattles, starterHeroes };
