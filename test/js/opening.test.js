// Opening documents: "NewDoc" from bytes, a path or a library handle, passwords, and the page dimensions.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { connect } = require('./helpers');
const f = require('./fixtures');

const { addon, call, fails } = connect();
test.before(() => call('LoadRes', {}));
test.after(() => addon.shutdown());

const quarters = f.pagesPdf([{ content: f.QUARTERS }]);

/** Where the page shows red, blue and white: whether the document's content can really be read. */
async function assertDrawn(docId) {
  const canvas = await call('GetCanvas', { docId, pageIndex: 0, width: 200, height: 100, renderOptions: {} });
  assert.deepEqual(
    [f.pixel(canvas, 50, 25), f.pixel(canvas, 150, 75), f.pixel(canvas, 150, 25)],
    [[255, 0, 0, 255], [0, 0, 255, 255], [255, 255, 255, 255]],
  );
}

test('a PDF opens from an ArrayBuffer and from a path, with a docId that names it', async () => {
  for (const value of [f.arrayBuffer(quarters), f.writeTemp(quarters)]) {
    const opened = await call('NewDoc', { value });
    assert.match(opened.docId, /^[0-9a-f]+$/);
    assert.deepEqual(Object.keys(opened.pageDimensions), ['1']);
    assert.equal(opened.pageDimensions['1'].width, 200);
    await assertDrawn(opened.docId);
    await call('DeleteDocument', { docId: opened.docId });
  }
});

test('a source that is not a PDF is refused with a reason', async () => {
  const invalidKind = /^CreateDoc: Invalid data type with which to create a document\./;
  const cases = [
    [{ value: 5 }, invalidKind],
    [{ value: true }, invalidKind],
    [{ value: [1, 2] }, invalidKind],
    [{}, invalidKind],
    [{ value: f.arrayBuffer(Buffer.from('this is not a PDF at all')) }, /./],
    [{ value: new ArrayBuffer(0) }, /./],
    [{ value: f.writeTemp(Buffer.from('%PDF-1.7 and then nothing')) }, /./],
    [{ value: '/no/such/folder/file.pdf' }, /No such file/],
    [{ value: 'file\0.pdf' }, /^Argument "value" must not contain a zero byte$/],
    [{ value: f.arrayBuffer(quarters), extension: 5 }, /^Argument "extension" must be a string$/],
  ];
  for (const [data, message] of cases) {
    const error = await fails('NewDoc', data);
    assert.equal(error.type, 'InvalidPDF', JSON.stringify(data));
    assert.match(error.message, message, JSON.stringify(data));
  }
});

test('an encrypted file needs its password: wrong ones change nothing, the user or the owner one opens it', async () => {
  const locked = f.encrypted(quarters, 'user secret', 'owner secret');
  for (const password of ['user secret', 'owner secret']) {
    const error = await fails('NewDoc', { value: f.arrayBuffer(locked) });
    assert.equal(error.type, 'NeedsPassword');
    assert.equal(error.message, 'This document requires a password');
    const { docId } = error;
    // The document is open, but its content cannot be drawn yet.
    assert.match(await call('GetPDFDoc', { docId }), /^[0-9a-f]+$/);
    const early = await fails('GetCanvas', { docId, pageIndex: 0, width: 20, height: 10, renderOptions: {} }, 'The document needs a password');
    assert.equal(early.type, 'InvalidPDF');

    assert.deepEqual(await call('UpdatePassword', { docId, password: 'wrong' }), { success: false });
    const right = await call('UpdatePassword', { docId, password });
    assert.equal(right.success, true);
    assert.deepEqual(Object.keys(right.pageDimensions), ['1']);
    await assertDrawn(docId);
    // Once open, a wrong password must not take the key away again.
    assert.deepEqual(await call('UpdatePassword', { docId, password: 'wrong again' }), { success: false });
    await assertDrawn(docId);
    await call('DeleteDocument', { docId });
  }
});

test('"UpdatePassword" needs a document and a string', async () => {
  const { docId } = await call('NewDoc', { value: f.arrayBuffer(quarters) });
  assert.match((await fails('UpdatePassword', { password: 'x' })).message, /"docId"/);
  assert.equal((await fails('UpdatePassword', { docId, password: 5 })).message, 'Argument "password" must be a string');
  await call('DeleteDocument', { docId });
});

test('type "id" takes over a library document; a bad handle is refused', async () => {
  const handle = await call('pdfDocCreateFromBuffer', { buf: f.arrayBuffer(quarters) });
  const opened = await call('NewDoc', { type: 'id', value: handle });
  assert.deepEqual(Object.keys(opened.pageDimensions), ['1']);
  assert.equal(await call('GetPDFDoc', { docId: opened.docId }), handle);
  await assertDrawn(opened.docId);

  const page = await call('PDFDoc.getPage', { doc: handle, page_number: 1 });
  const cases = [
    ['zz', /^value cannot be found in OpenFile\./],
    [5, /^value cannot be found in OpenFile\./],
    ['5eed0badf00d', /^The handle is not one of the library's: a PDFDoc is needed$/],
    ['0', /^The handle is null where a PDFDoc is needed$/],
    [page, /^The handle is a Page where a PDFDoc is needed$/],
  ];
  for (const [value, message] of cases) {
    const error = await fails('NewDoc', { type: 'id', value });
    assert.equal(error.type, 'InvalidPDF');
    assert.match(error.message, message, String(value));
  }

  // The worker owns it now: deleting the document destroys the library document.
  await call('DeleteDocument', { docId: opened.docId });
  assert.match((await fails('PDFDoc.getPageCount', { doc: handle })).message, /has been destroyed/);
  assert.match((await fails('NewDoc', { type: 'id', value: handle })).message, /has been destroyed/);
});

test('one library document opened twice by "id" lives until both are deleted', async () => {
  const handle = await call('pdfDocCreateFromBuffer', { buf: f.arrayBuffer(quarters) });
  const first = (await call('NewDoc', { type: 'id', value: handle })).docId;
  const second = (await call('NewDoc', { type: 'id', value: handle })).docId;
  assert.notEqual(first, second);
  await call('DeleteDocument', { docId: first });
  await assertDrawn(second);
  assert.equal(await call('PDFDoc.getPageCount', { doc: handle }), 1);
  await call('DeleteDocument', { docId: second });
  assert.match((await fails('PDFDoc.getPageCount', { doc: handle })).message, /has been destroyed/);
});

test('page dimensions: a key for each page, ids as qpdf reads them, sizes and turns as poppler reads them', async () => {
  const pages = Array.from({ length: 12 }, (_, i) => ({ content: `0 0 1 rg ${i} ${i} 10 10 re f` }));
  pages[1] = { rotate: 90, mediaBox: [0, 0, 300, 200] };
  pages[2] = { cropBox: [20, 10, 120, 60] };
  pages[3] = { rotate: 270, cropBox: [20, 10, 120, 60] };
  pages[4] = { rotate: -90 };
  pages[5] = { rotate: 180, mediaBox: [-50, -40, 150, 60] };
  pages[9] = { generation: 2 };
  const bytes = f.pagesPdf(pages);
  const { docId, pageDimensions } = await call('NewDoc', { value: f.arrayBuffer(bytes) });

  assert.deepEqual(Object.keys(pageDimensions), Array.from({ length: 12 }, (_, i) => String(i + 1)));
  const ids = f.qpdfPageIds(bytes);
  assert.equal(ids[9], '21-2');
  const poppler = f.popplerPages(bytes);
  for (let i = 0; i < 12; i++) {
    const record = pageDimensions[String(i + 1)];
    const [x1, y1, x2, y2] = poppler[i].crop;
    const sideways = poppler[i].rotate % 180 === 90;
    assert.deepEqual(
      { id: record.id, width: record.width, height: record.height, rotation: record.rotation },
      {
        id: ids[i],
        width: sideways ? y2 - y1 : x2 - x1,
        height: sideways ? x2 - x1 : y2 - y1,
        rotation: poppler[i].rotate / 90,
      },
      `page ${i + 1}`,
    );
    // The matrix puts the crop box onto [0, width] x [0, height].
    const [a, b, c, d, h, v] = record.matrix;
    const corners = [[x1, y1], [x1, y2], [x2, y1], [x2, y2]].map(([x, y]) => [a * x + c * y + h, b * x + d * y + v]);
    const sorted = corners.map(([x, y]) => `${Math.round(x)},${Math.round(y)}`).sort();
    const expected = [[0, 0], [0, record.height], [record.width, 0], [record.width, record.height]];
    assert.deepEqual(sorted, expected.map(([x, y]) => `${x},${y}`).sort(), `page ${i + 1}`);
  }
  await call('DeleteDocument', { docId });
});

test('the page matrix puts a mark where poppler draws it on a turned page', async () => {
  // A red square around (30, 30) in user space, on a page turned a quarter clockwise.
  const bytes = f.pagesPdf([{ rotate: 90, mediaBox: [0, 0, 200, 100], content: '1 0 0 rg 25 25 10 10 re f' }]);
  const { docId, pageDimensions } = await call('NewDoc', { value: f.arrayBuffer(bytes) });
  const { width, height, matrix } = pageDimensions['1'];
  assert.deepEqual([width, height], [100, 200]);
  const [a, b, c, d, h, v] = matrix;
  const [x, y] = [Math.round(a * 30 + c * 30 + h), Math.round(b * 30 + d * 30 + v)];
  const poppler = f.popplerCanvas(bytes);
  assert.deepEqual([poppler.width, poppler.height], [width, height]);
  const at = 3 * (y * width + x);
  assert.deepEqual([...poppler.rgb.subarray(at, at + 3)], [255, 0, 0]);
  await call('DeleteDocument', { docId });
});
