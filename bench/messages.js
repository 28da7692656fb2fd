#!/usr/bin/env node
// Times the message road and document opening of a release build: round trips one at a time and many in flight,
// opening a document of many pages (every page's size comes with it), and turning every page before a save.
// Usage: node bench/messages.js [FILE.pdf]; without a file, a document of 400 pages is made here.
'use strict';
const fs = require('node:fs');

const { addon, call, fastest: fastestOf, manyPages, open } = require('./common');

const RUNS = 7;

async function fastest(name, job) {
  console.log(`${name}: ${(await fastestOf(job, RUNS)).toFixed(1)} ms`);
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
