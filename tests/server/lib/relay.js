// One battle's lockstep as the server keeps it: who plays, who started, every step data relayed,
// the players' signs of life, who went on alone, the ends they reported and the corrupt reports.
// It decides; lib/battles.js sends.
'use strict';

const crypto = require('crypto');

const Team = { Red: 0, Blue: 1, None: 3 };

class LockstepBattle {
  // players: [{ userId, name, avatar, tier, lp, team, isBot, cards }] in the order every client
  // sees them; only players who are no bot take part in the lockstep.
  constructor({ id, type, custom, players, now }) {
    this.id = id;
    this.type = type;
    this.custom = custom;
    this.randSeed = 1 + crypto.randomInt(0x7ffffffe);
    this.players = players;
    this.created = now;
    this.startedAt = null;           // when BattleStartNotify went out
    this.started = new Set();        // users who sent StartBattleReq
    this.steps = [];                 // relayed step data, in arrival order
    this.stepKeys = new Set();       // "step/user" of each one
    this.lastSeen = new Map();       // user id -> time of the last request
    this.tokens = new Map();         // user id -> battle token
    this.alone = new Set();          // users whose switch to a single battle was granted
    this.out = new Set();            // users the others no longer wait for (left, timed out)
    this.reports = new Map();        // user id -> EndBattleReq body
    this.corrupt = [];               // { userId, time, lines }
    this.result = null;              // { winTeam, players: Map user id -> result } or { failed }
    for (const player of this.humans()) {
      this.lastSeen.set(player.userId, now);
      this.tokens.set(player.userId, crypto.randomBytes(16).toString('hex'));
    }
  }

  // A battle against bots runs on its one client alone.
  get single() {
    return this.humans().length < 2;
  }

  humans() {
    return this.players.filter((player) => !player.isBot);
  }

  player(userId) {
    return this.players.find((player) => player.userId === userId && !player.isBot) ?? null;
  }

  others(userId) {
    return this.humans().filter((player) => player.userId !== userId);
  }

  info() {
    return { type: this.type, id: this.id, state: 1, randSeed: this.randSeed, single: this.single, custom: this.custom, players: this.players };
  }

  seen(userId, now) {
    if (this.player(userId)) this.lastSeen.set(userId, now);
  }

  // Marks the user started; true once every player still waited for has started.
  start(userId) {
    this.started.add(userId);
    return this.humans().every((player) => this.started.has(player.userId) || this.out.has(player.userId));
  }

  // Stores a step data of the user and returns it as it is relayed, or null for a repeat. The sender
  // is the socket's user whatever the data names, so nobody sends steps for another player.
  synchronize(userId, step) {
    const data = { ...step, id: userId, cmds: step.cmds ?? [] };
    const key = `${data.step}/${userId}`;
    if (this.stepKeys.has(key)) return null;
    this.stepKeys.add(key);
    this.steps.push(data);
    return data;
  }

  // Whether the others are gone for the user's switch to a single battle: each has left, went on
  // alone, or gave no sign of life for timeoutMs. Granted, they are no longer waited for.
  switchAlone(userId, now, timeoutMs) {
    if (this.single || this.alone.has(userId)) return true;
    const gone = (other) => this.out.has(other.userId) || this.alone.has(other.userId)
      || now - (this.lastSeen.get(other.userId) ?? 0) > timeoutMs;
    const others = this.others(userId);
    if (!others.every(gone)) return false;
    this.alone.add(userId);
    for (const other of others) this.out.add(other.userId);
    return true;
  }

  leave(userId) {
    this.out.add(userId);
  }

  report(userId, body) {
    if (!this.reports.has(userId)) this.reports.set(userId, body);
  }

  // Whether every player still waited for has reported the end.
  allReported() {
    return this.humans().every((player) => this.reports.has(player.userId) || this.out.has(player.userId));
  }

  // The winning team by the reports, or undefined when they disagree: those of the players still
  // waited for count first. Without a report the players who stayed win over those who left.
  winner() {
    const stayed = [...this.reports].filter(([userId]) => !this.out.has(userId));
    const counted = stayed.length ? stayed : [...this.reports];
    const teams = new Set(counted.map(([, report]) => report.winTeam ?? Team.Red));
    if (teams.size > 1) return undefined;
    if (teams.size === 1) return [...teams][0];
    const present = this.humans().filter((player) => !this.out.has(player.userId));
    if (present.length === 0 || this.type === 'Coop') return Team.Blue;
    return present[0].team;
  }
}

module.exports = { LockstepBattle, Team };
