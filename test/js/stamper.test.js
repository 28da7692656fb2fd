// The stamper through postMessage: text, image and page stamps in front, behind and as annotations, read back by
// pdftotext and drawn by pdftoppm, then found and removed again in a reopened file.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pdfFile, stream, arrayBuffer, tempPath } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const textOf = (file, page) =>
  spawnSync('pdftotext', ['-f', `${page}`, '-l', `${page}`, '-raw', file, '-'], { encoding: 'utf8' }).stdout.trim();

/** Page `page` drawn by poppler at 72 dpi: {width, height, at(x, y)} with y downwards. */
function drawn(file, page) {
  const ppm = spawnSync('pdftoppm', ['-f', `${page}`, '-l', `${page}`, '-r', '72', file]).stdout;
  const header = /^P6\s(\d+)\s(\d+)\s255\s/.exec(ppm.toString('latin1', 0, 32));
  const width = Number(header[1]);
  const at = (x, y) => [...ppm.subarray(header[0].length + (y * width + x) * 3, header[0].length + (y * width + x) * 3 + 3)];
  return { width, height: Number(header[2]), at };
}

/** The box {x1, y1, x2, y2} of the pixels that `pick` chooses, or null. */
function boxOf(page, pick) {
  let box = null;
  for (let y = 0; y < page.height; y++) {
    for (let x = 0; x < page.width; x++) {
      if (!pick(page.at(x, y))) continue;
      box = box ? { x1: Math.min(box.x1, x), y1: Math.min(box.y1, y), x2: Math.max(box.x2, x), y2: Math.max(box.y2, y) } : { x1: x, y1: y, x2: x, y2: y };
    }
  }
  return box;
}
const red = ([r, g, b]) => r > 200 && g < 80 && b < 80;

/** Two 200 x 100 pages with a word each, the second turned a quarter. */
function twoPages() {
  const font = '<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>';
  return pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>',
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources ${font} >>`,
    stream('', 'BT /F1 12 Tf 20 20 Td (one) Tj ET'),
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Rotate 90 /Contents 6 0 R /Resources ${font} >>`,
    stream('', 'BT /F1 12 Tf 20 20 Td (two) Tj ET'),
  ]);
}

async function opened() {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(twoPages()) });
  return { doc, pages: await call('pageSetCreateRange', { range_start: 1, range_end: 2 }) };
}

async function rgb(r, g, b) {
  const cp = await call('colorPtInit', { x: r, y: g, z: b, w: 0 });
  await call('ColorPt.setColorantNum', { cp, num: 3 });
  return cp;
}

test('a text stamp lands on every page upright as it is shown, and is found and removed after a reopen', async () => {
  const { doc, pages } = await opened();
  const stamp = await call('stamperCreate', { size_type: 2, a: 30, b: 0 });
  await call('Stamper.setFontColor', { stamp, font_color: await rgb(1, 0, 0) });
  await call('Stamper.setTextAlignment', { stamp, text_alignment: 1 });
  await call('Stamper.stampText', { stamp, dest_doc: doc, txt: 'DRAFT\nCopy', dest_pages: pages });
  assert.equal(await call('stamperHasStamps', { doc, page_set: pages }), true);
  const file = tempPath('stamped.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  assert.deepEqual(textOf(file, 1).split('\n'), ['one', 'DRAFT', 'Copy']);
  const flat = drawn(file, 1);
  const onFlat = boxOf(flat, red);
  assert.ok(Math.abs((onFlat.x1 + onFlat.x2) / 2 - 100) <= 2 && Math.abs((onFlat.y1 + onFlat.y2) / 2 - 50) <= 6, JSON.stringify(onFlat));
  // The turned page is 100 wide as shown; the stamp reads across it, so it is wider than tall there too.
  const turned = drawn(file, 2);
  assert.equal(turned.width, 100);
  const onTurned = boxOf(turned, red);
  assert.ok(onTurned.x2 - onTurned.x1 > onTurned.y2 - onTurned.y1, JSON.stringify(onTurned));

  const reopened = await call('pdfDocCreateFromFilePath', { filepath: file });
  assert.equal(await call('stamperHasStamps', { doc: reopened, page_set: pages }), true);
  await call('stamperDeleteStamps', { doc: reopened, page_set: pages });
  assert.equal(await call('stamperHasStamps', { doc: reopened, page_set: pages }), false);
  const cleaned = tempPath('cleaned.pdf');
  await call('PDFDoc.save', { doc: reopened, path: cleaned, flags: 0 });
  assert.deepEqual([textOf(cleaned, 1), textOf(cleaned, 2)], ['one', 'two']);
  assert.equal(boxOf(drawn(cleaned, 1), red), null);
  await call('Stamper.destroy', { auto_dealloc_obj: stamp });
  await call('PDFDoc.destroy', { auto_dealloc_obj: reopened });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('an image goes behind the content where its alignment puts it, and a page stamp becomes an annotation', async () => {
  const { doc, pages } = await opened();
  const space = await call('colorSpaceCreateDeviceRGB');
  const green = new Uint8Array([0, 200, 0, 0, 200, 0, 0, 200, 0, 0, 200, 0]).buffer;
  const img = await call('imageCreateFromMemory', { doc, buf: green, width: 2, height: 2, bpc: 8, color_space: space, encoder_hints: '0' });
  const stamp = await call('stamperCreate', { size_type: 1, a: 50, b: 50 });
  await call('Stamper.setAsBackground', { stamp, background: true });
  await call('Stamper.setAlignment', { stamp, horizontal_alignment: 0, vertical_alignment: 0 });
  await call('Stamper.setPosition', { stamp, horizontal_distance: 10, vertical_distance: 10, use_percentage: false });
  const first = await call('pageSetCreateSinglePage', { one_page: 1 });
  await call('Stamper.stampImage', { stamp, dest_doc: doc, img, dest_pages: first });

  // The first page, as a stamp of the second, shown in print only.
  const annotated = await call('stamperCreate', { size_type: 0, a: 0.5, b: 0 });
  await call('Stamper.setAsAnnotation', { stamp: annotated, annotation: true });
  await call('Stamper.showsOnScreen', { stamp: annotated, on_screen: false });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  await call('Stamper.stampPage', { stamp: annotated, dest_doc: doc, page, dest_pages: await call('pageSetCreateSinglePage', { one_page: 2 }) });

  const file = tempPath('behind.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  const shown = drawn(file, 1);
  assert.deepEqual(shown.at(35, 65), [0, 200, 0], 'the image, 10 points in from the lower left corner');
  assert.deepEqual(shown.at(80, 65), [255, 255, 255], 'and no wider than 50 points');
  assert.equal(textOf(file, 1), 'one', 'the text stays in front');
  const json = JSON.parse(spawnSync('qpdf', ['--json=1', '--json-key=objects', file], { encoding: 'utf8' }).stdout);
  const stamps = Object.values(json.objects).filter((o) => o?.['/Subtype'] === '/Stamp');
  assert.equal(stamps.length, 1);
  assert.equal(stamps[0]['/F'], 4 | 32, 'printed, not viewed');
  const [x1, y1, x2, y2] = stamps[0]['/Rect'];
  // Half the shown width of the turned page, 50 by 25 as shown: turned back into the page's own space.
  assert.ok(Math.abs(x2 - x1 - 25) < 0.01 && Math.abs(y2 - y1 - 50) < 0.01, JSON.stringify([x1, y1, x2, y2]));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a size set after the stamper is made, and a turn about the centre, place the stamp as poppler draws it', async () => {
  const { doc } = await opened();
  const space = await call('colorSpaceCreateDeviceRGB');
  const pixels = new Uint8Array([255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0]).buffer;
  const img = await call('imageCreateFromMemory', { doc, buf: pixels, width: 2, height: 2, bpc: 8, color_space: space, encoder_hints: '0' });
  const POINTS = 1;
  const stamp = await call('stamperCreate', { size_type: POINTS, a: 10, b: 10 });
  await call('Stamper.setSize', { stamp, size_type: POINTS, a: 60, b: 20 });
  await call('Stamper.setRotation', { stamp, rotation: 90 });
  await call('Stamper.stampImage', { stamp, dest_doc: doc, img, dest_pages: await call('pageSetCreateSinglePage', { one_page: 1 }) });
  const file = tempPath('turned-stamp.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  const box = boxOf(drawn(file, 1), red);
  // 60 by 20, turned a quarter about the page's centre (100, 50): 20 wide and 60 tall.
  assert.ok(Math.abs(box.x2 - box.x1 + 1 - 20) <= 1 && Math.abs(box.y2 - box.y1 + 1 - 60) <= 1, JSON.stringify(box));
  assert.ok(Math.abs((box.x1 + box.x2) / 2 - 100) <= 1 && Math.abs((box.y1 + box.y2) / 2 - 50) <= 1, JSON.stringify(box));
  await call('Stamper.destroy', { auto_dealloc_obj: stamp });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a stamp shown only on screen reaches an appended revision with the catalog entry that hides it in print', async () => {
  const { doc, pages } = await opened();
  const stamp = await call('stamperCreate', { size_type: 2, a: 30, b: 0 });
  await call('Stamper.showsOnPrint', { stamp, on_print: false });
  await call('Stamper.stampText', { stamp, dest_doc: doc, txt: 'SCREEN', dest_pages: pages });
  const file = tempPath('screen-only.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 1 });
  // The catalog is reached through the trailer's /Root: the appended revision must hold its new version.
  const json = JSON.parse(spawnSync('qpdf', ['--json=1', '--json-key=objects', file], { encoding: 'utf8' }).stdout);
  const catalog = Object.values(json.objects).find((o) => o?.['/Type'] === '/Catalog');
  assert.ok(catalog['/OCProperties'], JSON.stringify(catalog));
  assert.equal(spawnSync('qpdf', ['--check', file]).status, 0);
  await call('Stamper.destroy', { auto_dealloc_obj: stamp });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('settings out of range and unusable fonts are refused, and a page set past the end stamps nothing', async () => {
  const { doc } = await opened();
  const stamp = await call('stamperCreate', { size_type: 0, a: 0, b: 0 });
  const refusals = [
    ['stamperCreate', { size_type: 3, a: 1, b: 1 }, /Unknown stamp size type 3/],
    ['Stamper.setOpacity', { stamp, opacity: 2 }, /opacity/],
    ['Stamper.setAlignment', { stamp, horizontal_alignment: 3, vertical_alignment: 0 }, /horizontal alignment 3/],
    ['Stamper.setFont', { stamp, font: await call('fontCreate', { doc, type: 12 }) }, /WinAnsiEncoding/],
    ['Stamper.stampText', { stamp, dest_doc: doc, txt: 'x', dest_pages: await call('pageSetCreateRange', { range_start: 1, range_end: 3 }) }, /page 3|beyond/],
  ];
  for (const [command, data, message] of refusals) assert.match((await fails(command, data)).message, message, command);
  assert.equal(await call('stamperHasStamps', { doc, page_set: await call('pageSetCreateRange', { range_start: 1, range_end: 2 }) }), false);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a page stamped into another document keeps each resource that its dictionaries name twice', async () => {
  const twice = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /Font << /F1 5 0 R /F2 5 0 R >> >> >>',
    stream('', 'BT /F1 12 Tf 20 60 Td (first) Tj ET BT /F2 12 Tf 20 20 Td (second) Tj ET'),
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  ]);
  const source = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(twice) });
  const { doc } = await opened();
  const stamp = await call('stamperCreate', { size_type: 0, a: 1, b: 1 });
  const page = await call('PDFDoc.getPage', { doc: source, page_number: 1 });
  await call('Stamper.stampPage', { stamp, dest_doc: doc, page, dest_pages: await call('pageSetCreateSinglePage', { one_page: 1 }) });
  const file = tempPath('stamped-twice.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  assert.deepEqual(textOf(file, 1).split(/\s+/).sort(), ['first', 'one', 'second']);
  const json = JSON.parse(spawnSync('qpdf', ['--json=1', '--json-key=objects', file], { encoding: 'utf8' }).stdout);
  // The stamped document's own font is direct: the one indirect font is the stamp's, copied once, and named twice.
  const fonts = Object.entries(json.objects).filter(([, o]) => o?.['/BaseFont'] === '/Helvetica');
  assert.equal(fonts.length, 1, 'the stamp brings its font once');
  const named = [];
  const walk = (value) => {
    if (value?.['/F1'] && value['/F2']) named.push([value['/F1'], value['/F2']]);
    if (value && typeof value === 'object') Object.values(value).forEach(walk);
  };
  walk(json.objects);
  const font = fonts[0][0].replace('obj:', '');
  assert.deepEqual(named, [[font, font]]);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  await call('PDFDoc.destroy', { auto_dealloc_obj: source });
});
