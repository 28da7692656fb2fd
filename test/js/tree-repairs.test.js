// Edits of a file's trees that other writers left wrong, and keys that other readers must read as written: outline
// items with wrong parents, objects that are no outline items, name tree keys beyond ASCII, and marked content
// numbered in a page whose structure tree has no parent tree.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { connect } = require('./helpers');
const { arrayBuffer, corpusDir, pdfFile, writeTemp } = require('./fixtures');

const CORPUS = corpusDir();

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const open = async (bytes) => {
  const { docId } = await call('NewDoc', { value: bytes });
  return { docId, doc: await call('GetPDFDoc', { docId }) };
};
const saved = async (docId) => writeTemp(Buffer.from((await call('SaveDoc', { docId })).fileData));
const qpdfJson = (file, key) => JSON.parse(execFileSync('qpdf', ['--json=1', `--json-key=${key}`, file], { encoding: 'utf8', maxBuffer: 1 << 28 }))[key];
const titles = (items) => items.map((item) => [item.title, titles(item.kids)]);

test('deleting the first item of an outline whose parents are wrong keeps the rest, and a new root item shows', { skip: !CORPUS && 'the shared corpus is not here' }, async () => {
  const corpus = path.join(CORPUS, 'issue10900.pdf');
  const before = titles(qpdfJson(corpus, 'outlines'));
  const { docId, doc } = await open(arrayBuffer(fs.readFileSync(corpus)));
  await call('Bookmark.delete', { bm: await call('PDFDoc.getFirstBookmark', { doc }) });
  await call('PDFDoc.addRootBookmark', { doc, root_bookmark: await call('bookmarkCreate', { in_doc: doc, in_title: 'Added' }) });
  const file = await saved(docId);
  assert.deepEqual(titles(qpdfJson(file, 'outlines')), [...before.slice(1), ['Added', []]]);
  // Every item now names its real parent and neighbours, and the root counts what shows.
  const objects = qpdfJson(file, 'objects');
  const root = objects[objects.trailer['/Root']]['/Outlines'];
  const outlines = objects[root];
  assert.equal(outlines['/Count'], before.length);
  let prev;
  for (let ref = outlines['/First']; ref; prev = ref, ref = objects[ref]['/Next']) {
    assert.equal(objects[ref]['/Parent'], root);
    assert.equal(objects[ref]['/Prev'], prev);
  }
  assert.equal(outlines['/Last'], prev);
  assert.equal(spawnSync('qpdf', ['--check', file]).status, 0);
});

test('bookmarkCreateFromObj refuses what is not an outline item, and a file item is taken', async () => {
  const bytes = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>',
    '<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 1 >>',
    '<< /Title (Item) /Parent 4 0 R >>',
    '<< /Title (Information) /Author (A) >>',
  ]);
  const { docId, doc } = await open(arrayBuffer(Buffer.from(bytes.toString('latin1').replace('/Root 1 0 R', '/Root 1 0 R /Info 6 0 R'), 'latin1')));
  const object = (obj_num) => call('SDFDoc.getObj', { doc, obj_num });
  for (const number of [1, 2, 3, 4, 6]) {
    const error = await fails('bookmarkCreateFromObj', { in_bookmark_dict: await object(number) });
    assert.match(error.message, /not an outline item/, `object ${number}`);
  }
  const item = await call('bookmarkCreateFromObj', { in_bookmark_dict: await object(5) });
  assert.equal(await call('Bookmark.getTitle', { bm: item }), 'Item');
  await call('Bookmark.delete', { bm: item });
  const file = await saved(docId);
  assert.deepEqual(qpdfJson(file, 'outlines'), []);
  assert.equal(spawnSync('qpdf', ['--check', file]).status, 0);
});

test('named destinations and attachments beyond ASCII are keyed by text strings that poppler reads', async () => {
  const { docId, doc } = await open(
    arrayBuffer(pdfFile(['<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>', '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>'])),
  );
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  for (const key of ['chap-é', 'Kapitel-∑', 'plain']) {
    await call('actionCreateGotoWithKey', { key, dest: await call('destinationCreateFit', { page }) });
  }
  const data = writeTemp(Buffer.from('attached'), 'data.txt');
  for (const key of ['café.txt', 'файл.txt']) {
    await call('PDFDoc.addFileAttachment', { doc, file_key: key, embedded_file: await call('fileSpecCreate', { doc, path: data, embed: true }) });
  }
  const file = await saved(docId);
  const dests = execFileSync('pdfinfo', ['-dests', file], { encoding: 'utf8' });
  for (const key of ['chap-é', 'Kapitel-∑', 'plain']) assert.ok(dests.includes(`"${key}"`), `${key} in ${dests}`);
  const attachments = execFileSync('qpdf', ['--list-attachments', file], { encoding: 'utf8' });
  for (const key of ['café.txt', 'файл.txt']) assert.ok(attachments.includes(key), `${key} in ${attachments}`);
  // PDFDocEncoding where it holds the characters, UTF-16BE with its mark otherwise.
  const raw = execFileSync('qpdf', ['--qdf', '--object-streams=disable', file, '-']).toString('latin1');
  assert.ok(raw.includes('(chap-\\351)') || raw.includes('(chap-\xe9)'), 'chap-é in PDFDocEncoding');
  assert.ok(/<feff0444/i.test(raw) || raw.includes('(\xfe\xff\x04\x44'), 'файл in UTF-16BE');
});

test('a marked-content kid on a page whose structure tree has no parent tree takes a number its content does not use', async () => {
  const content = '/P << /MCID 0 >> BDC 0 0 m 10 10 l S EMC /Span <</MCID 3>> BDC EMC';
  const { docId, doc } = await open(
    arrayBuffer(
      pdfFile([
        '<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 5 0 R /MarkInfo << /Marked true >> >>',
        '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
        '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>',
        `<< /Length ${content.length} >>\nstream\n${content}\nendstream`,
        '<< /Type /StructTreeRoot /K 6 0 R >>',
        '<< /Type /StructElem /S /P /P 5 0 R /Pg 3 0 R /K [0 3] >>',
      ]),
    ),
  );
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const e = await call('sElementCreate', { dict: await call('SDFDoc.getObj', { doc, obj_num: 6 }) });
  const { result } = await call('SElement.createContentItem', { e, doc, page, insert_before: -1 });
  assert.equal(result, 4);
  const objects = qpdfJson(await saved(docId), 'objects');
  assert.deepEqual(objects['6 0 R']['/K'], [0, 3, 4]);
  const tree = objects[objects['5 0 R']['/ParentTree']];
  const list = tree['/Nums'][1];
  const entries = typeof list === 'string' ? objects[list] : list;
  assert.deepEqual(entries, [null, null, null, null, '6 0 R']);
});
