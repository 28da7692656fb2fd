// Reading changes nothing: every getter of the bookmark, action, destination, document, page and annotation
// families, run on real files, leaves the document unmodified and its appended revision empty.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { writeTemp } = require('./fixtures');

const { addon, call, post } = connect();
test.after(() => addon.shutdown());

/** The real files: $CORVAN_CORPUS, or the shared corpus folder beside the work tree or a folder above it. */
function findCorpus() {
  if (process.env.CORVAN_CORPUS) return process.env.CORVAN_CORPUS;
  for (let dir = path.resolve(__dirname, '..', '..'); ; dir = path.dirname(dir)) {
    const candidate = path.join(path.dirname(dir), 'shared', 'corpus');
    if (fs.existsSync(candidate)) return candidate;
    if (path.dirname(dir) === dir) return null;
  }
}
const corpus = findCorpus();
// Outlines of /Dest items and of actions, an /OpenAction array, links, widgets and markup annotations.
const files = ['basicapi.pdf', 'issue10900.pdf', 'issue19474.pdf', 'freeculture.pdf', 'annotation-tx.pdf',
  'annotation-button-widget.pdf', 'annotation-polyline-polygon.pdf', 'annotation-caret-ink.pdf',
  'page_with_number_and_link.pdf'];

/** The commands of `family` that take its handle alone and only read, as the reference lists them. */
function getters(family) {
  const reference = fs.readFileSync(path.join(__dirname, '..', '..', 'docs', 'reference.md'), 'utf8');
  const row = new RegExp(`^\\| "(${family}\\.(?:get|is|has)\\w*)" \\| \`(\\w+)\`: ${family} handle \\|`, 'gm');
  return [...reference.matchAll(row)].map(([, name, key]) => ({ name, key }));
}
const families = Object.fromEntries(['PDFDoc', 'Bookmark', 'Action', 'Destination', 'Page', 'Annot']
  .map((family) => [family, getters(family)]));

/** Runs every getter of `family` on `handle`; gives the replies by command. Errors are answers too. */
async function readAll(family, handle) {
  const replies = {};
  for (const { name, key } of families[family]) replies[name] = (await post(name, { [key]: handle })).data;
  return replies;
}

/** Where qpdf finds each object of a file. */
const objectTable = (bytes) =>
  spawnSync('qpdf', ['--show-xref', writeTemp(bytes)], { encoding: 'utf8' }).stdout;

const isHandle = (value) => typeof value === 'string' && value !== '0';

async function readAction(action, seen) {
  if (!isHandle(action) || seen.has(action)) return;
  seen.add(action);
  const replies = await readAll('Action', action);
  if (isHandle(replies['Action.getDest'])) await readAll('Destination', replies['Action.getDest']);
  await readAction(replies['Action.getNext'], seen);
}

async function readDocument(doc) {
  const replies = await readAll('PDFDoc', doc);
  const seen = new Set();
  await readAction(replies['PDFDoc.getOpenAction'], seen);
  // The outline, each item once.
  const items = [replies['PDFDoc.getFirstBookmark']];
  const met = new Set();
  while (items.length > 0 && met.size < 500) {
    const bm = items.pop();
    if (!isHandle(bm) || met.has(bm)) continue;
    met.add(bm);
    const item = await readAll('Bookmark', bm);
    await readAction(item['Bookmark.getAction'], seen);
    items.push(item['Bookmark.getNext'], item['Bookmark.getFirstChild']);
  }
  const count = replies['PDFDoc.getPageCount'];
  for (let page_number = 1; page_number <= Math.min(count, 4); page_number++) {
    const page = await call('PDFDoc.getPage', { doc, page_number });
    const own = await readAll('Page', page);
    for (const type of [0, 1, 2, 3, 4]) {
      await post('Page.getBox', { page, type });
      await post('Page.getPageWidth', { page, box_type: type });
    }
    await post('PDFDoc.getPageLabel', { doc, page_num: page_number });
    for (let index = 0; index < Math.min(own['Page.getNumAnnots'], 20); index++) {
      const annot = await call('Page.getAnnot', { page, index });
      await readAll('Annot', annot);
      await post('LinkAnnot.getAction', { link: annot });
    }
  }
  return { bookmarks: met.size, actions: seen.size };
}

test('every getter of the navigation, document, page and annotation families writes nothing', { skip: !corpus && 'the shared corpus is not here' }, async () => {
  let bookmarks = 0;
  let actions = 0;
  for (const name of files) {
    const bytes = fs.readFileSync(path.join(corpus, name));
    const { docId } = await call('NewDoc', { value: Uint8Array.from(bytes).buffer });
    // The viewer's outline, three at once, as threads that hold read locks read it.
    const trees = await Promise.all([1, 2, 3].map(() => call('LoadBookmarks', { docId })));
    assert.deepEqual(trees[1], trees[0], name);
    assert.deepEqual(trees[2], trees[0], name);
    const doc = await call('GetPDFDoc', { docId });
    const read = await readDocument(doc);
    bookmarks += read.bookmarks;
    actions += read.actions;
    assert.equal(await call('PDFDoc.isModified', { doc }), false, name);
    // An appended revision holds no object: qpdf finds every object where the file had it.
    const appended = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 1 }));
    assert.ok(appended.subarray(0, bytes.length).equals(bytes), name);
    assert.doesNotMatch(appended.subarray(bytes.length).toString('latin1'), /\bobj\b/, name);
    assert.equal(objectTable(appended), objectTable(bytes), name);
    await call('DeleteDocument', { docId });
  }
  // The files have what the test means to read.
  assert.ok(bookmarks > 20 && actions > 20, `${bookmarks} bookmarks, ${actions} actions`);
});
