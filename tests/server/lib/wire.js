// The game's wire envelope on the server side: message types by name, request and response
// messages, and the JSON forms the scenarios and the request log use.
'use strict';

const path = require('path');
const protobuf = require('protobufjs');

const DEFAULT_PROTO = path.join(__dirname, '..', '..', '..', 'proto', 'protocol.proto');
const SECRET = /token|password|secret/i;
const REDACTED = '[redacted]';

// The JSON form of a decoded message: 64-bit times as decimal strings, enumerations by name,
// bytes in base64, every field present (defaults included) so tests can compare whole bodies.
const TO_OBJECT = { longs: String, enums: String, bytes: String, defaults: true, arrays: true, objects: true };

class Wire {
  constructor(protoFile = DEFAULT_PROTO) {
    this.protoFile = protoFile;
    this.root = new protobuf.Root().loadSync(protoFile, { keepCase: true });
  }

  // The schema's message type, or null.
  type(messageName) {
    try {
      return this.root.lookupType(`Protocol.${messageName}`);
    } catch (e) {
      return null;
    }
  }

  // The request message of a type name: the name with "Req" appended unless it ends in it.
  static requestMessage(typeName) {
    if (typeName === 'WatchCoopPlayCountChargeAd') return 'WatchCoopPlayAdReq';
    return typeName.endsWith('Req') ? typeName : `${typeName}Req`;
  }

  // The response message of a type name: the request message with "Res" in place of "Req".
  static responseMessage(typeName) {
    if (typeName === 'GetMailListReq') return 'GetMaliListRes';
    return Wire.requestMessage(typeName).replace(/Req$/, 'Res');
  }

  // Bytes of a message built from its JSON form. Throws on an unknown name or a bad body.
  encode(messageName, body = {}) {
    const type = this.type(messageName);
    if (!type) throw new Error(`no message ${messageName} in ${path.basename(this.protoFile)}`);
    checkFields(type, body, messageName);
    const message = type.fromObject(body);
    const invalid = type.verify(message);
    if (invalid) throw new Error(`${messageName}: ${invalid}`);
    return Buffer.from(type.encode(message).finish());
  }

  // The JSON form of bytes read as a message. Throws on an unknown name or bytes that do not parse.
  decode(messageName, bytes) {
    const type = this.type(messageName);
    if (!type) throw new Error(`no message ${messageName} in ${path.basename(this.protoFile)}`);
    return type.toObject(type.decode(bytes), TO_OBJECT);
  }
}

// A scenario's typo would otherwise vanish silently: fromObject skips names it does not know.
function checkFields(type, body, where) {
  if (body === null || typeof body !== 'object' || Array.isArray(body)) throw new Error(`${where} must be a JSON object`);
  for (const [key, value] of Object.entries(body)) {
    const field = type.fields[key];
    if (!field) throw new Error(`${where} has no field ${key}`);
    field.resolve();
    if (!(field.resolvedType instanceof protobuf.Type) || value === null) continue;
    const items = field.repeated ? (Array.isArray(value) ? value : [value]) : [value];
    items.forEach((item, i) => checkFields(field.resolvedType, item, `${where}.${key}${field.repeated ? `[${i}]` : ''}`));
  }
}

// A copy in which every field whose name marks a secret reads "[redacted]", at any depth.
function redact(value) {
  if (Array.isArray(value)) return value.map(redact);
  if (value === null || typeof value !== 'object') return value;
  const out = {};
  for (const [key, inner] of Object.entries(value)) {
    out[key] = SECRET.test(key) && inner !== '' ? REDACTED : redact(inner);
  }
  return out;
}

// Whether a value holds a non-empty field whose name marks a secret, at any depth.
function hasSecret(value) {
  if (Array.isArray(value)) return value.some(hasSecret);
  if (value === null || typeof value !== 'object') return false;
  return Object.entries(value).some(([key, inner]) => (SECRET.test(key) && inner !== '') || hasSecret(inner));
}

module.exports = { Wire, redact, hasSecret, DEFAULT_PROTO };
