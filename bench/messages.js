#!/usr/bin/env node
// Times the message road and document opening of a release build: round trips one at a time and many in flight,
// each beside the same messages sent to a worker thread that answers at once (the floor for any library behind a
// thread), opening a document of many pages (every page's size comes with it), and turning every page before a save.
// Usage: node bench/messages.js [FILE.pdf]; without a file, a document of 400 pages is made here.
'use strict';
const fs = require('node:fs');
const { Worker } = require('node:worker_threads');

const { addon, call, fastest: fastestOf, manyPages, open } = require('./common');

const RUNS = 7;

async function fastest(name, job) {
  console.log(`${name}: ${(await fastestOf(job, RUNS)).toFixed(1)} ms`);
}

/** A worker thread that answers every message at once, and a call to it shaped as one to the module. */
function emptyWorker() {
  const worker = new Worker(
    `const { parentPort } = require('node:worker_threads');
     parentPort.on('message', ({ callbackId }) => parentPort.postMessage({ isReply: true, callbackId, data: 1 }));`,
    { eval: true },
  );
  const waiting = new Map();
  let lastId = 0;
  worker.on('message', ({ callbackId }) => {
    waiting.get(callbackId)();
    waiting.delete(callbackId);
  });
  const ask = (action, data) =>
    new Promise((resolve) => {
      waiting.set(++lastId, resolve);
      worker.postMessage({ action, data, callbackId: lastId });
    });
  return { ask, stop: () => worker.terminate() };
}

/** The two jobs of the road, through `ask`. */
const roadJobs = (ask) => ({
  '5,000 awaited round trips': async () => {
    for (let i = 0; i < 5000; i++) await ask();
  },
  '50,000 round trips in flight': () => Promise.all(Array.from({ length: 50000 }, () => ask())),
});

async function main() {
  const bytes = process.argv[2] ? fs.readFileSync(process.argv[2]) : manyPages(400);
  await call('LoadRes');
  const { docId } = await open(bytes);
  const doc = await call('GetPDFDoc', { docId });
  const empty = emptyWorker();
  const own = roadJobs(() => call('PDFDoc.getPageCount', { doc }));
  const floor = roadJobs(() => empty.ask('PDFDoc.getPageCount', { doc }));
  for (const name of Object.keys(own)) {
    const [ours, theirs] = [await fastestOf(own[name], RUNS), await fastestOf(floor[name], RUNS)];
    console.log(`${name}: ${ours.toFixed(1)} ms (an empty worker thread: ${theirs.toFixed(1)} ms)`);
  }
  await empty.stop();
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
