// Library commands: arguments read by kind, handles checked by the library, and replies built from the outputs.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const { connect } = require('./helpers');
const f = require('./fixtures');

const { addon, post, call, fails } = connect();
test.after(() => addon.shutdown());

// Page 1 is cropped, page 2 turned a quarter, and page 3's dictionary has generation 2.
const bytes = f.pagesPdf([
  { content: f.QUARTERS, cropBox: [20, 10, 120, 60] },
  { rotate: 90, mediaBox: [0, 0, 300, 200] },
  { generation: 2 },
]);

let doc;
let page;
test.before(async () => {
  await call('LoadRes', {});
  doc = await call('pdfDocCreateFromBuffer', { buf: f.arrayBuffer(bytes) });
  page = await call('PDFDoc.getPage', { doc, page_number: 1 });
});

const getPage = (page_number) => call('PDFDoc.getPage', { doc, page_number });

test('an argument of the wrong kind names its key and the kind, and never reaches the library', async () => {
  const cases = [
    ['PDFDoc.getPageCount', { doc: 5 }, 'Argument "doc" must be a handle string'],
    ['PDFDoc.getPageCount', {}, 'Argument "doc" must be a handle string'],
    ['PDFDoc.getPage', { doc, page_number: 'one' }, 'Argument "page_number" must be a number'],
    ['PDFDoc.getPage', { doc, page_number: Infinity }, 'Argument "page_number" must be a finite number'],
    ['PDFDoc.getPage', { doc, page_number: 2 ** 70 }, 'Argument "page_number" must be a number within 64 bits'],
    ['Page.getDefaultMatrix', { page, flip_y: 'yes', box_type: 1, angle: 0 }, 'Argument "flip_y" must be a boolean'],
    ['Page.getDefaultMatrix', { page, flip_y: true, box_type: [1], angle: 0 }, 'Argument "box_type" must be a number'],
    ['pdfDocCreateFromBuffer', { buf: 'the bytes' }, 'Argument "buf" must be an ArrayBuffer'],
    ['pdfDocCreateFromFilePath', { filepath: 7 }, 'Argument "filepath" must be a string'],
    ['pdfDocCreateFromFilePath', { filepath: 'a\0b.pdf' }, 'Argument "filepath" must not contain a zero byte'],
    ['PDFDoc.initStdSecurityHandlerUString', { doc, password: null }, 'Argument "password" must be a string'],
    ['PDFDoc.destroy', { auto_dealloc_obj: [doc] }, 'Argument "auto_dealloc_obj" must be a handle string'],
  ];
  for (const [action, data, message] of cases) {
    assert.deepEqual(await fails(action, data), { type: 'InvalidPDF', message }, action);
  }
  // The refused destroy did not destroy it.
  assert.equal(await call('PDFDoc.getPageCount', { doc }), 3);
});

test('the offsets and sizes of a byte range are refused when negative, not wrapped to the far end of a file', async () => {
  const range = (fields) => ({ self: { m_offset: 0, m_size: 0, ...fields } });
  const refused = [
    ['ByteRange.getStartOffset', range({ m_offset: -1 }), 'Argument "m_offset" must be a number of 0 or more'],
    ['ByteRange.getEndOffset', range({ m_offset: 10, m_size: -0.5 }), 'Argument "m_size" must be a number of 0 or more'],
    ['ByteRange.getSize', range({ m_size: -Infinity }), 'Argument "m_size" must be a number of 0 or more'],
    ['ByteRange.getSize', range({ m_size: NaN }), 'Argument "m_size" must be a finite number'],
    ['ByteRange.getSize', range({ m_size: 2 ** 64 }), 'Argument "m_size" must be a number within 64 bits'],
  ];
  for (const [action, data, message] of refused) {
    assert.deepEqual(await fails(action, data), { type: 'InvalidPDF', message }, JSON.stringify(data));
  }
  // Zero, negative zero and fractions (truncated) stay numbers of a file.
  assert.equal(await call('ByteRange.getStartOffset', range({ m_offset: -0 })), 0);
  assert.equal(await call('ByteRange.getEndOffset', range({ m_offset: 10.9, m_size: 5.5 })), 15);
});

test('integer parameters take the low bits of the truncated number, as a C caller\'s conversion gives them', async () => {
  // Negative and oversized numbers reach unsigned and narrow parameters wrapped, so -1 stands for the largest value.
  const cases = [
    ['writeUChar', { ch: -1 }, 'ff'],
    ['writeUChar', { ch: 256 }, '00'],
    ['writeUInt16', { num: 65537 }, '0001'],
    ['writeUInt16', { num: -1.5 }, 'ffff'],
    ['writeInt32', { num: 2 ** 31 }, '80000000'],
    ['writeInt32', { num: NaN }, '80000000'],
    ['writeUInt32', { num: -1 }, 'ffffffff'],
    ['writeUInt32', { num: 2 ** 32 + 1 }, '00000001'],
    ['writeUInt64', { num: -1 }, 'ffffffffffffffff'],
  ];
  for (const [write, data, hex] of cases) {
    const sink = await call('filterCreateMemoryFilter', { buf_sz: 0 });
    const writer = await call('filterWriterCreate', { filter: sink });
    await call(`FilterWriter.${write}`, { writer, ...data });
    await call('FilterWriter.flushAll', { writer });
    await call('Filter.memoryFilterSetAsInputFilter', { filter: sink });
    const reader = await call('filterReaderCreate', { filter: sink });
    const written = Buffer.from(await call('FilterReader.readAllIntoBuffer', { reader })).toString('hex');
    assert.equal(written, hex, `${write} ${JSON.stringify(data)}`);
    for (const [kind, handle] of [['FilterReader', reader], ['FilterWriter', writer], ['Filter', sink]]) {
      await call(`${kind}.destroy`, { auto_dealloc_obj: handle });
    }
  }
});

test('invented, null, wrong-class and dead handles are errors that name the class expected', async () => {
  const dead = await call('pdfDocCreateFromBuffer', { buf: f.arrayBuffer(bytes) });
  const deadPage = await call('PDFDoc.getPage', { doc: dead, page_number: 1 });
  assert.equal(await call('PDFDoc.destroy', { auto_dealloc_obj: dead }), undefined);
  const cases = [
    ['PDFDoc.getPageCount', { doc: '5eed0badf00d' }, "The handle is not one of the library's: a PDFDoc is needed"],
    ['PDFDoc.getPageCount', { doc: '0' }, 'The handle is null where a PDFDoc is needed'],
    ['PDFDoc.getPageCount', { doc: 'not hexadecimal' }, 'The handle is null where a PDFDoc is needed'],
    ['PDFDoc.getPageCount', { doc: page }, 'The handle is a Page where a PDFDoc is needed'],
    ['Page.getCropBox', { page: doc }, 'The handle is a PDFDoc where a Page is needed'],
    ['Obj.getObjNum', { o: page }, 'The handle is a Page where a Obj is needed'],
    ['PDFDoc.getPageCount', { doc: dead }, "The handle's object has been destroyed: a PDFDoc is needed"],
    ['PDFDoc.destroy', { auto_dealloc_obj: dead }, "The handle's object has been destroyed: a PDFDoc is needed"],
    // Destroying a document ends every handle inside it.
    ['Page.getCropBox', { page: deadPage }, "The handle's object has been destroyed: a Page is needed"],
  ];
  for (const [action, data, message] of cases) {
    assert.deepEqual(await fails(action, data), { type: 'InvalidPDF', message }, `${action} ${JSON.stringify(data)}`);
  }
  // The digits name the handle, whatever their case and prefix.
  for (const spelling of [doc.toUpperCase(), `0x${doc}`, `0X${doc.toUpperCase()}`]) {
    assert.equal(await call('PDFDoc.getPageCount', { doc: spelling }), 3);
  }
});

test('records come back with every field, and agree with the page dimensions of the viewer', async () => {
  assert.deepEqual(await call('Page.getCropBox', { page }), { x1: 20, y1: 10, x2: 120, y2: 60, mp_rect: '0' });
  assert.deepEqual(await call('Page.getMediaBox', { page }), { x1: 0, y1: 0, x2: 200, y2: 100, mp_rect: '0' });
  const turned = await getPage(2);
  const matrix = await call('Page.getDefaultMatrix', { page: turned, flip_y: true, box_type: 1, angle: 0 });
  const { docId, pageDimensions } = await call('NewDoc', { value: f.arrayBuffer(bytes) });
  const [m_a, m_b, m_c, m_d, m_h, m_v] = pageDimensions['2'].matrix;
  assert.deepEqual(matrix, { m_a, m_b, m_c, m_d, m_h, m_v });
  await call('DeleteDocument', { docId });
});

test('numbers and handles come back as the file has them, as qpdf reads it', async () => {
  const ids = [];
  for (let number = 1; number <= 3; number++) {
    const o = await call('Page.getSDFObj', { page: await getPage(number) });
    ids.push(`${await call('Obj.getObjNum', { o })}-${await call('Obj.getGenNum', { o })}`);
  }
  assert.deepEqual(ids, f.qpdfPageIds(bytes));
  assert.equal(await call('Page.getRotation', { page: await getPage(2) }), 1);
  // Asking twice gives the same handle.
  assert.equal(await getPage(1), page);
  assert.equal(await call('Page.isValid', { page }), true);
  // A page number that the document does not have gives the null page, which is not valid.
  assert.equal(await getPage(4), '0');
  assert.equal(await call('Page.isValid', { page: '0' }), false);
  assert.equal(typeof (await call('corvanGetVersion', {})), 'number');
});

test('objects stored in object streams have generation 0, in the object model and in the page ids', async () => {
  const source = f.writeTemp(bytes);
  const packed = f.tempPath('packed.pdf');
  execFileSync('qpdf', ['--object-streams=generate', source, packed]);
  const file = fs.readFileSync(packed);
  const expected = f.qpdfPageIds(file);
  // The pages of the rewritten file sit in an object stream, each at an index of its own.
  assert.ok(expected.every((id) => id.endsWith('-0')));
  const packedDoc = await call('pdfDocCreateFromBuffer', { buf: f.arrayBuffer(file) });
  const ids = [];
  for (let page_number = 1; page_number <= 3; page_number++) {
    const o = await call('Page.getSDFObj', { page: await call('PDFDoc.getPage', { doc: packedDoc, page_number }) });
    ids.push(`${await call('Obj.getObjNum', { o })}-${await call('Obj.getGenNum', { o })}`);
  }
  assert.deepEqual(ids, expected);
  const { docId, pageDimensions } = await call('NewDoc', { value: f.arrayBuffer(file) });
  assert.deepEqual([1, 2, 3].map((n) => pageDimensions[n].id), expected);
  await call('DeleteDocument', { docId });
  await call('PDFDoc.destroy', { auto_dealloc_obj: packedDoc });
});

test('values that the library does not know are refused by it', async () => {
  const matrix = (box_type, angle) => fails('Page.getDefaultMatrix', { page, flip_y: true, box_type, angle });
  assert.equal((await matrix(7, 0)).message, 'Unknown page box 7');
  assert.equal((await matrix(1, 9)).message, 'Unknown page rotation 9');
  assert.match((await fails('PDFDoc.unlock', { doc })).message, /not locked for writing/);
  assert.match((await fails('pdfDocCreateFromBuffer', { buf: f.arrayBuffer(Buffer.from('no PDF')) })).message, /no objects found/);
});

test('the viewer and the library commands share one document, which its deletion ends', async () => {
  const { docId } = await call('NewDoc', { value: f.arrayBuffer(bytes) });
  const handle = await call('GetPDFDoc', { docId });
  assert.notEqual(handle, docId);
  assert.equal(await call('PDFDoc.getPageCount', { doc: handle }), 3);
  assert.match((await fails('GetCanvas', { docId: handle, pageIndex: 0, width: 2, height: 2, renderOptions: {} })).message,
    /Document id could not be found/);
  await call('DeleteDocument', { docId });
  assert.match((await fails('PDFDoc.getPageCount', { doc: handle })).message, /has been destroyed/);
  // A document made by a library command stays the caller's: the reply of its destroy is undefined.
  const reply = await post('PDFDoc.destroy', { auto_dealloc_obj: await call('pdfDocCreate', {}) });
  assert.ok('data' in reply && reply.data === undefined);
});
