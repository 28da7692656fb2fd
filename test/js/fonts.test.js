// Fonts through postMessage: a font made in a hand-written page, the page saved and read back by pdftotext and
// pdffonts; shaped text, widths and the argument rules of the font commands.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const fixtures = require('./fixtures');

const { addon, call, fails } = connect();
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fonts-'));
test.after(() => {
  addon.shutdown();
  fs.rmSync(dir, { recursive: true });
});

const kDejaVu = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
const kDroid = '/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf';

/** A one-page document whose page has an empty /Font dictionary of its own. */
function pagePdf() {
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << >> >> >>',
    '<< /Length 0 >>\nstream\n\nendstream',
  ];
  return fixtures.arrayBuffer(fixtures.pdfFile(objects));
}

async function showWith(doc, font, hex) {
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const resources = await call('Page.getResourceDict', { page });
  const fonts = await call('Obj.findObj', { o: resources, key: 'Font' });
  await call('Obj.put', { o: fonts, key: 'F1', input_obj: await call('Font.getSDFObj', { font }) });
  const content = Buffer.from(`BT /F1 24 Tf 72 700 Td <${hex}> Tj ET`, 'latin1');
  await call('Obj.setStreamData', { obj: await call('Page.getContents', { page }), data_buf: new Uint8Array(content).buffer });
}

async function glyphsOf(font, text) {
  const shaped = await call('Font.getShapedText', { font, text_to_shape: text });
  const glyphs = [];
  for (let index = 0; index < (await call('ShapedText.getNumGlyphs', { self: shaped })); index++) {
    glyphs.push(await call('ShapedText.getGlyph', { self: shaped, index }));
  }
  assert.equal(await call('ShapedText.getText', { self: shaped }), text);
  await call('ShapedText.destroy', { auto_dealloc_obj: shaped });
  return glyphs;
}

const hexOf = (codes, bytes) => codes.map((c) => c.toString(16).padStart(bytes * 2, '0')).join('');
const run = (program, ...args) => spawnSync(program, args, { encoding: 'utf8' }).stdout;
const flat = (text) => text.replace(/[\u202b\u202c\u200f\s]/g, '');

test('the flags and widths of a font descriptor read as the file writes them, each flag on its own bit', async () => {
  // Font 3 sets FixedPitch, Serif, Symbolic, Italic, AllCap and ForceBold; font 5 only Nonsymbolic. The widest
  // glyph of font 3 is B, as its descriptor says.
  const all = 1 | 2 | 4 | 64 | (1 << 16) | (1 << 18);
  const bytes = fixtures.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [] /Count 0 >>',
    '<< /Type /Font /Subtype /TrueType /BaseFont /Flagged /FirstChar 65 /LastChar 67 /Widths [500 900 250] /FontDescriptor 4 0 R >>',
    `<< /Type /FontDescriptor /FontName /Flagged /Flags ${all} /FontBBox [0 0 900 900] /ItalicAngle -12 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /MaxWidth 900 /MissingWidth 333 >>`,
    '<< /Type /Font /Subtype /TrueType /BaseFont /Plain /FirstChar 65 /LastChar 65 /Widths [500] /FontDescriptor 6 0 R >>',
    '<< /Type /FontDescriptor /FontName /Plain /Flags 32 /FontBBox [0 0 900 900] /ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>',
  ]);
  const doc = await call('pdfDocCreateFromBuffer', { buf: fixtures.arrayBuffer(bytes) });
  const fontAt = async (number) => call('fontCreateFromObj', { font_dict: await call('SDFDoc.getObj', { doc, obj_num: number }) });
  const flags = ['isFixedWidth', 'isSerif', 'isSymbolic', 'isItalic', 'isAllCap', 'isForceBold'];
  const read = async (font) => Promise.all(flags.map((flag) => call(`Font.${flag}`, { font })));
  const flagged = await fontAt(3);
  assert.deepEqual(await read(flagged), flags.map(() => true));
  assert.deepEqual(await read(await fontAt(5)), flags.map(() => false));
  assert.deepEqual([await call('Font.getMaxWidth', { font: flagged }), await call('Font.getMissingWidth', { font: flagged })], [900, 333]);
  assert.equal(await call('Obj.getObjNum', { o: await call('Font.getDescriptor', { font: flagged }) }), 4);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('the greatest width is the descriptor\'s /MaxWidth where it has one, else the widest of the widths', async () => {
  // Each font's /Widths or /W tops out at 900; the descriptors of fonts 3 and 7 say otherwise.
  const descriptor = (name, extra) =>
    `<< /Type /FontDescriptor /FontName /${name} /Flags 32 /FontBBox [0 0 900 900] /ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 ${extra} >>`;
  const bytes = fixtures.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [] /Count 0 >>',
    '<< /Type /Font /Subtype /TrueType /BaseFont /Stated /FirstChar 65 /LastChar 67 /Widths [500 900 250] /FontDescriptor 4 0 R >>',
    descriptor('Stated', '/MaxWidth 1200'),
    '<< /Type /Font /Subtype /TrueType /BaseFont /Unstated /FirstChar 65 /LastChar 67 /Widths [500 900 250] /FontDescriptor 6 0 R >>',
    descriptor('Unstated', ''),
    '<< /Type /Font /Subtype /Type0 /BaseFont /Cid /Encoding /Identity-H /DescendantFonts [8 0 R] >>',
    `<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Cid /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>
       /FontDescriptor 9 0 R /DW 600 /W [1 [900 400]] >>`,
    descriptor('Cid', '/MaxWidth 1500'),
  ]);
  const file = path.join(dir, 'max-width.pdf');
  fs.writeFileSync(file, bytes);
  const stated = (number) => run('qpdf', `--show-object=${number}`, file).match(/\/MaxWidth (\d+)/)?.[1];
  assert.deepEqual([stated(4), stated(6), stated(9)], ['1200', undefined, '1500'], 'what the file says');
  const doc = await call('pdfDocCreateFromBuffer', { buf: fixtures.arrayBuffer(bytes) });
  for (const [number, widest] of [[3, 1200], [5, 900], [7, 1500]]) {
    const font = await call('fontCreateFromObj', { font_dict: await call('SDFDoc.getObj', { doc, obj_num: number }) });
    assert.equal(await call('Font.getMaxWidth', { font }), widest, `font ${number}`);
  }
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('text in Latin, Arabic and Chinese comes back from pages saved with embedded CID fonts', async () => {
  for (const [file, text] of [
    [kDejaVu, 'office affairs'],
    [kDejaVu, 'مرحبا'],
    [kDroid, '汉字'],
  ]) {
    if (!fs.existsSync(file)) continue;
    const doc = await call('pdfDocCreateFromBuffer', { buf: pagePdf() });
    const font = await call('fontCreateCIDTrueTypeFont', { doc, font_path: file, embed: true, subset: true });
    assert.equal(await call('Font.getType', { font }), 4);
    assert.equal(await call('Font.isSimple', { font }), false);
    await showWith(doc, font, hexOf(await glyphsOf(font, text), 2));
    const out = path.join(dir, 'cid.pdf');
    await call('PDFDoc.save', { doc, path: out, flags: 0 });
    assert.equal(flat(run('pdftotext', '-q', out, '-')), flat(text));
    assert.match(run('pdffonts', out), /CID TrueType\s+Identity-H\s+yes yes yes/);
    await call('Font.destroy', { auto_dealloc_obj: font });
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  }
});

test('a standard font and a TrueType font answer their metrics and names', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: pagePdf() });
  const helvetica = await call('fontCreate', { doc, type: 4 });
  assert.equal(await call('Font.getName', { font: helvetica }), 'Helvetica');
  assert.equal(await call('Font.getStandardType1FontType', { font: helvetica }), 4);
  assert.equal(Math.round(await call('Font.getWidth', { font: helvetica, char_code: 65.9 })), 667);
  assert.equal(await call('Font.isEmbedded', { font: helvetica }), false);

  const font = await call('fontCreateTrueTypeFont', { doc, font_path: kDejaVu, embed: true });
  assert.equal(await call('Font.getName', { font }), 'DejaVuSans');
  assert.equal(await call('Font.getFamilyName', { font }), 'DejaVu Sans');
  assert.equal(await call('Font.getUnitsPerEm', { font }), 2048);
  assert.equal(await call('Font.getEmbeddedFontBufSize', { font }), fs.statSync(kDejaVu).size);
  assert.equal(await call('Font.getEmbeddedFontName', { font }), 'DejaVuSans');
  assert.equal(await call('Font.isCFF', { font }), false);
  const box = await call('Font.getBBox', { font });
  assert.deepEqual(Object.keys(box).sort(), ['mp_rect', 'x1', 'x2', 'y1', 'y2']);
  assert.ok(box.x2 > box.x1 && box.y2 > box.y1);
  assert.equal(await call('fontGetTypeFromObj', { font_dict: await call('Font.getSDFObj', { font }) }), 1);
  const again = await call('fontCreateFromObj', { font_dict: await call('Font.getSDFObj', { font }) });
  assert.equal(await call('Font.getWidth', { font: again, char_code: 65 }), await call('Font.getWidth', { font, char_code: 65 }));
  assert.equal(await call('Font.destroy', { auto_dealloc_obj: again }), undefined);

  await showWith(doc, font, hexOf([...Buffer.from('Hello', 'latin1')], 1));
  const out = path.join(dir, 'truetype.pdf');
  await call('PDFDoc.save', { doc, path: out, flags: 0 });
  assert.equal(flat(run('pdftotext', '-q', out, '-')), 'Hello');
  assert.match(run('pdffonts', out), /DejaVuSans\s+TrueType\s+WinAnsi\s+yes no\s+yes/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('bad fonts, glyph indices and arguments are clear errors', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: pagePdf() });
  const garbage = path.join(dir, 'garbage.ttf');
  fs.writeFileSync(garbage, 'no font here');
  assert.match((await fails('fontCreateTrueTypeFont', { doc, font_path: garbage, embed: true })).message, /no font/);
  await fails('fontCreateTrueTypeFont', { doc, font_path: kDejaVu, embed: 'yes' }, 'Argument "embed" must be a boolean');
  await fails('fontCreate', { doc, type: 14 }, 'There is no standard font 14: they are numbered 0 to 13');
  const font = await call('fontCreateCIDTrueTypeFont', { doc, font_path: kDejaVu });
  assert.equal(await call('Font.isEmbedded', { font }), false);
  const shaped = await call('Font.getShapedText', { font, text_to_shape: 'ab' });
  assert.match((await fails('ShapedText.getGlyph', { self: shaped, index: -1 })).message, /out of range/);
  assert.equal(typeof (await call('ShapedText.getGlyphXPos', { self: shaped, index: 1.7 })), 'number');
  await call('ShapedText.destroy', { auto_dealloc_obj: shaped });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a font in a resource folder is found by name', async () => {
  assert.equal(await call('corvanSetResourcesPath', { path: path.join(dir, 'none') }), false);
  await fails('corvanAddResourceSearchPath', { path: path.join(dir, 'none') }, 'none" is no folder');
  assert.equal(await call('corvanSetResourcesPath', { path: dir }), true);
  const doc = await call('pdfDocCreateFromBuffer', { buf: pagePdf() });
  const font = await call('fontCreateFromName', { doc, name: 'DejaVuSans', char_set: 'abc' });
  assert.equal(await call('Font.getName', { font }).then((n) => n.replace(/^[A-Z]{6}\+/, '')), 'DejaVuSans');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a standard font embedded, and a font made of another font\'s descriptor, are embedded in the saved file', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: pagePdf() });
  const times = await call('fontCreateAndEmbed', { doc, type: 0 });
  assert.equal(await call('Font.isEmbedded', { font: times }), true);
  assert.equal(await call('Font.getName', { font: times }), 'Times-Roman');
  await showWith(doc, times, hexOf([...Buffer.from('Embedded', 'latin1')], 1));
  const out = path.join(dir, 'embedded.pdf');
  await call('PDFDoc.save', { doc, path: out, flags: 0 });
  assert.equal(flat(run('pdftotext', '-q', out, '-')), 'Embedded');
  assert.match(run('pdffonts', out), /Times-Roman\s+Type 1C\s+WinAnsi\s+yes no\s+no/);

  // The program of a TrueType font of one document becomes a subset CID font of another.
  const source = await call('fontCreateTrueTypeFont', { doc, font_path: kDejaVu, embed: true });
  const other = await call('pdfDocCreateFromBuffer', { buf: pagePdf() });
  const made = await call('fontCreateFromFontDescriptor', { doc: other, from: source, char_set: 'xyz' });
  assert.equal(await call('Font.getType', { font: made }), 4);
  await showWith(other, made, hexOf(await glyphsOf(made, 'Copied'), 2));
  const copied = path.join(dir, 'copied.pdf');
  await call('PDFDoc.save', { doc: other, path: copied, flags: 0 });
  assert.equal(flat(run('pdftotext', '-q', copied, '-')), 'Copied');
  assert.match(run('pdffonts', copied), /DejaVuSans\s+CID TrueType\s+Identity-H\s+yes yes yes/);
  const plain = await call('fontCreate', { doc, type: 4 });
  assert.match((await fails('fontCreateFromFontDescriptor', { doc: other, from: plain, char_set: '' })).message, /no TrueType or OpenType program/);
  assert.match((await fails('Font.getType3FontMatrix', { font: plain })).message, /not a Type 3 font/);
  assert.match((await fails('Font.getVerticalAdvance', { font: plain, char_code: 65 })).message, /Only CID fonts/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: other });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('Type 3 glyphs, char codes and vertical metrics are read from the font dictionaries', async () => {
  const glyph = '500 0 0 0 500 700 d1 0 0 500 700 re f';
  const bytes = fixtures.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /Font << /T3 4 0 R /V 6 0 R >> >> >>',
    `<< /Type /Font /Subtype /Type3 /FontBBox [0 0 500 700] /FontMatrix [0.002 0 0 0.002 0 0]
       /Encoding << /Differences [65 /a /b 90 /z] >> /CharProcs << /a 5 0 R /b 5 0 R >> /FirstChar 65 /LastChar 90
       /Widths [500 500] >>`,
    `<< /Length ${glyph.length} >>\nstream\n${glyph}\nendstream`,
    '<< /Type /Font /Subtype /Type0 /BaseFont /V /Encoding /Identity-V /DescendantFonts [7 0 R] >>',
    `<< /Type /Font /Subtype /CIDFontType0 /BaseFont /V /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>
       /DW 1000 /W [1 [600 700]] /DW2 [900 -1100] /W2 [1 [-800 300 850] 5 9 -900 400 880] >>`,
  ]);
  const doc = await call('pdfDocCreateFromBuffer', { buf: new Uint8Array(bytes).buffer });
  const type3 = await call('fontCreateFromObj', { font_dict: await call('SDFDoc.getObj', { doc, obj_num: 4 }) });
  assert.deepEqual(await call('Font.getType3FontMatrix', { font: type3 }), { m_a: 0.002, m_b: 0, m_c: 0, m_d: 0.002, m_h: 0, m_v: 0 });
  const stream = await call('Font.getType3GlyphStream', { font: type3, char_code: 66 });
  assert.equal(await call('Obj.getObjNum', { o: stream }), 5);
  assert.equal(await call('Font.getType3GlyphStream', { font: type3, char_code: 90 }), '0');
  const codes = async (font) => {
    const iterator = await call('Font.getCharCodeIterator', { font });
    const out = [];
    while (await call('Iterator.hasNext', { itr: iterator })) {
      out.push(await call('Iterator.current', { itr: iterator, type: 'Int' }));
      await call('Iterator.next', { itr: iterator });
    }
    await call('Iterator.destroy', { auto_dealloc_obj: iterator });
    return out;
  };
  assert.deepEqual(await codes(type3), [65, 66]);

  const vertical = await call('fontCreateFromObj', { font_dict: await call('SDFDoc.getObj', { doc, obj_num: 6 }) });
  assert.deepEqual(await codes(vertical), [1, 2]);
  const advance = (char_code) => call('Font.getVerticalAdvance', { font: vertical, char_code });
  assert.deepEqual(await advance(1), { pos_vect_x: 300, pos_vect_y: 850, result: -800 });
  assert.deepEqual(await advance(7), { pos_vect_x: 400, pos_vect_y: 880, result: -900 });
  // Unlisted: half the width across, DW2 up and down.
  assert.deepEqual(await advance(2), { pos_vect_x: 350, pos_vect_y: 900, result: -1100 });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('Unicode and shaped text runs are encoded for their font and come back from the saved page', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: pagePdf() });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const b = await call('elementBuilderCreate');
  const w = await call('elementWriterCreate');
  await call('ElementWriter.beginOnPage', { w, page, placement: 1, page_coord_sys: false, compress: true, resources: '0' });
  const place = async (element, y) => {
    await call('Element.setTextMatrixEntries', { e: element, a: 1, b: 0, c: 0, d: 1, h: 72, v: y });
    await call('ElementWriter.writeElement', { w, element });
  };
  const helvetica = await call('fontCreate', { doc, type: 4 });
  await call('ElementWriter.writeElement', { w, element: await call('ElementBuilder.createTextBeginWithFont', { b, font: helvetica, font_sz: 20 }) });
  await place(await call('ElementBuilder.createUnicodeTextRun', { b, text_data: 'Café €5' }), 700);
  // Astral characters reach the library as surrogate pairs and are read as one character.
  assert.match((await fails('ElementBuilder.createUnicodeTextRun', { b, text_data: 'x😀' })).message, /cannot show the character U\+1F600/);
  const cid = await call('fontCreateCIDTrueTypeFont', { doc, font_path: kDejaVu, embed: true, subset: true });
  await call('ElementWriter.writeElement', { w, element: await call('ElementBuilder.createTextBeginWithFont', { b, font: cid, font_sz: 20 }) });
  await place(await call('ElementBuilder.createUnicodeTextRun', { b, text_data: 'Привет' }), 650);
  const shaped = await call('Font.getShapedText', { font: cid, text_to_shape: 'office' });
  await place(await call('ElementBuilder.createShapedTextRun', { b, text_data: shaped }), 600);
  await call('ShapedText.destroy', { auto_dealloc_obj: shaped });
  await call('ElementWriter.writeElement', { w, element: await call('ElementBuilder.createTextEnd', { b }) });
  await call('ElementWriter.end', { w });
  const out = path.join(dir, 'unicode.pdf');
  await call('PDFDoc.save', { doc, path: out, flags: 0 });
  assert.deepEqual(run('pdftotext', '-q', '-raw', out, '-').trim().split('\n'), ['Café €5', 'Привет', 'office']);

  // A simple font in another encoding takes no Unicode text.
  await call('ElementBuilder.createTextBeginWithFont', { b, font: await call('fontCreate', { doc, type: 12 }), font_sz: 20 });
  assert.match((await fails('ElementBuilder.createUnicodeTextRun', { b, text_data: 'a' })).message, /WinAnsiEncoding/);
  const shapedAgain = await call('Font.getShapedText', { font: cid, text_to_shape: 'a' });
  assert.match((await fails('ElementBuilder.createShapedTextRun', { b, text_data: shapedAgain })).message, /Identity encodings/);
  await call('ElementBuilder.destroy', { auto_dealloc_obj: b });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('Symbol and ZapfDingbats take their glyphs and widths from their own encodings, as poppler reads them', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: pagePdf() });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const symbol = await call('fontCreate', { doc, type: 12 });
  const dingbats = await call('fontCreate', { doc, type: 13 });
  // Code 97 of Symbol is alpha, 98 beta, 99 chi; 0x6C of ZapfDingbats is a filled circle (Annex D).
  const widths = [];
  for (const code of [97, 98, 99]) widths.push(await call('Font.getWidth', { font: symbol, char_code: code }));
  assert.deepEqual(widths.map(Math.round), [631, 549, 549]);
  assert.equal(Math.round(await call('Font.getWidth', { font: dingbats, char_code: 0x6c })), 791);

  const b = await call('elementBuilderCreate');
  const w = await call('elementWriterCreate');
  await call('ElementWriter.beginOnPage', { w, page, placement: 1, page_coord_sys: false, compress: false, resources: '0' });
  await call('ElementWriter.writeElement', { w, element: await call('ElementBuilder.createTextBeginWithFont', { b, font: symbol, font_sz: 20 }) });
  const run1 = await call('ElementBuilder.createTextRun', { b, text_data: 'abc', font: symbol, font_sz: 20 });
  await call('Element.setTextMatrixEntries', { e: run1, a: 1, b: 0, c: 0, d: 1, h: 72, v: 700 });
  await call('ElementWriter.writeElement', { w, element: run1 });
  await call('ElementWriter.writeElement', { w, element: await call('ElementBuilder.createTextEnd', { b }) });
  await call('ElementWriter.end', { w });
  const out = path.join(dir, 'symbol.pdf');
  await call('PDFDoc.save', { doc, path: out, flags: 0 });

  const json = JSON.parse(run('qpdf', '--json=2', '--json-key=qpdf', out));
  const fonts = Object.values(json.qpdf[1]).map((o) => o.value).filter((v) => v?.['/BaseFont'] === '/Symbol');
  assert.equal(fonts[0]['/Widths'][97 - fonts[0]['/FirstChar']], 631, 'the written /Widths');
  const words = [...run('pdftotext', '-bbox', out, '-').matchAll(/xMin="([\d.]+)"[^>]*xMax="([\d.]+)"[^>]*>([^<]*)</g)];
  assert.equal(words.length, 1);
  assert.equal(words[0][3], 'αβχ');
  // Each glyph moves the pen by its width: 20 pt × (631 + 549 + 549) / 1000.
  assert.ok(Math.abs(words[0][2] - words[0][1] - 34.58) < 0.5, `the word spans ${words[0][2] - words[0][1]} pt`);
  await call('ElementBuilder.destroy', { auto_dealloc_obj: b });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('mapToCID reads embedded and predefined CMaps, and widths follow the CIDs, as poppler places the glyphs', async () => {
  const cmap = (name, body) => `/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /${name} def
1 begincodespacerange <00> <FF> endcodespacerange
${body}
endcmap CMapName currentdict /CMap defineresource pop end end`;
  const identity = '/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>';
  const descriptor = (name) => `<< /Type /FontDescriptor /FontName /${name} /Flags 4 /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>`;
  const bytes = fixtures.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents 4 0 R /Resources << /Font << /J 5 0 R /E 7 0 R >> >> >>',
    fixtures.stream('', 'BT /J 10 Tf 10 60 Td <82A0> Tj ET BT /E 10 Tf 10 20 Td (A) Tj ET'),
    '<< /Type /Font /Subtype /Type0 /BaseFont /Ryumin-Light /Encoding /90ms-RKSJ-H /DescendantFonts [6 0 R] >>',
    `<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Ryumin-Light /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >>
/FontDescriptor 9 0 R /DW 1000 /W [843 [3000]] >>`,
    '<< /Type /Font /Subtype /Type0 /BaseFont /Helvetica /Encoding 8 0 R /DescendantFonts [10 0 R] /ToUnicode 12 0 R >>',
    fixtures.stream(`/Type /CMap /CMapName /Shifted ${identity}`, cmap('Shifted', '1 begincidrange <20> <7E> 100 endcidrange')),
    descriptor('Ryumin-Light'),
    `<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Helvetica ${identity} /FontDescriptor 11 0 R /DW 500 /W [133 [2500]] >>`,
    descriptor('Helvetica'),
    fixtures.stream('', cmap('U', '1 beginbfchar <41> <0041> endbfchar')),
  ]);
  // poppler reads the predefined CMap from poppler-data, and both widths from /W by the CIDs.
  const words = [...run('pdftotext', '-bbox', fixtures.writeTemp(bytes), '-').matchAll(/xMin="([\d.]+)"[^>]*xMax="([\d.]+)"[^>]*>([^<]*)</g)]
    .map(([, x1, x2, text]) => [text, Math.round(x2 - x1)]);
  assert.deepEqual(words, [['あ', 30], ['A', 25]]);

  const doc = await call('pdfDocCreateFromBuffer', { buf: fixtures.arrayBuffer(bytes) });
  const fontOf = async (number) => call('fontCreateFromObj', { font_dict: await call('SDFDoc.getObj', { doc, obj_num: number }) });
  const [rksj, embedded] = [await fontOf(5), await fontOf(7)];
  assert.equal(await call('Font.mapToCID', { font: rksj, char_code: 0x82a0 }), 843);
  assert.equal(await call('Font.getWidth', { font: rksj, char_code: 0x82a0 }), 3000);
  assert.equal(await call('Font.mapToCID', { font: embedded, char_code: 0x41 }), 133);
  assert.equal(await call('Font.getWidth', { font: embedded, char_code: 0x41 }), 2500);
  // A code outside the CMap's ranges maps to CID 0 (ISO 32000, 9.7.6.3).
  assert.equal(await call('Font.mapToCID', { font: embedded, char_code: 0x10 }), 0);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
