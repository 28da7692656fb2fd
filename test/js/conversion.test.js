// Conversions through postMessage: XPS, SVG and text into documents, pages out as SVG, read back by poppler and
// looked at in what was written.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pagesPdf, arrayBuffer, tempPath } = require('./fixtures');

const { addon, call, fails, post } = connect();
test.after(() => addon.shutdown());

/** A ZIP file of stored (uncompressed) entries: {name: text}. */
function zipOf(entries) {
  const locals = [];
  const central = [];
  let offset = 0;
  for (const [name, text] of Object.entries(entries)) {
    const data = Buffer.from(text, 'utf8');
    const file = Buffer.from(name, 'utf8');
    const crc = zlib.crc32(data);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(data.length, 18);
    local.writeUInt32LE(data.length, 22);
    local.writeUInt16LE(file.length, 26);
    const entry = Buffer.alloc(46);
    entry.writeUInt32LE(0x02014b50, 0);
    entry.writeUInt16LE(20, 4);
    entry.writeUInt16LE(20, 6);
    entry.writeUInt32LE(crc, 16);
    entry.writeUInt32LE(data.length, 20);
    entry.writeUInt32LE(data.length, 24);
    entry.writeUInt16LE(file.length, 28);
    entry.writeUInt32LE(offset, 42);
    locals.push(local, file, data);
    central.push(entry, file);
    offset += 30 + file.length + data.length;
  }
  const directory = Buffer.concat(central);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(Object.keys(entries).length, 8);
  end.writeUInt16LE(Object.keys(entries).length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

const kXpsNamespace = 'http://schemas.microsoft.com/xps/2005/06';
/** An XPS document of one 200 x 100 page with a red rectangle over its top left quarter. */
const XPS = zipOf({
  '[Content_Types].xml':
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="fdseq" ContentType="application/vnd.ms-package.xps-fixeddocumentsequence+xml"/><Default Extension="fdoc" ContentType="application/vnd.ms-package.xps-fixeddocument+xml"/><Default Extension="fpage" ContentType="application/vnd.ms-package.xps-fixedpage+xml"/></Types>',
  '_rels/.rels':
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="R0" Type="http://schemas.microsoft.com/xps/2005/06/fixedrepresentation" Target="/Seq.fdseq"/></Relationships>',
  'Seq.fdseq': `<FixedDocumentSequence xmlns="${kXpsNamespace}"><DocumentReference Source="/Doc.fdoc"/></FixedDocumentSequence>`,
  'Doc.fdoc': `<FixedDocument xmlns="${kXpsNamespace}"><PageContent Source="/Page1.fpage"/></FixedDocument>`,
  'Page1.fpage': `<FixedPage Width="200" Height="100" xmlns="${kXpsNamespace}" xml:lang="en"><Path Data="M 0,0 L 100,0 L 100,50 L 0,50 Z" Fill="#FFFF0000"/></FixedPage>`,
});

/** Page `page` of the file drawn by poppler at 72 dpi: the RGB of (x, y), y downwards. */
function colourAt(file, page, x, y) {
  const ppm = spawnSync('pdftoppm', ['-f', `${page}`, '-l', `${page}`, '-r', '72', file]).stdout;
  const header = /^P6\s(\d+)\s(\d+)\s255\s/.exec(ppm.toString('latin1', 0, 32));
  const at = header[0].length + (y * Number(header[1]) + x) * 3;
  return [...ppm.subarray(at, at + 3)];
}

async function saved(doc) {
  const file = tempPath('converted.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  return file;
}

test('XPS pages are appended as vectors, from a file and from bytes', async () => {
  const doc = await call('pdfDocCreate');
  const xps = tempPath('page.xps');
  fs.writeFileSync(xps, XPS);
  await call('convertFromXps', { in_pdfdoc: doc, in_filename: xps });
  await call('convertFromXpsMem', { in_pdfdoc: doc, buf: arrayBuffer(XPS) });
  assert.equal(await call('PDFDoc.getPageCount', { doc }), 2);
  const file = await saved(doc);
  assert.deepEqual(colourAt(file, 2, 20, 20), [255, 0, 0]);
  // XPS measures in 96ths of an inch: the page is 150 x 75 points, the rectangle 75 x 37.5.
  assert.deepEqual(colourAt(file, 2, 120, 60), [255, 255, 255]);
  const images = spawnSync('pdfimages', ['-list', file], { encoding: 'utf8' }).stdout.trim().split('\n');
  assert.equal(images.length, 2, 'no picture of the page, only its vectors');
  assert.match((await fails('convertFromXpsMem', { in_pdfdoc: doc, buf: arrayBuffer(Buffer.from('no zip')) })).message, /cannot recognize zip archive/);
  assert.equal(await call('PDFDoc.getPageCount', { doc }), 2, 'a failed conversion adds nothing');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('text files become pages of wrapped lines, in a font that has their characters', async () => {
  const doc = await call('pdfDocCreate');
  const words = Array.from({ length: 60 }, (_, i) => `word${i}`).join(' ');
  const text = `Première ligne\n${words}\nПривет мир`;
  // The library makes its temporary folder where TMPDIR says, which this process points at a folder of its own.
  const folder = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'convert-'));
  const tmpdir = process.env.TMPDIR;
  const convert = () =>
    post('convertFromTextWithBuffer', { in_pdfdoc: doc, in_filename: arrayBuffer(Buffer.from(text)), in_filename_extension: '.txt', options: '0' });
  try {
    process.env.TMPDIR = path.join(folder, 'missing');
    assert.match((await convert()).error?.message ?? 'succeeded', /temporary folder/, 'the folder is made where TMPDIR says');
    process.env.TMPDIR = folder;
    assert.equal((await convert()).data, undefined);
  } finally {
    if (tmpdir === undefined) delete process.env.TMPDIR;
    else process.env.TMPDIR = tmpdir;
  }
  assert.deepEqual(fs.readdirSync(folder), [], 'the temporary folder is gone');
  const file = await saved(doc);
  const lines = spawnSync('pdftotext', ['-raw', file, '-'], { encoding: 'utf8' }).stdout.trim().split('\n');
  assert.equal(lines[0], 'Première ligne');
  assert.ok(lines.length >= 4, 'the long line is wrapped');
  assert.equal(lines.slice(1, -1).join(' '), words);
  assert.equal(lines.at(-1), 'Привет мир');
  assert.match(
    (await fails('convertFromTextWithBuffer', { in_pdfdoc: doc, in_filename: arrayBuffer(Buffer.from('x')), in_filename_extension: '/../x', options: '0' })).message,
    /separator/,
  );
  fs.rmSync(folder, { recursive: true });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('text of several scripts is set in a run of each font it needs, which poppler reads back', async () => {
  const doc = await call('pdfDocCreate');
  const text = '中文字符 test\nΕλληνικά and Русский';
  await call('convertFromTextWithBuffer', { in_pdfdoc: doc, in_filename: arrayBuffer(Buffer.from(text)), in_filename_extension: '.txt', options: '0' });
  const file = await saved(doc);
  const lines = spawnSync('pdftotext', ['-raw', file, '-'], { encoding: 'utf8' }).stdout.trim().split('\n');
  assert.deepEqual(lines, ['中文字符 test', 'Ελληνικά and Русский']);
  const fonts = spawnSync('pdffonts', [file], { encoding: 'utf8' }).stdout.trim().split('\n').slice(2);
  assert.ok(fonts.length >= 2, `a font for the Latin letters and one for the others:\n${fonts.join('\n')}`);
  assert.ok(fonts.some((line) => /Helvetica/.test(line)), fonts.join('\n'));
  assert.ok(fonts.some((line) => /CID TrueType\s+Identity-H\s+yes yes/.test(line)), fonts.join('\n'));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('pages go out as SVG that keeps their text and vectors; files of other kinds come in by extension', async () => {
  const source = pagesPdf([
    { content: '1 0 0 rg 0 50 100 50 re f BT /F1 12 Tf 20 20 Td (Hello) Tj ET' },
    { content: '0 0 1 rg 0 0 50 50 re f' },
  ]);
  const withFont = Buffer.from(
    source.toString('latin1').replace('/Contents 4 0 R', '/Contents 4 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>'),
    'latin1',
  );
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(withFont) });
  const one = tempPath('one.svg');
  await call('convertPageToSvg', { in_page: await call('PDFDoc.getPage', { doc, page_number: 1 }), output_filename: one });
  const svg = fs.readFileSync(one, 'utf8');
  assert.match(svg, /<svg[^>]*width="200(pt)?"[^>]*height="100(pt)?"/);
  assert.match(svg, /<text/);
  assert.match(svg, /H.*e.*l.*l.*o/s);
  const many = tempPath('doc.svg');
  await call('convertDocToSvgWithOptions', { in_pdfdoc: doc, in_filename: many, options: '0' });
  const stem = many.slice(0, -4);
  assert.ok(fs.existsSync(`${stem}-1.svg`) && fs.existsSync(`${stem}-2.svg`));

  // The SVG comes back in as a page of a new document.
  const back = await call('pdfDocCreate');
  await call('convertToPdf', { in_pdfdoc: back, in_filename: one });
  assert.deepEqual(colourAt(await saved(back), 1, 20, 20), [255, 0, 0]);
  assert.match((await fails('convertToPdf', { in_pdfdoc: back, in_filename: tempPath('x.unknown') })).message, /x\.unknown": No such file or directory/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: back });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('documents and files go out as TIFF files of a page an image, which come back in as pages', async () => {
  const source = pagesPdf([{ content: '1 0 0 rg 0 50 100 50 re f' }, { content: '0 0 1 rg 0 0 50 50 re f' }]);
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(source) });
  const set = await call('objSetCreate');
  const options = await call('ObjSet.createDict', { set });
  await call('Obj.putNumber', { o: options, key: 'DPI', value: 72 });
  const tiff = Buffer.from(await call('convertToTiffBuffer', { in_pdfdoc: doc, options }));
  assert.deepEqual([...tiff.subarray(0, 4)], [0x49, 0x49, 42, 0]);
  const fromFile = Buffer.from(await call('convertFileToTiffWithBuffer', { in_filename: arrayBuffer(source), in_filename_extension: '.pdf', options }));
  assert.deepEqual(fromFile, tiff, 'the same pages give the same file');

  // Back in: a page an image, the colours where they were.
  const back = await call('pdfDocCreate');
  const filter = await call('filterCreateFromMemory', { buf: arrayBuffer(tiff) });
  await call('convertFromTiff', { in_pdfdoc: back, in_data: filter });
  await call('Filter.destroy', { auto_dealloc_obj: filter });
  assert.equal(await call('PDFDoc.getPageCount', { doc: back }), 2);
  const saved = tempPath('back.pdf');
  await call('PDFDoc.save', { doc: back, path: saved, flags: 0 });
  assert.deepEqual(colourAt(saved, 1, 20, 20), [255, 0, 0]);
  assert.deepEqual(colourAt(saved, 2, 20, 80), [0, 0, 255]);
  await call('Obj.putName', { o: options, key: 'ColorSpace', name: 'Lab' });
  assert.match((await fails('convertToTiffBuffer', { in_pdfdoc: doc, options })).message, /Unknown colour space/);
  await call('ObjSet.destroy', { auto_dealloc_obj: set });
  await call('PDFDoc.destroy', { auto_dealloc_obj: back });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a polled conversion gives its pages one at a time with true progress, and stops when cancelled', async () => {
  const source = pagesPdf([{ content: '1 0 0 rg 0 0 10 10 re f' }, { content: '' }, { content: '' }]);
  const filter = await call('filterCreateFromMemory', { buf: arrayBuffer(source) });
  const self = await call('convertStreamingPdfConversionWithFilter', { in_stream: filter, options: '0' });
  await call('Filter.destroy', { auto_dealloc_obj: filter });
  const doc = await call('DocumentConversion.getDoc', { self });
  assert.equal(await call('DocumentConversion.getConversionStatus', { self }), 1, 'incomplete before it runs');
  assert.equal(await call('PDFDoc.getPageCount', { doc }), 0);
  await call('DocumentConversion.convertNextPage', { self });
  assert.equal(await call('PDFDoc.getPageCount', { doc }), 1, 'the page is there as it comes');
  assert.ok(Math.abs((await call('DocumentConversion.getProgress', { self })) - 1 / 3) < 1e-9);
  assert.equal(await call('DocumentConversion.getProgressLabel', { self }), 'Page 1 of 3');
  await call('DocumentConversion.cancelConversion', { self });
  assert.equal(await call('DocumentConversion.isCancelled', { self }), true);
  assert.match((await fails('DocumentConversion.convertNextPage', { self })).message, /cancelled/);
  assert.equal(await call('DocumentConversion.getConversionStatus', { self }), 2);
  assert.equal(await call('DocumentConversion.getNumConvertedPages', { self }), 1);
  assert.match(await call('DocumentConversion.getErrorString', { self }), /cancelled/);
  await call('DocumentConversion.destroy', { auto_dealloc_obj: self });
  assert.match((await fails('PDFDoc.getPageCount', { doc })).message, /PDFDoc/, 'its own document ends with it');

  // Into a document of the caller's, whole, from an XPS file.
  const target = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(pagesPdf([{}])) });
  const xps = tempPath('polled.xps');
  fs.writeFileSync(xps, XPS);
  const whole = await call('convertStreamingPdfConversionWithPdfAndPath', { in_pdfdoc: target, in_filename: xps, options: '0' });
  assert.notEqual(whole, target);
  assert.equal(await call('DocumentConversion.tryConvert', { self: whole }), 0);
  assert.equal(await call('PDFDoc.getPageCount', { doc: target }), 2);
  await call('DocumentConversion.destroy', { auto_dealloc_obj: whole });
  assert.equal(await call('PDFDoc.getPageCount', { doc: target }), 2, 'the caller\'s document stays');
  assert.match((await fails('convertStreamingPdfConversionWithPath', { in_filename: tempPath('none'), options: '0' })).message, /none" has no extension to tell its kind/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: target });
});

test('every kind of polled conversion tracks its progress: a step per page, from 0 to 1, as many as qpdf counts', async () => {
  const xps = tempPath('progress.xps');
  fs.writeFileSync(xps, XPS);
  const text = tempPath('progress.txt');
  fs.writeFileSync(text, Array.from({ length: 200 }, (_, i) => `Line ${i + 1}`).join('\n'));
  const pdf = tempPath('progress.pdf');
  fs.writeFileSync(pdf, pagesPdf([{}, {}, {}]));
  for (const [file, pages] of [[pdf, 3], [xps, 1], [text, undefined]]) {
    const self = await call('convertStreamingPdfConversionWithPath', { in_filename: file, options: '0' });
    assert.equal(await call('DocumentConversion.hasProgressTracking', { self }), true, file);
    const progress = [await call('DocumentConversion.getProgress', { self })];
    while (await call('DocumentConversion.getConversionStatus', { self }) === 1) {
      await call('DocumentConversion.convertNextPage', { self });
      progress.push(await call('DocumentConversion.getProgress', { self }));
    }
    const steps = progress.length - 1;
    assert.deepEqual(progress, progress.map((_, i) => i / steps), file);
    const saved = tempPath('converted.pdf');
    await call('PDFDoc.save', { doc: await call('DocumentConversion.getDoc', { self }), path: saved, flags: 0 });
    const counted = Number(spawnSync('qpdf', ['--show-npages', saved], { encoding: 'utf8' }).stdout);
    assert.equal(counted, steps, file);
    if (pages) assert.equal(steps, pages, file);
    else assert.ok(steps > 1, 'the text runs over several pages');
    await call('DocumentConversion.destroy', { auto_dealloc_obj: self });
  }
});

test('an option that a conversion does not know, or of the wrong kind, is refused and nothing is written', async () => {
  const source = pagesPdf([{ content: '1 0 0 rg 0 0 30 30 re f' }]);
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(source) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const set = await call('objSetCreate');
  const out = (name) => tempPath(name);
  const cases = [
    // [command, its arguments given the options, a known option and a value of another kind]
    ['convertToTiff', (options) => ({ in_pdfdoc: doc, output_path: out('x.tif'), options }), 'DPI', (o, key) => call('Obj.putString', { o, key, value: '300' })],
    ['convertPageToSvgWithOptions', (options) => ({ in_page: page, output_filename: out('x.svg'), options }), 'TextAsPaths', (o, key) => call('Obj.putNumber', { o, key, value: 1 })],
    ['convertToHtml', (options) => ({ in_pdfdoc: doc, output_path: out('x.html'), options }), 'IncludeImages', (o, key) => call('Obj.putName', { o, key, name: 'false' })],
    ['convertToEpub', (html_options) => ({ in_pdfdoc: doc, output_path: out('x.epub'), html_options, epub_options: '0' }), 'TextMarkup', (o, key) => call('Obj.putNumber', { o, key, value: 0 })],
    ['convertFromTextWithBuffer', (options) => ({ in_pdfdoc: doc, in_filename: arrayBuffer(Buffer.from('words')), options }), 'FontSize', (o, key) => call('Obj.putString', { o, key, value: '12' })],
  ];
  for (const [command, args, known, putOtherKind] of cases) {
    const misspelt = await call('ObjSet.createDict', { set });
    await call('Obj.putNumber', { o: misspelt, key: `${known}s`, value: 1 });
    const mistyped = await call('ObjSet.createDict', { set });
    await putOtherKind(mistyped, known);
    for (const [options, message] of [[misspelt, new RegExp(`no entry /${known}s`)], [mistyped, new RegExp(`/${known} .* is a`)]]) {
      const data = args(options);
      assert.match((await fails(command, data)).message, message, command);
      const written = data.output_path || data.output_filename;
      if (written) assert.equal(fs.existsSync(written), false, `${command} wrote nothing`);
    }
  }
  assert.equal(await call('PDFDoc.getPageCount', { doc }), 1, 'no text pages were appended');
  await call('ObjSet.destroy', { auto_dealloc_obj: set });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

// A 16 x 16 red CMYK JPEG as image editors write it: an Adobe APP14 marker, and each value stored inverted.
const ADOBE_CMYK_JPEG = Buffer.from('/9j/7gAOQWRvYmUAZAAAAAAA/9sAQwACAQEBAQECAQEBAgICAgIEAwICAgIFBAQDBAYFBgYGBQYGBgcJCAYHCQcGBggLCAkKCgoKCgYICwwLCgwJCgoK/8AAFAgAEAAQBEMRAE0RAFkRAEsRAP/EAB8AAAEFAQEBAQEBAAAAAAAAAAABAgMEBQYHCAkKC//EALUQAAIBAwMCBAMFBQQEAAABfQECAwAEEQUSITFBBhNRYQcicRQygZGhCCNCscEVUtHwJDNicoIJChYXGBkaJSYnKCkqNDU2Nzg5OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6g4SFhoeIiYqSk5SVlpeYmZqio6Slpqeoqaqys7S1tre4ubrCw8TFxsfIycrS09TV1tfY2drh4uPk5ebn6Onq8fLz9PX29/j5+v/aAA4EQwBNAFkASwAAPwD9/K/n/r+f+v38oooooooooooor//Z', 'base64');

test('an Adobe CMYK JPEG keeps its colours on every road into a document', async () => {
  const jpeg = tempPath('adobe-cmyk.jpg');
  fs.writeFileSync(jpeg, ADOBE_CMYK_JPEG);
  const placed = async (doc, img) => {
    const page = await call('PDFDoc.pageCreate', { doc, media_box: { x1: 0, y1: 0, x2: 16, y2: 16, mp_rect: '0' } });
    const b = await call('elementBuilderCreate');
    const w = await call('elementWriterCreate');
    await call('ElementWriter.beginOnPage', { w, page, placement: 1, page_coord_sys: false, compress: true, resources: '0' });
    await call('ElementWriter.writeElement', { w, element: await call('ElementBuilder.createImageScaled', { b, img, x: 0, y: 0, hscale: 16, vscale: 16 }) });
    await call('ElementWriter.end', { w });
    await call('PDFDoc.pagePushBack', { doc, page });
  };
  const roads = {
    convertToPdf: (doc) => call('convertToPdf', { in_pdfdoc: doc, in_filename: jpeg }),
    imageCreateFromFile: async (doc) => placed(doc, await call('imageCreateFromFile', { doc, filename: jpeg, encoder_hints: '0' })),
    imageCreateFromMemory2: async (doc) => placed(doc, await call('imageCreateFromMemory2', { doc, buf: arrayBuffer(ADOBE_CMYK_JPEG), encoder_hints: '0' })),
    streaming: async (doc) => {
      const self = await call('convertStreamingPdfConversionWithPdfAndPath', { in_pdfdoc: doc, in_filename: jpeg, options: '0' });
      await call('DocumentConversion.convert', { self });
      await call('DocumentConversion.destroy', { auto_dealloc_obj: self });
    },
  };
  for (const [road, put] of Object.entries(roads)) {
    const doc = await call('pdfDocCreate');
    await put(doc);
    const file = await saved(doc);
    const [r, g, b] = colourAt(file, 1, 8, 8);
    assert.ok(r > 200 && g < 80 && b < 80, `${road}: red, not [${r}, ${g}, ${b}]`);
    const list = spawnSync('pdfimages', ['-list', file], { encoding: 'utf8' }).stdout;
    assert.match(list, /cmyk\s+4\s+8\s+jpeg/, road);
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  }
});
