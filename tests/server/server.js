#!/usr/bin/env node
// The test game server: socket.io 4 on 127.0.0.1, the game's envelope ("request" with an
// acknowledgement, "notify" pushes) over the messages of proto/protocol.proto, answers from
// scenarios, and an HTTP control channel for the tests (README.md).
//
//   node server.js [--port N] [--control-port N] [--port-file PATH] [--scenario FILE]
//                  [--lifetime SECONDS] [--parent-pid PID] [--bot-delay-ms N] [--db FILE] [--quiet]
//   node server.js --daemon --port-file PATH [options]   starts one in the background, returns
//                                                        once it listens
//   node server.js --stop --port-file PATH               stops the one the file names
//
// The port file is JSON: {"host", "port" (the default instance), "control", "pid"}. The server
// exits on its own after --lifetime seconds (default 900) and when the parent process ends.
// --db is the default instance's database file (made when missing); without it, a fresh one in a
// temporary folder.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');

const { Wire, DEFAULT_PROTO } = require('./lib/wire');
const { GameInstance } = require('./lib/instance');
const { Control } = require('./lib/control');

const HOST = '127.0.0.1';
const MAX_INSTANCES = 256;
const DAEMON_WAIT_MS = 15000;
const STOP_WAIT_MS = 5000;

function parseArgs(argv) {
  const args = { port: 0, controlPort: 0, lifetime: 900, proto: DEFAULT_PROTO, quiet: false };
  const value = (i) => {
    if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
    return argv[i + 1];
  };
  const number = (i) => {
    const n = Number(value(i));
    if (!Number.isInteger(n) || n < 0) throw new Error(`${argv[i]} needs a whole number`);
    return n;
  };
  for (let i = 0; i < argv.length; i++) {
    switch (argv[i]) {
      case '--port': args.port = number(i++); break;
      case '--control-port': args.controlPort = number(i++); break;
      case '--port-file': args.portFile = path.resolve(value(i++)); break;
      case '--scenario': args.scenario = path.resolve(value(i++)); break;
      case '--proto': args.proto = path.resolve(value(i++)); break;
      case '--db': args.db = path.resolve(value(i++)); break;
      case '--lifetime': args.lifetime = number(i++); break;
      case '--parent-pid': args.parentPid = number(i++); break;
      case '--bot-delay-ms': args.botDelayMs = number(i++); break;
      case '--quiet': args.quiet = true; break;
      case '--daemon': args.daemon = true; break;
      case '--stop': args.stop = true; break;
      default: throw new Error(`unknown argument ${argv[i]}`);
    }
  }
  if (args.lifetime <= 0) throw new Error('--lifetime must be positive');
  if ((args.daemon || args.stop) && !args.portFile) throw new Error('--daemon and --stop need --port-file');
  return args;
}

function isAlive(pid) {
  try {
    process.kill(pid, 0);
  } catch (e) {
    return e.code === 'EPERM';
  }
  // An exited process that nobody has reaped yet still answers the signal.
  try {
    return !/^\d+ \(.*\) Z/s.test(fs.readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch (e) {
    return true;
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function writeAtomically(file, text) {
  const temporary = `${file}.${process.pid}.tmp`;
  fs.writeFileSync(temporary, text);
  fs.renameSync(temporary, file);
}

function readPortFile(file) {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    return null;
  }
}

async function serve(args) {
  const wire = new Wire(args.proto);
  const scenario = args.scenario ? JSON.parse(fs.readFileSync(args.scenario, 'utf8')) : {};
  const print = args.quiet ? () => {} : (line) => console.log(line);
  const instances = new Map();
  let nextId = 1;
  let ending = false;

  const createInstance = async ({ id, port = 0, options, scenario: spec }) => {
    if (instances.size >= MAX_INSTANCES) throw new Error(`at most ${MAX_INSTANCES} instances`);
    const instance = new GameInstance({ id: id ?? `i${nextId++}`, wire, port, options, scenario: spec, print });
    await instance.start();
    instances.set(instance.id, instance);
    return instance;
  };

  const shutdown = async (why) => {
    if (ending) return;
    ending = true;
    print(`test server: ${why}, exiting`);
    const force = setTimeout(() => process.exit(0), 2000);
    await Promise.allSettled([...instances.values()].map((instance) => instance.close()));
    await control.close();
    if (args.portFile && readPortFile(args.portFile)?.pid === process.pid) fs.rmSync(args.portFile, { force: true });
    clearTimeout(force);
    process.exit(0);
  };

  const control = new Control({ instances, createInstance, shutdown });
  // Local play: with the client's sign-in key in the environment, the default instance keeps
  // accounts whose ID tokens it verifies with that key.
  const key = process.env.CARDLANE_AUTH_KEY;
  // --bot-delay-ms: how long a lone player waits before meeting the bot (scripts, screenshots).
  const battles = args.botDelayMs === undefined ? {} : { botDelayMs: args.botDelayMs };
  const mainOptions = key ? { accounts: { key, battles, db: args.db ?? null } } : {};
  const main = await createInstance({ id: 'default', port: args.port, options: mainOptions, scenario });
  const controlPort = await control.listen(args.controlPort);

  setTimeout(() => shutdown(`lifetime of ${args.lifetime} s over`), args.lifetime * 1000);
  // A server whose parent is gone serves nobody: a crashed test run must not leave it behind.
  const parentPid = args.parentPid ?? process.ppid;
  setInterval(() => {
    if (!isAlive(parentPid) || (args.parentPid === undefined && process.ppid !== parentPid)) shutdown('parent ended');
  }, 500);
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => shutdown(signal));
  // One bad scenario or client must not take the other tests' instances down with it.
  process.on('uncaughtException', (e) => console.error(`test server: ${e.stack ?? e}`));

  const info = { host: HOST, port: main.port, control: controlPort, pid: process.pid };
  if (args.portFile) writeAtomically(args.portFile, `${JSON.stringify(info)}\n`);
  print(`test server: game ${HOST}:${main.port}, control ${HOST}:${controlPort}, pid ${process.pid}`);
}

// Starts a server in the background with its output in PORT_FILE.log, and returns once the port
// file names it. The server watches this launcher's parent (ctest, a shell), not the launcher.
async function daemon(args, argv) {
  fs.rmSync(args.portFile, { force: true });
  const forwarded = argv.filter((arg) => arg !== '--daemon');
  if (args.parentPid === undefined) forwarded.push('--parent-pid', String(process.ppid));
  const out = fs.openSync(`${args.portFile}.log`, 'w');
  const child = spawn(process.execPath, [__filename, ...forwarded], { detached: true, stdio: ['ignore', out, out] });
  fs.closeSync(out);
  let exited = null;
  child.on('exit', (code) => { exited = code ?? 1; });
  const deadline = Date.now() + DAEMON_WAIT_MS;
  while (Date.now() < deadline && exited === null) {
    const info = readPortFile(args.portFile);
    if (info && info.pid === child.pid) {
      child.unref();
      console.log(JSON.stringify(info));
      return 0;
    }
    await sleep(50);
  }
  if (exited === null) child.kill('SIGKILL');
  console.error(`test server did not start (see ${args.portFile}.log)`);
  return 1;
}

// Stops the server a port file names: asks it over the control channel, then kills it.
async function stop(args) {
  const info = readPortFile(args.portFile);
  if (!info) return 0;
  await new Promise((resolve) => {
    const req = http.request({ host: HOST, port: info.control, path: '/shutdown', method: 'POST', timeout: 1000 }, (res) => {
      res.resume();
      res.on('end', resolve);
    });
    req.on('error', resolve);
    req.on('timeout', () => req.destroy());
    req.end();
  });
  const deadline = Date.now() + STOP_WAIT_MS;
  while (Date.now() < deadline && isAlive(info.pid)) await sleep(50);
  if (isAlive(info.pid)) process.kill(info.pid, 'SIGKILL');
  fs.rmSync(args.portFile, { force: true });
  return 0;
}

async function main() {
  const argv = process.argv.slice(2);
  let args;
  try {
    args = parseArgs(argv);
  } catch (e) {
    console.error(`server.js: ${e.message}`);
    return 2;
  }
  if (args.daemon) return daemon(args, argv);
  if (args.stop) return stop(args);
  await serve(args);
  return null;  // keeps running
}

main().then((code) => {
  if (code !== null) process.exit(code);
}, (e) => {
  console.error(`server.js: ${e.stack ?? e}`);
  process.exit(1);
});
