// Cross-implementation check of the wire schema: protobufjs, the library of the test server, and the
// client's C++ classes must agree on the bytes of every message.
//
//   node crosscheck.js TOOL PROTO NODE_MODULES WORK_DIR
//
// TOOL writes a sample of every message (bytes and JSON); this script decodes the bytes and encodes
// them again, and encodes the JSON itself; TOOL then checks both against its own sample.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const SKIP = 77;  // ctest's SKIP_RETURN_CODE: the npm packages are not installed

function main([tool, protoFile, nodeModules, workDir]) {
  if (!workDir) {
    console.error('usage: node crosscheck.js TOOL PROTO NODE_MODULES WORK_DIR');
    return 2;
  }
  let protobuf;
  try {
    protobuf = require(path.join(nodeModules, 'protobufjs'));
  } catch (e) {
    console.error(`protobufjs is not installed in ${nodeModules} (run scripts/setup): ${e.message}`);
    return SKIP;
  }

  fs.rmSync(workDir, { recursive: true, force: true });
  execFileSync(tool, ['write', workDir], { stdio: 'inherit' });

  const root = new protobuf.Root().loadSync(protoFile, { keepCase: true });
  const names = fs.readFileSync(path.join(workDir, 'messages.txt'), 'utf8').split('\n').filter(Boolean);
  let failures = 0;
  for (const name of names) {
    const type = root.lookupType(`Protocol.${name}`);
    const file = (suffix) => path.join(workDir, `${name}.${suffix}`);

    const cppBytes = fs.readFileSync(file('cpp.bin'));
    const decoded = type.decode(cppBytes);
    const again = Buffer.from(type.encode(decoded).finish());
    fs.writeFileSync(file('roundtrip.bin'), again);
    if (!again.equals(cppBytes)) {
      console.error(`${name}: decoding and encoding the C++ bytes changed them`);
      failures++;
    }

    // The proto3 JSON form: 64-bit times as decimal strings, enumerations by name.
    const json = JSON.parse(fs.readFileSync(file('json'), 'utf8'));
    fs.writeFileSync(file('node.bin'), type.encode(type.fromObject(json)).finish());
  }
  console.log(`protobufjs checked ${names.length} messages, ${failures} failures`);
  if (failures > 0) return 1;

  execFileSync(tool, ['verify', workDir], { stdio: 'inherit' });
  return 0;
}

try {
  process.exitCode = main(process.argv.slice(2));
} catch (e) {
  console.error(e.message);
  process.exitCode = 1;
}
