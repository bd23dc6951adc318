// The HTTP server under an instance: plain, or TLS with a certificate and key that a test made
// (PEM text in the instance's "tls" option), so the client's certificate checks meet a real peer.
'use strict';

const http = require('http');
const https = require('https');

// onRefused(message): a client broke off the TLS handshake (it did not trust the certificate).
function createListener(tls, onRefused) {
  if (!tls) return http.createServer();
  if (typeof tls.cert !== 'string' || typeof tls.key !== 'string') {
    throw new Error('the "tls" option needs "cert" and "key" as PEM text');
  }
  const server = https.createServer({ cert: tls.cert, key: tls.key });
  server.on('tlsClientError', (error, socket) => {
    onRefused(error.message);
    socket.destroy();
  });
  return server;
}

module.exports = { createListener };
