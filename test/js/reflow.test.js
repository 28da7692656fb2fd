// Reflow through postMessage: the HTML of a page in reading order, with its styles, pictures and zones, and its
// annotations exchanged as JSON.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { connect } = require('./helpers');
const fs = require('node:fs');
const { pdfFile, stream, arrayBuffer, tempPath } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const FONTS = '/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> /F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >> >>';
const CONTENT = [
  'BT /F2 18 Tf 72 700 Td (A <title> & more) Tj ET',
  'BT /F1 12 Tf 72 660 Td (The first paragraph runs over two lines, and its last) Tj 0 -14 Td (word is hyphen-) Tj 0 -14 Td (ated at the end.) Tj ET',
  'q 100 0 0 50 72 500 cm /Im1 Do Q',
  'BT /F1 12 Tf 72 400 Td 1 0 0 rg (Red words below the picture.) Tj ET',
].join('\n');
const PICTURE = '\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff';
const SOURCE = pdfFile([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << ${FONTS} /XObject << /Im1 5 0 R >> >> >>`,
  stream('', CONTENT),
  stream('/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8', PICTURE),
]);

async function reflowOf(zones = '') {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(SOURCE) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  return { doc, self: await call('convertCreateReflow', { in_page: page, json_zones: zones }) };
}

test('the page reads as paragraphs in order, its styles as spans, its picture in place, its text escaped', async () => {
  const { doc, self } = await reflowOf();
  const html = await call('Reflow.getHtml', { self });
  const body = html.slice(html.indexOf('<body>'));
  const order = ['A &lt;title&gt; &amp; more', 'hyphenated at the end.', '<img src="data:image/png;base64,', 'Red words'].map((t) => body.indexOf(t));
  assert.ok(order.every((at) => at >= 0), body);
  assert.deepEqual([...order].sort((a, b) => a - b), order, 'in reading order');
  assert.match(body, /font-weight:bold[^>]*>A &lt;title/);
  assert.match(body, /color:#ff0000[^>]*>Red words/);
  assert.ok(!body.includes('hyphen- ated'), 'the line-end hyphen is joined');

  await call('Reflow.setHTMLOutputTextMarkup', { self, include: false });
  await call('Reflow.setIncludeImages', { self, include: false });
  await call('Reflow.setCustomStyles', { self, styles: 'p { color: navy }' });
  const plain = await call('Reflow.getHtml', { self });
  assert.ok(!plain.includes('<span') && !plain.includes('<img'));
  assert.match(plain, /<style>p \{ color: navy \}<\/style>/);
  await call('Reflow.destroy', { auto_dealloc_obj: self });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('zones take their own text, and an empty zone gives the message for no content', async () => {
  const { doc, self } = await reflowOf(JSON.stringify([{ x1: 60, y1: 390, x2: 560, y2: 420 }]));
  await call('Reflow.setIncludeBBoxForRecognizedZones', { self, include: true });
  const html = await call('Reflow.getHtml', { self });
  assert.match(html, /<div class="zone" data-bbox="60 390 560 420">/);
  assert.ok(html.includes('Red words') && !html.includes('title'));
  const empty = await reflowOf(JSON.stringify([{ x1: 0, y1: 0, x2: 10, y2: 10 }]));
  await call('Reflow.setMessageWhenNoReflowContent', { self: empty.self, content: '<p>Nothing here</p>' });
  assert.match(await call('Reflow.getHtml', { self: empty.self }), /<p>Nothing here<\/p>/);
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  assert.match((await fails('convertCreateReflow', { in_page: page, json_zones: '{"x1": 1}' })).message, /array of rectangles/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: empty.doc });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('annotations go in and come back as JSON, and land on the page', async () => {
  const { doc, self } = await reflowOf();
  const made = JSON.parse(await call('Reflow.setAnnot', {
    self,
    in_json: JSON.stringify({ type: 'Highlight', quads: [[72, 412, 250, 412, 250, 398, 72, 398]], contents: 'note', color: [1, 1, 0] }),
  }));
  assert.equal(made.type, 'Highlight');
  assert.ok(made.id.length > 0);
  assert.deepEqual(made.color, [1, 1, 0]);
  const again = JSON.parse(await call('Reflow.getAnnot', { self, in_id: made.id }));
  assert.deepEqual(again, made);
  const changed = JSON.parse(await call('Reflow.setAnnot', { self, in_json: JSON.stringify({ id: made.id, contents: 'changed' }) }));
  assert.equal(changed.contents, 'changed');
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  assert.equal(await call('Page.getNumAnnots', { page }), 1);
  assert.match((await fails('Reflow.getAnnot', { self, in_id: 'none' })).message, /no annotation/);
  for (const [json, message] of [
    [{ type: 'Highlight' }, /rect or its quads/],
    [{ type: 'Nope', rect: [0, 0, 10, 10] }, /no annotation type "Nope"/],
    [{ type: 'Square', rect: [0, 0, 10, 10], color: [1, 2, 0] }, /lie from 0 to 1/],
    [{ type: 'Square', rect: [0, 0, 10, 10], color: [-0.5] }, /lie from 0 to 1/],
    [{ type: 'Square', rect: [0, 0, 10, 10], color: [0, 0] }, /0, 1, 3 or 4 components/],
    [{ id: made.id, contents: 'lost', color: [0, 0, 1e300] }, /lie from 0 to 1/],
  ])
    assert.match((await fails('Reflow.setAnnot', { self, in_json: JSON.stringify(json) })).message, message);
  assert.equal(await call('Page.getNumAnnots', { page }), 1, 'a refused annotation adds nothing');
  assert.deepEqual(JSON.parse(await call('Reflow.getAnnot', { self, in_id: made.id })), changed, 'nor changes one');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('pages and whole documents go out as HTML of the same reflow', async () => {
  const { doc } = await reflowOf();
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const html = await call('convertPageToHtml', { page });
  assert.match(html, /A &lt;title&gt; &amp; more/);
  const zoned = await call('convertPageToHtmlZoned', { page, json_zones: JSON.stringify([{ x1: 60, y1: 390, x2: 560, y2: 420 }]) });
  assert.ok(zoned.includes('Red words') && !zoned.includes('title'));
  const file = tempPath('doc.html');
  const set = await call('objSetCreate');
  const options = await call('ObjSet.createDict', { set });
  await call('Obj.putBool', { o: options, key: 'IncludeImages', value: false });
  await call('convertToHtml', { in_pdfdoc: doc, output_path: file, options });
  const written = fs.readFileSync(file, 'utf8');
  assert.match(written, /<section class="page" id="page-1">/);
  assert.ok(!written.includes('<img'), 'no pictures, as asked');
  const source = tempPath('source.pdf');
  fs.writeFileSync(source, SOURCE);
  const fromFile = tempPath('file.html');
  await call('convertFileToHtml', { in_filename: source, output_path: fromFile, options: '0' });
  assert.match(fs.readFileSync(fromFile, 'utf8'), /<img src="data:image\/png;base64,/);
  await call('ObjSet.destroy', { auto_dealloc_obj: set });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a document goes out as an EPUB package that a reader opens again', async () => {
  const { doc } = await reflowOf();
  const file = tempPath('book.epub');
  await call('convertToEpub', { in_pdfdoc: doc, output_path: file, html_options: '0', epub_options: '0' });
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.toString('latin1', 30, 58), 'mimetypeapplication/epub+zip', 'the mimetype first, stored');
  const back = await call('pdfDocCreate');
  await call('convertToPdf', { in_pdfdoc: back, in_filename: file });
  const saved = tempPath('book.pdf');
  await call('PDFDoc.save', { doc: back, path: saved, flags: 0 });
  const text = require('node:child_process').spawnSync('pdftotext', [saved, '-'], { encoding: 'utf8' }).stdout;
  assert.match(text, /A <title> & more/);
  assert.match(text, /hyphenated\s+at the end/, "the hyphen of the page is joined");
  const set = await call('objSetCreate');
  const options = await call('ObjSet.createDict', { set });
  await call('Obj.putBool', { o: options, key: 'Unknown', value: true });
  assert.match((await fails('convertToEpub', { in_pdfdoc: doc, output_path: file, html_options: '0', epub_options: options })).message, /No EPUB options/);
  await call('ObjSet.destroy', { auto_dealloc_obj: set });
  await call('PDFDoc.destroy', { auto_dealloc_obj: back });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
