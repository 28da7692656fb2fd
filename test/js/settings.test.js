// The library-wide settings through messages.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { connect } = require('./helpers');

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
  for (const level of [-1, 10]) await fails('corvanSetDefaultFlateCompressionLevel', { level });
  await call('corvanSetLogLevel', { level: 0 });
  await fails('corvanSetLogLevel', { level: 3 });
  await call('corvanSetViewerCache', { max_cache_size: 1e19 });
  await call('corvanSetViewerCache', {});
  assert.match((await fails('corvanSetViewerCache', { max_cache_size: 1, on_disk: true })).message, /disk/);
  for (const action of ['corvanTerminate', 'corvanTerminateEx']) {
    await call(action, { termination_level: 0 });
    await call(action, { termination_level: 1 });
    await fails(action, { termination_level: 2 });
  }
});

test('fonts can be substituted and listed', async () => {
  const fontpath = '/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf';
  assert.equal(await call('corvanAddFontSubstFromName', { fontname: 'Näme', fontpath }), true);
  assert.equal(await call('corvanAddFontSubstFromName', { fontname: 'Other', fontpath: '/etc/hostname' }), false);
  await fails('corvanAddFontSubstFromName', { fontname: 'Other' });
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
