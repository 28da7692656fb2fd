// Drawing pages: "GetCanvas" and "GetCanvasPartial", their pixels beside poppler's, and the requests refused.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const zlib = require('node:zlib');
const { connect } = require('./helpers');
const f = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const RED = [255, 0, 0, 255];
const BLUE = [0, 0, 255, 255];
const WHITE = [255, 255, 255, 255];

let docId;
test.before(async () => {
  await call('LoadRes', {});
  docId = (await call('NewDoc', { value: f.arrayBuffer(f.pagesPdf([{ content: f.QUARTERS }])) })).docId;
});

const canvas = (data) => call('GetCanvas', { docId, pageIndex: 0, renderOptions: {}, ...data });

/** Opens a document of one page, runs `body` with its docId and deletes it. */
async function withDocument(page, body) {
  const bytes = f.pagesPdf([page]);
  const opened = await call('NewDoc', { value: f.arrayBuffer(bytes) });
  try {
    await body(opened.docId, bytes);
  } finally {
    await call('DeleteDocument', { docId: opened.docId });
  }
}

test('the canvas holds RGBA rows from the top, with colour where the page puts it, as poppler draws it', async () => {
  for (const action of ['GetCanvas', 'GetCanvasPartial']) {
    const reply = await call(action, { docId, pageIndex: 0, width: 400, height: 200, renderOptions: {} });
    assert.deepEqual(Object.keys(reply).sort(), ['isFinished', 'pageBuf', 'pageHeight', 'pageWidth']);
    assert.equal(reply.isFinished, true);
    assert.deepEqual([reply.pageWidth, reply.pageHeight, reply.pageBuf.byteLength], [400, 200, 400 * 200 * 4]);
    assert.deepEqual(
      [f.pixel(reply, 100, 50), f.pixel(reply, 300, 150), f.pixel(reply, 300, 50), f.pixel(reply, 100, 150)],
      [RED, BLUE, WHITE, WHITE],
    );
    assert.ok(f.differenceFromPoppler(reply, f.popplerCanvas(f.pagesPdf([{ content: f.QUARTERS }]), 2)) < 0.01);
  }
});

test('a large canvas, whose colours are put in order by several threads, is RGBA to its last pixel', async () => {
  // Eight megabytes, shared by the threads in parts that end inside rows and inside blocks of pixels.
  const [width, height] = [2002, 1001];
  const reply = await canvas({ width, height });
  assert.deepEqual([f.pixel(reply, 0, 0), f.pixel(reply, width - 1, height - 1)], [RED, BLUE]);
  assert.ok(f.differenceFromPoppler(reply, f.popplerCanvas(f.pagesPdf([{ content: f.QUARTERS }]), width / 200)) < 0.01);
});

test('a DeviceCMYK image is drawn at the resolution of the canvas, as a DeviceRGB one is', async () => {
  // 800 x 800 samples of upright stripes, four samples wide, over an 80-point square: 400 pixels on the canvas.
  const image = (space, ink, paper) => {
    const row = Buffer.concat(Array.from({ length: 800 }, (_, x) => Buffer.from(Math.floor(x / 4) % 2 ? paper : ink)));
    const data = zlib.deflateSync(Buffer.concat(Array.from({ length: 800 }, () => row))).toString('hex');
    return f.pdfFile([
      '<< /Type /Catalog /Pages 2 0 R >>',
      '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
      '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 80 80] /Contents 4 0 R /Resources << /XObject << /Im 5 0 R >> >> >>',
      f.stream('', 'q 80 0 0 80 0 0 cm /Im Do Q'),
      f.stream(`/Type /XObject /Subtype /Image /Width 800 /Height 800 /ColorSpace /${space} /BitsPerComponent 8 ` +
        '/Filter [/ASCIIHexDecode /FlateDecode]', `${data}>`),
    ]);
  };
  const stripes = [];
  for (const bytes of [image('DeviceCMYK', [0, 0, 0, 255], [0, 0, 0, 0]), image('DeviceRGB', [0, 0, 0], [255, 255, 255])]) {
    const { docId: id } = await call('NewDoc', { value: f.arrayBuffer(bytes) });
    const drawn = await call('GetCanvas', { docId: id, pageIndex: 0, width: 400, height: 400, renderOptions: {} });
    await call('DeleteDocument', { docId: id });
    stripes.push(Array.from({ length: 8 }, (_, x) => f.pixel(drawn, 200 + x, 200)[0] > 128));
  }
  assert.deepEqual(stripes[0], stripes[1]);
  assert.deepEqual(stripes[1], [false, false, true, true, false, false, true, true]);
});

test('"pageTransparent" leaves undrawn pixels transparent black', async () => {
  const clear = await canvas({ width: 200, height: 100, renderOptions: { pageTransparent: true } });
  assert.deepEqual([f.pixel(clear, 50, 25), f.pixel(clear, 150, 75), f.pixel(clear, 150, 25)], [RED, BLUE, [0, 0, 0, 0]]);
  const opaque = await canvas({ width: 200, height: 100, renderOptions: { pageTransparent: false } });
  assert.deepEqual(f.pixel(opaque, 150, 25), WHITE);
});

test('a page\'s transparency group blends as it should, and leaves the paper opaque where nothing blends', async () => {
  // Red through a Screen blend: against the group's clear start it stays red; straight over white it would vanish.
  const page = (resources, content) => f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Group << /S /Transparency /I true >>
/Resources ${resources} /Contents 4 0 R >>`,
    f.stream('', content),
    f.stream('/Type /XObject /Subtype /Form /BBox [0 0 200 100] /Resources << /ExtGState << /S << /BM /Screen >> >> >>',
      '/S gs 1 0 0 rg 0 0 200 100 re f'),
    '<< /ca 0.5 >>',
  ]);
  const cases = [
    ['a blend of the page', page('<< /ExtGState << /S << /BM [/Screen] >> >> >>', '/S gs 1 0 0 rg 0 0 200 100 re f'), RED],
    ['a blend inside a form', page('<< /XObject << /F 5 0 R >> >>', '/F Do'), RED],
    ['half-transparent blue', page('<< /ExtGState << /H 6 0 R >> >>', '/H gs 0 0 1 rg 0 0 200 100 re f'), [127, 127, 255, 255]],
  ];
  for (const [name, bytes, colour] of cases) {
    const { docId: id } = await call('NewDoc', { value: f.arrayBuffer(bytes) });
    const drawn = await call('GetCanvas', { docId: id, pageIndex: 0, width: 200, height: 100, renderOptions: {} });
    await call('DeleteDocument', { docId: id });
    const pixel = f.pixel(drawn, 100, 50);
    assert.ok(pixel.every((value, i) => Math.abs(value - colour[i]) <= 1), `${name}: ${pixel}`);
    const alphas = new Uint8Array(drawn.pageBuf).filter((_, i) => i % 4 === 3);
    assert.ok(alphas.every((alpha) => alpha === 255), `${name}: every pixel is opaque`);
    assert.ok(f.differenceFromPoppler(drawn, f.popplerCanvas(bytes)) < 0.01, name);
  }
});

test('a page that does not exist, and requests that cannot be drawn, get an error reply', async () => {
  const cases = [
    [{ pageIndex: 1, width: 20, height: 10 }, /^Page does not exist$/],
    [{ pageIndex: -1, width: 20, height: 10 }, /^Page does not exist$/],
    [{ width: -20, height: 10 }, /^The canvas size must not be negative$/],
    [{ width: 20, height: -10 }, /^The canvas size must not be negative$/],
    [{ width: 32768, height: 32768 }, /^The canvas must be smaller than 2 GiB$/],
    [{ width: 65536, height: 16384 }, /^The canvas must be smaller than 2 GiB$/],
    // Refused before its 3.6 GB are taken, which the library would refuse after.
    [{ width: 30000, height: 30000 }, /^The canvas must be smaller than 2 GiB$/],
    [{ width: 0, height: 0 }, /./],
    [{ width: 20, height: 10, bbox: [10, 0, 10, 50] }, /^Invalid rectangle\. The box width must be greater than zero\./],
    [{ width: 20, height: 10, bbox: 'all' }, /^Argument "bbox" must be an array$/],
    [{ width: 20, height: 10, bbox: ['a', 0, 5, 5] }, /^Argument "bbox" must be an array of finite numbers$/],
    [{ width: 20, height: 10, bbox: [NaN, 0, 5, 5] }, /^Argument "bbox" must be an array of finite numbers$/],
    [{ width: 20, height: 10, bbox: [0, 0, Infinity, 5] }, /^Argument "bbox" must be an array of finite numbers$/],
    [{ width: 'wide', height: 10 }, /^Argument "width" must be a number$/],
    [{ width: 20, height: 10, renderOptions: 'fast' }, /^Argument "renderOptions" must be a dictionary$/],
    [{ width: 20, height: 10, renderOptions: { pageTransparent: 'yes' } }, /"pageTransparent" must be a boolean/],
    [{ width: 20, height: 10, renderOptions: { expGamma: -1 } }, /gamma/],
    [{ width: 20, height: 10, renderOptions: { overprintMode: 7 } }, /^Unknown overprint mode 7/],
    [{ width: 20, height: 10, renderOptions: { colorPostProcessMode: 9 } }, /^Unknown colour post-processing mode 9/],
  ];
  for (const [data, message] of cases) {
    const error = await fails('GetCanvas', { docId, pageIndex: 0, renderOptions: {}, ...data });
    assert.equal(error.type, 'InvalidPDF', JSON.stringify(data));
    assert.match(error.message, message, JSON.stringify(data));
  }
  assert.match((await fails('GetCanvas', { pageIndex: 0, width: 20, height: 10, renderOptions: {} })).message, /docId/);
});

test('a "bbox" draws that part of the page, in view coordinates, onto the whole canvas', async () => {
  const whole = await canvas({ width: 400, height: 200 });
  // [x1, y1, x2, y2] from the top-left corner, y downwards: the middle of the page, at the same scale.
  const part = await canvas({ width: 200, height: 100, bbox: [50, 25, 150, 75] });
  assert.deepEqual([part.pageWidth, part.pageHeight], [200, 100]);
  assert.deepEqual([f.pixel(part, 50, 25), f.pixel(part, 150, 75), f.pixel(part, 150, 25)], [RED, BLUE, WHITE]);
  assert.deepEqual(new Uint8Array(part.pageBuf), new Uint8Array(f.crop(whole, 100, 50, 200, 100).pageBuf));
  // The corners may come in any order.
  const swapped = await canvas({ width: 200, height: 100, bbox: [150, 75, 50, 25] });
  assert.deepEqual(new Uint8Array(swapped.pageBuf), new Uint8Array(part.pageBuf));
});

test('a crop box is what is drawn, and what a "bbox" counts from', async () => {
  await withDocument({ content: f.QUARTERS, cropBox: [50, 25, 150, 75] }, async (cropped, bytes) => {
    const page = await call('GetCanvas', { docId: cropped, pageIndex: 0, width: 100, height: 50, renderOptions: {} });
    assert.deepEqual([f.pixel(page, 25, 12), f.pixel(page, 75, 37), f.pixel(page, 75, 12)], [RED, BLUE, WHITE]);
    assert.ok(f.differenceFromPoppler(page, f.popplerCanvas(bytes)) < 0.01);
    const corner = await call('GetCanvas', {
      docId: cropped, pageIndex: 0, width: 50, height: 25, bbox: [0, 0, 50, 25], renderOptions: {},
    });
    assert.deepEqual([f.pixel(corner, 1, 1), f.pixel(corner, 48, 23)], [RED, RED]);
  });
});

test('"rotation" turns the page clockwise, on top of its own /Rotate, as poppler turns it', async () => {
  const turned = (rotate) => f.pagesPdf([{ content: f.QUARTERS, rotate }]);
  // A quarter turn clockwise puts the red top-left quarter at the top right.
  const quarter = await canvas({ width: 100, height: 200, rotation: 1 });
  assert.deepEqual([f.pixel(quarter, 75, 50), f.pixel(quarter, 25, 150), f.pixel(quarter, 25, 50)], [RED, BLUE, WHITE]);
  for (const rotation of [1, 2, 3]) {
    const [width, height] = rotation === 2 ? [200, 100] : [100, 200];
    const ours = await canvas({ width, height, rotation });
    assert.ok(f.differenceFromPoppler(ours, f.popplerCanvas(turned(90 * rotation))) < 0.01, `rotation ${rotation}`);
  }
  // A page of its own /Rotate 90, turned three more quarters, stands upright; the box's width spans the canvas's.
  await withDocument({ content: f.QUARTERS, rotate: 90 }, async (own) => {
    const upright = await call('GetCanvas', { docId: own, pageIndex: 0, width: 200, height: 100, rotation: 3, renderOptions: {} });
    assert.deepEqual([f.pixel(upright, 50, 25), f.pixel(upright, 150, 75), f.pixel(upright, 150, 25)], [RED, BLUE, WHITE]);
    const asShown = await call('GetCanvas', { docId: own, pageIndex: 0, width: 100, height: 200, renderOptions: {} });
    assert.deepEqual(new Uint8Array(asShown.pageBuf), new Uint8Array(quarter.pageBuf));
    // A "bbox" counts in the page as shown: its right half, top to middle, is the red quarter.
    const part = await call('GetCanvas', {
      docId: own, pageIndex: 0, width: 50, height: 100, bbox: [50, 0, 100, 100], renderOptions: {},
    });
    assert.deepEqual(new Uint8Array(part.pageBuf), new Uint8Array(f.crop(asShown, 50, 0, 50, 100).pageBuf));
  });
});

test('a canvas of another shape than the page keeps the scale of its width', async () => {
  const tall = await canvas({ width: 100, height: 100 });
  // Half scale: the page fills the top 50 rows; the rest stays white.
  assert.deepEqual([f.pixel(tall, 25, 12), f.pixel(tall, 75, 37), f.pixel(tall, 50, 75)], [RED, BLUE, WHITE]);
});

/** Annotations and fields with no appearance stream, which other readers draw from their entries. */
function unpaintedAnnotations() {
  const annots = [
    // Corners in another order than lower left, upper right.
    '<< /Type /Annot /Subtype /Square /Rect [60 20 10 70] /C [1 0 0] /IC [0 0 1] /BS << /W 3 >> >>',
    '<< /Type /Annot /Subtype /Circle /Rect [80 20 130 70] /C [0 0 1] /BS << /W 3 >> >>',
    '<< /Type /Annot /Subtype /Polygon /Rect [250 70 150 20] /Vertices [150 20 250 20 200 70] /IC [0 0.6 0] /C [0 0.6 0] >>',
    '<< /Type /Annot /Subtype /Ink /Rect [270 20 330 70] /InkList [[270 20 300 70 330 20]] /C [1 0 0] /BS << /W 3 >> >>',
    '<< /Type /Annot /Subtype /Line /Rect [20 110 120 150] /L [20 150 120 110] /C [0 0 1] /BS << /W 3 >> >>',
    '<< /Type /Annot /Subtype /Highlight /Rect [150 130 250 150] /QuadPoints [150 150 250 150 150 130 250 130] /C [1 1 0] >>',
    '<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Hello) /DA (/Helv 14 Tf 0 0 1 rg) /Rect [20 200 150 230] /P 3 0 R >>',
    '<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Yes /AS /Yes /MK << /CA (4) >> /DA (/ZaDb 0 Tf 1 0 0 rg) /Rect [200 200 230 230] /P 3 0 R >>',
  ];
  const cells = [[10, 20, 60, 70], [80, 20, 130, 70], [150, 20, 250, 70], [270, 20, 330, 70], [20, 110, 120, 150],
    [150, 130, 250, 150], [20, 200, 150, 230], [200, 200, 230, 230]];
  const first = 6;
  const bytes = f.pdfFile([
    `<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [${first + 6} 0 R ${first + 7} 0 R] /DR << /Font << /Helv 5 0 R >> >> >> >>`,
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R /Resources << >> /Annots [${annots.map((_, i) => `${first + i} 0 R`).join(' ')}] >>`,
    f.stream('', ''),
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>',
    ...annots,
  ]);
  return { bytes, cells };
}

/** Whether an RGB(A) picture of a 400 x 300 page, one pixel to the point, has ink inside the cell (y upwards). */
function inkedCell(rgb, channels, [x1, y1, x2, y2]) {
  for (let y = 300 - y2; y < 300 - y1; y++) {
    for (let x = x1; x < x2; x++) {
      const at = channels * (y * 400 + x);
      if (rgb[at] < 200 || rgb[at + 1] < 200 || rgb[at + 2] < 200) return true;
    }
  }
  return false;
}

test('annotations and fields without an appearance are drawn as poppler draws them, and the document stays as it was', async () => {
  const { bytes, cells } = unpaintedAnnotations();
  const poppler = f.popplerCanvas(bytes);
  assert.deepEqual(cells.filter((cell) => !inkedCell(poppler.rgb, 3, cell)), [], 'poppler draws each of them');
  const { docId } = await call('NewDoc', { value: f.arrayBuffer(bytes) });
  try {
    const drawn = await call('GetCanvas', { docId, pageIndex: 0, width: 400, height: 300, renderOptions: { renderAnnots: true } });
    assert.deepEqual(cells.filter((cell) => !inkedCell(new Uint8Array(drawn.pageBuf), 4, cell)), [], 'so do we');
    assert.ok(f.differenceFromPoppler(drawn, poppler) < 0.02, 'in the same places and colours');
    const bare = await call('GetCanvas', { docId, pageIndex: 0, width: 400, height: 300, renderOptions: {} });
    assert.deepEqual(cells.filter((cell) => inkedCell(new Uint8Array(bare.pageBuf), 4, cell)), [], 'only with renderAnnots');

    const doc = await call('GetPDFDoc', { docId });
    const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
    const d = await call('pdfDrawCreate', { dpi: 72 });
    await call('PDFDraw.setDrawAnnotations', { d, render_annots: true });
    const bitmap = await call('PDFDraw.getBitmap', { d, page, pix_fmt: 2, demult: false });
    assert.deepEqual(cells.filter((cell) => !inkedCell(new Uint8Array(bitmap.buf), 4, cell)), [], 'PDFDraw draws them');
    const r = await call('pdfRasterizerCreate', { type: 0 });
    await call('PDFRasterizer.setDrawAnnotations', { r, render_annots: true });
    const raster = new Uint8Array(await call('PDFRasterizer.rasterize', { r, page, width: 400, height: 300, stride: 1600,
      num_comps: 4, demult: false, device_mtx: { m_a: 1, m_b: 0, m_c: 0, m_d: -1, m_h: 0, m_v: 300 }, clip: null, scrl_clp_regions: null }));
    // Premultiplied pixels over white paper.
    const white = raster.map((v, i) => (i % 4 === 3 ? 255 : v + 255 - raster[i - (i % 4) + 3]));
    assert.deepEqual(cells.filter((cell) => !inkedCell(white, 4, cell)), [], 'PDFRasterizer draws them');

    assert.equal(await call('PDFDoc.isModified', { doc }), false, 'drawing changes nothing');
    const appended = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 1 }));
    assert.doesNotMatch(appended.subarray(bytes.length).toString('latin1'), / obj\b/, 'an incremental save appends no object');
    const square = await call('Page.getAnnot', { page, index: 0 });
    assert.equal(await call('Annot.getAppearance', { annot: square, annot_state: 0, app_state: null }), '0', 'the square still has no appearance');

    // An edit of the entries shows in the next drawing.
    const fill = (canvas) => f.pixel(canvas, 35, 300 - 45);
    assert.deepEqual(fill(drawn), [0, 0, 255, 255], 'blue inside');
    const interior = await call('Obj.putArray', { o: await call('Annot.getSDFObj', { annot: square }), key: 'IC' });
    for (const value of [0, 1, 0]) await call('Obj.pushBackNumber', { o: interior, value });
    const again = await call('GetCanvas', { docId, pageIndex: 0, width: 400, height: 300, renderOptions: { renderAnnots: true } });
    assert.deepEqual(fill(again), [0, 255, 0, 255], 'green inside once /IC says so');
  } finally {
    await call('DeleteDocument', { docId });
  }
});
