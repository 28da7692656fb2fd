// Reading page content element by element and writing it onto another page, through postMessage; the saved
// file is read back by qpdf, pdftotext and pdftoppm.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pdfFile: pdfOf, stream, arrayBuffer } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());



// Page 1: a red square, and text whose TJ moves its second word; page 2 is empty.
const SOURCE = pdfOf([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /Font << /F1 7 0 R >> >> >>',
  stream('', '1 0 0 rg 10 10 30 30 re f BT /F1 14 Tf 60 40 Td [(Hello) -3000 (world)] TJ ET'),
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 6 0 R /Resources << >> >>',
  stream('', ''),
  '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
]);

async function open() {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(SOURCE) });
  const pages = [await call('PDFDoc.getPage', { doc, page_number: 1 }), await call('PDFDoc.getPage', { doc, page_number: 2 })];
  return { doc, pages };
}

async function readAll(page) {
  const r = await call('elementReaderCreate');
  await call('ElementReader.beginOnPage', { r, page, ctx: '0' });
  const elements = [];
  for (let e = await call('ElementReader.next', { r }); e !== '0'; e = await call('ElementReader.next', { r })) elements.push(e);
  await call('ElementReader.destroy', { auto_dealloc_obj: r });
  return elements;
}

function withFile(bytes, body) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'content-'));
  try {
    const file = path.join(folder, 'out.pdf');
    fs.writeFileSync(file, Buffer.from(bytes));
    return body(file, folder);
  } finally {
    fs.rmSync(folder, { recursive: true });
  }
}

test('elements of a page come with their kind, path data, text bytes and box', async () => {
  const { pages } = await open();
  const elements = await readAll(pages[0]);
  const types = [];
  for (const e of elements) types.push(await call('Element.getType', { e }));
  // A path, then text begin, new line, two runs and text end.
  assert.deepEqual(types, [1, 2, 4, 3, 3, 5]);

  const path = await call('Element.getPathData', { e: elements[0] });
  assert.deepEqual([...new Uint8Array(path.operators)], [5]);
  assert.deepEqual([...new Float64Array(path.points)], [10, 10, 30, 30]);
  assert.deepEqual(await call('Element.getBBox', { e: elements[0] }), { x1: 10, y1: 10, x2: 40, y2: 40, mp_rect: '0' });

  assert.equal(Buffer.from(await call('Element.getTextData', { e: elements[3] })).toString('latin1'), 'Hello');
  assert.equal(await call('Element.getTextString', { e: elements[4] }), 'world');
  assert.equal(await call('Element.getPosAdjustment', { e: elements[4] }), -3000);
  assert.deepEqual(await call('Element.getNewTextLineOffset', { e: elements[2] }), { x: 60, y: 40 });
  const gs = await call('Element.getGState', { e: elements[3] });
  assert.equal(await call('GState.getFontSize', { gs }), 14);
  assert.match((await fails('Element.getBBox', { e: elements[1] })).message, /no box/);
});

test('path points are replaced from a buffer only as far as it reaches', async () => {
  const { pages } = await open();
  const [square] = await readAll(pages[0]);
  const points = new Float64Array([0, 0, 5, 5]).buffer;
  await fails('Element.setPathPoints', { e: square, buf_in_points: points, buf_count: 5 }, 'Argument "buf_count" counts more doubles than "buf_in_points" holds');
  await fails('Element.setPathPoints', { e: square, buf_in_points: points, buf_count: -1 }, 'Argument "buf_count" must not be negative');
  await call('Element.setPathPoints', { e: square, buf_in_points: points, buf_count: 4 });
  assert.deepEqual([...new Float64Array((await call('Element.getPathData', { e: square })).points)], [0, 0, 5, 5]);
  await fails('Element.setPathTypes', { e: square, in_seg_types: '\u0005', count: 2 }, 'The count 2 is larger than the 1 segment codes given');
});

test('a copy written onto another page keeps its text, its TJ spacing and its colour in the saved file', async () => {
  const { doc, pages } = await open();
  const elements = await readAll(pages[0]);
  const w = await call('elementWriterCreate');
  await call('ElementWriter.beginOnPage', { w, page: pages[1], placement: 1, page_coord_sys: false, compress: true, resources: '0' });
  for (const element of elements) await call('ElementWriter.writeElement', { w, element });
  assert.notEqual(await call('ElementWriter.end', { w }), '0');
  await call('ElementWriter.destroy', { auto_dealloc_obj: w });
  const saved = await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 });

  withFile(saved, (file, folder) => {
    const check = spawnSync('qpdf', ['--check', file], { encoding: 'utf8' });
    assert.equal(check.status, 0, check.stdout + check.stderr);
    const text = spawnSync('pdftotext', ['-f', '2', '-l', '2', '-raw', file, '-'], { encoding: 'utf8' });
    assert.equal(text.stdout.trim(), 'Hello world', 'the adjustment of -3000 parts the words');
    const drawn = spawnSync('pdftoppm', ['-f', '2', '-l', '2', '-r', '72', '-singlefile', file, path.join(folder, 'page')]);
    assert.equal(drawn.status, 0);
    const ppm = fs.readFileSync(path.join(folder, 'page.ppm'));
    const header = ppm.toString('latin1', 0, 20).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    const width = Number(header[1]);
    const at = (x, y) => header[0].length + (y * width + x) * 3;
    assert.deepEqual([...ppm.subarray(at(25, 75), at(25, 75) + 3)], [255, 0, 0], 'the square is red at its place');
    assert.deepEqual([...ppm.subarray(at(5, 95), at(5, 95) + 3)], [255, 255, 255]);
  });
});

test('a writer takes the state of a reader as its own, writes bare state changes, and wraps placed elements', async () => {
  const { doc, pages } = await open();
  const r = await call('elementReaderCreate');
  await call('ElementReader.beginOnPage', { r, page: pages[0], ctx: '0' });
  const square = await call('ElementReader.next', { r });
  const w = await call('elementWriterCreate');
  await call('ElementWriter.beginOnPage', { w, page: pages[1], placement: 1, page_coord_sys: false, compress: false, resources: '0' });
  // The reader stands at the red square, so the writer knows red already and writes none.
  await call('ElementWriter.setDefaultGState', { w, reader: r });
  await call('ElementWriter.writeElement', { w, element: square });
  await call('GState.setLineWidth', { gs: await call('Element.getGState', { e: square }), width: 5 });
  await call('ElementWriter.writeGStateChanges', { w, element: square });
  await call('ElementWriter.writePlacedElement', { w, element: square });
  const stream = await call('ElementWriter.end', { w });
  for (const [handle, action] of [[w, 'ElementWriter.destroy'], [r, 'ElementReader.destroy']]) await call(action, { auto_dealloc_obj: handle });
  const number = await call('Obj.getObjNum', { o: stream });
  withFile(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }), (file) => {
    const written = spawnSync('qpdf', [`--show-object=${number}`, '--filtered-stream-data', file], { encoding: 'utf8' });
    assert.deepEqual(written.stdout.trim().split('\n'), ['10 10 30 30 re', 'f', '5 w', 'q', '10 10 30 30 re', 'f', 'Q']);
  });
});

test('the writer refuses to write before it begins, and an element of no path as a path', async () => {
  const { pages } = await open();
  const elements = await readAll(pages[0]);
  const w = await call('elementWriterCreate');
  assert.match((await fails('ElementWriter.writeElement', { w, element: elements[0] })).message, /not begun/);
  assert.match((await fails('Element.isStroked', { e: elements[3] })).message, /not a path/);
  await call('ElementWriter.destroy', { auto_dealloc_obj: w });
});

// A Type 3 font whose glyph A is a square filling its em.
const TYPE3 = pdfOf([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /Font << /T3 5 0 R >> >> >>',
  stream('', 'BT /T3 10 Tf 20 30 Td (AA) Tj ET'),
  '<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] ' +
    '/CharProcs << /square 6 0 R >> /Encoding << /Type /Encoding /Differences [65 /square] >> ' +
    '/FirstChar 65 /LastChar 65 /Widths [1000] /Resources << >> >>',
  stream('', '1000 0 d0 0 0 1000 1000 re f'),
]);

test('characters come as CharData records, and a Type 3 glyph opens at the one given', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(TYPE3) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const r = await call('elementReaderCreate');
  await call('ElementReader.beginOnPage', { r, page, ctx: '0' });
  let run;
  for (let i = 0; i < 3; ++i) run = await call('ElementReader.next', { r });

  const itr = await call('Element.getCharIterator', { e: run });
  const characters = [];
  while (await call('Iterator.hasNext', { itr })) {
    characters.push(await call('Iterator.current', { itr, type: 'CharData' }));
    await call('Iterator.next', { itr });
  }
  await call('Iterator.destroy', { auto_dealloc_obj: itr });
  assert.deepEqual(characters.map(({ char_code, x, y, bytes }) => ({ char_code, x, y, bytes })), [
    { char_code: 65, x: 0, y: 0, bytes: 1 },
    { char_code: 65, x: 10, y: 0, bytes: 1 },
  ]);
  assert.equal(Buffer.from(characters[1].char_data).toString('latin1'), 'A');

  const bytes = arrayBuffer([0x41, 0x42, 0x43, 0x44]);
  const error = await fails('ElementReader.type3FontBegin', {
    r, char_data: { char_code: 65, x: 10, y: 0, char_data: bytes, bytes: 5 }, resource_dict: '0',
  });
  assert.match(error.message, /bytes/);
  const record = await call('ElementReader.type3FontBegin', {
    r, char_data: { char_code: 65.9, x: 10, y: 0, char_data: bytes, bytes: 2 }, resource_dict: '0',
  });
  assert.deepEqual({ ...record, char_data: [...new Uint8Array(record.char_data)] },
    { char_code: 65, x: 10, y: 0, char_data: [0x41, 0x42], bytes: 2 });
  const square = await call('ElementReader.next', { r });
  assert.deepEqual(await call('Element.getBBox', { e: square }), { x1: 30, y1: 30, x2: 40, y2: 40, mp_rect: '0' });
  assert.equal(await call('ElementReader.end', { r }), true);
  assert.equal(await call('ElementReader.current', { r }), run, 'the page goes on from the run');
  await call('ElementReader.destroy', { auto_dealloc_obj: r });
});

test('a fill colour read from the state is a new colour value of its space', async () => {
  const { pages } = await open();
  const [square] = await readAll(pages[0]);
  const gs = await call('Element.getGState', { e: square });
  const [first, second] = [await call('GState.getFillColor', { gs }), await call('GState.getFillColor', { gs })];
  assert.notEqual(first, second);
  const values = [];
  for (let i = 0; i < 3; ++i) values.push(await call('ColorPt.get', { cp: first, colorant_index: i }));
  assert.deepEqual(values, [1, 0, 0]);
  await call('ColorPt.destroy', { auto_dealloc_obj: first });
  assert.equal(await call('ColorPt.get', { cp: second, colorant_index: 0 }), 1);
  await call('ColorPt.destroy', { auto_dealloc_obj: second });
});

test('a path built segment by segment is written and drawn where it was built', async () => {
  const { doc, pages } = await open();
  const b = await call('elementBuilderCreate', { ignored: true });
  assert.equal(await call('ElementBuilder.pathBegin', { b }), undefined);
  await call('ElementBuilder.moveTo', { b, x: 100, y: 10 });
  await call('ElementBuilder.lineTo', { b, x: 190, y: 10 });
  await call('ElementBuilder.lineTo', { b, x: 190, y: 90 });
  await call('ElementBuilder.closePath', { b });
  const triangle = await call('ElementBuilder.pathEnd', { b });
  await call('Element.setPathFill', { e: triangle, fill: true });
  await fails('ElementBuilder.createPath', { b, points_list: [1, null, 3], buf_seg_types: arrayBuffer([1]) }, 'Argument "points_list[1]" must be a number');
  const w = await call('elementWriterCreate');
  await call('ElementWriter.beginOnPage', { w, page: pages[1], placement: 1, page_coord_sys: false, compress: false, resources: '0' });
  await call('ElementWriter.writeElement', { w, element: triangle });
  await call('ElementWriter.end', { w });
  await call('ElementWriter.destroy', { auto_dealloc_obj: w });
  await call('ElementBuilder.destroy', { auto_dealloc_obj: b });
  withFile(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }), (file, folder) => {
    const drawn = spawnSync('pdftoppm', ['-f', '2', '-l', '2', '-r', '72', '-gray', '-singlefile', file, path.join(folder, 'page')]);
    assert.equal(drawn.status, 0);
    const pgm = fs.readFileSync(path.join(folder, 'page.pgm'));
    const header = pgm.toString('latin1', 0, 20).match(/^P5\s+(\d+)\s+(\d+)\s+255\s/);
    const width = Number(header[1]);
    const at = (x, y) => pgm[header[0].length + (100 - y) * width + x];
    assert.equal(at(180, 20), 0, 'inside the triangle');
    assert.equal(at(110, 80), 255, 'outside it');
  });
});

test('text runs built with a standard font are written where their matrix puts them, and pdftotext reads them', async () => {
  const { doc, pages } = await open();
  const font = await call('fontCreate', { doc, type: 4 }); // Helvetica
  const b = await call('elementBuilderCreate');
  const begin = await call('ElementBuilder.createTextBeginWithFont', { b, font, font_sz: 20 });
  const first = await call('ElementBuilder.createTextRun', { b, text_data: 'Built', font, font_sz: 20 });
  await call('Element.setTextMatrixEntries', { e: first, a: 1, d: 1, h: 10, v: 60 });
  const second = await call('ElementBuilder.createNewTextRun', { b, text_data: 'text' });
  await call('Element.setTextMatrixEntries', { e: second, a: 1, d: 1, h: 10, v: 20 });
  const end = await call('ElementBuilder.createTextEnd', { b });
  assert.ok(Math.abs((await call('Element.getTextLength', { e: first })) - 20 * (667 + 556 + 222 + 222 + 278) / 1000) < 1e-9);
  const gs = await call('Element.getGState', { e: second });
  assert.equal(await call('GState.getFontSize', { gs }), 20, 'the builder keeps the font for the runs after');

  const w = await call('elementWriterCreate');
  await call('ElementWriter.beginOnPage', { w, page: pages[1], placement: 1, page_coord_sys: false, compress: true, resources: '0' });
  for (const element of [begin, first, second, end]) await call('ElementWriter.writeElement', { w, element });
  await call('ElementWriter.end', { w });
  await call('ElementWriter.destroy', { auto_dealloc_obj: w });
  await call('ElementBuilder.destroy', { auto_dealloc_obj: b });
  withFile(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }), (file) => {
    const text = spawnSync('pdftotext', ['-f', '2', '-l', '2', '-raw', file, '-'], { encoding: 'utf8' });
    assert.deepEqual(text.stdout.trim().split('\n'), ['Built', 'text']);
    const boxes = spawnSync('pdftotext', ['-f', '2', '-l', '2', '-bbox', file, '-'], { encoding: 'utf8' });
    const word = boxes.stdout.match(/xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">Built</);
    assert.ok(word, boxes.stdout);
    assert.ok(Math.abs(Number(word[1]) - 10) < 1, `Built starts at x 10, not ${word[1]}`);
  });
});

test('marked content with inline properties carries them into the page, and reads back with its tag', async () => {
  const { doc, pages } = await open();
  const b = await call('elementBuilderCreate');
  const begin = await call('ElementBuilder.createMarkedContentBeginInlineProperties', { b, tag: 'Span' });
  const properties = await call('Element.getMCPropertyDict', { e: begin });
  await call('Obj.putNumber', { o: properties, key: 'MCID', value: 7 });
  await call('Obj.putText', { o: properties, key: 'ActualText', t: 'seven' });
  const point = await call('ElementBuilder.createMarkedContentPointInlineProperties', { b, tag: 'Mark' });
  const w = await call('elementWriterCreate');
  await call('ElementWriter.beginOnPage', { w, page: pages[1], placement: 1, page_coord_sys: false, compress: false, resources: '0' });
  for (const element of [begin, point, await call('ElementBuilder.createMarkedContentEnd', { b })]) {
    await call('ElementWriter.writeElement', { w, element });
  }
  await call('ElementWriter.end', { w });
  const saved = await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 });
  withFile(saved, (file) => {
    const qdf = spawnSync('qpdf', ['--qdf', '--object-streams=disable', file, '-'], { encoding: 'latin1' }).stdout;
    assert.match(qdf, /\/Span <<\s*\/MCID 7\s*\/ActualText \(seven\)\s*>> BDC/);
    assert.match(qdf, /\/Mark <<\s*>> DP/);
  });
  const reread = await call('pdfDocCreateFromBuffer', { buf: saved });
  const elements = await readAll(await call('PDFDoc.getPage', { doc: reread, page_number: 2 }));
  const marked = [];
  for (const e of elements) {
    if ([12, 14].includes(await call('Element.getType', { e }))) {
      marked.push([await call('Obj.getName', { o: await call('Element.getMCTag', { e }) }), await call('Element.getStructMCID', { e })]);
    }
  }
  // The point stands inside the span, and takes its identifier.
  assert.deepEqual(marked, [['Span', 7], ['Mark', 7]]);
  assert.match((await fails('Element.getMCTag', { e: elements.at(-1) })).message, /not marked content/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: reread });
  await call('ElementBuilder.destroy', { auto_dealloc_obj: b });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('points snap to the paths that a page draws, forms included', async () => {
  const form = 'q 1 0 0 1 200 0 cm 0 0 m 0 30 l S Q';
  const content = '10 10 m 110 10 l S 50 50 100 40 re f 10 100 m 10 150 110 150 110 100 c S /F Do';
  const bytes = pdfOf([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /XObject << /F 5 0 R >> >> >>',
    stream('', content),
    stream('/Type /XObject /Subtype /Form /BBox [0 0 300 200]', form),
  ]);
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  const self = await call('PDFDoc.getGeometryCollectionForPage', { in_pdfdoc: doc, page_num: 1 });
  const snap = (x, y, mode) => call('GeometryCollection.snapToNearest', { self, x, y, mode });
  const cases = [
    [60, 12, 4, { x: 60, y: 10 }],  // onto the line
    [60, 12, 1, { x: 50, y: 50 }],  // the nearest corner
    [60, 12, 2, { x: 60, y: 10 }],  // the line's midpoint
    [205, 20, 0, { x: 200, y: 20 }],  // the form's line, placed by its matrix
    [108, 102, 1, { x: 110, y: 100 }],  // the curve's end
  ];
  for (const [x, y, mode, expected] of cases) assert.deepEqual(await snap(x, y, mode), expected, `${x} ${y} mode ${mode}`);
  // The curve is near its true course, not its control points.
  const top = await snap(60, 160, 4);
  assert.ok(Math.abs(top.x - 60) < 1 && Math.abs(top.y - 137.5) < 1, JSON.stringify(top));
  assert.deepEqual(await call('GeometryCollection.snapToNearestPixel', { self, x: 60.4, y: 12, dpi: 36, mode: 4 }), { x: 60, y: 10 });
  assert.match((await fails('GeometryCollection.snapToNearest', { self, x: 0, y: 0, mode: 8 })).message, /Unknown snapping mode 8/);
  assert.match((await fails('GeometryCollection.snapToNearestPixel', { self, x: 0, y: 0, mode: 0 })).message, /resolution/);
  assert.match((await fails('PDFDoc.getGeometryCollectionForPage', { in_pdfdoc: doc, page_num: 2 })).message, /no page 2/);
  assert.equal(await call('GeometryCollection.destroy', { auto_dealloc_obj: self }), undefined);
  await fails('GeometryCollection.snapToNearest', { self, x: 0, y: 0, mode: 0 }, "The handle's object has been destroyed");
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('elements and a form of a page written into another document take their fonts along, each copied once', async () => {
  const { doc, pages } = await open();
  const target = await call('pdfDocCreate');
  const page = await call('PDFDoc.pageCreate', { doc: target, media_box: { x1: 0, y1: 0, x2: 200, y2: 100, mp_rect: '0' } });
  const w = await call('elementWriterCreate');
  await call('ElementWriter.beginOnPage', { w, page, placement: 1, page_coord_sys: false, compress: true, resources: '0' });
  const elements = await readAll(pages[0]);
  // Twice over: the font is copied the first time and named again the second.
  for (const element of [...elements, ...elements]) await call('ElementWriter.writeElement', { w, element });
  // And once more as a form of the target that draws the source page.
  const b = await call('elementBuilderCreate');
  await call('ElementWriter.writeElement', { w, element: await call('ElementBuilder.createFormFromDoc', { b, page: pages[0], doc: target }) });
  await call('ElementWriter.end', { w });
  await call('PDFDoc.pagePushBack', { doc: target, page });
  const saved = await call('PDFDoc.saveMemoryBuffer', { doc: target, flags: 0 });
  withFile(saved, (file) => {
    const check = spawnSync('qpdf', ['--check', file], { encoding: 'utf8' });
    assert.equal(check.status, 0, check.stdout + check.stderr);
    const text = spawnSync('pdftotext', ['-raw', file, '-'], { encoding: 'utf8' });
    assert.deepEqual(text.stdout.trim().split('\n'), ['Hello world', 'Hello world', 'Hello world']);
    const fonts = spawnSync('pdffonts', [file], { encoding: 'utf8' }).stdout.trim().split('\n').slice(2);
    assert.equal(fonts.length, 2, 'one copy of the font for the elements, one for the form');
  });
  await call('PDFDoc.destroy', { auto_dealloc_obj: target });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a reader with a layer context tells which elements its hidden groups hold, forms with /OC too', async () => {
  const bytes = pdfOf([
    '<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R] /D << /OFF [5 0 R] >> >> >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /Properties << /L 5 0 R >> /XObject << /F 6 0 R >> >> >>',
    stream('', '0 0 10 10 re f /OC /L BDC 20 0 10 10 re f EMC 40 0 10 10 re f /F Do'),
    '<< /Type /OCG /Name (Hidden) >>',
    stream('/Type /XObject /Subtype /Form /BBox [0 0 200 100] /OC 5 0 R', '60 0 10 10 re f'),
  ]);
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const visibility = async (ctx) => {
    const r = await call('elementReaderCreate');
    await call('ElementReader.beginOnPage', { r, page, ctx });
    const seen = [];
    for (let depth = 0; ;) {
      const e = await call('ElementReader.next', { r });
      if (e === '0') {
        if (depth === 0) break;
        await call('ElementReader.end', { r });
        depth--;
        continue;
      }
      const type = await call('Element.getType', { e });
      if (type === 1) seen.push(await call('Element.isOCVisible', { e }));
      if (type === 9) {
        await call('ElementReader.formBegin', { r });
        depth++;
      }
    }
    await call('ElementReader.destroy', { auto_dealloc_obj: r });
    return seen;
  };
  assert.deepEqual(await visibility('0'), [true, true, true, true], 'without a context everything shows');
  const ctx = await call('ocgContextCreateFromConfig', { cfg: await call('PDFDoc.getOCGConfig', { doc }) });
  assert.deepEqual(await visibility(ctx), [true, false, true, false], 'the group is off by default');
  await call('OCGContext.resetStates', { c: ctx, all_on: true });
  assert.deepEqual(await visibility(ctx), [true, true, true, true]);
  // A context belongs to its document.
  const other = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  const foreign = await call('ocgContextCreateFromConfig', { cfg: await call('PDFDoc.getOCGConfig', { doc: other }) });
  assert.match((await fails('ElementReader.beginOnPage', { r: await call('elementReaderCreate'), page, ctx: foreign })).message, /document/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: other });
  await call('OCGContext.destroy', { auto_dealloc_obj: ctx });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('an element in marked content finds its structure element through the page\'s parent tree', async () => {
  const bytes = pdfOf([
    '<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 5 0 R /MarkInfo << /Marked true >> >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /StructParents 0 >>',
    stream('', '/P << /MCID 0 >> BDC 0 0 10 10 re f EMC 20 0 10 10 re f'),
    '<< /Type /StructTreeRoot /K 6 0 R /ParentTree << /Nums [0 [6 0 R]] >> >>',
    '<< /Type /StructElem /S /P /P 5 0 R /Pg 3 0 R /K 0 >>',
  ]);
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  const elements = await readAll(await call('PDFDoc.getPage', { doc, page_number: 1 }));
  const paths = [];
  for (const e of elements) {
    if ((await call('Element.getType', { e })) === 1) paths.push(e);
  }
  const inside = await call('Element.getParentStructElement', { e: paths[0] });
  assert.equal(await call('Obj.getObjNum', { o: inside.obj }), 6);
  assert.equal((await call('Element.getParentStructElement', { e: paths[1] })).obj, '0', 'outside marked content');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a path filled by the even-odd rule reads as such, and one filled by the nonzero rule as winding', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(pdfOf([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>',
    stream('', '0 0 50 50 re 10 10 30 30 re f* 60 0 50 50 re 70 10 30 30 re f 120 0 50 50 re B*'),
  ])) });
  const paths = await readAll(await call('PDFDoc.getPage', { doc, page_number: 1 }));
  const winding = [];
  for (const e of paths) winding.push(await call('Element.isWindingFill', { e }));
  assert.deepEqual(winding, [false, true, false]);
  // Set, the rule reads back as set.
  await call('Element.setWindingFill', { e: paths[0], winding_rule: true });
  assert.equal(await call('Element.isWindingFill', { e: paths[0] }), true);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a TJ array with an operator inside it shows, reads and draws its text, as pdftotext and pdftoppm give it', async () => {
  const bytes = pdfOf([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>',
    stream('', 'BT /F1 12 Tf 10 40 Td [(Grandes) 0.0 Tc -250.0 (Clients) 0.0 Tc -250 (et)] TJ ET 0 0 1 rg 200 10 20 20 re f'),
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>',
  ]);
  const poppler = withFile(bytes, (file) => spawnSync('pdftotext', [file, '-'], { encoding: 'utf8' }).stdout);
  assert.equal(poppler.trim(), 'Grandes Clients et');

  const { docId } = await call('NewDoc', { value: arrayBuffer(bytes) });
  try {
    assert.equal((await call('LoadText', { docId, pageIndex: 0 })).str.trim(), poppler.trim());
    const doc = await call('GetPDFDoc', { docId });
    const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
    const texts = [];
    for (const e of await readAll(page)) {
      if (await call('Element.getType', { e }) === 3) texts.push(await call('Element.getTextString', { e }));
    }
    assert.deepEqual(texts, ['Grandes', 'Clients', 'et'], 'the element reader keeps the strings and what follows');

    const canvas = await call('GetCanvas', { docId, pageIndex: 0, width: 300, height: 100, renderOptions: {} });
    const drawn = withFile(bytes, (file) => spawnSync('pdftoppm', ['-r', '72', file], { maxBuffer: 1 << 24 }).stdout);
    const header = /^P6\s(\d+)\s(\d+)\s255\s/.exec(drawn.toString('latin1', 0, 32));
    const theirs = drawn.subarray(header[0].length);
    const ours = new Uint8Array(canvas.pageBuf);
    let inkOurs = 0, inkTheirs = 0;
    for (let y = 40; y < 75; y++) {
      for (let x = 0; x < 150; x++) {
        if (ours[4 * (y * 300 + x)] < 128) inkOurs++;
        if (theirs[3 * (y * 300 + x)] < 128) inkTheirs++;
      }
    }
    assert.ok(inkTheirs > 100 && Math.abs(inkOurs - inkTheirs) < inkTheirs * 0.2, `text drawn: ${inkOurs} beside ${inkTheirs} dark pixels`);
    assert.deepEqual([...ours.subarray(4 * (80 * 300 + 210), 4 * (80 * 300 + 210) + 4)], [0, 0, 255, 255], 'the square after it');
  } finally {
    await call('DeleteDocument', { docId });
  }
});

test('content inside marked content has the MCID of the innermost sequence that has one', async () => {
  const content = '/P <</MCID 3>> BDC 0 0 m 10 10 l S /Span <<>> BDC 0 0 5 5 re f /Q <</MCID 4>> BDC 0 0 1 1 re f EMC EMC ' +
    '1 1 2 2 re f EMC 2 2 3 3 re f';
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(pdfOf([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /StructParents 0 >>',
    stream('', content),
  ])) });
  const paths = [];
  for (const e of await readAll(await call('PDFDoc.getPage', { doc, page_number: 1 }))) {
    if (await call('Element.getType', { e }) === 1) paths.push(await call('Element.getStructMCID', { e }));
  }
  assert.deepEqual(paths, [3, 3, 4, 3, -1]);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
