// The flattener through postMessage: pages with transparency become an image of themselves that draws the same,
// the others stay vectors in the fast mode.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pdfFile, stream, arrayBuffer, tempPath } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

function colourAt(file, page, x, y) {
  const ppm = spawnSync('pdftoppm', ['-f', `${page}`, '-l', `${page}`, '-r', '72', file]).stdout;
  const header = /^P6\s(\d+)\s(\d+)\s255\s/.exec(ppm.toString('latin1', 0, 32));
  const at = header[0].length + (y * Number(header[1]) + x) * 3;
  return [...ppm.subarray(at, at + 3)];
}
const images = (file) => spawnSync('pdfimages', ['-list', file], { encoding: 'utf8' }).stdout.trim().split('\n').slice(2);
const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 3);

/** Page 1: half-transparent red over blue; page 2: opaque green. */
const SOURCE = pdfFile([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /ExtGState << /Half << /ca 0.5 >> >> >> >>',
  stream('', '0 0 1 rg 0 0 100 100 re f /Half gs 1 0 0 rg 50 0 100 100 re f'),
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 6 0 R >>',
  stream('', '0 1 0 rg 0 0 100 100 re f'),
]);

async function save(doc) {
  const file = tempPath('flat.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 2 });
  return file;
}

test('the fast mode draws only the pages with transparency as images, which look as they did', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(SOURCE) });
  const before = await save(doc);
  const flattener = await call('flattenerCreate');
  await call('Flattener.setDPI', { flattener, dpi: 144 });
  await call('Flattener.process', { flattener, doc, mode: 1 });
  const after = await save(doc);
  const listed = images(after);
  assert.equal(listed.length, 1, 'one page image');
  assert.match(listed[0], /^\s*1\s/, 'of the first page');
  assert.match(listed[0], /\b400\s+200\b/, 'at 144 dpi');
  for (const [x, y] of [[25, 50], [75, 50], [125, 50], [175, 50]]) {
    assert.ok(near(colourAt(after, 1, x, y), colourAt(before, 1, x, y)), `page 1 at ${x}`);
  }
  assert.deepEqual(colourAt(after, 2, 50, 50), [0, 255, 0]);
  assert.doesNotMatch(spawnSync('qpdf', ['--qdf', '--object-streams=disable', after, '-'], { encoding: 'latin1' }).stdout, /\/ca 0?\.5/);

  // The simple mode takes every page; a JPEG flattening stores DCT data.
  await call('Flattener.setPreferJPG', { flattener, jpg: true });
  await call('Flattener.setJPGQuality', { flattener, quality: 90 });
  await call('Flattener.processPage', { flattener, page: await call('PDFDoc.getPage', { doc, page_number: 2 }), mode: 0 });
  const jpeg = await save(doc);
  assert.match(images(jpeg)[1], /\bjpeg\b/);
  assert.ok(near(colourAt(jpeg, 2, 50, 50), [0, 255, 0]));
  await call('Flattener.destroy', { auto_dealloc_obj: flattener });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('the largest image size lowers the resolution, and bad settings are refused', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(SOURCE) });
  const flattener = await call('flattenerCreate');
  await call('Flattener.setMaximumImagePixels', { flattener, max_pixels: 200 * 100 });
  await call('Flattener.process', { flattener, doc, mode: 0 });
  const file = await save(doc);
  assert.match(images(file)[0], /\b200\s+100\b/);
  for (const [command, data, message] of [
    ['Flattener.setDPI', { flattener, dpi: 0 }, /resolution/],
    ['Flattener.setJPGQuality', { flattener, quality: 101 }, /quality/],
    ['Flattener.setThreshold', { flattener, threshold: 3 }, /threshold 3/],
    ['Flattener.process', { flattener, doc, mode: 2 }, /mode 2/],
  ]) {
    assert.match((await fails(command, data)).message, message);
  }
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
