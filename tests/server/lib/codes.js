// The result codes by name, read from the schema so they cannot drift from what the client knows.
'use strict';

const protobuf = require('protobufjs');
const { DEFAULT_PROTO } = require('./wire');

const Code = Object.freeze({ ...new protobuf.Root().loadSync(DEFAULT_PROTO, { keepCase: true }).lookupEnum('Protocol.ResponseCode').values });

// A refusal: the code, with a context text for the client's error popup where the code alone
// says too little.
function fail(code, context) {
  if (code === undefined) throw new Error('unknown result code');
  return context === undefined ? { code } : { code, error: { context, stack: '' } };
}

module.exports = { Code, fail };
