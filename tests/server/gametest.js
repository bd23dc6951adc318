// Checks the test server's game model and its database with the bare client of selftest.js: what
// a player's requests change, what they refuse, and what survives a restart or a crash.
//
//   node gametest.js
'use strict';

const assert = require('assert/strict');
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Db } = require('./lib/db');
const { Wire } = require('./lib/wire');
const { BareClient, control, until } = require('./selftest');

const wire = new Wire();
const KEY = 'gametest-signing-key-0123456789abcdef';
const Guest = 1;
const Id = 2;

// A server process of its own; the default instance keeps accounts in dbFile.
async function startServer(dir, dbFile) {
  const portFile = path.join(dir, `server-${Date.now()}.json`);
  const args = [path.join(__dirname, 'server.js'), '--port-file', portFile, '--lifetime', '60', '--quiet'];
  if (dbFile) args.push('--db', dbFile);
  const child = spawn(process.execPath, args, { stdio: ['ignore', 'inherit', 'inherit'], env: { ...process.env, CARDLANE_AUTH_KEY: KEY } });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  const info = await until('the port file', () => fs.existsSync(portFile) && JSON.parse(fs.readFileSync(portFile, 'utf8')), 20000);
  return {
    info,
    ctl: Object.assign((method, route, body) => control(info.control, method, route, body), { port: info.control }),
    kill: async (signal = 'SIGTERM') => {
      child.kill(signal);
      await exited;
    },
  };
}

// A connected player: request(name, body) resolves with {code, body} (the decoded response when Ok).
async function player(port) {
  const client = await new BareClient(port).connected;
  client.request = async (name, body = {}) => {
    const payload = Buffer.isBuffer(body) ? body : wire.encode(Wire.requestMessage(name), body);
    const [code, bytes] = await client.emit('request', name, payload);
    return { code, body: code === 1 ? wire.decode(Wire.responseMessage(name), bytes) : bytes };
  };
  client.pushes = (name) => client.events.filter((e) => e.args[0] === name).map((e) => wire.decode(name, e.args[1]));
  return client;
}

async function newGuest(port) {
  const client = await player(port);
  const credentials = (await client.request('CreateAccountReq', { authType: Guest })).body;
  const login = await client.request('LoginReq', credentials);
  assert.equal(login.code, 1);
  client.credentials = credentials;
  client.login = login.body;
  client.id = login.body.loginData.user.id;
  // What a refused request must leave alone, as the next login shows it.
  client.state = async () => {
    const { loginData } = (await client.request('LoginReq', credentials)).body;
    const { gold, crystal, coin, mainDeck, preferredCards } = loginData.user;
    return { gold, crystal, coin, mainDeck, preferredCards, cards: loginData.cards, decks: loginData.decks, shop: loginData.shopProducts, seasons: loginData.seasons, missions: [loginData.dailyMissionRecords, loginData.normalMissionRecords] };
  };
  // Each case: [request name, body, result code]; a refusal must change nothing.
  client.expectCodes = async (cases) => {
    for (const [name, body, code] of cases) {
      const before = code === 1 ? null : await client.state();
      const reply = await client.request(name, body);
      assert.equal(reply.code, code, `${name} ${JSON.stringify(body)}`);
      if (before) assert.deepEqual(await client.state(), before, `${name} ${JSON.stringify(body)} changed the account`);
    }
  };
  return client;
}

// A game instance of its own with its database at dbFile, which the test may also open to set
// up what no request can (a card's experience, a season's trophies, an old mail).
async function gameInstance(ctl, dbFile) {
  const { id, port } = await ctl('POST', '/instances', { options: { accounts: { key: KEY, db: dbFile } } });
  return { id, port, controlPort: ctl.port, edit: (fn) => { const db = new Db(dbFile); try { return fn(db); } finally { db.close(); } } };
}

// Accounts and what they own outlive the server process, even one that is killed; no secret is
// kept in the clear, and credentials of another account must prove themselves.
async function persistence(dir) {
  const dbFile = path.join(dir, 'game.sqlite');
  let server = await startServer(dir, dbFile);
  let ann = await newGuest(server.info.port);
  assert.equal((await ann.request('ChangeNameReq', { name: 'Ann' })).code, 1);
  assert.equal((await ann.request('BindAccountReq', { authType: Id, authId: 'ann', authToken: 'ann-password' })).code, 1);
  const annId = ann.login.loginData.user.id;
  const cards = ann.login.loginData.cards;
  const log = JSON.stringify(await server.ctl('GET', '/instances/default/log'));
  for (const secret of [ann.credentials.authToken, 'ann-password']) {
    assert.ok(!log.includes(secret) && !log.includes(Buffer.from(secret).toString('hex')), 'the request log holds a secret');
  }
  ann.close();
  await server.kill('SIGKILL');

  const stored = fs.readFileSync(dbFile).toString('latin1') + (fs.existsSync(`${dbFile}-wal`) ? fs.readFileSync(`${dbFile}-wal`).toString('latin1') : '');
  assert.ok(stored.includes('Ann'), 'the account is in the file');
  for (const secret of [ann.credentials.authToken, 'ann-password']) assert.ok(!stored.includes(secret), 'a secret is stored in the clear');

  server = await startServer(dir, dbFile);
  const again = await player(server.info.port);
  const login = await again.request('LoginReq', ann.credentials);
  assert.equal(login.code, 1);
  const { user, accountBinds } = login.body.loginData;
  assert.deepEqual([user.id, user.name, login.body.isNew], [annId, 'Ann', false]);
  assert.deepEqual(login.body.loginData.cards, cards);
  // The binding logged in with goes first, with its token: the client logs in with it next time.
  assert.deepEqual(accountBinds.map((b) => [b.authType, b.authId, b.authToken]), [[Guest, ann.credentials.authId, ann.credentials.authToken], [Id, 'ann', '']]);
  assert.equal((await again.request('LoginReq', { authType: Id, authId: 'ann', authToken: 'wrong' })).code, 100);

  const bob = await newGuest(server.info.port);
  const cases = [
    { token: 'wrong', code: 100 },
    { token: 'ann-password', code: 1, bind: { userId: annId, authType: Id, authId: 'ann', authToken: 'ann-password' } },
  ];
  for (const { token, code, bind } of cases) {
    const reply = await bob.request('BindAccountReq', { authType: Id, authId: 'ann', authToken: token });
    assert.equal(reply.code, code, token);
    if (bind) assert.deepEqual(reply.body.accountBind, bind);
  }
  again.close();
  bob.close();
  await server.kill();
}

// A process that dies inside a transaction leaves the file as it was before it.
function crashInTransaction(dir) {
  const dbFile = path.join(dir, 'crash.sqlite');
  const { Db } = require('./lib/db');
  const db = new Db(dbFile);
  db.addUser({ id: 'u', gold: 500 });
  db.close();
  const script = `
    const { Db } = require(${JSON.stringify(path.join(__dirname, 'lib', 'db'))});
    const db = new Db(${JSON.stringify(dbFile)});
    db.transaction(() => {
      db.addToUser('u', 'gold', -300);
      db.addCard('u', { type: 7 });
      process.kill(process.pid, 'SIGKILL');
    });`;
  const run = spawnSync(process.execPath, ['-e', script]);
  assert.equal(run.signal, 'SIGKILL');
  const after = new Db(dbFile);
  assert.equal(after.user('u').gold, 500);
  assert.deepEqual(after.cards('u'), []);
  after.close();
}

const balance = JSON.parse(fs.readFileSync(path.join(__dirname, '..', '..', 'data', 'balance', 'balanceData.json'), 'utf8'));
const Resource = { Gold: 1, Coin: 2, Crystal: 3, Card: 4 };

// A new account: the balance's starting cards in every deck, its purse and a welcome mail; boxes
// paid or watched, drawn from the cards the player's league unlocks, counted in the records.
async function collectionAndBoxes(game) {
  const ann = await newGuest(game.port);
  const { user, cards, decks, dailyRecord, totalRecord } = ann.login.loginData;
  assert.deepEqual(cards.map((c) => c.type), balance.common.startingCards);
  assert.deepEqual(decks.map((d) => [d.slot, d.cards]), [1, 2, 3].map((slot) => [slot, cards.map((c) => c.id)]));
  assert.deepEqual([user.gold, user.crystal, user.coin, user.mainDeck], [balance.common.initialGold, balance.common.initialCrystal, balance.common.initialCoin, 1]);
  assert.deepEqual([dailyRecord.loginCount, totalRecord.loginCount], [1, 1]);

  const box = balance.lootBoxes[0];
  await ann.expectCodes([['OpenLootBoxReq', { type: 'Normal10WithPay' }, 202]]);
  game.edit((db) => db.updateUser(ann.id, { gold: 5000 }));
  const open = await ann.request('OpenLootBoxReq', { type: 'Normal10WithPay' });
  assert.equal(open.code, 1);
  const gold = open.body.rewards.find((r) => r.category === Resource.Gold).point;
  assert.ok(gold >= box.goldMin * 10 && gold <= box.goldMax * 10, `box gold ${gold}`);
  assert.equal(open.body.gold, 5000 - box.price * 10 + gold);
  assert.equal(open.body.totalRecord.normalLootBoxOpenCount, 10);
  const drawn = open.body.rewards.filter((r) => r.category === Resource.Card);
  assert.ok(drawn.length > 0);
  const unlocked = new Set(balance.cards.filter((c) => !c.hidden && c.category === 1 && c.unlockTier === 0).map((c) => c.type));
  for (const reward of drawn) {
    assert.ok(unlocked.has(reward.cardType), `card ${reward.cardType} is beyond the league`);
    const card = open.body.updatedCards.find((c) => c.type === reward.cardType);
    const before = cards.find((c) => c.type === reward.cardType);
    assert.equal(card.exp, (before?.exp ?? 0) + reward.cardExp, `experience of ${reward.cardType}`);
  }

  // Three advertisement boxes a day, then none; unknown kinds and an empty purse are refused.
  for (let i = 1; i <= balance.ad.dailyNormalLootBoxViewCount; i++) {
    const ad = await ann.request('OpenLootBoxReq', { type: 'Normal1WithAd' });
    assert.deepEqual([ad.code, ad.body.normalLootBoxAdViewCount, ad.body.gold >= open.body.gold], [1, i, true]);
  }
  await ann.expectCodes([
    ['OpenLootBoxReq', { type: 'Normal1WithAd' }, 212],
    ['OpenLootBoxReq', Buffer.from([0x08, 0x05]), 117],  // a kind the schema does not name
    ['OpenLootBoxReq', { type: 'Premium1WithPay' }, 201],
  ]);
  game.edit((db) => db.updateUser(ann.id, { crystal: 1000 }));
  const premium = await ann.request('OpenLootBoxReq', { type: 'Premium1WithPay' });
  assert.deepEqual([premium.code, premium.body.crystal, premium.body.totalRecord.premiumLootBoxOpenCount], [1, 1000 - balance.lootBoxes[1].price, 1]);
  ann.close();
}

// Level-ups take the table's experience and gold; decks take owned cards only.
async function cardsAndDecks(game) {
  const ann = await newGuest(game.port);
  const [first, second] = ann.login.loginData.cards;
  const step = balance.t1CardLevels[0];
  await ann.expectCodes([
    ['UpgradeCardReq', { carId: first.id }, 211],
    ['UpgradeCardReq', { carId: 'no-such-card' }, 309],
  ]);
  game.edit((db) => {
    db.updateCard(ann.id, first.id, { exp: step.exp + 1 });
    db.updateCard(ann.id, second.id, { level: balance.t1CardLevels.length + 1 });
    db.updateUser(ann.id, { gold: step.cost - 1 });
  });
  await ann.expectCodes([
    ['UpgradeCardReq', { carId: first.id }, 202],
    ['UpgradeCardReq', { carId: second.id }, 120],
  ]);
  game.edit((db) => db.updateUser(ann.id, { gold: step.cost + 7 }));
  const up = await ann.request('UpgradeCardReq', { carId: first.id });
  assert.equal(up.code, 1);
  assert.deepEqual([up.body.gold, up.body.card.level, up.body.card.exp, up.body.totalRecord.levelUpCount], [7, 2, 1, 1]);

  // A card outside the decks: a new one, as a box or a reward brings it.
  const extra = game.edit((db) => db.addCard(ann.id, { type: 2003 }));
  const deck = ann.login.loginData.decks[1];
  await ann.expectCodes([
    ['SwapCardReq', { slot: 2, addId: 'no-such-card', removeId: deck.cards[0] }, 309],
    ['SwapCardReq', { slot: 2, addId: deck.cards[1], removeId: deck.cards[0] }, 123],
    ['SwapCardReq', { slot: 2, addId: extra.id, removeId: 'not-in-deck' }, 122],
    ['SwapCardReq', { slot: 7, addId: extra.id, removeId: deck.cards[0] }, 303],
    ['ChangeMainDeckReq', { slot: 7 }, 303],
    ['SetPreferredCardsReq', { cards: [9001] }, 309],
    ['SetPreferredCardsReq', { cards: [1001, 1002, 1003, 1004] }, 500],
  ]);
  const swap = await ann.request('SwapCardReq', { slot: 2, addId: extra.id, removeId: deck.cards[3] });
  assert.deepEqual(swap.body, { deck: { slot: 2, cards: deck.cards.map((id, i) => (i === 3 ? extra.id : id)) }, addId: extra.id });
  assert.equal((await ann.request('ChangeMainDeckReq', { slot: 2 })).body.slot, 2);
  assert.deepEqual((await ann.request('SetPreferredCards', { cards: [2003, 1001] })).body.cards, [2003, 1001]);
  const state = await ann.state();
  assert.deepEqual([state.mainDeck, state.decks[1].cards[3], state.preferredCards], [2, extra.id, [2003, 1001]]);
  ann.close();
}

// Catalogue products verified, then bought once their price is there; stocks and the daily gift
// run out; the special shop's offers, its paid and watched refreshes.
async function shops(game) {
  const ann = await newGuest(game.port);
  const small = balance.shop.products.find((p) => p.id === 'gold_small');
  const { gold, crystal } = ann.login.loginData.user;
  assert.equal((await ann.request('VerifyShopProductReq', { productId: 'gold_small' })).code, 1);
  const bought = await ann.request('PurchaseShopProductReq', { productId: 'gold_small' });
  assert.deepEqual([bought.body.gold, bought.body.crystal, bought.body.shopProduct], [gold + 1000, crystal - small.price, { productId: 'gold_small', purchaseCount: 1 }]);
  assert.deepEqual(bought.body.resources.map((r) => [r.category, r.point]), [[Resource.Gold, 1000]]);
  assert.equal((await ann.request('PurchaseShopProductReq', { productId: 'gold_daily_free' })).code, 1);
  await ann.expectCodes([
    ['VerifyShopProductReq', { productId: 'gold_small' }, 201],
    ['PurchaseShopProductReq', { productId: 'gold_small' }, 201],
    ['PurchaseShopProductReq', { productId: 'gold_daily_free' }, 214],
    ['VerifyShopProductReq', { productId: 'no-such-product' }, 500],
  ]);

  // Goods shipped by mail arrive as a mail, told at once.
  const pack = await ann.request('PurchaseShopProductReq', { productId: 'starter_pack' });
  assert.deepEqual([pack.code, pack.body.resources], [1, []]);
  await until('the shipped mail', () => ann.pushes('MailNotify').length === 1);
  const shipped = ann.pushes('MailNotify')[0].mail;
  assert.deepEqual(shipped.attachments.map((a) => [a.category, a.point, a.cardType]), balance.shop.products.find((p) => p.id === 'starter_pack').resources.map((r) => [r.category, r.point, r.cardType]));
  assert.ok((await ann.request('GetMailListReq')).body.mails.some((m) => m.id === shipped.id));
  await ann.expectCodes([['PurchaseShopProductReq', { productId: 'starter_pack' }, 214]]);

  // The pass opens the premium track of the season record.
  const pass = await ann.request('PurchaseShopProductReq', { productId: 'battle_pass' });
  assert.equal(pass.body.updatedSeasonRecords[0].upgraded, true);
  assert.equal(pass.body.season, pass.body.updatedSeasonRecords[0].season);
  await ann.expectCodes([['VerifyShopProductReq', { productId: 'battle_pass' }, 214]]);

  const list = await ann.request('GetSpecialShopProductListReq');
  const { products } = list.body;
  assert.equal(products.length, balance.shop.specialShopSize);
  assert.equal(new Set(products.map((p) => p.id)).size, products.length);
  assert.deepEqual((await ann.request('GetSpecialShopProductListReq')).body.products, products, 'the offers stay for the day');
  const offer = products.reduce((a, b) => (a.cost <= b.cost ? a : b));
  game.edit((db) => db.updateUser(ann.id, { gold: offer.cost * offer.stock, crystal: balance.shop.specialShopRefreshCost * balance.shop.specialShopMaxRefreshCount }));
  for (let left = offer.stock - 1; left >= 0; left--) {
    assert.equal((await ann.request('VerifySpecialShopProductReq', { productId: offer.id })).code, 1);
    const buy = await ann.request('PurchaseSpecialShopProductReq', { productId: offer.id });
    assert.equal(buy.body.product.stock, left);
    assert.deepEqual(buy.body.rewards.map((r) => [r.cardType, r.cardExp]), [[offer.type, offer.amount]]);
  }
  await ann.expectCodes([
    ['PurchaseSpecialShopProductReq', { productId: offer.id }, 203],
    ['PurchaseSpecialShopProductReq', { productId: 'no-such-offer' }, 500],
  ]);
  for (let i = 1; i <= balance.shop.specialShopMaxRefreshCount; i++) {
    const refresh = await ann.request('RefreshSpecialShopReq');
    assert.deepEqual([refresh.body.refreshCount, refresh.body.products.length], [i, balance.shop.specialShopSize]);
  }
  await ann.expectCodes([['RefreshSpecialShopReq', {}, 209]]);
  for (let i = 1; i <= balance.ad.dailySpecialShopViewCount; i++) {
    assert.equal((await ann.request('WatchSpecialShopAd')).body.adViewCount, i);
  }
  await ann.expectCodes([['WatchSpecialShopAd', {}, 216]]);
  ann.close();
}

// Missions count what the player did and are claimed once; mail is claimed once and expires.
async function missionsAndMail(game) {
  const ann = await newGuest(game.port);
  const login = balance.mission.dailyMissions.find((m) => m.type === 9);
  const claim = await ann.request('CompleteDailyMission', { id: login.id });
  assert.deepEqual([claim.code, claim.body.missionRecord.id, claim.body.gold], [1, login.id, ann.login.loginData.user.gold + login.rewards[0].point]);
  const plays = balance.mission.dailyMissions.find((m) => m.type === 2);
  const boxes = balance.mission.normalMissions.find((m) => m.type === 7);
  await ann.expectCodes([
    ['CompleteDailyMission', { id: login.id }, 116],
    ['CompleteDailyMission', { id: plays.id }, 210],
    ['CompleteDailyMission', { id: 999 }, 500],
    ['CompleteNormalMission', { id: boxes.id }, 210],
    ['CompleteEventMission', { eventId: 1, missionId: 1001 }, 127],
  ]);
  game.edit((db) => db.updateUser(ann.id, { gold: 100000 }));
  for (let i = 0; i < boxes.count; i++) await ann.request('OpenLootBoxReq', { type: 'Normal1WithPay' });
  assert.equal((await ann.request('CompleteNormalMission', { id: boxes.id })).code, 1);
  const running = balance.mission.eventMissions.find((e) => e.endTime > Date.now());
  const premiumBox = running.missions.find((m) => m.type === 8 && m.count === 1);
  await ann.expectCodes([['CompleteEventMission', { eventId: running.id, missionId: premiumBox.id }, 210]]);
  game.edit((db) => db.updateUser(ann.id, { crystal: 1000 }));
  await ann.request('OpenLootBoxReq', { type: 'Premium1WithPay' });
  const event = await ann.request('CompleteEventMission', { eventId: running.id, missionId: premiumBox.id });
  assert.deepEqual([event.body.missionRecord.eventId, event.body.missionRecord.completedMissionIds], [running.id, [premiumBox.id]]);
  await ann.expectCodes([['CompleteEventMission', { eventId: running.id, missionId: premiumBox.id }, 116]]);

  const { mails } = (await ann.request('GetMailListReq')).body;
  assert.equal(mails.length, 1);
  const before = (await ann.state()).crystal;
  const read = await ann.request('ReadMailReq', { mailId: mails[0].id });
  assert.ok(Number(read.body.mail.read) > 0);
  assert.equal(read.body.crystal, before + mails[0].attachments.find((a) => a.category === Resource.Crystal).point);
  game.edit((db) => {
    db.addMail(ann.id, { id: 'old', title: 't', created: 1, expireTime: Date.now() - 1, read: 0, attachments: [{ category: Resource.Gold, point: 5 }] });
    db.addMail(ann.id, { id: 'new-1', title: 't', created: 1, expireTime: Date.now() + 60000, read: 0, attachments: [{ category: Resource.Coin, point: 5 }] });
    db.addMail(ann.id, { id: 'new-2', title: 't', created: 1, expireTime: Date.now() + 60000, read: 0, attachments: [{ category: Resource.Coin, point: 6 }] });
  });
  await ann.expectCodes([
    ['ReadMailReq', { mailId: mails[0].id }, 118],
    ['ReadMailReq', { mailId: 'old' }, 305],
    ['ReadMailReq', { mailId: 'nothing' }, 305],
  ]);
  assert.deepEqual((await ann.request('GetMailListReq')).body.mails.map((m) => [m.id, Number(m.read) > 0]), [[mails[0].id, true], ['new-1', false], ['new-2', false]]);
  const all = await ann.request('ReadAllMail');
  assert.deepEqual([all.body.mails.map((m) => m.id), all.body.coin], [['new-1', 'new-2'], ann.login.loginData.user.coin + 11]);
  assert.deepEqual((await ann.request('ReadAllMail')).body.mails, []);
  ann.close();
}

// The season track: trophies, the pass, one claim each, the current season only.
async function seasonTrack(game) {
  const ann = await newGuest(game.port);
  const { season } = ann.login.loginData.seasons[0];
  const level1 = { season, category: 0, level: 1 };
  await ann.expectCodes([
    ['GetSeasonRewardReq', level1, 205],
    ['GetSeasonRewardReq', { ...level1, season: season - 1 }, 104],
    ['GetSeasonRewardReq', { ...level1, level: 99 }, 500],
  ]);
  game.edit((db) => {
    const record = db.record(ann.id, `season:${season}`) ?? { userId: ann.id, season, tier: 0, trophy: 0, win: 0, lose: 0, endRewardsReceived: false, upgraded: false, rewardsReceived: [] };
    db.setRecord(ann.id, `season:${season}`, { ...record, trophy: 250 });
  });
  const free = await ann.request('GetSeasonRewardReq', level1);
  assert.deepEqual(free.body.record.rewardsReceived.map((r) => [r.category, r.level]), [[0, 1]]);
  assert.equal(free.body.gold, ann.login.loginData.user.gold + 220);
  const card = await ann.request('GetSeasonRewardReq', { ...level1, level: 2 });
  assert.deepEqual(card.body.updatedCards.map((c) => [c.type, c.exp]), [[1003, 3]]);
  await ann.expectCodes([
    ['GetSeasonRewardReq', level1, 106],
    ['GetSeasonRewardReq', { ...level1, category: 1 }, 105],
    ['GetSeasonRewardReq', { ...level1, level: 3 }, 205],
  ]);
  await ann.request('PurchaseShopProductReq', { productId: 'battle_pass' });
  assert.equal((await ann.request('GetSeasonRewardReq', { ...level1, category: 1 })).code, 1);
  ann.close();
}

// The coin charge and the cooperative plays that advertisements buy.
async function charges(game) {
  const ann = await newGuest(game.port);
  const charge = (await ann.request('ChargeCoin')).body;
  assert.equal(charge.chargedCoin, balance.common.maxCoinCharge);
  game.edit((db) => db.updateUser(ann.id, { chargedCoin: 0 }));
  for (let i = 1; i <= balance.ad.dailyCoinChargeViewCount; i++) {
    const ad = (await ann.request('WatchCoinChargeAd')).body;
    assert.deepEqual([ad.coinChargeAdViewCount, ad.chargedCoin, ad.totalRecord.adWatchCount], [i, Math.min(balance.common.maxCoinCharge, i * balance.ad.dailyCoinChargeAmount), i]);
  }
  await ann.expectCodes([['WatchCoinChargeAd', {}, 204], ['WatchCoopPlayCountChargeAd', {}, 108]]);
  game.edit((db) => db.updateUser(ann.id, { coopPlayCount: 5 }));
  for (let i = 1; i <= balance.ad.dailyCoopPlayChargeViewCount; i++) {
    assert.deepEqual((await ann.request('WatchCoopPlayCountChargeAd')).body, { coopPlayCount: 5 - i, coopPlayAdViewCount: i });
  }
  await ann.expectCodes([['WatchCoopPlayCountChargeAd', {}, 207]]);
  ann.close();
}

// Names, avatars, profiles, reports and the rankings of all accounts.
async function profilesAndRanks(game) {
  const ann = await newGuest(game.port);
  const bob = await newGuest(game.port);
  assert.equal((await bob.request('ChangeNameReq', { name: 'Bob' })).code, 1);
  const { maxNameLength } = balance.common;
  await ann.expectCodes([
    ['VerifyUserNameReq', { name: 'B' }, 114],
    ['VerifyUserNameReq', { name: 'x'.repeat(maxNameLength + 1) }, 114],
    ['VerifyUserNameReq', { name: 'A n' }, 113],
    ['VerifyUserNameReq', { name: 'Bob' }, 111],
    ['ChangeAvatarReq', { avatar: 4001 }, 309],
    ['ChangeSelfIntroduction', { msg: 'x'.repeat(balance.common.maxSelfIntroductionLength + 1) }, 112],
    ['GetUserInfo', { userId: 'nobody' }, 300],
    ['ReportUser', { userId: 'nobody', reason: 'USER_REPORT_REASON_CHEAT' }, 300],
  ]);
  assert.deepEqual((await ann.request('ChangeNameReq', { name: '안나' })).body, { name: '안나', crystal: ann.login.loginData.user.crystal });
  // The second change costs crystal and waits for the blocking days.
  await ann.expectCodes([['ChangeNameReq', { name: 'Anna' }, 129]]);
  assert.equal((await ann.request('ChangeAvatarReq', { avatar: 1002 })).body.avatar, 1002);
  assert.equal((await ann.request('ChangeSelfIntroduction', { msg: 'hello' })).body.msg, 'hello');
  assert.equal((await ann.request('ReportUser', { userId: bob.id, reason: 'USER_REPORT_REASON_ABUSE', metaData: 'hi' })).code, 1);
  assert.deepEqual(game.edit((db) => db.reports('user')), [{ userId: ann.id, created: game.edit((db) => db.reports('user'))[0].created, target: bob.id, reason: 'USER_REPORT_REASON_ABUSE', metaData: 'hi' }]);

  game.edit((db) => {
    db.updateUser(ann.id, { lp: 40 });
    db.updateUser(bob.id, { lp: 90 });
  });
  const info = (await bob.request('GetUserInfo', { userId: ann.id })).body;
  assert.deepEqual([info.name, info.lp, info.rank, info.selfIntroduction, info.cards.length], ['안나', 40, 2, 'hello', balance.common.deckSize]);
  const dual = (await ann.request('GetRankListReq', { type: 'Dual' })).body;
  assert.deepEqual(dual.ranks.map((r) => [r.userId, r.lp]), [[bob.id, 90], [ann.id, 40]]);
  assert.deepEqual([dual.myRank, dual.myLp, dual.rankPercentile], [2, 40, 100]);
  const main = (await ann.request('EnterMainViewReq')).body;
  assert.deepEqual([main.lp, main.rank, main.unreadMails], [40, 2, 1]);
  assert.deepEqual((await ann.request('GetRankListReq', { type: 'Coop' })).body.ranks, []);
  ann.close();
  bob.close();
}

// Two players in the lobby see each other come, walk, rename, chat, show emotes and go; friends
// invite by name and answer; notices reach everyone logged in.
async function social(game) {
  const ann = await newGuest(game.port);
  const bob = await newGuest(game.port);
  await ann.request('ChangeNameReq', { name: 'Ann' });
  await ann.request('EnterLobbyReq');
  await until('ann\'s lobby', () => ann.pushes('LobbyEnterNotify').length === 1);
  assert.deepEqual(ann.pushes('LobbyEnterNotify')[0].avatars.map((a) => [a.id, a.socketId, a.name]), [[ann.id, ann.sid, 'Ann']]);
  await bob.request('EnterLobbyReq');
  await until('bob\'s lobby', () => bob.pushes('LobbyEnterNotify').length === 1);
  assert.deepEqual(bob.pushes('LobbyEnterNotify')[0].avatars.map((a) => a.id).sort(), [ann.id, bob.id].sort());
  await until('bob entering', () => ann.pushes('AvatarEnterNotify').length === 1);
  assert.deepEqual([ann.pushes('AvatarEnterNotify')[0].avatar.id, ann.pushes('AvatarEnterNotify')[0].avatar.socketId], [bob.id, bob.sid]);

  await bob.request('MoveAvatarReq', { x: 1.5, y: -2 });
  await bob.request('ChangeNameReq', { name: 'Bob' });
  await bob.request('ChangeAvatarReq', { avatar: 1003 });
  assert.equal((await bob.request('ChatReq', { msg: ' hello ' })).code, 1);
  assert.equal((await bob.request('ChatReq', { msg: 'hello' })).code, 1, 'the same line again is shown once');
  assert.equal((await bob.request('ChatReq', { msg: 'again' })).code, 115);
  assert.equal((await bob.request('ChatReq', { msg: '   ' })).code, 112);
  assert.equal((await bob.request('SendEmoteReq', { type: 1 })).code, 1);
  assert.equal((await bob.request('SendEmoteReq', { type: 5 })).code, 500, 'an emote bob does not own');
  await until('bob\'s line and emote', () => ann.pushes('EmoteNotify').length === 1 && bob.pushes('EmoteNotify').length === 1);
  assert.deepEqual(ann.pushes('AvatarMoveNotify'), [{ id: bob.sid, x: 1.5, y: -2 }]);
  assert.deepEqual(ann.pushes('AvatarNameChangeNotify'), [{ id: bob.id, name: 'Bob' }]);
  assert.deepEqual(ann.pushes('AvatarChangeNotify'), [{ id: bob.id, socketId: bob.sid, avatar: 1003 }]);
  for (const client of [ann, bob]) {
    const lines = client.pushes('ChatNotify').map((n) => [n.log.id, n.log.name, n.log.avatar, n.log.msg]);
    assert.deepEqual(lines, [[bob.id, 'Bob', 1003, 'hello']], 'the line reaches everyone, the sender included');
    assert.deepEqual(client.pushes('EmoteNotify'), [{ userId: bob.id, type: 1 }]);
  }
  assert.equal(bob.pushes('AvatarMoveNotify').length, 0, 'the walker moves by itself');

  // Friends: by name, once; the invited player is told and answers.
  await ann.expectCodes([
    ['SendFriendInvitationReq', { targetName: 'Nobody' }, 300],
    ['SendFriendInvitationReq', { targetName: 'Ann' }, 126],
    ['AcceptFriendInvitationReq', { senderId: bob.id }, 308],
    ['RemoveFriendReq', { friendId: bob.id }, 300],
  ]);
  assert.equal((await ann.request('SendFriendInvitationReq', { targetName: 'Bob' })).code, 1);
  assert.equal((await ann.request('SendFriendInvitationReq', { targetName: 'Bob' })).code, 119);
  await until('the invitation', () => bob.pushes('FriendInvitationNotify').length === 1);
  assert.deepEqual(bob.pushes('FriendInvitationNotify'), [{ userId: ann.id, userName: 'Ann' }]);
  const invitations = (await bob.request('GetFriendInvitationListReq')).body.invitations;
  assert.deepEqual(invitations.map((i) => [i.userId, i.name]), [[ann.id, 'Ann']]);
  assert.deepEqual((await bob.request('AcceptFriendInvitationReq', { senderId: ann.id })).body, { senderId: ann.id });
  await until('the acceptance', () => ann.pushes('FriendInvitationAcceptNotify').length === 1);
  assert.deepEqual((await ann.request('GetFriendListReq')).body.friends.map((f) => [f.userId, f.name, f.avatar]), [[bob.id, 'Bob', 1003]]);
  assert.deepEqual((await bob.request('GetFriendInvitationListReq')).body.invitations, []);
  assert.equal((await bob.request('SendFriendInvitationReq', { targetName: 'Ann' })).code, 119, 'already friends');
  assert.deepEqual((await bob.request('RemoveFriendReq', { friendId: ann.id })).body, { friendId: ann.id });
  assert.deepEqual((await ann.request('GetFriendListReq')).body.friends, []);
  await bob.request('SendFriendInvitationReq', { targetName: 'Ann' });
  assert.deepEqual((await ann.request('RejectFriendInvitationReq', { senderId: bob.id })).body, { senderId: bob.id });
  assert.equal((await ann.request('RejectFriendInvitationReq', { senderId: bob.id })).code, 308);

  await control(game.controlPort, 'POST', `/instances/${game.id}/notices`, { notices: ['maintenance at noon'] });
  await until('the notices', () => ann.pushes('NoticeChangeNotify').length === 1 && bob.pushes('NoticeChangeNotify').length === 1);
  assert.deepEqual((await ann.request('LoginReq', ann.credentials)).body.notices, ['maintenance at noon']);

  bob.close();
  await until('bob leaving', () => ann.pushes('AvatarLeaveNotify').length === 1);
  assert.deepEqual(ann.pushes('AvatarLeaveNotify'), [{ socketId: bob.sid }]);
  ann.close();
}

// A battle's end counts for the records, the season record and the league points.
async function battleRecords(game) {
  const ann = await newGuest(game.port);
  assert.equal((await ann.request('StartMatchmakingReq', { type: 'Dual' })).code, 1);
  await until('the match', () => ann.pushes('MatchingSuccessNotify').length === 1, 10000);
  // A card swapped in comes from the collection, for a card of the battle deck.
  const [first, second] = ann.login.loginData.cards;
  const spare = game.edit((db) => db.addCard(ann.id, { type: 2003 }));
  for (const [outCard, inCard, code] of [[first.type, 2004, 309], [first.type, second.type, 123], [2003, first.type, 122], [first.type, spare.type, 1]]) {
    assert.equal((await ann.request('ReplaceBattleCard', { outCard, inCard })).code, code, `${outCard} for ${inCard}`);
  }
  assert.equal((await ann.request('EndBattleReq', { winTeam: 0 })).code, 1);
  const { loginData } = (await ann.request('LoginReq', ann.credentials)).body;
  const { totalRecord, dailyRecord, seasons, user } = loginData;
  assert.deepEqual([totalRecord.playCount, totalRecord.dualPlayCount, totalRecord.dualWinCount, totalRecord.dualWinStreak], [1, 1, 1, 1]);
  assert.deepEqual([dailyRecord.dualPlayCount, seasons[0].win, seasons[0].lose], [1, 1, 0]);
  const main = (await ann.request('EnterMainViewReq')).body;
  assert.ok(main.lp > 0 && main.lp === (await ann.request('GetRankListReq')).body.myLp, `league points ${main.lp}`);
  // The win's coin came out of the coin charge.
  assert.deepEqual([user.coin, main.chargedCoin], [balance.common.initialCoin + balance.dual.winRewardCoin, balance.common.maxCoinCharge - balance.dual.winRewardCoin]);
  assert.equal(user.id, ann.id);
  ann.close();
}

// Emotes in a battle reach the other player, who is not in the lobby, once.
async function battleEmotes(game) {
  const [ann, bob] = [await newGuest(game.port), await newGuest(game.port)];
  await Promise.all([ann, bob].map((client) => client.request('StartMatchmakingReq', { type: 'Dual' })));
  await until('the match', () => [ann, bob].every((client) => client.pushes('MatchingSuccessNotify').length === 1), 10000);
  assert.equal(ann.pushes('MatchingSuccessNotify')[0].battle.single, false, 'the two meet each other');
  assert.equal((await ann.request('SendEmoteReq', { type: 2 })).code, 1);
  await until('the emote', () => bob.pushes('EmoteNotify').length === 1 && ann.pushes('EmoteNotify').length === 1);
  await new Promise((resolve) => setTimeout(resolve, 100));
  assert.deepEqual([ann.pushes('EmoteNotify'), bob.pushes('EmoteNotify')], [[{ userId: ann.id, type: 2 }], [{ userId: ann.id, type: 2 }]]);
  ann.close();
  bob.close();
}

// A player who leaves a battle before its end learns the result by mail, and the next main view
// says it was applied; the one who stayed gets no such mail.
async function unseenResults(game) {
  const [ann, bob] = [await newGuest(game.port), await newGuest(game.port)];
  await Promise.all([ann, bob].map((client) => client.request('StartMatchmakingReq', { type: 'Dual' })));
  await until('the match', () => [ann, bob].every((client) => client.pushes('MatchingSuccessNotify').length === 1), 10000);
  assert.equal((await bob.request('LeaveBattleReq')).code, 1);
  assert.equal((await ann.request('EndBattleReq', { winTeam: 0 })).code, 1);
  const resultMails = (client) => client.pushes('MailNotify').map((push) => push.mail).filter((mail) => mail.category === 4);
  await until('the result by mail', () => resultMails(bob).length === 1);
  const meta = JSON.parse(resultMails(bob)[0].metaData);
  assert.deepEqual([meta.type, meta.isWin, meta.incLp <= 0, meta.incTrophy, meta.score], ['Dual', false, true, 0, 0]);
  assert.ok(meta.created > 0);
  assert.deepEqual((await bob.request('GetMailListReq')).body.mails.filter((mail) => mail.category === 4).length, 1);
  assert.equal((await bob.request('EnterMainViewReq')).body.appliedBattleResults, 1);
  assert.equal((await bob.request('EnterMainViewReq')).body.appliedBattleResults ?? 0, 0, 'told once');
  assert.deepEqual(resultMails(ann), []);
  assert.equal((await ann.request('EnterMainViewReq')).body.appliedBattleResults ?? 0, 0);
  ann.close();
  bob.close();
}

// Ending a season (a control call) moves the game to the next one and mails each of its players
// the tier's end rewards and those of their rank; a season ends once.
async function seasonEnd(game) {
  const balance = JSON.parse(fs.readFileSync(path.join(__dirname, '../../data/balance/balanceData.json'), 'utf8'));
  const [ann, bob, cid] = [await newGuest(game.port), await newGuest(game.port), await newGuest(game.port)];
  game.edit((db) => db.updateUser(ann.id, { lp: 500 }));
  const { season } = (await ann.request('EnterMainViewReq')).body;
  await bob.request('EnterMainViewReq'); // cid never shows up in the season
  const ended = await control(game.controlPort, 'POST', `/instances/${game.id}/season/end`);
  assert.deepEqual(ended, { ended: season, season: season + 1, mails: 2 });
  const seasonMails = (client) => client.pushes('MailNotify').map((push) => push.mail).filter((mail) => mail.category === 3);
  await until('the end rewards', () => seasonMails(ann).length === 1 && seasonMails(bob).length === 1);
  const data = balance.season.datas.find((entry) => entry.season === season) ?? balance.season.datas[0];
  const tierRewards = data.endRewards.find((entry) => entry.tier === 0).rewards;
  const rankRewards = (rank) => data.endRewardsPerRank.filter((entry) => entry.asRank && rank >= entry.condition.x && rank <= entry.condition.y).flatMap((entry) => entry.rewards);
  for (const [client, rank, rankPercentile] of [[ann, 1, 50], [bob, 2, 100]]) {
    const [mail] = seasonMails(client);
    assert.equal(mail.title, String(season));
    assert.deepEqual(JSON.parse(mail.metaData), { totalRank: 2, rank, tier: 0, rankPercentile });
    assert.deepEqual(mail.attachments.map((r) => [r.category, r.point ?? 0, r.emote ?? 0]),
      [...tierRewards, ...rankRewards(rank)].map((r) => [r.category, r.point, r.emote]), `rank ${rank}`);
  }
  assert.deepEqual(seasonMails(cid), []);
  const main = (await ann.request('EnterMainViewReq')).body;
  assert.equal(main.season, season + 1);
  assert.ok(Number(main.seasonEndTime) > Date.now(), 'the next season is under way');
  // Claimed like any mail; the ended season's record says its rewards went out.
  const before = await ann.state();
  const read = await ann.request('ReadMailReq', { mailId: seasonMails(ann)[0].id });
  assert.equal(read.code, 1);
  const sum = (category) => [...tierRewards, ...rankRewards(1)].filter((r) => r.category === category).reduce((total, r) => total + r.point, 0);
  assert.deepEqual([read.body.gold, read.body.crystal], [before.gold + sum(1), before.crystal + sum(3)]);
  assert.equal(game.edit((db) => db.record(ann.id, `season:${season}`)).endRewardsReceived, true);
  // The next end mails only the players of the season that ends.
  assert.equal((await control(game.controlPort, 'POST', `/instances/${game.id}/season/end`)).mails, 1);
  ann.close();
  bob.close();
  cid.close();
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cardlane-gametest-'));
  try {
    crashInTransaction(dir);
    await persistence(dir);
    const server = await startServer(dir, null);
    try {
      const tests = [collectionAndBoxes, cardsAndDecks, shops, missionsAndMail, seasonTrack, charges, profilesAndRanks, social, battleRecords, battleEmotes, unseenResults, seasonEnd];
      for (const [i, test] of tests.entries()) await test(await gameInstance(server.ctl, path.join(dir, `game-${i}.sqlite`)));
    } finally {
      await server.kill();
    }
    console.log('test server game test passed');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
