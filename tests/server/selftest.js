// Checks the test server itself with a bare Engine.IO 4 / Socket.IO 5 client on `ws`, so its
// answers are known good before the C++ client is tested against it.
//
//   node selftest.js
'use strict';

const assert = require('assert/strict');
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');
const { Wire } = require('./lib/wire');

const wire = new Wire();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, check, ms = 10000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}

function control(port, method, route, body) {
  return new Promise((resolve, reject) => {
    const text = body === undefined ? '' : JSON.stringify(body);
    const req = http.request({ host: '127.0.0.1', port, path: route, method, headers: { 'Content-Length': Buffer.byteLength(text) } }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const value = JSON.parse(Buffer.concat(chunks).toString('utf8'));
        if (res.statusCode !== 200) reject(new Error(`${method} ${route}: ${value.error}`));
        else resolve(value);
      });
    });
    req.on('error', reject);
    req.end(text);
  });
}

// The smallest client that speaks the envelope: events with binary attachments and their acks.
class BareClient {
  constructor(port) {
    this.ws = new WebSocket(`ws://127.0.0.1:${port}/socket.io/?EIO=4&transport=websocket`);
    this.acks = new Map();
    this.events = [];
    this.pending = null;  // a binary packet waiting for its attachments
    this.nextId = 0;
    this.closed = false;
    this.connected = new Promise((resolve, reject) => {
      this.ws.on('error', reject);
      this.ws.on('unexpected-response', (req, res) => reject(new Error(`HTTP ${res.statusCode}`)));
      this.ws.on('close', () => { this.closed = true; });
      this.ws.on('message', (data, isBinary) => {
        if (isBinary) return this.onAttachment(Buffer.from(data));
        const text = data.toString();
        if (text[0] === '0') return this.ws.send('40');
        if (text === '2') return this.ws.send('3');
        if (text[0] !== '4') return;
        const packet = text.slice(1);
        if (packet.startsWith('0')) {
          this.sid = JSON.parse(packet.slice(1)).sid;
          return resolve(this);
        }
        if (packet === '1') {
          this.events.push({ event: 'disconnect' });
          return;
        }
        this.onPacket(packet);
      });
    });
  }

  onPacket(packet) {
    const match = /^(\d)(?:(\d+)-)?(\d*)(.*)$/s.exec(packet);
    const [, type, attachments, id, json] = match;
    const parsed = { type: Number(type), id: id === '' ? null : Number(id), args: JSON.parse(json), buffers: [] };
    if (attachments && Number(attachments) > 0) {
      this.pending = { ...parsed, count: Number(attachments) };
      return;
    }
    this.deliver(parsed);
  }

  onAttachment(bytes) {
    this.pending.buffers.push(bytes);
    if (this.pending.buffers.length === this.pending.count) {
      const done = this.pending;
      this.pending = null;
      this.deliver(done);
    }
  }

  deliver(packet) {
    const fill = (value) => {
      if (Array.isArray(value)) return value.map(fill);
      if (value && typeof value === 'object') {
        if (value._placeholder) return packet.buffers[value.num];
        return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, fill(v)]));
      }
      return value;
    };
    const args = fill(packet.args);
    if (packet.type === 3 || packet.type === 6) {
      this.acks.get(packet.id)?.(args);
      this.acks.delete(packet.id);
    } else {
      this.events.push({ event: args[0], args: args.slice(1) });
    }
  }

  // Emits event(args) with an ack; byte arrays go as attachments. Resolves with the ack's args.
  emit(event, ...args) {
    const id = this.nextId++;
    const buffers = [];
    const json = [event, ...args].map((arg) => {
      if (!Buffer.isBuffer(arg)) return arg;
      buffers.push(arg);
      return { _placeholder: true, num: buffers.length - 1 };
    });
    const head = buffers.length ? `45${buffers.length}-${id}` : `42${id}`;
    this.ws.send(head + JSON.stringify(json));
    for (const buffer of buffers) this.ws.send(buffer, { binary: true });
    return new Promise((resolve) => this.acks.set(id, resolve));
  }

  close() {
    this.ws.close();
  }
}

// A guest account logged in on a socket of its own, and its request helper.
async function guest(port, name) {
  const client = await new BareClient(port).connected;
  const request = async (type, body = {}) => {
    const [code, bytes] = await client.emit('request', type, wire.encode(Wire.requestMessage(type), body));
    return { code, body: code === 1 ? wire.decode(Wire.responseMessage(type), bytes) : bytes };
  };
  const login = async (credentials) => (await request('LoginReq', { authType: 1, ...credentials })).body;
  const credentials = (await request('CreateAccountReq', { authType: 1 })).body;
  const logged = await login({ authId: credentials.authId, authToken: credentials.authToken });
  if (name) await request('ChangeNameReq', { name });
  // The pushes of one type so far, decoded.
  const pushes = (type) => client.events.filter((e) => e.event === 'notify' && e.args[0] === type).map((e) => wire.decode(type, e.args[1]));
  const pushed = (type, count = 1) => until(`${count} ${type}`, () => pushes(type).length >= count && pushes(type));
  return { client, request, login, credentials, user: logged.loginData.user, loginData: logged.loginData, pushes, pushed };
}

const KEY = 'selftest-signing-key-0123456789abcdef';

// Local play: a logged-in account owns starter decks, meets the bot (here at once) and gets a result.
async function localBattles(ctl) {
  const { id, port } = await ctl('POST', '/instances', { options: { accounts: { key: KEY, battles: { botDelayMs: 0 } } } });
  const bare = await new BareClient(port).connected;
  assert.equal((await bare.emit('request', 'StartMatchmakingReq', wire.encode('StartMatchmakingReq', { type: 'Dual' })))[0], 101);
  bare.close();
  const ann = await guest(port);
  const { cards, decks, user } = ann.loginData;
  assert.equal(cards.length, 8);
  assert.equal(user.mainDeck, 1);
  assert.equal(user.avatar, cards[0].type);
  assert.deepEqual(decks.map((d) => d.cards), [1, 2, 3].map(() => cards.map((c) => c.id)));

  assert.equal((await ann.request('ChangeNameReq', { name: '  ' })).code, 114);
  assert.equal((await ann.request('ChangeNameReq', { name: ' Ann ' })).body.name, 'Ann');

  assert.equal((await ann.request('StartMatchmakingReq', { type: 'Dual' })).code, 1);
  const { battle } = (await ann.pushed('MatchingSuccessNotify'))[0];
  assert.equal(battle.single, true);
  assert.deepEqual(battle.players.map((p) => [p.userId === user.id, p.team ?? 0, p.isBot ?? false]), [[true, 0, false], [false, 1, true]]);
  assert.equal(battle.players[0].name, 'Ann');
  assert.equal(battle.players[1].cards.length, 8);
  assert.equal((await ann.request('StartBattleReq')).code, 1);
  await ann.pushed('BattleStartNotify');

  assert.equal((await ann.request('GetBattleResult', { battleId: battle.id })).code, 307);
  assert.equal((await ann.request('EndBattleReq', { winTeam: 0 })).code, 1);
  await ann.pushed('BattleResultCreateSuccessNotify');
  const result = await ann.request('GetBattleResult', { battleId: battle.id });
  assert.equal(result.code, 1);
  assert.equal(result.body.isWin, true);
  assert.ok(result.body.newLp >= 18 && result.body.newLp <= 25, `a first win gives 18 to 25 points, not ${result.body.newLp}`);
  assert.equal(result.body.incCoin, 30);
  assert.ok(result.body.totalRecord && result.body.dailyRecord);
  assert.equal(result.body.totalRecord.dualWinCount, 1);
  assert.equal((await ann.request('GetBattleResultReq', { battleId: 'other' })).code, 306);
  // The bot plays a deck of the balance's bot for the player's league tier.
  const balance = JSON.parse(fs.readFileSync(path.join(__dirname, '..', '..', 'data', 'balance', 'balanceData.json'), 'utf8'));
  assert.ok(balance.bots[0].decks.some((deck) => JSON.stringify(deck.cards) === JSON.stringify(battle.players[1].cards)));

  // A practice starts at once against the bot, without a start exchange, and earns nothing.
  assert.equal((await ann.request('StartMatchmakingReq', { type: 'Practice' })).code, 1);
  const practice = (await ann.pushed('MatchingSuccessNotify', 2))[1].battle;
  assert.equal(practice.type, 'Practice');
  assert.equal(practice.single, true);
  assert.deepEqual(practice.players.map((p) => p.isBot ?? false), [false, true]);
  assert.equal((await ann.request('EndBattleReq', { winTeam: 0 })).code, 1);
  await ann.pushed('BattleResultCreateSuccessNotify', 2);
  const practiced = (await ann.request('GetBattleResult', { battleId: practice.id })).body;
  assert.deepEqual([practiced.type, practiced.custom, practiced.isWin, practiced.incCoin ?? 0], ['Dual', true, true, 0]);
  assert.equal(practiced.newLp, result.body.newLp, 'a practice moves no league points');

  // The result fetched, the battle is over: a login no longer carries it.
  assert.equal((await ann.login({ authId: ann.credentials.authId, authToken: ann.credentials.authToken })).battleToken, '');
  ann.client.close();
  await ctl('DELETE', `/instances/${id}`);
}

// Two players who wait at the same time meet; the server relays every step data to both, the
// sender included, lets one go on alone only once the other is gone, and makes one result.
async function lockstepBattles(ctl) {
  const peerTimeoutMs = 300;
  const { id, port } = await ctl('POST', '/instances', { options: { accounts: { key: KEY, battles: { botDelayMs: 60000, peerTimeoutMs } } } });
  const battles = async () => ctl('GET', `/instances/${id}/battles`);
  const ann = await guest(port, 'Ann');
  const bob = await guest(port, 'Bob');

  assert.equal((await ann.request('StopMatchmakingReq')).code, 107);
  assert.equal((await ann.request('StartMatchmakingReq', { type: 'Dual' })).code, 1);
  assert.equal((await ann.request('StopMatchmakingReq')).code, 1);
  assert.equal((await ann.request('StartMatchmakingReq', { type: 'Coop' })).code, 1);
  assert.equal((await bob.request('StartMatchmakingReq', { type: 'Dual' })).code, 1);
  await sleep(50);
  assert.equal(ann.pushes('MatchingSuccessNotify').length + bob.pushes('MatchingSuccessNotify').length, 0, 'other types do not meet');
  assert.equal((await ann.request('StartMatchmakingReq', { type: 'Dual' })).code, 1);
  const [{ battle }] = await ann.pushed('MatchingSuccessNotify');
  assert.deepEqual((await bob.pushed('MatchingSuccessNotify'))[0].battle, battle, 'both see one battle');
  assert.equal(battle.single, false);
  assert.deepEqual(battle.players.map((p) => [p.name, p.team ?? 0, p.isBot ?? false]), [['Bob', 0, false], ['Ann', 1, false]]);

  // The start goes to both once both started.
  assert.equal((await ann.request('SynchronizeBattle', { step: { id: ann.user.id, step: 1 } })).code, 1);
  assert.equal((await ann.request('StartBattleReq')).code, 1);
  await sleep(50);
  assert.equal(ann.pushes('BattleStartNotify').length, 0, 'the start waits for the other player');
  assert.equal((await bob.request('StartBattleReq')).code, 1);
  await Promise.all([ann.pushed('BattleStartNotify'), bob.pushed('BattleStartNotify')]);

  // Every step data reaches both, the sender's own included, as the sender's; a repeat does not.
  const step = { id: 'someone-else', step: 2, tick: 20, randState: 0xfedcba98, cmds: [{ playerNo: 1, id: 3, type: 1001, level: 1, stack: 0, tick: 35 }] };
  assert.equal((await bob.request('SynchronizeBattle', { step })).code, 1);
  assert.equal((await bob.request('SynchronizeBattle', { step })).code, 1);
  const relayed = (await Promise.all([ann.pushed('BattleSynchronizeNotify', 2), bob.pushed('BattleSynchronizeNotify', 2)])).map((list) => list.map((p) => p.step));
  assert.deepEqual(relayed[0], relayed[1]);
  assert.deepEqual(relayed[0][1], { ...step, id: bob.user.id });
  await sleep(50);
  assert.equal(ann.pushes('BattleSynchronizeNotify').length, 2);

  // A rejoining login carries the battle's token and every step so far; the other hears of it.
  const again = await bob.login({ authId: bob.credentials.authId, authToken: bob.credentials.authToken });
  assert.ok(again.battleToken);
  assert.deepEqual(again.steps.map((s) => [s.id, s.step]), [[ann.user.id, 1], [bob.user.id, 2]]);
  assert.equal((await ann.pushed('PlayerBattleEnterNotify'))[0].player.userId, bob.user.id);

  // While the other answers, nobody goes on alone; once it is silent longer than the time-out,
  // the request is granted.
  assert.equal((await ann.request('SwitchToSingleBattle')).code, 128);
  await sleep(peerTimeoutMs / 2);
  assert.equal((await bob.request('ReportAlive')).code, 1);
  await sleep(peerTimeoutMs / 2 + 50);
  assert.equal((await ann.request('SwitchToSingleBattle')).code, 128);
  await sleep(peerTimeoutMs + 50);
  assert.equal((await ann.request('SwitchToSingleBattle')).code, 1);
  assert.equal((await ann.request('ReportCorruptBattle', { logs: ['{"tick":1}', '{"tick":2}'] })).code, 1);

  // The one who went on alone reports the end; the one left behind loses.
  assert.equal((await ann.request('EndBattleReq', { winTeam: 1 })).code, 1);
  await ann.pushed('BattleResultCreateSuccessNotify');
  const won = (await ann.request('GetBattleResult', { battleId: battle.id })).body;
  assert.equal(won.isWin, true);
  assert.ok(won.newLp > won.oldLp);
  let [described] = await battles();
  assert.deepEqual(described.corrupt.map((c) => [c.userId, c.lines]), [[ann.user.id, 2]]);
  assert.equal(described.players.length, 2);
  assert.equal(described.result.players[bob.user.id].isWin, false);
  assert.equal((await bob.request('EndBattleReq', { winTeam: 0 })).code, 1);
  await bob.pushed('BattleResultCreateSuccessNotify');
  assert.equal((await bob.request('GetBattleResult', { battleId: battle.id })).body.isWin, false);
  assert.equal((await bob.request('SynchronizeBattle', { step })).code, 301);

  // Two ends that disagree make no result.
  await ann.request('StartMatchmakingReq', { type: 'Dual' });
  await bob.request('StartMatchmakingReq', { type: 'Dual' });
  const second = (await bob.pushed('MatchingSuccessNotify', 2))[1].battle;
  await ann.request('EndBattleReq', { winTeam: 0 });
  await bob.request('EndBattleReq', { winTeam: 1 });
  assert.equal((await bob.pushed('BattleResultCreateFailNotify'))[0].battleId, second.id);
  assert.equal((await ann.request('GetBattleResult', { battleId: second.id })).code, 307);

  // A player who leaves loses at once; the other no longer waits for them.
  await ann.request('StartMatchmakingReq', { type: 'Dual' });
  await bob.request('StartMatchmakingReq', { type: 'Dual' });
  const third = (await bob.pushed('MatchingSuccessNotify', 3))[2].battle;
  assert.equal((await bob.request('LeaveBattleReq')).code, 1);
  assert.equal((await ann.pushed('PlayerBattleLeaveNotify'))[0].userId, bob.user.id);
  assert.equal((await ann.request('SwitchToSingleBattle')).code, 1);
  await ann.request('EndBattleReq', { winTeam: third.players.find((p) => p.userId === ann.user.id).team ?? 0 });
  await ann.pushed('BattleResultCreateSuccessNotify', 2);
  [, , described] = await battles();
  assert.equal(described.id, third.id);
  assert.deepEqual([described.result.players[ann.user.id].isWin, described.result.players[bob.user.id].isWin], [true, false]);

  // Two who wait for a cooperative battle play it together, on one side against the waves.
  await ann.request('StartMatchmakingReq', { type: 'Coop' });
  await bob.request('StartMatchmakingReq', { type: 'Coop' });
  const coop = (await bob.pushed('MatchingSuccessNotify', 4))[3].battle;
  assert.deepEqual(coop.players.map((p) => [p.team ?? 0, p.isBot ?? false]), [[0, false], [0, false], [1, true]]);
  await ann.request('EndBattleReq', { winTeam: 0, wave: 3, score: 120 });
  await bob.request('EndBattleReq', { winTeam: 0, wave: 3, score: 120 });
  await bob.pushed('BattleResultCreateSuccessNotify', 2);
  const together = (await bob.request('GetBattleResult', { battleId: coop.id })).body;
  assert.deepEqual([together.type, together.isWin, together.wave, together.score], ['Coop', true, 3, 120]);

  // A player whose socket goes is announced to the other.
  await ann.request('StartMatchmakingReq', { type: 'Dual' });
  await bob.request('StartMatchmakingReq', { type: 'Dual' });
  await bob.pushed('MatchingSuccessNotify', 5);
  bob.client.close();
  assert.equal((await ann.pushed('PlayerBattleLeaveNotify', 2))[1].userId, bob.user.id);
  ann.client.close();
  await ctl('DELETE', `/instances/${id}`);
}

// Custom battles: an invitation by name to a player online, answered by joining or rejecting;
// the one who invites may withdraw it.
async function customBattles(ctl) {
  const { id, port } = await ctl('POST', '/instances', { options: { accounts: { key: KEY, battles: { botDelayMs: -1 } } } });
  const ann = await guest(port, 'Ann');
  const bob = await guest(port, 'Bob');
  const invite = (who, targetName) => who.request('CreateCustomBattle', { type: 'Dual', targetName });
  for (const [name, code] of [['Nobody', 300], ['Ann', 126], ['Bob', 1], ['Bob', 119]]) {
    assert.equal((await invite(ann, name)).code, code, `an invitation of ${name}`);
  }
  const [invitation] = await bob.pushed('CustomBattleInviteNotify');
  assert.deepEqual([invitation.senderName, invitation.senderAvatar], ['Ann', ann.user.avatar]);
  assert.equal((await bob.request('RejectCustomBattleInvite', { battleId: invitation.battleId })).code, 1);
  await ann.pushed('CustomBattleInviteRejectNotify');
  assert.equal((await bob.request('JoinCustomBattle', { battleId: invitation.battleId })).code, 308);

  assert.equal((await invite(ann, 'Bob')).code, 1);
  const [, withdrawn] = await bob.pushed('CustomBattleInviteNotify', 2);
  assert.equal((await ann.request('DestroyCustomBattle')).code, 1);
  assert.equal((await bob.request('JoinCustomBattle', { battleId: withdrawn.battleId })).code, 308);

  assert.equal((await invite(ann, 'Bob')).code, 1);
  const [, , accepted] = await bob.pushed('CustomBattleInviteNotify', 3);
  assert.equal((await ann.request('RejectCustomBattleInvite', { battleId: accepted.battleId })).code, 308, 'only the invited answers');
  assert.equal((await bob.request('JoinCustomBattle', { battleId: accepted.battleId })).code, 1);
  const [{ battle }] = await ann.pushed('MatchingSuccessNotify');
  assert.equal(battle.custom, true);
  assert.deepEqual(battle.players.map((p) => p.name), ['Ann', 'Bob']);
  assert.equal((await invite(ann, 'Bob')).code, 109, 'a player in a battle is not invited');
  await ann.request('EndBattleReq', { winTeam: 0 });
  await bob.request('EndBattleReq', { winTeam: 0 });
  await ann.pushed('BattleResultCreateSuccessNotify');
  const result = (await ann.request('GetBattleResult', { battleId: battle.id })).body;
  assert.deepEqual([result.custom, result.isWin, result.newLp, result.oldLp], [true, true, 0, 0]);
  ann.client.close();
  bob.client.close();
  await ctl('DELETE', `/instances/${id}`);
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cardlane-server-'));
  const portFile = path.join(dir, 'server.json');
  const server = spawn(process.execPath, [path.join(__dirname, 'server.js'), '--port-file', portFile, '--lifetime', '60'], { stdio: ['ignore', 'pipe', 'inherit'] });
  let output = '';
  server.stdout.on('data', (chunk) => { output += chunk; });
  try {
    // A loaded machine takes seconds to start a node process.
    const info = await until('the port file', () => fs.existsSync(portFile) && JSON.parse(fs.readFileSync(portFile, 'utf8')), 20000);
    const ctl = (method, route, body) => control(info.control, method, route, body);
    const { id, port } = await ctl('POST', '/instances', { options: { pingInterval: 100, pingTimeout: 1000 } });
    const at = (route) => `/instances/${id}${route}`;

    // Connect: the namespace's socket id is the one the server lists.
    const client = await new BareClient(port).connected;
    assert.deepEqual((await ctl('GET', at('/clients'))).map((c) => c.id), [client.sid]);

    // A request is decoded and logged; the default answer is Ok with an empty response as bytes.
    const login = wire.encode('LoginReq', { authType: 3, authId: 'player', authToken: 'hunter2', version: '1.0.aos' });
    let ack = await client.emit('request', 'LoginReq', login);
    assert.equal(ack[0], 1);
    assert.ok(Buffer.isBuffer(ack[1]) && ack[1].length === 0);
    let log = (await ctl('GET', at('/log'))).entries.filter((e) => e.kind === 'request');
    assert.equal(log[0].name, 'LoginReq');
    assert.equal(log[0].body.authId, 'player');
    assert.equal(log[0].body.balanceVersion, 0);
    assert.equal(log[0].body.authToken, '[redacted]');
    assert.equal(log[0].hex, undefined);
    assert.ok(!output.includes('hunter2'), 'a token reached the printed log');

    // A zero-length message is a default message; a type the schema lacks gets 500.
    ack = await client.emit('request', 'GetRankListReq', Buffer.alloc(0));
    assert.equal(ack[0], 1);
    ack = await client.emit('request', 'NoSuchReq', Buffer.alloc(0));
    assert.equal(ack[0], 500);
    assert.match(JSON.parse(ack[1]).context, /NoSuchRes/);

    // Scenario rules: response bodies, error information, raw shapes, use counts.
    await ctl('POST', at('/scenario'), {
      rules: [
        { request: 'LoginReq', match: { authToken: 'hunter2' }, reply: { code: 1, body: { serverName: 'test' } } },
        { request: 'ChatReq', times: 1, reply: { code: 1, body: { } } },
        { request: 'ChatReq', reply: { code: 500, error: { context: 'c', stack: 's' } } },
        { request: 'GetUserInfo', match: { userId: 'u1' }, reply: { code: 1, body: { name: 'Ann' }  } },
        { request: 'GetUserInfo', reply: { args: ['oops'] } },
        { request: 'EnterLobbyReq', reply: { args: [] } },
        { request: 'SwapCardReq', reply: { hold: true, code: 1 } },
        { request: 'EndBattleReq', reply: { code: 1, push: [{ name: 'BattleEndNotify' }] } },
      ],
    });
    assert.equal(wire.decode('LoginRes', (await client.emit('request', 'LoginReq', login))[1]).serverName, 'test');
    assert.equal((await client.emit('request', 'ChatReq', Buffer.alloc(0)))[0], 1);
    assert.deepEqual(await client.emit('request', 'ChatReq', Buffer.alloc(0)), [500, '{"context":"c","stack":"s"}']);
    ack = await client.emit('request', 'GetUserInfo', wire.encode('GetUserInfoReq', { userId: 'u1' }));
    assert.equal(wire.decode('GetUserInfoRes', ack[1]).name, 'Ann');
    assert.deepEqual(await client.emit('request', 'GetUserInfo', Buffer.alloc(0)), ['oops']);
    assert.deepEqual(await client.emit('request', 'EnterLobbyReq', Buffer.alloc(0)), []);

    // Held acks wait for the release; a reply given there replaces the held one.
    const held = client.emit('request', 'SwapCardReq', Buffer.alloc(0));
    await until('the held ack', async () => (await ctl('GET', at('/held'))).length === 1);
    assert.deepEqual(await ctl('POST', at('/release'), { name: 'SwapCardReq', reply: { code: 203 } }), { released: 1 });
    assert.deepEqual(await held, [203]);

    // Pushes after an answer and on command; the echo event returns bytes as they came.
    await client.emit('request', 'EndBattleReq', Buffer.alloc(0));
    assert.deepEqual((await ctl('POST', at('/push'), { name: 'ChatNotify', body: { log: { id: 'u2', msg: 'hi', time: '1700000000000' } } })), { sent: 1 });
    await until('two pushes', () => client.events.length >= 2);
    assert.equal(client.events[0].event, 'notify');
    assert.equal(client.events[0].args[0], 'BattleEndNotify');
    assert.equal(wire.decode('ChatNotify', client.events[1].args[1]).log.msg, 'hi');
    const echoed = await client.emit('echo', 'x', Buffer.from([1, 2, 3]), Buffer.alloc(0));
    assert.deepEqual(echoed, ['x', Buffer.from([1, 2, 3]), Buffer.alloc(0)]);

    // The server pings; the client's pongs are counted.
    await until('pongs', async () => (await ctl('GET', at('/clients')))[0].pongs >= 2);

    // A server-side disconnect sends the namespace's disconnect packet.
    await ctl('POST', at('/disconnect'), {});
    await until('the disconnect packet', () => client.events.some((e) => e.event === 'disconnect'));
    client.close();

    // A dropped transport closes the WebSocket.
    const second = await new BareClient(port).connected;
    assert.deepEqual(await ctl('POST', at('/drop'), {}), { dropped: 1 });
    await until('the closed socket', () => second.closed);

    // Refusing: the port stays open, handshakes fail and are counted; start serves again.
    await ctl('POST', at('/stop'), { mode: 'refuse' });
    await assert.rejects(new BareClient(port).connected, /HTTP 4\d\d/);
    assert.equal((await ctl('GET', at('/log'))).entries.filter((e) => e.kind === 'refused').length, 1);
    await ctl('POST', at('/start'));
    (await new BareClient(port).connected).close();

    // Closed: the port refuses connections; start listens on the same port again.
    await ctl('POST', at('/stop'), { mode: 'close' });
    await assert.rejects(new BareClient(port).connected, /ECONNREFUSED/);
    assert.equal((await ctl('POST', at('/start'))).port, port);
    (await new BareClient(port).connected).close();

    // Control errors are reported, not fatal.
    await assert.rejects(ctl('POST', at('/scenario'), { rules: [{ reply: {} }] }), /no "request"/);
    await assert.rejects(ctl('POST', at('/push'), { name: 'ChatNotify', body: { log: { mgs: 'typo' } } }), /ChatNotify.log has no field mgs/);
    await ctl('DELETE', at(''));
    await assert.rejects(ctl('GET', at('/log')), /no instance/);

    await localBattles(ctl);
    await lockstepBattles(ctl);
    await customBattles(ctl);
    console.log('test server self-test passed');
  } finally {
    server.kill('SIGTERM');
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

module.exports = { BareClient, control, until, sleep };

if (require.main === module) {
  main().catch((e) => {
    console.error(e);
    process.exitCode = 1;
  });
}
