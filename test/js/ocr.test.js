// Recognition through postMessage, by the tesseract program: the words of a drawn page found where they are, put
// over a scan of it as invisible text that pdftotext reads, and carried as JSON and XML to another copy.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pdfFile, stream, arrayBuffer, tempPath } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const SOURCE = pdfFile([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 200] /Contents 4 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>',
  stream('', 'BT /F1 40 Tf 30 100 Td (HELLO WORLD) Tj ET'),
]);
const textOf = (file) => spawnSync('pdftotext', [file, '-'], { encoding: 'utf8' }).stdout;

test('a scan becomes a page whose invisible words lie where the picture shows them', async () => {
  assert.equal(await call('ocrModuleIsModuleAvailable'), true, 'tesseract is installed by the test packages');
  const source = tempPath('source.pdf');
  fs.writeFileSync(source, SOURCE);
  const scan = tempPath('scan');
  assert.equal(spawnSync('pdftoppm', ['-r', '150', '-png', '-singlefile', source, scan]).status, 0);
  const doc = await call('pdfDocCreate');
  await call('ocrModuleImageToPDF', { dst: doc, src: `${scan}.png`, options: '0' });
  const file = tempPath('ocr.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  assert.match(textOf(file), /HELLO\s+WORLD/);
  // Where the word is: pdftotext's box of HELLO at 150 dpi lies over the word in the picture (30 to about 150 pt).
  const boxes = spawnSync('pdftotext', ['-bbox', file, '-'], { encoding: 'utf8' }).stdout;
  const hello = /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">HELLO<\/word>/.exec(boxes);
  assert.ok(hello, boxes);
  const [x1, , x2] = hello.slice(1).map(Number);
  assert.ok(Math.abs(x1 - 30) < 6 && x2 > 130 && x2 < 180, `${x1} ${x2}`);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('words read from one copy as JSON and XML apply to another, and bad words change nothing', async () => {
  const src = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(SOURCE) });
  const json = JSON.parse(await call('ocrModuleGetOCRJsonFromPDF', { src, options: '0' }));
  const texts = json.pages[0].words.map((w) => w.text);
  assert.deepEqual(texts, ['HELLO', 'WORLD']);
  const xml = await call('ocrModuleGetOCRXmlFromPDF', { src, options: '0' });
  assert.match(xml, /<word x1="[\d.]+" y1="[\d.]+" x2="[\d.]+" y2="[\d.]+" confidence="[\d.]+">HELLO<\/word>/);

  const blank = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 200] >>',
  ]);
  for (const [command, key, value] of [['ocrModuleApplyOCRJsonToPDF', 'json', JSON.stringify(json)], ['ocrModuleApplyOCRXmlToPDF', 'xml', xml]]) {
    const dst = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(blank) });
    await call(command, { dst, [key]: value });
    const file = tempPath('applied.pdf');
    await call('PDFDoc.save', { doc: dst, path: file, flags: 0 });
    assert.match(textOf(file), /HELLO WORLD/, command);
    await call('PDFDoc.destroy', { auto_dealloc_obj: dst });
  }
  const dst = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(blank) });
  json.pages[0].number = 2;
  assert.match((await fails('ocrModuleApplyOCRJsonToPDF', { dst, json: JSON.stringify(json) })).message, /no page 2/);
  assert.match((await fails('ocrModuleApplyOCRXmlToPDF', { dst, xml: '<ocr><page' })).message, /well-formed/);
  const set = await call('objSetCreate');
  const options = await call('ObjSet.createDict', { set });
  await call('Obj.putText', { o: options, key: 'Language', t: 'eng; rm -rf' });
  assert.match((await fails('ocrModuleProcessPDF', { dst, options })).message, /language codes/);
  await call('ObjSet.destroy', { auto_dealloc_obj: set });
  await call('PDFDoc.destroy', { auto_dealloc_obj: dst });
  await call('PDFDoc.destroy', { auto_dealloc_obj: src });
});
