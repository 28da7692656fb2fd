// Colour values, colour spaces, functions, shadings and patterns through postMessage; colours are checked
// against the pixels that poppler draws for the same page.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pdfFile: pdfOf, stream, arrayBuffer } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());



/** A one-page document that fills its page with colour `operands` of space `space`, kept as /CS0 and under the
 * catalog's /Res; `more` are further objects, numbered from 6. */
function filledPage(space, operands, more = []) {
  return pdfOf([
    '<< /Type /Catalog /Pages 2 0 R /Res 5 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 20 20] /Resources << /ColorSpace << /CS0 5 0 R >> >> /Contents 4 0 R >>',
    stream('', `/CS0 cs ${operands.join(' ')} sc 0 0 20 20 re f`),
    space,
    ...more,
  ]);
}

/** The object under /Res of the catalog, with the document, as handles. */
async function resource(bytes) {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  const root = await call('PDFDoc.getRoot', { doc });
  return { doc, res: await call('Obj.findObj', { o: root, key: 'Res' }) };
}

/** The colorants of a colour value, which is destroyed. */
async function take(cp, count) {
  const values = [];
  for (let i = 0; i < count; ++i) values.push(await call('ColorPt.get', { cp, colorant_index: i }));
  assert.equal(await call('ColorPt.destroy', { auto_dealloc_obj: cp }), undefined);
  return values;
}

/** The red, green and blue that pdftoppm draws in the middle of the page, from 0 to 1. */
function popplerPixel(bytes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'colour-'));
  try {
    fs.writeFileSync(path.join(folder, 'in.pdf'), bytes);
    const run = spawnSync('pdftoppm', ['-r', '72', '-singlefile', path.join(folder, 'in.pdf'), path.join(folder, 'out')]);
    assert.equal(run.status, 0, String(run.stderr));
    const ppm = fs.readFileSync(path.join(folder, 'out.ppm'));
    // P6, width, height, 255, then the samples.
    const header = ppm.toString('latin1', 0, 20).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    const [width, height] = [Number(header[1]), Number(header[2])];
    const at = header[0].length + ((height >> 1) * width + (width >> 1)) * 3;
    return [ppm[at] / 255, ppm[at + 1] / 255, ppm[at + 2] / 255];
  } finally {
    fs.rmSync(folder, { recursive: true });
  }
}

test('a colour value keeps its colorants and refuses indices beyond them', async () => {
  const cp = await call('colorPtInit', { x: 0.5 });
  assert.match(cp, /^[0-9a-f]+$/);
  assert.equal(await call('ColorPt.get', { cp, colorant_index: 0 }), 0.5);
  assert.equal(await call('ColorPt.get', { cp, colorant_index: -0.5 }), 0.5);
  assert.equal(await call('ColorPt.set', { cp, x: 0.1, y: 0.2, z: 0.3, w: 0.4 }), undefined);
  assert.equal(await call('ColorPt.get', { cp, colorant_index: 2.9 }), 0.3);
  await fails('ColorPt.get', { cp, colorant_index: 4 }, 'The colorant index 4 is outside the 4 colorants of the colour');
  await call('ColorPt.setColorantNum', { cp, num: 6 });
  await call('ColorPt.setByIndex', { cp, colorant_index: 5, colorant_value: 0.75 });
  assert.deepEqual(await take(cp, 6), [0.1, 0.2, 0.3, 0.4, 0, 0.75]);
  await fails('ColorPt.get', { cp, colorant_index: 0 }, "The handle's object has been destroyed");
  await fails('ColorPt.destroy', { auto_dealloc_obj: cp }, "The handle's object has been destroyed");
  await fails('ColorPt.destroy', { auto_dealloc_obj: '5eed0badf00d' }, "The handle is not one of the library's: a ColorPt is needed");
  await fails('ColorPt.setColorantNum', { cp: await call('colorPtInit', {}), num: 33 }, 'A colour has 0 to 32 colorants, not 33');
});

test('colour values compare by their colorants', async () => {
  const [a, b, c] = await Promise.all([
    call('colorPtInit', { x: 1 }),
    call('colorPtInit', { x: 1 }),
    call('colorPtInit', { x: 1, w: 1 }),
  ]);
  assert.equal(await call('ColorPt.compare', { left: a, right: b }), true);
  assert.equal(await call('ColorPt.compare', { left: a, right: c }), false);
  for (const cp of [a, b, c]) await call('ColorPt.destroy', { auto_dealloc_obj: cp });
});

test('a conversion hands out a new colour and leaves the given one alone', async () => {
  const cs = await call('colorSpaceCreateDeviceRGB', {});
  const in_color = await call('colorPtInit', { x: 1, y: 1, z: 1 });
  const out = await call('ColorSpace.convert2CMYK', { cs, in_color });
  assert.notEqual(out, in_color);
  const again = await call('ColorSpace.convert2CMYK', { cs, in_color });
  assert.notEqual(again, out);
  assert.deepEqual((await take(out, 4)).map((v) => Math.round(v * 50) / 50), [0, 0, 0, 0]);
  await take(again, 4);
  assert.equal(await call('ColorPt.get', { cp: in_color, colorant_index: 0 }), 1);
  assert.deepEqual(await call('ColorSpace.initComponentRanges', { cs, num_comps: 3 }), { decode_low: 0, decode_range: 1 });
  await fails('ColorSpace.initComponentRanges', { cs, num_comps: 0 }, 'A colour of the DeviceRGB space has 3 components, not 0');
  await fails('ColorSpace.convert2Gray', { cs, in_color: cs }, 'The handle is a ColorSpace where a ColorPt is needed');
  await call('ColorSpace.destroy', { auto_dealloc_obj: cs });
  await fails('ColorSpace.getType', { cs }, "The handle's object has been destroyed");
});

test('colour management off converts device colours by the formulas of the standard', async () => {
  const cs = await call('colorSpaceCreateDeviceCMYK', {});
  const in_color = await call('colorPtInit', { x: 0.2, y: 0.3, z: 0.4, w: 0.1 });
  await call('corvanSetColorManagement', { t: 0 });
  try {
    const rgb = await take(await call('ColorSpace.convert2RGB', { cs, in_color }), 3);
    rgb.forEach((v, i) => assert.ok(Math.abs(v - [0.7, 0.6, 0.5][i]) < 1e-9, `${rgb}`));
  } finally {
    await call('corvanSetColorManagement', { t: 1 });
  }
  const managed = await take(await call('ColorSpace.convert2RGB', { cs, in_color }), 3);
  assert.ok(Math.abs(managed[0] - 0.7) > 0.02, `${managed}`);
  await fails('corvanSetColorManagement', { t: 7 }, 'Unknown colour management 7');
});

test('Lab, CalRGB and DeviceN colours convert as poppler draws them', async () => {
  const cases = [
    { space: '[/Lab << /WhitePoint [0.9642 1 0.8249] /Range [-128 127 -128 127] >>]', operands: [60, 30, -40] },
    { space: '[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [1.8 1.8 1.8] >>]', operands: [0.3, 0.6, 0.2] },
    {
      space: '[/DeviceN [/Red /Blue] /DeviceRGB 6 0 R]',
      operands: [0.25, 0.5],
      more: [stream('/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]', '{ 0 exch }')],
    },
  ];
  for (const { space, operands, more } of cases) {
    const bytes = filledPage(space, operands, more);
    const { doc, res } = await resource(bytes);
    const cs = await call('colorSpaceCreate', { color_space: res });
    const in_color = await call('colorPtInit', {});
    await call('ColorPt.setColorantNum', { cp: in_color, num: operands.length });
    for (const [i, value] of operands.entries()) {
      await call('ColorPt.setByIndex', { cp: in_color, colorant_index: i, colorant_value: value });
    }
    const ours = await take(await call('ColorSpace.convert2RGB', { cs, in_color }), 3);
    const theirs = popplerPixel(bytes);
    ours.forEach((v, i) => assert.ok(Math.abs(v - theirs[i]) < 0.03, `${space}: ${ours} against ${theirs}`));
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
    await fails('ColorSpace.getComponentNum', { cs }, "The handle's object has been destroyed");
  }
});

test('an Indexed space gives its table entries by the low byte of the index', async () => {
  const { doc, res } = await resource(pdfOf(['<< /Res 2 0 R >>', '[/Indexed /DeviceRGB 1 <FF000000FF00>]']));
  const cs = await call('colorSpaceCreate', { color_space: res });
  assert.equal(await call('ColorSpace.getType', { cs }), 7);
  assert.equal(await call('ColorSpace.getHighVal', { cs }), 1);
  assert.deepEqual(await take(await call('ColorSpace.getBaseColor', { cs, color_idx: 257 }), 3), [0, 1, 0]);
  await fails('ColorSpace.getBaseColor', { cs, color_idx: 2 }, "The index 2 is above the space's highest, 1");
  const base = await call('ColorSpace.getBaseColorSpace', { cs });
  assert.equal(await call('ColorSpace.getBaseColorSpace', { cs }), base);
  assert.equal(await call('ColorSpace.getComponentNum', { cs: base }), 3);
  assert.equal(await call('ColorSpace.getSDFObj', { cs }), res);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a garbage ICC profile is refused with a clear error', async () => {
  const { doc } = await resource(pdfOf(['<< >>']));
  const error = await fails('colorSpaceCreateICCFromBuffer', { doc, buf: arrayBuffer(Buffer.alloc(300, 7)) });
  assert.match(error.message, /ICC profile/);
  await fails('colorSpaceCreateICCFromBuffer', { doc, buf: new ArrayBuffer(0) }, 'The ICC profile is too short to be one');
  await fails('colorSpaceCreateICCFromFile', { doc, filepath: '/nonexistent/profile.icc' }, 'The ICC profile "/nonexistent/profile.icc" cannot be opened');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('functions tell their type and cardinalities', async () => {
  const { doc, res } = await resource(pdfOf([
    '<< /Res 2 0 R >>',
    stream('/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]', '{ add 2 div dup dup }'),
  ]));
  const f = await call('functionCreate', { funct_dict: res });
  assert.equal(await call('Function.getType', { f }), 4);
  assert.equal(await call('Function.getInputCardinality', { f }), 2);
  assert.equal(await call('Function.getOutputCardinality', { f }), 3);
  assert.equal(await call('Function.getSDFObj', { f }), res);
  assert.equal(await call('Function.destroy', { auto_dealloc_obj: f }), undefined);
  await fails('Function.getType', { f }, "The handle's object has been destroyed");
  await fails('functionCreate', { funct_dict: 7 }, 'Argument "funct_dict" must be a handle string');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a radial shading in a pattern gives its geometry and colours', async () => {
  const { doc, res } = await resource(pdfOf([
    '<< /Res 2 0 R >>',
    '<< /PatternType 2 /Matrix [2 0 0 2 10 20] /Shading 3 0 R >>',
    '<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [5 5 0 5 5 10] /Domain [0 2] /BBox [0 0 10 10] ' +
      '/Function << /FunctionType 2 /Domain [0 2] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>',
  ]));
  const pc = await call('patternColorCreate', { pattern: res });
  assert.equal(await call('PatternColor.getType', { pc }), 2);
  assert.deepEqual(await call('PatternColor.getMatrix', { pc }), { m_a: 2, m_b: 0, m_c: 0, m_d: 2, m_h: 10, m_v: 20 });
  await fails('PatternColor.getBBox', { pc }, 'A shading pattern has no cell box');
  const s = await call('PatternColor.getShading', { pc });
  assert.deepEqual(await call('Shading.getCoordsRadial', { s }), { x0: 5, y0: 5, r0: 0, x1: 5, y1: 5, r1: 10 });
  assert.equal(await call('Shading.getParamEnd', { s }), 2);
  assert.equal(await call('Shading.hasBBox', { s }), true);
  const box = await call('Shading.getBBox', { s });
  assert.deepEqual(Object.keys(box).sort(), ['mp_rect', 'x1', 'x2', 'y1', 'y2']);
  assert.equal(typeof box.mp_rect, 'string');
  const atStart = await call('Shading.getColor', { s });
  const atHalf = await call('Shading.getColor', { s, t: 0.5 });
  assert.notEqual(atStart, atHalf);
  assert.deepEqual(await take(atStart, 3), [1, 0, 0]);
  assert.deepEqual(await take(atHalf, 3), [0.5, 0, 0.5]);
  await fails('Shading.getBackground', { s }, 'The shading has no /Background');
  await fails('Shading.getColor', {}, 'Argument "s" must be a handle string');
  assert.equal(await call('PatternColor.destroy', { auto_dealloc_obj: pc }), undefined);
  await fails('Shading.getType', { s }, "The handle's object has been destroyed");
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a tiling pattern gives its cell and steps', async () => {
  const { doc, res } = await resource(pdfOf([
    '<< /Res 2 0 R >>',
    stream('/PatternType 1 /PaintType 2 /TilingType 3 /BBox [0 0 8 8] /XStep 8 /YStep 9 /Resources << >>', '0 0 4 4 re f'),
  ]));
  const pc = await call('patternColorCreate', { pattern: res });
  assert.equal(await call('PatternColor.getTilingType', { pc }), 3);
  assert.equal(await call('PatternColor.getXStep', { pc }), 8);
  assert.equal(await call('PatternColor.getYStep', { pc }), 9);
  assert.deepEqual(Object.keys(await call('PatternColor.getBBox', { pc })).sort(), ['mp_rect', 'x1', 'x2', 'y1', 'y2']);
  await fails('PatternColor.getShading', { pc }, 'A tiling pattern has no shading');
  assert.equal(await call('PatternColor.getType', { pc }), 1);
  assert.equal(await call('patternColorGetTypeFromObj', { pattern: res }), 1);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
