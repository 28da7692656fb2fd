// What annotations look like and what they are made of, read by other programs: the SVG of check boxes and radio
// buttons (xmllint), dash patterns, underline borders of squares and circles (poppler's drawing), and sound and
// movie annotations that poppler takes.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { arrayBuffer, pdfFile, popplerCanvas, writeTemp } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const stream = (dict, body) => `<< ${dict} /Length ${body.length} >>\nstream\n${body}\nendstream`;
const rect = (x1, y1, x2, y2) => ({ x1, y1, x2, y2, mp_rect: '0' });
const open = async (bytes) => {
  const { docId } = await call('NewDoc', { value: arrayBuffer(bytes) });
  return { docId, doc: await call('GetPDFDoc', { docId }) };
};
const blank = () =>
  pdfFile(['<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>', '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>']);

/** Widgets whose appearances show ZapfDingbats characters: object 4 a check mark, 5 a radio dot, 9 a cross. */
const BUTTONS = (() => {
  const look = (code) =>
    stream('/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Resources << /Font << /ZaDb 7 0 R >> >>', `q BT 0 g /ZaDb 12 Tf 4 5 Td (${code}) Tj ET Q`);
  return pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [4 0 R 5 0 R 9 0 R] >>',
    '<< /Type /Annot /Subtype /Widget /FT /Btn /T (check) /Rect [10 10 30 30] /AS /On /AP << /N << /On 6 0 R >> >> >>',
    '<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 32768 /T (radio) /Rect [40 10 60 30] /AS /On /AP << /N << /On 8 0 R >> >> >>',
    look('4'),
    '<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>',
    look('l'),
    '<< /Type /Annot /Subtype /Widget /FT /Btn /T (cross) /Rect [70 10 90 30] /AS /On /AP << /N << /On 10 0 R >> >> >>',
    look('8'),
  ]);
})();

test('check boxes and radio buttons give well-formed SVG with the characters ZapfDingbats draws', async () => {
  const { docId } = await open(BUTTONS);
  for (const [objnum, character] of [[4, '✔'], [5, '●'], [9, '✘']]) {
    const svg = (await call('ConvertPageToAnnotAppearance', { docId, objnum })).appearanceString;
    const file = writeTemp(svg, `${objnum}.svg`);
    const lint = spawnSync('xmllint', ['--noout', file], { encoding: 'utf8' });
    assert.equal(lint.status, 0, lint.stderr);
    const text = execFileSync('xmllint', ['--xpath', 'string(//*[local-name()="tspan"])', file], { encoding: 'utf8' });
    assert.equal(text.trim(), character, `object ${objnum}`);
  }
  const { data } = await call('GetAnnotationAppearances', { docId, references: [{ objnum: 4 }, { objnum: 5 }] });
  const zub = writeTemp(Buffer.from(data), 'buttons.zub');
  for (const name of ['appearances/1.svg', 'appearances/2.svg']) {
    const svg = writeTemp(spawnSync('unzip', ['-p', zub, name]).stdout, 'from-zub.svg');
    assert.equal(spawnSync('xmllint', ['--noout', svg]).status, 0, name);
  }
});

test('a character that XML does not allow never reaches an SVG', async () => {
  // A symbolic font of no known characters: the engine would name its glyphs by small numbers.
  const font = '<< /Type /Font /Subtype /Type1 /BaseFont /Symbol /Encoding << /Differences [1 /a1 /a2] >> >>';
  const { docId } = await open(
    pdfFile([
      '<< /Type /Catalog /Pages 2 0 R >>',
      '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
      '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [4 0 R] >>',
      '<< /Type /Annot /Subtype /Stamp /Rect [10 10 60 30] /AP << /N 5 0 R >> >>',
      stream('/Type /XObject /Subtype /Form /BBox [0 0 50 20] /Resources << /Font << /F 6 0 R >> >>', 'BT /F 12 Tf 2 5 Td <0102> Tj ET'),
      font,
    ]),
  );
  const svg = (await call('ConvertPageToAnnotAppearance', { docId, objnum: 4 })).appearanceString;
  const lint = spawnSync('xmllint', ['--noout', writeTemp(svg, 'symbol.svg')], { encoding: 'utf8' });
  assert.equal(lint.status, 0, lint.stderr);
});

test('a dash pattern of lengths all 0 is refused, from a setter or from XFDF', async () => {
  for (const b_dash_list of [[0, 0], [0]]) {
    const error = await fails('annotBorderStyleCreateWithDashPattern', { s: 1, b_width: 1, b_hr: 0, b_vr: 0, b_dash_list });
    assert.match(error.message, /must not all be 0/);
  }
  const kept = await call('annotBorderStyleCreateWithDashPattern', { s: 1, b_width: 1, b_hr: 0, b_vr: 0, b_dash_list: [0, 2] });
  assert.ok(kept);
  const { docId } = await open(blank());
  const xfdf = '<xfdf xmlns="http://ns.adobe.com/xfdf/"><annots><square page="0" rect="10,10,50,50" dashes="0,0" style="dash"/></annots></xfdf>';
  assert.match((await fails('MergeXFDF', { docId, xfdf })).message, /dashes/);
});

test('a square and a circle with an underline border draw their bottom line only, as poppler shows', async () => {
  const { docId, doc } = await open(blank());
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const underline = await call('annotBorderStyleCreate', { s: 4, b_width: 4, b_hr: 0, b_vr: 0 });
  for (const [create, x] of [['squareAnnotCreate', 10], ['circleAnnotCreate', 110]]) {
    const annot = await call(create, { doc, pos: rect(x, 20, x + 80, 80) });
    await call('Annot.setColor', { annot, col: await call('colorPtInit', { x: 1, y: 0, z: 0, w: 0 }), numcomp: 3 });
    await call('Annot.setBorderStyle', { annot, bs: underline, oldStyleOnly: false });
    await call('Annot.refreshAppearance', { annot });
    await call('Page.annotPushBack', { page, annot });
  }
  const bytes = Buffer.from((await call('SaveDoc', { docId })).fileData);
  const canvas = popplerCanvas(bytes, 1);
  const pixel = (x, y) => [...canvas.rgb.subarray(3 * (y * canvas.width + x), 3 * (y * canvas.width + x) + 3)];
  const red = ([r, g, b]) => r > 200 && g < 80 && b < 80;
  for (const x of [10, 110]) {
    // Page y 22 (the line) is canvas row 100 - 22 = 78; the top (y 78) and the sides stay white.
    assert.ok(red(pixel(x + 40, 78)), `bottom line at ${x}`);
    assert.ok(!red(pixel(x + 40, 22)), `no top line at ${x}`);
    assert.ok(!red(pixel(x + 2, 50)), `no left side at ${x}`);
  }
});

test('sound and movie annotations are made with the sound and the movie that poppler asks for', async () => {
  const { docId, doc } = await open(blank());
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  await call('Page.annotPushBack', { page, annot: await call('soundAnnotCreate', { doc, pos: rect(10, 10, 30, 30) }) });
  await call('Page.annotPushBack', { page, annot: await call('soundAnnotCreateAtPoint', { doc, pos: { x: 50, y: 20 } }) });
  await call('Page.annotPushBack', { page, annot: await call('movieAnnotCreate', { doc, pos: rect(90, 10, 130, 40) }) });
  const file = writeTemp(Buffer.from((await call('SaveDoc', { docId })).fileData));
  const drawn = spawnSync('pdftoppm', ['-r', '20', '-png', file, `${file}-page`], { encoding: 'utf8' });
  assert.equal(drawn.status, 0);
  assert.doesNotMatch(drawn.stderr, /Bad Annot|Invalid Movie|sound/i);
  const { objects } = JSON.parse(execFileSync('qpdf', ['--json=1', '--json-key=objects', file], { encoding: 'utf8' }));
  const annots = Object.values(objects).filter((o) => o && o['/Type'] === '/Annot');
  for (const sound of annots.filter((o) => o['/Subtype'] === '/Sound')) {
    const data = objects[sound['/Sound']];
    assert.equal(data['/Type'], '/Sound');
    assert.equal(typeof data['/R'], 'number');
  }
  const movie = annots.find((o) => o['/Subtype'] === '/Movie');
  assert.equal(objects[objects[movie['/Movie']]['/F']]['/Type'], '/Filespec');
  assert.equal(spawnSync('qpdf', ['--check', file]).status, 0);
});
