// Game accounts for login tests: the server side of account creation, login and binding, with
// the ID tokens of the client's local sign-in backend verified as HS256 JWTs under the test's key.
//
// Enabled per instance with the option
//   "accounts": { "key": "<signing key>",          the key both sides were given by the test
//                 "balanceData": "<json text>",     sent with every login (optional)
//                 "notices": ["..."],               sent with every login (optional)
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
//                     reply that binding (its owner may be another account), else they are bound
//                     to the socket's account.
//   EnterMainViewReq  needs a logged-in socket (101 NotLogined): season 1, ending in 30 days, with
//                     the account's fresh season record and no mail.
//   ChangeNameReq     needs a logged-in socket (101 NotLogined): the account takes the trimmed name
//                     (a blank one is refused with 500); a new account's name is its id.
//   matchmaking, custom battle, in-battle and battle result requests
//                     need a logged-in socket (101 NotLogined): lib/battles.js. Logins carry the
//                     starter collection, and during a battle its token and the steps so far.
// A token that does not verify is refused with 500 and the reason as context.
'use strict';

const crypto = require('crypto');
const { LocalBattles } = require('./battles');
const { Wire } = require('./wire');

const ISSUER = 'cardlane-local-auth';
const AuthType = { None: 0, Guest: 1, Id: 2, Firebase: 3 };
const Code = { Ok: 1, FireBaseTokenExpired: 11, InvalidPassword: 100, NotLogined: 101, UserNotFound: 300, InternalError: 500 };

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

class Accounts {
  // push(socket, spec) sends a push to one socket.
  constructor({ key, balanceData = '', notices = [], seed = [], battles = {} } = {}, { push = () => {} } = {}) {
    if (typeof key !== 'string' || key.length < 32) throw new Error('"accounts" needs a "key" of at least 32 characters');
    this.key = key;
    this.balanceData = String(balanceData);
    this.notices = notices.map(String);
    this.users = new Map();    // user id -> { id, binds: [...], logins }
    this.sessions = new Map(); // socket id -> user id
    this.sockets = new Map();  // socket id -> logged-in socket
    this.push = push;
    this.serial = 0;
    this.battles = new LocalBattles(this.balanceData, {
      notify: (userId, spec) => this.notify(userId, spec),
      user: (id) => this.users.get(id) ?? null,
      findOnline: (name) => this.findOnline(name),
    }, battles);
    for (const user of seed) this.addUser(user.userId, user.binds ?? []);
  }

  addUser(id, binds) {
    const user = { id, binds: binds.map((b) => ({ userId: id, authType: b.authType, authId: b.authId, authToken: b.authToken ?? '' })), logins: 0, lp: 0, name: id, crystal: 100, coin: 5 };
    this.users.set(id, user);
    return user;
  }

  findBind(authType, authId) {
    for (const user of this.users.values()) {
      const bind = user.binds.find((b) => b.authType === authType && b.authId === authId);
      if (bind) return { user, bind };
    }
    return null;
  }

  // The reply to a request, or null when the accounts do not answer this type.
  handle(socket, typeName, body) {
    if (body === null) return null;
    // Some types go out without their "Req" ending ("GetBattleResult").
    const name = Wire.requestMessage(typeName);
    try {
      switch (name) {
        case 'CreateAccountReq': return this.create(body);
        case 'LoginReq': return this.login(socket, body);
        case 'BindAccountReq': return this.bind(socket, body);
        case 'EnterMainViewReq': return this.enterMainView(socket);
        case 'ChangeNameReq': return this.changeName(socket, body);
        default: {
          if (!LocalBattles.handles(name)) return null;
          const user = this.loggedIn(socket);
          return user ? this.battles.handle(user, name, body) : { code: Code.NotLogined };
        }
      }
    } catch (e) {
      if (!(e instanceof TokenError)) throw e;
      return e.expired ? { code: Code.FireBaseTokenExpired } : { code: Code.InternalError, error: { context: e.message, stack: '' } };
    }
  }

  verify(body) {
    const claims = verifyToken(body.authToken, this.key, Math.floor(Date.now() / 1000));
    if (claims.sub !== body.authId) throw new TokenError('the ID token belongs to another identity');
  }

  create(body) {
    this.serial += 1;
    const id = `user-${this.serial}`;
    if (body.authType === AuthType.Firebase) {
      this.verify(body);
      if (!this.findBind(AuthType.Firebase, body.authId)) {
        this.addUser(id, [{ authType: AuthType.Firebase, authId: body.authId, authToken: body.authToken }]);
      }
      return { code: Code.Ok, body: { authType: AuthType.Firebase, authId: body.authId, authToken: body.authToken } };
    }
    const guest = { authType: AuthType.Guest, authId: `guest-${this.serial}`, authToken: crypto.randomBytes(16).toString('hex') };
    this.addUser(id, [guest]);
    return { code: Code.Ok, body: guest };
  }

  login(socket, body) {
    if (body.authType === AuthType.Firebase) this.verify(body);
    const found = this.findBind(body.authType, body.authId);
    if (!found) return { code: Code.UserNotFound };
    if (body.authType !== AuthType.Firebase && found.bind.authToken !== body.authToken) return { code: Code.InvalidPassword };
    const { user } = found;
    user.logins += 1;
    this.sessions.set(socket.id, user.id);
    this.sockets.set(socket.id, socket);
    const { battleToken = '', steps = [] } = this.battles.rejoin(user);
    return {
      code: Code.Ok,
      body: {
        loginData: this.loginData(user),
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

  loginData(user) {
    const { mainDeck, cards, decks } = this.battles.collection(user);
    return {
      // A new player shows as their first hero in the lobby.
      user: { id: user.id, name: user.name, avatar: cards[0]?.type ?? 0, gold: 1000, crystal: user.crystal, coin: user.coin, mainDeck },
      cards,
      decks,
      accountBinds: user.binds,
      totalRecord: { loginCount: user.logins },
      dailyRecord: { loginCount: user.logins },
    };
  }

  // The account of a logged-in socket, or null.
  loggedIn(socket) {
    const userId = this.sessions.get(socket.id);
    return userId === undefined ? null : this.users.get(userId) ?? null;
  }

  changeName(socket, body) {
    const user = this.loggedIn(socket);
    if (!user) return { code: Code.NotLogined };
    const name = String(body.name ?? '').trim();
    if (!name) return { code: Code.InternalError, error: { context: 'the name is blank', stack: '' } };
    user.name = name;
    return { code: Code.Ok, body: { name, crystal: user.crystal } };
  }

  bind(socket, body) {
    const user = this.loggedIn(socket);
    if (!user) return { code: Code.NotLogined };
    const found = this.findBind(body.authType, body.authId);
    if (found) return { code: Code.Ok, body: { accountBind: found.bind } };
    const bind = { userId: user.id, authType: body.authType, authId: body.authId, authToken: body.authToken };
    user.binds.push(bind);
    return { code: Code.Ok, body: { accountBind: bind } };
  }

  enterMainView(socket) {
    const user = this.loggedIn(socket);
    if (!user) return { code: Code.NotLogined };
    const userId = user.id;
    const now = Date.now();
    return {
      code: Code.Ok,
      body: {
        season: 1,
        seasonEndTime: String(now + 30 * 24 * 3600 * 1000),
        record: { userId, season: 1 },
        unreadMails: 0,
        time: String(now),
      },
    };
  }

  forget(socket) {
    const user = this.loggedIn(socket);
    this.sessions.delete(socket.id);
    this.sockets.delete(socket.id);
    if (user && !this.socketsOf(user.id).length) this.battles.disconnected(user);
  }

  socketsOf(userId) {
    return [...this.sockets.values()].filter((socket) => this.sessions.get(socket.id) === userId);
  }

  // Pushes to every socket of the user once the answer being made has gone out.
  notify(userId, spec) {
    setImmediate(() => {
      for (const socket of this.socketsOf(userId)) this.push(socket, spec);
    });
  }

  // The logged-in account of that name, or null.
  findOnline(name) {
    for (const userId of new Set(this.sessions.values())) {
      const user = this.users.get(userId);
      if (user && user.name === name) return user;
    }
    return null;
  }

  close() {
    this.battles.close();
  }
}

module.exports = { Accounts, verifyToken, TokenError };
