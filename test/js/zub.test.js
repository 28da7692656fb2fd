// Zub: every road to the container gives the same bytes, which unzip and 7-Zip read; the pages, text, thumbnails
// and annotations are what the document holds, as the options ask; the monitor steps the same conversion.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pdfFile, arrayBuffer, tempPath, writeTemp } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const stream = (dict, body) => `<< ${dict} /Length ${body.length} >>\nstream\n${body}\nendstream`;

/**
 * Two pages: "Hello Zub" on the first, 300 x 150 points, with a red square annotation whose appearance is a red
 * square; "Second page" on the second, turned by 90 degrees.
 */
const DOCUMENT = pdfFile([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 150] /Resources << /Font << /F1 7 0 R >> >> /Contents 4 0 R /Annots [8 0 R] >>',
  stream('', 'BT /F1 24 Tf 20 100 Td (Hello Zub) Tj ET'),
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 150] /Rotate 90 /Resources << /Font << /F1 7 0 R >> >> /Contents 6 0 R >>',
  stream('', 'BT /F1 24 Tf 20 100 Td (Second page) Tj ET'),
  '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  '<< /Type /Annot /Subtype /Square /Rect [200 20 260 80] /C [1 0 0] /NM (square-1) /Contents (A note) /F 4 /AP << /N 9 0 R >> >>',
  stream('/Type /XObject /Subtype /Form /BBox [0 0 60 60]', '1 0 0 rg 0 0 60 60 re f'),
]);

const unzip = (file, ...args) => spawnSync('unzip', [...args, file], { maxBuffer: 1 << 28 });
const entry = (zub, name) => unzip(zub, '-p').stdout && spawnSync('unzip', ['-p', zub, name]).stdout;
const names = (zub) => unzip(zub, '-Z1').stdout.toString().trim().split('\n');
const description = (zub) => JSON.parse(entry(zub, 'document.json'));

/** Width and height of a PNG file, from its header. */
const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];

async function openDoc() {
  return call('pdfDocCreateFromBuffer', { buf: arrayBuffer(DOCUMENT) });
}

async function readFilter(filter) {
  const reader = await call('filterReaderCreate', { filter });
  const bytes = Buffer.from(await call('FilterReader.readAllIntoBuffer', { reader }));
  await call('FilterReader.destroy', { auto_dealloc_obj: reader });
  await call('Filter.destroy', { auto_dealloc_obj: filter });
  return bytes;
}

/** An option dictionary of the library, made with the object commands. */
async function optionsOf(entries) {
  const set = await call('objSetCreate');
  const dict = await call('ObjSet.createDict', { set });
  for (const [key, value] of Object.entries(entries)) {
    if (typeof value === 'boolean') await call('Obj.putBool', { o: dict, key, value });
    else if (typeof value === 'number') await call('Obj.putNumber', { o: dict, key, value });
    else await call('Obj.putName', { o: dict, key, name: value });
  }
  return dict;
}

test('every road to Zub gives the same bytes, dated 1980 and read whole by unzip', async () => {
  const doc = await openDoc();
  const source = writeTemp(DOCUMENT, 'source.pdf');
  const roads = {};
  const file = tempPath('doc.zub');
  await call('convertToZub', { in_pdfdoc: doc, output_filename: file, options: '0' });
  roads.convertToZub = fs.readFileSync(file);
  roads.convertToZubBuffer = Buffer.from(await call('convertToZubBuffer', { in_pdfdoc: doc, options: '0' }));
  roads.convertToZubStream = await readFilter(await call('convertToZubStream', { in_pdfdoc: doc, options: '0' }));
  const fromFile = tempPath('file.zub');
  await call('convertFileToZub', { in_filename: source, output_filename: fromFile, options: '0' });
  roads.convertFileToZub = fs.readFileSync(fromFile);
  roads.convertFileToZubWithBuffer = Buffer.from(
    await call('convertFileToZubWithBuffer', {
      in_filename: arrayBuffer(DOCUMENT),
      in_filename_extension: '.pdf',
      options: '0',
    }),
  );
  roads.convertFileToZubStream = await readFilter(
    await call('convertFileToZubStream', { in_filename: source, options: '0' }),
  );
  roads['PDFDoc.convertToZub'] = Buffer.from(await call('PDFDoc.convertToZub', { doc }));
  roads['PDFDoc.convertToZubStream'] = await readFilter(await call('PDFDoc.convertToZubStream', { doc }));
  for (const [road, bytes] of Object.entries(roads)) assert.ok(bytes.equals(roads.convertToZub), road);

  const zub = writeTemp(roads.convertToZub, 'all.zub');
  assert.equal(unzip(zub, '-tq').status, 0);
  const listing = unzip(zub, '-Z', '-T').stdout.toString();
  assert.doesNotMatch(listing.split('\n').filter((line) => /^[-d]/.test(line)).join('\n'), / (?!19800101\.000000)\d{8}\.\d{6} /);
  assert.deepEqual(names(zub), [
    'mimetype',
    'pages/1.svg',
    'pages/1.txt',
    'thumbnails/1.png',
    'annotations/1-1.svg',
    'annotations/1.json',
    'pages/2.svg',
    'pages/2.txt',
    'thumbnails/2.png',
    'document.json',
  ]);
  assert.equal(roads.convertToZub.subarray(30, 38).toString(), 'mimetype');
  assert.equal(entry(zub, 'mimetype').toString(), 'application/vnd.corvan.zub');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('the container holds each page as shown, its text, a thumbnail and its annotations', async () => {
  const doc = await openDoc();
  const zub = writeTemp(Buffer.from(await call('convertToZubBuffer', { in_pdfdoc: doc, options: '0' })), 'a.zub');
  const { format, version, pageCount, pages } = description(zub);
  assert.deepEqual([format, version, pageCount], ['zub', 1, 2]);
  assert.deepEqual(
    pages.map(({ width, height }) => [width, height]),
    [
      [300, 150],
      [150, 300],
    ],
  );
  assert.equal(entry(zub, 'pages/1.txt').toString().trim(), 'Hello Zub');
  assert.equal(entry(zub, 'pages/2.txt').toString().trim(), 'Second page');
  const svg = entry(zub, 'pages/1.svg').toString();
  assert.match(svg, /<svg[^>]*width="300pt"[^>]*height="150pt"/);
  assert.match(svg, /Hello Zub|>H<[\s\S]*>Z</);
  assert.doesNotMatch(svg, /#ff0000/i, 'the annotation is kept apart from the page');
  assert.deepEqual(pngSize(entry(zub, 'thumbnails/1.png')), [256, 128]);
  assert.deepEqual(pngSize(entry(zub, 'thumbnails/2.png')), [128, 256]);
  const [square] = JSON.parse(entry(zub, pages[0].annotations));
  assert.equal(square.id, 'square-1');
  assert.equal(square.type, 'Square');
  assert.equal(square.contents, 'A note');
  assert.deepEqual(square.rect, [200, 20, 260, 80]);
  assert.match(entry(zub, square.appearance).toString(), /<svg[^>]*width="60pt"[\s\S]*#ff0000/i);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('the options choose thumbnails, annotations and encryption', async () => {
  const doc = await openDoc();
  const convert = async (optionsObject) =>
    writeTemp(Buffer.from(await call('PDFDoc.convertToZub', { doc, optionsObject })), 'o.zub');

  assert.ok(!names(await convert({ noThumbs: true })).some((name) => name.startsWith('thumbnails/')));
  assert.ok(names(await convert({ noThumbs: false })).includes('thumbnails/1.png'));
  const sized = await convert({ thumbSize: 64, largeThumbSize: 512 });
  assert.deepEqual(pngSize(entry(sized, 'thumbnails/1.png')), [64, 32]);
  assert.deepEqual(pngSize(entry(sized, 'thumbnails/1-large.png')), [512, 256]);
  const jpeg = await convert({ preferJPEG: true, JPEGQuality: 40 });
  assert.equal(entry(jpeg, 'thumbnails/1.jpg').readUInt16BE(0), 0xffd8);

  const flattened = await convert({ annotationOutput: 2 });
  assert.match(entry(flattened, 'pages/1.svg').toString(), /#ff0000/i);
  assert.ok(!names(flattened).some((name) => name.startsWith('annotations/')));
  const external = await convert({ annotationOutput: 1 });
  assert.doesNotMatch(entry(external, 'pages/1.svg').toString(), /#ff0000/i);
  assert.ok(!names(external).some((name) => name.startsWith('annotations/')));
  // Values outside the table write nothing, so the defaults hold.
  assert.ok(names(await convert({ annotationOutput: 3, flattenContent: 4 })).includes('annotations/1.json'));
  // The options that are not carried out are accepted at the values that change nothing.
  const plain = await convert({ maskRender: false, flattenContent: 0, flattenThreshold: 2, elementLimit: 0 });
  assert.ok(fs.readFileSync(plain).equals(fs.readFileSync(await convert({}))));

  for (const [optionsObject, message] of [
    [{ maskRender: true }, /MASKRENDER is not carried out/],
    [{ flattenContent: 1 }, /FLATTEN_CONTENT is not carried out/],
    [{ JPEGQuality: -1 }, /JPEG_QUALITY is a whole number from 1 to 100/],
    [{ thumbSize: 0 }, /THUMB_SIZE is a whole number from 1 to 4096/],
    [{ noThumbs: 1 }, /"noThumbs" must be a boolean/],
    [{ encryptPassword: 5 }, /"encryptPassword" must be a string/],
  ])
    assert.match((await fails('PDFDoc.convertToZub', { doc, optionsObject })).message, message);
  const unknown = await optionsOf({ COLOURS: true });
  assert.match((await fails('convertToZubBuffer', { in_pdfdoc: doc, options: unknown })).message, /no Zub option COLOURS/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a password encrypts every entry but the mimetype with AES-256, as 7-Zip reads it', async (t) => {
  const doc = await openDoc();
  const bytes = Buffer.from(await call('PDFDoc.convertToZub', { doc, optionsObject: { encryptPassword: 'sésame' } }));
  const again = Buffer.from(await call('PDFDoc.convertToZub', { doc, optionsObject: { encryptPassword: 'sésame' } }));
  // Each entry has a salt of its own, drawn anew: two containers under one password do not show which entries are equal.
  assert.ok(!bytes.equals(again), 'two encrypted containers differ');
  const zub = writeTemp(bytes, 'secret.zub');
  assert.equal(entry(zub, 'mimetype').toString(), 'application/vnd.corvan.zub');
  assert.equal(bytes.indexOf('Hello Zub'), -1);
  if (spawnSync('sh', ['-c', 'command -v 7z']).status !== 0) return t.skip('7z (Debian p7zip-full) is not installed');
  const technical = spawnSync('7z', ['l', '-slt', '-psésame', zub], { encoding: 'utf8' }).stdout;
  assert.match(technical, /Path = pages\/1\.txt[\s\S]*?Encrypted = \+[\s\S]*?Method = AES-256/);
  const folder = tempPath('opened');
  assert.equal(spawnSync('7z', ['x', '-psésame', `-o${folder}`, zub]).status, 0);
  assert.equal(fs.readFileSync(`${folder}/pages/1.txt`, 'utf8').trim(), 'Hello Zub');
  const second = tempPath('opened-again');
  assert.equal(spawnSync('7z', ['x', '-psésame', `-o${second}`, writeTemp(again, 'again.zub')]).status, 0);
  assert.equal(fs.readFileSync(`${second}/pages/1.txt`, 'utf8').trim(), 'Hello Zub');
  assert.equal(description(writeTemp(Buffer.from(await call('PDFDoc.convertToZub', { doc })), 'p.zub')).pageCount, 2);
  assert.notEqual(spawnSync('7z', ['t', '-pwrong', zub]).status, 0);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('the conversion monitor steps a page at a time, and its container is the one of the other roads', async () => {
  const doc = await openDoc();
  const expected = Buffer.from(await call('convertToZubBuffer', { in_pdfdoc: doc, options: '0' }));
  const conversionMonitor = await call('convertToZubWithMonitor', { in_pdfdoc: doc, options: '0' });
  // The monitor converts the document as it was: neither an edit nor its end reaches the conversion.
  await call('PDFDoc.pageRemove', { doc, page_itr: await call('PDFDoc.getPageIterator', { doc, page_number: 2 }) });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  const seen = [];
  for (;;) {
    seen.push([await call('ConversionMonitor.progress', { conversionMonitor }), await call('ConversionMonitor.ready', { conversionMonitor })]);
    if (seen.at(-1)[1]) break;
    assert.match((await fails('ConversionMonitor.filter', { conversionMonitor })).message, /not ready/);
    assert.equal(await call('ConversionMonitor.next', { conversionMonitor }), true);
  }
  assert.deepEqual(seen, [
    [0, false],
    [1, false],
    [2, false],
    [2, true],
  ]);
  assert.equal(await call('ConversionMonitor.next', { conversionMonitor }), false);
  const filter = await call('ConversionMonitor.filter', { conversionMonitor });
  const reader = await call('filterReaderCreate', { filter });
  assert.ok(Buffer.from(await call('FilterReader.readAllIntoBuffer', { reader })).equals(expected));
  await call('FilterReader.destroy', { auto_dealloc_obj: reader });
  await call('ConversionMonitor.destroy', { auto_dealloc_obj: conversionMonitor });
  assert.match((await fails('ConversionMonitor.progress', { conversionMonitor })).message, /ConversionMonitor/);
  assert.match((await fails('filterReaderCreate', { filter })).message, /Filter/);
});

test('conversions that cannot be done are errors and leave no file', async () => {
  const doc = await openDoc();
  const output = tempPath('never.zub');
  const cases = [
    ['convertFileToZub', { in_filename: tempPath('missing.pdf'), output_filename: output, options: '0' }, 'missing.pdf": No such file or directory'],
    ['convertToZub', { in_pdfdoc: doc, output_filename: '', options: '0' }, 'The file path is empty'],
    ['convertToZub', { in_pdfdoc: doc, output_filename: output, options: doc }, 'The handle is a PDFDoc where a Obj is needed'],
    ['convertFileToZubWithBuffer', { in_filename: arrayBuffer(Buffer.from('not a pdf')), in_filename_extension: '.pdf', options: '0' }, 'no objects found'],
    ['convertFileToZubWithBuffer', { in_filename: arrayBuffer(DOCUMENT), in_filename_extension: '/../x', options: '0' }, 'must not hold a path separator'],
  ];
  for (const [action, data, message] of cases) await fails(action, data, message);
  assert.equal(fs.existsSync(output), false);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
