#!/usr/bin/env node
// Times the module beside the engine alone (corvan/src/engine/floor/floor.c: plain single-threaded MuPDF, no
// messages) on the jobs of the peer comparison, with the same files and canvases, and prints module/engine for each
// job. Calls are
// timed beside a worker thread that answers at once, the floor for any library behind a thread.
// Usage: node bench/floor.js [CORPUS] [JOB...]; the corpus is $CORVAN_CORPUS, or the shared corpus folder beside the
// work tree or a folder above it. A run is the fastest of seven, in a process of its own; module and floor take turns
// for three rounds, and each figure is the median of its three runs.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const RUNS = 7;
const ROUNDS = 3;
const BOOK = 'freeculture.pdf';
const PAPERS = ['tracemonkey.pdf', 'TAMReview.pdf', 'pdkids.pdf'];
const range = (count, from = 0) => Array.from({ length: count }, (_, i) => from + i);

// goal: the module/floor ratio asked for. Two document workers share scroll and zoom, so they should beat one thread.
const JOBS = {
  scroll: { goal: 0.7, about: '14 pages each of three papers at 150 dpi, all asked for at once' },
  'first-page': { goal: 1.2, about: 'open a 352-page book, every page\'s size, draw one page' },
  zoom: { goal: 0.7, about: 'one page at five growing scales, each awaited' },
  text: { goal: 1.2, about: 'text with positions of 100 pages' },
  'edit-save': { goal: 1.2, about: 'turn every page of the book and save it to memory' },
  calls: { goal: 0.5, about: '5,000 awaited round trips, then 50,000 in flight' },
};

function findCorpus(given) {
  if (given) return given;
  if (process.env.CORVAN_CORPUS) return process.env.CORVAN_CORPUS;
  for (let dir = path.resolve(__dirname, '..'); ; dir = path.dirname(dir)) {
    const candidate = path.join(path.dirname(dir), 'shared', 'corpus');
    if (fs.existsSync(candidate)) return candidate;
    if (path.dirname(dir) === dir) return null;
  }
}

/** The module's side of each job, through the messages a viewer sends. */
async function moduleJobs(corpus) {
  const { call } = require('./common');
  await call('LoadRes');
  const read = (name) => fs.readFileSync(path.join(corpus, name));
  async function using(name, work) {
    const bytes = read(name);
    const value = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length);
    const { docId, pageDimensions } = await call('NewDoc', { value });
    const doc = await call('GetPDFDoc', { docId });
    const draw = async (pageIndex, scale) => {
      const size = pageDimensions[pageIndex + 1];
      const [width, height] = [Math.round(size.width * scale), Math.round(size.height * scale)];
      const { pageBuf } = await call('GetCanvas', { docId, pageIndex, width, height, renderOptions: { renderAnnots: true } });
      if (pageBuf.byteLength !== width * height * 4) throw new Error('canvas of the wrong size');
    };
    await work({ docId, doc, pageDimensions, draw });
    await call('DeleteDocument', { docId });
  }
  return {
    async scroll() {
      for (const name of PAPERS) await using(name, ({ draw }) => Promise.all(range(14).map((i) => draw(i, 150 / 72))));
    },
    'first-page': () => using(BOOK, ({ draw }) => draw(20, 150 / 72)),
    zoom: () => using(PAPERS[0], async ({ draw }) => {
      for (const scale of [1.5, 2, 3, 4, 5]) await draw(10, scale);
    }),
    text: () => using(BOOK, ({ docId }) => Promise.all(range(100, 20).map((pageIndex) => call('LoadText', { docId, pageIndex })))),
    'edit-save': () => using(BOOK, async ({ docId, pageDimensions }) => {
      await call('RotatePages', { docId, pageArray: Object.keys(pageDimensions).map(Number), rotation: 1 });
      await call('SaveDoc', { docId });
    }),
    calls: () => using(PAPERS[0], async ({ doc }) => {
      for (let i = 0; i < 5000; i++) await call('PDFDoc.getPageCount', { doc });
      await Promise.all(range(50000).map(() => call('PDFDoc.getPageCount', { doc })));
    }),
  };
}

/** The same calls, answered by a worker thread that does nothing. */
function echoJobs() {
  const { Worker } = require('node:worker_threads');
  const echo = `const { parentPort: port } = require('node:worker_threads');
    port.on('message', ({ callbackId }) => port.postMessage({ isReply: true, callbackId, data: 14 }));`;
  const [worker, waiting] = [new Worker(echo, { eval: true }), new Map()];
  let lastId = 0;
  worker.on('message', ({ callbackId }) => {
    waiting.get(callbackId)();
    waiting.delete(callbackId);
  });
  const ask = () => new Promise((resolve) => {
    waiting.set(++lastId, resolve);
    worker.postMessage({ action: 'PDFDoc.getPageCount', data: { doc: '1f' }, callbackId: lastId });
  });
  return {
    async calls() {
      for (let i = 0; i < 5000; i++) await ask();
      await Promise.all(range(50000).map(() => ask()));
    },
  };
}

async function timeHere(side, job, corpus) {
  const jobs = side === 'module' ? await moduleJobs(corpus) : echoJobs();
  const { fastest } = require('./common');
  return fastest(jobs[job], RUNS);
}

/** The engine's program, built beside the module. */
function floorProgram() {
  const buildDir = path.resolve(__dirname, '..', process.env.CORVAN_BUILD_DIR || path.join('build', 'release'));
  for (const dir of [buildDir, path.resolve(__dirname, '..', 'build', 'release')]) {
    const program = path.join(dir, 'bench', 'floor', 'floor');
    if (fs.existsSync(program)) return program;
  }
  return null;
}

function timeApart(side, job, corpus) {
  const [program, args] = side === 'engine'
    ? [floorProgram(), [corpus, job, String(RUNS)]]
    : [process.execPath, [__filename, '--one', side, job, corpus]];
  const out = execFileSync(program, args, { stdio: ['ignore', 'pipe', 'inherit'] });
  return Number(out.toString().trim().split('\n').pop());
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

/** Each job's module and floor in turn, ROUNDS times over, so that a change in the machine's load meets both. */
function compare(corpus, jobNames) {
  const ratios = [];
  for (const job of jobNames) {
    const floorSide = job === 'calls' ? 'echo' : 'engine';
    const rounds = Array.from({ length: ROUNDS }, () => {
      const own = timeApart('module', job, corpus);
      return [own, timeApart(floorSide, job, corpus)];
    });
    const [own, floor] = [median(rounds.map(([ms]) => ms)), median(rounds.map(([, ms]) => ms))];
    const each = rounds.map(([mine, theirs]) => mine / theirs);
    const floorName = job === 'calls' ? 'empty worker thread' : 'engine';
    ratios.push(`${job} ${(own / floor).toFixed(2)}`);
    console.log(`${job} (${JOBS[job].about}): module ${own.toFixed(0)} ms, ${floorName} ${floor.toFixed(0)} ms, ` +
      `module/floor ${(own / floor).toFixed(2)} (goal ${JOBS[job].goal}; rounds ` +
      `${Math.min(...each).toFixed(2)} to ${Math.max(...each).toFixed(2)})`);
  }
  console.log(`module/floor: ${ratios.join(', ')}`);
}

const args = process.argv.slice(2);
if (args[0] === '--one') {
  timeHere(args[1], args[2], args[3]).then((ms) => {
    console.log(ms.toFixed(1));
    process.exit(0);
  });
} else {
  const givenFolder = args[0] && !(args[0] in JOBS) && fs.existsSync(args[0]) && fs.statSync(args[0]).isDirectory();
  const corpus = findCorpus(givenFolder ? args.shift() : null);
  const jobNames = args.length ? args : Object.keys(JOBS);
  if (!corpus || !fs.existsSync(path.join(corpus, BOOK))) {
    console.log('bench/floor.js: skipped, no corpus of real files here (give its folder, or set CORVAN_CORPUS)');
  } else if (!floorProgram()) {
    console.log('bench/floor.js: skipped, the engine\'s program is not built (node scripts/build.js)');
  } else {
    const unknown = jobNames.filter((job) => !(job in JOBS));
    if (unknown.length) throw new Error(`no such job: ${unknown.join(', ')}`);
    compare(corpus, jobNames);
  }
}
