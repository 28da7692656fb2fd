// Documents out as XPS, EMF and office documents through postMessage, read back by programs that share no code
// with the writers: mutool's XPS reader, LibreOffice and poppler.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { tempPath, arrayBuffer, pdfFile, stream, libreOffice } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const TRACEMONKEY = path.join(__dirname, '..', '..', '..', 'shared', 'corpus', 'tracemonkey.pdf');
const CORPUS = fs.existsSync(TRACEMONKEY) ? TRACEMONKEY : null;

/** A page of 200 by 100 points: a red box, a blue stroked line and a picture of 2 by 1 pixels (red, green). */
const BOX = pdfFile([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /XObject << /I 5 0 R >> >> >>',
  stream('', '1 0 0 rg 20 20 80 40 re f 0 0 1 RG 3 w 120 10 m 190 90 l S q 40 0 0 20 130 20 cm /I Do Q'),
  stream('/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8', '\xff\x00\x00\x00\xff\x00'),
]);

/** What mutool reads of a file: its text, a page at a time. */
const mutoolText = (file, pages = '1') =>
  spawnSync('mutool', ['draw', '-F', 'txt', '-o', '-', file, pages], { encoding: 'utf8', maxBuffer: 1 << 26 }).stdout;

test('a document becomes an XPS package that another reader draws with its text, from a path or bytes', { skip: !CORPUS && 'the shared corpus is not here' }, async () => {
  const doc = await call('pdfDocCreateFromFilePath', { filepath: CORPUS });
  const file = tempPath('paper.xps');
  await call('convertToXps', { in_pdfdoc: doc, output_filename: file, options: '0' });
  const text = mutoolText(file);
  assert.match(text, /Trace-based Just-in-Time/);
  assert.match(text, /Dynamic languages such as JavaScript are more difficult to com-/);
  // Every page, of the size it had: letter pages of 612 by 792 points (816 by 1056 in XPS's 96ths of an inch).
  const structured = spawnSync('mutool', ['draw', '-F', 'stext', '-o', '-', file], { encoding: 'utf8', maxBuffer: 1 << 28 }).stdout;
  assert.equal(structured.match(/<page id="page\d+" width="612" height="792">/g).length, 14);

  const bytes = Buffer.from(await call('convertToXpsBuffer', { in_pdfdoc: doc, options: '0', output_filename: '/nowhere/x' }));
  assert.ok(bytes.equals(fs.readFileSync(file)), 'the buffer holds the bytes of the file');
  const fromFile = Buffer.from(await call('convertFileToXpsWithBuffer', {
    in_inputFilename: arrayBuffer(fs.readFileSync(CORPUS)), in_inputFilename_extension: '.pdf', options: '0',
  }));
  assert.ok(fromFile.equals(bytes));

  // The library's own reader takes the package back, page for page.
  const back = await call('pdfDocCreate');
  await call('convertFromXps', { in_pdfdoc: back, in_filename: file });
  assert.equal(await call('PDFDoc.getPageCount', { doc: back }), 14);
  const saved = tempPath('back.pdf');
  await call('PDFDoc.save', { doc: back, path: saved, flags: 0 });
  assert.match(spawnSync('pdftotext', ['-l', '1', saved, '-'], { encoding: 'utf8' }).stdout, /Trace-based Just-in-Time/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: back });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('XPS keeps vectors as paths and images as pictures, and refuses what it cannot write', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(BOX) });
  const file = tempPath('box.xps');
  await call('convertToXps', { in_pdfdoc: doc, output_filename: file, options: '0' });
  const listing = spawnSync('unzip', ['-p', file, 'Documents/1/Pages/1.fpage'], { encoding: 'utf8' }).stdout;
  assert.match(listing, /<Path Data="F1 M 26.667,106.667 L 133.333,106.667 L 133.333,53.333 L 26.667,53.333 Z" Fill="#FF0000"/);
  assert.match(listing, /Stroke="#0000FF" StrokeThickness="4"/);
  assert.match(listing, /<ImageBrush ImageSource="\/Resources\/Images\/1.png" Viewbox="0,0,2,1"/);
  // Drawn by mutool: red where the box is, and the picture's two pixels where the picture is.
  const ppm = spawnSync('mutool', ['draw', '-r', '72', '-F', 'ppm', '-o', '-', file], { maxBuffer: 1 << 24 }).stdout;
  const [, width] = /^P6\s(\d+)\s(\d+)\s255\s/.exec(ppm.toString('latin1', 0, 32)).map(Number);
  const start = ppm.length - width * 100 * 3;
  const at = (x, y) => [...ppm.subarray(start + (y * width + x) * 3, start + (y * width + x) * 3 + 3)];
  assert.deepEqual(at(60, 60), [255, 0, 0]);
  const [r1, g1] = at(133, 70), [r2, g2] = at(167, 70);
  assert.ok(r1 > 200 && g1 < 60 && r2 < 60 && g2 > 200, `${at(133, 70)} ${at(167, 70)}`);

  const set = await call('objSetCreate');
  const options = await call('ObjSet.createDict', { set });
  await call('Obj.putBool', { o: options, key: 'Compress', value: true });
  assert.match((await fails('convertToXps', { in_pdfdoc: doc, output_filename: tempPath('x.xps'), options })).message, /No options/);
  await call('ObjSet.destroy', { auto_dealloc_obj: set });
  const empty = await call('pdfDocCreate');
  assert.match((await fails('convertToXps', { in_pdfdoc: empty, output_filename: tempPath('x.xps'), options: '0' })).message, /no pages/);
  assert.match((await fails('convertFileToXps', { in_inputFilename: tempPath('absent.pdf'), in_outputFilename: tempPath('x.xps'), options: '0' })).message, /absent\.pdf/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: empty });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('pages become EMF pictures of vectors and text, which LibreOffice reads back into pages of their size', async () => {
  const box = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(BOX) });
  const page = await call('PDFDoc.getPage', { doc: box, page_number: 1 });
  const file = tempPath('box.emf');
  await call('convertPageToEmf', { in_page: page, in_filename: file });
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.readUInt32LE(0), 1, 'an EMF header record');
  assert.equal(bytes.toString('latin1', 40, 44), ' EMF');
  // The frame, in hundredths of a millimetre: 200 by 100 points.
  assert.deepEqual([bytes.readInt32LE(32), bytes.readInt32LE(36)].map((v) => Math.round(v / 10)), [706, 353]);

  const back = await call('pdfDocCreate');
  await call('convertFromEmf', { in_pdfdoc: back, in_filename: file });
  const saved = tempPath('box-back.pdf');
  await call('PDFDoc.save', { doc: back, path: saved, flags: 0 });
  assert.match(spawnSync('pdfinfo', [saved], { encoding: 'utf8' }).stdout, /Page size:\s+200(\.\d+)? x 100(\.\d+)? pts/);
  const ppm = spawnSync('pdftoppm', ['-r', '72', saved], { maxBuffer: 1 << 24 }).stdout;
  const [, width, height] = /^P6\s(\d+)\s(\d+)\s255\s/.exec(ppm.toString('latin1', 0, 32)).map(Number);
  const start = ppm.length - width * height * 3;
  const at = (x, y) => [...ppm.subarray(start + (y * width + x) * 3, start + (y * width + x) * 3 + 3)];
  const [r, g, b] = at(60, 60);
  assert.ok(r > 200 && g < 60 && b < 60, `the box is red: ${at(60, 60)}`);
  const [r2, g2] = at(167, 70);
  assert.ok(r2 < 80 && g2 > 180, `the picture's right pixel is green: ${at(167, 70)}`);

  // A document of two pages gives a file for each.
  await call('PDFDoc.pagePushBack', { doc: box, page });
  const base = tempPath('pages.emf');
  await call('convertDocToEmf', { in_pdfdoc: box, in_filename: base });
  for (const n of [1, 2]) assert.ok(fs.existsSync(base.replace(/\.emf$/, `-${n}.emf`)), `page ${n}`);
  assert.ok(!fs.existsSync(base));

  const text = tempPath('note.emf');
  fs.writeFileSync(text, 'not a picture');
  assert.match((await fails('convertFromEmf', { in_pdfdoc: back, in_filename: text })).message, /not an EMF or WMF picture/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: back });
  await call('PDFDoc.destroy', { auto_dealloc_obj: box });
});

test('text stays text through EMF: a page of the paper read back by LibreOffice', { skip: !CORPUS && 'the shared corpus is not here' }, async () => {
  const doc = await call('pdfDocCreateFromFilePath', { filepath: CORPUS });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const file = tempPath('paper.emf');
  await call('convertPageToEmf', { in_page: page, in_filename: file });
  const back = await call('pdfDocCreate');
  await call('convertFromEmf', { in_pdfdoc: back, in_filename: file });
  const saved = tempPath('paper-back.pdf');
  await call('PDFDoc.save', { doc: back, path: saved, flags: 0 });
  const text = spawnSync('pdftotext', [saved, '-'], { encoding: 'utf8' }).stdout;
  assert.match(text, /Trace-based Just-in-Time Type Specialization for Dynamic/);
  // LibreOffice sets the ligature of f and i again, and lays the words of a line out in its own way.
  assert.match(text, /Dynamic languages such as JavaScript are more dif(fi|\ufb01)cult to com-?\s*pile/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: back });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

/** A page of a heading, a table of figures and a picture, with text that XML must escape. */
const REPORT = pdfFile([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >> /F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> /XObject << /I 5 0 R >> >> >>',
  stream('', [
    'BT /F1 18 Tf 30 260 Td (Sales <by> region & "year") Tj ET',
    'BT /F2 12 Tf 30 220 Td (Region) Tj 150 0 Td (Sales) Tj ET',
    'BT /F2 12 Tf 30 200 Td (North) Tj 150 0 Td (1200) Tj ET',
    'BT /F2 12 Tf 30 180 Td (South) Tj 150 0 Td (950.5) Tj ET',
    'q 80 0 0 40 30 60 cm /I Do Q',
  ].join('\n')),
  stream('/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8', '\xff\x00\x00\x00\xff\x00'),
]);

test('documents become docx, xlsx and pptx of editable text and their pictures, which LibreOffice opens', async () => {
  for (const module of ['vornex', 'tarnwell']) assert.equal(await call(`${module}ModuleIsModuleAvailable`, {}), true);
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(REPORT) });
  const source = tempPath('report.pdf');
  fs.writeFileSync(source, REPORT);
  const unzip = (file, part) => spawnSync('unzip', ['-p', file, part], { encoding: 'utf8' }).stdout;
  const parts = (file) => spawnSync('unzip', ['-Z1', file], { encoding: 'utf8' }).stdout.split('\n');

  const docx = tempPath('report.docx');
  await call('convertToWord', { in_pdfdoc: doc, output_path: docx, options: '0' });
  assert.match(unzip(docx, 'word/document.xml'), /<w:b\/>.*<w:sz w:val="36"\/><\/w:rPr><w:t xml:space="preserve">Sales &lt;by&gt; region &amp; "year"<\/w:t>/);
  assert.ok(parts(docx).includes('word/media/image1.png'));
  const docxText = fs.readFileSync(libreOffice(docx, 'txt:Text'), 'utf8');
  assert.match(docxText, /Sales <by> region & "year"[\s\S]*North[\s\S]*1200/);
  assert.equal(spawnSync('pdfimages', ['-list', libreOffice(docx, 'pdf')], { encoding: 'utf8' }).stdout.trim().split('\n').length, 3);

  const xlsx = tempPath('report.xlsx');
  await call('convertFileToExcel', { in_filename: source, output_path: xlsx, options: '0' });
  const sheet = unzip(xlsx, 'xl/worksheets/sheet1.xml');
  assert.match(sheet, /<c r="B3"><v>1200<\/v><\/c>/, 'a number stays a number');
  assert.match(sheet, /<c r="B4"><v>950.5<\/v><\/c>/);
  assert.ok(parts(xlsx).includes('xl/media/image1.png'));
  const csv = fs.readFileSync(libreOffice(xlsx, 'csv'), 'utf8').split('\n');
  assert.deepEqual(csv.slice(0, 4), ['"Sales <by> region & ""year""",', 'Region,Sales', 'North,1200', 'South,950.5']);

  const pptx = tempPath('report.pptx');
  await call('convertToPowerPoint', { in_pdfdoc: doc, output_path: pptx, options: '0' });
  const slides = libreOffice(pptx, 'pdf');
  assert.match(spawnSync('pdfinfo', [slides], { encoding: 'utf8' }).stdout, /Page size:\s+(400|399\.9\d*) x (300|299\.9\d*) pts/);
  assert.match(spawnSync('pdftotext', [slides, '-'], { encoding: 'utf8' }).stdout, /Sales <by> region & "year"[\s\S]*North/);
  assert.equal(spawnSync('pdfimages', ['-list', slides], { encoding: 'utf8' }).stdout.trim().split('\n').length, 3);

  const set = await call('objSetCreate');
  const options = await call('ObjSet.createDict', { set });
  await call('Obj.putBool', { o: options, key: 'Tables', value: true });
  for (const command of ['convertToWord', 'convertToExcel', 'convertToPowerPoint'])
    assert.match((await fails(command, { in_pdfdoc: doc, output_path: tempPath('x'), options })).message, /No options/);
  await call('ObjSet.destroy', { auto_dealloc_obj: set });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('the paper becomes a Word document that LibreOffice reads as its text', { skip: !CORPUS && 'the shared corpus is not here' }, async () => {
  const docx = tempPath('paper.docx');
  await call('convertFileToWord', { in_filename: CORPUS, output_path: docx, options: '0' });
  const text = fs.readFileSync(libreOffice(docx, 'txt:Text'), 'utf8');
  assert.match(text, /Trace-based Just-in-Time Type Specialization for Dynamic Languages/);
  assert.match(text, /Dynamic languages such as JavaScript are more difficult to compile than statically typed ones\./);
  const pptx = tempPath('paper.pptx');
  await call('convertFileToPowerPoint', { in_filename: CORPUS, output_path: pptx, options: '0' });
  assert.match(spawnSync('pdfinfo', [libreOffice(pptx, 'pdf')], { encoding: 'utf8' }).stdout, /Pages:\s+14/);
});
