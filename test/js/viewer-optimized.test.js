// Viewer-optimized saves through postMessage: qpdf finds the files linearized and whole, with the options asked.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pagesPdf, QUARTERS, arrayBuffer, tempPath } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const qpdf = (...args) => spawnSync('qpdf', args, { encoding: 'latin1' });

test('the file and the buffer are linearized, checked clean, and keep every page', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(pagesPdf([{ content: QUARTERS }, {}, { content: QUARTERS }])) });
  const path = tempPath('fast.pdf');
  await call('PDFDoc.saveViewerOptimized', { doc, path, opts: '0' });
  const bytes = Buffer.from(await call('PDFDoc.saveViewerOptimizedBuffer', { doc, opts: '0' }));
  const copy = tempPath('fast-buffer.pdf');
  fs.writeFileSync(copy, bytes);
  for (const file of [path, copy]) {
    const check = qpdf('--check', file);
    assert.equal(check.status, 0, check.stdout);
    assert.match(check.stdout, /File is linearized/);
    assert.match(check.stdout, /No syntax or stream encoding errors/);
    const hints = qpdf('--show-linearization', file);
    assert.equal(hints.status, 0);
    assert.match(hints.stdout, /first_page_object/);
    assert.match(qpdf('--qdf', '--object-streams=preserve', file, '-').stdout, /\/Type \/ObjStm/, 'packed by default');
    assert.equal(spawnSync('pdfinfo', [file], { encoding: 'utf8' }).stdout.match(/Pages:\s+(\d+)/)[1], '3');
  }
  assert.equal(await call('PDFDoc.isModified', { doc }), false);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('the options dictionary leaves object streams out when asked, and unknown options are refused', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(pagesPdf([{ content: QUARTERS }])) });
  const set = await call('objSetCreate');
  const opts = await call('ObjSet.createDict', { set });
  await call('Obj.putBool', { o: opts, key: 'ObjectStreams', value: false });
  const path = tempPath('plain.pdf');
  await call('PDFDoc.saveViewerOptimized', { doc, path, opts });
  assert.match(qpdf('--check', path).stdout, /File is linearized/);
  assert.doesNotMatch(qpdf('--qdf', '--object-streams=preserve', path, '-').stdout, /\/ObjStm/);

  await call('Obj.putNumber', { o: opts, key: 'Thumbnails', value: 1 });
  assert.match((await fails('PDFDoc.saveViewerOptimizedBuffer', { doc, opts })).message, /Unknown viewer-optimized option \/Thumbnails/);
  assert.match((await fails('PDFDoc.saveViewerOptimizedBuffer', { doc, opts: doc })).message, /Obj/);
  await call('ObjSet.destroy', { auto_dealloc_obj: set });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
