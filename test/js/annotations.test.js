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
const { pagesPdf, pdfFile, arrayBuffer, popplerCanvas } = require('./fixtures');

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
  await fails('Page.annotPushBack', { page, annot }, 'The page lists the annotation already');
  await fails('Page.getAnnot', { page, index: 1 }, "Index 1 is beyond the page's 1 annotations");
  // One that a file lists without /P is found on the page all the same.
  const listed = await open(pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >>',
    '<< /Type /Annot /Subtype /Square /Rect [10 10 50 50] >>',
  ]));
  const fromFile = await call('Page.getAnnot', { page: listed.page, index: 0 });
  assert.match((await fails('Page.annotPushBack', { page: listed.page, annot: fromFile })).message, /already/);

  await call('Annot.setContents', { annot, contents: 'Ωμέγα 漢字' });
  assert.equal(await call('Annot.getContents', { annot }), 'Ωμέγα 漢字');
  await call('Annot.setCustomData', { annot, key: 'Rect', value: 'mine' });
  assert.equal(await call('Annot.getCustomData', { annot, key: 'Rect' }), 'mine');
  assert.equal(await call('Annot.getCustomData', { annot, key: 'none' }), '');
  await call('Annot.setFlag', { annot, flag: 1, value: true });
  assert.equal(await call('Annot.getFlag', { annot, flag: 1 }), true);
  assert.equal(await call('Annot.getFlag', { annot, flag: 2 }), true, 'new annotations print');
  await fails('Annot.getFlag', { annot, flag: 12 }, 'Unknown annotation flag 12');
  const date = { year: 2024, month: 2, day: 29, hour: 23, minute: 5, second: 0, UT: '-'.charCodeAt(0), UT_hour: 5, UT_minutes: 30, mp_obj: '0' };
  await call('Annot.setDate', { annot, date });
  const back = await call('Annot.getDate', { annot });
  assert.deepEqual({ ...back, mp_obj: '0' }, date);
  await call('Annot.setUniqueID', { annot, id_buf: arrayBuffer(Buffer.from('id-1')) });
  const nm = await call('Annot.getUniqueID', { annot });
  assert.equal(await call('Obj.getAsPDFText', { o: nm }), 'id-1');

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
  await fails('Page.annotInsert', { page, pos: 5, annot: await call('annotCreate', { doc, type: 0, pos: null }) }, "Position 5 is beyond the page's 2 annotations");
  await call('Page.annotRemoveByIndex', { page, index: 0 });
  assert.equal(await call('Page.getAnnot', { page, index: 0 }), annot);
  await call('Page.annotRemove', { page, annot });
  assert.equal(await call('Page.getNumAnnots', { page }), 0);
  assert.equal(await call('Annot.getPage', { annot }), '0');
  assert.equal(await call('Annot.isValid', { annot }), true);
  await fails('annotCreate', { doc, type: 28, pos: null }, 'Unknown annotation type 28');
  await fails('annotCreateFromObj', { d: await call('PDFDoc.getRoot', { doc }).then((root) => call('Obj.findObj', { o: root, key: 'Pages' })).then(() => call('SDFDoc.createIndirectArray', { doc })) }, 'The object is not an annotation dictionary');
});

test('indices count from 0, the count appends, and beyond it is refused', async () => {
  const { doc } = await open();
  const quad = (y) => ({ p1x: 10, p1y: y + 10, p2x: 90, p2y: y + 10, p3x: 10, p3y: y, p4x: 90, p4y: y });
  const hl = await call('highlightAnnotCreate', { doc, pos: null });
  await call('TextMarkupAnnot.setQuadPoint', { textmarkup: hl, idx: 0, qp: quad(100) });
  await call('TextMarkupAnnot.setQuadPoint', { textmarkup: hl, idx: 1, qp: quad(50) });
  await fails('TextMarkupAnnot.setQuadPoint', { textmarkup: hl, idx: 3, qp: quad(0) }, 'Index 3 is beyond the 2 there are; the count appends one');
  await fails('TextMarkupAnnot.setQuadPoint', { textmarkup: hl, idx: -1, qp: quad(0) }, 'Index -1 is beyond the 2 there are; the count appends one');
  await fails('TextMarkupAnnot.setQuadPoint', { textmarkup: hl, idx: 0, qp: null }, 'The quadrilateral is null');
  assert.equal(await call('TextMarkupAnnot.getQuadPointCount', { textmarkup: hl }), 2);
  assert.deepEqual(await call('TextMarkupAnnot.getQuadPoint', { textmarkup: hl, idx: 1 }), quad(50));
  await fails('TextMarkupAnnot.getQuadPoint', { textmarkup: hl, idx: 2 }, 'Index 2 is outside the 2 there are');
  // The rectangle follows the quadrilaterals; there was no geometry before.
  const r = await call('Annot.getRect', { annot: hl });
  assert.deepEqual([r.x1, r.y1, r.x2, r.y2], [9, 49, 91, 111]);

  const ink = await call('inkAnnotCreate', { doc, pos: null });
  await call('InkAnnot.setPoint', { ink, pathindex: 0, pointindex: 0, pt: { x: 1, y: 2 } });
  await call('InkAnnot.setPoint', { ink, pathindex: 0, pointindex: 1, pt: { x: 3, y: 4 } });
  await call('InkAnnot.setPoint', { ink, pathindex: 1, pointindex: 0, pt: { x: 5, y: 6 } });
  await fails('InkAnnot.setPoint', { ink, pathindex: 3, pointindex: 0, pt: { x: 0, y: 0 } }, 'Path 3 is beyond the 2 there are; the count appends one');
  await fails('InkAnnot.setPoint', { ink, pathindex: 0, pointindex: 5, pt: { x: 0, y: 0 } }, "Point 5 is beyond the path's 2; the count appends one");
  assert.equal(await call('InkAnnot.getPathCount', { ink }), 2);
  assert.equal(await call('InkAnnot.getPointCount', { ink, pathindex: 0 }), 2);
  await fails('InkAnnot.getPointCount', { ink, pathindex: -1 }, 'Path -1 is outside the 2 there are');
  await fails('InkAnnot.getPoint', { ink, pathindex: -1, pointindex: 0 }, 'Path 4294967295 is outside the 2 there are');

  const poly = await call('polygonAnnotCreate', { doc, pos: null });
  await call('PolyLineAnnot.setVertex', { polyline: poly, idx: 0, pt: { x: 10, y: 10 } });
  await fails('PolyLineAnnot.setVertex', { polyline: poly, idx: 2, pt: { x: 10, y: 10 } }, 'Index 2 is beyond the 1 there are; the count appends one');
  assert.equal(await call('PolyLineAnnot.getVertexCount', { polyline: poly }), 1);
  await fails('LineAnnot.getStartPoint', { line: poly }, 'The annotation is a polygon annotation, not a line annotation');
});

test('colours, border styles and the markup entries read back as they were set', async () => {
  const { doc } = await open();
  const sq = await call('squareAnnotCreate', { doc, pos: rect(10, 10, 110, 60) });
  const cmyk = await call('colorPtInit', { x: 0, y: 1, z: 1, w: 0 });
  await call('Annot.setColor', { annot: sq, col: cmyk, numcomp: 4 });
  assert.equal(await call('Annot.getColorCompNum', { annot: sq }), 4);
  const rgb = await call('Annot.getColorAsRGB', { annot: sq });
  assert.deepEqual(await Promise.all([0, 1, 2].map((i) => call('ColorPt.get', { cp: rgb, colorant_index: i }))), [1, 0, 0]);
  const c1 = await call('Annot.getColor', { annot: sq });
  const c2 = await call('Annot.getColor', { annot: sq });
  assert.notEqual(c1, c2);
  await call('ColorPt.destroy', { auto_dealloc_obj: c1 });
  assert.equal(await call('ColorPt.get', { cp: c2, colorant_index: 1 }), 1);
  await fails('Annot.setColor', { annot: sq, col: cmyk, numcomp: 2 }, 'A colour has 0, 1, 3 or 4 components, not 2');
  await call('Annot.setColor', { annot: sq, col: cmyk, numcomp: 0 });
  assert.equal(await call('Annot.getColorCompNum', { annot: sq }), 0, 'no components, no colour');

  const bs = await call('annotBorderStyleCreateWithDashPattern', { s: 1, b_width: 2.5, b_hr: 0, b_vr: 0, b_dash_list: [3, 2] });
  await call('Annot.setBorderStyle', { annot: sq, bs, oldStyleOnly: false });
  const back = await call('Annot.getBorderStyle', { annot: sq });
  assert.equal(await call('AnnotBorderStyle.compare', { a: bs, b: back }), true);
  assert.deepEqual([...new Float64Array(await call('AnnotBorderStyle.getDashPattern', { bs: back }))], [3, 2]);
  await call('AnnotBorderStyle.destroy', { auto_dealloc_obj: back });
  await fails('AnnotBorderStyle.getWidth', { bs: back }, "The handle's object has been destroyed");
  const old = await call('annotBorderStyleCreate', { s: 0, b_width: 4, b_hr: 1, b_vr: 1 });
  await call('Annot.setBorderStyle', { annot: sq, bs: old, oldStyleOnly: true });

  await call('MarkupAnnot.setTitle', { markup: sq, title: 'Zoë' });
  assert.equal(await call('MarkupAnnot.getTitle', { markup: sq }), 'Zoë');
  assert.equal(await call('MarkupAnnot.getOpacity', { markup: sq }), 1, 'without /CA opaque, as it is drawn');
  await call('MarkupAnnot.setOpacity', { markup: sq, op: 0.25 });
  await fails('MarkupAnnot.setOpacity', { markup: sq, op: 2 }, 'An opacity lies from 0 to 1');
  await call('MarkupAnnot.setPadding', { markup: sq, rd: rect(5, 6, 7, 8) });
  const pad = await call('MarkupAnnot.getPadding', { markup: sq });
  assert.deepEqual([pad.x1, pad.y1, pad.x2, pad.y2], [5, 6, 7, 8]);
  const content = await call('SquareAnnot.getContentRect', { square: sq });
  assert.deepEqual([content.x1, content.y1, content.x2, content.y2], [15, 16, 103, 52]);
  await fails('MarkupAnnot.setPadding', { markup: sq, rd: rect(60, 0, 60, 0) }, 'The insets leave nothing of the rectangle');
  await call('MarkupAnnot.setCreationDates', { markup: sq, dt: null });
  assert.equal((await call('MarkupAnnot.getCreationDates', { markup: sq })).year, 0, 'an absent date reads as zeros');

  const { annots } = await savedAnnotsOf(doc, sq);
  assert.deepEqual(annots['/Border'], [1, 1, 4]);
  assert.equal(annots['/BS'], undefined, 'only /Border');
  assert.equal(annots['/CA'], 0.25);
  assert.deepEqual(annots['/RD'], [5, 6, 7, 8]);
  assert.equal(annots['/C'], undefined);
});

/** qpdf's JSON of the dictionary of one annotation, after a save. */
async function savedAnnotsOf(doc, annot) {
  const d = await call('Annot.getSDFObj', { annot });
  const number = await call('Obj.getObjNum', { o: d });
  const file = await saved(doc);
  return { ...file, annots: file.object(`${number} 0 R`) };
}

test('geometry moves with the annotation: resize, ink erasing, rotation', async () => {
  const { doc } = await open();
  const line = await call('lineAnnotCreate', { doc, pos: rect(0, 0, 100, 50) });
  await call('Annot.resize', { annot: line, newrect: rect(100, 100, 300, 200) });
  const start = await call('LineAnnot.getStartPoint', { line });
  const end = await call('LineAnnot.getEndPoint', { line });
  assert.ok(Math.abs(start.x - 100) < 1e-9 && Math.abs(end.y - 200) < 1e-9, `${JSON.stringify([start, end])}`);

  // A stroke of two points, erased in its middle between them: two pieces, cut where the eraser's edge is.
  const ink = await call('inkAnnotCreate', { doc, pos: null });
  await call('InkAnnot.setPoint', { ink, pathindex: 0, pointindex: 0, pt: { x: 0, y: 100 } });
  await call('InkAnnot.setPoint', { ink, pathindex: 0, pointindex: 1, pt: { x: 200, y: 100 } });
  assert.equal(await call('InkAnnot.erase', { ink, pt1: { x: 100, y: 0 }, pt2: { x: 100, y: 200 }, width: 20 }), true);
  assert.equal(await call('InkAnnot.getPathCount', { ink }), 2);
  const cut = await call('InkAnnot.getPoint', { ink, pathindex: 0, pointindex: 1 });
  assert.ok(Math.abs(cut.x - 90) < 0.01, `the cut lies at ${cut.x}`);
  assert.equal(await call('InkAnnot.erase', { ink, pt1: { x: 500, y: 0 }, pt2: { x: 500, y: 10 }, width: 5 }), false);

  const stamp = await call('rubberStampAnnotCreate', { doc, pos: rect(0, 0, 100, 40) });
  await call('Annot.refreshAppearance', { annot: stamp });
  await call('MarkupAnnot.rotateAppearance', { markup: stamp, angle: 90 });
  const r = await call('Annot.getRect', { annot: stamp });
  assert.deepEqual([r.x1, r.y1, r.x2, r.y2], [30, -30, 70, 70], 'a quarter turn is exact');
  await call('Annot.setRotation', { annot: stamp, angle: 270 });
  assert.equal(await call('Annot.getRotation', { annot: stamp }), 270);
  await fails('Annot.setRotation', { annot: stamp, angle: 45 }, 'A rotation is a multiple of 90 degrees');
});

test('data: attached files are embedded and written only where asked, sounds drained from their filter, URLs normalised', async () => {
  const { doc } = await open();
  const source = path.join(scratch, 'note.txt');
  fs.writeFileSync(source, 'attached bytes');
  const fa = await call('fileAttachmentAnnotCreateDefault', { doc, pos: rect(10, 10, 30, 30), path: source });
  await fails('fileAttachmentAnnotCreateDefault', { doc, pos: null, path: path.join(scratch, 'missing.txt') }, 'missing.txt": No such file or directory');
  const target = path.join(scratch, 'exported.bin');
  assert.equal(await call('FileAttachmentAnnot.export', { fileatt: fa, save_as: target }), true);
  assert.equal(fs.readFileSync(target, 'utf8'), 'attached bytes');
  // A file specification that only names a file, embedding none, is not copied.
  const spec = await call('SDFDoc.createIndirectDict', { doc });
  await call('Obj.putString', { o: spec, key: 'F', value: source });
  await call('FileAttachmentAnnot.setFileSpec', { fileatt: fa, file: spec });
  assert.equal(await call('FileAttachmentAnnot.export', { fileatt: fa, save_as: path.join(scratch, 'no.bin') }), false);
  assert.equal(fs.existsSync(path.join(scratch, 'no.bin')), false);
  await fails('FileAttachmentAnnot.export', { fileatt: fa, save_as: '' }, 'The file path is empty');

  const samples = Buffer.from([0, 1, 2, 3, 4, 5, 6, 7]);
  const filter = await call('filterCreateFromMemory', { buf: arrayBuffer(samples) });
  const sound = await call('soundAnnotCreateWithData', { doc, pos: rect(40, 10, 60, 30), no_own_stream: filter, sample_bits: 16, sample_freq: 22050, num_channels: 2 });
  await fails('Filter.destroy', { auto_dealloc_obj: filter }, "The handle's object has been destroyed");
  const stream = await call('SoundAnnot.getSoundStream', { sound });
  assert.match(await call('Obj.getAsPDFText', { o: stream }), /\/R 22050[\s\S]*\/C 2[\s\S]*\/B 16|\/B 16[\s\S]*\/R 22050/);

  const normal = async (url) => call('getNormalizedUrl', { url });
  assert.equal(await normal('HTTP://Example.COM:80/a/./b/../c%7e?q=%3a#f'), 'http://example.com/a/c~?q=%3A#f');
  assert.equal(await normal('https://example.com/'), 'https://example.com/');
  assert.equal(await normal('http://example.com/ä b'), 'http://example.com/%C3%A4%20b');
});

test('what is set reads back after a save and a reopen', async () => {
  const { doc, page } = await open();
  const ft = await call('freeTextAnnotCreate', { doc, pos: rect(10, 10, 150, 60) });
  await call('Annot.setContents', { annot: ft, contents: 'Grüße, 世界' });
  await call('FreeTextAnnot.setLineColor', { ft, color: await call('colorPtInit', { x: 0, y: 0.5, z: 1, w: 0 }), col_comp: 3 });
  await call('FreeTextAnnot.setIntentName', { ft, mode: 2 });
  await call('Annot.setRotation', { annot: ft, angle: 90 });
  await call('Annot.setCustomData', { annot: ft, key: 'mine', value: 'kept' });
  const line = await call('lineAnnotCreate', { doc, pos: rect(10, 100, 200, 150) });
  await call('LineAnnot.setIntentType', { line, it: 1 });
  await call('LineAnnot.setCapPos', { line, it: 1 });
  for (const annot of [ft, line]) await call('Page.annotPushBack', { page, annot });
  const bytes = await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 });

  const again = await call('pdfDocCreateFromBuffer', { buf: bytes });
  const p = await call('PDFDoc.getPage', { doc: again, page_number: 1 });
  const [ft2, line2] = [await call('Page.getAnnot', { page: p, index: 0 }), await call('Page.getAnnot', { page: p, index: 1 })];
  assert.equal(await call('Annot.getContents', { annot: ft2 }), 'Grüße, 世界');
  const { color, col_comp } = await call('FreeTextAnnot.getLineColor', { ft: ft2 });
  assert.equal(col_comp, 3);
  assert.deepEqual(await Promise.all([0, 1, 2].map((i) => call('ColorPt.get', { cp: color, colorant_index: i }))), [0, 0.5, 1]);
  assert.equal(await call('FreeTextAnnot.getIntentName', { ft: ft2 }), 2);
  assert.equal(await call('Annot.getRotation', { annot: ft2 }), 90);
  assert.equal(await call('Annot.getCustomData', { annot: ft2, key: 'mine' }), 'kept');
  assert.equal(await call('LineAnnot.getIntentType', { line: line2 }), 1);
  assert.equal(await call('LineAnnot.getCapPos', { line: line2 }), 1);
  assert.notEqual(await call('Annot.getAppearance', { annot: ft2, annot_state: 0, app_state: null }), '0');
});

test('a markup annotation and its pop-up name each other, and what either had before lets go', async () => {
  const { doc, page } = await open();
  const make = async (command, pos) => {
    const annot = await call(command, { doc, pos });
    await call('Page.annotPushBack', { page, annot });
    const number = await call('Obj.getObjNum', { o: await call('Annot.getSDFObj', { annot }) });
    return { annot, ref: `${number} 0 R` };
  };
  const [a, b] = [await make('squareAnnotCreate', rect(10, 10, 50, 50)), await make('circleAnnotCreate', rect(60, 10, 100, 50))];
  const [p, q] = [await make('popupAnnotCreate', rect(10, 100, 90, 150)), await make('popupAnnotCreate', rect(100, 100, 190, 150))];
  const names = { [a.ref]: 'a', [b.ref]: 'b', [p.ref]: 'p', [q.ref]: 'q' };
  const cases = [
    // [step, then the /Popup of a and b and the /Parent of p and q]
    ['a takes p', () => call('MarkupAnnot.setPopup', { markup: a.annot, ppup: p.annot }), ['p', null, 'a', null]],
    ['b takes p from a', () => call('MarkupAnnot.setPopup', { markup: b.annot, ppup: p.annot }), [null, 'p', 'b', null]],
    ['b takes q instead', () => call('MarkupAnnot.setPopup', { markup: b.annot, ppup: q.annot }), [null, 'q', null, 'b']],
    ['p takes b as its parent back', () => call('PopupAnnot.setParent', { popup: p.annot, parent: b.annot }), [null, 'p', 'b', null]],
    ['p is freed', () => call('PopupAnnot.setParent', { popup: p.annot, parent: '0' }), [null, null, null, null]],
  ];
  for (const [step, change, expected] of cases) {
    await change();
    const file = await saved(doc);
    const found = [[a, '/Popup'], [b, '/Popup'], [p, '/Parent'], [q, '/Parent']].map(([x, key]) => names[file.object(x.ref)[key]] ?? null);
    assert.deepEqual(found, expected, step);
  }
});

test('each entry setter of an annotation reaches its saved dictionary', async () => {
  const { doc, page } = await open();
  const rgb = (x, y, z) => call('colorPtInit', { x, y, z, w: 0 });
  const ocg = await call('ocgCreate', { pdfdoc: doc, name: 'Layer' });
  // The kind made, the setter with its arguments but the handle, and what qpdf must read in the saved dictionary.
  const cases = [
    ['square', 'Annot.setRect', { pos: rect(10, 10, 60, 40) }, (d) => assert.deepEqual(d['/Rect'], [10, 10, 60, 40])],
    ['square', 'Annot.setStructParent', { parkeyval: 7 }, (d) => assert.equal(d['/StructParent'], 7)],
    ['square', 'Annot.setActiveAppearanceState', { astate: 'On' }, (d) => assert.equal(d['/AS'], '/On')],
    ['square', 'Annot.setOptionalContent', { content: await call('OCG.getSDFObj', { ocg }) },
      (d, file) => assert.equal(file.object(d['/OC'])['/Name'], 'u:Layer')],
    ['square', 'Annot.setColorDefault', { col: await rgb(0, 0.5, 1) }, (d) => assert.deepEqual(d['/C'], [0, 0.5, 1])],
    ['square', 'SquareAnnot.setPadding', { cr: rect(1, 2, 3, 4) }, (d) => assert.deepEqual(d['/RD'], [1, 2, 3, 4])],
    ['square', 'MarkupAnnot.setTitleUString', { title: 'Zoë' }, (d) => assert.equal(d['/T'], 'u:Zoë')],
    ['square', 'MarkupAnnot.setInteriorColorRGB', { col: await rgb(1, 0, 0) }, (d) => assert.deepEqual(d['/IC'], [1, 0, 0])],
    ['circle', 'CircleAnnot.setInteriorColor', { col: await rgb(0, 0, 1), numcomp: 3 }, (d) => assert.deepEqual(d['/IC'], [0, 0, 1])],
    ['circle', 'CircleAnnot.setPadding', { cr: rect(5, 5, 5, 5) }, (d) => assert.deepEqual(d['/RD'], [5, 5, 5, 5])],
    ['freeText', 'FreeTextAnnot.setFontSize', { font_size: 17 }, (d) => assert.match(d['/DA'], / 17 Tf/)],
    ['freeText', 'FreeTextAnnot.setTextColor', { color: await rgb(1, 0, 0), col_comp: 3 }, (d) => assert.match(d['/DA'], /\b1 0 0 rg\b/)],
    ['freeText', 'FreeTextAnnot.setCalloutLinePointsTwo', { p1: { x: 20, y: 30 }, p2: { x: 40, y: 50 } },
      (d) => assert.deepEqual(d['/CL'], [20, 30, 40, 50])],
    ['freeText', 'FreeTextAnnot.setEndingStyleName', { est: 'OpenArrow' }, (d) => assert.equal(d['/LE'], '/OpenArrow')],
    ['ink', 'InkAnnot.setHighlightIntent', { highlight: true }, (d) => assert.equal(d['/IT'], '/InkHighlight')],
    ['text', 'TextAnnot.setAnchorPosition', { anchor: { x: 100, y: 200 } }, (d) => {
      const [x1, , x2, y2] = d['/Rect'];
      assert.deepEqual([x1, y2, x2 - x1], [100, 200, 20], 'the top-left corner moves, the size stays');
    }],
  ];
  const handleKey = { 'Annot.': 'annot', 'SquareAnnot.': 'square', 'MarkupAnnot.': 'markup', 'CircleAnnot.': 'circle', 'FreeTextAnnot.': 'ft', 'InkAnnot.': 'ink', 'TextAnnot.': 'text' };
  for (const [kind, setter, data] of cases) {
    const annot = await call(`${kind}AnnotCreate`, { doc, pos: rect(100, 100, 120, 120) });
    await call('Page.annotPushBack', { page, annot });
    await call(setter, { [handleKey[setter.slice(0, setter.indexOf('.') + 1)]]: annot, ...data });
  }
  const file = await savedAnnots(doc);
  assert.equal(file.annots.length, cases.length);
  for (const [i, [, setter, , check]] of cases.entries()) {
    try {
      check(file.annots[i], file);
    } catch (error) {
      error.message = `${setter}: ${error.message}`;
      throw error;
    }
  }
});

test('links, redactions, icons, movies and screens of a written file read as it says, and their setters reach the save', async () => {
  const quad = '0 0 50 0 50 20 0 20';
  const { doc, page } = await open(pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R] >>',
    `<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /H /O /QuadPoints [${quad} 0 30 50 30 50 50 0 50] /A << /S /URI /URI (https://example.org) >> >>`,
    `<< /Type /Annot /Subtype /Redact /Rect [60 0 110 20] /OverlayText (Hidden) /Repeat true /QuadPoints [${quad}] >>`,
    '<< /Type /Annot /Subtype /Stamp /Rect [120 0 170 50] /Name /Approved >>',
    '<< /Type /Annot /Subtype /Sound /Rect [180 0 200 20] /Name /Mic >>',
    '<< /Type /Annot /Subtype /FileAttachment /Rect [210 0 230 20] /Name /Paperclip >>',
    '<< /Type /Annot /Subtype /Movie /Rect [0 100 100 200] /T (Clip) /A true >>',
    '<< /Type /Annot /Subtype /Screen /Rect [120 100 220 200] /T (Show) /MK << /CA (Caption) /BC [1 0 0] >> >>',
  ]));
  const [link, redaction, stamp, sound, fileatt, movie, screen] = await Promise.all(
    [0, 1, 2, 3, 4, 5, 6].map((index) => call('Page.getAnnot', { page, index })));
  const OUTLINE = 2;
  assert.equal(await call('LinkAnnot.getHighlightingMode', { link }), OUTLINE);
  assert.equal(await call('LinkAnnot.getQuadPointCount', { link }), 2);
  const second = await call('LinkAnnot.getQuadPoint', { link, idx: 1 });
  assert.deepEqual([second.p1x, second.p1y, second.p3x, second.p3y], [0, 30, 50, 50]);
  assert.deepEqual(
    [await call('RedactionAnnot.getOverlayText', { redaction }), await call('RedactionAnnot.getUseRepeat', { redaction }),
      await call('RedactionAnnot.getQuadPointCount', { redaction })],
    ['Hidden', true, 1]);
  assert.deepEqual(
    [await call('RubberStampAnnot.getIconName', { stamp }), await call('SoundAnnot.getIconName', { sound }),
      await call('FileAttachmentAnnot.getIconName', { fileatt })],
    ['Approved', 'Mic', 'Paperclip']);
  assert.deepEqual([await call('MovieAnnot.getTitle', { movie }), await call('MovieAnnot.isToBePlayed', { movie })], ['Clip', true]);
  assert.deepEqual([await call('ScreenAnnot.getTitle', { s: screen }), await call('ScreenAnnot.getStaticCaptionText', { s: screen })], ['Show', 'Caption']);

  await call('LinkAnnot.removeAction', { link });
  await call('MovieAnnot.setTitle', { movie, title: 'Другой' });
  await call('MovieAnnot.setToBePlayed', { movie, isplay: false });
  await call('FileAttachmentAnnot.setIconName', { fileatt, iname: 'Tag' });
  await call('ScreenAnnot.setTitle', { s: screen, title: 'Shown' });
  await call('RubberStampAnnot.setIconDefault', { stamp });
  const { annots } = await savedAnnots(doc);
  assert.equal(annots[0]['/A'], undefined, 'the link has no action');
  assert.deepEqual([annots[5]['/T'], annots[5]['/A']], ['u:Другой', false]);
  assert.equal(annots[4]['/Name'], '/Tag');
  assert.equal(annots[6]['/T'], 'u:Shown');
  assert.equal(annots[2]['/Name'], '/Draft', 'the default icon of a stamp');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('each kind\'s handle is made of an object or an annotation of its kinds, and refuses others by naming them', async () => {
  // The command's kind, the subtype it takes, its type number, and the kinds its refusal names.
  const kinds = [
    ['text', 'Text', 0, 'a text'], ['link', 'Link', 1, 'a link'], ['freeText', 'FreeText', 2, 'a free text'],
    ['line', 'Line', 3, 'a line'], ['circle', 'Circle', 5, 'a circle'], ['polygon', 'Polygon', 6, 'a polygon'],
    ['polyLine', 'PolyLine', 7, 'a polyline or a polygon'], ['highlight', 'Highlight', 8, 'a highlight'],
    ['underline', 'Underline', 9, 'an underline'], ['squiggly', 'Squiggly', 10, 'a squiggly'],
    ['strikeOut', 'StrikeOut', 11, 'a strike-out'],
    ['textMarkup', 'Underline', 9, 'a highlight, an underline, a squiggly or a strike-out'],
    ['rubberStamp', 'Stamp', 12, 'a rubber stamp'], ['caret', 'Caret', 13, 'a caret'], ['ink', 'Ink', 14, 'an ink'],
    ['popup', 'Popup', 15, 'a pop-up'], ['fileAttachment', 'FileAttachment', 16, 'a file attachment'],
    ['sound', 'Sound', 17, 'a sound'], ['movie', 'Movie', 18, 'a movie'], ['screen', 'Screen', 20, 'a screen'],
    ['watermark', 'Watermark', 23, 'a watermark'], ['redaction', 'Redact', 25, 'a redaction'],
  ];
  const annots = [...kinds.map(([, subtype]) => subtype), 'Square'].map((subtype) => `<< /Type /Annot /Subtype /${subtype} /Rect [0 0 10 10] >>`);
  const { doc, page } = await open(pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [${annots.map((_, i) => `${4 + i} 0 R`).join(' ')}] >>`,
    ...annots,
  ]));
  const square = await call('SDFDoc.getObj', { doc, obj_num: 4 + kinds.length });
  for (const [i, [kind, , type, named]] of kinds.entries()) {
    const made = await call(`${kind}AnnotCreateFromObj`, { d: await call('SDFDoc.getObj', { doc, obj_num: 4 + i }) });
    assert.equal(await call('Annot.getType', { annot: made }), type, kind);
    // Two of these commands keep names of their own.
    const [command, key] = { circle: ['circleAnnotCreateFromAnnot', 'circle'], fileAttachment: ['FileAttachmentAnnot.createFromAnnot', 'fileatt'] }[kind] ?? [`${kind}AnnotCreateFromAnnot`, 'ann'];
    const again = await call(command, { [key]: await call('Page.getAnnot', { page, index: i }) });
    assert.equal(await call('Annot.getType', { annot: again }), type, kind);
    await fails(`${kind}AnnotCreateFromObj`, { d: square }, `The annotation is a square annotation, not ${named} annotation`);
  }
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a pop-up opens and closes, and a screen scales its icon as set, in the saved file', async () => {
  const { doc, page } = await open();
  const popup = await call('popupAnnotCreate', { doc, pos: rect(20, 20, 120, 80) });
  const screen = await call('screenAnnotCreate', { doc, pos: rect(130, 20, 180, 80) });
  for (const annot of [popup, screen]) await call('Page.annotPushBack', { page, annot });
  await call('PopupAnnot.setOpen', { popup, isopen: true });
  assert.equal(await call('PopupAnnot.isOpen', { popup }), true);
  const ANAMORPHIC = 0;
  await call('ScreenAnnot.setScaleType', { s: screen, st: ANAMORPHIC });
  assert.equal(await call('ScreenAnnot.getScaleType', { s: screen }), ANAMORPHIC);
  await fails('ScreenAnnot.setScaleType', { s: screen, st: 2 }, 'Unknown icon scale type 2');
  let { annots } = await savedAnnots(doc);
  assert.equal(annots[0]['/Open'], true);
  assert.equal(annots[1]['/MK']['/IF']['/S'], '/A');

  await call('PopupAnnot.setOpen', { popup, isopen: false });
  assert.equal(await call('PopupAnnot.isOpen', { popup }), false);
  ({ annots } = await savedAnnots(doc));
  assert.equal(annots[0]['/Open'], false);
  await fails('PopupAnnot.setOpen', { popup: screen, isopen: true }, 'The annotation is a screen annotation, not a pop-up annotation');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
