// Documents through postMessage: their information entries, view preferences, page sets and state, and a
// viewer's document destroyed from the library side. What is set is saved and read back by qpdf and pdfinfo.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { pdfFile, arrayBuffer } = require('./fixtures');
const { connect } = require('./helpers');

const { addon, call, fails, post } = connect();
test.after(() => addon.shutdown());

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'document-'));
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));
let files = 0;

/** A PDF of one page and the given further objects (numbered from 4); `trailer` goes into the trailer. */
function pdfOf({ catalog = '', more = [], trailer = '' } = {}) {
  const objects = [
    `<< /Type /Catalog /Pages 2 0 R ${catalog} >>`,
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>',
    ...more,
  ];
  return pdfFile(objects, { version: '1.6', trailer });
}
const refusal = async (action, data) => (await fails(action, data)).message;
const open = (bytes = pdfOf()) => call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });

function writeTemp(bytes, name = 'file.pdf') {
  const file = path.join(scratch, `${++files}-${name}`);
  fs.writeFileSync(file, bytes);
  return file;
}

/** Saves the document in full and runs `tool` on the file; gives its standard output. */
async function readSaved(doc, tool, ...args) {
  const file = writeTemp(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })));
  const run = spawnSync(tool, [...args, file], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

const date = (fields) => ({
  year: 0, month: 0, day: 0, hour: 0, minute: 0, second: 0, UT: 0, UT_hour: 0, UT_minutes: 0, mp_obj: '0', ...fields,
});

test('information entries reach the saved file, text outside Latin-1 included, and other keys stay', async () => {
  const doc = await open(pdfOf({ more: ['<< /Title (Old) /Custom (kept) >>'], trailer: '/Info 4 0 R' }));
  const info = await call('PDFDoc.getDocInfo', { doc });
  assert.equal(await call('PDFDoc.getDocInfo', { doc }), info, 'asking twice gives one handle');
  assert.equal(await call('PDFDocInfo.getTitle', { info }), 'Old');
  const entries = {
    Title: 'Ελληνικά — 日本語',
    Author: 'Zoë Ångström',
    Subject: 'Plain subject',
    Keywords: 'a, b, c',
    Creator: 'Writer 😀',
    Producer: 'Corvan',
  };
  for (const [entry, text] of Object.entries(entries)) {
    await call(`PDFDocInfo.set${entry}`, { info, [entry.toLowerCase()]: text });
    assert.equal(await call(`PDFDocInfo.get${entry}`, { info }), text);
  }
  await call('PDFDocInfo.setCreationDate', {
    info,
    creation_date: date({ year: 2024, month: 2, day: 29, hour: 13, minute: 5, second: 9, UT: 45, UT_hour: 8 }),
  });
  await call('PDFDocInfo.setModDate', { info, mod_date: date({ year: 2025, month: 12, day: 31, UT: 90 }) });

  const shown = await readSaved(doc, 'pdfinfo', '-isodates');
  assert.match(shown, /^Title: +Ελληνικά — 日本語$/m);
  assert.match(shown, /^Author: +Zoë Ångström$/m);
  assert.match(shown, /^Subject: +Plain subject$/m);
  assert.match(shown, /^Keywords: +a, b, c$/m);
  assert.match(shown, /^Creator: +Writer 😀$/m);
  assert.match(shown, /^Producer: +Corvan$/m);
  assert.match(shown, /^CreationDate: +2024-02-29T13:05:09-08(:00)?$/m);
  assert.match(shown, /^ModDate: +2025-12-31T00:00:00Z$/m);
  const dict = await readSaved(doc, 'qpdf', '--show-object=4');
  assert.match(dict, /\/Custom \(kept\)/);
  assert.match(dict, /\/CreationDate \(D:20240229130509-08'00'?\)/);

  // The saved file, opened again, says the same.
  const again = await call('pdfDocCreateFromBuffer', { buf: await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }) });
  const reread = await call('PDFDoc.getDocInfo', { doc: again });
  for (const [entry, text] of Object.entries(entries)) {
    assert.equal(await call(`PDFDocInfo.get${entry}`, { info: reread }), text);
  }
  const created = await call('PDFDocInfo.getCreationDate', { info: reread });
  assert.deepEqual({ ...created, mp_obj: undefined }, {
    ...date({ year: 2024, month: 2, day: 29, hour: 13, minute: 5, second: 9, UT: 45, UT_hour: 8 }),
    mp_obj: undefined,
  });
  assert.notEqual(created.mp_obj, '0', 'the date names its string object');
  assert.equal(await call('Obj.isString', { o: created.mp_obj }), true);
  await call('PDFDoc.destroy', { auto_dealloc_obj: again });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('entry objects, the dictionary, views and missing entries', async () => {
  const doc = await open();
  const info = await call('PDFDoc.getDocInfo', { doc });
  assert.equal(await call('PDFDocInfo.getAuthor', { info }), '');
  assert.equal(await call('PDFDocInfo.getAuthorObj', { info }), '0');
  assert.deepEqual(await call('PDFDocInfo.getModDate', { info }), date({}));
  assert.equal(await call('PDFDoc.isModified', { doc }), false, 'reading makes nothing');

  const dict = await call('PDFDocInfo.getSDFObj', { info });
  assert.equal(await call('Obj.isIndirect', { o: dict }), true, 'the dictionary is made when asked for');
  const trailer = await call('PDFDoc.getTrailer', { doc });
  assert.equal(await call('Obj.findObj', { o: trailer, key: 'Info' }), dict);
  await call('Obj.putText', { o: dict, key: 'Author', t: 'Set as an object' });
  assert.equal(await call('PDFDocInfo.getAuthor', { info }), 'Set as an object');
  assert.equal(await call('Obj.isString', { o: await call('PDFDocInfo.getAuthorObj', { info }) }), true);

  const view = await call('pdfDocInfoCreate', { tr: trailer });
  const copy = await call('PDFDocInfo.copy', { info });
  assert.notEqual(view, info);
  await call('PDFDocInfo.setTitle', { info: view, title: 'Through a view' });
  assert.equal(await call('PDFDocInfo.getTitle', { info: copy }), 'Through a view');
  const number1 = await call('PDFDoc.createIndirectNumber', { doc, value: 1 });
  assert.match(await refusal('pdfDocInfoCreate', { tr: number1 }), /not a dictionary/);

  // A null date removes the entry; an impossible one is refused and changes nothing.
  await call('PDFDocInfo.setModDate', { info, mod_date: date({ year: 2020, month: 1, day: 1 }) });
  const february29 = date({ year: 2023, month: 2, day: 29 });
  assert.match(await refusal('PDFDocInfo.setModDate', { info, mod_date: february29 }), /not valid/);
  assert.equal((await call('PDFDocInfo.getModDate', { info })).year, 2020);
  const number = await call('Obj.getObjNum', { o: dict });
  assert.match(await readSaved(doc, 'qpdf', `--show-object=${number}`), /\/ModDate \(D:20200101000000\)/);
  await call('PDFDocInfo.setModDate', { info, mod_date: null });
  assert.equal((await call('PDFDocInfo.getModDate', { info })).mp_obj, '0');
  assert.doesNotMatch(await readSaved(doc, 'qpdf', `--show-object=${number}`), /ModDate/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  assert.match((await fails('PDFDocInfo.getTitle', { info })).message, /destroyed/, 'the views end with the document');
});

test('view preferences reach the catalog of the saved file, and a file\'s own are read', async () => {
  const doc = await open();
  const p = await call('PDFDoc.getViewPrefs', { doc });
  const defaults = [
    ['getPageMode', {}, 0],
    ['getLayoutMode', {}, 0],
    ['getPref', { pref: 3 }, false],
    ['getNonFullScreenPageMode', {}, 0],
    ['getDirection', {}, true],
    ['getViewArea', {}, 1],
    ['getPrintClip', {}, 1],
  ];
  for (const [getter, data, expected] of defaults) {
    assert.equal(await call(`PDFDocViewPrefs.${getter}`, { p, ...data }), expected, getter);
  }
  assert.equal(await call('PDFDoc.isModified', { doc }), false, 'reading makes nothing');

  const settings = [
    ['setPageMode', { mode: 5 }, 'getPageMode', {}, 5],
    ['setLayoutMode', { mode: 3 }, 'getLayoutMode', {}, 3],
    ['setPref', { pref: 0, value: true }, 'getPref', { pref: 0 }, true],
    ['setPref', { pref: 6, value: false }, 'getPref', { pref: 6 }, false],
    ['setNonFullScreenPageMode', { mode: 4 }, 'getNonFullScreenPageMode', {}, 4],
    ['setDirection', { left_to_right: false }, 'getDirection', {}, false],
    ['setViewArea', { box: 0 }, 'getViewArea', {}, 0],
    ['setViewClip', { box: 2 }, 'getViewClip', {}, 2],
    ['setPrintArea', { box: 3 }, 'getPrintArea', {}, 3],
    ['setPrintClip', { box: 4 }, 'getPrintClip', {}, 4],
  ];
  for (const [setter, data, getter, query, expected] of settings) {
    assert.equal(await call(`PDFDocViewPrefs.${setter}`, { p, ...data }), undefined);
    assert.equal(await call(`PDFDocViewPrefs.${getter}`, { p, ...query }), expected, getter);
  }
  const catalog = await readSaved(doc, 'qpdf', '--show-object=1');
  assert.match(catalog, /\/PageMode \/UseAttachments/);
  assert.match(catalog, /\/PageLayout \/TwoColumnRight/);
  assert.match(
    catalog,
    /\/ViewerPreferences << \/Direction \/R2L \/HideToolbar true \/NonFullScreenPageMode \/UseOC \/PickTrayByPDFSize false \/PrintArea \/TrimBox \/PrintClip \/ArtBox \/ViewArea \/MediaBox \/ViewClip \/BleedBox >>/,
  );

  // Values outside the enumerations are refused and change nothing.
  const refused = [
    ['setPageMode', { mode: 6 }],
    ['setPageMode', { mode: -1 }],
    ['setLayoutMode', { mode: 6 }],
    ['setPref', { pref: 7, value: true }],
    ['getPref', { pref: 7 }],
    ['setNonFullScreenPageMode', { mode: 3 }],
    ['setViewArea', { box: 5 }],
  ];
  for (const [command, data] of refused) {
    assert.match(await refusal(`PDFDocViewPrefs.${command}`, { p, ...data }), /not one of/);
  }
  assert.equal(await readSaved(doc, 'qpdf', '--show-object=1'), catalog);

  assert.equal(await call('PDFDocViewPrefs.getSDFObj', { p }), await call('PDFDoc.getRoot', { doc }));
  const view = await call('pdfDocViewPrefsCreate', { tr: await call('PDFDoc.getRoot', { doc }) });
  const copy = await call('PDFDocViewPrefs.copy', { prefs: view });
  assert.equal(await call('PDFDocViewPrefs.getLayoutMode', { p: copy }), 3);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });

  const own = await open(
    pdfOf({ catalog: '/PageMode /UseOutlines /PageLayout /Unknown /ViewerPreferences << /FitWindow true /Direction /R2L >>' }),
  );
  const q = await call('PDFDoc.getViewPrefs', { doc: own });
  assert.equal(await call('PDFDocViewPrefs.getPageMode', { p: q }), 2);
  assert.equal(await call('PDFDocViewPrefs.getLayoutMode', { p: q }), 0, 'an unknown name reads as the default');
  assert.equal(await call('PDFDocViewPrefs.getPref', { p: q, pref: 3 }), true);
  assert.equal(await call('PDFDocViewPrefs.getDirection', { p: q }), false);
  await call('PDFDoc.destroy', { auto_dealloc_obj: own });
});

test('page sets take pages and ranges and refuse pages below 1 and unknown filters', async () => {
  const set = await call('pageSetCreate', {});
  assert.equal(await call('PageSet.addPage', { page_set: set, one_page: 3 }), undefined);
  assert.equal(await call('PageSet.addRange', { page_set: set, range_start: 9, range_end: 2, filter: 2 }), undefined);
  for (const [command, data] of [
    ['pageSetCreateSinglePage', { one_page: 0 }],
    ['pageSetCreateRange', { range_start: -1, range_end: 4 }],
    ['PageSet.addPage', { page_set: set, one_page: -3 }],
  ]) {
    assert.match((await fails(command, data)).message, /start at 1/);
  }
  const filtered = { range_start: 1, range_end: 4, filter: 3 };
  assert.match(await refusal('pageSetCreateFilteredRange', filtered), /Unknown page filter/);
  const range = await call('pageSetCreateFilteredRange', { range_start: 1, range_end: 4, filter: 1 });
  assert.notEqual(range, set);
  for (const page_set of [set, range]) {
    assert.equal(await call('PageSet.destroy', { auto_dealloc_obj: page_set }), undefined);
  }
  assert.match((await fails('PageSet.addPage', { page_set: set, one_page: 1 })).message, /destroyed/);
});

test('a page set brings its pages in its order, ranges running down and filtered, as qpdf reads them', async () => {
  // Page i of the source is 100 + i points wide.
  const source = await open();
  const first = await call('PDFDoc.getPage', { doc: source, page_number: 1 });
  await call('Page.setMediaBox', { page: first, box: { x1: 0, y1: 0, x2: 101, y2: 100, mp_rect: '0' } });
  for (let width = 2; width <= 6; ++width) {
    const page = await call('PDFDoc.pageCreate', { doc: source, media_box: { x1: 0, y1: 0, x2: 100 + width, y2: 100, mp_rect: '0' } });
    await call('PDFDoc.pagePushBack', { doc: source, page });
  }
  const set = await call('pageSetCreateSinglePage', { one_page: 3 });
  await call('PageSet.addRange', { page_set: set, range_start: 6, range_end: 2, filter: 2 });
  await call('PageSet.addRange', { page_set: set, range_start: 1, range_end: 3, filter: 1 });
  const target = await call('pdfDocCreate', {});
  await call('PDFDoc.insertPageSet', { dest_doc: target, insert_before_page_number: 1, src_doc: source, source_page_set: set, flag: 0 });
  const beyond = await call('pageSetCreateRange', { range_start: 5, range_end: 7 });
  const refused = { dest_doc: target, insert_before_page_number: 1, src_doc: source, source_page_set: beyond, flag: 0 };
  assert.match(await refusal('PDFDoc.insertPageSet', refused), /page 7 of a document of 6 pages/);
  const run = spawnSync('qpdf', ['--json=2', '--json-key=pages', '--json-key=qpdf', writeTemp(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc: target, flags: 0 })))], { encoding: 'utf8' });
  const { pages, qpdf } = JSON.parse(run.stdout);
  assert.deepEqual(pages.map(({ object }) => qpdf[1][`obj:${object}`].value['/MediaBox'][2] - 100), [3, 6, 4, 2, 1, 3]);
  for (const doc of [source, target]) await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

/** Runs qpdf with `args` on `bytes`; gives the bytes it writes. */
function qpdfRewrite(bytes, ...args) {
  const input = writeTemp(bytes);
  const output = `${input}.out.pdf`;
  const run = spawnSync('qpdf', [...args, input, output], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return fs.readFileSync(output);
}

test('the hex-strings save writes every string in hexadecimal, and each keeps its bytes', async () => {
  const strings = [
    '(plain)', '()', '(nested \\(escaped\\) and (balanced) parentheses)', '(back\\\\slash)', '(octal \\101\\102 \\0 \\7z)',
    '(named \\n\\r\\t\\b\\f escapes)', '(a line \\\ncontinued)', '(latin \xe9 byte)', '<FEFF00E9>', '[(in) (an array)]',
  ];
  const source = pdfOf({
    catalog: `/Strings [${strings.join(' ')}] /Data 4 0 R`,
    more: ['<< /Kind (in a stream dictionary) /Length 4 >>\nstream\ndata\nendstream'],
  });
  const objects = async (flags) => {
    const doc = await open(source);
    const bytes = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags }));
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
    const run = spawnSync('qpdf', ['--json=2', '--json-key=qpdf', writeTemp(bytes)], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    const { qpdf } = JSON.parse(run.stdout);
    return { text: bytes.toString('latin1'), values: JSON.stringify(qpdf[1]['obj:1 0 R']) + JSON.stringify(qpdf[1]['obj:4 0 R'].stream.dict) };
  };
  const literal = await objects(0);
  const hex = await objects(4);
  assert.match(literal.text, /\(plain\)/);
  assert.equal(hex.text.replace(/stream\n[\s\S]*?\nendstream/g, '').includes('('), false, 'no literal string is left');
  assert.match(hex.text, /<706C61696E>/);
  assert.equal(hex.values, literal.values, 'qpdf reads the same strings from both files');
});

test('documents say whether they were changed, repaired or linearized', async () => {
  const plain = pdfOf();
  const broken = Buffer.from(plain.toString('latin1').replace(/startxref\n\d+/, 'startxref\n7'), 'latin1');
  const cases = [
    ['as written', plain, { repaired: false, linearized: false }],
    ['with a wrong startxref', broken, { repaired: true, linearized: false }],
    ['linearized by qpdf', qpdfRewrite(plain, '--linearize'), { repaired: false, linearized: true }],
  ];
  for (const [name, bytes, expected] of cases) {
    const doc = await open(bytes);
    assert.equal(await call('PDFDoc.hasRepairedXRef', { doc }), expected.repaired, name);
    assert.equal(await call('PDFDoc.isLinearized', { doc }), expected.linearized, name);
    assert.equal(await call('PDFDoc.isModified', { doc }), false, name);
    await call('Obj.putNumber', { o: await call('PDFDoc.getRoot', { doc }), key: 'Edited', value: 1 });
    assert.equal(await call('PDFDoc.isModified', { doc }), true, name);
    assert.equal(await call('PDFDoc.hasRepairedXRef', { doc }), expected.repaired, `${name}: an edit is no repair`);
    await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 });
    assert.equal(await call('PDFDoc.isModified', { doc }), false, `${name}: saved`);
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  }
});

test('trigger actions, the object table, paths in UTF-8, password bytes and trial locks', async () => {
  const actions = ['<< /S /JavaScript /JS (close) >>', '<< /S /Named /N /Next >>'];
  const doc = await open(pdfOf({ catalog: '/AA << /WC 4 0 R /DP 5 0 R >>', more: actions }));
  const numbers = [];
  for (const trigger of [0, 1, 2, 3, 4]) {
    const action = await call('PDFDoc.getTriggerAction', { doc, trigger });
    numbers.push(action === '0' ? 0 : await call('Obj.getObjNum', { o: action }));
  }
  assert.deepEqual(numbers, [4, 0, 0, 0, 5]);
  assert.match((await fails('PDFDoc.getTriggerAction', { doc, trigger: 5 })).message, /Unknown document trigger/);
  assert.equal(await call('PDFDoc.getTriggerAction', { doc: await call('pdfDocCreate', {}), trigger: 0 }), '0');
  assert.equal(await call('PDFDoc.getSDFDoc', { doc }), doc);
  assert.equal(await call('PDFDoc.tryLock', { doc }), true);
  assert.equal(await call('PDFDoc.tryLockRead', { doc }), true, "the writing thread may read");
  await call('PDFDoc.unlockRead', { doc });
  await call('PDFDoc.unlock', { doc });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });

  const file = writeTemp(pdfOf(), 'Ünïcödé 文書.pdf');
  const fromPath = await call('pdfDocCreateFromUFilePath', { filepath: file });
  assert.equal(await call('PDFDoc.getPageCount', { doc: fromPath }), 1);
  await call('PDFDoc.destroy', { auto_dealloc_obj: fromPath });
  assert.match((await fails('pdfDocCreateFromUFilePath', { filepath: path.join(scratch, 'none.pdf') })).message, /none\.pdf: No such file or directory/);

  const locked = await open(qpdfRewrite(pdfOf(), '--encrypt', 'pässword', 'owner', '256', '--'));
  const wrong = new TextEncoder().encode('password');
  assert.equal(await call('PDFDoc.initStdSecurityHandlerBuffer', { doc: locked, password_buf: wrong.buffer }), false);
  const withZero = arrayBuffer([0x61, 0]);
  // A zero byte is one byte of the password like any other, not the end of it.
  const cut = arrayBuffer([...new TextEncoder().encode('pässword'), 0]);
  assert.equal(await call('PDFDoc.initStdSecurityHandlerBuffer', { doc: locked, password_buf: withZero }), false);
  assert.equal(await call('PDFDoc.initStdSecurityHandlerBuffer', { doc: locked, password_buf: cut }), false);
  const right = new TextEncoder().encode('pässword');
  assert.equal(await call('PDFDoc.initStdSecurityHandlerBuffer', { doc: locked, password_buf: right.buffer }), true);
  assert.equal(await call('PDFDoc.getPageCount', { doc: locked }), 1);
  await call('PDFDoc.destroy', { auto_dealloc_obj: locked });
});

test('a viewer\'s document destroyed through the library fails cleanly everywhere afterwards', async () => {
  await call('LoadRes', {});
  const { docId } = await call('NewDoc', { value: arrayBuffer(pdfOf()) });
  const doc = await call('GetPDFDoc', { docId });
  const render = { docId, pageIndex: 0, width: 20, height: 20, renderOptions: {} };
  await call('GetCanvas', render);
  assert.equal(await call('PDFDoc.destroy', { auto_dealloc_obj: doc }), undefined);
  assert.match((await fails('PDFDoc.destroy', { auto_dealloc_obj: doc })).message, /destroyed/);
  for (const [action, data] of [
    ['GetCanvas', render],
    ['SaveDoc', { docId }],
    ['PDFDoc.getPageCount', { doc }],
    ['PDFDocInfo.getTitle', { info: doc }],
  ]) {
    const error = await fails(action, data);
    assert.match(error.message, /destroyed|PDFDoc/, action);
  }
  assert.deepEqual(await call('DeleteDocument', { docId }), {});

  // Destroyed while renders of it are queued or running: each render is drawn or refused, none crashes.
  for (let round = 0; round < 10; round++) {
    const opened = (await call('NewDoc', { value: arrayBuffer(pdfOf()) })).docId;
    const handle = await call('GetPDFDoc', { docId: opened });
    const renders = [1, 2, 3, 4].map(() => post('GetCanvas', { ...render, docId: opened }));
    await call('PDFDoc.destroy', { auto_dealloc_obj: handle });
    for (const reply of await Promise.all(renders)) {
      if ('error' in reply) assert.match(reply.error.message, /destroyed/);
    }
    assert.deepEqual(await call('DeleteDocument', { docId: opened }), {});
  }
  // The library goes on serving other documents.
  const other = await open();
  assert.equal(await call('PDFDoc.getPageCount', { doc: other }), 1);
});

test('"GetMetadata" gives the information entries, the author as "creator", and the file\'s header', async () => {
  await call('LoadRes', {});
  const authorOnly = pdfOf({ more: ['<< /Author (Ann Author) >>'], trailer: '/Info 4 0 R' });
  const only = await call('NewDoc', { value: arrayBuffer(authorOnly) });
  assert.deepEqual(await call('GetMetadata', { docId: only.docId }), {
    title: '',
    creator: 'Ann Author',
    subject: '',
    keywords: '',
    application: '',
    producer: '',
    header: '%PDF-1.6',
  });
  const all = '/Title <FEFF65E5672C> /Author (A) /Subject (S) /Keywords (K) /Creator (App) /Producer (P)';
  const full = await call('NewDoc', { value: arrayBuffer(pdfOf({ more: [`<< ${all} >>`], trailer: '/Info 4 0 R' })) });
  assert.deepEqual(await call('GetMetadata', { docId: full.docId }), {
    title: '日本',
    creator: 'A',
    subject: 'S',
    keywords: 'K',
    application: 'App',
    producer: 'P',
    header: '%PDF-1.6',
  });
  // What the library commands set is what the viewer reads.
  const info = await call('PDFDoc.getDocInfo', { doc: await call('GetPDFDoc', { docId: only.docId }) });
  await call('PDFDocInfo.setTitle', { info, title: 'Ünïcödé' });
  assert.equal((await call('GetMetadata', { docId: only.docId })).title, 'Ünïcödé');
  for (const { docId } of [only, full]) await call('DeleteDocument', { docId });
  assert.equal((await fails('GetMetadata', {}, 'Argument "docId" must be a handle string')).type, 'InvalidPDF');
});

test('a print save writes a printing open action over a backup of the old one, and the document keeps its own', async () => {
  await call('LoadRes', {});
  const own = '<< /S /GoTo /D [3 0 R /Fit] >>';
  const cases = [
    ['an indirect action', pdfOf({ catalog: '/OpenAction 4 0 R', more: [own] }), '4 0 R'],
    ['a direct destination', pdfOf({ catalog: '/OpenAction [3 0 R /Fit]' }), ['3 0 R', '/Fit']],
    ['no action', pdfOf(), undefined],
  ];
  for (const [name, bytes, backup] of cases) {
    const { docId } = await call('NewDoc', { value: arrayBuffer(bytes) });
    const doc = await call('GetPDFDoc', { docId });
    const root = await call('PDFDoc.getRoot', { doc });
    const before = await call('Obj.getAsPDFText', { o: root });
    const file = path.join(scratch, `${++files}-print.pdf`);
    assert.deepEqual(await call('SaveDoc', { docId, printDocument: true, filePath: file, flags: 0 }), {}, name);
    const shown = spawnSync('qpdf', ['--json', '--json-key=qpdf', file], { encoding: 'utf8' }).stdout;
    const catalog = JSON.parse(shown).qpdf[1]['obj:1 0 R'].value;
    assert.deepEqual(catalog['/OpenAction'], { '/JS': 'u:this.print()', '/S': '/JavaScript', '/Type': '/Action' }, name);
    assert.deepEqual(catalog['/__OpenActionBackup__'], backup, name);
    assert.equal(await call('Obj.getAsPDFText', { o: root }), before, `${name}: the open document is as it was`);
    assert.equal(await call('Obj.findObj', { o: root, key: '__OpenActionBackup__' }), '0', name);

    // A failed print save puts the action back too; "printDocument" other than true prints nothing.
    const failed = await fails('SaveDoc', { docId, printDocument: true, filePath: path.join(scratch, 'none', 'x.pdf') }, 'Cannot write beside');
    assert.equal(failed.type, 'InvalidPDF');
    assert.equal(await call('Obj.getAsPDFText', { o: root }), before, `${name}: after a failure`);
    const { fileData } = await call('SaveDoc', { docId, printDocument: 1 });
    assert.ok(!Buffer.from(fileData).toString('latin1').includes('this.print()'), name);
    assert.deepEqual(await call('DeleteDocument', { docId }), {});
  }
});
