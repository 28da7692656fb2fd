// Layout elements: pages of positioned text, paths and images made into a document, read back by poppler and
// qpdf; "SaveDocFromFixedElements" saves such a document through the viewer's save sequence.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { arrayBuffer, pngOf, tempPath, writeTemp } = require('./fixtures');

const { addon, call, fails, messages } = connect();
test.after(() => addon.shutdown());

/** A PNG of `width` x `height` pixels of one colour. */
const flatPng = (width, height, colour) =>
  pngOf(width, height, 3, Buffer.from(Array.from({ length: width * height }, () => colour).flat()));

const LAYOUT = {
  layout: 1,
  pages: [
    {
      width: 400,
      height: 300,
      elements: [
        { type: 'text', text: 'Hello layout', x: 20, y: 260, size: 18, color: [0, 0, 1] },
        {
          type: 'path',
          segments: [['M', 20, 20], ['L', 200, 20], ['C', 200, 100, 150, 150, 110, 150], ['Z']],
          fill: [1, 0, 0],
          stroke: [0],
          lineWidth: 2,
        },
        { type: 'image', data: flatPng(4, 2, [0, 255, 0]).toString('base64'), x: 250, y: 50, width: 100, height: 50 },
      ],
    },
    { width: 200, height: 100, elements: [{ type: 'text', text: 'Привет, страница два 中文', x: 10, y: 50 }] },
    { width: 100, height: 100 },
  ],
};
const bytesOf = (layout) => arrayBuffer(Buffer.from(typeof layout === 'string' ? layout : JSON.stringify(layout)));

/** The colour of a pixel of a page drawn by poppler at 72 dpi, y from the top. */
function colourAt(file, page, x, y) {
  const ppm = spawnSync('pdftoppm', ['-f', `${page}`, '-l', `${page}`, '-r', '72', file]).stdout;
  const header = /^P6\s(\d+)\s(\d+)\s255\s/.exec(ppm.toString('latin1', 0, 32));
  const at = header[0].length + (y * Number(header[1]) + x) * 3;
  return [...ppm.subarray(at, at + 3)];
}

function checkLayoutFile(file) {
  assert.equal(spawnSync('qpdf', ['--check', file]).status, 0);
  const info = spawnSync('pdfinfo', ['-f', '1', '-l', '3', file], { encoding: 'utf8' }).stdout;
  assert.deepEqual(
    [...info.matchAll(/size:\s+([\d.]+) x ([\d.]+)/g)].map((m) => [Number(m[1]), Number(m[2])]),
    [
      [400, 300],
      [200, 100],
      [100, 100],
    ],
  );
  const text = (page) =>
    spawnSync('pdftotext', ['-f', `${page}`, '-l', `${page}`, file, '-'], { encoding: 'utf8' }).stdout.trim();
  assert.equal(text(1), 'Hello layout');
  assert.equal(text(2), 'Привет, страница два 中文', 'text of several scripts, a run in each font it needs');
  assert.deepEqual(colourAt(file, 1, 100, 300 - 40), [255, 0, 0], 'inside the path');
  assert.deepEqual(colourAt(file, 1, 300, 300 - 75), [0, 255, 0], 'inside the image');
  assert.deepEqual(colourAt(file, 1, 300, 300 - 150), [255, 255, 255]);
  const images = spawnSync('pdfimages', ['-list', file], { encoding: 'utf8' }).stdout.trim().split('\n').slice(2);
  assert.deepEqual(
    images.map((row) => row.trim().split(/\s+/).slice(0, 5)),
    [['1', '0', 'image', '4', '2']],
  );
}

test('"pdfDocCreateFromLayoutEls" makes the pages with their text, paths and images', async () => {
  const doc = await call('pdfDocCreateFromLayoutEls', { buf: bytesOf(LAYOUT) });
  assert.equal(await call('PDFDoc.getPageCount', { doc }), 3);
  checkLayoutFile(writeTemp(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }))));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('"SaveDocFromFixedElements" saves such a document to memory or to a path, with XFDF merged', async () => {
  const { fileData } = await call('SaveDocFromFixedElements', { bytes: bytesOf(LAYOUT) });
  checkLayoutFile(writeTemp(Buffer.from(fileData)));
  const filePath = tempPath('layout.pdf');
  const xfdfString =
    '<xfdf xmlns="http://ns.adobe.com/xfdf/"><annots><square page="0" rect="10,10,50,50" name="sq" color="#0000FF"/></annots></xfdf>';
  const before = messages.length;
  assert.deepEqual(await call('SaveDocFromFixedElements', { bytes: bytesOf(LAYOUT), filePath, xfdfString, flags: 16 }), {});
  checkLayoutFile(filePath);
  const json = JSON.parse(spawnSync('qpdf', ['--json', filePath], { encoding: 'utf8' }).stdout);
  const page = json.qpdf[1][`obj:${json.pages[0].object}`].value;
  assert.equal(json.qpdf[1][`obj:${page['/Annots'][0]}`].value['/Subtype'], '/Square');
  assert.ok(!messages.slice(before).some((message) => message.data?.type === 'pagesRenamed'));
});

test('bytes that are not layout elements are refused with what is wrong', async () => {
  const page = (elements) => ({ layout: 1, pages: [{ width: 100, height: 100, elements }] });
  const cases = [
    ['%PDF-1.7', /not layout elements: layout elements are a JSON object/],
    [Buffer.from([0xff, 0xfe, 0x00]), /not valid UTF-8/],
    [{ pages: [] }, /no "layout": 1/],
    [{ layout: 2, pages: [] }, /no "layout": 1/],
    [{ layout: 1, pages: [] }, /no "pages" array with a page/],
    [{ layout: 1, pages: [{ width: 2, height: 100 }] }, /page 1 has a size outside 3 to 14400/],
    [{ layout: 1, pages: [{ width: 100, height: 100, rotate: 90 }] }, /page 1 has an unknown entry "rotate"/],
    [page([{ type: 'circle' }]), /page 1 element 1 has the unknown type "circle"/],
    [page([{ type: 'text', x: 1, y: 1 }]), /has no "text" string/],
    [page([{ type: 'text', text: 'a', x: 1 }]), /element 1 has no "y"/],
    [page([{ type: 'text', text: 'a', x: 1, y: 1, color: [2, 0, 0] }]), /colour component outside 0 to 1/],
    [page([{ type: 'path', segments: [['L', 1, 1]], fill: [0] }]), /segment 1 does not follow an M/],
    [page([{ type: 'path', segments: [['M', 1]], fill: [0] }]), /segment 1 needs 2 numbers/],
    [page([{ type: 'path', segments: [['M', 1, 1]] }]), /neither fills nor strokes/],
    [page([{ type: 'image', data: 'R0lGODlh', x: 0, y: 0, width: 1, height: 1 }]), /neither PNG nor JPEG/],
    [page([{ type: 'image', data: '*', x: 0, y: 0, width: 1, height: 1 }]), /data is not Base64/],
  ];
  for (const [layout, message] of cases) {
    const bytes = Buffer.isBuffer(layout) ? arrayBuffer(layout) : bytesOf(layout);
    assert.match((await fails('pdfDocCreateFromLayoutEls', { buf: bytes })).message, message, JSON.stringify(layout));
  }
  const missing = await fails('SaveDocFromFixedElements', { bytes: 'no' });
  assert.match(missing.message, /^SaveDocFromFixedElements: Invalid input type\./);
  const path = tempPath('never.pdf');
  await fails('SaveDocFromFixedElements', { bytes: bytesOf('{}'), filePath: path }, 'The bytes are not layout elements of version 1: the object has no "layout": 1');
  assert.equal(fs.existsSync(path), false);
});
