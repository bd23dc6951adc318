// One game server on its own port, with its own scenario, request log and held acknowledgements.
// Tests make one each, so they can run side by side against one server process.
'use strict';

const { Server } = require('socket.io');

const { Wire, redact, hasSecret } = require('./wire');
const { Scenario, ackArgs, defaultReply, pushArgs } = require('./scenario');
const { Accounts } = require('./accounts');
const { createListener } = require('./listener');

const LOG_LIMIT = 10000;         // entries kept; older ones go first
const HEX_LIMIT = 4096;          // request bytes shown in the log up to this size
const PRINT_LIMIT = 2000;        // characters of one printed line
const MAX_HTTP_BUFFER = 64 << 20;  // battle logs and balance documents are large

class GameInstance {
  constructor({ id, wire, port = 0, options = {}, scenario = {}, print = () => {} }) {
    this.id = id;
    this.wire = wire;
    this.port = port;
    this.options = {
      pingInterval: 25000,
      pingTimeout: 20000,
      handshakeDelayMs: 0,   // each new connection waits this long before its handshake is accepted
      namespaceDelayMs: 0,   // and this long before it joins the namespace (the client's connect)
      ...options,
    };
    this.scenario = new Scenario(scenario);
    // Login tests: accounts that answer what no scenario rule takes (lib/accounts.js).
    this.accounts = this.options.accounts
      ? new Accounts(this.options.accounts, { push: (socket, spec) => this.sendPush(socket, spec) })
      : null;
    this.print = print;
    this.log = [];
    this.nextSeq = 1;
    this.held = new Map();       // seq -> { socket, entry, ack, reply }
    this.timers = new Set();
    this.tcp = new Set();
    this.refusing = false;
    this.httpServer = null;
    this.io = null;
    this.pongs = new Map();      // socket id -> pongs received
  }

  // Listens (again) on the instance's port; the first start takes a free one when it is 0.
  async start() {
    this.refusing = false;
    if (this.httpServer) return this.port;
    const httpServer = createListener(this.options.tls, (error) => this.record({ kind: 'tls-refused', error }));
    httpServer.on('connection', (socket) => {
      this.tcp.add(socket);
      socket.on('close', () => this.tcp.delete(socket));
    });
    const io = new Server(httpServer, {
      serveClient: false,
      maxHttpBufferSize: MAX_HTTP_BUFFER,
      pingInterval: this.options.pingInterval,
      pingTimeout: this.options.pingTimeout,
      allowRequest: (req, done) => this.allowRequest(done),
    });
    io.use((socket, next) => this.later(this.options.namespaceDelayMs, next));
    io.on('connection', (socket) => this.onConnection(socket));
    await new Promise((resolve, reject) => {
      httpServer.once('error', reject);
      httpServer.listen(this.port, '127.0.0.1', () => {
        httpServer.off('error', reject);
        resolve();
      });
    });
    this.port = httpServer.address().port;
    this.httpServer = httpServer;
    this.io = io;
    this.record({ kind: 'listening', port: this.port });
    return this.port;
  }

  // Stops serving. "close": the port is closed, so connection attempts are refused by the system.
  // "refuse": the port stays open and every handshake is refused with an HTTP error and logged ("refused"),
  // so tests can count reconnection attempts. Either way every connection is dropped.
  async stop(mode = 'close') {
    if (mode !== 'close' && mode !== 'refuse') throw new Error(`unknown stop mode "${mode}"`);
    if (mode === 'refuse') {
      this.refusing = true;
      this.drop({ mode: 'close' });
      this.record({ kind: 'stopped', mode });
      return;
    }
    await this.closeServer();
    this.record({ kind: 'stopped', mode });
  }

  async close() {
    for (const timer of this.timers) clearTimeout(timer);
    this.timers.clear();
    this.held.clear();
    await this.closeServer();
    // After the sockets, whose leaving the accounts still see.
    this.accounts?.close();
  }

  async closeServer() {
    const { io, httpServer } = this;
    if (!io) return;
    this.io = null;
    this.httpServer = null;
    const closed = new Promise((resolve) => httpServer.close(() => resolve()));
    io.close();
    for (const socket of this.tcp) socket.destroy();
    this.tcp.clear();
    await closed;
  }

  setScenario(spec) {
    this.scenario = new Scenario(spec);
    this.record({ kind: 'scenario', rules: this.scenario.rules.length });
  }

  // Ends the accounts' current season at once, with its end-reward mails.
  endSeason() {
    if (!this.accounts) throw new Error('the instance keeps no accounts');
    return this.accounts.endSeason();
  }

  // New notices: pushed to every logged-in player and sent with the next logins.
  setNotices(notices) {
    if (!this.accounts) throw new Error('the instance keeps no accounts');
    if (!Array.isArray(notices)) throw new Error('"notices" must be a list');
    this.accounts.setNotices(notices);
  }

  setOptions(options) {
    for (const key of ['handshakeDelayMs', 'namespaceDelayMs']) {
      if (options[key] !== undefined) this.options[key] = Number(options[key]) || 0;
    }
  }

  allowRequest(done) {
    if (this.refusing) {
      this.record({ kind: 'refused' });
      done('refused', false);
      return;
    }
    this.record({ kind: 'handshake' });
    this.later(this.options.handshakeDelayMs, () => done(null, true));
  }

  onConnection(socket) {
    this.record({ kind: 'connect', socket: socket.id });
    this.pongs.set(socket.id, 0);
    socket.conn.on('packet', (packet) => {
      if (packet.type === 'pong') this.pongs.set(socket.id, (this.pongs.get(socket.id) ?? 0) + 1);
    });
    socket.on('request', (...args) => this.onRequest(socket, args));
    // Echoes its arguments back through the acknowledgement: a check of the envelope itself.
    socket.on('echo', (...args) => {
      const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
      this.record({ kind: 'echo', socket: socket.id, args: args.map(describeArg) });
      if (ack) ack(...args);
    });
    socket.onAny((event, ...args) => {
      if (event === 'request' || event === 'echo') return;
      this.record({ kind: 'event', socket: socket.id, event, args: args.filter((a) => typeof a !== 'function').map(describeArg) });
    });
    socket.on('disconnect', (reason) => {
      this.record({ kind: 'disconnect', socket: socket.id, reason, pongs: this.pongs.get(socket.id) ?? 0 });
      this.pongs.delete(socket.id);
      this.accounts?.forget(socket);
      for (const [seq, held] of this.held) {
        if (held.socket !== socket) continue;
        held.entry.answer = 'dropped: socket disconnected';
        this.held.delete(seq);
      }
    });
    for (const push of this.scenario.onConnect) this.sendPush(socket, push);
  }

  onRequest(socket, args) {
    const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
    const [name, data] = args;
    const entry = this.record({ kind: 'request', socket: socket.id, name, size: null, body: null });
    let body = null;
    if (typeof name !== 'string') {
      entry.error = 'the message type is no text';
    } else if (!Buffer.isBuffer(data)) {
      entry.error = data === undefined || data === null ? 'no message bytes' : 'the message is no byte array';
    } else {
      entry.size = data.length;
      try {
        body = this.wire.decode(Wire.requestMessage(name), data);
        // Secrets stay in the process: the log shows them redacted, and their bytes not at all.
        // Scenario rules still match the body as it came.
        entry.body = redact(body);
      } catch (e) {
        entry.error = e.message;
      }
      if (data.length <= HEX_LIMIT && !hasSecret(body)) entry.hex = data.toString('hex');
    }
    this.printLine(`request ${JSON.stringify(name)} ${JSON.stringify(entry.body)}${entry.error ? ` (${entry.error})` : ''}`);
    if (typeof name !== 'string') {
      this.answer(socket, entry, ack, { code: 500, error: { context: entry.error, stack: '' } }, String(name));
      return;
    }
    const rule = this.scenario.take(name, body);
    entry.rule = rule ? rule.index : null;
    const reply = rule ? rule.reply
      : (this.accounts?.handle(socket, name, body) ?? this.scenario.default ?? defaultReply(this.wire, name));
    this.answer(socket, entry, ack, reply, name);
  }

  answer(socket, entry, ack, reply, typeName) {
    if (!ack) {
      entry.answer = 'no acknowledgement asked';
      return;
    }
    if (reply.never) {
      entry.answer = 'never';
      return;
    }
    if (reply.hold) {
      entry.answer = 'held';
      this.held.set(entry.seq, { socket, entry, ack, reply, typeName });
      return;
    }
    this.later(reply.delayMs ?? 0, () => this.send(socket, entry, ack, reply, typeName));
  }

  send(socket, entry, ack, reply, typeName) {
    let args;
    try {
      args = ackArgs(this.wire, typeName, reply);
    } catch (e) {
      // A scenario that cannot be encoded is the test's fault: say so to the client as well.
      args = [500, JSON.stringify({ context: `scenario: ${e.message}`, stack: '' })];
    }
    // An answer that carries credentials (a new guest's, a login's binding) shows its size only.
    entry.answer = hasSecret(reply.body ?? null) ? args.map((arg) => (Buffer.isBuffer(arg) ? { bytes: arg.length } : arg)) : args.map(describeArg);
    ack(...args);
    for (const push of reply.push ?? []) this.sendPush(socket, push);
    if (reply.after === 'disconnect') socket.disconnect(false);
    else if (reply.after === 'drop') socket.conn.close();
  }

  // Answers held acknowledgements: the one of request seq, those of a type name, or all. A reply
  // given here replaces the held one.
  release({ seq, name, reply } = {}) {
    let released = 0;
    for (const [key, held] of [...this.held]) {
      if (seq !== undefined && key !== Number(seq)) continue;
      if (name !== undefined && held.typeName !== name) continue;
      this.held.delete(key);
      const { hold, ...stored } = held.reply;
      this.send(held.socket, held.entry, held.ack, reply ?? stored, held.typeName);
      released++;
    }
    return released;
  }

  sockets(id) {
    if (!this.io) return [];
    const all = [...this.io.of('/').sockets.values()];
    return id === undefined ? all : all.filter((socket) => socket.id === id);
  }

  // Built before the targets are looked at, so a bad push is reported even with nobody connected.
  push(spec) {
    const built = pushArgs(this.wire, spec);
    const targets = this.sockets(spec.socket);
    for (const socket of targets) this.emitPush(socket, built);
    return targets.length;
  }

  sendPush(socket, spec) {
    let built;
    try {
      built = pushArgs(this.wire, spec);
    } catch (e) {
      this.record({ kind: 'error', socket: socket.id, error: `push: ${e.message}` });
      return;
    }
    this.emitPush(socket, built);
  }

  emitPush(socket, { event, args }) {
    this.record({ kind: 'push', socket: socket.id, event, args: args.map(describeArg) });
    socket.emit(event, ...args);
  }

  // Ends the transport under the socket, as a lost network would: "close" closes the WebSocket,
  // "destroy" cuts the TCP connection without a closing handshake. The client should reconnect.
  drop({ socket, mode = 'close' } = {}) {
    if (mode !== 'close' && mode !== 'destroy') throw new Error(`unknown drop mode "${mode}"`);
    const targets = this.sockets(socket);
    for (const target of targets) {
      if (mode === 'destroy') target.conn.request.socket.destroy();
      else target.conn.close();
    }
    return targets.length;
  }

  // The server disconnects the socket: the client must not reconnect.
  disconnect({ socket, close = false } = {}) {
    const targets = this.sockets(socket);
    for (const target of targets) target.disconnect(Boolean(close));
    return targets.length;
  }

  clients() {
    return this.sockets().map((socket) => ({
      id: socket.id,
      connected: socket.connected,
      pongs: this.pongs.get(socket.id) ?? 0,
      userId: this.accounts?.sessions.get(socket.id) ?? null,
    }));
  }

  heldList() {
    return [...this.held.values()].map(({ entry, typeName }) => ({ seq: entry.seq, name: typeName, socket: entry.socket }));
  }

  entries(since = 0) {
    return this.log.filter((entry) => entry.seq > since);
  }

  clearLog() {
    this.log = [];
  }

  record(fields) {
    const entry = { seq: this.nextSeq++, time: Date.now(), ...fields };
    this.log.push(entry);
    if (this.log.length > LOG_LIMIT) this.log.splice(0, this.log.length - LOG_LIMIT);
    if (fields.kind !== 'request') this.printLine(JSON.stringify(redact(fields)));
    return entry;
  }

  printLine(text) {
    const line = `[${this.id}] ${text}`;
    this.print(line.length > PRINT_LIMIT ? `${line.slice(0, PRINT_LIMIT)}...` : line);
  }

  later(ms, action) {
    if (!ms) {
      action();
      return;
    }
    const timer = setTimeout(() => {
      this.timers.delete(timer);
      action();
    }, ms);
    this.timers.add(timer);
  }
}

// How an argument shows in the log: bytes as their size and hex, other values as they are.
function describeArg(arg) {
  if (Buffer.isBuffer(arg)) {
    return arg.length <= HEX_LIMIT ? { bytes: arg.length, hex: arg.toString('hex') } : { bytes: arg.length };
  }
  return arg === undefined ? null : arg;
}

module.exports = { GameInstance };
