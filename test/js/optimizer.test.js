// The optimizer through postMessage: images placed smaller than they are stored get fewer pixels, codings change
// as asked, fonts are embedded, and the saved file is smaller and draws the same, as poppler sees it.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const zlib = require('node:zlib');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pdfFile, stream, arrayBuffer, tempPath } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const JPEG = 2;
const CCITT_G4 = 3;
const AVERAGE = 1;

/** 300 x 300 RGB pixels of smooth colour, Flate-coded. */
function colourImage() {
  const pixels = Buffer.alloc(300 * 300 * 3);
  for (let y = 0; y < 300; y++) {
    for (let x = 0; x < 300; x++) pixels.set([x * 255 / 299, y * 255 / 299, 128 + 127 * Math.sin(x / 40)], (y * 300 + x) * 3);
  }
  return zlib.deflateSync(pixels).toString('latin1');
}

/** A `size` square bilevel image, one bit a pixel, zero black, as `black(x, y)` says. */
function monoImage(size, black) {
  const stride = size / 8;
  const rows = Buffer.alloc(stride * size, 0xff);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) if (black(x, y)) rows[y * stride + (x >> 3)] &= ~(0x80 >> (x & 7));
  }
  return rows.toString('latin1');
}

const image = (dict, data) => stream(`/Type /XObject /Subtype /Image ${dict}`, data);
const checks = (x, y) => ((x >> 5) + (y >> 5)) % 2 === 0;

/**
 * Page 1 shows the colour image (7) an inch wide, 300 dpi, and the checked mono image (8) two inches wide, 200 dpi;
 * page 2 shows the colour image two inches wide, 150 dpi, with Helvetica (not embedded). Object 9 is an image
 * nothing uses.
 */
function source() {
  const resources = '/Resources << /XObject << /C 7 0 R /M 8 0 R >> /Font << /F 6 0 R >> >>';
  return pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>',
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R ${resources} >>`,
    stream('', 'q 72 0 0 72 10 100 cm /C Do Q q 144 0 0 144 120 20 cm /M Do Q'),
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 10 0 R ${resources} >>`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>',
    image('/Width 300 /Height 300 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode', colourImage()),
    image('/Width 400 /Height 400 /ColorSpace /DeviceGray /BitsPerComponent 1', monoImage(400, checks)),
    image('/Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8', 'x'.repeat(64)),
    stream('', 'q 144 0 0 144 10 20 cm /C Do Q BT /F 24 Tf 170 80 Td (Hello) Tj ET'),
  ]);
}

const none = () => ({ color_image_settings: {}, grayscale_image_settings: {}, mono_image_settings: {}, text_settings: {} });

async function optimized(settings) {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(source()) });
  await call('optimizerOptimize', { doc, ...settings });
  const file = tempPath('optimized.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  return file;
}

/** pdfimages -list rows by object number: {width, height, enc}. */
function images(file) {
  const rows = spawnSync('pdfimages', ['-list', file], { encoding: 'utf8' }).stdout.trim().split('\n').slice(2);
  const byObject = {};
  for (const row of rows) {
    const f = row.trim().split(/\s+/);
    byObject[f[10]] = { width: Number(f[3]), height: Number(f[4]), enc: f[8] };
  }
  return byObject;
}

function gray(file, page) {
  const out = spawnSync('pdftoppm', ['-f', `${page}`, '-l', `${page}`, '-r', '36', '-gray', file]).stdout;
  const header = /^P5\s(\d+)\s(\d+)\s255\s/.exec(out.toString('latin1', 0, 32));
  return out.subarray(header[0].length);
}

/** The mean difference of two drawings of a page, in levels of 255. */
function difference(a, b, page) {
  const [x, y] = [gray(a, page), gray(b, page)];
  let sum = 0;
  for (let i = 0; i < x.length; i++) sum += Math.abs(x[i] - y[i]);
  return sum / x.length;
}

test('settings left out change no image', async () => {
  const original = tempPath('source.pdf');
  require('node:fs').writeFileSync(original, source());
  const file = await optimized(none());
  assert.deepEqual(images(file), images(original));
  assert.equal(difference(original, file, 1), 0);
  assert.match(spawnSync('pdffonts', [file], { encoding: 'utf8' }).stdout, /Helvetica\s+Type 1\s+WinAnsi\s+no/);
});

test('images are resampled by their largest placement and coded again; the file is smaller and looks the same', async () => {
  const original = tempPath('source.pdf');
  require('node:fs').writeFileSync(original, source());
  const colour = { m_compression_mode: JPEG, m_downsample_mode: AVERAGE, m_quality: 80, m_max_dpi: 100, m_resample_dpi: 75 };
  const file = await optimized({
    color_image_settings: colour,
    grayscale_image_settings: {},
    mono_image_settings: { m_compression_mode: CCITT_G4 },
    text_settings: { m_embed_fonts: true, m_subset_fonts: true },
    remove_custom: true,
  });
  const listed = images(file);
  // Placed at 150 dpi at most, so 75 dpi keeps half the pixels.
  assert.deepEqual(listed['7'], { width: 150, height: 150, enc: 'jpeg' });
  assert.deepEqual(listed['8'], { width: 400, height: 400, enc: 'ccitt' });
  assert.equal(Object.keys(listed).length, 2, 'the unused image is gone');
  assert.ok(require('node:fs').statSync(file).size < source().length / 2);
  assert.equal(spawnSync('qpdf', ['--check', file]).status, 0);
  assert.match(spawnSync('pdffonts', [file], { encoding: 'utf8' }).stdout, /Helvetica\s+Type 1C\s+WinAnsi\s+yes/);
  for (const page of [1, 2]) assert.ok(difference(original, file, page) < 2, `page ${page}`);
  // The checks survive the Group 4 coding exactly.
  const mono = spawnSync('pdftoppm', ['-f', '1', '-l', '1', '-r', '200', '-x', '334', '-y', '101', '-W', '398', '-H', '398', '-mono', file]).stdout;
  const before = spawnSync('pdftoppm', ['-f', '1', '-l', '1', '-r', '200', '-x', '334', '-y', '101', '-W', '398', '-H', '398', '-mono', original]).stdout;
  assert.ok(mono.equals(before));
});

test('the monochrome threshold decides which resampled pixels turn black', async () => {
  // One pixel of four black: a quarter of what each new pixel covers.
  const sparse = (threshold) => ({
    ...none(),
    mono_image_settings: { m_compression_mode: 1, m_downsample_mode: AVERAGE, m_max_pixels: 200 * 200, m_jbig2_threshold: threshold },
  });
  const base = source().toString('latin1').replace(monoImage(400, checks), monoImage(400, (x, y) => x % 2 === 0 && y % 2 === 0));
  const run = async (threshold) => {
    const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(Buffer.from(base, 'latin1')) });
    await call('optimizerOptimize', { doc, ...sparse(threshold) });
    const file = tempPath('mono.pdf');
    await call('PDFDoc.save', { doc, path: file, flags: 0 });
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
    assert.equal(images(file)['8'].width, 200);
    const out = spawnSync('pdftoppm', ['-f', '1', '-l', '1', '-r', '100', '-x', '168', '-y', '51', '-W', '198', '-H', '198', '-gray', file]).stdout;
    return out.subarray(out.length - 198 * 198).reduce((a, v) => a + v, 0) / (198 * 198);
  };
  // 85 reaches the library as 8.5: black above 15 %, so a quarter is black; 10, as 1, asks for 90 %.
  assert.ok((await run(85)) < 30);
  assert.ok((await run(10)) > 225);
});

test('bad settings are refused before anything changes', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(source()) });
  for (const [settings, message] of [
    [{ mono_image_settings: { m_compression_mode: JPEG } }, /compression mode 2 for monochrome/],
    [{ color_image_settings: { m_compression_mode: CCITT_G4 } }, /compression mode 3 for colour/],
    [{ grayscale_image_settings: { m_downsample_mode: 5 } }, /downsampling mode 5/],
    [{ color_image_settings: { m_quality: 101 } }, /quality/],
    [{ color_image_settings: { m_max_dpi: -1 } }, /resolutions/],
  ]) {
    assert.match((await fails('optimizerOptimize', { doc, ...none(), ...settings })).message, message);
  }
  assert.match((await fails('optimizerOptimize', { doc, ...none(), text_settings: undefined })).message, /text_settings/);
  assert.equal(await call('PDFDoc.isModified', { doc }), false);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
