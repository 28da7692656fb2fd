// Layers: the viewer's tree and its states, contexts of the library, and what drawing and text make of them.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { connect } = require('./helpers');
const f = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

// Red in layer A (on), blue in layer B (off at first), green under an /AllOn membership of both.
const CONTENT = [
  'BT /F1 12 Tf 10 80 Td (Always) Tj ET',
  '/OC /A BDC 1 0 0 rg 0 0 100 50 re f BT /F1 12 Tf 10 60 Td (Red) Tj ET EMC',
  '/OC /B BDC 0 0 1 rg 100 0 100 50 re f EMC',
  '/OC /M BDC 0 1 0 rg 0 50 50 50 re f EMC',
].join(' ');
const BYTES = f.pdfFile([
  '<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R 6 0 R] /D << /Order [5 0 R [6 0 R]] /OFF [6 0 R] '
    + '/Locked [5 0 R] /RBGroups [] >> >> >>',
  '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /Properties << /A 5 0 R /B 6 0 R /M 7 0 R >> '
    + '/Font << /F1 8 0 R >> >> /Contents 4 0 R >>',
  f.stream('', CONTENT),
  '<< /Type /OCG /Name (Red layer) >>',
  '<< /Type /OCG /Name (Blue layer) >>',
  '<< /Type /OCMD /OCGs [5 0 R 6 0 R] /P /AllOn >>',
  '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
]);
const [RED, BLUE, GREEN, WHITE] = [[255, 0, 0, 255], [0, 0, 255, 255], [0, 255, 0, 255], [255, 255, 255, 255]];

let docId, doc, tree;
test.before(async () => {
  await call('LoadRes', {});
  docId = (await call('NewDoc', { value: f.arrayBuffer(BYTES) })).docId;
  doc = await call('GetPDFDoc', { docId });
  tree = await call('GetLayers', { docId });
});

const colours = async (layers) => {
  const canvas = await call('GetCanvas', { docId, pageIndex: 0, width: 200, height: 100, renderOptions: {}, layers });
  return [f.pixel(canvas, 50, 75), f.pixel(canvas, 150, 75), f.pixel(canvas, 25, 25)];
};

test('"GetLayers" gives the /Order as a tree with names, initial states and locks', () => {
  assert.equal(tree.length, 1);
  assert.deepEqual([tree[0].name, tree[0].visible, tree[0].locked], ['Red layer', true, true]);
  assert.deepEqual(tree[0].children.map(({ name, visible, locked }) => [name, visible, locked]), [['Blue layer', false, undefined]]);
});

test('layer states of one render change that render alone, membership policies included', async () => {
  const [a, b] = [tree[0].obj, tree[0].children[0].obj];
  assert.deepEqual(await colours(undefined), [RED, WHITE, WHITE]);
  assert.deepEqual(await colours([{ obj: a, visible: false }, { obj: b, visible: true }]), [WHITE, BLUE, WHITE]);
  // The child is named inside its parent's "children"; /AllOn shows green only with both on.
  assert.deepEqual(await colours([{ obj: a, visible: true, children: [{ obj: b, visible: true }] }]), [RED, BLUE, GREEN]);
  assert.deepEqual(await colours([{ obj: a, visible: null }]), [RED, WHITE, WHITE]);
  assert.deepEqual(await colours(undefined), [RED, WHITE, WHITE], 'the document keeps its own states');
});

test('"LoadText" reads only the text of the layers shown', async () => {
  assert.equal((await call('LoadText', { docId, pageIndex: 0 })).str, 'Always\nRed\n');
  assert.equal((await call('LoadText', { docId, pageIndex: 0, layers: [{ obj: tree[0].obj, visible: false }] })).str, 'Always\n');
});

test('contexts are independent of each other and of the file; draw modes and policies act', async () => {
  const cfg = await call('PDFDoc.getOCGConfig', { doc });
  const a = await call('ocgCreateFromObj', { ocg_dict: tree[0].obj });
  const b = await call('ocgCreateFromObj', { ocg_dict: tree[0].children[0].obj });
  const c = await call('ocgContextCreateFromConfig', { cfg });
  const copy = await call('OCGContext.copy', { c });
  await call('OCGContext.setState', { c, grp: b, state: true });
  assert.deepEqual([await call('OCGContext.getState', { c, grp: b }), await call('OCGContext.getState', { c: copy, grp: b })], [true, false]);
  assert.equal(await call('OCG.getInitialState', { c: b, cfg }), false, 'the configuration is untouched');
  const ocgs = await call('PDFDoc.getOCGs', { doc });
  const anyOff = await call('ocmdCreate', { pdfdoc: doc, ocgs, vis_policy: 2 });
  const allOn = await call('ocmdCreate', { pdfdoc: doc, ocgs, vis_policy: 0 });
  assert.deepEqual([await call('OCMD.isCurrentlyVisible', { ocmd: anyOff, ctx: copy }), await call('OCMD.isCurrentlyVisible', { ocmd: allOn, ctx: copy })], [true, false]);
  assert.deepEqual([await call('OCMD.isCurrentlyVisible', { ocmd: anyOff, ctx: c }), await call('OCMD.isCurrentlyVisible', { ocmd: allOn, ctx: c })], [false, true]);
  const r = await call('pdfRasterizerCreate', { type: 0 });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const draw = async () => {
    const buf = new Uint8Array(await call('PDFRasterizer.rasterize', { r, page, width: 200, height: 100, stride: 800, num_comps: 4,
      demult: false, device_mtx: { m_a: 1, m_b: 0, m_c: 0, m_d: -1, m_h: 0, m_v: 100 }, clip: null, scrl_clp_regions: null }));
    return [Array.from(buf.subarray(4 * (75 * 200 + 150), 4 * (75 * 200 + 150) + 4)), buf[4 * (75 * 200 + 50) + 3]];
  };
  await call('PDFRasterizer.setOCGContext', { r, ctx: c });
  assert.deepEqual((await draw())[0], [255, 0, 0, 255], 'blue drawn as B, G, R, A');
  await call('OCGContext.destroy', { auto_dealloc_obj: c });
  assert.deepEqual((await draw())[0], [255, 0, 0, 255], 'the rasterizer keeps the context it was given');
  await call('OCGContext.setOCDrawMode', { c: copy, oc_draw_mode: 2 });
  await call('PDFRasterizer.setOCGContext', { r, ctx: copy });
  assert.equal((await draw())[1], 0, 'no optional content at all');
  assert.match((await fails('OCGContext.setOCDrawMode', { c: copy, oc_draw_mode: 7 })).message, /Unknown optional-content draw mode/);
  assert.equal(await call('OCGConfig.getInitBaseState', { c: cfg }), 'ON', 'an absent base state reads ON');
  await call('OCG.setLocked', { c: a, cfg, state: false });
  assert.equal(await call('OCG.isLocked', { c: a, cfg }), false);
});

test('"ExtractCorvanLayersContext" gives JavaScript a context of the default states and of the states sent', async () => {
  const [a, b] = await Promise.all([tree[0].obj, tree[0].children[0].obj].map((ocg_dict) => call('ocgCreateFromObj', { ocg_dict })));
  const states = async (c) => [await call('OCGContext.getState', { c, grp: a }), await call('OCGContext.getState', { c, grp: b })];
  const cases = [
    [undefined, [true, false]],
    [[{ obj: tree[0].obj, visible: false, children: [{ obj: tree[0].children[0].obj, visible: true }] }], [false, true]],
    [[{ obj: tree[0].obj, visible: null }], [true, false]],
  ];
  for (const [layers, expected] of cases) {
    const c = await call('ExtractCorvanLayersContext', layers ? { docId, layers } : { docId });
    assert.deepEqual(await states(c), expected, JSON.stringify(layers));
    await call('OCGContext.destroy', { auto_dealloc_obj: c });
  }
  assert.equal(await call('ExtractCorvanLayersContext', { docId, layers: [] }), '0');
  const plain = await call('NewDoc', { value: f.arrayBuffer(f.pagesPdf([{}])) });
  assert.equal(await call('ExtractCorvanLayersContext', { docId: plain.docId }), '0');
  assert.match((await fails('ExtractCorvanLayersContext', { docId: 'fffffff' })).message, /could not be found/);
  await call('DeleteDocument', { docId: plain.docId });
});

test('a group of the /Order is named by the text of its label, however the string is written', async () => {
  // Literal with escapes, hexadecimal, and UTF-16 with its byte order mark; a label at the top level is not a group.
  const bytes = f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [4 0 R 5 0 R 6 0 R] /D << /Order '
      + '[(Top) [(Label \\(one\\)) 4 0 R] [<54776F> 5 0 R] [<FEFF00C4006E> 6 0 R]] >> >> >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>',
    '<< /Type /OCG /Name (A) >>', '<< /Type /OCG /Name (B) >>', '<< /Type /OCG /Name (C) >>',
  ]);
  const opened = await call('NewDoc', { value: f.arrayBuffer(bytes) });
  const layers = await call('GetLayers', { docId: opened.docId });
  assert.deepEqual(layers.map((l) => [l.name, l.children.map((c) => c.name)]),
    [['Label (one)', ['A']], ['Two', ['B']], ['\u00c4n', ['C']]]);
  await call('DeleteDocument', { docId: opened.docId });
});

test('an /Order that holds itself ends, and a second nested array replaces the first', async () => {
  const bytes = f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [4 0 R 5 0 R 6 0 R] /D << /Order 7 0 R >> >> >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>',
    '<< /Type /OCG /Name (A) >>', '<< /Type /OCG /Name (B) >>', '<< /Type /OCG /Name (C) >>',
    '[4 0 R [5 0 R] [6 0 R 7 0 R]]',
  ]);
  const opened = await call('NewDoc', { value: f.arrayBuffer(bytes) });
  const layers = await call('GetLayers', { docId: opened.docId });
  assert.deepEqual(layers.map((l) => [l.name, l.children.map((c) => c.name)]), [['A', ['C']]]);
  await call('DeleteDocument', { docId: opened.docId });
});

test('with non-OC drawing off, content outside every layer is neither drawn nor extracted', async () => {
  const cfg = await call('PDFDoc.getOCGConfig', { doc });
  const c = await call('ocgContextCreateFromConfig', { cfg });
  await call('OCGContext.setNonOCDrawing', { c, draw_non_OC: false });
  assert.equal(await call('OCGContext.getNonOCDrawing', { c }), false);
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const te = await call('textExtractorCreate');
  await call('TextExtractor.setOCGContext', { te, ctx: c });
  await call('TextExtractor.begin', { te, page, clip_ptr: null, flags: 0 });
  assert.equal(await call('TextExtractor.getAsText', { te, dehyphen: false }), 'Red\n');
  await call('TextExtractor.destroy', { auto_dealloc_obj: te });
  await call('OCGContext.destroy', { auto_dealloc_obj: c });
});
