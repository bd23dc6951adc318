// Game accounts: the server side of account creation, login and binding, with the ID tokens of
// the client's local sign-in backend verified as HS256 JWTs under the test's key. Accounts live in
// the instance's database (lib/db.js); every request runs in one transaction of it.
//
// Enabled per instance with the option
//   "accounts": { "key": "<signing key>",          the key both sides were given by the test
//                 "balanceData": "<json text>",     sent with every login (optional)
//                 "notices": ["..."],               sent with every login (optional)
//                 "db": "<file>",                   the database (optional; else a fresh one)
//                 "seed": [ { "userId": "u", "binds": [ {"authType": 2, "authId": "a", "authToken": "p"} ] } ] }
// Scenario rules still come first, so a test can refuse a login once and let the accounts answer
// the next. Answers:
//   CreateAccountReq  Firebase: a verified token for that id makes an account bound to it;
//                     Guest: an account with a new guest id and secret. Replies the credentials.
//   LoginReq          the account bound to the credentials: Firebase needs a verified token for
//                     that id (11 FireBaseTokenExpired once it expired), Id the bound password
//                     (100 InvalidPassword), Guest the guest secret; no such account: 300
//                     UserNotFound. isNew is true for the first login of a new account.
//   BindAccountReq    needs a logged-in socket (101 NotLogined); credentials some account holds
//                     reply that binding (its owner may be another account) once they prove it
//                     (100 InvalidPassword), else they are bound to the socket's account.
//   the game's requests (lib/game.js)
//                     need a logged-in socket (101 NotLogined). A new account's name is its id.
//   matchmaking, custom battle, in-battle and battle result requests
//                     need a logged-in socket (101 NotLogined): lib/battles.js, whose results
//                     the game model keeps. Logins carry the account's whole state, and during a
//                     battle its token and the steps so far.
// A token that does not verify is refused with 500 and the reason as context.
'use strict';

const crypto = require('crypto');
const { LocalBattles } = require('./battles');
const { Code } = require('./codes');
const { Db } = require('./db');
const { Game, Refusal } = require('./game');
const { Social } = require('./social');
const { Wire } = require('./wire');

const ISSUER = 'cardlane-local-auth';
const AuthType = { None: 0, Guest: 1, Id: 2, Firebase: 3 };

class TokenError extends Error {
  constructor(message, expired = false) {
    super(message);
    this.expired = expired;
  }
}

// The claims of an ID token signed with key; throws TokenError when it does not verify.
function verifyToken(token, key, nowSeconds) {
  const parts = String(token).split('.');
  if (parts.length !== 3) throw new TokenError('the ID token is no JWT');
  const [header, payload, signature] = parts;
  let head;
  let claims;
  try {
    head = JSON.parse(Buffer.from(header, 'base64url').toString('utf8'));
    claims = JSON.parse(Buffer.from(payload, 'base64url').toString('utf8'));
  } catch (e) {
    throw new TokenError('the ID token does not decode');
  }
  if (head.alg !== 'HS256') throw new TokenError(`the ID token is signed with ${head.alg}, not HS256`);
  const expected = crypto.createHmac('sha256', key).update(`${header}.${payload}`).digest();
  const actual = Buffer.from(signature, 'base64url');
  if (actual.length !== expected.length || !crypto.timingSafeEqual(actual, expected)) {
    throw new TokenError('the ID token signature does not verify');
  }
  if (claims.iss !== ISSUER) throw new TokenError(`the ID token was issued by ${claims.iss}`);
  if (typeof claims.exp !== 'number' || claims.exp <= nowSeconds) throw new TokenError('the ID token expired', true);
  return claims;
}

// Secrets are kept as salted hashes: scrypt for the passwords players choose (Id), one SHA-256
// for the random guest secrets the server makes, which no dictionary guesses. Firebase bindings
// keep nothing, since their ID tokens verify by themselves.
const HASHES = {
  scrypt: (secret, salt, length) => crypto.scryptSync(secret, salt, length),
  sha256: (secret, salt) => crypto.createHash('sha256').update(salt).update(secret).digest(),
};

function hashSecret(authType, secret) {
  if (!secret) return '';
  const kind = authType === AuthType.Guest ? 'sha256' : 'scrypt';
  const salt = crypto.randomBytes(16);
  return `${kind}:${salt.toString('base64')}:${HASHES[kind](String(secret), salt, 32).toString('base64')}`;
}

function secretMatches(stored, secret) {
  const [kind, salt, hash] = String(stored).split(':');
  if (!Object.hasOwn(HASHES, kind)) return stored === '' && !secret;
  const expected = Buffer.from(hash, 'base64');
  const actual = HASHES[kind](String(secret ?? ''), Buffer.from(salt, 'base64'), expected.length);
  return actual.length === expected.length && crypto.timingSafeEqual(actual, expected);
}

class Accounts {
  // push(socket, spec) sends a push to one socket.
  constructor({ key, balanceData = '', notices = null, seed = [], db = null, battles = {} } = {}, { push = () => {} } = {}) {
    if (typeof key !== 'string' || key.length < 32) throw new Error('"accounts" needs a "key" of at least 32 characters');
    this.key = key;
    this.balanceData = String(balanceData);
    this.db = db instanceof Db ? db : new Db(db);
    this.ownsDb = !(db instanceof Db);
    if (notices) this.db.setMeta('notices', JSON.stringify(notices.map(String)));
    this.sessions = new Map(); // socket id -> user id
    this.sockets = new Map();  // socket id -> logged-in socket
    this.pushNow = push;
    this.outbox = null;        // pushes of the request being answered, sent once it is done
    this.game = new Game(this.db, this.balanceData, { notify: (userId, spec) => this.notify(userId, spec) });
    this.battles = new LocalBattles(this.balanceData, {
      notify: (userId, spec) => this.notify(userId, spec),
      user: (id) => this.battleUser(id),
      findOnline: (name) => this.findOnline(name),
      // Results may come from a timer, outside any request: they get a transaction of their own.
      record: (user, result) => this.db.transaction(() => this.game.recordResult(user.id, result)),
      unseen: (user, result) => this.db.transaction(() => this.game.mailBattleResult(user.id, result)),
      records: (user) => this.game.records(user.id),
      deck: (user) => this.game.battleDeck(user.id),
    }, battles);
    this.social = new Social(this.db, this.game, {
      push: (socket, spec) => this.deliver(socket, spec),
      notify: (userId, spec) => this.notify(userId, spec),
      peers: (userId) => this.battles.battleOf(userId)?.others(userId).map((player) => player.userId) ?? [],
      socketsOf: (userId) => this.socketsOf(userId),
    });
    this.db.transaction(() => {
      for (const user of seed) {
        if (!this.db.user(user.userId)) this.addUser(user.userId, user.binds ?? []);
      }
    });
  }

  addUser(id, binds) {
    this.db.addUser({ id, name: id });
    for (const b of binds) this.addBind(id, b);
    this.game.setUpAccount(id);
    return this.db.user(id);
  }

  addBind(userId, { authType, authId, authToken = '' }) {
    this.db.addBind({ userId, authType, authId, secret: authType === AuthType.Firebase ? '' : hashSecret(authType, authToken) });
    return { userId, authType, authId, authToken };
  }

  findBind(authType, authId) {
    const bind = this.db.findBind(authType, authId);
    return bind ? { user: this.db.user(bind.userId), bind } : null;
  }

  // Whether credentials prove a stored binding: a Firebase one by its verified ID token (thrown
  // otherwise), the others by their secret.
  proves(bind, body) {
    if (body.authType === AuthType.Firebase) {
      this.verify(body);
      return true;
    }
    return secretMatches(bind.secret, body.authToken);
  }

  // The reply to a request, or null when the accounts do not answer this type.
  handle(socket, typeName, body) {
    if (body === null) return null;
    // Some types go out without their "Req" ending ("GetBattleResult").
    const name = Wire.requestMessage(typeName);
    // A season that ended since the last request is settled first, in a transaction of its own.
    if (this.game.unsettled()) this.apart(() => this.game.settleSeasons());
    this.outbox = [];
    try {
      const reply = this.db.transaction(() => this.answer(socket, name, body));
      const sent = this.outbox;
      // After the acknowledgement, which the instance sends as this returns.
      if (sent.length) setImmediate(() => sent.forEach(([target, spec]) => this.pushNow(target, spec)));
      return reply;
    } catch (e) {
      if (e instanceof Refusal) return e.reply;
      if (!(e instanceof TokenError)) throw e;
      return e.expired ? { code: Code.FireBaseTokenExpired } : { code: Code.InternalError, error: { context: e.message, stack: '' } };
    } finally {
      this.outbox = null;
    }
  }

  // Work outside any request (a control call) in one transaction; its pushes go once it is committed.
  apart(fn) {
    const outer = this.outbox;
    this.outbox = [];
    try {
      const result = this.db.transaction(fn);
      for (const [target, spec] of this.outbox) this.pushNow(target, spec);
      return result;
    } finally {
      this.outbox = outer;
    }
  }

  // Ends the current season now (see Game.endSeason).
  endSeason() {
    return this.apart(() => this.game.endSeason());
  }

  // A push of the game: held back until the request that made it is committed.
  deliver(socket, spec) {
    if (this.outbox) this.outbox.push([socket, spec]);
    else this.pushNow(socket, spec);
  }

  socketsOf(userId) {
    return [...this.sockets.values()].filter((socket) => this.sessions.get(socket.id) === userId);
  }

  notify(userId, spec) {
    for (const socket of this.socketsOf(userId)) this.deliver(socket, spec);
  }

  get notices() {
    return JSON.parse(this.db.meta('notices') ?? '[]');
  }

  // New notices for everyone logged in, and for the logins to come.
  setNotices(notices) {
    const list = notices.map(String);
    this.db.setMeta('notices', JSON.stringify(list));
    for (const socket of this.sockets.values()) this.deliver(socket, { name: 'NoticeChangeNotify', body: { notices: list } });
  }

  answer(socket, name, body) {
    switch (name) {
      case 'CreateAccountReq': return this.create(body);
      case 'LoginReq': return this.login(socket, body);
      case 'BindAccountReq': return this.bind(socket, body);
      default: {
        if (!Game.handles(name) && !Social.handles(name) && !LocalBattles.handles(name)) return null;
        const user = this.loggedIn(socket);
        if (!user) return { code: Code.NotLogined };
        if (name === 'ReplaceBattleCardReq') this.game.checkReplacement(user.id, body);
        if (LocalBattles.handles(name)) return this.battles.handle(this.battleUser(user.id), name, body);
        if (Social.handles(name)) return this.social.handle(socket, user, name, body);
        const reply = this.game.handle(user, name, body);
        if (name === 'ChangeNameReq') this.social.nameChanged(socket, this.db.user(user.id));
        if (name === 'ChangeAvatarReq') this.social.avatarChanged(socket, this.db.user(user.id));
        return reply;
      }
    }
  }

  verify(body) {
    const claims = verifyToken(body.authToken, this.key, Math.floor(Date.now() / 1000));
    if (claims.sub !== body.authId) throw new TokenError('the ID token belongs to another identity');
  }

  create(body) {
    const serial = this.db.nextSerial('user');
    const id = `user-${serial}`;
    if (body.authType === AuthType.Firebase) {
      this.verify(body);
      if (!this.findBind(AuthType.Firebase, body.authId)) {
        this.addUser(id, [{ authType: AuthType.Firebase, authId: body.authId, authToken: body.authToken }]);
      }
      return { code: Code.Ok, body: { authType: AuthType.Firebase, authId: body.authId, authToken: body.authToken } };
    }
    const guest = { authType: AuthType.Guest, authId: `guest-${serial}`, authToken: crypto.randomBytes(16).toString('hex') };
    this.addUser(id, [guest]);
    return { code: Code.Ok, body: guest };
  }

  login(socket, body) {
    if (body.authType === AuthType.Firebase) this.verify(body);
    const found = this.findBind(body.authType, body.authId);
    if (!found) return { code: Code.UserNotFound };
    if (!this.proves(found.bind, body)) return { code: Code.InvalidPassword };
    this.db.updateUser(found.user.id, { logins: found.user.logins + 1 });
    const user = this.game.countLogin(found.user.id);
    this.sessions.set(socket.id, user.id);
    this.sockets.set(socket.id, socket);
    const { battleToken = '', steps = [] } = this.battles.rejoin(this.battleUser(user.id));
    return {
      code: Code.Ok,
      body: {
        loginData: this.loginData(user, body),
        time: String(Date.now()),
        balanceData: this.balanceData,
        serverName: 'test',
        isNew: user.logins === 1,
        notices: this.notices,
        battleToken,
        steps,
      },
    };
  }

  // The client keeps the first binding's credentials for its next login, and the server keeps no
  // secret it could send back: the binding just logged in with goes first, with the token it came
  // with, and the others without theirs.
  loginBinds(user, credentials) {
    const binds = this.db.binds(user.id).map(({ userId, authType, authId }) => ({ userId, authType, authId, authToken: '' }));
    const used = binds.findIndex((b) => b.authType === credentials.authType && b.authId === credentials.authId);
    if (used < 0) return binds;
    const [first] = binds.splice(used, 1);
    return [{ ...first, authToken: credentials.authToken }, ...binds];
  }

  loginData(user, credentials) {
    return { ...this.game.loginData(user.id), accountBinds: this.loginBinds(user, credentials) };
  }

  // An account as the battles see it: its league tier with it.
  battleUser(id) {
    const user = this.db.user(id);
    return user ? { ...user, tier: this.game.tier(id) } : null;
  }

  // The logged-in account of that name, or null.
  findOnline(name) {
    for (const userId of new Set(this.sessions.values())) {
      const user = this.battleUser(userId);
      if (user && user.name === name) return user;
    }
    return null;
  }

  // The account of a logged-in socket, or null.
  loggedIn(socket) {
    const userId = this.sessions.get(socket.id);
    return userId === undefined ? null : this.db.user(userId);
  }

  bind(socket, body) {
    const user = this.loggedIn(socket);
    if (!user) return { code: Code.NotLogined };
    const found = this.findBind(body.authType, body.authId);
    // Credentials of another account switch the device to it, so they must prove it.
    if (found) {
      if (!this.proves(found.bind, body)) return { code: Code.InvalidPassword };
      return { code: Code.Ok, body: { accountBind: { userId: found.bind.userId, authType: body.authType, authId: body.authId, authToken: body.authToken } } };
    }
    return { code: Code.Ok, body: { accountBind: this.addBind(user.id, body) } };
  }

  forget(socket) {
    if (this.closed) return;
    const user = this.loggedIn(socket);
    this.social.leave(socket);
    this.sessions.delete(socket.id);
    this.sockets.delete(socket.id);
    if (user && !this.socketsOf(user.id).length) this.battles.disconnected(this.battleUser(user.id));
  }

  close() {
    this.closed = true;
    this.battles.close();
    if (this.ownsDb) this.db.close();
  }
}

module.exports = { Accounts, verifyToken, TokenError };
