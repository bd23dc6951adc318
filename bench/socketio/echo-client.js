#!/usr/bin/env node
// The baseline of bench_socketio_roundtrip: the official socket.io client (from the test server's
// lockfile) doing the same sequential acknowledged echoes against the same server.
//
//   node echo-client.js URL BYTES COUNT WARMUP
//
// Prints one JSON line: {"median_us", "p99_us", "count"}.
'use strict';

const path = require('path');

const serverDir = path.join(__dirname, '..', '..', 'tests', 'server');
const { io } = require(require.resolve('socket.io-client', { paths: [serverDir] }));

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function main() {
  const [url, bytesText, countText, warmupText] = process.argv.slice(2);
  const bytes = Number(bytesText);
  const count = Number(countText);
  const warmup = Number(warmupText);
  if (!url || !Number.isInteger(bytes) || !Number.isInteger(count) || !Number.isInteger(warmup) || count <= 0) {
    console.error('usage: echo-client.js URL BYTES COUNT WARMUP');
    process.exit(2);
  }
  const payload = Buffer.alloc(bytes, 7);
  const socket = io(url, { transports: ['websocket'], reconnection: false, timeout: 5000 });
  const samples = [];
  const fail = (why) => {
    console.error(`echo-client: ${why}`);
    process.exit(1);
  };
  const giveUp = setTimeout(() => fail('timed out'), 120000);
  socket.on('connect_error', (e) => fail(`cannot connect: ${e.message}`));

  let done = 0;
  const next = () => {
    const start = process.hrtime.bigint();
    socket.emit('echo', payload, (echoed) => {
      const elapsed = Number(process.hrtime.bigint() - start) / 1000;
      if (!Buffer.isBuffer(echoed) || echoed.length !== bytes) fail('the echo differs from what was sent');
      if (done >= warmup) samples.push(elapsed);
      if (++done < warmup + count) return next();
      clearTimeout(giveUp);
      socket.close();
      samples.sort((a, b) => a - b);
      console.log(JSON.stringify({ median_us: percentile(samples, 0.5), p99_us: percentile(samples, 0.99), count }));
    });
  };
  socket.on('connect', next);
}

main();
