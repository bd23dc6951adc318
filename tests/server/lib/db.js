// The game server's store: one SQLite file (better-sqlite3). Every request runs in one
// transaction (transaction()), so a crash or a thrown error in the middle of a request leaves
// the file as it was before it. The API speaks the wire's shapes (camelCase fields of User, Card,
// Deck, Mail) so the game model maps little.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const Database = require('better-sqlite3');

const SCHEMA_VERSION = 1;

const SCHEMA = `
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  avatar INTEGER NOT NULL DEFAULT 0,
  gold INTEGER NOT NULL DEFAULT 0,
  crystal INTEGER NOT NULL DEFAULT 0,
  coin INTEGER NOT NULL DEFAULT 0,
  main_deck INTEGER NOT NULL DEFAULT 1,
  lp INTEGER NOT NULL DEFAULT 0,
  logins INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL,
  extra TEXT NOT NULL DEFAULT '{}'
);
CREATE INDEX IF NOT EXISTS users_name ON users (name);
CREATE INDEX IF NOT EXISTS users_lp ON users (lp DESC);
CREATE TABLE IF NOT EXISTS binds (
  auth_type INTEGER NOT NULL,
  auth_id TEXT NOT NULL,
  secret TEXT NOT NULL,
  user_id TEXT NOT NULL REFERENCES users (id),
  seq INTEGER NOT NULL,
  PRIMARY KEY (auth_type, auth_id)
);
CREATE INDEX IF NOT EXISTS binds_user ON binds (user_id, seq);
CREATE TABLE IF NOT EXISTS cards (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users (id),
  type INTEGER NOT NULL,
  level INTEGER NOT NULL,
  exp INTEGER NOT NULL DEFAULT 0,
  seq INTEGER NOT NULL,
  UNIQUE (user_id, type)
);
CREATE TABLE IF NOT EXISTS decks (
  user_id TEXT NOT NULL REFERENCES users (id),
  slot INTEGER NOT NULL,
  cards TEXT NOT NULL,
  PRIMARY KEY (user_id, slot)
);
CREATE TABLE IF NOT EXISTS records (
  user_id TEXT NOT NULL REFERENCES users (id),
  kind TEXT NOT NULL,
  data TEXT NOT NULL,
  PRIMARY KEY (user_id, kind)
);
CREATE TABLE IF NOT EXISTS mails (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users (id),
  seq INTEGER NOT NULL,
  data TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS mails_user ON mails (user_id, seq);
CREATE TABLE IF NOT EXISTS friends (
  user_id TEXT NOT NULL REFERENCES users (id),
  friend_id TEXT NOT NULL REFERENCES users (id),
  created INTEGER NOT NULL,
  PRIMARY KEY (user_id, friend_id)
);
CREATE TABLE IF NOT EXISTS invitations (
  from_id TEXT NOT NULL REFERENCES users (id),
  to_id TEXT NOT NULL REFERENCES users (id),
  created INTEGER NOT NULL,
  PRIMARY KEY (from_id, to_id)
);
CREATE TABLE IF NOT EXISTS battle_results (
  battle_id TEXT NOT NULL,
  user_id TEXT NOT NULL REFERENCES users (id),
  type TEXT NOT NULL,
  created INTEGER NOT NULL,
  data TEXT NOT NULL,
  PRIMARY KEY (battle_id, user_id)
);
CREATE TABLE IF NOT EXISTS reports (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  kind TEXT NOT NULL,
  user_id TEXT NOT NULL,
  created INTEGER NOT NULL,
  data TEXT NOT NULL
);
`;

// User fields with a column of their own; the User message's other fields (ad counters, reset
// times, preferred cards...) live in the JSON column "extra".
const USER_COLUMNS = { name: 'name', avatar: 'avatar', gold: 'gold', crystal: 'crystal', coin: 'coin', mainDeck: 'main_deck', lp: 'lp', logins: 'logins', created: 'created' };

function userOf(row) {
  if (!row) return null;
  return {
    ...JSON.parse(row.extra),
    id: row.id,
    name: row.name,
    avatar: row.avatar,
    gold: row.gold,
    crystal: row.crystal,
    coin: row.coin,
    mainDeck: row.main_deck,
    lp: row.lp,
    logins: row.logins,
    created: row.created,
  };
}

const bindOf = (row) => ({ userId: row.user_id, authType: row.auth_type, authId: row.auth_id, secret: row.secret });
const cardOf = (row) => ({ id: row.id, type: row.type, level: row.level, exp: row.exp });

class Db {
  // file: the database file, made when missing; null makes a fresh one in a temporary folder,
  // removed again by close().
  constructor(file = null) {
    if (file) {
      this.file = path.resolve(file);
      this.temporary = null;
    } else {
      this.temporary = fs.mkdtempSync(path.join(os.tmpdir(), 'cardlane-server-'));
      this.file = path.join(this.temporary, 'game.sqlite');
    }
    this.db = new Database(this.file);
    this.statements = new Map();
    this.db.pragma('journal_mode = WAL');
    this.db.pragma('synchronous = NORMAL');
    this.db.pragma('foreign_keys = ON');
    this.db.pragma('busy_timeout = 5000');
    this.db.exec(SCHEMA);
    const version = this.meta('schema');
    if (version === null) this.setMeta('schema', String(SCHEMA_VERSION));
    else if (Number(version) !== SCHEMA_VERSION) throw new Error(`${this.file} has schema ${version}, not ${SCHEMA_VERSION}`);
  }

  close() {
    if (!this.db.open) return;
    this.db.close();
    if (this.temporary) fs.rmSync(this.temporary, { recursive: true, force: true });
  }

  sql(text) {
    let statement = this.statements.get(text);
    if (!statement) {
      statement = this.db.prepare(text);
      this.statements.set(text, statement);
    }
    return statement;
  }

  // Runs fn() in one transaction and returns its value; a throw rolls everything back. Nested
  // calls join the outer transaction.
  transaction(fn) {
    if (this.db.inTransaction) return fn();
    return this.db.transaction(fn).immediate();
  }

  meta(key) {
    return this.sql('SELECT value FROM meta WHERE key = ?').get(key)?.value ?? null;
  }

  setMeta(key, value) {
    this.sql('INSERT INTO meta (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value').run(key, String(value));
  }

  // The next number of a named counter: 1, 2, 3... across restarts.
  nextSerial(name) {
    return this.transaction(() => {
      const next = Number(this.meta(`serial:${name}`) ?? 0) + 1;
      this.setMeta(`serial:${name}`, next);
      return next;
    });
  }

  // ---- Accounts ----

  // fields: the User message's fields plus lp and logins; missing ones take their defaults.
  addUser(fields) {
    const user = { name: fields.id, avatar: 0, gold: 0, crystal: 0, coin: 0, mainDeck: 1, lp: 0, logins: 0, created: Date.now(), ...fields };
    const extra = {};
    for (const [key, value] of Object.entries(user)) {
      if (!(key in USER_COLUMNS) && key !== 'id') extra[key] = value;
    }
    this.sql(`INSERT INTO users (id, name, avatar, gold, crystal, coin, main_deck, lp, logins, created, extra)
              VALUES (@id, @name, @avatar, @gold, @crystal, @coin, @mainDeck, @lp, @logins, @created, @extra)`)
      .run({ ...user, extra: JSON.stringify(extra) });
    return this.user(user.id);
  }

  user(id) {
    return userOf(this.sql('SELECT * FROM users WHERE id = ?').get(String(id)));
  }

  userByName(name) {
    return userOf(this.sql('SELECT * FROM users WHERE name = ? ORDER BY created LIMIT 1').get(String(name)));
  }

  // Every account, the highest league points first (ties: the older account first).
  users() {
    return this.sql('SELECT * FROM users ORDER BY lp DESC, created, id').all().map(userOf);
  }

  // Sets the given fields of a user (any User field, lp, logins); returns the user as it now is.
  updateUser(id, changes) {
    return this.transaction(() => {
      const current = this.sql('SELECT extra FROM users WHERE id = ?').get(String(id));
      if (!current) throw new Error(`no user ${id}`);
      const extra = JSON.parse(current.extra);
      const sets = [];
      const values = { id: String(id) };
      for (const [key, value] of Object.entries(changes)) {
        if (key === 'id') continue;
        if (key in USER_COLUMNS) {
          sets.push(`${USER_COLUMNS[key]} = @${key}`);
          values[key] = value;
        } else if (value === undefined) {
          delete extra[key];
        } else {
          extra[key] = value;
        }
      }
      sets.push('extra = @extra');
      values.extra = JSON.stringify(extra);
      this.sql(`UPDATE users SET ${sets.join(', ')} WHERE id = @id`).run(values);
      return this.user(id);
    });
  }

  // Adds delta to a numeric column (gold, crystal, coin, lp, logins); returns the new value.
  addToUser(id, field, delta) {
    const column = USER_COLUMNS[field];
    if (!column || field === 'name') throw new Error(`${field} is no number of a user`);
    const row = this.sql(`UPDATE users SET ${column} = ${column} + ? WHERE id = ? RETURNING ${column} AS value`).get(delta, String(id));
    if (!row) throw new Error(`no user ${id}`);
    return row.value;
  }

  // [{userId, authType, authId, secret}] in the order they were bound. The secret is whatever
  // the caller stored: the accounts keep a salted hash of the token, never the token.
  binds(userId) {
    return this.sql('SELECT * FROM binds WHERE user_id = ? ORDER BY seq').all(String(userId)).map(bindOf);
  }

  findBind(authType, authId) {
    const row = this.sql('SELECT * FROM binds WHERE auth_type = ? AND auth_id = ?').get(authType, String(authId));
    return row ? bindOf(row) : null;
  }

  addBind({ userId, authType, authId, secret = '' }) {
    this.sql('INSERT INTO binds (auth_type, auth_id, secret, user_id, seq) VALUES (?, ?, ?, ?, ?)')
      .run(authType, String(authId), String(secret), String(userId), this.nextSerial('bind'));
    return { userId, authType, authId, secret };
  }

  // ---- Cards and decks ----

  // The user's cards in the order they were won.
  cards(userId) {
    return this.sql('SELECT * FROM cards WHERE user_id = ? ORDER BY seq').all(String(userId)).map(cardOf);
  }

  card(userId, cardId) {
    const row = this.sql('SELECT * FROM cards WHERE user_id = ? AND id = ?').get(String(userId), String(cardId));
    return row ? cardOf(row) : null;
  }

  cardOfType(userId, type) {
    const row = this.sql('SELECT * FROM cards WHERE user_id = ? AND type = ?').get(String(userId), type);
    return row ? cardOf(row) : null;
  }

  // A new card {type, level, exp}; its id is made from the user's id and the type.
  addCard(userId, { type, level = 1, exp = 0 }) {
    const id = `${userId}-card-${type}`;
    this.sql('INSERT INTO cards (id, user_id, type, level, exp, seq) VALUES (?, ?, ?, ?, ?, ?)')
      .run(id, String(userId), type, level, exp, this.nextSerial('card'));
    return { id, type, level, exp };
  }

  updateCard(userId, cardId, { level, exp }) {
    const result = this.sql('UPDATE cards SET level = coalesce(?, level), exp = coalesce(?, exp) WHERE user_id = ? AND id = ?')
      .run(level ?? null, exp ?? null, String(userId), String(cardId));
    if (result.changes !== 1) throw new Error(`no card ${cardId} of ${userId}`);
    return this.card(userId, cardId);
  }

  // [{slot, cards: [card id...]}] by slot.
  decks(userId) {
    return this.sql('SELECT slot, cards FROM decks WHERE user_id = ? ORDER BY slot').all(String(userId))
      .map((row) => ({ slot: row.slot, cards: JSON.parse(row.cards) }));
  }

  deck(userId, slot) {
    const row = this.sql('SELECT cards FROM decks WHERE user_id = ? AND slot = ?').get(String(userId), slot);
    return row ? { slot, cards: JSON.parse(row.cards) } : null;
  }

  setDeck(userId, slot, cardIds) {
    this.sql('INSERT INTO decks (user_id, slot, cards) VALUES (?, ?, ?) ON CONFLICT (user_id, slot) DO UPDATE SET cards = excluded.cards')
      .run(String(userId), slot, JSON.stringify(cardIds.map(String)));
    return { slot, cards: cardIds.map(String) };
  }

  // ---- Records: one JSON document per user and kind ("total", "daily", "season:3",
  // "missions", "shop", "specialShop", "emotes"...) ----

  record(userId, kind, fallback = null) {
    const row = this.sql('SELECT data FROM records WHERE user_id = ? AND kind = ?').get(String(userId), kind);
    return row ? JSON.parse(row.data) : fallback;
  }

  setRecord(userId, kind, value) {
    this.sql('INSERT INTO records (user_id, kind, data) VALUES (?, ?, ?) ON CONFLICT (user_id, kind) DO UPDATE SET data = excluded.data')
      .run(String(userId), kind, JSON.stringify(value));
    return value;
  }

  // Every user's record of a kind: [{userId, data}].
  recordsOfKind(kind) {
    return this.sql('SELECT user_id, data FROM records WHERE kind = ?').all(kind).map((row) => ({ userId: row.user_id, data: JSON.parse(row.data) }));
  }

  // ---- Mail: the Mail message's fields ----

  // The user's mails, oldest first.
  mails(userId) {
    return this.sql('SELECT data FROM mails WHERE user_id = ? ORDER BY seq').all(String(userId)).map((row) => JSON.parse(row.data));
  }

  mail(userId, mailId) {
    const row = this.sql('SELECT data FROM mails WHERE user_id = ? AND id = ?').get(String(userId), String(mailId));
    return row ? JSON.parse(row.data) : null;
  }

  // Stores a mail; its id is made when it has none. Returns the mail as stored.
  addMail(userId, mail) {
    const seq = this.nextSerial('mail');
    const stored = { ...mail, id: mail.id || `mail-${seq}` };
    this.sql('INSERT INTO mails (id, user_id, seq, data) VALUES (?, ?, ?, ?)').run(stored.id, String(userId), seq, JSON.stringify(stored));
    return stored;
  }

  updateMail(userId, mail) {
    const result = this.sql('UPDATE mails SET data = ? WHERE user_id = ? AND id = ?').run(JSON.stringify(mail), String(userId), String(mail.id));
    if (result.changes !== 1) throw new Error(`no mail ${mail.id} of ${userId}`);
    return mail;
  }

  deleteMail(userId, mailId) {
    return this.sql('DELETE FROM mails WHERE user_id = ? AND id = ?').run(String(userId), String(mailId)).changes === 1;
  }

  // ---- Friends ----

  // [{userId, created}] of a user's friends, the oldest friendship first.
  friends(userId) {
    return this.sql('SELECT friend_id, created FROM friends WHERE user_id = ? ORDER BY created, friend_id').all(String(userId))
      .map((row) => ({ userId: row.friend_id, created: row.created }));
  }

  areFriends(a, b) {
    return Boolean(this.sql('SELECT 1 FROM friends WHERE user_id = ? AND friend_id = ?').get(String(a), String(b)));
  }

  // Friendship goes both ways.
  addFriends(a, b, created = Date.now()) {
    const insert = this.sql('INSERT OR IGNORE INTO friends (user_id, friend_id, created) VALUES (?, ?, ?)');
    this.transaction(() => {
      insert.run(String(a), String(b), created);
      insert.run(String(b), String(a), created);
    });
  }

  removeFriends(a, b) {
    const remove = this.sql('DELETE FROM friends WHERE user_id = ? AND friend_id = ?');
    return this.transaction(() => remove.run(String(a), String(b)).changes + remove.run(String(b), String(a)).changes > 0);
  }

  // Invitations a user received: [{fromId, created}], the oldest first.
  invitationsTo(userId) {
    return this.sql('SELECT from_id, created FROM invitations WHERE to_id = ? ORDER BY created, from_id').all(String(userId))
      .map((row) => ({ fromId: row.from_id, created: row.created }));
  }

  invitation(fromId, toId) {
    const row = this.sql('SELECT created FROM invitations WHERE from_id = ? AND to_id = ?').get(String(fromId), String(toId));
    return row ? { fromId, toId, created: row.created } : null;
  }

  addInvitation(fromId, toId, created = Date.now()) {
    this.sql('INSERT INTO invitations (from_id, to_id, created) VALUES (?, ?, ?)').run(String(fromId), String(toId), created);
  }

  removeInvitation(fromId, toId) {
    return this.sql('DELETE FROM invitations WHERE from_id = ? AND to_id = ?').run(String(fromId), String(toId)).changes === 1;
  }

  // ---- Battle results: one per battle and player, any JSON the battles keep ----

  addBattleResult(battleId, userId, type, data, created = Date.now()) {
    this.sql('INSERT INTO battle_results (battle_id, user_id, type, created, data) VALUES (?, ?, ?, ?, ?)')
      .run(String(battleId), String(userId), String(type), created, JSON.stringify(data));
  }

  battleResult(battleId, userId) {
    const row = this.sql('SELECT data FROM battle_results WHERE battle_id = ? AND user_id = ?').get(String(battleId), String(userId));
    return row ? JSON.parse(row.data) : null;
  }

  // A user's results, the newest first.
  battleResults(userId, type = null) {
    const rows = type === null
      ? this.sql('SELECT battle_id, type, data FROM battle_results WHERE user_id = ? ORDER BY created DESC, rowid DESC').all(String(userId))
      : this.sql('SELECT battle_id, type, data FROM battle_results WHERE user_id = ? AND type = ? ORDER BY created DESC, rowid DESC').all(String(userId), String(type));
    return rows.map((row) => ({ battleId: row.battle_id, type: row.type, ...JSON.parse(row.data) }));
  }

  // ---- Reports (of players, of corrupt battles): kept for a person to read ----

  addReport(kind, userId, data, created = Date.now()) {
    this.sql('INSERT INTO reports (kind, user_id, created, data) VALUES (?, ?, ?, ?)').run(String(kind), String(userId), created, JSON.stringify(data));
  }

  reports(kind) {
    return this.sql('SELECT user_id, created, data FROM reports WHERE kind = ? ORDER BY seq').all(String(kind))
      .map((row) => ({ userId: row.user_id, created: row.created, ...JSON.parse(row.data) }));
  }
}

module.exports = { Db };
