// What the benchmarks share: a document of many pages made here, the message road, and timing.
'use strict';
const path = require('node:path');

const addon = require(path.join(__dirname, '..'));
const { pdfFile } = require(path.join(__dirname, '..', 'test', 'js', 'fixtures'));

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
  return pdfFile(objects);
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

/** An ArrayBuffer of exactly the bytes, as "NewDoc" takes them. */
const bufferOf = (bytes) => bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length);
const open = (bytes) => call('NewDoc', { value: bufferOf(bytes) });

/** Milliseconds of the fastest of `runs` runs: a busy machine only ever adds time. */
async function fastest(job, runs) {
  const times = [];
  for (let run = 0; run < runs; run++) {
    const start = performance.now();
    await job();
    times.push(performance.now() - start);
  }
  return Math.min(...times);
}

module.exports = { addon, bufferOf, call, fastest, manyPages, open };
