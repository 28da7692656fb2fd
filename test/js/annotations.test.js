// Annotations through postMessage: their dictionaries, the page's list of them, and what a save keeps; the saved
// files are read back by qpdf and drawn by poppler.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pagesPdf, arrayBuffer, popplerCanvas } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'annotations-'));
let saves = 0;
test.after(() => fs.rmSync(scratch, { recursive: true, force: true }));

const ONE_PAGE = pagesPdf([{ mediaBox: [0, 0, 300, 300] }]);

async function open(bytes = ONE_PAGE) {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  return { doc, page };
}

const rect = (x1, y1, x2, y2) => ({ x1, y1, x2, y2, mp_rect: '0' });

/** The saved bytes, and qpdf's JSON of them: {objects: {"obj:N 0 R": value}}. */
async function saved(doc) {
  const bytes = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  const file = path.join(scratch, `saved-${++saves}.pdf`);
  fs.writeFileSync(file, bytes);
  const json = execFileSync('qpdf', ['--json=2', '--json-key=qpdf', file]).toString();
  const objects = JSON.parse(json).qpdf[1];
  return { bytes, objects, object: (ref) => objects[`obj:${ref}`].value };
}

/** qpdf's JSON of the first annotation of the first page of the saved file. */
async function savedAnnots(doc) {
  const file = await saved(doc);
  const pages = Object.values(file.objects).filter((o) => o.value?.['/Type'] === '/Page');
  return { ...file, annots: pages[0].value['/Annots'].map((ref) => file.object(ref)) };
}

test('an annotation is made off the page, put on it, and keeps its entries through a save', async () => {
  const { doc, page } = await open();
  const annot = await call('annotCreate', { doc, type: 4, pos: rect(150, 150, 50, 50) });
  assert.equal(await call('Annot.getType', { annot }), 4);
  assert.equal(await call('Annot.isMarkup', { annot }), true);
  assert.deepEqual(await call('Annot.getPage', { annot }), '0');
  const r = await call('Annot.getRect', { annot });
  assert.deepEqual([r.x1, r.y1, r.x2, r.y2], [50, 50, 150, 150]);
  assert.notEqual(r.mp_rect, '0');

  await call('Page.annotPushBack', { page, annot });
  assert.equal(await call('Page.getNumAnnots', { page }), 1);
  assert.equal(await call('Page.getAnnot', { page, index: 0 }), annot, 'one dictionary, one handle');
  assert.equal(await call('Annot.getPage', { annot }), page);
  await fails('Page.annotPushBack', { page, annot });
  await fails('Page.getAnnot', { page, index: 1 });

  await call('Annot.setContents', { annot, contents: 'Ωμέγα 漢字' });
  assert.equal(await call('Annot.getContents', { annot }), 'Ωμέγα 漢字');
  await call('Annot.setCustomData', { annot, key: 'Rect', value: 'mine' });
  assert.equal(await call('Annot.getCustomData', { annot, key: 'Rect' }), 'mine');
  assert.equal(await call('Annot.getCustomData', { annot, key: 'none' }), '');
  await call('Annot.setFlag', { annot, flag: 1, value: true });
  assert.equal(await call('Annot.getFlag', { annot, flag: 1 }), true);
  assert.equal(await call('Annot.getFlag', { annot, flag: 2 }), true, 'new annotations print');
  await fails('Annot.getFlag', { annot, flag: 12 });
  const date = { year: 2024, month: 2, day: 29, hour: 23, minute: 5, second: 0, UT: '-'.charCodeAt(0), UT_hour: 5, UT_minutes: 30, mp_obj: '0' };
  await call('Annot.setDate', { annot, date });
  const back = await call('Annot.getDate', { annot });
  assert.deepEqual({ ...back, mp_obj: '0' }, date);
  await call('Annot.setUniqueID', { annot, id_buf: arrayBuffer(Buffer.from('id-1')) });
  const nm = await call('Annot.getUniqueID', { annot });
  assert.equal(await call('Obj.getAsPDFText', { o: nm }), '(id-1)');

  const { annots } = await savedAnnots(doc);
  assert.equal(annots[0]['/Subtype'], '/Square');
  assert.deepEqual(annots[0]['/Rect'], [50, 50, 150, 150]);
  assert.equal(annots[0]['/F'], 6);
  assert.equal(annots[0]['/M'], "u:D:20240229230500-05'30");
  assert.equal(annots[0]['/CustomData']['/Rect'], 'u:mine');
  assert.equal(annots[0]['/Contents'], 'u:Ωμέγα 漢字');
});

test('an annotation handle and the object handle of its dictionary share one state', async () => {
  const { doc, page } = await open();
  const annot = await call('annotCreate', { doc, type: 0, pos: null });
  const r = await call('Annot.getRect', { annot });
  assert.deepEqual([r.x1, r.y1, r.x2, r.y2], [0, 0, 0, 0]);
  const d = await call('Annot.getSDFObj', { annot });
  assert.equal(await call('annotCreateFromObj', { d }), annot);
  await call('Obj.putNumber', { o: d, key: 'F', value: 32 });
  assert.equal(await call('Annot.getFlag', { annot, flag: 5 }), true);
  await call('Page.annotPushFront', { page, annot });
  const other = await call('annotCreate', { doc, type: 0, pos: rect(0, 0, 10, 10) });
  await call('Page.annotInsert', { page, pos: 0, annot: other });
  assert.equal(await call('Page.getAnnot', { page, index: 1 }), annot);
  await fails('Page.annotInsert', { page, pos: 5, annot: await call('annotCreate', { doc, type: 0, pos: null }) });
  await call('Page.annotRemoveByIndex', { page, index: 0 });
  assert.equal(await call('Page.getAnnot', { page, index: 0 }), annot);
  await call('Page.annotRemove', { page, annot });
  assert.equal(await call('Page.getNumAnnots', { page }), 0);
  assert.equal(await call('Annot.getPage', { annot }), '0');
  assert.equal(await call('Annot.isValid', { annot }), true);
  await fails('annotCreate', { doc, type: 28, pos: null });
  await fails('annotCreateFromObj', { d: await call('PDFDoc.getRoot', { doc }).then((root) => call('Obj.findObj', { o: root, key: 'Pages' })).then(() => call('SDFDoc.createIndirectArray', { doc })) });
});
