#!/usr/bin/env node
// Shows that cost grows in line with the work: each job is timed at 1,000 and at 10,000 (pages, annotations,
// bookmarks), and ten times the work may take at most 15 times as long. Then the time to the first listener, and
// whether resident memory stays put over many rounds of open, draw, read text and delete.
// Usage: node bench/scaling.js [FILE.pdf]; the file is used for the memory rounds (a small page of our own when none).
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const { addon, bufferOf, call, fastest, manyPages, open } = require('./common');
const { pdfFile } = require(path.join(__dirname, '..', 'test', 'js', 'fixtures'));

const SMALL = 1000;
const LARGE = 10000;
const MOST_RATIO = 15;

const rect = (x1, y1, x2, y2) => ({ x1, y1, x2, y2, mp_rect: '0' });

/** Each job takes the number of things to do, and does them; what it needs made first is made in `prepare`. */
const jobs = {
  async 'open pages'(count, bytes) {
    const { docId } = await open(bytes);
    await call('DeleteDocument', { docId });
  },
  async 'walk pages'(count, bytes) {
    const { docId } = await open(bytes);
    const doc = await call('GetPDFDoc', { docId });
    const itr = await call('PDFDoc.getPageIterator', { doc, page_number: 1 });
    for (let seen = 0; seen < count; seen++) {
      await call('Page.getMediaBox', { page: await call('Iterator.current', { itr, type: 'Page' }) });
      await call('Iterator.next', { itr });
    }
    await call('Iterator.destroy', { auto_dealloc_obj: itr });
    await call('DeleteDocument', { docId });
  },
  async 'append pages'(count, bytes) {
    const source = await call('pdfDocCreateFromBuffer', { buf: bufferOf(bytes) });
    const target = await call('pdfDocCreate');
    await call('PDFDoc.insertPages', { dest_doc: target, insert_before_page_number: 1, src_doc: source, start_page: 1, end_page: count, flag: 0 });
    await call('PDFDoc.destroy', { auto_dealloc_obj: target });
    await call('PDFDoc.destroy', { auto_dealloc_obj: source });
  },
  async 'save pages'(count, bytes) {
    const { docId } = await open(bytes);
    await call('RotatePages', { docId, pageArray: [1], rotation: 1 });
    await call('SaveDoc', { docId });
    await call('DeleteDocument', { docId });
  },
  async 'add annotations'(count, bytes) {
    const doc = await call('pdfDocCreateFromBuffer', { buf: bufferOf(bytes) });
    const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
    for (let i = 0; i < count; i++) {
      const x = (i % 50) * 12;
      const y = Math.floor(i / 50) % 60 * 12;
      await call('Page.annotPushBack', { page, annot: await call('squareAnnotCreate', { doc, pos: rect(x, y, x + 10, y + 10) }) });
    }
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  },
  async 'add bookmarks'(count, bytes) {
    const doc = await call('pdfDocCreateFromBuffer', { buf: bufferOf(bytes) });
    for (let i = 0; i < count; i++) {
      await call('PDFDoc.addRootBookmark', { doc, root_bookmark: await call('bookmarkCreate', { in_doc: doc, in_title: `Chapter ${i + 1}` }) });
    }
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  },
};

async function scaling() {
  const documents = { [SMALL]: manyPages(SMALL), [LARGE]: manyPages(LARGE) };
  const one = manyPages(1);
  let within = true;
  for (const [name, job] of Object.entries(jobs)) {
    const perPage = name.endsWith('pages');
    const time = async (count) => fastest(() => job(count, perPage ? documents[count] : one), count === SMALL ? 5 : 2);
    const small = await time(SMALL);
    const large = await time(LARGE);
    const ratio = large / small;
    within = within && ratio <= MOST_RATIO;
    console.log(`${name}: ${SMALL} in ${small.toFixed(0)} ms, ${LARGE} in ${large.toFixed(0)} ms: ${ratio.toFixed(1)}x (at most ${MOST_RATIO}x)`);
  }
  return within;
}

/** One page of `count` links, each with an action of its own. */
function pageOfLinks(count) {
  const objects = ['<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>', null];
  const refs = [];
  for (let i = 0; i < count; i++) {
    const [x, y] = [(i % 50) * 12, (Math.floor(i / 50) % 60) * 12];
    objects.push(`<< /Type /Annot /Subtype /Link /Rect [${x} ${y} ${x + 10} ${y + 10}] /Border [0 0 0] /A << /S /URI /URI (https://example.com/${i}) >> >>`);
    refs.push(`${objects.length} 0 R`);
  }
  objects[2] = `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [${refs.join(' ')}] >>`;
  return pdfFile(objects);
}

/** "LoadAnnotations" of one page of 3,000 links and of one of 30,000: ten times the links in at most 12 times the time. */
async function exportLinks() {
  const most = 12;
  const time = async (count) => {
    const { docId } = await open(pageOfLinks(count));
    const spent = await fastest(() => call('LoadAnnotations', { docId }), 3);
    await call('DeleteDocument', { docId });
    return spent;
  };
  const small = await time(3000);
  const large = await time(30000);
  const ratio = large / small;
  console.log(`export links: 3000 in ${small.toFixed(0)} ms, 30000 in ${large.toFixed(0)} ms: ${ratio.toFixed(1)}x (at most ${most}x)`);
  return ratio <= most;
}

/** Milliseconds in a new process from requiring the module until its first listener is installed, and the
 * milliseconds that node took to start before that. */
function firstListener() {
  const script = `const start = performance.now(); const worker = require(${JSON.stringify(path.join(__dirname, '..'))});
    worker.addEventListener('message', () => {}); console.log(performance.now() - start, start); worker.shutdown();`;
  const runs = Array.from({ length: 5 }, () => execFileSync(process.execPath, ['-e', script], { encoding: 'utf8' }).split(' ').map(Number));
  return { ours: Math.min(...runs.map((r) => r[0])), node: Math.min(...runs.map((r) => r[1])) };
}

async function memory(bytes) {
  const round = async () => {
    const { docId } = await open(bytes);
    await call('GetCanvas', { docId, pageIndex: 0, width: 612, height: 792, renderOptions: {} });
    await call('LoadText', { docId, pageIndex: 0 });
    await call('DeleteDocument', { docId });
  };
  for (let i = 0; i < 200; i++) await round();
  const after200 = process.memoryUsage.rss();
  for (let i = 200; i < 2000; i++) await round();
  const after2000 = process.memoryUsage.rss();
  const growth = (after2000 - after200) / after200;
  console.log(`memory: ${(after200 / 2 ** 20).toFixed(0)} MB after 200 rounds, ${(after2000 / 2 ** 20).toFixed(0)} MB after 2,000: ${(growth * 100).toFixed(1)} % (at most 10 %)`);
  return growth <= 0.1;
}

async function main() {
  await call('LoadRes');
  const linear = [await scaling(), await exportLinks()].every(Boolean);
  const listener = firstListener();
  console.log(`first listener: ${listener.ours.toFixed(0)} ms from require (at most 100 ms), after ${listener.node.toFixed(0)} ms of node's own start`);
  const steady = await memory(process.argv[2] ? fs.readFileSync(process.argv[2]) : manyPages(1));
  addon.shutdown();
  if (!linear || listener.ours > 100 || !steady) process.exitCode = 1;
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
