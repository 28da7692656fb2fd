// Elements built from scratch and elements copied from page to page, written through postMessage; the saved
// files are read back by poppler (pdftoppm, pdftotext) and qpdf.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { arrayBuffer, pdfFile, popplerCanvas, stream, writeTemp } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const RED_SHADING = '<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] ' +
  '/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [1 0 0] /N 1 >> >>';

// An empty page, and resources of the document that built elements use: a Separation space that paints blue, a
// shading pattern of red, a soft mask that lets everything through, a transfer function and a halftone.
const RESOURCES = pdfFile([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << >> >>',
  stream('', ''),
  '[/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 1] /N 1 >>]',
  `<< /PatternType 2 /Shading ${RED_SHADING} >>`,
  '<< /Type /Mask /S /Luminosity /G 8 0 R >>',
  stream('/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency /CS /DeviceGray >>',
    '1 g 0 0 100 100 re f'),
  '<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>',
  '<< /Type /Halftone /HalftoneType 1 /Frequency 60 /Angle 45 /SpotFunction /Round >>',
]);

async function openResources() {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(Buffer.from(RESOURCES, 'latin1')) });
  const sdf = await call('PDFDoc.getSDFDoc', { doc });
  const obj = (number) => call('SDFDoc.getObj', { doc: sdf, obj_num: number });
  return { doc, page: await call('PDFDoc.getPage', { doc, page_number: 1 }), obj };
}

async function writeOnPage(page, elements) {
  const w = await call('elementWriterCreate');
  await call('ElementWriter.beginOnPage', { w, page, placement: 1, page_coord_sys: false, compress: false, resources: '0' });
  for (const element of elements) await call('ElementWriter.writeElement', { w, element });
  await call('ElementWriter.end', { w });
  await call('ElementWriter.destroy', { auto_dealloc_obj: w });
}

const qdfOf = (bytes) =>
  spawnSync('qpdf', ['--qdf', '--object-streams=disable', writeTemp(Buffer.from(bytes)), '-'], { encoding: 'latin1' }).stdout;

function rgbAt(canvas, x, y) {
  const at = 3 * (y * canvas.width + x);
  return [...canvas.rgb.subarray(at, at + 3)];
}

test('built elements take the colour spaces, patterns, soft mask, transfer and halftone of the document they are written into', async () => {
  const { doc, page, obj } = await openResources();
  const b = await call('elementBuilderCreate');
  const spot = await call('ElementBuilder.createRect', { b, x: 0, y: 50, width: 100, height: 50 });
  await call('Element.setPathFill', { e: spot, fill: true });
  const gs = await call('Element.getGState', { e: spot });
  await call('GState.setFillColorSpace', { gs, cs: await call('colorSpaceCreate', { color_space: await obj(5) }) });
  await call('GState.setFillColorWithColorPt', { gs, c: await call('colorPtInit', { x: 1, y: 0, z: 0, w: 0 }) });
  await call('GState.setSoftMask', { gs, SM: await obj(7) });
  await call('GState.setTransferFunct', { gs, TR: await obj(9) });
  await call('GState.setHalftone', { gs, HT: await obj(10) });

  // The plain pattern space, as coloured patterns and shading patterns are painted in.
  const shaded = await call('ElementBuilder.createRect', { b, x: 0, y: 0, width: 100, height: 50 });
  await call('Element.setPathFill', { e: shaded, fill: true });
  const shadedState = await call('Element.getGState', { e: shaded });
  await call('GState.setFillColorSpace', { gs: shadedState, cs: await call('colorSpaceCreatePattern') });
  await call('GState.setFillColorWithPattern', { gs: shadedState, pattern: await obj(6) });
  await writeOnPage(page, [spot, shaded]);

  const saved = await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 });
  const qdf = qdfOf(saved);
  assert.match(qdf, /\/Pattern cs\s+\/P\w+ scn/, 'the pattern is painted in the plain pattern space');
  assert.match(qdf, /\/SMask \d+ 0 R/);
  assert.match(qdf, /\/TR2 \d+ 0 R/);
  assert.match(qdf, /\/HT \d+ 0 R/);
  const canvas = popplerCanvas(Buffer.from(saved));
  assert.deepEqual(rgbAt(canvas, 50, 25), [0, 0, 255], 'the Separation space paints its blue at the top');
  assert.deepEqual(rgbAt(canvas, 50, 75), [255, 0, 0], 'the shading pattern paints red at the bottom');

  // An element read from a page keeps to the objects of its own document.
  const r = await call('elementReaderCreate');
  await call('ElementReader.beginOnPage', { r, page, ctx: '0' });
  const read = await call('ElementReader.next', { r });
  const other = await openResources();
  const refused = await fails('GState.setSoftMask', { gs: await call('Element.getGState', { e: read }), SM: await other.obj(7) });
  assert.match(refused.message, /another document than the element/);
  await call('ElementReader.destroy', { auto_dealloc_obj: r });
  await call('ElementBuilder.destroy', { auto_dealloc_obj: b });
});

test('a built element strokes in the colour space set, and its text knockout reaches its graphics state parameters', async () => {
  const { doc, page, obj } = await openResources();
  const b = await call('elementBuilderCreate');
  const frame = await call('ElementBuilder.createRect', { b, x: 20, y: 20, width: 60, height: 60 });
  await call('Element.setPathStroke', { e: frame, stroke: true });
  const gs = await call('Element.getGState', { e: frame });
  await call('GState.setLineWidth', { gs, width: 10 });
  await call('GState.setStrokeColorSpace', { gs, cs: await call('colorSpaceCreate', { color_space: await obj(5) }) });
  await call('GState.setStrokeColorWithColorPt', { gs, c: await call('colorPtInit', { x: 1, y: 0, z: 0, w: 0 }) });
  await call('GState.setTextKnockout', { gs, knockout: false });
  await writeOnPage(page, [frame]);

  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  const { qpdf: [, objects] } = JSON.parse(spawnSync('qpdf', ['--json', '--json-key=qpdf', writeTemp(saved)], { encoding: 'latin1' }).stdout);
  const value = (ref) => (typeof ref === 'string' && objects[`obj:${ref}`] ? objects[`obj:${ref}`].value : ref);
  const pageDict = Object.values(objects).find((o) => o.value?.['/Type'] === '/Page').value;
  const resources = value(pageDict['/Resources']);
  const content = qdfOf(saved);
  // The stroke's space is named by CS and found under that name in the page's /ColorSpace: the Separation space.
  const [, space] = /\/(\w+) CS\s+1 SCN/.exec(content) ?? [];
  assert.ok(space, content);
  const named = value(value(resources['/ColorSpace'])[`/${space}`]);
  assert.deepEqual([named[0], named[1]], ['/Separation', '/Spot']);
  const [, state] = /\/(\w+) gs/.exec(content) ?? [];
  assert.ok(state, content);
  assert.equal(value(value(resources['/ExtGState'])[`/${state}`])['/TK'], false);
  const canvas = popplerCanvas(saved);
  assert.deepEqual(rgbAt(canvas, 20, 50), [0, 0, 255], 'the frame is stroked in the blue of the Separation space');
  assert.deepEqual(rgbAt(canvas, 50, 50), [255, 255, 255], 'and not filled');
  await call('ElementBuilder.destroy', { auto_dealloc_obj: b });
});

test('each graphics and text state parameter set on a built element reaches the saved content and reads back there alone', async () => {
  const { doc, page, obj } = await openResources();
  const b = await call('elementBuilderCreate');
  const fn = await obj(9);
  // The setter and its value, what qpdf must find in the page's content and resources, and the getter's answer.
  const graphics = [
    ['setLineJoin', { join: 1 }, /^1 j$/m, 'getLineJoin', 1],
    ['setMiterLimit', { miter_limit: 7 }, /^7 M$/m, 'getMiterLimit', 7],
    ['setFlatness', { flatness: 3 }, /^3 i$/m, 'getFlatness', 3],
    ['setRenderingIntent', { intent: 2 }, /^\/Saturation ri$/m, 'getRenderingIntent', 2],
    ['setStrokeOpacity', { ca: 0.25 }, /\/CA 0?\.25\b/, 'getStrokeOpacity', 0.25],
    ['setBlendMode', { BM: 1 }, /\/BM \/Multiply/, 'getBlendMode', 1],
    ['setFillOverprint', { op: true }, /\/op true/, 'getFillOverprint', true],
    ['setStrokeOverprint', { OP: true }, /\/OP true/, 'getStrokeOverprint', true],
    ['setOverprintMode', { OPM: 1 }, /\/OPM 1/, 'getOverprintMode', 1],
    ['setAISFlag', { AIS: true }, /\/AIS true/, 'getAISFlag', true],
    ['setAutoStrokeAdjust', { SA: true }, /\/SA true/, 'getAutoStrokeAdjust', true],
    ['setSmoothnessTolerance', { SM: 0.125 }, /\/SM 0?\.125\b/, 'getSmoothnessTolerance', 0.125],
    ['setUCRFunct', { UCR: fn }, /\/UCR2? \d+ 0 R/],
    ['setBlackGenFunct', { BG: fn }, /\/BG2? \d+ 0 R/],
  ];
  const font = await call('fontCreate', { doc, type: 4 });
  const text = [
    ['setCharSpacing', { char_spacing: 2 }, /^2 Tc$/m, 'getCharSpacing', 2],
    ['setWordSpacing', { word_spacing: 3 }, /^3 Tw$/m, 'getWordSpacing', 3],
    ['setHorizontalScale', { hscale: 80 }, /^80 Tz$/m, 'getHorizontalScale', 80],
    ['setTextRise', { rise: 4 }, /^4 Ts$/m, 'getTextRise', 4],
    ['setTextRenderMode', { rmode: 1 }, /^1 Tr$/m, 'getTextRenderMode', 1],
    ['setFont', { font, font_sz: 14 }, /^\/\w+ 14 Tf$/m, 'getFontSize', 14],
  ];
  const elements = [];
  for (const [setter, data] of graphics) {
    const path = await call('ElementBuilder.createRect', { b, x: 10, y: 10, width: 20, height: 20 });
    await call('Element.setPathStroke', { e: path, stroke: true });
    await call(`GState.${setter}`, { gs: await call('Element.getGState', { e: path }), ...data });
    elements.push(path);
  }
  elements.push(await call('ElementBuilder.createTextBeginWithFont', { b, font, font_sz: 10 }));
  for (const [setter, data] of text) {
    const run = await call('ElementBuilder.createTextRun', { b, text_data: 'x', font, font_sz: 10 });
    await call(`GState.${setter}`, { gs: await call('Element.getGState', { e: run }), ...data });
    elements.push(run);
  }
  elements.push(await call('ElementBuilder.createTextEnd', { b }));
  await writeOnPage(page, elements);
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  const qdf = qdfOf(saved);
  for (const [setter, , pattern] of [...graphics, ...text]) assert.match(qdf, pattern, setter);

  // Read from the saved file, each element has its own value, and the next one not.
  const again = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(saved) });
  const r = await call('elementReaderCreate');
  await call('ElementReader.beginOnPage', { r, page: await call('PDFDoc.getPage', { doc: again, page_number: 1 }), ctx: '0' });
  const read = { paths: [], runs: [] };
  for (let e = await call('ElementReader.next', { r }); e !== '0'; e = await call('ElementReader.next', { r })) {
    const type = await call('Element.getType', { e });
    if (type === 1) read.paths.push(await call('Element.getGState', { e }));
    if (type === 3) read.runs.push(await call('Element.getGState', { e }));
  }
  assert.deepEqual([read.paths.length, read.runs.length], [graphics.length, text.length]);
  for (const [rows, states] of [[graphics, read.paths], [text, read.runs]]) {
    for (const [i, [setter, , , getter, value]] of rows.entries()) {
      if (!getter) continue;
      assert.equal(await call(`GState.${getter}`, { gs: states[i] }), value, setter);
      if (i + 1 < states.length) assert.notEqual(await call(`GState.${getter}`, { gs: states[i + 1] }), value, `${setter} leaks into the next element`);
    }
  }
  await call('ElementReader.destroy', { auto_dealloc_obj: r });
  await call('ElementBuilder.destroy', { auto_dealloc_obj: b });
});

test('a path built piece by piece from an ellipse, a rectangle, an arc and a curve fills what each piece encloses', async () => {
  const { doc, page } = await openResources();
  const b = await call('elementBuilderCreate');
  await call('ElementBuilder.pathBegin', { b });
  await call('ElementBuilder.ellipse', { b, x: 5, y: 5, width: 40, height: 40 });
  await call('ElementBuilder.rect', { b, x: 55, y: 5, width: 15, height: 15 });
  // The upper half of the ellipse in the box (55, 55, 40, 40), from the pen at its start, closed by its diameter.
  await call('ElementBuilder.moveTo', { b, x: 95, y: 75 });
  await call('ElementBuilder.arcTo', { b, x: 55, y: 55, width: 40, height: 40, start: 0, extent: 180 });
  await call('ElementBuilder.closePath', { b });
  // A bump over the line from (5, 55) to (45, 55).
  await call('ElementBuilder.moveTo', { b, x: 5, y: 55 });
  await call('ElementBuilder.curveTo', { b, cx1: 5, cy1: 95, cx2: 45, cy2: 95, x2: 45, y2: 55 });
  await call('ElementBuilder.closePath', { b });
  const path = await call('ElementBuilder.pathEnd', { b });
  await call('Element.setPathFill', { e: path, fill: true });
  await writeOnPage(page, [path]);
  const canvas = popplerCanvas(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })));
  // Points in the page's space, y upwards; black is filled, white is not.
  const shade = (x, y) => (rgbAt(canvas, x, 100 - y)[0] < 128 ? 'filled' : 'clear');
  const points = {
    'the centre of the circle': [25, 25, 'filled'], 'a corner of its box': [7, 7, 'clear'],
    'inside the rectangle': [62, 12, 'filled'], 'beside it': [80, 12, 'clear'],
    'the top of the arc': [75, 90, 'filled'], 'below its diameter': [75, 70, 'clear'], 'under it': [75, 60, 'clear'],
    'under the bump': [25, 70, 'filled'], 'above the bump': [25, 90, 'clear'],
  };
  for (const [where, [x, y, expected]] of Object.entries(points)) assert.equal(shade(x, y), expected, where);
  await call('ElementBuilder.destroy', { auto_dealloc_obj: b });
});

test('raw content written into a new stream, an existing one and a page draws there, the new stream as a form', async () => {
  const { doc, page, obj } = await openResources();
  const sdf = await call('PDFDoc.getSDFDoc', { doc });
  const w = await call('elementWriterCreate');
  // A new stream, made a form of 10 x 10 that paints blue, and drawn five times larger at (10, 10).
  await call('ElementWriter.begin', { w, doc: sdf, compress: false });
  await call('ElementWriter.writeString', { w, str: '0 0 1 rg 0 0 10 10 re f' });
  const form = await call('ElementWriter.end', { w });
  await call('Obj.putName', { o: form, key: 'Type', name: 'XObject' });
  await call('Obj.putName', { o: form, key: 'Subtype', name: 'Form' });
  await call('Obj.putRect', { o: form, key: 'BBox', x1: 0, y1: 0, x2: 10, y2: 10 });
  // The page's own content stream, replaced by green.
  await call('ElementWriter.beginOnObj', { w, stream_obj_to_update: await obj(4), compress: true, resources: '0' });
  await call('ElementWriter.writeString', { w, str: '0 1 0 rg 0 80 20 20 re f' });
  await call('ElementWriter.end', { w });
  // Bytes, and the form, appended to the page.
  const b = await call('elementBuilderCreate');
  const drawn = await call('ElementBuilder.createFormFromStream', { b, form });
  await call('GState.setTransform', { gs: await call('Element.getGState', { e: drawn }), a: 5, b: 0, c: 0, d: 5, h: 10, v: 10 });
  await call('ElementWriter.beginOnPage', { w, page, placement: 1, page_coord_sys: false, compress: false, resources: '0' });
  await call('ElementWriter.writeBuffer', { w, data_buf: arrayBuffer(Buffer.from('1 0 0 rg 70 70 20 20 re f\n')) });
  await call('ElementWriter.writeElement', { w, element: drawn });
  await call('ElementWriter.end', { w });
  await call('ElementWriter.destroy', { auto_dealloc_obj: w });

  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  const canvas = popplerCanvas(saved);
  const at = (x, y) => rgbAt(canvas, x, 100 - y);
  assert.deepEqual(at(10, 90), [0, 255, 0], 'the replaced content');
  assert.deepEqual(at(80, 80), [255, 0, 0], 'the bytes');
  assert.deepEqual([at(12, 12), at(58, 58), at(62, 62)], [[0, 0, 255], [0, 0, 255], [255, 255, 255]], 'the form, 50 x 50 from (10, 10)');
  await call('ElementBuilder.destroy', { auto_dealloc_obj: b });
});

test('a new line without an offset moves by the leading in force where it is written', async () => {
  const { doc, page } = await openResources();
  const font = await call('fontCreate', { doc, type: 4 }); // Helvetica
  const b = await call('elementBuilderCreate');
  const begin = await call('ElementBuilder.createTextBeginWithFont', { b, font, font_sz: 10 });
  const first = await call('ElementBuilder.createTextRun', { b, text_data: 'First', font, font_sz: 10 });
  await call('Element.setTextMatrixEntries', { e: first, a: 1, d: 1, h: 10, v: 80 });
  await call('GState.setLeading', { gs: await call('Element.getGState', { e: first }), leading: 30 });
  const newLine = await call('ElementBuilder.createTextNewLine', { b });
  const second = await call('ElementBuilder.createNewTextRun', { b, text_data: 'Second' });
  await call('GState.setLeading', { gs: await call('Element.getGState', { e: second }), leading: 30 });
  await writeOnPage(page, [begin, first, newLine, second, await call('ElementBuilder.createTextEnd', { b })]);
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  assert.match(qdfOf(saved), /30 TL[\s\S]*T\*/);
  const boxes = spawnSync('pdftotext', ['-bbox', writeTemp(saved), '-'], { encoding: 'utf8' }).stdout;
  const top = (word) => Number(boxes.match(new RegExp(`yMin="([\\d.]+)"[^>]*>${word}<`))[1]);
  assert.ok(Math.abs(top('Second') - top('First') - 30) < 0.5, boxes);
  await call('ElementBuilder.destroy', { auto_dealloc_obj: b });
});

test('a page copied element by element keeps the page fonts that a Type 3 font without resources draws its glyphs in', async () => {
  // Glyph A of the Type 3 font shows an H of the page's Helvetica.
  const source = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R ' +
      '/Resources << /Font << /T3 5 0 R /F1 7 0 R >> >> >>',
    stream('', 'BT /T3 80 Tf 10 20 Td (A) Tj ET'),
    '<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] ' +
      '/CharProcs << /a 6 0 R >> /Encoding << /Type /Encoding /Differences [65 /a] >> /FirstChar 65 /LastChar 65 /Widths [1000] >>',
    stream('', '1000 0 d0 BT /F1 1000 Tf 0 0 Td (H) Tj ET'),
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  ]);
  const from = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(Buffer.from(source, 'latin1')) });
  const to = await call('pdfDocCreate');
  const page = await call('PDFDoc.pageCreate', { doc: to, media_box: { x1: 0, y1: 0, x2: 100, y2: 100, mp_rect: '0' } });
  await call('PDFDoc.pagePushBack', { doc: to, page });
  const r = await call('elementReaderCreate');
  await call('ElementReader.beginOnPage', { r, page: await call('PDFDoc.getPage', { doc: from, page_number: 1 }), ctx: '0' });
  const elements = [];
  for (let e = await call('ElementReader.next', { r }); e !== '0'; e = await call('ElementReader.next', { r })) elements.push(e);
  await writeOnPage(await call('PDFDoc.getPage', { doc: to, page_number: 1 }), elements);
  await call('ElementReader.destroy', { auto_dealloc_obj: r });
  const copy = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc: to, flags: 0 }));
  const dark = (canvas) => {
    let count = 0;
    for (let i = 0; i < canvas.rgb.length; i += 3) if (canvas.rgb[i] < 128) count++;
    return count;
  };
  const original = dark(popplerCanvas(Buffer.from(source, 'latin1')));
  assert.ok(original > 300, `the source draws its H (${original} dark pixels)`);
  assert.equal(dark(popplerCanvas(copy)), original, 'the copy draws the same H');
  assert.match(qdfOf(copy), /\/BaseFont \/Helvetica/, 'the Helvetica of the glyph is in the copy');
});
