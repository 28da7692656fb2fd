// PDFDraw and the rasterizer's options: sizes, files of several formats, separations with spot plates, colour
// post-processing, and the library's error reports.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { connect } = require('./helpers');
const f = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());
const reports = [];
addon.addEventListener('userCallback', ({ data }) => reports.push(data));

// Red and blue quarters, and a spot ink over the middle.
const SPOT = f.pdfFile([
  '<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /ColorSpace << /Gold [/Separation /Gold /DeviceCMYK 5 0 R] >> >> /Contents 4 0 R >>',
  f.stream('', `${f.QUARTERS} /Gold cs 1 scn 90 40 20 20 re f`),
  '<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.2 1 0.1] /N 1 >>',
]);

let doc, page;
test.before(async () => {
  await call('LoadRes', {});
  doc = await call('GetPDFDoc', { docId: (await call('NewDoc', { value: f.arrayBuffer(SPOT) })).docId });
  page = await call('PDFDoc.getPage', { doc, page_number: 1 });
});

test('bitmaps take the resolution, or a size that keeps the aspect without padding, in the pixel format asked', async () => {
  const d = await call('pdfDrawCreate', { dpi: 144 });
  const big = await call('PDFDraw.getBitmap', { d, page, pix_fmt: 2, demult: false });
  assert.deepEqual([big.width, big.height, big.stride, big.buf.byteLength], [400, 200, 1600, 320000]);
  assert.deepEqual(Array.from(new Uint8Array(big.buf, 4 * (50 * 400 + 100), 4)), [255, 0, 0, 255]);
  await call('PDFDraw.setImageSize', { d, width: 100, height: 100, preserve_aspect_ratio: true });
  const fit = await call('PDFDraw.getBitmap', { d, page, pix_fmt: 4 });
  assert.deepEqual([fit.width, fit.height, fit.stride], [100, 50, 100]);
  assert.match((await fails('PDFDraw.getBitmap', { d, page, pix_fmt: 9 })).message, /Unknown pixel format/);
});

test('resolution, rotation, flip, clip, paper colour and transparency each change the bitmap as poppler\'s drawing says', async () => {
  // Red and blue quarters on white paper, 200 x 100 points.
  const quarters = f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>',
    f.stream('', f.QUARTERS),
  ]);
  const plain = await call('PDFDoc.getPage', { doc: await call('pdfDocCreateFromBuffer', { buf: f.arrayBuffer(quarters) }), page_number: 1 });
  const RGBA = 2;
  /** Poppler's drawing at `dpi`, as [x, y] => [r, g, b]. */
  const poppler = (dpi) => {
    const canvas = f.popplerCanvas(quarters, dpi / 72);
    return { width: canvas.width, height: canvas.height, at: (x, y) => [...canvas.rgb.subarray(3 * (y * canvas.width + x), 3 * (y * canvas.width + x) + 3)] };
  };
  const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 40);
  /** The share of our pixels that are not what `expected` says of their place. */
  const apart = (bitmap, expected) => {
    let differing = 0;
    for (let y = 0; y < bitmap.height; y++) {
      for (let x = 0; x < bitmap.width; x++) {
        const ours = [...new Uint8Array(bitmap.buf, y * bitmap.stride + 4 * x, 4)];
        if (!near(ours, expected(x, y))) differing++;
      }
    }
    return differing / (bitmap.width * bitmap.height);
  };
  const white = [255, 255, 255];
  const at72 = poppler(72);
  const at36 = poppler(36);
  const cases = [
    ['the resolution', [['setDPI', { dpi: 36 }]], [100, 50], (x, y) => [...at36.at(x, y), 255]],
    ['a quarter turn clockwise', [['setRotate', { angle: 1 }]], [100, 200], (x, y) => [...at72.at(y, 99 - x), 255]],
    ['the y axis flipped', [['setFlipYAxis', { flip_y: true }]], [200, 100], (x, y) => [...at72.at(x, 99 - y), 255]],
    ['a clip to the lower left quarter and a half', [['setClipRect', { rect: { x1: 50, y1: 0, x2: 150, y2: 50, mp_rect: '0' } }]], [100, 50],
      (x, y) => [...at72.at(x + 50, y + 50), 255]],
    ['green paper', [['setDefaultPageColor', { r: 0, g: 255, b: 0 }]], [200, 100],
      (x, y) => (near(at72.at(x, y), white) ? [0, 255, 0, 255] : [...at72.at(x, y), 255])],
    ['transparent paper', [['setPageTransparent', { is_transparent: true }]], [200, 100],
      (x, y) => (near(at72.at(x, y), white) ? [0, 0, 0, 0] : [...at72.at(x, y), 255])],
  ];
  for (const [what, setters, size, expected] of cases) {
    const d = await call('pdfDrawCreate', { dpi: 72 });
    for (const [setter, data] of setters) await call(`PDFDraw.${setter}`, { d, ...data });
    const bitmap = await call('PDFDraw.getBitmap', { d, page: plain, pix_fmt: RGBA, demult: false });
    assert.deepEqual([bitmap.width, bitmap.height], size, what);
    assert.ok(apart(bitmap, expected) < 0.01, `${what}: ${(apart(bitmap, expected) * 100).toFixed(1)} % of the pixels differ`);
    await call('PDFDraw.destroy', { auto_dealloc_obj: d });
  }
});

test('thumbnails are the pages drawn small into /Thumb, and a visual difference is a page drawn in two colours', async () => {
  const { spawnSync } = require('node:child_process');
  const pageOf = (content) => f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>',
    f.stream('', content),
  ]);
  const docOf = (content) => call('pdfDocCreateFromBuffer', { buf: f.arrayBuffer(pageOf(content)) });
  const first = await docOf(f.QUARTERS);
  await call('PDFDoc.generateThumbnails', { doc: first, size: 50 });
  const page = await call('PDFDoc.getPage', { doc: first, page_number: 1 });
  assert.notEqual(await call('Page.getThumb', { page }), '0');
  const file = f.writeTemp(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc: first, flags: 0 })));
  const objects = JSON.parse(spawnSync('qpdf', ['--json', '--json-key=qpdf', file], { encoding: 'utf8' }).stdout).qpdf[1];
  const pageDict = Object.values(objects).find((o) => o.value?.['/Type'] === '/Page').value;
  const thumb = objects[`obj:${pageDict['/Thumb']}`].stream.dict;
  assert.deepEqual([thumb['/Width'], thumb['/Height'], thumb['/ColorSpace'], thumb['/BitsPerComponent']], [50, 25, '/DeviceRGB', 8]);
  const number = pageDict['/Thumb'].split(' ')[0];
  const samples = spawnSync('qpdf', [`--show-object=${number}`, '--filtered-stream-data', file]).stdout;
  assert.equal(samples.length, 50 * 25 * 3);
  const at = (x, y) => [...samples.subarray(3 * (y * 50 + x), 3 * (y * 50 + x) + 3)];
  assert.deepEqual([at(12, 6), at(37, 18), at(37, 6)], [[255, 0, 0], [0, 0, 255], [255, 255, 255]], 'red, blue and white where the page has them');

  // Left half inked in one, the middle in the other: red alone, dark together, blue alone.
  const left = await docOf('0 g 0 0 100 100 re f');
  const middle = await docOf('0 g 50 0 100 100 re f');
  const out = await call('pdfDocCreate');
  const pageOne = async (d) => call('PDFDoc.getPage', { doc: d, page_number: 1 });
  await call('PDFDoc.appendVisualDiff', { doc: out, p1: await pageOne(left), p2: await pageOne(middle), opts: '' });
  const canvas = f.popplerCanvas(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc: out, flags: 0 })));
  const px = (x, y) => [...canvas.rgb.subarray(3 * (y * canvas.width + x), 3 * (y * canvas.width + x) + 3)];
  assert.deepEqual([canvas.width, canvas.height], [200, 100]);
  const [onlyFirst, both, onlySecond, neither] = [px(25, 50), px(75, 50), px(125, 50), px(175, 50)];
  assert.ok(onlyFirst[0] > 200 && onlyFirst[2] < 100, `red where the first alone has ink: ${onlyFirst}`);
  assert.ok(onlySecond[2] > 200 && onlySecond[0] < 100, `blue where the second alone has ink: ${onlySecond}`);
  assert.ok(both.every((v) => v < 100), `dark where both have: ${both}`);
  assert.deepEqual(neither, [255, 255, 255]);
});

test('files and buffers are PNG, JPEG or TIFF in any case; others and unwritable paths are errors', async () => {
  const d = await call('pdfDrawCreate', { dpi: 72 });
  const magic = { png: '89504e47', JPEG: 'ffd8ffe0', Tiff: '49492a00' };
  for (const [format, head] of Object.entries(magic)) {
    const bytes = Buffer.from(await call('PDFDraw.exportBuffer', { d, page, format, encoder_params: '0' }));
    assert.equal(bytes.subarray(0, 4).toString('hex'), head, format);
  }
  const path = f.writeTemp(Buffer.alloc(0), 'page.png');
  await call('PDFDraw.export', { d, page, filename: path, format: null, encoder_params: '0' });
  assert.equal(fs.readFileSync(path).subarray(1, 4).toString(), 'PNG');
  assert.match((await fails('PDFDraw.exportBuffer', { d, page, format: 'GIF', encoder_params: '0' })).message, /Unknown image format/);
  assert.match((await fails('PDFDraw.export', { d, page, filename: '/nonexistent/dir/x.png', format: null, encoder_params: '0' })).message, /nonexistent/);
});

test('separations give the process plates and a plate for each spot ink', async () => {
  const d = await call('pdfDrawCreate', { dpi: 72 });
  const plates = await call('PDFDraw.getSeparationBitmaps', { d, page });
  assert.deepEqual(plates.map((p) => p.separation_name), ['Cyan', 'Magenta', 'Yellow', 'Black', 'Gold']);
  const gold = plates[4];
  assert.deepEqual([gold.c, gold.m, gold.y, gold.k, gold.data_size, gold.data.byteLength], [0, 51, 255, 26, 20000, 20000]);
  const ink = (plate, x, y) => new Uint8Array(plate.data)[y * 200 + x];
  assert.deepEqual([ink(gold, 100, 50), ink(gold, 10, 10)], [255, 0]);
  assert.equal(ink(plates[1], 50, 25), 255, 'red is full magenta');
  // Each pixel holds four inks at least while it is drawn: a size that a canvas could not have is refused at once.
  const r = await call('pdfRasterizerCreate', { type: 0 });
  const huge = await fails('PDFRasterizer.rasterizeSeparations', { r, page, width: 30000, height: 30000, mtx: null, clip: null });
  assert.match(huge.message, /smaller than 2 GiB/);
  const viewer = await call('GetCanvas', { docId: (await call('NewDoc', { value: f.arrayBuffer(SPOT) })).docId, pageIndex: 0, width: 200, height: 100, renderOptions: { overprintMode: 10 } });
  assert.deepEqual(viewer.pageBuf.map((s) => [s.name, s.color]).slice(3), [['Black', [0, 0, 0, 255]], ['Gold', [0, 51, 255, 26]]]);
});

test('the built-in rasterizer is the one type there is: it is read back, and any other is refused', async () => {
  const r = await call('pdfRasterizerCreate', { type: 0 });
  const d = await call('pdfDrawCreate', { dpi: 72 });
  await call('PDFRasterizer.setRasterizerType', { r, type: 0 });
  await call('PDFDraw.setRasterizerType', { d, type: 0 });
  for (const type of [1, -1]) {
    assert.match((await fails('pdfRasterizerCreate', { type })).message, /Unknown rasterizer type/);
    assert.match((await fails('PDFRasterizer.setRasterizerType', { r, type })).message, /Unknown rasterizer type/);
    assert.match((await fails('PDFDraw.setRasterizerType', { d, type })).message, /Unknown rasterizer type/);
  }
  assert.equal(await call('PDFRasterizer.getRasterizerType', { r }), 0);
  await call('PDFRasterizer.destroy', { auto_dealloc_obj: r });
  await call('PDFDraw.destroy', { auto_dealloc_obj: d });
});

test('colour post-processing acts on the pixels; damage reaches the error report', async () => {
  const r = await call('pdfRasterizerCreate', { type: 0 });
  const draw = async () => new Uint8Array(await call('PDFRasterizer.rasterize', { r, page, width: 200, height: 100, stride: 800,
    num_comps: 4, demult: false, device_mtx: { m_a: 1, m_b: 0, m_c: 0, m_d: -1, m_h: 0, m_v: 100 }, clip: null, scrl_clp_regions: null }));
  const at = (pixels, x, y) => Array.from(pixels.subarray(4 * (y * 200 + x), 4 * (y * 200 + x) + 4));
  assert.deepEqual(at(await draw(), 10, 90), [0, 0, 0, 0], 'nothing where the page draws nothing');
  await call('PDFRasterizer.setColorPostProcessMode', { r, mode: 1 });
  assert.equal(await call('PDFRasterizer.getColorPostProcessMode', { r }), 1);
  assert.deepEqual(at(await draw(), 50, 25), [255, 255, 0, 255], 'red, as B G R A, inverted');
  assert.match((await fails('PDFRasterizer.setColorPostProcessMode', { r, mode: 5 })).message, /Unknown colour post-processing mode/);

  const broken = f.pagesPdf([{ content: '1 0 0 rg 0 0 50 50 re f /Nothing Do 0 0 1 rg 100 0 50 50 re f' }]);
  const other = await call('GetPDFDoc', { docId: (await call('NewDoc', { value: f.arrayBuffer(broken) })).docId });
  const brokenPage = await call('PDFDoc.getPage', { doc: other, page_number: 1 });
  await call('PDFRasterizer.setErrorReportProc', { r });
  await call('PDFRasterizer.rasterize', { r, page: brokenPage, width: 20, height: 10, stride: 80, num_comps: 4, demult: false,
    device_mtx: { m_a: 0.1, m_b: 0, m_c: 0, m_d: -0.1, m_h: 0, m_v: 10 }, clip: null, scrl_clp_regions: null });
  for (let waited = 0; reports.length === 0 && waited < 5000; waited += 10) await new Promise((resolve) => setTimeout(resolve, 10));
  assert.ok(reports.length > 0, 'the damage was reported');
  assert.equal(reports[0].callback_name, 'PDFRasterizer.setErrorReportProc');
  assert.match(reports[0].args.message, /Nothing/);
});

test('what is done to the pixels after drawing keeps to the clip, and inverting leaves nothing drawn clear', async () => {
  // The clip holds the red quarter and a strip of nothing beside it; the blue quarter lies outside.
  const clip = { x1: 0, y1: 0, x2: 150, y2: 50, mp_rect: '0' };
  const cases = [
    ['setColorPostProcessMode', { mode: 1 }, [255, 255, 0, 255], [0, 0, 0, 0]],
    ['setColorPostProcessMode', { mode: 2 }, [77, 77, 77, 255], [0, 0, 0, 0]],
    ['setGamma', { expgamma: 2 }, [0, 0, 255, 255], [0, 0, 0, 0]],
    ['setOverprint', { op: 1 }, undefined, [255, 255, 255, 255]],
  ];
  for (const [setter, args, red, blank] of cases) {
    const r = await call('pdfRasterizerCreate', { type: 0 });
    await call(`PDFRasterizer.${setter}`, { r, ...args });
    const draw = async (region) => new Uint8Array(await call('PDFRasterizer.rasterize', { r, page, width: 200, height: 100,
      stride: 800, num_comps: 4, demult: false, device_mtx: { m_a: 1, m_b: 0, m_c: 0, m_d: -1, m_h: 0, m_v: 100 },
      clip: region, scrl_clp_regions: null }));
    const [whole, clipped] = [await draw(null), await draw(clip)];
    const at = (pixels, x, y) => Array.from(pixels.subarray(4 * (y * 200 + x), 4 * (y * 200 + x) + 4));
    const label = setter + JSON.stringify(args);
    if (red) assert.deepEqual(at(clipped, 50, 25), red, label);
    assert.deepEqual(at(clipped, 120, 25), blank, label);
    for (let y = 0; y < 100; y += 5) {
      for (let x = 0; x < 200; x += 5) {
        const inside = x < 150 && y < 50;
        assert.deepEqual(at(clipped, x, y), inside ? at(whole, x, y) : [0, 0, 0, 0], `${label} at ${x}, ${y}`);
      }
    }
    await call('PDFRasterizer.destroy', { auto_dealloc_obj: r });
  }
});

/** The samples of a TIFF file of one image, as libtiff writes them: strips of Deflate or no compression. */
function tiffSamples(bytes) {
  const at = (offset, size) => (size === 2 ? bytes.readUInt16LE(offset) : bytes.readUInt32LE(offset));
  const ifd = at(4, 4);
  const tags = new Map();
  for (let i = 0; i < at(ifd, 2); i++) {
    const entry = ifd + 2 + 12 * i;
    const [type, count] = [at(entry + 2, 2), at(entry + 4, 4)];
    const size = type === 3 ? 2 : 4;
    const place = count * size > 4 ? at(entry + 8, 4) : entry + 8;
    tags.set(at(entry, 2), Array.from({ length: count }, (_, k) => at(place + k * size, size)));
  }
  const strips = tags.get(273).map((offset, k) => bytes.subarray(offset, offset + tags.get(279)[k]));
  const data = Buffer.concat(strips.map((strip) => (tags.get(259)[0] === 1 ? strip : require('node:zlib').inflateSync(strip))));
  return { width: tags.get(256)[0], photometric: tags.get(262)[0], data };
}

test('a CMYK TIFF takes its inks from the CMYK profile while colours are managed, by the formula when not', async () => {
  const brown = [0.5, 0.3, 0.2];
  const bytes = f.pagesPdf([{ content: `${brown.join(' ')} rg 0 0 200 100 re f` }]);
  const filled = await call('PDFDoc.getPage', { doc: await call('pdfDocCreateFromBuffer', { buf: f.arrayBuffer(bytes) }), page_number: 1 });
  const d = await call('pdfDrawCreate', { dpi: 72 });
  const params = await call('SDFDoc.createIndirectDict', { doc });
  await call('Obj.putName', { o: params, key: 'ColorSpace', name: 'CMYK' });
  const inks = async () => {
    const encoded = await call('PDFDraw.exportBuffer', { d, page: filled, format: 'TIFF', encoder_params: params });
    const tiff = tiffSamples(Buffer.from(encoded));
    assert.equal(tiff.photometric, 5, 'separated, CMYK');
    const at = 4 * (50 * tiff.width + 100);
    return Array.from(tiff.data.subarray(at, at + 4));
  };
  // What the library's own conversion of colours makes of the fill.
  const rgb = await call('colorSpaceCreateDeviceRGB', {});
  const converted = await call('ColorSpace.convert2CMYK', { cs: rgb, in_color: await call('colorPtInit', { x: brown[0], y: brown[1], z: brown[2], w: 0 }) });
  const profile = [];
  for (let i = 0; i < 4; i++) profile.push(Math.round(255 * await call('ColorPt.get', { cp: converted, colorant_index: i })));
  const managed = await inks();
  managed.forEach((v, i) => assert.ok(Math.abs(v - profile[i]) <= 3, `${managed} beside ${profile}`));
  await call('corvanSetColorManagement', { t: 0 });
  try {
    // ISO 32000's formula with full black generation: k = 1 - max(r, g, b).
    const formula = await inks();
    formula.forEach((v, i) => assert.ok(Math.abs(v - [0, 51, 77, 128][i]) <= 1, `${formula}`));
  } finally {
    await call('corvanSetColorManagement', { t: 1 });
  }
});

test('path hinting fits thin lines to the pixel grid in PDFDraw and the rasterizer, as the flattener does', async () => {
  // A line a tenth of a point wide, halfway down a white page.
  const thin = f.pagesPdf([{ content: '0 g 0.1 w 0 50.5 m 200 50.5 l S' }]);
  const other = await call('GetPDFDoc', { docId: (await call('NewDoc', { value: f.arrayBuffer(thin) })).docId });
  const thinPage = await call('PDFDoc.getPage', { doc: other, page_number: 1 });
  const darkest = (gray, width, height) => {
    let low = 255;
    for (let y = 0; y < height; y++) low = Math.min(low, gray(100, y));
    return low;
  };
  const d = await call('pdfDrawCreate', { dpi: 72 });
  const bitmap = async () => {
    const got = await call('PDFDraw.getBitmap', { d, page: thinPage, pix_fmt: 2, demult: false });
    const pixels = new Uint8Array(got.buf);
    return darkest((x, y) => pixels[y * got.stride + 4 * x], got.width, got.height);
  };
  const r = await call('pdfRasterizerCreate', { type: 0 });
  const raster = async () => {
    const pixels = new Uint8Array(await call('PDFRasterizer.rasterize', { r, page: thinPage, width: 200, height: 100, stride: 800,
      num_comps: 4, demult: true, device_mtx: { m_a: 1, m_b: 0, m_c: 0, m_d: -1, m_h: 0, m_v: 100 }, clip: null, scrl_clp_regions: null }));
    // Black over transparency: the alpha tells how much of the pixel the line covers.
    return darkest((x, y) => 255 - pixels[4 * (y * 200 + x) + 3], 200, 100);
  };
  const faint = [await bitmap(), await raster()];
  assert.ok(faint.every((level) => level > 150), `a tenth of a pixel is drawn faint: ${faint}`);
  await call('PDFDraw.setPathHinting', { d, enable_hinting: true });
  await call('PDFRasterizer.setPathHinting', { r, enable_hinting: true });
  const hinted = [await bitmap(), await raster()];
  assert.ok(hinted.every((level) => level < 80), `hinted, the line covers a whole pixel: ${hinted}`);
});

/** The RGBA pixels of an 8-bit RGBA PNG file, decoded here: {width, height, pixels}. */
function readPng(bytes) {
  const zlib = require('node:zlib');
  let at = 8, width = 0, height = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
      assert.deepEqual([body[8], body[9]], [8, 6], 'an 8-bit RGBA file');
    }
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const row = width * 4;
  const pixels = new Uint8Array(row * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (row + 1)];
    for (let x = 0; x < row; x++) {
      const a = x >= 4 ? pixels[y * row + x - 4] : 0;
      const b = y > 0 ? pixels[(y - 1) * row + x] : 0;
      const c = x >= 4 && y > 0 ? pixels[(y - 1) * row + x - 4] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      pixels[y * row + x] = (raw[y * (row + 1) + 1 + x] + predicted) & 255;
    }
  }
  return { width, height, pixels };
}

test('the chunk renderer writes a straight alpha with demult, and colours multiplied by it without', async () => {
  const half = f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /ExtGState << /G << /ca 0.5 >> >> >> /Contents 4 0 R >>',
    f.stream('', '/G gs 1 0 0 rg 0 0 200 100 re f'),
  ]);
  const other = await call('GetPDFDoc', { docId: (await call('NewDoc', { value: f.arrayBuffer(half) })).docId });
  const halfPage = await call('PDFDoc.getPage', { doc: other, page_number: 1 });
  const r = await call('pdfRasterizerCreate', { type: 0 });
  const pixelOf = async (demult) => {
    const file = f.tempPath(`chunk-${demult}.png`);
    await call('PDFRasterizer.getChunkRendererPath', { r, page: halfPage, file_path: file, width: 20, height: 10, demult,
      device_mtx: null, clip: null, scrl_clp_regions: null, cancel: false });
    return [...readPng(fs.readFileSync(file)).pixels.subarray(4 * 45, 4 * 46)];
  };
  const [red, , , alpha] = await pixelOf(true);
  assert.ok(Math.abs(red - 255) <= 1 && Math.abs(alpha - 128) <= 2, `straight red at half alpha: ${[red, alpha]}`);
  const [multiplied, , , same] = await pixelOf(false);
  assert.ok(Math.abs(multiplied - alpha) <= 1 && same === alpha, `red multiplied by its alpha: ${[multiplied, same]}`);
});
