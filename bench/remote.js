#!/usr/bin/env node
// How much of a linearized remote file is fetched before its first page is drawn, over a loopback server that
// sends at a few link speeds. The file is linearized by qpdf into a temporary folder first.
// Usage: node bench/remote.js [FILE.pdf]; the default is the corpus's freeculture.pdf when it is there.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { serve } = require('../test/js/rangeserver');

const addon = require(path.join(__dirname, '..'));
const source = process.argv[2] || path.join(__dirname, '..', '..', 'shared', 'corpus', 'freeculture.pdf');
// Bytes a millisecond: about 4, 16 and 64 Mbit/s, and the loopback's own speed.
const SPEEDS = [
  { name: '4 Mbit/s', trickle: { chunk: 8192, delayMs: 16 } },
  { name: '16 Mbit/s', trickle: { chunk: 8192, delayMs: 4 } },
  { name: '64 Mbit/s', trickle: { chunk: 8192, delayMs: 1 } },
  { name: 'loopback', trickle: undefined },
];

let lastId = 0;
const waiting = new Map();
addon.addEventListener('message', ({ data: message }) => {
  if (message?.isReply && waiting.has(message.callbackId)) {
    waiting.get(message.callbackId)(message);
    waiting.delete(message.callbackId);
  }
});
function call(action, data) {
  const callbackId = ++lastId;
  return new Promise((resolve, reject) => {
    waiting.set(callbackId, (m) => (m.error ? reject(new Error(`${action}: ${m.error.message}`)) : resolve(m.data)));
    addon.postMessage({ action, data, callbackId });
  });
}

const percent = (part, whole) => `${((100 * part) / whole).toFixed(1)} %`;

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'remote-bench-'));
  try {
    const target = path.join(folder, 'linearized.pdf');
    execFileSync('qpdf', ['--linearize', source, target], { stdio: 'ignore' });
    const bytes = fs.readFileSync(target);
    await call('LoadRes', {});
    console.log(`${path.basename(source)} linearized: ${bytes.length} bytes`);
    console.log('speed        opened    page 1 there    page 1 drawn    (bytes sent by the server)');
    for (const speed of SPEEDS) {
      const server = await serve(bytes, speed.trickle ? { trickle: speed.trickle } : {});
      const begun = Date.now();
      const opened = await call('NewDoc', { value: { url: server.url, size: bytes.length } });
      const atOpen = server.sentBytes();
      await call('RequirePage', { docId: opened.docId, pageNum: 1 });
      const atArrival = server.sentBytes();
      await call('GetCanvas', { docId: opened.docId, pageIndex: 0, width: 612, height: 792, renderOptions: {} });
      const atDrawn = server.sentBytes();
      const ms = Date.now() - begun;
      console.log(
        `${speed.name.padEnd(12)} ${percent(atOpen, bytes.length).padStart(7)}  ${percent(atArrival, bytes.length).padStart(12)}` +
          `  ${percent(atDrawn, bytes.length).padStart(14)}    in ${ms} ms`,
      );
      await call('DeleteDocument', { docId: opened.docId });
      await server.close();
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    addon.shutdown();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
