// The control channel: HTTP on loopback, JSON in and out. Tests make game instances, load
// scenarios, push, read the request log, release held acknowledgements, drop transports, disconnect
// sockets and stop and restart listening. See README.md for the routes.
'use strict';

const http = require('http');

const BODY_LIMIT = 16 << 20;

class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

class Control {
  constructor({ instances, createInstance, shutdown }) {
    this.instances = instances;          // Map id -> GameInstance
    this.createInstance = createInstance;
    this.shutdown = shutdown;
    this.server = http.createServer((req, res) => this.handle(req, res));
  }

  listen(port) {
    return new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(port, '127.0.0.1', () => resolve(this.server.address().port));
    });
  }

  close() {
    this.server.closeAllConnections?.();
    return new Promise((resolve) => this.server.close(() => resolve()));
  }

  async handle(req, res) {
    try {
      const url = new URL(req.url, 'http://control');
      const body = await readJson(req);
      const result = await this.route(req.method, url, body);
      send(res, 200, result ?? { ok: true });
    } catch (e) {
      send(res, e.status ?? 400, { error: e.message });
    }
  }

  async route(method, url, body) {
    const parts = url.pathname.split('/').filter(Boolean);
    if (parts.length === 1 && parts[0] === 'ping' && method === 'GET') return { ok: true, pid: process.pid };
    if (parts.length === 1 && parts[0] === 'shutdown' && method === 'POST') {
      setImmediate(() => this.shutdown('shutdown requested'));
      return { ok: true };
    }
    if (parts[0] !== 'instances') throw new HttpError(404, `no route ${method} ${url.pathname}`);
    if (parts.length === 1) {
      if (method === 'GET') return [...this.instances.values()].map((i) => ({ id: i.id, port: i.port }));
      if (method === 'POST') {
        const instance = await this.createInstance({ options: body.options ?? {}, scenario: body.scenario ?? {} });
        return { id: instance.id, port: instance.port };
      }
    }
    const instance = this.instances.get(parts[1]);
    if (!instance) throw new HttpError(404, `no instance ${parts[1]}`);
    const action = `${method} ${parts.slice(2).join('/')}`;
    switch (action) {
      case 'DELETE ':
        this.instances.delete(instance.id);
        await instance.close();
        return { ok: true };
      case 'GET ':
        return { id: instance.id, port: instance.port, options: instance.options };
      case 'POST scenario':
        instance.setScenario(body);
        return { ok: true };
      case 'POST options':
        instance.setOptions(body);
        return { ok: true, options: instance.options };
      case 'POST season/end':
        return instance.endSeason();
      case 'POST notices':
        instance.setNotices(body.notices);
        return { ok: true };
      case 'POST push':
        return { sent: instance.push(body) };
      case 'GET log':
        return { entries: instance.entries(Number(url.searchParams.get('since') ?? 0)), next: instance.nextSeq };
      case 'DELETE log':
        instance.clearLog();
        return { ok: true };
      case 'GET held':
        return instance.heldList();
      case 'POST release':
        return { released: instance.release(body) };
      case 'POST drop':
        return { dropped: instance.drop(body) };
      case 'POST disconnect':
        return { disconnected: instance.disconnect(body) };
      case 'POST stop':
        await instance.stop(body.mode);
        return { ok: true };
      case 'POST start':
        return { ok: true, port: await instance.start() };
      case 'GET clients':
        return instance.clients();
      case 'GET battles':
        return instance.accounts?.battles.describe() ?? [];
      default:
        throw new HttpError(404, `no route ${method} ${url.pathname}`);
    }
  }
}

function readJson(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > BODY_LIMIT) {
        reject(new HttpError(413, 'request body too large'));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => {
      const text = Buffer.concat(chunks).toString('utf8').trim();
      if (!text) return resolve({});
      try {
        const value = JSON.parse(text);
        if (value === null || typeof value !== 'object' || Array.isArray(value)) {
          reject(new HttpError(400, 'the body must be a JSON object'));
          return;
        }
        resolve(value);
      } catch (e) {
        reject(new HttpError(400, `bad JSON: ${e.message}`));
      }
    });
    req.on('error', reject);
  });
}

function send(res, status, value) {
  const text = JSON.stringify(value);
  res.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

module.exports = { Control };
