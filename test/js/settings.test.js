// The library-wide settings through messages.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const { connect } = require('./helpers');
const { writeTemp } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

test('versions are read from the library', async () => {
  const text = await call('corvanGetVersionString', {});
  const [major, minor] = text.split('.').map(Number);
  assert.match(text, /^\d+\.\d+\.\d+$/);
  assert.equal(await call('corvanGetVersion', {}), major + minor / 10);
});

test('unknown values are refused and known ones taken', async () => {
  for (const level of [0, 9, 6.7]) await call('corvanSetDefaultFlateCompressionLevel', { level });
  for (const level of [-1, 10]) await fails('corvanSetDefaultFlateCompressionLevel', { level }, `Unknown Flate compression level ${level}`);
  await call('corvanSetLogLevel', { level: 0 });
  await fails('corvanSetLogLevel', { level: 3 }, 'Unknown log level 3');
  await call('corvanSetViewerCache', { max_cache_size: 1e19 });
  await call('corvanSetViewerCache', {});
  assert.match((await fails('corvanSetViewerCache', { max_cache_size: 1, on_disk: true })).message, /disk/);
  for (const action of ['corvanTerminate', 'corvanTerminateEx']) {
    await call(action, { termination_level: 0 });
    await call(action, { termination_level: 1 });
    await fails(action, { termination_level: 2 }, 'Unknown termination level 2');
  }
});

test('a termination of the settings turns scripts back on, and one of the caches leaves them as they are', async () => {
  for (const [termination_level, enabled] of [[0, false], [1, true]]) {
    await call('corvanEnableJavaScript', { enable: false });
    await call('corvanTerminateEx', { termination_level });
    assert.equal(await call('corvanIsJavaScriptEnabled', {}), enabled, `after termination level ${termination_level}`);
  }
});

test('the default Flate level is the one of the streams that the library compresses', async () => {
  // The stored length of a page content that an element writer compresses, read back by qpdf.
  async function compressedContent(level) {
    await call('corvanSetDefaultFlateCompressionLevel', { level });
    const doc = await call('pdfDocCreate', {});
    const page = await call('PDFDoc.pageCreate', { doc, media_box: { x1: 0, y1: 0, x2: 200, y2: 200, mp_rect: '0' } });
    await call('PDFDoc.pagePushBack', { doc, page });
    const [w, b] = [await call('elementWriterCreate', {}), await call('elementBuilderCreate', {})];
    await call('ElementWriter.beginOnPage', { w, page, placement: 1, page_coord_sys: true, compress: true, resources: '0' });
    for (let i = 0; i < 100; i++) {
      const element = await call('ElementBuilder.createRect', { b, x: i, y: i % 7, width: 10 + (i % 13), height: 5 });
      await call('ElementWriter.writeElement', { w, element });
    }
    await call('ElementWriter.end', { w });
    const file = writeTemp(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })));
    for (const [handle, action] of [[w, 'ElementWriter.destroy'], [b, 'ElementBuilder.destroy'], [doc, 'PDFDoc.destroy']]) {
      await call(action, { auto_dealloc_obj: handle });
    }
    const contents = /content:\s+(\d+) 0 R/.exec(execFileSync('qpdf', ['--show-pages', file]).toString())[1];
    const raw = execFileSync('qpdf', [`--show-object=${contents}`, '--raw-stream-data', file]);
    const plain = execFileSync('qpdf', [`--show-object=${contents}`, '--filtered-stream-data', file]);
    return { raw: raw.length, plain: plain.length };
  }
  const stored = await compressedContent(0);
  const smallest = await compressedContent(9);
  await call('corvanSetDefaultFlateCompressionLevel', { level: 6 });
  assert.equal(stored.plain, smallest.plain);
  assert.ok(stored.raw > stored.plain, `level 0 stores the ${stored.plain} bytes, in ${stored.raw}`);
  assert.ok(smallest.raw < stored.plain / 2, `level 9 packs the ${stored.plain} bytes into ${smallest.raw}`);
});

test('fonts can be substituted and listed', async () => {
  const fontpath = '/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf';
  assert.equal(await call('corvanAddFontSubstFromName', { fontname: 'Näme', fontpath }), true);
  assert.equal(await call('corvanAddFontSubstFromName', { fontname: 'Other', fontpath: '/etc/hostname' }), false);
  await fails('corvanAddFontSubstFromName', { fontname: 'Other' }, 'Argument "fontpath" must be a string');
  const list = (await call('corvanGetSystemFontList', {})).split('\n');
  assert.ok(list.includes('DejaVuSansMono'), list.join(', '));
  await call('corvanTerminate', { termination_level: 1 });
});

test('the viewer switches colour management for the conversions that follow', async () => {
  const cs = await call('colorSpaceCreateDeviceCMYK', {});
  const cyan = await call('colorPtInit', { x: 1, y: 0, z: 0, w: 0 });
  const green = async () => {
    const rgb = await call('ColorSpace.convert2RGB', { cs, in_color: cyan });
    const value = await call('ColorPt.get', { cp: rgb, colorant_index: 1 });
    await call('ColorPt.destroy', { auto_dealloc_obj: rgb });
    return value;
  };
  assert.deepEqual(await call('SetColorManagement', {}), {});
  assert.equal(await green(), 1, 'without management cyan is the formula colour, full green');
  assert.deepEqual(await call('SetColorManagement', { value: true }), {});
  const managed = await green();
  assert.ok(managed > 0.5 && managed < 0.8, `through the CMYK profile cyan has ${managed} green, as printed ink does`);
  await call('ColorPt.destroy', { auto_dealloc_obj: cyan });
});
