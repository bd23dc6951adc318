// Scenarios: what the test server answers to each request, and the argument forms that let a test
// send any shape of acknowledgement or push, malformed ones included.
//
// A scenario is JSON:
//   { "rules": [ { "request": "LoginReq" | "*", "match": {partial body}, "times": n, "reply": R } ],
//     "default": R,                 answer when no rule matches (else Ok with a default response)
//     "onConnect": [ P, ... ] }     pushes sent to each socket as it connects
// Rules are tried in order; a rule with "times" is used up after that many matches.
//
// A reply R:
//   { "code": 1, "body": {...}, "message": "LoginRes" }   Ok and the response bytes
//   { "code": 500, "error": {"context": "...", "stack": "..."} }   code and error-information JSON
//   { "code": 102 }                                         a code alone
//   { "code": 1, "text": "..." }                            code and any text as second argument
//   { "args": [A, ...] }                                    exactly these acknowledgement arguments
//   plus "hold": true (answered on release), "never": true (never answered), "delayMs": n,
//   "push": [P, ...] (sent after the answer), "after": "disconnect" | "drop".
//
// A push P: { "name": "ChatNotify", "body": {...} } or { "name": ..., "bytes": A }, or raw
// { "event": "notify", "args": [A, ...] }.
//
// An argument A is plain JSON, or { "$hex": "..." } / { "$base64": "..." } (bytes),
// { "$message": "Name", "body": {...} } (a message's bytes), { "$json": value } (its JSON text).
'use strict';

const { Wire } = require('./wire');

class Scenario {
  constructor(spec = {}) {
    if (spec === null || typeof spec !== 'object' || Array.isArray(spec)) {
      throw new Error('a scenario is a JSON object');
    }
    const rules = spec.rules ?? [];
    if (!Array.isArray(rules)) throw new Error('"rules" must be a list');
    this.rules = rules.map((rule, index) => {
      if (typeof rule !== 'object' || rule === null) throw new Error(`rule ${index} is no object`);
      if (typeof rule.request !== 'string') throw new Error(`rule ${index} has no "request" name`);
      if (typeof rule.reply !== 'object' || rule.reply === null) throw new Error(`rule ${index} has no "reply"`);
      return { ...rule, index, used: 0 };
    });
    this.default = spec.default ?? null;
    this.onConnect = spec.onConnect ?? [];
    if (!Array.isArray(this.onConnect)) throw new Error('"onConnect" must be a list');
  }

  // The rule that answers this request (and counts the use), or null.
  take(name, body) {
    for (const rule of this.rules) {
      if (rule.request !== '*' && rule.request !== name) continue;
      if (rule.times !== undefined && rule.used >= rule.times) continue;
      if (rule.match !== undefined && !matches(rule.match, body)) continue;
      rule.used++;
      return rule;
    }
    return null;
  }
}

// Every key of expected is present in actual with a matching value; numbers and their decimal
// text match (64-bit fields read as text).
function matches(expected, actual) {
  if (Array.isArray(expected)) {
    return Array.isArray(actual) && actual.length === expected.length &&
      expected.every((item, i) => matches(item, actual[i]));
  }
  if (expected !== null && typeof expected === 'object') {
    if (actual === null || typeof actual !== 'object') return false;
    return Object.entries(expected).every(([key, value]) => matches(value, actual[key]));
  }
  if (typeof expected === 'number' || typeof actual === 'number') return String(expected) === String(actual);
  return expected === actual;
}

// The wire value of an argument form.
function buildArg(wire, arg) {
  if (Array.isArray(arg)) return arg.map((item) => buildArg(wire, item));
  if (arg === null || typeof arg !== 'object') return arg;
  if ('$hex' in arg) return Buffer.from(String(arg.$hex), 'hex');
  if ('$base64' in arg) return Buffer.from(String(arg.$base64), 'base64');
  if ('$message' in arg) return wire.encode(arg.$message, arg.body ?? {});
  if ('$json' in arg) return JSON.stringify(arg.$json);
  const out = {};
  for (const [key, value] of Object.entries(arg)) out[key] = buildArg(wire, value);
  return out;
}

// The acknowledgement arguments of a reply to a request of this type.
function ackArgs(wire, typeName, reply) {
  if (reply.args !== undefined) {
    if (!Array.isArray(reply.args)) throw new Error('"args" must be a list');
    return reply.args.map((arg) => buildArg(wire, arg));
  }
  const code = reply.code ?? 1;
  if (reply.text !== undefined) return [code, String(reply.text)];
  if (reply.error !== undefined) return [code, JSON.stringify(reply.error)];
  if (code === 1) return [code, wire.encode(reply.message ?? Wire.responseMessage(typeName), reply.body ?? {})];
  return [code];
}

// The answer when no rule matches: Ok with an all-default response, or 500 for a name that has
// no response message.
function defaultReply(wire, typeName) {
  if (wire.type(Wire.responseMessage(typeName))) return { code: 1 };
  return { code: 500, error: { context: `no response message ${Wire.responseMessage(typeName)} in the schema for ${typeName}`, stack: '' } };
}

// The event name and arguments of a push.
function pushArgs(wire, push) {
  if (push === null || typeof push !== 'object') throw new Error('a push is a JSON object');
  if (push.args !== undefined) {
    if (!Array.isArray(push.args)) throw new Error('"args" must be a list');
    return { event: push.event ?? 'notify', args: push.args.map((arg) => buildArg(wire, arg)) };
  }
  if (typeof push.name !== 'string') throw new Error('a push needs a "name" or "args"');
  let bytes;
  if (push.bytes !== undefined) bytes = buildArg(wire, push.bytes);
  else if (wire.type(push.name)) bytes = wire.encode(push.name, push.body ?? {});
  else bytes = Buffer.alloc(0);  // a type without a message, such as BattleEndNotify
  return { event: push.event ?? 'notify', args: [push.name, bytes] };
}

module.exports = { Scenario, matches, buildArg, ackArgs, defaultReply, pushArgs };
