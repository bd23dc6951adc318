// Local play's collection and battles, for the accounts of lib/accounts.js.
//
// A practice battle starts at once against a bot, is not ranked and earns nothing: its result reads
// as an unranked one-against-one battle's (win or lose only). Bots play a deck of the balance
// document's bots for the player's league tier (the last one past the list), else the starter heroes.
//
// A new account owns as many heroes as a deck holds, the earliest unlocked first (non-hidden, in
// the balance document's order), in three decks. Matchmaking pairs two players who wait at the same
// time into a lockstep battle whose step data the server relays to every player, the sender
// included (lib/relay.js); a player alone meets a bot after botDelayMs and runs that battle by
// themselves. Custom battles start by invitation. The ends the players report make one result for
// all of them, with their league points moved.
//
// Options (accounts.battles): botDelayMs (the balance's matchingMinWaitingTime; 0 at once, negative
// never), peerTimeoutMs (the balance's tokenValidTime: a player without a sign of life for this long
// is gone, so the others may go on alone), startWaitMs and resultWaitMs (peerTimeoutMs: how long
// the start waits for every player's start, the result for every player's end).
'use strict';

const fs = require('fs');
const path = require('path');
const crypto = require('crypto');

const { Matchmaker } = require('./matchmaking');
const { LockstepBattle, Team } = require('./relay');

const BUILT_IN_BALANCE = path.join(__dirname, '..', '..', '..', 'data', 'balance', 'balanceData.json');
const HERO = 1;
const DECK_SLOTS = [1, 2, 3];
const TYPES = new Set(['Dual', 'Coop']);
const PRACTICE = 'Practice';
const CORRUPT_REPORTS_KEPT = 4;
const CORRUPT_LINES_KEPT = 100000;
const Code = {
  Ok: 1, MatchmakingNotStarted: 107, TargetIsInBattle: 109, AlreadySentInvitation: 119, TargetIsSelf: 126,
  OpponentReturned: 128, UserNotFound: 300, BattleTokenNotFound: 301, BattleNotFound: 306,
  BattleResultNotFound: 307, InvitationNotFound: 308, InternalError: 500,
};

// The battle requests these answer, by message name.
const REQUESTS = new Set([
  'StartMatchmakingReq', 'StopMatchmakingReq', 'CreateCustomBattleReq', 'JoinCustomBattleReq',
  'DestroyCustomBattleReq', 'RejectCustomBattleInviteReq', 'GetBattleResultReq', 'StartBattleReq',
  'SynchronizeBattleReq', 'ReportAliveReq', 'PauseBattleReq', 'ReplaceBattleCardReq', 'EndBattleReq',
  'LeaveBattleReq', 'SwitchToSingleBattleReq', 'ReportCorruptBattleReq',
]);

// A balance document's text, or the built-in document when it is empty; {} when it does not parse,
// so logins still work.
function readBalance(balanceText) {
  try {
    return JSON.parse(balanceText || fs.readFileSync(BUILT_IN_BALANCE, 'utf8')) ?? {};
  } catch (e) {
    return {};
  }
}

// The starter heroes of a balance document: [{type, level}].
function starterHeroes(balance) {
  const deckSize = balance?.common?.deckSize ?? 8;
  return (balance?.cards ?? [])
    .filter((card) => card.category === HERO && !card.hidden)
    .sort((a, b) => (a.unlockTier ?? 0) - (b.unlockTier ?? 0))
    .slice(0, deckSize)
    .map((card) => ({ type: card.type, level: card.initLevel || 1 }));
}

const ok = (body = {}) => ({ code: Code.Ok, body });
const fail = (code) => ({ code });
const randomIn = (min, max) => (max > min ? min + crypto.randomInt(max - min + 1) : min);

// A battle's outcome for one account (win: true, false, or null for a draw): its league points
// by the tier's ranges, a promotion past the tier's points, and the coin it earns.
function outcome(balance, user, { type, custom, win }) {
  const tiers = balance.leagueTiers ?? [];
  const oldLp = user.lp ?? 0;
  const oldTier = user.tier ?? 0;
  const tier = tiers.find((t) => t.tier === oldTier) ?? tiers[0] ?? null;
  let lp = oldLp;
  let newTier = oldTier;
  let incCoin = 0;
  if (type === 'Dual' && !custom && tier) {
    if (win === true) lp += randomIn(tier.minIncLp ?? 0, tier.maxIncLp ?? 0);
    if (win === false) lp -= randomIn(tier.minDecLp ?? 0, tier.maxDecLp ?? 0);
    lp = Math.max(tier.demoteLp ?? 0, lp);
    const next = tiers.find((t) => t.tier === oldTier + 1);
    if (next && tier.promoteLp > 0 && lp >= tier.promoteLp) {
      newTier = next.tier;
      lp = next.initLp ?? 0;
    }
    incCoin = win === true ? balance.dual?.winRewardCoin ?? 0 : balance.dual?.defeatRewardCoin ?? 0;
  } else if (type === 'Coop' && !custom) {
    incCoin = balance.coop?.basicRewardCoin ?? 0;
  }
  return { type, custom, isWin: win === true, incLp: lp - oldLp, newLp: lp, oldLp, oldTier, newTier, incCoin };
}

// Where results go without a database: onto the account objects themselves. record(user, result)
// stores a result's points, tier, coin and play counts; records(user) gives the total and daily
// records a result carries.
const accountObjects = {
  record(user, { type, isWin, newLp, newTier, incCoin }) {
    Object.assign(user, { lp: newLp, tier: newTier, coin: (user.coin ?? 0) + incCoin });
    const counts = (user.records ??= {});
    const count = (name) => { counts[name] = (counts[name] ?? 0) + 1; };
    const mode = type === 'Coop' ? 'coop' : 'dual';
    count('playCount');
    count(`${mode}PlayCount`);
    if (isWin) count(`${mode}WinCount`);
    if (type === 'Dual') {
      counts.dualWinStreak = isWin ? (counts.dualWinStreak ?? 0) + 1 : 0;
      counts.maxDualWinStreak = Math.max(counts.maxDualWinStreak ?? 0, counts.dualWinStreak);
    }
    return { coin: user.coin, chargedCoin: user.chargedCoin ?? 0 };
  },
  records(user) {
    const counts = { loginCount: user.logins ?? 0, ...(user.records ?? {}) };
    return { totalRecord: counts, dailyRecord: counts };
  },
};

class LocalBattles {
  // hooks: notify(userId, push) sends a push to the user's sockets after the current answer;
  // unseen(user, result) tells a player who left before the end the result made without them;
  // user(id) and findOnline(name) look accounts up (logged-in ones for the second); record and
  // records keep the results (accountObjects without them; record answers {coin, chargedCoin});
  // deck(user) gives a player's battle cards as [{x: type, y: level}] (the starter heroes without).
  constructor(balanceText, hooks = {}, options = {}) {
    this.balance = readBalance(balanceText);
    this.heroes = starterHeroes(this.balance);
    this.hooks = { notify: () => {}, user: () => null, findOnline: () => null, unseen: () => {}, ...accountObjects, ...hooks };
    const common = this.balance.common ?? {};
    const peerTimeoutMs = options.peerTimeoutMs ?? common.tokenValidTime ?? 10000;
    this.options = {
      botDelayMs: options.botDelayMs ?? (common.matchingMinWaitingTime ?? 3) * 1000,
      peerTimeoutMs,
      startWaitMs: options.startWaitMs ?? peerTimeoutMs,
      resultWaitMs: options.resultWaitMs ?? peerTimeoutMs,
    };
    this.serial = 0;
    this.battles = new Map();      // battle id -> LockstepBattle
    this.current = new Map();      // user id -> id of the battle they are in, until its result is fetched
    this.invitations = new Map();  // battle id -> { id, type, from, to }
    this.timers = new Set();
    this.matchmaker = new Matchmaker({
      botDelayMs: this.options.botDelayMs,
      onMatch: (type, users) => this.begin(type, false, users),
      onBot: (type, user) => this.begin(type, false, [user]),
    });
  }

  static handles(name) {
    return REQUESTS.has(name);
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

  // The reply to a battle request of a logged-in user.
  handle(user, name, body, now = Date.now()) {
    const battle = this.battleOf(user.id);
    battle?.seen(user.id, now);
    switch (name) {
      case 'StartMatchmakingReq': return this.startMatchmaking(user, body.type || 'Dual');
      case 'StopMatchmakingReq': return this.matchmaker.stop(user.id) ? ok() : fail(Code.MatchmakingNotStarted);
      case 'CreateCustomBattleReq': return this.invite(user, body);
      case 'JoinCustomBattleReq': return this.join(user, body.battleId ?? '');
      case 'RejectCustomBattleInviteReq': return this.reject(user, body.battleId ?? '');
      case 'DestroyCustomBattleReq': return this.destroyInvitation(user);
      case 'GetBattleResultReq': return this.resultOf(user, body.battleId ?? '');
      case 'StartBattleReq': return this.startBattle(user, battle);
      case 'SynchronizeBattleReq': return this.synchronize(user, battle, body.step ?? {});
      case 'ReportAliveReq': return ok();
      case 'PauseBattleReq': return ok();
      case 'ReplaceBattleCardReq': return this.replaceCard(user, battle, body);
      case 'EndBattleReq': return this.end(user, battle, body);
      case 'LeaveBattleReq': return this.leave(user, battle);
      case 'SwitchToSingleBattleReq': return this.switchAlone(user, battle, now);
      case 'ReportCorruptBattleReq': return this.recordCorrupt(user, battle ?? this.latestOf(user.id), body.logs ?? [], now);
      default: return null;
    }
  }

  // What a login of the user carries of a battle they are in: its token and the steps so far.
  rejoin(user, now = Date.now()) {
    const battle = this.battleOf(user.id);
    if (!battle) return {};
    battle.seen(user.id, now);
    if (!battle.result) {
      const player = battle.player(user.id);
      for (const other of battle.others(user.id)) {
        this.hooks.notify(other.userId, { name: 'PlayerBattleEnterNotify', body: { battleId: battle.id, player } });
      }
      // A client that missed the start while it was away starts now; a running one ignores it.
      if (battle.startedAt !== null) this.hooks.notify(user.id, { name: 'BattleStartNotify' });
    }
    return { battleToken: battle.tokens.get(user.id), steps: battle.steps };
  }

  // The user's last socket went: they leave the queue and their invitations; the other players of
  // their battle are told, and may go on alone once the user stays away.
  disconnected(user) {
    this.matchmaker.stop(user.id);
    for (const invitation of [...this.invitations.values()]) {
      if (invitation.from !== user.id && invitation.to !== user.id) continue;
      this.invitations.delete(invitation.id);
      if (invitation.to === user.id) this.hooks.notify(invitation.from, { name: 'CustomBattleInviteRejectNotify' });
    }
    const battle = this.battleOf(user.id);
    if (!battle || battle.result) return;
    for (const other of battle.others(user.id)) {
      this.hooks.notify(other.userId, { name: 'PlayerBattleLeaveNotify', body: { userId: user.id, battleId: battle.id } });
    }
  }

  // The battles for the control channel.
  describe() {
    return [...this.battles.values()].map((battle) => ({
      id: battle.id,
      type: battle.type,
      custom: battle.custom,
      single: battle.single,
      players: battle.players.map(({ userId, name, team, isBot }) => ({ userId, name, team, isBot })),
      started: battle.startedAt !== null,
      steps: battle.steps.length,
      lastStep: battle.steps.reduce((most, step) => Math.max(most, step.step ?? 0), 0),
      commands: Object.fromEntries(battle.humans().map(({ userId }) => [userId, battle.steps
        .filter((step) => step.id === userId).reduce((sum, step) => sum + step.cmds.length, 0)])),
      alone: [...battle.alone],
      out: [...battle.out],
      reports: Object.fromEntries([...battle.reports].map(([userId, report]) => [userId, report.winTeam ?? Team.Red])),
      corrupt: battle.corrupt.map(({ userId, time, lines }) => ({ userId, time, lines: lines.length })),
      result: battle.result && (battle.result.failed !== undefined
        ? { failed: battle.result.failed }
        : { winTeam: battle.result.winTeam, players: Object.fromEntries(battle.result.players) }),
    }));
  }

  close() {
    this.matchmaker.close();
    for (const timer of this.timers) clearTimeout(timer);
    this.timers.clear();
  }

  // ---- matching ----

  battleOf(userId) {
    return this.battles.get(this.current.get(userId)) ?? null;
  }

  latestOf(userId) {
    let latest = null;
    for (const battle of this.battles.values()) if (battle.player(userId)) latest = battle;
    return latest;
  }

  startMatchmaking(user, type) {
    if (type === PRACTICE) {
      this.abandon(user);
      this.matchmaker.stop(user.id);
      this.begin(PRACTICE, false, [user]);
      return ok();
    }
    if (!TYPES.has(type)) return { code: Code.InternalError, error: { context: `no matchmaking for "${type}"`, stack: '' } };
    this.abandon(user);
    this.matchmaker.start(user, type);
    return ok();
  }

  // A battle the user is still in ends for them as a leave before they play another.
  abandon(user) {
    const battle = this.battleOf(user.id);
    if (battle && !battle.result) this.leave(user, battle);
    this.current.delete(user.id);
    this.destroyInvitation(user);
  }

  // A new battle of the users (one of them alone meets bots), pushed to each of them.
  begin(type, custom, users) {
    this.serial += 1;
    const id = `battle-${this.serial}`;
    const player = (user, team) => ({
      userId: user.id, name: user.name, avatar: user.avatar ?? this.heroes[0]?.type ?? 0, tier: user.tier ?? 0,
      lp: user.lp ?? 0, team, isBot: false, cards: this.deckOf(user),
    });
    const bot = (name, team, like) => ({ ...like, userId: `bot-${this.serial}-${name.toLowerCase()}`, name, team, isBot: true, cards: this.botDeck(like.tier) });
    const [first, second] = users;
    const players = type === 'Coop'
      ? [player(first, Team.Red), second ? player(second, Team.Red) : bot('Bot', Team.Red, player(first, Team.Red)), bot('Waves', Team.Blue, player(first, Team.Blue))]
      : [player(first, Team.Red), second ? player(second, Team.Blue) : bot('Bot', Team.Blue, player(first, Team.Blue))];
    const battle = new LockstepBattle({ id, type, custom, players, now: Date.now() });
    // A practice sends no start: it runs from the match on.
    if (type === PRACTICE) battle.startedAt = Date.now();
    this.battles.set(id, battle);
    for (const user of users) {
      this.current.set(user.id, id);
      this.hooks.notify(user.id, { name: 'MatchingSuccessNotify', body: { battle: battle.info() } });
    }
    return battle;
  }

  // The battle cards of a player: the hook's main deck, else the starter heroes.
  deckOf(user) {
    return (user && this.hooks.deck?.(user)) ?? this.starterDeck();
  }

  starterDeck() {
    return this.heroes.map((hero) => ({ x: hero.type, y: hero.level }));
  }

  // A bot's cards: one of the decks of the balance's bot for that league tier, picked at random.
  botDeck(tier = 0) {
    const bots = this.balance.bots ?? [];
    const decks = (bots[Math.min(Math.max(0, tier), bots.length - 1)]?.decks ?? []).filter((deck) => deck.cards?.length);
    if (!decks.length) return this.starterDeck();
    return decks[crypto.randomInt(decks.length)].cards.map(({ x = 0, y = 1 }) => ({ x, y }));
  }

  // ---- custom battles ----

  invite(user, { type = 'Dual', targetName = '' }) {
    const target = this.hooks.findOnline(String(targetName).trim());
    if (!target) return fail(Code.UserNotFound);
    if (target.id === user.id) return fail(Code.TargetIsSelf);
    const targetBattle = this.battleOf(target.id);
    if ((targetBattle && !targetBattle.result) || this.matchmaker.isWaiting(target.id)) return fail(Code.TargetIsInBattle);
    if ([...this.invitations.values()].some((invitation) => invitation.from === user.id)) return fail(Code.AlreadySentInvitation);
    this.serial += 1;
    const invitation = { id: `custom-${this.serial}`, type: TYPES.has(type) ? type : 'Dual', from: user.id, to: target.id };
    this.invitations.set(invitation.id, invitation);
    this.hooks.notify(target.id, {
      name: 'CustomBattleInviteNotify',
      body: { battleId: invitation.id, senderName: user.name, senderAvatar: user.avatar ?? this.heroes[0]?.type ?? 0 },
    });
    return ok();
  }

  invitationTo(user, battleId) {
    const invitation = this.invitations.get(battleId);
    return invitation && invitation.to === user.id ? invitation : null;
  }

  join(user, battleId) {
    const invitation = this.invitationTo(user, battleId);
    if (!invitation) return fail(Code.InvitationNotFound);
    this.invitations.delete(battleId);
    const inviter = this.hooks.user(invitation.from);
    const inviterBattle = inviter && this.battleOf(inviter.id);
    if (!inviter || !this.hooks.findOnline(inviter.name) || (inviterBattle && !inviterBattle.result)) {
      return fail(Code.BattleNotFound);
    }
    this.matchmaker.stop(inviter.id);
    this.matchmaker.stop(user.id);
    this.abandon(user);
    this.begin(invitation.type, true, [inviter, user]);
    return ok();
  }

  reject(user, battleId) {
    const invitation = this.invitationTo(user, battleId);
    if (!invitation) return fail(Code.InvitationNotFound);
    this.invitations.delete(battleId);
    this.hooks.notify(invitation.from, { name: 'CustomBattleInviteRejectNotify' });
    return ok();
  }

  destroyInvitation(user) {
    for (const invitation of [...this.invitations.values()]) {
      if (invitation.from === user.id) this.invitations.delete(invitation.id);
    }
    return ok();
  }

  // ---- the battle ----

  // Every player gets BattleStartNotify at the same moment: once all have started, or when the
  // wait for a missing one is over.
  startBattle(user, battle) {
    if (!battle || battle.result) return fail(Code.BattleNotFound);
    if (battle.startedAt !== null) {
      this.hooks.notify(user.id, { name: 'BattleStartNotify' });
    } else if (battle.start(user.id)) {
      this.launch(battle);
    } else if (battle.started.size === 1) {
      this.later(this.options.startWaitMs, () => this.launch(battle));
    }
    return ok();
  }

  launch(battle) {
    if (battle.startedAt !== null) return;
    battle.startedAt = Date.now();
    for (const player of battle.humans()) this.hooks.notify(player.userId, { name: 'BattleStartNotify' });
  }

  synchronize(user, battle, step) {
    if (!battle || battle.result || !battle.player(user.id)) return fail(Code.BattleTokenNotFound);
    const data = battle.synchronize(user.id, step);
    if (data) {
      for (const player of battle.humans()) this.hooks.notify(player.userId, { name: 'BattleSynchronizeNotify', body: { step: data } });
    }
    return ok();
  }

  switchAlone(user, battle, now) {
    if (!battle || !battle.player(user.id)) return fail(Code.BattleTokenNotFound);
    if (battle.result) return ok();
    if (!battle.switchAlone(user.id, now, this.options.peerTimeoutMs)) return fail(Code.OpponentReturned);
    if (battle.reports.size && battle.allReported()) this.finish(battle);
    return ok();
  }

  replaceCard(user, battle, { outCard = 0, inCard = 0 }) {
    if (!battle || battle.result) return fail(Code.BattleNotFound);
    for (const other of battle.others(user.id)) {
      this.hooks.notify(other.userId, { name: 'BattleCardReplaceNotify', body: { battleId: battle.id, userId: user.id, outCard, inCard } });
    }
    return ok();
  }

  recordCorrupt(user, battle, logs, now) {
    if (!battle) return ok();
    if (battle.corrupt.length < CORRUPT_REPORTS_KEPT) {
      battle.corrupt.push({ userId: user.id, time: now, lines: logs.slice(0, CORRUPT_LINES_KEPT).map(String) });
    }
    return ok();
  }

  // A player's end of the battle; the result is made once every player still waited for has
  // reported, or once the wait for the others is over.
  end(user, battle, body) {
    if (!battle) return ok();
    battle.report(user.id, body);
    if (battle.result) {
      this.announce(battle, [user.id]);
    } else if (battle.allReported()) {
      this.finish(battle);
    } else if (battle.reports.size === 1) {
      this.later(this.options.resultWaitMs, () => this.finish(battle));
    }
    return ok();
  }

  // Giving up: the others no longer wait for the user, who loses; the battle is over for them.
  leave(user, battle) {
    if (!battle) return ok();
    battle.leave(user.id);
    for (const other of battle.others(user.id)) {
      this.hooks.notify(other.userId, { name: 'PlayerBattleLeaveNotify', body: { userId: user.id, battleId: battle.id } });
    }
    if (!battle.result && battle.reports.size && battle.allReported()) this.finish(battle);
    if (!battle.result && battle.humans().every((player) => battle.out.has(player.userId))) this.finish(battle);
    this.current.delete(user.id);
    return ok();
  }

  finish(battle) {
    if (battle.result) return;
    const winTeam = battle.winner();
    if (winTeam === undefined) {
      battle.result = { failed: 'the players reported different ends' };
    } else {
      const players = new Map();
      for (const player of battle.humans()) {
        const user = this.hooks.user(player.userId);
        if (!user) continue;
        const report = battle.reports.get(player.userId) ?? {};
        const left = battle.out.has(player.userId) && !battle.reports.has(player.userId);
        const win = left ? false : winTeam === Team.None ? null : player.team === winTeam;
        const practice = battle.type === PRACTICE;
        const result = outcome(this.balance, user, { type: practice ? 'Dual' : battle.type, custom: battle.custom || practice, win });
        const played = { wave: report.wave ?? 0, score: report.score ?? 0, playTime: report.playTime ?? 0 };
        const { incTrophy = 0, ...balances } = this.hooks.record(user, { ...result, ...played });
        players.set(player.userId, { ...result, ...balances, ...played });
        if (left && !practice) this.hooks.unseen(user, { ...result, incTrophy, score: played.score });
      }
      battle.result = { winTeam, players };
    }
    this.announce(battle, [...battle.reports.keys()]);
  }

  // Tells players who reported their end that the result is there (or could not be made).
  announce(battle, userIds) {
    for (const userId of userIds) {
      if (battle.result.failed !== undefined) {
        this.hooks.notify(userId, { name: 'BattleResultCreateFailNotify', body: { battleId: battle.id, reason: battle.result.failed } });
      } else {
        this.hooks.notify(userId, { name: 'BattleResultCreateSuccessNotify', body: { battleId: battle.id } });
      }
    }
  }

  resultOf(user, battleId) {
    const battle = this.battles.get(battleId);
    if (!battle || !battle.player(user.id)) return fail(Code.BattleNotFound);
    const result = battle.result?.players?.get(user.id);
    if (!result) return fail(Code.BattleResultNotFound);
    if (this.current.get(user.id) === battle.id) this.current.delete(user.id);
    return ok({ battleId: battle.id, ...result, ...this.hooks.records(user) });
  }

  later(ms, action) {
    const timer = setTimeout(() => {
      this.timers.delete(timer);
      action();
    }, ms);
    timer.unref?.();
    this.timers.add(timer);
  }
}

module.exports = { LocalBattles, starterHeroes, readBalance };
