#!/usr/bin/env node
// Times the message road and document opening of a release build: round trips one at a time and many in flight,
// opening a document of many pages (every page's size comes with it), and turning every page before a save.
// Usage: node bench/messages.js [FILE.pdf]; without a file, a document of 400 pages is made here.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const addon = require(path.join(__dirname, '..'));
const RUNS = 7;

/** A document of `count` pages, all kids of the root, each with a short content stream. */
function manyPages(count) {
  const objects = ['<< /Type /Catalog /Pages 2 0 R >>', null];
  const kids = [];
  for (let i = 0; i < count; i++) {
    const content = `BT /F1 12 Tf 72 720 Td (Page ${i + 1}) Tj ET`;
    kids.push(`${objects.length + 1} 0 R`);
    objects.push(`<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents ${objects.length + 2} 0 R >>`);
    objects.push(`<< /Length ${content.length} >>\nstream\n${content}\nendstream`);
  }
  objects[1] = `<< /Type /Pages /Kids [${kids.join(' ')}] /Count ${count} >>`;
  let out = '%PDF-1.7\n';
  const offsets = objects.map((body, i) => {
    const at = out.length;
    out += `${i + 1} 0 obj\n${body}\nendobj\n`;
    return at;
  });
  const xref = out.length;
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  out += offsets.map((at) => `${String(at).padStart(10, '0')} 00000 n \n`).join('');
  out += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(out, 'latin1');
}

const waiting = new Map();
let lastId = 0;
addon.addEventListener('message', ({ data: message }) => {
  if (!message.isReply) return;
  waiting.get(message.callbackId)?.(message);
  waiting.delete(message.callbackId);
});

async function call(action, data = {}) {
  const callbackId = ++lastId;
  const reply = new Promise((resolve) => waiting.set(callbackId, resolve));
  addon.postMessage({ action, data, callbackId });
  const { data: result, error } = await reply;
  if (error) throw new Error(`${action}: ${error.type}: ${error.message}`);
  return result;
}

const open = (bytes) => call('NewDoc', { value: bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length) });

/** Milliseconds of the fastest of the runs: a busy machine only ever adds time. */
async function fastest(name, job) {
  const times = [];
  for (let run = 0; run < RUNS; run++) {
    const start = performance.now();
    await job();
    times.push(performance.now() - start);
  }
  console.log(`${name}: ${Math.min(...times).toFixed(1)} ms`);
}

async function main() {
  const bytes = process.argv[2] ? fs.readFileSync(process.argv[2]) : manyPages(400);
  await call('LoadRes');
  const { docId } = await open(bytes);
  const doc = await call('GetPDFDoc', { docId });
  await fastest('5,000 awaited round trips', async () => {
    for (let i = 0; i < 5000; i++) await call('PDFDoc.getPageCount', { doc });
  });
  await fastest('50,000 round trips in flight', () =>
    Promise.all(Array.from({ length: 50000 }, () => call('PDFDoc.getPageCount', { doc }))),
  );
  await call('DeleteDocument', { docId });
  await fastest('open with every page size', async () => call('DeleteDocument', { docId: (await open(bytes)).docId }));
  await fastest('turn every page and save', async () => {
    const { docId: id, pageDimensions } = await open(bytes);
    await call('RotatePages', { docId: id, pageArray: Object.keys(pageDimensions).map(Number), rotation: 1 });
    await call('SaveDoc', { docId: id });
    await call('DeleteDocument', { docId: id });
  });
  addon.shutdown();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
