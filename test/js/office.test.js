// Office documents, EMF pictures, DXF drawings and DICOM images into PDF through postMessage, each made by a
// program of its own in the test and read back by poppler; and the conversion printer and the add-on module
// checks, which say what works on this system.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { tempPath, arrayBuffer, libreOffice } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const textOf = (file) => spawnSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' }).stdout;
const pagesOf = (file) => Number(/Pages:\s+(\d+)/.exec(spawnSync('pdfinfo', [file], { encoding: 'utf8' }).stdout)[1]);

/** The pages of a new document after `convert` filled it, saved to a file. */
async function converted(convert) {
  const doc = await call('pdfDocCreate');
  try {
    await convert(doc);
    const file = tempPath('converted.pdf');
    await call('PDFDoc.save', { doc, path: file, flags: 0 });
    return file;
  } finally {
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  }
}

const FLAT_TEXT = `<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
  office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body><office:text>
  <text:h text:outline-level="1">Quarterly report</text:h>
  <text:p>Sales rose by 12 % &amp; costs fell.</text:p>
 </office:text></office:body>
</office:document>`;

test('office documents convert from a path and from a filter, which the conversion consumes', async () => {
  const fodt = tempPath('report.fodt');
  fs.writeFileSync(fodt, FLAT_TEXT);
  const docx = libreOffice(fodt, 'docx');
  const csv = tempPath('figures.csv');
  fs.writeFileSync(csv, 'Region,Sales\nNorth,1200\nSouth,950\n');
  const xlsx = libreOffice(csv, 'xlsx');
  // A name that reads like an option reaches LibreOffice as nothing of the kind.
  const odd = path.join(path.dirname(docx), '--convert-to.docx');
  fs.copyFileSync(docx, odd);
  for (const [file, expected] of [[docx, /Quarterly report[\s\S]*Sales rose by 12 % & costs fell\./], [odd, /Quarterly report/], [xlsx, /North\s+1200[\s\S]*South\s+950/]]) {
    const pdf = await converted((doc) => call('convertOfficeToPdfWithPath', { in_pdfdoc: doc, in_filename: file, options: '0' }));
    assert.equal(pagesOf(pdf), 1, file);
    assert.match(textOf(pdf), expected, file);
  }

  const filter = await call('filterCreateFromMemory', { buf: arrayBuffer(fs.readFileSync(docx)) });
  const pdf = await converted((doc) => call('convertOfficeToPdfWithFilter', { in_pdfdoc: doc, no_own_in_stream: filter, options: '0' }));
  assert.match(textOf(pdf), /Quarterly report/);
  assert.match((await fails('Filter.destroy', { auto_dealloc_obj: filter })).message, /Filter/);

  // Into a document that has pages already: the new ones come after them, and convertToPdf reads office files too.
  const both = await converted(async (doc) => {
    await call('convertToPdf', { in_pdfdoc: doc, in_filename: xlsx });
    await call('convertToPdf', { in_pdfdoc: doc, in_filename: docx });
  });
  assert.equal(pagesOf(both), 2);
  assert.match(textOf(both), /North[\s\S]*Quarterly report/);
});

test('the streaming conversion takes office files and text files, from a path and from a filter, page by page', async () => {
  const fodt = tempPath('streamed.fodt');
  fs.writeFileSync(fodt, FLAT_TEXT);
  const docx = libreOffice(fodt, 'docx');
  const text = tempPath('notes.txt');
  fs.writeFileSync(text, 'Plain notes\n');
  const roads = [
    [docx, (doc) => call('convertStreamingPdfConversionWithPdfAndPath', { in_pdfdoc: doc, in_filename: docx, options: '0' }), /Quarterly report/],
    [text, (doc) => call('convertStreamingPdfConversionWithPdfAndPath', { in_pdfdoc: doc, in_filename: text, options: '0' }), /Plain notes/],
    ['docx filter', async (doc) => {
      const filter = await call('filterCreateFromMemory', { buf: arrayBuffer(fs.readFileSync(docx)) });
      const self = await call('convertStreamingPdfConversionWithPdfAndFilter', { in_pdfdoc: doc, in_stream: filter, options: '0' });
      await call('Filter.destroy', { auto_dealloc_obj: filter });
      return self;
    }, /Quarterly report/],
  ];
  for (const [name, start, expected] of roads) {
    const pdf = await converted(async (doc) => {
      const self = await start(doc);
      assert.equal(await call('DocumentConversion.getConversionStatus', { self }), 1, name);
      await call('DocumentConversion.convertNextPage', { self });
      assert.equal(await call('DocumentConversion.getConversionStatus', { self }), 0, `${name}: one page, converted`);
      await call('DocumentConversion.destroy', { auto_dealloc_obj: self });
    });
    assert.equal(pagesOf(pdf), 1, name);
    assert.match(textOf(pdf), expected, name);
  }
  // The conversions out of files of any kind read the same kinds.
  const tiff = tempPath('report.tif');
  await call('convertFileToTiff', { in_filename: docx, output_path: tiff, options: '0' });
  assert.deepEqual([...fs.readFileSync(tiff).subarray(0, 4)], [0x49, 0x49, 42, 0]);
  const drawn = spawnSync('mutool', ['draw', '-F', 'pam', '-o', '-', tiff], { encoding: 'latin1' }).stdout;
  assert.match(drawn, /^P7\nWIDTH \d+\nHEIGHT \d+/, 'mutool reads the TIFF');
  const junk = tempPath('drawing.unknown');
  fs.writeFileSync(junk, 'nothing');
  assert.match((await fails('convertStreamingPdfConversionWithPath', { in_filename: junk, options: '0' })).message,
    /kind "unknown" cannot be converted/);
});

test('office conversions refuse what they cannot read and leave the document as it was', async () => {
  const doc = await call('pdfDocCreate');
  const junk = tempPath('junk.docx');
  fs.writeFileSync(junk, 'PK\x03\x04 not really a package');
  assert.match((await fails('convertOfficeToPdfWithPath', { in_pdfdoc: doc, in_filename: junk, options: '0' })).message,
    /LibreOffice could not convert[\s\S]*libreoffice-writer-nogui/);
  assert.match((await fails('convertOfficeToPdfWithPath', { in_pdfdoc: doc, in_filename: tempPath('absent.docx'), options: '0' })).message,
    /absent\.docx/);
  const set = await call('objSetCreate');
  const options = await call('ObjSet.createDict', { set });
  await call('Obj.putBool', { o: options, key: 'Macros', value: true });
  assert.match((await fails('convertOfficeToPdfWithPath', { in_pdfdoc: doc, in_filename: junk, options })).message, /No options/);
  await call('ObjSet.destroy', { auto_dealloc_obj: set });
  assert.equal(await call('PDFDoc.getPageCount', { doc }), 0);

  // Without the program on PATH, the error names the package to install, and the imaging check says no.
  const saved = process.env.PATH;
  process.env.PATH = '/nonexistent';
  try {
    const xlsx = tempPath('sheet.xlsx');
    fs.writeFileSync(xlsx, 'x');
    assert.match((await fails('convertOfficeToPdfWithPath', { in_pdfdoc: doc, in_filename: xlsx, options: '0' })).message,
      /not installed: install the Debian package "libreoffice-calc-nogui"/);
    assert.equal(await call('lumiskModuleIsModuleAvailable', {}), false);
  } finally {
    process.env.PATH = saved;
  }
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

/** A DXF file of (group code, value) pairs. */
const dxf = (pairs) => pairs.map(([code, value]) => `${code}\n${value}\n`).join('');
const section = (name, ...pairs) => [[0, 'SECTION'], [2, name], ...pairs, [0, 'ENDSEC']];
const line = (layer, x1, y1, x2, y2, colour) =>
  [[0, 'LINE'], [8, layer], ...(colour ? [[62, colour]] : []), [10, x1], [20, y1], [30, 0], [11, x2], [21, y2], [31, 0]];
const PLAN = dxf([
  ...section('TABLES', [0, 'TABLE'], [2, 'LAYER'], [70, 2],
    [0, 'LAYER'], [2, 'WALLS'], [70, 0], [62, 1], [6, 'CONTINUOUS'],
    [0, 'LAYER'], [2, 'OFF'], [70, 0], [62, -3], [6, 'CONTINUOUS'], [0, 'ENDTAB']),
  ...section('BLOCKS', [0, 'BLOCK'], [8, '0'], [2, 'CORNER'], [70, 0], [10, 0], [20, 0], [30, 0],
    ...line('0', 0, 0, 10, 0, 5), ...line('0', 10, 0, 10, 10, 5), [0, 'ENDBLK'], [8, '0']),
  ...section('ENTITIES', ...line('WALLS', 0, 0, 100, 0),
    [0, 'CIRCLE'], [8, 'WALLS'], [62, 3], [10, 50], [20, 40], [30, 0], [40, 20],
    [0, 'TEXT'], [8, '0'], [10, 5], [20, 70], [30, 0], [40, 8], [1, 'Ground floor <A&B>'],
    [0, 'INSERT'], [8, '0'], [2, 'CORNER'], [10, 80], [20, 60], [30, 0],
    ...line('OFF', 0, 100, 100, 100, 2)),
  [0, 'EOF'],
]);

test('a DXF drawing becomes a page of vectors and text, its hidden layer left out', async () => {
  const file = tempPath('plan.dxf');
  fs.writeFileSync(file, PLAN);
  const pdf = await converted((doc) => call('convertFromCAD', { in_pdfdoc: doc, in_filename: file, opts: '0' }));
  assert.match(textOf(pdf), /Ground floor <A&B>/);
  assert.equal(spawnSync('qpdf', ['--check', pdf]).status, 0);
  // Drawn by poppler: the wall in the layer's red along the bottom, the circle in green, the block's corner in
  // blue at the top right, and nothing of the layer that is off (yellow) along the top.
  const ppm = spawnSync('pdftoppm', ['-r', '36', '-singlefile', pdf], { maxBuffer: 1 << 26 }).stdout;
  const counts = { red: 0, green: 0, blue: 0, yellow: 0 };
  const header = ppm.toString('latin1', 0, 20).split(/\s+/);
  const start = ppm.length - Number(header[1]) * Number(header[2]) * 3;
  for (let i = start; i < ppm.length; i += 3) {
    const [r, g, b] = [ppm[i], ppm[i + 1], ppm[i + 2]];
    if (r > 200 && g < 100 && b < 100) counts.red++;
    if (g > 150 && r < 120 && b < 120) counts.green++;
    if (b > 150 && r < 120 && g < 120) counts.blue++;
    if (r > 200 && g > 200 && b < 100) counts.yellow++;
  }
  assert.ok(counts.red > 50 && counts.green > 20 && counts.blue > 20 && counts.yellow === 0, JSON.stringify(counts));

  const doc = await call('pdfDocCreate');
  const cases = [
    ['AC1032\0\0\0\0binary', /DWG drawing, which is not read/],
    ['just some words', /not a DXF drawing/],
    [dxf([...section('BLOCKS', [0, 'BLOCK'], [8, '0'], [2, 'LOOP'], [70, 0], [10, 0], [20, 0], [30, 0],
      [0, 'INSERT'], [8, '0'], [2, 'LOOP'], [10, 1], [20, 1], [30, 0], [0, 'ENDBLK'], [8, '0']),
    ...section('ENTITIES', [0, 'INSERT'], [8, '0'], [2, 'LOOP'], [10, 0], [20, 0], [30, 0]), [0, 'EOF']]), /inserts itself/],
    [dxf([...section('ENTITIES'), [0, 'EOF']]), /shows nothing/],
  ];
  for (const [bytes, expected] of cases) {
    const bad = tempPath('bad.dxf');
    fs.writeFileSync(bad, bytes);
    assert.match((await fails('convertFromCAD', { in_pdfdoc: doc, in_filename: bad, opts: '0' })).message, expected);
  }
  assert.equal(await call('PDFDoc.getPageCount', { doc }), 0);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  assert.equal(await call('cadModuleIsModuleAvailable', {}), true);
});

test('a DICOM image becomes a page for its frame, compressed or not', async () => {
  assert.equal(await call('lumiskModuleIsModuleAvailable', {}), true, 'dcmtk is installed by the test packages');
  const jpeg = tempPath('scan');
  assert.equal(spawnSync('pdftoppm', ['-r', '20', '-jpeg', '-singlefile', '-f', '1', '-l', '1', path.join(__dirname, '..', '..', 'examples', 'hello.pdf'), jpeg]).status, 0);
  const compressed = tempPath('scan.dcm');
  assert.equal(spawnSync('img2dcm', [`${jpeg}.jpg`, compressed]).status, 0);
  const plain = tempPath('plain.dcm');
  assert.equal(spawnSync('dcmdjpeg', [compressed, plain]).status, 0);
  const pdf = await converted(async (doc) => {
    await call('convertFromDICOM', { in_pdfdoc: doc, in_filename: compressed, opts: '0' });
    await call('convertFromDICOM', { in_pdfdoc: doc, in_filename: plain, opts: '0' });
  });
  assert.equal(pagesOf(pdf), 2);
  const images = spawnSync('pdfimages', ['-list', pdf], { encoding: 'utf8' }).stdout.trim().split('\n').slice(2);
  assert.equal(images.length, 2, images.join('\n'));
  const doc = await call('pdfDocCreate');
  const text = tempPath('note.dcm');
  fs.writeFileSync(text, 'not an image');
  assert.match((await fails('convertFromDICOM', { in_pdfdoc: doc, in_filename: text, opts: '0' })).message, /not a DICOM file/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('the conversion printer keeps its name and mode, cannot be installed, and no file needs it', async () => {
  assert.equal(await call('convertPrinterGetPrinterName', {}), 'Corvan Conversion Printer');
  await call('convertPrinterSetPrinterName', { in_printerName: 'Büro PDF' });
  assert.equal(await call('convertPrinterGetPrinterName', {}), 'Büro PDF');
  await call('convertPrinterSetPrinterName', { in_printerName: '' });
  assert.equal(await call('convertPrinterGetPrinterName', {}), '');
  assert.match((await fails('convertPrinterInstall', { in_printerName: 'Büro PDF' })).message, /cannot be installed/);
  assert.equal(await call('convertPrinterIsInstalled', { in_printerName: 'Büro PDF' }), false);
  assert.equal(await call('convertPrinterUninstall', {}), undefined);

  for (const [given, kept] of [[undefined, 0], [null, 0], [2.9, 2], [1, 1]]) {
    await call('convertPrinterSetMode', { print_mode: given });
    assert.equal(await call('convertPrinterGetMode', {}), kept);
  }
  assert.match((await fails('convertPrinterSetMode', { print_mode: -1.5 })).message, /Unknown conversion printer mode -1/);
  assert.match((await fails('convertPrinterSetMode', { print_mode: 3 })).message, /Unknown conversion printer mode 3/);
  assert.equal(await call('convertPrinterGetMode', {}), 1, 'a refused mode changes nothing');

  const docx = tempPath('letter.docx');
  fs.writeFileSync(docx, 'x');
  assert.equal(await call('convertRequiresPrinter', { in_filename: docx }), false);
  assert.match((await fails('convertRequiresPrinter', { in_filename: tempPath('absent.doc') })).message, /absent\.doc/);
});
