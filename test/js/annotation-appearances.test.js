// The appearances that the library generates for annotations, as other readers draw them: a page with one
// annotation of each type is saved, burnt in by qpdf and drawn by poppler, and set beside our own drawing.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pagesPdf, pdfFile, stream, arrayBuffer, popplerCanvas, differenceFromPoppler } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'appearances-'));
test.after(() => fs.rmSync(scratch, { recursive: true, force: true }));

const R = (x1, y1, x2, y2) => ({ x1, y1, x2, y2, mp_rect: '0' });
const P = (x, y) => ({ x, y });

async function colour(r, g, b) {
  return call('colorPtInit', { x: r, y: g, z: b, w: 0 });
}

/** One annotation of each type and variant on a page of 400 x 400, each in a cell of its own; their cells. */
async function everyType(doc, page) {
  const [red, blue, green, yellow, grey] = await Promise.all(
    [[1, 0, 0], [0, 0, 1], [0, 0.6, 0], [1, 1, 0], [0.8, 0.8, 0.8]].map((rgb) => colour(...rgb)));
  const cells = [];
  const add = async (annot, cell) => {
    await call('Page.annotPushBack', { page, annot });
    cells.push(cell);
    return annot;
  };
  for (const [i, kind] of ['highlight', 'underline', 'squiggly', 'strikeOut'].entries()) {
    const a = await call(`${kind}AnnotCreate`, { doc, pos: null });
    const y = 370 - i * 16;
    await call('TextMarkupAnnot.setQuadPoint', { textmarkup: a, idx: 0, qp: { p1x: 10, p1y: y + 10, p2x: 90, p2y: y + 10, p3x: 10, p3y: y, p4x: 90, p4y: y } });
    await call('Annot.setColor', { annot: a, col: i === 0 ? yellow : red, numcomp: 3 });
    await add(a, R(10, y, 90, y + 10));
  }
  const line = await call('lineAnnotCreate', { doc, pos: R(110, 350, 240, 350) });
  for (const [key, value] of [['ss', 4], ['es', 1]]) await call(`LineAnnot.set${key === 'ss' ? 'Start' : 'End'}Style`, { line, [key]: value });
  await call('LineAnnot.setLeaderLineLength', { line, length: 12 });
  await call('Annot.setContents', { annot: line, contents: '12 cm' });
  await call('LineAnnot.setShowCaption', { line, showCaption: true });
  await call('Annot.setColor', { annot: line, col: blue, numcomp: 3 });
  await add(line, R(110, 345, 240, 365));
  const square = await call('squareAnnotCreate', { doc, pos: R(10, 250, 90, 320) });
  await call('Annot.setColor', { annot: square, col: red, numcomp: 3 });
  await call('SquareAnnot.setInteriorColor', { square, col: yellow, numcomp: 3 });
  await call('MarkupAnnot.setBorderEffect', { markup: square, effect: 1 });
  await call('MarkupAnnot.setPadding', { markup: square, rd: R(6, 6, 6, 6) });
  await add(square, R(16, 256, 84, 314));
  const circle = await call('circleAnnotCreate', { doc, pos: R(110, 250, 190, 320) });
  await call('Annot.setColor', { annot: circle, col: blue, numcomp: 3 });
  const dashed = await call('annotBorderStyleCreateWithDashPattern', { s: 1, b_width: 3, b_hr: 0, b_vr: 0, b_dash_list: [6, 3] });
  await call('Annot.setBorderStyle', { annot: circle, bs: dashed, oldStyleOnly: false });
  await add(circle, R(110, 250, 190, 320));
  const polygon = await call('polygonAnnotCreate', { doc, pos: null });
  for (const [idx, [x, y]] of [[210, 250], [280, 250], [300, 290], [240, 320]].entries()) {
    await call('PolyLineAnnot.setVertex', { polyline: polygon, idx, pt: P(x, y) });
  }
  await call('Annot.setColor', { annot: polygon, col: green, numcomp: 3 });
  await call('MarkupAnnot.setInteriorColor', { markup: polygon, c: grey, CompNum: 3 });
  await add(polygon, R(210, 250, 300, 320));
  const polyline = await call('polyLineAnnotCreate', { doc, pos: null });
  for (const [idx, [x, y]] of [[310, 250], [340, 320], [380, 250]].entries()) {
    await call('PolyLineAnnot.setVertex', { polyline, idx, pt: P(x, y) });
  }
  await call('PolyLineAnnot.setEndStyle', { polyline, style: 4 });
  await call('Annot.setColor', { annot: polyline, col: blue, numcomp: 3 });
  await add(polyline, R(310, 250, 380, 320));
  const ink = await call('inkAnnotCreate', { doc, pos: null });
  for (let i = 0; i < 12; i++) await call('InkAnnot.setPoint', { ink, pathindex: 0, pointindex: i, pt: P(10 + i * 7, 200 + 15 * Math.sin(i / 2)) });
  await call('Annot.setColor', { annot: ink, col: green, numcomp: 3 });
  await add(ink, R(10, 185, 90, 215));
  const ft = await call('freeTextAnnotCreate', { doc, pos: R(110, 170, 250, 230) });
  await call('Annot.setContents', { annot: ft, contents: 'Free text that wraps, centred' });
  await call('FreeTextAnnot.setQuaddingFormat', { ft, format: 1 });
  await call('Annot.setColor', { annot: ft, col: yellow, numcomp: 3 });
  await call('FreeTextAnnot.setCalloutLinePoints', { ft, p1: P(270, 180), p2: P(260, 200), p3: P(250, 200) });
  await call('FreeTextAnnot.setEndingStyle', { ft, style: 4 });
  await add(ft, R(110, 170, 250, 230));
  const greek = await call('freeTextAnnotCreate', { doc, pos: R(280, 200, 390, 230) });
  await call('Annot.setContents', { annot: greek, contents: 'Ωμέγα 漢字' });
  await add(greek, R(280, 200, 390, 230));
  for (let icon = 0; icon < 7; icon++) {
    const text = await call('textAnnotCreateAtPoint', { doc, pos: P(10 + icon * 24, 160) });
    await call('TextAnnot.setIcon', { text, icon });
    await add(text, R(10 + icon * 24, 140, 30 + icon * 24, 160));
  }
  const caret = await call('caretAnnotCreate', { doc, pos: R(180, 140, 195, 158) });
  await call('Annot.refreshAppearance', { annot: caret });
  await add(caret, R(180, 140, 195, 158));
  for (const [i, type] of [0, 2, 12].entries()) {
    const stamp = await call('rubberStampAnnotCreate', { doc, pos: R(10 + i * 130, 90, 120 + i * 130, 125) });
    await call('RubberStampAnnot.setIcon', { stamp, type });
    await add(stamp, R(10 + i * 130, 90, 120 + i * 130, 125));
  }
  const file = path.join(scratch, 'attached.txt');
  fs.writeFileSync(file, 'attached');
  const attachment = await call('fileAttachmentAnnotCreateDefault', { doc, pos: R(10, 50, 30, 70), path: file });
  await call('Annot.refreshAppearance', { annot: attachment });
  await add(attachment, R(10, 50, 30, 70));
  for (const [i, type] of [0, 1].entries()) {
    const sound = await call('soundAnnotCreateAtPoint', { doc, pos: P(40 + i * 25, 70) });
    await call('SoundAnnot.setIcon', { sound, type });
    await add(sound, R(40 + i * 25, 50, 60 + i * 25, 70));
  }
  const link = await call('linkAnnotCreate', { doc, pos: R(100, 50, 170, 70) });
  await call('Annot.setColor', { annot: link, col: blue, numcomp: 3 });
  await call('Annot.setBorderStyle', { annot: link, bs: await call('annotBorderStyleCreate', { s: 0, b_width: 1, b_hr: 0, b_vr: 0 }), oldStyleOnly: false });
  await add(link, R(100, 50, 170, 70));
  const redaction = await call('redactionAnnotCreate', { doc, pos: null });
  await call('RedactionAnnot.setQuadPoint', { redaction, idx: 0, qp: { p1x: 180, p1y: 70, p2x: 250, p2y: 70, p3x: 180, p3y: 50, p4x: 250, p4y: 50 } });
  await add(redaction, R(180, 50, 250, 70));
  const screen = await call('screenAnnotCreate', { doc, pos: R(260, 40, 390, 80) });
  await call('ScreenAnnot.setBackgroundColor', { s: screen, col: grey, numcomp: 3 });
  await call('ScreenAnnot.setBorderColor', { s: screen, col: blue, numcomp: 3 });
  await call('ScreenAnnot.setStaticCaptionText', { s: screen, contents: 'Play' });
  await add(screen, R(260, 40, 390, 80));
  return cells;
}

function writeTemp(bytes, name) {
  const target = path.join(scratch, name);
  fs.writeFileSync(target, bytes);
  return target;
}

// Two pixels to the point, so that lines of one point are drawn, not only their edges.
const SCALE = 2;

/** Our drawing of page 1 of `bytes`, SCALE pixels to the point. */
async function ourCanvas(bytes) {
  const { docId } = await call('NewDoc', { value: arrayBuffer(bytes) });
  const side = 400 * SCALE;
  const canvas = await call('GetCanvas', { docId, pageIndex: 0, width: side, height: side, renderOptions: { renderAnnots: true } });
  await call('DeleteDocument', { docId });
  return canvas;
}

/**
 * The share of our pixels that no pixel of poppler's within one pixel of it matches: two renderers place the edges
 * of thin strokes and glyphs half a pixel apart, which is no difference of what is drawn.
 */
function difference(ours, poppler) {
  const mine = new Uint8Array(ours.pageBuf);
  const near = (x, y, at) => {
    for (let dy = -1; dy <= 1; dy++) {
      for (let dx = -1; dx <= 1; dx++) {
        const px = x + dx, py = y + dy;
        if (px < 0 || py < 0 || px >= poppler.width || py >= poppler.height) continue;
        const them = 3 * (py * poppler.width + px);
        if ([0, 1, 2].every((k) => Math.abs(mine[at + k] - poppler.rgb[them + k]) <= 40)) return true;
      }
    }
    return false;
  };
  let differing = 0;
  for (let y = 0; y < ours.pageHeight; y++) {
    for (let x = 0; x < ours.pageWidth; x++) if (!near(x, y, 4 * (y * ours.pageWidth + x))) differing++;
  }
  return differing / (ours.pageWidth * ours.pageHeight);
}

/** Whether poppler's drawing has something other than white inside the cell (page space, y upwards). */
function inked(poppler, cell) {
  for (let y = Math.floor((400 - cell.y2) * SCALE); y < Math.ceil((400 - cell.y1) * SCALE); y++) {
    for (let x = Math.floor(cell.x1 * SCALE); x < Math.ceil(cell.x2 * SCALE); x++) {
      const at = 3 * (y * poppler.width + x);
      if (poppler.rgb[at] < 200 || poppler.rgb[at + 1] < 200 || poppler.rgb[at + 2] < 200) return true;
    }
  }
  return false;
}

test('every type draws in other readers as in ours once burnt in', async () => {
  await call('LoadRes', {});
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(pagesPdf([{ mediaBox: [0, 0, 400, 400] }])) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const cells = await everyType(doc, page);
  await call('PDFDoc.refreshAnnotAppearances', { doc, options: '' });
  const bytes = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  execFileSync('qpdf', ['--check', writeTemp(bytes, 'every.pdf')]);
  const flattened = path.join(scratch, 'flattened.pdf');
  execFileSync('qpdf', ['--flatten-annotations=all', path.join(scratch, 'every.pdf'), flattened]);
  const poppler = popplerCanvas(fs.readFileSync(flattened), SCALE);
  const missing = cells.filter((cell) => !inked(poppler, cell));
  assert.deepEqual(missing, [], 'each annotation draws where it is');
  const ours = await ourCanvas(bytes);
  assert.ok(differenceFromPoppler(ours, poppler) < 0.05, 'the same page');
  const apart = difference(ours, poppler);
  // Measured: 0.5 %, edges of thin strokes that the two rasterisers cover differently.
  assert.ok(apart < 0.01, `${(apart * 100).toFixed(2)} % of the pixels differ`);
});

test('flattening maps BBox and Matrix onto Rect, honours /AS, keeps out the page\'s leftover state, and removes the annotation', async () => {
  // The page leaves a red fill and a scaling in force; the form of state /On is a 10 x 10 square turned by its
  // matrix, the one of /Off would paint all blue.
  const bytes = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << >> /Annots [5 0 R] >>',
    stream('', 'q 1 0 0 rg 0.5 0 0 0.5 0 0 cm'),
    '<< /Type /Annot /Subtype /Widget /Rect [100 100 150 150] /AS /On /AP << /N << /On 6 0 R /Off 7 0 R >> >> >>',
    stream('/Type /XObject /Subtype /Form /BBox [0 0 10 20] /Matrix [0 1 -1 0 0 0]', '0 1 0 rg 0 0 10 20 re f'),
    stream('/Type /XObject /Subtype /Form /BBox [0 0 10 10]', '0 0 1 rg 0 0 10 10 re f'),
  ]);
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const annot = await call('Page.getAnnot', { page, index: 0 });
  await call('Annot.flatten', { annot, page });
  assert.equal(await call('Page.getNumAnnots', { page }), 0);
  const out = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  const poppler = popplerCanvas(out);
  const at = (x, y) => [...poppler.rgb.subarray(3 * ((200 - y) * 200 + x), 3 * ((200 - y) * 200 + x) + 3)];
  assert.deepEqual(at(125, 125), [0, 255, 0], 'green, unscaled and not red');
  assert.deepEqual(at(101, 149), [0, 255, 0], 'the turned box fills the rectangle');
  assert.deepEqual(at(160, 160), [255, 255, 255]);
});

test('flattening by kind burns in the links and the others that the flags name, drawn as before, and keeps the widgets', async () => {
  // A widget, a link and a square, each with a form of its own colour; the page paints a grey band.
  const form = (rgb) => stream('/Type /XObject /Subtype /Form /BBox [0 0 50 50]', `${rgb} rg 0 0 50 50 re f`);
  const bytes = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << >> /Annots [5 0 R 6 0 R 7 0 R] >>',
    stream('', '0.5 g 0 80 200 20 re f'),
    '<< /Type /Annot /Subtype /Widget /Rect [10 10 60 60] /AP << /N 8 0 R >> >>',
    '<< /Type /Annot /Subtype /Link /Rect [75 10 125 60] /Border [0 0 0] /AP << /N 9 0 R >> >>',
    '<< /Type /Annot /Subtype /Square /Rect [140 10 190 60] /AP << /N 10 0 R >> >>',
    form('0 1 0'),
    form('0 0 1'),
    form('1 0 0'),
  ]);
  const drawn = (file, ...options) => {
    const ppm = execFileSync('pdftoppm', [...options, '-r', '72', file]);
    const header = /^P6\s(\d+)\s(\d+)\s255\s/.exec(ppm.toString('latin1', 0, 32));
    const rgb = ppm.subarray(header[0].length);
    return { rgb, at: (x, y) => [...rgb.subarray(3 * ((100 - y) * 200 + x), 3 * ((100 - y) * 200 + x) + 3)] };
  };
  const annotsOf = (file) => {
    const objects = JSON.parse(execFileSync('qpdf', ['--json', '--json-key=qpdf', file])).qpdf[1];
    const page = Object.values(objects).find((o) => o.value?.['/Type'] === '/Page').value;
    return (page['/Annots'] ?? []).map((ref) => objects[`obj:${ref}`].value['/Subtype']);
  };
  const original = path.join(scratch, 'by-kind.pdf');
  fs.writeFileSync(original, bytes);
  const before = drawn(original);
  assert.deepEqual([before.at(35, 35), before.at(100, 35), before.at(165, 35)], [[0, 255, 0], [0, 0, 255], [255, 0, 0]]);

  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  const LINKS = 2, OTHERS = 4, WIDGETS = 1;
  // A bit of no kind is refused whole, the known bits beside it included, and the document keeps every annotation.
  for (const flags of [8, 8 | LINKS, 1 << 31, -1]) {
    const { message } = await fails('PDFDoc.flattenAnnotationsAdvanced', { doc, flags });
    assert.match(message, /Unknown flattening flags/, `flags ${flags}`);
  }
  const refused = path.join(scratch, 'by-kind-refused.pdf');
  await call('PDFDoc.save', { doc, path: refused, flags: 0 });
  assert.deepEqual(annotsOf(refused), ['/Widget', '/Link', '/Square']);
  assert.ok(drawn(refused, '-hide-annotations').rgb.equals(drawn(original, '-hide-annotations').rgb), 'no content added');

  await call('PDFDoc.flattenAnnotationsAdvanced', { doc, flags: LINKS | OTHERS });
  const once = path.join(scratch, 'by-kind-once.pdf');
  await call('PDFDoc.save', { doc, path: once, flags: 0 });
  assert.deepEqual(annotsOf(once), ['/Widget'], 'the link and the square are gone from /Annots');
  assert.ok(drawn(once).rgb.equals(before.rgb), 'the page draws as before');
  // Without its annotations the page shows what is now its own content: the link and the square, not the widget.
  const content = drawn(once, '-hide-annotations');
  assert.deepEqual([content.at(35, 35), content.at(100, 35), content.at(165, 35)], [[255, 255, 255], [0, 0, 255], [255, 0, 0]]);
  assert.deepEqual(content.at(100, 90), [128, 128, 128], 'the page keeps its own content');

  await call('PDFDoc.flattenAnnotationsAdvanced', { doc, flags: WIDGETS });
  const twice = path.join(scratch, 'by-kind-twice.pdf');
  await call('PDFDoc.save', { doc, path: twice, flags: 0 });
  assert.deepEqual(annotsOf(twice), []);
  assert.ok(drawn(twice, '-hide-annotations').rgb.equals(before.rgb), 'everything is content now, drawn as before');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a refresh keeps a stamp\'s own picture, and a document refresh leaves alone what nothing changed', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(pagesPdf([{ mediaBox: [0, 0, 200, 200] }])) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const form = await call('SDFDoc.createIndirectStream', { doc, data_buf: arrayBuffer(Buffer.from('0 0 1 rg 0 0 5 5 re f')), no_own_filter_chain: '0' });
  await call('Obj.putName', { o: form, key: 'Subtype', name: 'Form' });
  await call('Obj.putRect', { o: form, key: 'BBox', x1: 0, y1: 0, x2: 5, y2: 5 });
  const stamp = await call('rubberStampAnnotCreateCustom', { doc, pos: R(10, 10, 60, 60), form_xobject: form });
  await call('Annot.refreshAppearance', { annot: stamp });
  assert.equal(await call('Annot.getAppearance', { annot: stamp, annot_state: 0, app_state: null }), form);

  const square = await call('squareAnnotCreate', { doc, pos: R(80, 80, 120, 120) });
  await call('Annot.setColor', { annot: square, col: await colour(1, 0, 0), numcomp: 3 });
  await call('Page.annotPushBack', { page, annot: square });
  await call('Page.annotPushBack', { page, annot: stamp });
  await call('PDFDoc.refreshAnnotAppearances', { doc, options: '' });
  const before = await call('Annot.getAppearance', { annot: square, annot_state: 0, app_state: null });
  await call('PDFDoc.refreshAnnotAppearances', { doc, options: '' });
  assert.equal(await call('Annot.getAppearance', { annot: square, annot_state: 0, app_state: null }), before, 'nothing changed');
  const d = await call('Annot.getSDFObj', { annot: square });
  await call('Obj.putRect', { o: d, key: 'Rect', x1: 80, y1: 80, x2: 160, y2: 120 });
  await call('PDFDoc.refreshAnnotAppearances', { doc, options: '' });
  assert.notEqual(await call('Annot.getAppearance', { annot: square, annot_state: 0, app_state: null }), before, 'stale');
  assert.equal(await call('Annot.getAppearance', { annot: stamp, annot_state: 0, app_state: null }), form);
});

test('the viewer\'s save makes the appearances that a file lacks and keeps those it has', async () => {
  const bytes = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << >> /Annots [5 0 R 6 0 R] >>',
    stream('', ''),
    '<< /Type /Annot /Subtype /Square /Rect [10 10 90 90] /C [1 0 0] /IC [0 0 1] >>',
    '<< /Type /Annot /Subtype /Circle /Rect [110 110 190 190] /C [0 1 0] /AP << /N 7 0 R >> >>',
    stream('/Type /XObject /Subtype /Form /BBox [0 0 1 1]', '1 1 0 rg 0 0 1 1 re f'),
  ]);
  const { docId } = await call('NewDoc', { value: arrayBuffer(bytes) });
  const { fileData } = await call('SaveDoc', { docId });
  await call('DeleteDocument', { docId });
  const poppler = popplerCanvas(Buffer.from(fileData));
  const at = (x, y) => [...poppler.rgb.subarray(3 * ((200 - y) * 200 + x), 3 * ((200 - y) * 200 + x) + 3)];
  assert.deepEqual(at(50, 50), [0, 0, 255], 'the square drawn from its entries');
  assert.deepEqual(at(150, 150), [255, 255, 0], 'the circle keeps its own appearance');
});

test('the viewer\'s save draws a link that shows a border, and leaves links without a colour, other kinds and pages without annotations', async () => {
  const bytes = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << >> /Annots 8 0 R >>',
    stream('', ''),
    '<< /Type /Annot /Subtype /Link /Rect [10 10 90 90] /C [0 0 1] /Border [0 0 6] >>',
    '<< /Type /Annot /Subtype /Link /Rect [110 110 190 190] /Border [0 0 6] >>',
    '<< /Type /Annot /Subtype /Popup /Rect [110 10 190 90] >>',
    // An indirect array, with a direct link and an element that is no annotation.
    '[5 0 R 6 0 R 7 0 R 42 << /Type /Annot /Subtype /Link /Rect [10 110 90 190] /C [1 0 0] /Border [0 0 6] >>]',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << >> >>',
  ]);
  const { docId } = await call('NewDoc', { value: arrayBuffer(bytes) });
  const { fileData } = await call('SaveDoc', { docId });
  await call('DeleteDocument', { docId });
  const file = writeTemp(Buffer.from(fileData), 'links.pdf');
  execFileSync('qpdf', ['--check', file]);
  const objects = JSON.parse(execFileSync('qpdf', ['--json=2', '--json-key=qpdf', file]).toString()).qpdf[1];
  const value = (ref) => objects[`obj:${ref}`].value;
  assert.ok(value('5 0 R')['/AP'], 'the coloured link is drawn');
  assert.equal(value('6 0 R')['/AP'], undefined, 'the link without a colour needs no appearance');
  assert.equal(value('7 0 R')['/AP'], undefined, 'a pop-up has none of its own');
  assert.ok(value('8 0 R')[4]['/AP'], 'the direct link is drawn too');
  assert.equal(value('8 0 R')[3], 42);
  assert.equal(value('9 0 R')['/Annots'], undefined);
  const poppler = popplerCanvas(Buffer.from(fileData));
  const at = (x, y) => [...poppler.rgb.subarray(3 * ((200 - y) * 200 + x), 3 * ((200 - y) * 200 + x) + 3)];
  assert.deepEqual(at(12, 50), [0, 0, 255], 'the blue border');
  assert.deepEqual(at(12, 150), [255, 0, 0], 'the red border');
});

test('free text shows its contents in the font of its default appearance, whatever was set last', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(pagesPdf([{ mediaBox: [0, 0, 300, 100] }])) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const ft = await call('freeTextAnnotCreate', { doc, pos: R(10, 10, 290, 90) });
  await call('FreeTextAnnot.setDefaultAppearance', { ft, app_str: '0 0 1 rg /Cour 14 Tf' });
  await call('Annot.setContents', { annot: ft, contents: 'Typed last' });
  await call('Page.annotPushBack', { page, annot: ft });
  const file = writeTemp(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })), 'typed.pdf');
  const flattened = path.join(scratch, 'typed-flat.pdf');
  execFileSync('qpdf', ['--flatten-annotations=all', file, flattened]);
  assert.match(execFileSync('pdftotext', [flattened, '-']).toString(), /Typed last/);
  assert.match(execFileSync('pdffonts', [flattened]).toString(), /Courier/);
});

/** An annotation of the saved `bytes`, its normal appearance's dictionary and content, as qpdf reads them. */
function savedAppearance(bytes, ref = '5 0 R') {
  const file = writeTemp(bytes, 'appearance.pdf');
  const json = execFileSync('qpdf', ['--json', '--json-key=qpdf', '--json-stream-data=inline', '--decode-level=generalized', file]);
  const objects = JSON.parse(json.toString()).qpdf[1];
  const annot = objects[`obj:${ref}`].value;
  const { dict, data } = objects[`obj:${annot['/AP']['/N']}`].stream;
  return { annot, form: dict, content: Buffer.from(data, 'base64').toString('latin1') };
}

test('UseNonStandardRotation says whether /Rotate turns the appearance, and a refresh with the other setting draws again', async () => {
  const bytes = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources << >> /Annots [5 0 R] >>',
    stream('', ''),
    '<< /Type /Annot /Subtype /FreeText /Rect [100 100 160 200] /Rotate 90 /Contents (Up) /DA (0 g /Helv 12 Tf) >>',
  ]);
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const annot = await call('Page.getAnnot', { page, index: 0 });
  const turned = ([x1, y1, x2, y2]) => {
    const cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    return [0, 1, -1, 0, cx + cy, cy - cx];
  };
  const appearance = () => call('Annot.getAppearance', { annot, annot_state: 0, app_state: null });
  const refreshDoc = (options) => call('PDFDoc.refreshAnnotAppearances', { doc, options });
  const refreshAnnot = (options) => call('Annot.refreshAppearanceRefreshOptions', { annot, options });
  const cases = [
    // [refresh, options, turned, drawn again]
    [refreshDoc, '{"UseNonStandardRotation": true}', true, true],
    [refreshDoc, '{"UseNonStandardRotation": false}', false, true],
    [refreshDoc, '{"UseNonStandardRotation": false}', false, false],
    [refreshDoc, '', true, true],
    [refreshDoc, '{}', true, false],
    [refreshAnnot, '{"UseNonStandardRotation": false}', false, true],
    [refreshAnnot, '{"UseNonStandardRotation": true}', true, true],
  ];
  for (const [refresh, options, turns, again] of cases) {
    const before = await appearance();
    await refresh(options);
    const label = `${refresh === refreshDoc ? 'document' : 'annotation'} refresh with ${options || 'no options'}`;
    assert.equal((await appearance()) !== before, again, `${label}: drawn again`);
    const { annot: dict, form } = savedAppearance(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })));
    assert.deepEqual(form['/Matrix'] ?? null, turns ? turned(dict['/Rect']) : null, label);
  }
  // A wrong option is refused and changes nothing.
  const before = await appearance();
  for (const [options, message] of [
    ['{"UseNonStandardRotation": 1}', 'The refresh option "UseNonStandardRotation" is true or false'],
    ['{"Rotation": true}', 'Unknown refresh option "Rotation"'],
    ['[true]', 'The refresh options are not a JSON object'],
    ['true', 'The refresh options are not a JSON object'],
    ['{', 'The refresh options are not a JSON object'],
  ]) {
    await fails('PDFDoc.refreshAnnotAppearances', { doc, options }, message);
    await fails('Annot.refreshAppearanceRefreshOptions', { annot, options }, message);
  }
  assert.equal(await appearance(), before);
});

test('a border\'s width and dashes come from /BS, or else from /Border with or without its dash array, drawn and read', async () => {
  const cases = [
    // [border entries, width, corner radii, dashes]
    ['/Border [2 3 4 [2 5]]', 4, [2, 3], [2, 5]],
    ['/Border [0 0 3]', 3, [0, 0], []],
    ['/Border [1 1 6 [3]]', 6, [1, 1], [3]],
    ['/Border [0 0 9] /BS << /W 2 /S /D /D [4] >>', 2, [0, 0], [4]],
  ];
  for (const [entries, width, radii, dashes] of cases) {
    const bytes = pdfFile([
      '<< /Type /Catalog /Pages 2 0 R >>',
      '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
      '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << >> /Annots [5 0 R] >>',
      stream('', ''),
      `<< /Type /Annot /Subtype /Square /Rect [20 20 120 120] /C [1 0 0] ${entries} >>`,
    ]);
    const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
    const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
    const annot = await call('Page.getAnnot', { page, index: 0 });
    const bs = await call('Annot.getBorderStyle', { annot });
    const read = [
      await call('AnnotBorderStyle.getWidth', { bs }),
      [await call('AnnotBorderStyle.getHR', { bs }), await call('AnnotBorderStyle.getVR', { bs })],
      [...new Float64Array(await call('AnnotBorderStyle.getDashPattern', { bs }))],
    ];
    assert.deepEqual(read, [width, radii, dashes], entries);
    await call('AnnotBorderStyle.destroy', { auto_dealloc_obj: bs });
    await call('Annot.refreshAppearance', { annot });
    const { content } = savedAppearance(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })));
    assert.match(content, new RegExp(`^${width} w$`, 'm'), entries);
    assert.equal(/^\[(.*)\] 0 d$/m.exec(content)?.[1].trim() ?? '', dashes.join(' '), entries);
    const inset = 20 + width / 2;
    assert.match(content, new RegExp(`^${inset} ${inset} ${100 - width} ${100 - width} re$`, 'm'), entries);
  }
});

test('an annotation of a hidden layer stays hidden when it is flattened', async () => {
  const bytes = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [6 0 R] /D << /OFF [6 0 R] >> >> >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << >> /Annots [5 0 R 7 0 R] >>',
    stream('', ''),
    '<< /Type /Annot /Subtype /Square /Rect [20 20 80 80] /C [1 0 0] /IC [1 0 0] /OC 6 0 R >>',
    '<< /Type /OCG /Name (Hidden) >>',
    '<< /Type /Annot /Subtype /Square /Rect [120 120 180 180] /C [0 0 1] /IC [0 0 1] >>',
  ]);
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  for (let i = 0; i < 2; i++) {
    const annot = await call('Page.getAnnot', { page, index: 0 });
    await call('Annot.refreshAppearance', { annot });
    await call('Annot.flatten', { annot, page });
  }
  assert.equal(await call('Page.getNumAnnots', { page }), 0);
  const poppler = popplerCanvas(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })));
  const at = (x, y) => [...poppler.rgb.subarray(3 * ((200 - y) * 200 + x), 3 * ((200 - y) * 200 + x) + 3)];
  assert.deepEqual(at(50, 50), [255, 255, 255], 'the hidden layer\'s square stays hidden');
  assert.deepEqual(at(150, 150), [0, 0, 255], 'the other is drawn');
});
