// Page operations through the messages: each change is saved and read back by independent tools.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync, spawnSync } = require('node:child_process');
const { pdfFile: pdf } = require('./fixtures');
const { connect } = require('./helpers');

const { addon, call, fails, post, messages } = connect();
test.after(() => addon.shutdown());

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pages-'));
test.after(() => fs.rmSync(folder, { recursive: true, force: true }));

const stream = (body) => `<< /Length ${body.length} >>\nstream\n${body}\nendstream`;

/** Pages of 200 x 100 points, each showing its word; they share one font. */
function wordsPdf(words) {
  const first = 4;
  const kids = words.map((_, i) => `${first + 2 * i} 0 R`).join(' ');
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    `<< /Type /Pages /Kids [${kids}] /Count ${words.length} /MediaBox [0 0 200 100] >>`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  ];
  words.forEach((word, i) => {
    objects.push(`<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> >> /Contents ${first + 2 * i + 1} 0 R >>`);
    objects.push(stream(`BT /F1 12 Tf 20 40 Td (${word}) Tj ET`));
  });
  return pdf(objects);
}

const arrayBuffer = (buffer) => buffer.buffer.slice(buffer.byteOffset, buffer.byteOffset + buffer.byteLength);

async function open(words) {
  const { docId } = await call('NewDoc', { value: arrayBuffer(wordsPdf(words)) });
  return docId;
}

let saves = 0;
/** Saves the open document (by default leaving out unused objects) and checks the file with qpdf; gives its path. */
async function saved(docId, flags) {
  const { fileData } = await call('SaveDoc', flags === undefined ? { docId } : { docId, flags });
  const file = path.join(folder, `saved-${++saves}.pdf`);
  fs.writeFileSync(file, Buffer.from(fileData));
  const check = spawnSync('qpdf', ['--check', file], { encoding: 'utf8' });
  assert.equal(check.status, 0, `qpdf --check: ${check.stdout}${check.stderr}`);
  return file;
}

/** The word of each page, by pdftotext. */
function words(file) {
  const count = Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [file], { encoding: 'utf8' }))[1]);
  const result = [];
  for (let page = 1; page <= count; ++page) {
    result.push(execFileSync('pdftotext', ['-f', `${page}`, '-l', `${page}`, file, '-'], { encoding: 'utf8' }).trim());
  }
  return result;
}

/** Size, rotation and boxes of each page, by pdfinfo. */
function pagesOf(file) {
  const count = Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [file], { encoding: 'utf8' }))[1]);
  const text = execFileSync('pdfinfo', ['-f', '1', '-l', `${count}`, '-box', file], { encoding: 'utf8' });
  const pages = [];
  for (let page = 1; page <= count; ++page) {
    const field = (name) => new RegExp(`Page\\s+${page} ${name}:\\s+(.*)`).exec(text)[1].trim();
    const box = (name) => field(name).split(/\s+/).map(Number);
    const [width, height] = /([\d.]+) x ([\d.]+)/.exec(field('size')).slice(1).map(Number);
    pages.push({ width, height, rotation: Number(field('rot')), media: box('MediaBox'), crop: box('CropBox') });
  }
  return pages;
}

/** The "pagesUpdated" event of the reply to `callbackId`, which comes just before it. */
function eventBefore(reply) {
  const at = messages.indexOf(reply);
  const event = messages[at - 1];
  assert.equal(event?.action, 'event');
  assert.equal(event.data.type, 'pagesUpdated');
  return event.data;
}

async function operate(action, data) {
  const reply = await post(action, data);
  if ('error' in reply) throw new Error(`${action}: ${reply.error.message}`);
  return { payload: reply.data, event: eventBefore(reply) };
}

test('RotatePages turns exactly the listed pages, marks them, and the saved file shows it', async () => {
  const docId = await open(['one', 'two', 'three']);
  const { payload, event } = await operate('RotatePages', { docId, pageArray: [1, 3], rotation: 1 });
  assert.equal(event.docId, docId);
  assert.deepEqual(event.data, payload);
  const dims = payload.pageDimensions;
  assert.deepEqual(Object.keys(dims).sort(), ['1', '2', '3']);
  assert.equal(dims['1'].rotation, 1);
  assert.equal(dims['1'].contentChanged, true);
  assert.equal(dims['1'].annotationsUnchanged, true);
  assert.equal(dims['2'].contentChanged, undefined);
  assert.deepEqual([dims['1'].width, dims['1'].height], [100, 200]);
  // A turn back past 0 gives a negative remainder, which the library reads the other way round.
  await operate('RotatePages', { docId, pageArray: [2], rotation: -1 });
  // A list that is not ascending changes what it matches before it turns back, and nothing after.
  const { payload: later } = await operate('RotatePages', { docId, pageArray: [3, 1], rotation: 1 });
  assert.equal(later.pageDimensions['1'].contentChanged, undefined);
  assert.equal(later.pageDimensions['3'].rotation, 2);
  const file = await saved(docId);
  assert.deepEqual(pagesOf(file).map((p) => p.rotation), [90, 270, 180]);
  assert.deepEqual(words(file), ['one', 'two', 'three']);
});

test('CropPages cuts the margins as the page is shown, into both boxes', async () => {
  const docId = await open(['one', 'two']);
  await operate('RotatePages', { docId, pageArray: [2], rotation: 1 });
  const margins = { topMargin: 10, botMargin: 5, leftMargin: 20, rightMargin: 1 };
  const { payload } = await operate('CropPages', { docId, pageArray: [1, 2], ...margins });
  assert.equal(payload.pageDimensions['2'].contentChanged, true);
  const [plain, turned] = pagesOf(await saved(docId));
  assert.deepEqual(plain.crop, [20, 5, 199, 90]);
  assert.deepEqual(plain.media, plain.crop);
  // Turned a quarter, the top of the view is the unrotated page's left edge.
  assert.deepEqual(turned.crop, [10, 20, 195, 99]);
});

test('RemovePages removes each named page once, whatever the order and the repeats', async () => {
  const docId = await open(['one', 'two', 'three', 'four', 'five', 'six']);
  const { payload } = await operate('RemovePages', { docId, pageArray: [4, 2, 2, 9] });
  assert.equal(Object.keys(payload.pageDimensions).length, 4);
  assert.deepEqual(words(await saved(docId)), ['one', 'three', 'five', 'six']);
  assert.deepEqual(words(await saved(docId, 1)), ['one', 'three', 'five', 'six'], 'as an appended revision');
  const quiet = await post('RemovePages', { docId, pageArray: [1], skipUpdateEvent: true });
  assert.equal(quiet.data, undefined);
  assert.notEqual(messages[messages.indexOf(quiet) - 1]?.data?.type, 'pagesUpdated');
  assert.deepEqual(words(await saved(docId)), ['three', 'five', 'six']);
  assert.match((await fails('RemovePages', { docId, pageArray: ['2'] })).message, /pageArray/);
  assert.match((await fails('RemovePages', { docId })).message, /pageArray/);
});

test('InsertBlankPages puts a page of the given size before each listed page', async () => {
  const docId = await open(['one', 'two']);
  const { payload } = await operate('InsertBlankPages', { docId, pageArray: [1, 2], width: 612, height: 792 });
  assert.equal(Object.keys(payload.pageDimensions).length, 4);
  const file = await saved(docId);
  assert.deepEqual(words(file), ['', 'one', '', 'two']);
  assert.deepEqual(pagesOf(file).map((p) => [p.width, p.height]), [[612, 792], [200, 100], [612, 792], [200, 100]]);
});

test('InsertPages copies pages of another document in the listed order', async () => {
  const source = await open(['alpha', 'beta', 'gamma']);
  const target = await open(['one', 'two']);
  await operate('InsertPages', { docId: target, doc: source, pageArray: [3, 1], destPos: 2 });
  assert.deepEqual(words(await saved(target)), ['one', 'gamma', 'alpha', 'two']);
  assert.deepEqual(words(await saved(source)), ['alpha', 'beta', 'gamma'], 'the source keeps its pages');
  await operate('InsertPages', { docId: target, doc: target, pageArray: [1], destPos: 99 });
  assert.deepEqual(words(await saved(target)), ['one', 'gamma', 'alpha', 'two', 'one']);
  const error = await fails('InsertPages', { docId: target, doc: 'abc', pageArray: [1], destPos: 1 });
  assert.match(error.message, /could not be found/);
});

test('InsertPages brings the bookmarks of the copied pages only when asked, and ExtractPages always', async () => {
  const outlined = pdf([
    '<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>',
    '<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 100] >>',
    '<< /Type /Page /Parent 2 0 R >>',
    '<< /Type /Page /Parent 2 0 R >>',
    '<< /Type /Outlines /First 6 0 R /Last 7 0 R /Count 2 >>',
    '<< /Title (to one) /Parent 5 0 R /Next 7 0 R /Dest [3 0 R /Fit] >>',
    '<< /Title (to two) /Parent 5 0 R /Prev 6 0 R /Dest [4 0 R /Fit] >>',
  ]);
  const source = (await call('NewDoc', { value: arrayBuffer(outlined) })).docId;
  const marks = async (docId) => (await call('LoadBookmarks', { docId })).bookmarks.map((b) => [b.name, b.pageNumber]);
  for (const [insertBookmarks, expected] of [[true, [['to two', 2]]], [false, []]]) {
    const target = await open(['one']);
    await operate('InsertPages', { docId: target, doc: source, pageArray: [2], destPos: 2, insertBookmarks });
    assert.deepEqual(await marks(target), expected, `insertBookmarks ${insertBookmarks}`);
  }
  const { fileData } = await call('ExtractPages', { docId: source, pageArray: [2] });
  const extracted = (await call('NewDoc', { value: fileData })).docId;
  assert.deepEqual(await marks(extracted), [['to two', 1]]);
});

test('InsertPages in opposite directions at once, and into itself, never waits for ever', async () => {
  const a = await open(['a1', 'a2']);
  const b = await open(['b1', 'b2']);
  const replies = [];
  for (let i = 0; i < 10; ++i) {
    replies.push(post('InsertPages', { docId: a, doc: b, pageArray: [1], destPos: 1, skipUpdateEvent: true }));
    replies.push(post('InsertPages', { docId: b, doc: a, pageArray: [2], destPos: 1, skipUpdateEvent: true }));
    replies.push(post('InsertPages', { docId: a, doc: a, pageArray: [1], destPos: 1, skipUpdateEvent: true }));
  }
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error('deadlocked')), 15000);
  });
  const answers = await Promise.race([Promise.all(replies), timeout]);
  clearTimeout(timer);
  for (const answer of answers) assert.ok(!('error' in answer), answer.error?.message);
  assert.equal(words(await saved(a)).length, 22);
  assert.equal(words(await saved(b)).length, 12);
});

test('MovePages puts the listed pages before the given page', async () => {
  const docId = await open(['one', 'two', 'three', 'four']);
  await operate('MovePages', { docId, pageArray: [3, 4], destPos: 1 });
  assert.deepEqual(words(await saved(docId)), ['three', 'four', 'one', 'two']);
  await operate('MovePages', { docId, pageArray: [1], destPos: 9 });
  assert.deepEqual(words(await saved(docId)), ['four', 'one', 'two', 'three']);
});

test('ExtractPages answers a file of copies and leaves the document as it was', async () => {
  const docId = await open(['one', 'two', 'three']);
  const reply = await post('ExtractPages', { docId, pageArray: [3, 2] });
  assert.deepEqual(Object.keys(reply.data), ['fileData']);
  const file = path.join(folder, 'extracted.pdf');
  fs.writeFileSync(file, Buffer.from(reply.data.fileData));
  assert.equal(spawnSync('qpdf', ['--check', file]).status, 0);
  assert.deepEqual(words(file), ['three', 'two']);
  assert.ok(!fs.readFileSync(file, 'latin1').includes('(one)'), 'nothing of the page left behind');
  assert.notEqual(messages[messages.indexOf(reply) - 1]?.data?.type, 'pagesUpdated');
  assert.deepEqual(words(await saved(docId)), ['one', 'two', 'three']);
  // Malformed XFDF is refused before anything is extracted.
  assert.match((await fails('ExtractPages', { docId, pageArray: [1], xfdfString: '<xfdf' })).message, /XFDF/);
  assert.deepEqual(words(await saved(docId)), ['one', 'two', 'three']);
});

test('a page operation refused for its arguments leaves the document as it was', async () => {
  const xfdfString = '<?xml version="1.0" encoding="UTF-8"?><xfdf xmlns="http://ns.adobe.com/xfdf/"><annots>'
    + '<square page="0" rect="10,10,90,40" color="#FF0000" name="sq"/></annots></xfdf>';
  // Page 2 is cut to 80 points wide first, so that margins that page 1 could take are too much for it.
  const cases = [
    ['ExtractPages', { pageArray: [1, 9], xfdfString }, /Page 9 does not exist/],
    ['ExtractPages', { pageArray: [0], xfdfString }, /Page 0 does not exist/],
    ['InsertBlankPages', { pageArray: [2, 0], width: 100, height: 100 }, /pageArray/],
    ['InsertBlankPages', { pageArray: [-1], width: 100, height: 100 }, /pageArray/],
    // No PDF number holds 1e308: qpdf reads it as an overflow.
    ['InsertBlankPages', { pageArray: [1], width: 1e308, height: 1e308 }, /finite and of magnitude below 2\^63/],
    ['CropPages', { pageArray: [1, 2], topMargin: 0, botMargin: 0, leftMargin: 50, rightMargin: 50 }, /margins/],
    ['CropPages', { pageArray: [1], topMargin: 60, botMargin: 40, leftMargin: 0, rightMargin: 0 }, /margins/],
    // Arguments of the wrong kind are refused also when no listed page is there to use them.
    ['CropPages', { pageArray: [9], topMargin: '1', botMargin: 0, leftMargin: 0, rightMargin: 0 }, /topMargin/],
    ['RotatePages', { pageArray: [], rotation: '1' }, /rotation/],
  ];
  for (const [action, data, reason] of cases) {
    const docId = await open(['one', 'two']);
    await operate('CropPages', { docId, pageArray: [2], topMargin: 0, botMargin: 0, leftMargin: 120, rightMargin: 0 });
    const before = pagesOf(await saved(docId));
    assert.match((await fails(action, { docId, ...data })).message, reason, `${action} ${JSON.stringify(data)}`);
    const file = await saved(docId);
    assert.deepEqual(pagesOf(file), before, action);
    assert.ok(!fs.readFileSync(file, 'latin1').includes('/Square'), `${action}: no annotation merged`);
    await call('DeleteDocument', { docId });
  }
});

test('ExtractPages writes the annotations it merges with their appearances, as a save does', async () => {
  const docId = await open(['one', 'two']);
  const xfdfString = '<?xml version="1.0" encoding="UTF-8"?><xfdf xmlns="http://ns.adobe.com/xfdf/"><annots>'
    + '<square page="1" rect="10,10,90,40" color="#FF0000" width="3" name="sq"/></annots></xfdf>';
  const { fileData } = await call('ExtractPages', { docId, pageArray: [2], xfdfString });
  const file = path.join(folder, 'extracted-annotated.pdf');
  fs.writeFileSync(file, Buffer.from(fileData));
  const { qpdf } = JSON.parse(execFileSync('qpdf', ['--json', '--json-key=qpdf', file], { encoding: 'utf8' }));
  const squares = Object.values(qpdf[1]).map(({ value }) => value).filter((value) => value?.['/Subtype'] === '/Square');
  assert.equal(squares.length, 1);
  assert.match(squares[0]['/AP']?.['/N'] ?? '', /^\d+ 0 R$/, 'a normal appearance stream');
});

test('library commands build, copy, scale and turn pages that a saved file keeps', async () => {
  const { docId } = await call('NewDoc', { value: arrayBuffer(wordsPdf(['one', 'two'])) });
  const source = await call('GetPDFDoc', { docId });
  const doc = await call('pdfDocCreate', {});
  assert.deepEqual(await call('PDFDoc.importPages', { doc, page_arr: [] }), []);
  const pages = await Promise.all([1, 2].map((n) => call('PDFDoc.getPage', { doc: source, page_number: n })));
  const copies = await call('PDFDoc.importPages', { doc, page_arr: [pages[1], pages[0]], import_bookmarks: false });
  assert.equal(copies.length, 2);
  assert.equal(await call('PDFDoc.getPageCount', { doc }), 0);
  for (const page of copies) await call('PDFDoc.pagePushBack', { doc, page });
  await call('PDFDoc.insertPages', {
    dest_doc: doc, insert_before_page_number: 0, src_doc: source, start_page: 1, end_page: 1, flag: 0,
  });
  const blank = await call('PDFDoc.pageCreate', { doc, media_box: { x1: 0, y1: 0, x2: 300, y2: 300, mp_rect: '0' } });
  await call('PDFDoc.pagePushFront', { doc, page: blank });
  await call('Page.setRotation', { page: copies[0], angle: 3 });
  await call('Page.scale', { page: copies[1], scale: 0.5 });
  assert.equal(await call('PDFDoc.getPage', { doc, page_number: 9 }), '0');
  assert.equal(await call('Page.isValid', { page: '0' }), false);
  assert.equal(await call('pageDegreeToRotation', { r: -90 }), 3);
  const box = await call('Page.getBox', { page: copies[1], type: 0 });
  assert.deepEqual(box, { x1: 0, y1: 0, x2: 100, y2: 50, mp_rect: '0' });
  const file = path.join(folder, 'built.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  assert.equal(spawnSync('qpdf', ['--check', file]).status, 0);
  assert.deepEqual(words(file), ['', 'one', 'two', 'one']);
  const info = pagesOf(file);
  assert.deepEqual(info.map((p) => p.rotation), [0, 0, 270, 0]);
  assert.deepEqual([info[3].width, info[3].height], [100, 50]);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a page is inserted before the page its iterator stands on, and at the end from past the last page', async () => {
  const source = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(wordsPdf(['one', 'two', 'three'])) });
  const doc = await call('pdfDocCreate', {});
  const pages = await Promise.all([1, 2, 3].map((n) => call('PDFDoc.getPage', { doc: source, page_number: n })));
  const [one, two, three] = await call('PDFDoc.importPages', { doc, page_arr: pages, import_bookmarks: false });
  for (const page of [one, three]) await call('PDFDoc.pagePushBack', { doc, page });
  await call('PDFDoc.pageInsert', { doc, where: await call('PDFDoc.getPageIterator', { doc, page_number: 2 }), page: two });
  const [again] = await call('PDFDoc.importPages', { doc, page_arr: [pages[0]], import_bookmarks: false });
  const end = await call('PDFDoc.getPageIterator', { doc, page_number: 1 });
  for (let i = 0; i < 3; i++) await call('Iterator.next', { itr: end });
  await call('PDFDoc.pageInsert', { doc, where: end, page: again });
  const file = path.join(folder, 'inserted.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  assert.equal(spawnSync('qpdf', ['--check', file]).status, 0);
  assert.deepEqual(words(file), ['one', 'two', 'three', 'one']);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a page tree built a page at a time stays shallow and in order, through insertions and removals anywhere', async () => {
  const names = Array.from({ length: 120 }, (_, i) => `w${i}`);
  const source = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(wordsPdf(names)) });
  const doc = await call('pdfDocCreate', {});
  const model = [];
  for (let i = 0; i < names.length; i++) {
    const at = (i * 37) % (model.length + 1);  // front, end and everywhere between
    await call('PDFDoc.insertPages', { dest_doc: doc, insert_before_page_number: at + 1, src_doc: source, start_page: i + 1, end_page: i + 1, flag: 0 });
    model.splice(at, 0, names[i]);
  }
  for (let at = model.length - 1; at >= 0; at -= 3) {
    await call('PDFDoc.pageRemove', { doc, page_itr: await call('PDFDoc.getPageIterator', { doc, page_number: at + 1 }) });
    model.splice(at, 1);
  }
  const file = path.join(folder, 'grown.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  assert.equal(spawnSync('qpdf', ['--check', file]).status, 0);
  const text = execFileSync('pdftotext', [file, '-'], { encoding: 'utf8' }).split('\f').map((t) => t.trim());
  assert.deepEqual(text.slice(0, model.length), model);
  // No node of the tree holds more than a few dozen kids, and pages keep the size they inherited.
  const objects = Object.values(JSON.parse(execFileSync('qpdf', ['--json=1', '--json-key=objects', file])).objects);
  const nodes = objects.filter((o) => o && o['/Type'] === '/Pages');
  assert.ok(nodes.length > 1 && nodes.every((node) => node['/Kids'].length <= 32));
  assert.ok(pagesOf(file).every((page) => page.width === 200 && page.height === 100));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  await call('PDFDoc.destroy', { auto_dealloc_obj: source });
});

test('page sets insert and move pages in their order, repeats copied anew, and bad sets change nothing', async () => {
  const source = await call('GetPDFDoc', { docId: await open(['alpha', 'beta', 'gamma']) });
  const doc = await call('GetPDFDoc', { docId: await open(['one', 'two']) });
  const set = await call('pageSetCreateRange', { range_start: 3, range_end: 2 });
  await call('PageSet.addPage', { page_set: set, one_page: 3 });
  await call('PDFDoc.insertPageSet', {
    dest_doc: doc, insert_before_page_number: 2, src_doc: source, source_page_set: set, flag: 0,
  });
  const file = path.join(folder, 'page-set.pdf');
  const write = async (d) => {
    await call('PDFDoc.save', { doc: d, path: file, flags: 2 });
    assert.equal(spawnSync('qpdf', ['--check', file]).status, 0);
    return words(file);
  };
  assert.deepEqual(await write(doc), ['one', 'gamma', 'beta', 'gamma', 'two']);
  assert.equal(execFileSync('qpdf', ['--show-npages', file], { encoding: 'utf8' }).trim(), '5');
  assert.equal((fs.readFileSync(file, 'latin1').match(/\/BaseFont \/Helvetica/g) || []).length, 2,
    'the copies of one document share its font, the repeat too');
  assert.equal(await call('PDFDoc.getPageCount', { doc: source }), 3);

  // Moving takes the pages out of the source; within one document the pages themselves move.
  const odd = await call('pageSetCreateFilteredRange', { range_start: 1, range_end: 3, filter: 1 });
  await call('PDFDoc.movePageSet', {
    dest_doc: doc, move_before_page_number: 0, src_doc: source, source_page_set: odd, flag: 0,
  });
  assert.deepEqual(await write(doc), ['alpha', 'gamma', 'one', 'gamma', 'beta', 'gamma', 'two']);
  assert.deepEqual(await write(source), ['beta']);
  const last = await call('PDFDoc.getPage', { doc, page_number: 7 });
  await call('PDFDoc.movePageSet', {
    dest_doc: doc, move_before_page_number: 1, src_doc: doc, source_page_set: await call('pageSetCreateSinglePage', { one_page: 7 }), flag: 0,
  });
  assert.equal(await call('PDFDoc.getPage', { doc, page_number: 1 }), last, 'the page kept its handle');
  assert.deepEqual(await write(doc), ['two', 'alpha', 'gamma', 'one', 'gamma', 'beta', 'gamma']);

  // A page past the end of the source, or a page moved twice, is refused and nothing changes.
  const far = await call('pageSetCreateRange', { range_start: 1, range_end: 9 });
  const twice = await call('pageSetCreateRange', { range_start: 1, range_end: 2 });
  await call('PageSet.addPage', { page_set: twice, one_page: 1 });
  const refused = [
    ['PDFDoc.insertPageSet', { insert_before_page_number: 1, source_page_set: far }, /page 9 of a document of 7/],
    ['PDFDoc.movePageSet', { move_before_page_number: 1, source_page_set: twice }, /one page twice/],
  ];
  for (const [command, data, message] of refused) {
    assert.match((await fails(command, { dest_doc: doc, src_doc: doc, flag: 0, ...data })).message, message);
  }
  assert.deepEqual(await write(doc), ['two', 'alpha', 'gamma', 'one', 'gamma', 'beta', 'gamma']);
});

test('a page tree is read as other readers read it: its pages counted, a loop passed over, US Letter by default', async () => {
  const page = (parent, extra = '') => `<< /Type /Page /Parent ${parent} 0 R ${extra} >>`;
  const files = {
    noMediaBox: pdf(['<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>', page(2)]),
    // /Count overstates the one kid by far.
    overcounted: pdf(['<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1410065407 >>',
      page(2, '/MediaBox [0 0 200 100]')]),
    // Node 5 leads back to the root after its page.
    looping: pdf(['<< /Type /Catalog /Pages 2 0 R >>',
      '<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 100] >>', page(2), page(5),
      '<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 2 0 R] /Count 2 >>']),
  };
  const expected = {
    noMediaBox: [['3-0', 612, 792]],
    overcounted: [['3-0', 200, 100]],
    looping: [['3-0', 200, 100], ['4-0', 200, 100]],
  };
  for (const [name, bytes] of Object.entries(files)) {
    const { docId, pageDimensions } = await call('NewDoc', { value: arrayBuffer(bytes) });
    const pages = Object.values(pageDimensions).map(({ id, width, height }) => [id, width, height]);
    assert.deepEqual(pages, expected[name], name);
    const doc = await call('GetPDFDoc', { docId });
    assert.equal(await call('PDFDoc.getPageCount', { doc }), expected[name].length, name);
    const first = await call('PDFDoc.getPage', { doc, page_number: 1 });
    const [, width, height] = expected[name][0];
    assert.deepEqual(await call('Page.getMediaBox', { page: first }), { x1: 0, y1: 0, x2: width, y2: height, mp_rect: '0' });
    // An edit counts the pages that are there; the tree that qpdf walks says so.
    const blank = await call('PDFDoc.pageCreate', { doc, media_box: null });
    await call('PDFDoc.pagePushBack', { doc, page: blank });
    await call('PDFDoc.pageRemove', { doc, page_itr: await call('PDFDoc.getPageIterator', { doc, page_number: 1 }) });
    const { fileData } = await call('SaveDoc', { docId });
    const file = path.join(folder, `${name}-edited.pdf`);
    fs.writeFileSync(file, Buffer.from(fileData));
    assert.equal(await call('PDFDoc.getPageCount', { doc }), expected[name].length, name);
    if (name !== 'looping') {
      assert.equal(execFileSync('qpdf', ['--show-npages', file], { encoding: 'utf8' }).trim(), '1', name);
      assert.deepEqual(pagesOf(file).map((p) => [p.width, p.height]), [[612, 792]], name);
    }
    await call('DeleteDocument', { docId });
  }
  // poppler gives a page without a media box the same size.
  assert.deepEqual(pagesOf(path.join(folder, 'noMediaBox-edited.pdf')).map((p) => p.media), [[0, 0, 612, 792]]);
});

test('a page range that the source lacks is refused, in full or in part, and copies nothing', async () => {
  const source = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(wordsPdf(['one', 'two'])) });
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(wordsPdf(['three'])) });
  const range = (start_page, end_page) => ({ dest_doc: doc, insert_before_page_number: 1, src_doc: source, start_page, end_page, flag: 0 });
  for (const [start, end] of [[5, 9], [2, 9], [0, 1], [2, 1], [3, 3]]) {
    for (const command of ['PDFDoc.insertPages', 'PDFDoc.movePages']) {
      const error = await fails(command, range(start, end));
      assert.match(error.message, /not a range of the document's 2 pages/, `${command} ${start}..${end}`);
    }
  }
  assert.equal(await call('PDFDoc.getPageCount', { doc }), 1);
  assert.equal(await call('PDFDoc.getPageCount', { doc: source }), 2);
  // Numbers reach the library as their low 32 bits: 2^32 + 2 is page 2.
  await call('PDFDoc.insertPages', range(2 ** 32 + 2, 2));
  const file = path.join(folder, 'ranged.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  assert.deepEqual(words(file), ['two', 'three']);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  await call('PDFDoc.destroy', { auto_dealloc_obj: source });
});

/** The box in points of the pixels that poppler draws on a page of `file`, at one pixel to the point, y upwards. */
function popplerDrawnBox(file, page) {
  const ppm = execFileSync('pdftoppm', ['-cropbox', '-aa', 'no', '-aaVector', 'no', '-f', `${page}`, '-l', `${page}`, '-r', '72', file]);
  const header = /^P6\s(\d+)\s(\d+)\s255\s/.exec(ppm.toString('latin1', 0, 32));
  const [width, height] = [+header[1], +header[2]];
  const rgb = ppm.subarray(header[0].length);
  let box = null;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const at = 3 * (y * width + x);
      if (rgb[at] + rgb[at + 1] + rgb[at + 2] === 765) continue;
      box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x + 1), Math.max(box[3], y + 1)] : [x, y, x + 1, y + 1];
    }
  }
  return box ? [box[0], height - box[3], box[2], height - box[1]] : [0, 0, 0, 0];
}

test('the visible content box is the box of what the page draws, cut by its clips and its crop box', async () => {
  const form = '<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Matrix [1 0 0 1 100 0] /Length 18 >>\nstream\n5 5 10 10 re f\nendstream';
  const contents = [
    ['1 0 0 rg 20 10 30 40 re f q 0 0 60 70 re W n 0 0 1 rg 40 40 100 100 re f Q', [20, 10, 60, 70]],
    ['0 1 0 rg 150 60 100 100 re f', [150, 60, 200, 100]],
    ['/X Do', [105, 5, 115, 15]],
    ['q 0 0 10 10 re W n 1 0 0 rg 50 50 20 20 re f Q', [0, 0, 0, 0]],
  ];
  const objects = ['<< /Type /Catalog /Pages 2 0 R >>', null, form];
  const kids = contents.map(([content], i) => {
    objects.push(`<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /CropBox [0 0 200 100] /Resources << /XObject << /X 3 0 R >> >> /Contents ${objects.length + 2} 0 R >>`);
    objects.push(stream(content));
    return `${objects.length - 1} 0 R`;
  });
  objects[1] = `<< /Type /Pages /Kids [${kids.join(' ')}] /Count ${kids.length} >>`;
  const bytes = pdf(objects);
  const file = path.join(folder, 'content-boxes.pdf');
  fs.writeFileSync(file, bytes);
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  for (const [i, [content, expected]] of contents.entries()) {
    const page = await call('PDFDoc.getPage', { doc, page_number: i + 1 });
    const { x1, y1, x2, y2 } = await call('Page.getVisibleContentBox', { page });
    assert.deepEqual([x1, y1, x2, y2].map(Math.round), expected, content);
    // What poppler draws at one pixel to the point, without smoothing, lies in the same box.
    const drawn = popplerDrawnBox(file, i + 1);
    assert.deepEqual(drawn, expected, `poppler, ${content}`);
  }
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
