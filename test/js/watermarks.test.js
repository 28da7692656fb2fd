// The watermarks of the viewer's saves: an image over every page but those given their own or none, and problems
// told as console messages without stopping the save.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pagesPdf, arrayBuffer, tempPath, writeTemp } = require('./fixtures');

const { addon, call, messages, next } = connect();
test.after(() => addon.shutdown());

/** A PNG of one flat colour, drawn by pdftoppm from a page of that colour. */
function flatPng(rgb) {
  const pdf = writeTemp(pagesPdf([{ content: `${rgb.join(' ')} rg 0 0 200 100 re f`, mediaBox: [0, 0, 20, 10] }]));
  const base = tempPath('flat');
  assert.equal(spawnSync('pdftoppm', ['-r', '72', '-png', '-singlefile', pdf, base]).status, 0);
  return arrayBuffer(fs.readFileSync(`${base}.png`));
}

function colourAt(file, page, x, y) {
  const ppm = spawnSync('pdftoppm', ['-f', `${page}`, '-l', `${page}`, '-r', '72', file]).stdout;
  const header = /^P6\s(\d+)\s(\d+)\s255\s/.exec(ppm.toString('latin1', 0, 32));
  const at = header[0].length + (y * Number(header[1]) + x) * 3;
  return [...ppm.subarray(at, at + 3)];
}

test('the default image covers each page, a page of its own takes its image, and null leaves a page bare', async () => {
  const { docId } = await call('NewDoc', { value: arrayBuffer(pagesPdf([{}, {}, {}])) });
  const watermarks = { default: flatPng([1, 0, 0]), 1: null, 2: flatPng([0, 0, 1]) };
  const { fileData } = await call('SaveDoc', { docId, watermarks });
  const file = writeTemp(Buffer.from(fileData));
  assert.deepEqual(colourAt(file, 1, 100, 50), [255, 0, 0]);
  assert.deepEqual(colourAt(file, 2, 100, 50), [255, 255, 255]);
  assert.deepEqual(colourAt(file, 3, 100, 50), [0, 0, 255]);
  const listed = spawnSync('pdfimages', ['-list', file], { encoding: 'utf8' }).stdout.trim().split('\n').slice(2);
  assert.deepEqual(listed.map((row) => row.trim().split(/\s+/)[0]), ['1', '3']);
  await call('DeleteDocument', { docId });
});

test('a set without a default, or a page entry of another kind, is told and the save goes on', async () => {
  const { docId } = await call('NewDoc', { value: arrayBuffer(pagesPdf([{}, {}])) });
  const before = messages.length;
  const saved = await call('SaveDoc', { docId, watermarks: { 0: flatPng([1, 0, 0]) } });
  assert.ok(saved.fileData.byteLength > 0);
  await next((m, i = messages.indexOf(m)) => i >= before && m.action === 'console_log' && /doesn't have default value/.test(m.data));
  await call('SaveDoc', { docId, watermarks: { default: flatPng([0, 1, 0]), 0: 'not an image' } });
  await next((m) => m.action === 'console_log' && /Watermark for page0\(0 based index\) is not stored in an arraybuffer\./.test(m.data));
  // A default of another kind stamps nothing, and the save still takes what it merges.
  const xfdfString = '<?xml version="1.0" encoding="UTF-8"?><xfdf xmlns="http://ns.adobe.com/xfdf/"><annots>'
    + '<square page="0" rect="10,10,90,40" color="#FF0000" name="sq"/></annots></xfdf>';
  const stamped = await call('SaveDoc', { docId, watermarks: { default: 5 }, xfdfString });
  await next((m) => m.action === 'console_log' && /default value is not stored in an arraybuffer/.test(m.data));
  assert.ok(Buffer.from(stamped.fileData).toString('latin1').includes('/Square'));
  await call('DeleteDocument', { docId });
});
