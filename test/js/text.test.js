// Text extraction through the messages, judged against poppler's pdftotext where it has an answer.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const { connect } = require('./helpers');
const { arrayBuffer, pdfFile, stream, writeTemp } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

/** A 200 x 100 page with /F1 Helvetica, cropped to `cropBox` if given. */
function textPdf(content, cropBox) {
  const crop = cropBox ? `/CropBox [${cropBox.join(' ')}]` : '';
  return pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] ${crop} /Contents 4 0 R
       /Resources << /Font << /F1 5 0 R >> >> >>`,
    stream('', content),
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  ]);
}

const COLUMNS = 'BT /F1 12 Tf 10 80 Td (alpha beta) Tj 100 0 Td (delta) Tj -100 -14 Td (gamma) Tj 100 0 Td (epsilon) Tj ET';
const words = (text) => text.split(/\s+/).filter(Boolean);

async function extractor(bytes, flags = 0) {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const te = await call('textExtractorCreate');
  await call('TextExtractor.begin', { te, page, clip_ptr: null, flags });
  return { doc, te };
}

test('words come in the same reading order as pdftotext gives', async () => {
  const bytes = textPdf(COLUMNS);
  const { te } = await extractor(bytes);
  const ours = await call('TextExtractor.getAsText', { te, dehyphen: false });
  const poppler = execFileSync('pdftotext', [writeTemp(bytes), '-']).toString();
  assert.deepEqual(words(ours), words(poppler));
  assert.equal(await call('TextExtractor.getNumLines', { te }), 4);
  assert.equal(await call('TextExtractor.getWordCount', { te }), 5);
});

test('a text difference page sets both texts side by side and marks the words that only one of them has', async () => {
  const pageOf = async (text) => {
    const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(textPdf(`BT /F1 12 Tf 10 80 Td (${text}) Tj ET`)) });
    return call('PDFDoc.getPage', { doc, page_number: 1 });
  };
  const out = await call('pdfDocCreate');
  const differing = await call('PDFDoc.appendTextDiffPage', { doc: out, page1: await pageOf('alpha beta'), page2: await pageOf('alpha gamma') });
  assert.equal(differing, 2, 'beta and gamma');
  const file = writeTemp(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc: out, flags: 0 })));
  const boxes = execFileSync('pdftotext', ['-bbox', file, '-']).toString();
  const box = (word) => [...boxes.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)]
    .filter((m) => m[5] === word).map((m) => m.slice(1, 5).map(Number));
  assert.equal(box('alpha').length, 2, 'the common word on each side');
  const [[betaX], [gammaX]] = [box('beta')[0], box('gamma')[0]];
  assert.ok(betaX < gammaX, 'the first page on the left');
  // The marks behind the two words: red on the left, green on the right.
  const ppm = execFileSync('pdftoppm', ['-r', '72', file], { maxBuffer: 1 << 28 });
  const header = /^P6\s(\d+)\s(\d+)\s255\s/.exec(ppm.toString('latin1', 0, 32));
  const width = Number(header[1]);
  const rgb = ppm.subarray(header[0].length);
  const tint = ([x1, y1, x2, y2]) => {
    const seen = { red: 0, green: 0 };
    for (let y = Math.ceil(y1); y < y2; y++) {
      for (let x = Math.ceil(x1); x < x2; x++) {
        const [r, g, b] = rgb.subarray(3 * (y * width + x), 3 * (y * width + x) + 3);
        if (r > 200 && g < 200 && b < 200) seen.red++;
        if (g > 200 && r < 200 && b < 200) seen.green++;
      }
    }
    return seen;
  };
  const [beta, gamma, alpha] = [tint(box('beta')[0]), tint(box('gamma')[0]), tint(box('alpha')[0])];
  assert.ok(beta.red > 10 && beta.green === 0, JSON.stringify(beta));
  assert.ok(gamma.green > 10 && gamma.red === 0, JSON.stringify(gamma));
  assert.deepEqual(alpha, { red: 0, green: 0 }, 'a word both have is not marked');
});

test('a walk over lines and words replies records in their shapes', async () => {
  const { te } = await extractor(textPdf('BT /F1 12 Tf 10 50 Td (Hello world) Tj ET'));
  const line = await call('TextExtractor.getFirstLine', { te });
  assert.deepEqual(Object.keys(line).sort(), ['cur_num', 'line', 'm_direction', 'mp_bld', 'num', 'uni']);
  assert.equal(line.num, 2);
  const first = await call('TextExtractorLine.getFirstWord', { line: { ...line, extra: 1 } });
  assert.deepEqual(Object.keys(first).sort(), ['line', 'result']);
  assert.equal(first.line.extra, undefined);
  const word = first.result;
  assert.equal(await call('TextExtractorWord.getString', { tew: word }), 'Hello');
  const next = await call('TextExtractorWord.getNextWord', { tew: word });
  assert.equal(await call('TextExtractorWord.getString', { tew: next.result }), 'world');
  const end = await call('TextExtractorWord.getNextWord', { tew: next.result });
  assert.equal(end.result.word, '0');
  assert.equal((await call('TextExtractorWord.isValid', { tew: end.result })).result, false);

  const box = await call('TextExtractorWord.getBBox', { tew: word });
  assert.deepEqual(Object.keys(box), ['result']);
  assert.equal(box.result.mp_rect, '0');
  assert.ok(Math.abs(box.result.x1 - 10) < 0.05 && Math.abs(box.result.x2 - (10 + 27.336)) < 0.05);
  const quad = await call('TextExtractorWord.getGlyphQuad', { tew: next.result, glyph_idx: 0.9 });
  assert.ok(Math.abs(quad.result.p1x - (10 + 30.672)) < 0.05);
  assert.deepEqual(Object.keys((await call('TextExtractorLine.getQuad', { line })).result).sort(),
    ['p1x', 'p1y', 'p2x', 'p2y', 'p3x', 'p3y', 'p4x', 'p4y']);
  await fails('TextExtractorLine.getBBox', { line: null }, 'Argument "line" must be a dictionary');
  await fails('TextExtractorWord.getString', { tew: null }, 'Argument "tew" must be a dictionary');

  const style = (await call('TextExtractorWord.getStyle', { tew: word })).result;
  assert.equal((await call('TextExtractorStyle.getFontSize', { tes: style })).result, 12);
  // Helvetica is not embedded, so the name may be that of the font drawn in its place.
  assert.match((await call('TextExtractorStyle.getFontName', { tes: style })).result, /Helvetica|Sans/);
  const colour = await call('TextExtractorStyle.getColor', { tes: style });
  assert.equal(await call('ColorPt.get', { cp: colour, colorant_index: 3 }), 0);
  await call('ColorPt.destroy', { auto_dealloc_obj: colour });
  await fails('TextExtractorStyle.getColor', { tes: null }, 'Argument "tes" must be a dictionary');

  // A record of a destroyed extractor is refused, not followed.
  await call('TextExtractor.destroy', { auto_dealloc_obj: te });
  const error = await fails('TextExtractorWord.getString', { tew: word });
  assert.match(error.message, /TextWord/);
});

test('a long line arrives as a plain array with every glyph after the one before it', async () => {
  // Long arrays of fractional numbers take another road to JavaScript than short ones.
  const line = 'abcdefghijklmnopqrstuvwxyz'.repeat(2);
  const { docId } = await call('NewDoc', { value: arrayBuffer(textPdf(`BT /F1 7.3 Tf 3.7 50 Td (${line}) Tj ET`)) });
  const { quads } = await call('LoadText', { docId, pageIndex: 0 });
  assert.ok(Array.isArray(quads) && Object.getPrototypeOf(quads) === Array.prototype);
  assert.equal(quads.length, line.length * 8);
  assert.ok(quads.every((n) => typeof n === 'number' && Number.isFinite(n)));
  assert.ok(Math.abs(quads[0] - 3.7) < 0.05);
  for (let k = 1; k < line.length; k++) {
    assert.ok(Math.abs(quads[8 * k] - quads[8 * k - 6]) < 1e-3, `glyph ${k} starts where the one before ends`);
    assert.equal(quads[8 * k + 1], quads[1], `glyph ${k} is on the same line`);
  }
  await call('DeleteDocument', { docId });
});

test('pages read at once show an edit of their content made before they were asked for', async () => {
  // Unedited pages may be read from a second reading of the file, which an edit must not outlive.
  const { docId } = await call('NewDoc', { value: arrayBuffer(textPdf('BT /F1 12 Tf 10 50 Td (before) Tj ET')) });
  const readAll = () => Promise.all(Array.from({ length: 8 }, () => call('LoadText', { docId, pageIndex: 0 })));
  for (const { str } of await readAll()) assert.equal(str, 'before\n');
  const doc = await call('GetPDFDoc', { docId });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const content = Buffer.from('BT /F1 12 Tf 10 50 Td (after) Tj ET', 'latin1');
  await call('Obj.setStreamData', { obj: await call('Page.getContents', { page }), data_buf: arrayBuffer(content) });
  for (const { str } of await readAll()) assert.equal(str, 'after\n');
  await call('DeleteDocument', { docId });
});

test('a style gives the font dictionary its text is set in: inherited by the page, or in a form', async () => {
  // The page has no resources of its own; its tree node holds /F1, and the form /X holds /F2.
  const bytes = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /Font << /F1 5 0 R >> /XObject << /X 6 0 R >> >> >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>',
    stream('', 'BT /F1 12 Tf 10 80 Td (Upper) Tj ET /X Do'),
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
    stream('/Type /XObject /Subtype /Form /BBox [0 0 200 100] /Resources << /Font << /F2 7 0 R >> >>',
      'BT /F2 12 Tf 10 20 Td (Lower) Tj ET'),
    '<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>',
  ]);
  const { te } = await extractor(bytes);
  let line = await call('TextExtractor.getFirstLine', { te });
  const found = [];
  while (line.line !== '0') {
    const word = (await call('TextExtractorLine.getFirstWord', { line })).result;
    const style = (await call('TextExtractorWord.getStyle', { tew: word })).result;
    const font = await call('TextExtractorStyle.getFont', { tes: style });
    assert.deepEqual(Object.keys(font).sort(), ['result', 'tes']);
    const dict = await call('Font.getSDFObj', { font: font.result });
    found.push([await call('TextExtractorWord.getString', { tew: word }), await call('Obj.getObjNum', { o: dict })]);
    line = (await call('TextExtractorLine.getNextLine', { line })).result;
  }
  assert.deepEqual(found, [['Upper', 5], ['Lower', 7]]);
});

test('XML escapes the text and unknown flags are refused', async () => {
  const { te } = await extractor(textPdf('BT /F1 12 Tf 10 50 Td (a<b&c) Tj ET'));
  assert.match(await call('TextExtractor.getAsXML', { te, xml_output_flags: 1 }), /<Word>a&lt;b&amp;c<\/Word>/);
  await fails('TextExtractor.getAsXML', { te, xml_output_flags: 64 }, 'Unknown XML output flags 64');
  const other = await extractor(textPdf('BT /F1 12 Tf 10 50 Td (a) Tj ET'));
  const page = await call('PDFDoc.getPage', { doc: other.doc, page_number: 1 });
  await fails('TextExtractor.begin', { te, page, clip_ptr: null, flags: -1 }, 'Unknown text extraction flags 4294967280');
});

test('LoadText gives each glyph eight numbers in view coordinates and ties the text to them', async () => {
  // The crop box moves the origin: view x is 10 less, view y is measured down from 90.
  const { docId } = await call('NewDoc', { value: arrayBuffer(textPdf('BT /F1 12 Tf 20 50 Td (Hi yo) Tj ET', [10, 0, 190, 90])) });
  const { str, quads, offsets, struct } = await call('LoadText', { docId, pageIndex: 0 });
  assert.equal(str, 'Hi yo\n');
  assert.equal(quads.length, 4 * 8);
  assert.deepEqual(offsets, [0, 1, -1, 2, 3, -1]);
  assert.ok(Math.abs(quads[0] - 10) < 0.05);
  // p1 is on the bottom edge, below the baseline at view y 40; p4 above it.
  assert.ok(quads[1] > 40 && quads[7] < 40 - 6);
  assert.deepEqual(struct.slice(0, 2), [1, 2]);
  assert.deepEqual([struct[6], struct[7]], [0, 2]);
  assert.ok(Math.abs(struct[8] - 10) < 0.05);

  const none = await call('LoadText', { docId, pageIndex: 0, options: { processingFlags: 1 << 12 } }).catch((e) => e);
  assert.match(String(none), /InvalidPDF/);
  const beyond = await fails('LoadText', { docId, pageIndex: 3 });
  assert.match(beyond.message, /Can't extract text data/);
  assert.equal((await call('LoadText', { docId, pageIndex: 0, layers: [] })).str, 'Hi yo\n');
});

test('a font written directly inside /Resources /Font has a Font handle, from a style and from a graphics state', async () => {
  const bytes = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Times-Bold >> >> >> >>',
    stream('', 'BT /F1 12 Tf 10 60 Td (Direct) Tj ET'),
  ]);
  assert.match(execFileSync('pdffonts', [writeTemp(bytes)]).toString(), /Times-Bold\s+Type 1/);
  const { doc, te } = await extractor(bytes);
  const line = await call('TextExtractor.getFirstLine', { te });
  const word = (await call('TextExtractorLine.getFirstWord', { line })).result;
  const style = (await call('TextExtractorWord.getStyle', { tew: word })).result;
  const fromStyle = (await call('TextExtractorStyle.getFont', { tes: style })).result;

  const r = await call('elementReaderCreate');
  await call('ElementReader.beginOnPage', { r, page: await call('PDFDoc.getPage', { doc, page_number: 1 }), ctx: '0' });
  let run = await call('ElementReader.next', { r });
  while (await call('Element.getType', { e: run }) !== 3) run = await call('ElementReader.next', { r });
  const fromState = await call('GState.getFont', { gs: await call('Element.getGState', { e: run }) });
  for (const font of [fromStyle, fromState]) {
    assert.equal(await call('Font.getName', { font }), 'Times-Bold');
    // Times-Bold's A is 722 wide (its metrics in ISO 32000's standard fonts).
    assert.equal(Math.round(await call('Font.getWidth', { font, char_code: 65 })), 722);
    const dict = await call('Font.getSDFObj', { font });
    assert.equal(await call('Obj.getObjNum', { o: dict }), 0, 'a direct dictionary');
    assert.equal(await call('Obj.getName', { o: await call('Obj.findObj', { o: dict, key: 'BaseFont' }) }), 'Times-Bold');
  }
  await call('ElementReader.destroy', { auto_dealloc_obj: r });
});
