// Images through postMessage: image files opened as documents, image commands and filters over pixels, with the
// saved files drawn by pdftoppm and listed by pdfimages, and PNG files written and read here by hand.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const fixtures = require('./fixtures');

const { addon, call, fails } = connect();
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'images-'));
test.after(() => {
  addon.shutdown();
  fs.rmSync(dir, { recursive: true });
});

const bufferOf = (bytes) => new Uint8Array(bytes).buffer;
const bytesOf = (arrayBuffer) => Buffer.from(new Uint8Array(arrayBuffer));

/** All the bytes that `filter` gives, read through a filter reader; the filter and the reader are destroyed. */
async function readFilter(filter) {
  const reader = await call('filterReaderCreate', { filter });
  const bytes = bytesOf(await call('FilterReader.readAllIntoBuffer', { reader }));
  await call('FilterReader.destroy', { auto_dealloc_obj: reader });
  await call('Filter.destroy', { auto_dealloc_obj: filter });
  return bytes;
}

// ---- PNG files, by hand.

const { pngOf, PNG_SIGNATURE: kSignature, PNG_COLOUR_TYPES: kColourType } = fixtures;

/** {width, height, channels, samples} of an 8-bit PNG without a palette, its row filters undone. */
function readPng(file) {
  assert.deepEqual(file.subarray(0, 8), kSignature);
  let at = 8;
  let header;
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') header = body;
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const width = header.readUInt32BE(0);
  const height = header.readUInt32BE(4);
  assert.equal(header[8], 8);
  const channels = Object.entries(kColourType).find(([, t]) => t === header[9])[0] * 1;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const samples = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? samples[y * stride + x - channels] : 0;
      const b = y > 0 ? samples[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? samples[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const paeth =
        Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      samples[y * stride + x] = (value + predicted) & 255;
    }
  }
  return { width, height, channels, samples };
}

/** Eight colours of a 4 x 2 image, and an alpha for each. */
const colours = [
  [255, 0, 0],
  [0, 255, 0],
  [0, 0, 255],
  [255, 255, 0],
  [0, 255, 255],
  [255, 0, 255],
  [128, 64, 32],
  [10, 20, 30],
];
const alphas = [255, 128, 0, 64, 255, 200, 100, 30];
const rgb = Buffer.from(colours.flat());
const rgba = Buffer.from(colours.flatMap((c, i) => [...c, alphas[i]]));
const overWhite = (c, a) => c.map((v) => Math.round((v * a + 255 * (255 - a)) / 255));

// ---- Tools that read what was saved.

function run(program, args) {
  const result = spawnSync(program, args, { encoding: 'buffer', maxBuffer: 64 << 20 });
  assert.equal(result.status, 0, result.stderr.toString());
  return result.stdout;
}

/** The first page drawn by pdftoppm at one pixel a point: {width, height, at(x, y)}. */
function drawn(file) {
  const ppm = run('pdftoppm', ['-r', '72', '-singlefile', file]);
  const [, width, height, max] = ppm.toString('latin1', 0, 40).match(/^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/);
  const start = ppm.toString('latin1', 0, 40).match(/^P6\s+\d+\s+\d+\s+\d+\s/)[0].length;
  assert.equal(max, '255');
  const at = (x, y) => [...ppm.subarray(start + (y * width + x) * 3, start + (y * width + x) * 3 + 3)];
  return { width: Number(width), height: Number(height), at };
}

/** The rows of `pdfimages -list`, each split into its columns. */
function listed(file) {
  const lines = run('pdfimages', ['-list', file]).toString().trim().split('\n').slice(2);
  return lines.map((line) => line.trim().split(/\s+/));
}

/** A JPEG of one flat colour, as pdftoppm writes one. */
function flatJpeg(colour) {
  const pdf = path.join(dir, 'flat.pdf');
  const content = `${colour.map((v) => v / 255).join(' ')} rg 0 0 16 16 re f`;
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 16 16] /Contents 4 0 R >>',
    `<< /Length ${content.length} >>\nstream\n${content}\nendstream`,
  ];
  let text = '%PDF-1.7\n';
  const offsets = objects.map((body, i) => {
    const offset = text.length;
    text += `${i + 1} 0 obj\n${body}\nendobj\n`;
    return offset;
  });
  const xref = text.length;
  text += `xref\n0 5\n0000000000 65535 f \n${offsets.map((o) => `${String(o).padStart(10, '0')} 00000 n \n`).join('')}`;
  text += `trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  fs.writeFileSync(pdf, text, 'latin1');
  return run('pdftoppm', ['-r', '72', '-jpeg', '-jpegopt', 'quality=95', '-singlefile', pdf]);
}

async function openImage(file, more = {}) {
  const opened = await call('NewDoc', { value: bufferOf(file), extension: 'png', ...more });
  return opened;
}

async function savedOf(docId, name) {
  const file = path.join(dir, name);
  await call('SaveDoc', { docId, filePath: file });
  return file;
}

// ---- Image files as documents.

test('"NewDoc" makes a PNG a page that shows it, its alpha as a soft mask', async () => {
  const { docId, pageDimensions } = await openImage(pngOf(4, 2, 4, rgba), { pageSizes: [{ width: 40, height: 20 }] });
  assert.equal(Object.keys(pageDimensions).length, 1);
  assert.equal(pageDimensions['1'].width, 40);
  assert.equal(pageDimensions['1'].height, 20);
  const file = await savedOf(docId, 'png.pdf');
  const page = drawn(file);
  assert.equal(page.width, 40);
  colours.forEach((c, i) => {
    const got = page.at(5 + 10 * (i % 4), 5 + 10 * Math.floor(i / 4));
    const want = overWhite(c, alphas[i]);
    got.forEach((v, k) => assert.ok(Math.abs(v - want[k]) <= 1, `pixel ${i}: ${got} for ${want}`));
  });
  const rows = listed(file);
  assert.deepEqual(
    rows.map((r) => [r[2], r[3], r[4], r[5]]),
    [
      ['image', '4', '2', 'rgb'],
      ['smask', '4', '2', 'gray'],
    ],
  );
  await call('DeleteDocument', { docId });
});

test('"NewDoc" keeps a JPEG file as it is, under DCTDecode', async () => {
  const jpeg = flatJpeg([200, 40, 90]);
  const source = path.join(dir, 'flat.jpg');
  fs.writeFileSync(source, jpeg);
  const { docId, pageDimensions } = await call('NewDoc', { value: source, extension: '.JPG' });
  assert.equal(pageDimensions['1'].width, 612);
  assert.equal(pageDimensions['1'].height, 612);
  const file = await savedOf(docId, 'jpeg.pdf');
  const [row] = listed(file);
  assert.deepEqual([row[2], row[3], row[4], row[5], row[8]], ['image', '16', '16', 'rgb', 'jpeg']);
  const middle = drawn(file).at(306, 306);
  [200, 40, 90].forEach((v, k) => assert.ok(Math.abs(middle[k] - v) <= 4, `${middle}`));
  // The stream holds the file's own bytes.
  const doc = await call('GetPDFDoc', { docId });
  const pages = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const dict = await call('Page.getSDFObj', { page: pages });
  const resources = await call('Obj.findObj', { o: dict, key: 'Resources' });
  const xobjects = await call('Obj.findObj', { o: resources, key: 'XObject' });
  const image = await call('imageCreateFromObj', { image_xobject: await call('Obj.findObj', { o: xobjects, key: 'Im0' }) });
  const out = path.join(dir, 'again.jpg');
  assert.equal(await call('Image.export', { img: image, filename: out }), 1);
  assert.deepEqual(fs.readFileSync(out), jpeg);
  await call('DeleteDocument', { docId });
});

test('the page of an image takes its size from pageSizes, defaultPageSize or the image', async () => {
  const blank = (w, h) => pngOf(w, h, 1, Buffer.alloc(w * h, 128));
  const cases = [
    [blank(1000, 2000), {}, [396, 792]],
    [blank(2000, 1000), {}, [612, 306]],
    [blank(612, 792), {}, [612, 792]],
    [blank(10, 10), { pageSizes: [{ width: 300.7, height: 400 }] }, [300, 400]],
    [blank(10, 10), { pageSizes: [], defaultPageSize: { width: 200, height: 100 } }, [200, 100]],
    [blank(10, 20), { pageSizes: [] }, [396, 792]],
    [blank(10, 20), { pageSizes: 'none', extension: 'PNG' }, [396, 792]],
    [blank(10, 20), { extension: '' }, [396, 792]],
  ];
  for (const [file, more, [width, height]] of cases) {
    const { docId, pageDimensions } = await openImage(file, more);
    assert.deepEqual([pageDimensions['1'].width, pageDimensions['1'].height], [width, height], JSON.stringify(more));
    await call('DeleteDocument', { docId });
  }
});

test('"NewDoc" refuses an image file that is garbage, and opens nothing', async () => {
  const cut = pngOf(4, 2, 3, rgb).subarray(0, 40);
  assert.match((await fails('NewDoc', { value: bufferOf(cut), extension: 'png' })).message, /PNG file cannot be read/);
  const text = Buffer.from('no image at all');
  assert.match((await fails('NewDoc', { value: bufferOf(text), extension: 'tif' })).message, /not an image file/);
  assert.match(
    (await fails('NewDoc', { value: path.join(dir, 'missing.png'), extension: 'png' })).message,
    /cannot be opened/,
  );
  assert.match((await fails('NewDoc', { value: 7, extension: 'png' })).message, /Invalid data type/);
});

// ---- Image commands.

test('an image put into a document is read back, and exported as the PNG it came from', async () => {
  const doc = await call('pdfDocCreate');
  for (const [channels, samples] of [
    [3, rgb],
    [4, rgba],
  ]) {
    const img = await call('imageCreateFromMemory2', { doc, buf: bufferOf(pngOf(4, 2, channels, samples)), encoder_hints: '0' });
    assert.equal(await call('Image.getImageWidth', { img }), 4);
    assert.equal(await call('Image.getImageHeight', { img }), 2);
    assert.equal(await call('Image.getBitsPerComponent', { img }), 8);
    assert.equal(await call('Image.getComponentNum', { img }), 3);
    assert.equal(await call('Image.isImageMask', { img }), false);
    assert.equal(await call('Image.isValid', { img }), true);
    assert.equal(await call('Image.getImageDataSize', { img }), 24);
    assert.equal((await call('Image.getSoftMask', { img })) !== '0', channels === 4);
    assert.equal(await call('Image.getImageRenderingIntent', { img }), 1);

    const file = path.join(dir, `out-${channels}.png`);
    assert.equal(await call('Image.exportAsPng', { img, filename: file }), undefined);
    const png = readPng(fs.readFileSync(file));
    assert.deepEqual([png.width, png.height, png.channels], [4, 2, channels]);
    assert.deepEqual(png.samples, samples);
    assert.equal(await call('Image.export', { img, filename: path.join(dir, 'any') }), 0);
    assert.deepEqual(fs.readFileSync(path.join(dir, 'any')), fs.readFileSync(file));

    // The same through a writer.
    const sink = await call('filterCreateMemoryFilter', { buf_sz: 0, is_input: false });
    const writer = await call('filterWriterCreate', { filter: sink });
    assert.equal(await call('Image.exportAsPngFromStream', { img, writer }), undefined);
    await call('Filter.memoryFilterSetAsInputFilter', { filter: sink });
    const reader = await call('filterReaderCreate', { filter: sink });
    assert.deepEqual(bytesOf(await call('FilterReader.readAllIntoBuffer', { reader })), fs.readFileSync(file));
    await call('FilterReader.destroy', { auto_dealloc_obj: reader });
    await call('FilterWriter.destroy', { auto_dealloc_obj: writer });
    await call('Filter.destroy', { auto_dealloc_obj: sink });
  }
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('filters give the pixels as packed RGB and RGBA', async () => {
  const doc = await call('pdfDocCreate');
  const img = await call('imageCreateFromMemory2', { doc, buf: bufferOf(pngOf(4, 2, 4, rgba)), encoder_hints: '0' });
  assert.deepEqual(await readFilter(await call('filterCreateImage2RGB', { img })), rgb);
  assert.deepEqual(await readFilter(await call('filterCreateImage2RGBA', { img, premultiply: false })), rgba);
  const obj = await call('Image.getSDFObj', { img });
  assert.deepEqual(await readFilter(await call('filterCreateImage2RGBFromObj', { obj })), rgb);
  const premultiplied = await readFilter(await call('filterCreateImage2RGBAFromObj', { obj, premultiply: true }));
  assert.deepEqual([...premultiplied.subarray(4, 8)], [0, 128, 0, 128]);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('masks of raw samples are checked against their size and cut the image', async () => {
  const doc = await call('pdfDocCreate');
  const img = await call('imageCreateFromMemory2', { doc, buf: bufferOf(pngOf(4, 2, 3, rgb)), encoder_hints: '0' });
  const stencil = bufferOf([0b00111111, 0b00111111]);
  const mask = await call('imageCreateImageMask', { doc, buf: stencil, width: 4, height: 2, encoder_hints: '0' });
  assert.equal(await call('Image.isImageMask', { img: mask }), true);
  assert.equal(await call('Image.setMask', { img, image_mask: mask }), undefined);
  assert.equal(await call('Image.getMask', { img }), await call('Image.getSDFObj', { img: mask }));
  const soft = await call('imageCreateSoftMask', { doc, buf: bufferOf([255, 0, 128, 64, 1, 2, 3, 4]), width: 4, height: 2, bpc: 8, encoder_hints: '0' });
  const stencilled = await call('filterCreateImage2RGBA', { img, premultiply: false });
  const stencilReader = await call('filterReaderCreate', { filter: stencilled });
  const cut = bytesOf(await call('FilterReader.readAllIntoBuffer', { reader: stencilReader }));
  assert.deepEqual([0, 1, 2, 3, 4, 5, 6, 7].map((i) => cut[i * 4 + 3]), [255, 255, 0, 0, 255, 255, 0, 0]);
  await call('FilterReader.destroy', { auto_dealloc_obj: stencilReader });
  await call('Filter.destroy', { auto_dealloc_obj: stencilled });
  assert.equal(await call('Image.setSoftMask', { img, soft_mask: soft }), undefined);
  const rgbaOut = await call('filterCreateImage2RGBA', { img, premultiply: false });
  const reader = await call('filterReaderCreate', { filter: rgbaOut });
  const pixels = bytesOf(await call('FilterReader.readAllIntoBuffer', { reader }));
  // A soft mask takes the place of the stencil, as ISO 32000 says.
  assert.deepEqual([0, 1, 2, 3, 4, 5, 6, 7].map((i) => pixels[i * 4 + 3]), [255, 0, 128, 64, 1, 2, 3, 4]);
  await call('FilterReader.destroy', { auto_dealloc_obj: reader });
  await call('Filter.destroy', { auto_dealloc_obj: rgbaOut });

  assert.match(
    (await fails('imageCreateImageMask', { doc, buf: bufferOf([0]), width: 4, height: 2, encoder_hints: '0' })).message,
    /hold 1 bytes.*need 2/,
  );
  assert.match(
    (await fails('imageCreateSoftMask', { doc, buf: bufferOf([0, 0]), width: 2, height: 1, bpc: 3, encoder_hints: '0' })).message,
    /1, 2, 4, 8 or 16/,
  );
  assert.match((await fails('Image.setSoftMask', { img, soft_mask: img })).message, /itself/);
  assert.match((await fails('imageCreateImageMask', { doc, width: 4, height: 2, encoder_hints: '0' })).message, /"buf"/);
  assert.match((await fails('imageCreateImageMask', { doc, buf: stencil, width: 'wide', height: 2, encoder_hints: '0' })).message, /"width"/);
  assert.match((await fails('Image.copy', { img })).message, /"c"/);
  const copy = await call('Image.copy', { c: img });
  assert.notEqual(copy, img);
  assert.equal(await call('Image.getSDFObj', { img: copy }), await call('Image.getSDFObj', { img }));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  assert.match((await fails('Image.getImageWidth', { img })).message, /Image/);
});

test('an image exported as TIFF is a TIFF, and one read from a stream is read to its end', async () => {
  const doc = await call('pdfDocCreate');
  const source = await call('filterCreateFromMemory', { buf: bufferOf(pngOf(4, 2, 3, rgb)) });
  const img = await call('imageCreateFromStream2', { doc, no_own_image_data: source, encoder_hints: '0' });
  // The stream went to the library.
  assert.match((await fails('Filter.destroy', { auto_dealloc_obj: source })).message, /Filter/);
  const file = path.join(dir, 'out.tif');
  assert.equal(await call('Image.exportAsTiff', { img, filename: file }), undefined);
  assert.deepEqual([...fs.readFileSync(file).subarray(0, 4)], [0x49, 0x49, 42, 0]);
  // The TIFF goes back in and gives the same pixels.
  const again = await call('imageCreateFromFile', { doc, filename: file, encoder_hints: '0' });
  const out = await call('filterCreateImage2RGB', { img: again });
  const reader = await call('filterReaderCreate', { filter: out });
  assert.deepEqual(bytesOf(await call('FilterReader.readAllIntoBuffer', { reader })), rgb);
  await call('FilterReader.destroy', { auto_dealloc_obj: reader });
  await call('Filter.destroy', { auto_dealloc_obj: out });
  assert.match((await fails('Image.exportAsTiff', { img, filename: path.join(dir, 'no', 'such', 'x.tif') })).message, /^Cannot write beside .*x\.tif: No such file or directory/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('images of samples in a given space, and data stored as it is, are checked and saved as given', async () => {
  const doc = await call('pdfDocCreate');
  // Two colours, dark red and dark green, indexed by one bit a pixel (the text of a message is UTF-8, so ASCII).
  const table = await call('SDFDoc.createIndirectArray', { doc });
  await call('Obj.pushBackName', { o: table, name: 'Indexed' });
  await call('Obj.pushBackName', { o: table, name: 'DeviceRGB' });
  await call('Obj.pushBackNumber', { o: table, value: 1 });
  await call('Obj.pushBackString', { o: table, value: '\x7f\x01\x01\x01\x7f\x01' });
  const indexed = await call('colorSpaceCreate', { color_space: table });
  const args = { doc, width: 4, height: 1, bpc: 1, color_space: indexed, encoder_hints: '0' };
  const img = await call('imageCreateFromMemory', { ...args, buf: bufferOf([0b01010000]) });
  assert.deepEqual([...(await readFilter(await call('filterCreateImage2RGB', { img })))], [127, 1, 1, 1, 127, 1, 127, 1, 1, 1, 127, 1]);
  const space = await call('Image.getImageColorSpace', { img });
  assert.equal(await call('ColorSpace.getType', { cs: space }), 7);
  await call('ColorSpace.destroy', { auto_dealloc_obj: space });
  const rgbSpace = await call('colorSpaceCreateDeviceRGB');
  const rgbArgs = { doc, width: 4, height: 2, bpc: 8, color_space: rgbSpace };
  const direct = await call('imageCreateDirectFromMemory', { ...rgbArgs, buf: bufferOf(zlib.deflateSync(rgb)), input_format: 4 });
  assert.deepEqual(await readFilter(await call('Image.getImageData', { img: direct })), rgb);
  const hex = await call('imageCreateDirectFromMemory', { ...rgbArgs, buf: bufferOf(Buffer.from(`${rgb.toString('hex')}>`)), input_format: 1 });
  assert.deepEqual(await readFilter(await call('filterCreateImage2RGB', { img: hex })), rgb);

  const refusals = [
    [{ ...args, buf: bufferOf([0, 0]) }, /hold 2 bytes.*need 1/],
    [{ ...args, bpc: 16, buf: bufferOf([0]) }, /at most 8 bits/],
    [{ ...args, bpc: 3, buf: bufferOf([0]) }, /1, 2, 4, 8 or 16/],
    [{ ...args, color_space: await call('colorSpaceCreatePattern'), buf: bufferOf([0]) }, /pattern space/],
  ];
  for (const [data, message] of refusals) assert.match((await fails('imageCreateFromMemory', data)).message, message);
  const short = bufferOf(zlib.deflateSync(rgb.subarray(0, 20)));
  assert.match((await fails('imageCreateDirectFromMemory', { ...rgbArgs, buf: short, input_format: 4 })).message, /hold 20 bytes.*need 24/);
  assert.match((await fails('imageCreateDirectFromMemory', { ...rgbArgs, buf: short, input_format: 7 })).message, /Unknown image input format 7/);
  const other = await call('pdfDocCreate');
  assert.match((await fails('imageCreateFromMemory', { ...args, doc: other, buf: bufferOf([0]) })).message, /another document/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: other });

  // Saved, the images are what pdfimages and qpdf say: an indexed 1-bit image, and the Flate data as it was given.
  const page = await call('PDFDoc.pageCreate', { doc, media_box: { x1: 0, y1: 0, x2: 40, y2: 20, mp_rect: '0' } });
  const builder = await call('elementBuilderCreate');
  const w = await call('elementWriterCreate');
  await call('ElementWriter.beginOnPage', { w, page, placement: 1, page_coord_sys: false, compress: true, resources: '0' });
  await call('ElementWriter.writeElement', { w, element: await call('ElementBuilder.createImageScaled', { b: builder, img, x: 0, y: 0, hscale: 20, vscale: 20 }) });
  await call('ElementWriter.writeElement', { w, element: await call('ElementBuilder.createImageScaled', { b: builder, img: direct, x: 20, y: 0, hscale: 20, vscale: 20 }) });
  await call('ElementWriter.end', { w });
  await call('PDFDoc.pagePushBack', { doc, page });
  const file = path.join(dir, 'spaces.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  const rows = listed(file);
  assert.deepEqual(rows.map((row) => [row[3], row[4], row[5], row[6], row[7]]), [['4', '1', 'index', '1', '1'], ['4', '2', 'rgb', '3', '8']]);
  const given = path.join(dir, 'given.bin');
  const number = (await call('Obj.getObjNum', { o: await call('Image.getSDFObj', { img: direct }) }));
  fs.writeFileSync(given, run('qpdf', [file, `--show-object=${number}`, '--raw-stream-data']));
  assert.deepEqual(fs.readFileSync(given), zlib.deflateSync(rgb));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('an inline image gives its samples and pixels as an image object does', async () => {
  // Four RGB pixels under ASCIIHex, inline, in a named colour space of the page.
  const content = 'q 40 0 0 10 0 0 cm BI /W 4 /H 1 /BPC 8 /CS /Space /F /AHx ID ff000000ff000000ffffffff> EI Q';
  const bytes = Buffer.from(
    fixtures.pagesPdf([{ content }]).toString('latin1').replace('/Contents 4 0 R', '/Contents 4 0 R /Resources << /ColorSpace << /Space /DeviceRGB >> >>'),
    'latin1',
  );
  const doc = await call('pdfDocCreateFromBuffer', { buf: bufferOf(bytes) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const reader = await call('elementReaderCreate');
  await call('ElementReader.beginOnPage', { r: reader, page, ctx: '0' });
  let element;
  while ((element = await call('ElementReader.next', { r: reader })) !== '0') {
    if ((await call('Element.getType', { e: element })) === 7) break;
  }
  assert.notEqual(element, '0');
  const read = async (filter) => {
    const r = await call('filterReaderCreate', { filter });
    const out = bytesOf(await call('FilterReader.readAllIntoBuffer', { reader: r }));
    await call('FilterReader.destroy', { auto_dealloc_obj: r });
    await call('Filter.destroy', { auto_dealloc_obj: filter });
    return out;
  };
  const pixels = Buffer.from('ff000000ff000000ffffffff', 'hex');
  assert.equal(await call('Element.getImageDataSize', { e: element }), 12);
  assert.deepEqual(await readFilter(await call('Element.getImageData', { e: element })), pixels);
  assert.deepEqual(await readFilter(await call('filterCreateImage2RGBFromElement', { elem: element })), pixels);
  const rgba = await readFilter(await call('filterCreateImage2RGBAFromElement', { elem: element, premultiply: false }));
  assert.deepEqual([...rgba.subarray(0, 8)], [255, 0, 0, 255, 0, 255, 0, 255]);
  await call('ElementReader.end', { r: reader });
  await call('ElementReader.destroy', { auto_dealloc_obj: reader });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a JPEG 2000 image that leaves its space and depth to its data has them from the data, as pdfimages reads it', async () => {
  // An 8 x 8 red JP2 file, its colour specification sRGB and 8 bits a component; the dictionary names neither.
  const jp2 = Buffer.from('AAAADGpQICANCocKAAAAFGZ0eXBqcDIgAAAAAGpwMiAAAAAtanAyaAAAABZpaGRyAAAACAAAAAgAAwcHAAAAAAAPY29scgEAAAAAABAAAA' +
    'ChanAyY/9P/1EALwAAAAAACAAAAAgAAAAAAAAAAAAAAAgAAAAIAAAAAAAAAAAAAwcBAQcBAQcBAf9SAAwAAAABAAEEBAAB/1wAB0BASEhQ/2QAJQABQ3Jl' +
    'YXRlZCBieSBPcGVuSlBFRyB2ZXJzaW9uIDIuNS4w/5AACgAAAAAAJgAB/5PPtBAUAFyv34AgEVBJn9+AIBFQSZ+AgID/2Q==', 'base64');
  const bytes = fixtures.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << /Im 5 0 R >> >> >>',
    fixtures.stream('', 'q 80 0 0 80 10 10 cm /Im Do Q'),
    fixtures.stream('/Type /XObject /Subtype /Image /Width 8 /Height 8 /Filter /JPXDecode', jp2.toString('latin1')),
  ]);
  const listed = spawnSync('pdfimages', ['-list', fixtures.writeTemp(bytes)], { encoding: 'utf8' }).stdout.split('\n')[2].trim().split(/\s+/);
  assert.deepEqual(listed.slice(5, 8), ['rgb', '3', '8'], 'pdfimages: colour, components, bits');

  const doc = await call('pdfDocCreateFromBuffer', { buf: fixtures.arrayBuffer(bytes) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const image = await call('imageCreateFromObj', { image_xobject: await call('SDFDoc.getObj', { doc, obj_num: 5 }) });
  const space = await call('Image.getImageColorSpace', { img: image });
  assert.deepEqual([await call('Image.getComponentNum', { img: image }), await call('Image.getBitsPerComponent', { img: image }),
    await call('ColorSpace.getType', { cs: space })], [3, 8, 1]);
  const r = await call('elementReaderCreate');
  await call('ElementReader.beginOnPage', { r, page, ctx: '0' });
  const e = await call('ElementReader.next', { r });
  assert.equal(await call('Element.getType', { e }), 6, 'an image XObject');
  const elementSpace = await call('Element.getImageColorSpace', { e });
  assert.deepEqual([await call('Element.getComponentNum', { e }), await call('Element.getBitsPerComponent', { e }),
    await call('ColorSpace.getType', { cs: elementSpace })], [3, 8, 1]);
  await call('ElementReader.destroy', { auto_dealloc_obj: r });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
