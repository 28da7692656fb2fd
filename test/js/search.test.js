// Text search across pages, lines and split strings, step by step, and the highlights it hands out.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { connect } = require('./helpers');
const f = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const FONT = '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>';
const PAGE = (content) => `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /Font << /F1 7 0 R >> >> /Contents ${content} 0 R >>`;
const BYTES = f.pdfFile([
  '<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>',
  PAGE(4), f.stream('', 'BT /F1 12 Tf 10 80 Td (The quick br) Tj (own fox) Tj 0 -14 Td (jumps over) Tj ET'),
  PAGE(6), f.stream('', 'BT /F1 12 Tf 10 80 Td (Brown fox again) Tj ET'), FONT,
]);

let doc, ts;
test.before(async () => {
  await call('LoadRes', {});
  doc = await call('GetPDFDoc', { docId: (await call('NewDoc', { value: f.arrayBuffer(BYTES) })).docId });
  ts = await call('textSearchCreate');
});

async function steps(pattern, mode) {
  assert.equal(await call('TextSearch.begin', { ts, doc, pattern, mode, start_page: 1, end_page: -1 }), true);
  const out = [];
  for (;;) {
    const step = await call('TextSearch.run', { ts });
    assert.deepEqual(Object.keys(step), ['page_num', 'out_str', 'ambient_str', 'highlights', 'code']);
    out.push(step);
    if (step.code === 0) return out;
  }
}

test('mode 0 finds the pattern in any case across split strings, without page stops, and ends with empty text', async () => {
  const found = await steps('brown fox', 0);
  assert.deepEqual(found.map(({ page_num, out_str, code }) => [page_num, out_str, code]),
    [[1, 'brown fox', 2], [2, 'Brown fox', 2], [2, '', 0]]);
  for (const { highlights } of found) await call('Highlights.destroy', { auto_dealloc_obj: highlights });
});

test('mode bits: case, whole words, patterns, direction, page stops, surrounding text', async () => {
  const text = async (pattern, mode) => (await steps(pattern, mode)).filter((s) => s.code === 2).map((s) => `${s.page_num}:${s.out_str}`);
  assert.deepEqual(await text('Brown', 2), ['2:Brown']);
  assert.deepEqual(await text('fox', 4 | 8), ['2:fox', '1:fox']);
  assert.deepEqual(await text('ove', 4), []);
  assert.deepEqual(await text('j[a-z]+s', 1), ['1:jumps']);
  const stops = await steps('zebra', 16);
  assert.deepEqual(stops.map((s) => [s.page_num, s.code]), [[1, 1], [2, 1], [2, 0]]);
  const around = (await steps('fox jumps', 64))[0];
  assert.deepEqual([around.out_str, around.ambient_str], ['fox jumps', 'The quick brown fox jumps over']);
  assert.match((await fails('TextSearch.setMode', { ts, mode: 1 << 20 })).message, /Unknown bits/);
});

test('a page range is searched as given; one that holds no page is refused and leaves the search as it was', async () => {
  const pages = async (start_page, end_page) => {
    assert.equal(await call('TextSearch.begin', { ts, doc, pattern: 'fox', mode: 0, start_page, end_page }), true);
    const found = [];
    for (let step = await call('TextSearch.run', { ts }); step.code === 2; step = await call('TextSearch.run', { ts })) {
      found.push(step.page_num);
    }
    return found;
  };
  assert.deepEqual([await pages(1, -1), await pages(2, 2), await pages(1, 1), await pages(1, 9)], [[1, 2], [2], [1], [1, 2]]);
  assert.equal(await call('TextSearch.begin', { ts, doc, pattern: 'fox', mode: 0, start_page: 1, end_page: -1 }), true);
  for (const [start_page, end_page] of [[1, 0], [0, 0], [3, -1], [2, 1], [undefined, undefined]]) {
    const error = await fails('TextSearch.begin', { ts, doc, pattern: 'zebra', mode: 0, start_page, end_page });
    assert.match(error.message, /The page range holds no page/, `${start_page}..${end_page}`);
  }
  assert.equal((await call('TextSearch.run', { ts })).out_str, 'fox', 'the search begun before goes on');
});

test('a new mode or pattern holds from where the search stands on its page', async () => {
  // Page 1 reads "The quick brown fox jumps over": an "o" in brown, fox and over.
  const next = async () => {
    const step = await call('TextSearch.run', { ts });
    return step.code === 2 ? `${step.page_num}:${step.out_str}` : 'done';
  };
  assert.equal(await call('TextSearch.begin', { ts, doc, pattern: 'o', mode: 0, start_page: 1, end_page: 1 }), true);
  assert.equal(await next(), '1:o');
  await call('TextSearch.setMode', { ts, mode: 8 });
  assert.equal(await next(), 'done', 'upwards from the first "o" there is none');
  assert.equal(await call('TextSearch.begin', { ts, doc, pattern: 'o', mode: 0, start_page: 1, end_page: 1 }), true);
  assert.equal(await next(), '1:o');
  await call('TextSearch.setMode', { ts, mode: 1 });
  assert.equal(await call('TextSearch.setPattern', { ts, pattern: '[a-z]+' }), true);
  assert.deepEqual([await next(), await next(), await next()], ['1:fox', '1:jumps', '1:over'], 'after the last match');
  await call('TextSearch.setPattern', { ts, pattern: 'u' });
  assert.equal(await next(), 'done', 'a second change keeps the place');
});

test('a highlight across two lines has a quadrilateral for each, and is saved and loaded against a fresh document', async () => {
  const [match] = await steps('fox jumps', 32);
  const hlts = match.highlights;
  await call('Highlights.begin', { hlts, doc });
  assert.equal(await call('Highlights.hasNext', { hlts }), true);
  assert.equal(await call('Highlights.getCurrentPageNumber', { hlts }), 1);
  const quads = new Float64Array(await call('Highlights.getCurrentQuads', { hlts }));
  assert.equal(quads.length, 16, 'two lines, eight numbers each');
  assert.ok(quads[1] > quads[9], 'the first line lies above the second');
  const saved = await call('Highlights.saveToString', { hlts });
  // Saved to a file, they are the text that saveToString gives.
  const path = f.writeTemp(Buffer.alloc(0), 'highlights.json');
  await call('Highlights.save', { hlts, file_name: path });
  assert.equal(require('node:fs').readFileSync(path, 'utf8'), saved);
  const fresh = await call('GetPDFDoc', { docId: (await call('NewDoc', { value: f.arrayBuffer(BYTES) })).docId });
  const loaded = await call('highlightsCreate');
  await call('Highlights.load', { hlts: loaded, file_name: path });
  await call('Highlights.add', { hlts2: loaded, hlts });
  await call('Highlights.begin', { hlts: loaded, doc: fresh });
  const pages = [];
  while (await call('Highlights.hasNext', { hlts: loaded })) {
    pages.push(await call('Highlights.getCurrentTextRange', { hlts: loaded }));
    await call('Highlights.next', { hlts: loaded });
  }
  assert.equal(pages.length, 2, 'the loaded one and the one added to it');
  assert.equal(pages[0], pages[1]);
  await call('PDFDoc.addHighlights', { doc: fresh, hilite: saved });
  const page = await call('PDFDoc.getPage', { doc: fresh, page_number: 1 });
  const te = await call('textExtractorCreate');
  await call('TextExtractor.begin', { te, page, clip_ptr: null, flags: 0 });
  const annot = await call('Page.getAnnot', { page, index: 0 });
  assert.equal(await call('TextExtractor.getTextUnderAnnot', { te, annot }), 'fox\njumps\n');
});
