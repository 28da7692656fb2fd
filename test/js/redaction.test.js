// Redaction removes: a word, an image and a path of a region are gone from a flags-0 save, as poppler and qpdf read
// it, while the rest of the page draws as before; content replacement rewrites the content stream.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const { connect } = require('./helpers');
const f = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const tool = (command, ...args) => execFileSync(command, args, { encoding: 'latin1', stdio: ['ignore', 'pipe', 'pipe'] });

// "Keep" and "Secret" on one line; a 2 x 2 image in the top right; a triangle in the bottom left, a bar beside it.
const BYTES = f.pdfFile([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 5 0 R >> /XObject << /Im 6 0 R >> >> '
    + '/Contents 4 0 R >>',
  f.stream('', 'BT /F1 20 Tf 10 150 Td (Keep Secret) Tj ET q 40 0 0 40 150 150 cm /Im Do Q '
    + '0 0 1 rg 20 20 m 60 20 l 40 60 l h f 1 0 0 rg 120 20 60 20 re f'),
  '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  f.stream('/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8',
    '\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00'),
]);

async function open(bytes) {
  const { docId } = await call('NewDoc', { value: f.arrayBuffer(bytes) });
  return { docId, doc: await call('GetPDFDoc', { docId }) };
}

async function redact(doc, boxes, appearance = {}) {
  const red_arr = [];
  for (const [x1, y1, x2, y2, negative = false] of boxes) {
    red_arr.push({ id: await call('Redactor.redactionCreate', { page_num: 1, bbox: { x1, y1, x2, y2, mp_rect: '0' }, negative, text: 'gone' }) });
  }
  await call('redactorRedact', { doc, red_arr, appearance, ext_neg_mode: false, page_coord_sys: false });
  for (const { id } of red_arr) await call('Redactor.redactionDestroy', { auto_dealloc_obj: id });
}

test.before(() => call('LoadRes', {}));

test('a word, a picture and a drawing are gone from the saved file, and the rest draws as before', async () => {
  const { docId, doc } = await open(BYTES);
  const before = await call('GetCanvas', { docId, pageIndex: 0, width: 200, height: 200, renderOptions: {} });
  // "Secret" after "Keep ", the image, and the triangle.
  await redact(doc, [[62, 145, 140, 172], [148, 148, 192, 192], [15, 15, 65, 65]]);
  const path = f.writeTemp(Buffer.alloc(0), 'redacted.pdf');
  await call('PDFDoc.save', { doc, path, flags: 0 });
  assert.equal(tool('pdftotext', path, '-').trim(), 'Keep');
  assert.equal(tool('pdfimages', '-list', path).trim().split('\n').length, 2, 'no image is listed');
  const qdf = f.writeTemp(Buffer.alloc(0), 'redacted.qdf.pdf');
  tool('qpdf', '--qdf', '--object-streams=disable', path, qdf);
  const plain = fs.readFileSync(qdf, 'latin1');
  assert.doesNotMatch(plain, /Secret|\/Subtype \/Image|40 60 l/);
  assert.match(plain, /Keep/);
  const after = await call('GetCanvas', { docId, pageIndex: 0, width: 200, height: 200, renderOptions: {} });
  // The bar, outside every region, is where it was; where the triangle was is white.
  assert.deepEqual([f.pixel(after, 150, 170), f.pixel(before, 150, 170)], [[255, 0, 0, 255], [255, 0, 0, 255]]);
  assert.deepEqual([f.pixel(before, 40, 170), f.pixel(after, 40, 170)], [[0, 0, 255, 255], [255, 255, 255, 255]]);
  await call('DeleteDocument', { docId });
});

test('a negative redaction keeps only its region; overlays are drawn as asked', async () => {
  const { docId, doc } = await open(BYTES);
  const colour = await call('colorPtInit', { x: 0, y: 0, z: 0, w: 0 });
  await redact(doc, [[0, 140, 60, 175, true]], { redaction_overlay: true, negative_overlay_color: colour });
  const { str } = await call('LoadText', { docId, pageIndex: 0 });
  assert.equal(str.trim(), 'Keep');
  const canvas = await call('GetCanvas', { docId, pageIndex: 0, width: 200, height: 200, renderOptions: {} });
  assert.deepEqual(f.pixel(canvas, 150, 170), [0, 0, 0, 255], 'the black overlay covers what went');
  await call('DeleteDocument', { docId });
});

test('a redaction without a region, or on a page that does not exist, is refused before anything changes', async () => {
  const { docId, doc } = await open(BYTES);
  assert.match((await fails('Redactor.redactionCreate', { page_num: 1, bbox: null, negative: false, text: '' })).message, /needs a region/);
  const id = await call('Redactor.redactionCopy', {
    other: await call('Redactor.redactionCreate', { page_num: 9, bbox: { x1: 0, y1: 0, x2: 10, y2: 10, mp_rect: '0' }, negative: false, text: '' }),
  });
  const error = await fails('redactorRedact', { doc, red_arr: [{ id }], appearance: {}, ext_neg_mode: false, page_coord_sys: false });
  assert.match(error.message, /page 9 of a document of 1 pages/);
  assert.equal((await call('LoadText', { docId, pageIndex: 0 })).str.trim(), 'Keep Secret');
  await call('DeleteDocument', { docId });
});

test('content replacement puts text in place of a template split over show operators, in the content stream', async () => {
  const bytes = f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>',
    f.stream('', 'BT /F1 12 Tf 10 80 Td (Dear [NA) Tj (ME], hello) Tj ET'),
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>']);
  const { docId, doc } = await open(bytes);
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const cr = await call('contentReplacerCreate');
  await call('ContentReplacer.addString', { cr, template_text: 'NAME', replacement_text: 'Alice' });
  await call('ContentReplacer.process', { cr, page });
  await call('ContentReplacer.destroy', { auto_dealloc_obj: cr });
  const path = f.writeTemp(Buffer.alloc(0), 'replaced.pdf');
  await call('PDFDoc.save', { doc, path, flags: 0 });
  const text = tool('pdftotext', path, '-');
  assert.match(text, /Alice/);
  assert.doesNotMatch(text, /NA|ME\]/);
  // At the size of the text it replaced: as tall as the words around it.
  const height = (word) => {
    const [, yMin, yMax] = tool('pdftotext', '-bbox', path, '-').match(new RegExp(`yMin="([\\d.]+)".*yMax="([\\d.]+)">${word}<`));
    return Number(yMax) - Number(yMin);
  };
  assert.ok(Math.abs(height('Alice') - height('Dear')) < 0.1, `${height('Alice')} beside ${height('Dear')}`);
  await call('DeleteDocument', { docId });
});

test('a filled template sits on the template\'s baseline, in its colour, and in its font where that font shows the text', async () => {
  // Red Times-Roman, which shows the replacement; green text in a MacRoman font, which the replacer cannot
  // encode for, so it falls back to Helvetica.
  const bytes = f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> /Contents 4 0 R >>',
    f.stream('', 'BT 1 0 0 rg /F1 20 Tf 10 60 Td ([NAME]) Tj 150 0 Td (Dear) Tj ET ' +
      'BT 0 1 0 rg /F2 20 Tf 10 20 Td ([CITY]) Tj 150 0 Td (Town) Tj ET'),
    '<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>',
    '<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /MacRomanEncoding >>']);
  const { docId, doc } = await open(bytes);
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const cr = await call('contentReplacerCreate');
  await call('ContentReplacer.addString', { cr, template_text: 'NAME', replacement_text: 'Alice' });
  await call('ContentReplacer.addString', { cr, template_text: 'CITY', replacement_text: 'Paris' });
  await call('ContentReplacer.process', { cr, page });
  await call('ContentReplacer.destroy', { auto_dealloc_obj: cr });
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  const path = f.writeTemp(saved, 'filled.pdf');
  const boxes = tool('pdftotext', '-bbox', path, '-');
  const box = (word) => {
    const [, xMin, yMin, xMax, yMax] = boxes.match(new RegExp(`xMin="([\\d.]+)" yMin="([\\d.]+)" xMax="([\\d.]+)" yMax="([\\d.]+)">${word}<`));
    return { xMin: +xMin, yMin: +yMin, xMax: +xMax, yMax: +yMax };
  };
  // In the same font on the same baseline, poppler gives the same top and bottom as the word beside it.
  assert.ok(Math.abs(box('Alice').yMax - box('Dear').yMax) < 0.01, boxes);
  assert.ok(Math.abs(box('Alice').yMin - box('Dear').yMin) < 0.01, boxes);
  assert.ok(Math.abs(box('Alice').xMin - 10) < 0.01, boxes);
  const fonts = tool('pdffonts', path);
  assert.match(fonts, /Times-Roman/);
  const canvas = f.popplerCanvas(saved);
  const colours = (word) => {
    const b = box(word);
    const seen = new Set();
    for (let y = Math.ceil(b.yMin); y < b.yMax; y++) {
      for (let x = Math.ceil(b.xMin); x < b.xMax; x++) {
        const at = 3 * (y * canvas.width + x);
        const rgb = [...canvas.rgb.subarray(at, at + 3)];
        if (rgb.some((v) => v < 128)) seen.add(rgb.map((v) => (v < 128 ? 0 : 1)).join(''));
      }
    }
    return [...seen];
  };
  assert.deepEqual(colours('Alice'), ['100'], 'Alice is red, as its template was');
  assert.deepEqual(colours('Paris'), ['010'], 'Paris is green, as its template was');
  // Helvetica stands in for the font that cannot show it, still on its template's baseline.
  assert.match(fonts, /Helvetica/);
  const qdf = tool('qpdf', '--qdf', '--object-streams=disable', path, '-');
  assert.match(qdf, /\/ReplacementFont\w* 20 Tf 10 20 Td \(Paris\) Tj/);
  await call('DeleteDocument', { docId });
});

test('text put in a region takes the size that fits it by the font\'s own widths, as poppler measures it', async () => {
  // A wide region for a long word in capitals, whose letters are wider than Helvetica's mean advance.
  const region = { x1: 60, y1: 140, x2: 190, y2: 175, mp_rect: '0' };
  const word = 'WWWIDEMWW';
  const cases = {
    redaction: async (doc) => {
      const id = await call('Redactor.redactionCreate', { page_num: 1, bbox: region, negative: false, text: word });
      const appearance = { use_overlay_text: true, max_font_size: 100, horiz_text_alignment: 1 };
      await call('redactorRedact', { doc, red_arr: [{ id }], appearance, ext_neg_mode: false, page_coord_sys: false });
    },
    replacement: async (doc) => {
      const cr = await call('contentReplacerCreate');
      await call('ContentReplacer.addText', { cr, target_region: region, replacement_text: word });
      await call('ContentReplacer.process', { cr, page: await call('PDFDoc.getPage', { doc, page_number: 1 }) });
    },
  };
  for (const [name, apply] of Object.entries(cases)) {
    const { docId, doc } = await open(BYTES);
    await apply(doc);
    const path = f.writeTemp(Buffer.alloc(0), `${name}.pdf`);
    await call('PDFDoc.save', { doc, path, flags: 0 });
    const box = tool('pdftotext', '-bbox', path, '-').match(new RegExp(`xMin="([\\d.]+)".*xMax="([\\d.]+)".*>${word}<`));
    assert.ok(box, `${name}: the word is in the file`);
    const [xMin, xMax] = [Number(box[1]), Number(box[2])];
    assert.ok(xMin >= region.x1 - 0.5 && xMax <= region.x2 + 0.5, `${name}: ${xMin}..${xMax} within the region`);
    assert.ok(xMax - xMin > 0.9 * (region.x2 - region.x1), `${name}: the word fills the width`);
    await call('DeleteDocument', { docId });
  }
});

test('text set in the standard font keeps the characters that WinAnsi holds above 127', async () => {
  // The euro sign and curly quotes have WinAnsi codes 128 to 159, where Latin-1 has control characters.
  const region = { x1: 20, y1: 20, x2: 190, y2: 60, mp_rect: '0' };
  const words = '\u20ac5 \u201cok\u201d';
  const cases = {
    redaction: async (doc) => {
      const id = await call('Redactor.redactionCreate', { page_num: 1, bbox: region, negative: false, text: words });
      const appearance = { use_overlay_text: true, max_font_size: 20 };
      await call('redactorRedact', { doc, red_arr: [{ id }], appearance, ext_neg_mode: false, page_coord_sys: false });
    },
    replacement: async (doc) => {
      const cr = await call('contentReplacerCreate');
      await call('ContentReplacer.addText', { cr, target_region: region, replacement_text: words });
      await call('ContentReplacer.process', { cr, page: await call('PDFDoc.getPage', { doc, page_number: 1 }) });
    },
  };
  for (const [name, apply] of Object.entries(cases)) {
    const { docId, doc } = await open(BYTES);
    await apply(doc);
    const path = f.writeTemp(Buffer.alloc(0), `winansi-${name}.pdf`);
    await call('PDFDoc.save', { doc, path, flags: 0 });
    const text = execFileSync('pdftotext', [path, '-'], { encoding: 'utf8' });
    assert.ok(text.includes(words), `${name}: ${JSON.stringify(text)}`);
    await call('DeleteDocument', { docId });
  }
});

test('a drawing that a region reaches into, without covering it, is gone inside the region alone', async () => {
  // The bar fills x 120..180, y 20..40; each case gives the regions and points (x, y up) with whether red stays.
  const cases = [
    [[[150, 0, 200, 30]], [[130, 30, true], [160, 25, false], [170, 35, true]]],
    [[[130, 10, 150, 50], [140, 10, 160, 50]], [[125, 30, true], [145, 30, false], [155, 30, false], [170, 30, true]]],
    [[[0, 0, 150, 200, true]], [[130, 30, true], [170, 30, false]]],
  ];
  for (const [regions, points] of cases) {
    const { docId, doc } = await open(BYTES);
    await redact(doc, regions);
    const path = f.writeTemp(Buffer.alloc(0), 'touched.pdf');
    await call('PDFDoc.save', { doc, path, flags: 0 });
    const poppler = f.popplerCanvas(fs.readFileSync(path));
    for (const [x, y, red] of points) {
      const at = 3 * ((200 - y) * poppler.width + x);
      const pixel = Array.from(poppler.rgb.subarray(at, at + 3));
      assert.deepEqual(pixel, red ? [255, 0, 0] : [255, 255, 255], `${JSON.stringify(regions)} at ${x}, ${y}`);
    }
    await call('DeleteDocument', { docId });
  }
});
