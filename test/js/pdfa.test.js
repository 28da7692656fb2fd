// PDF/A through postMessage: the check names what breaks the rules and where, whatever the metadata claims; the
// conversion mends it, and qpdf and poppler read the saved file.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pdfFile, stream, arrayBuffer, tempPath, writeTemp } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

// The codes of corvan/pdfa.h that these tests meet.
const E = { TrailerID: 1, Encrypted: 2, OutputIntent: 8, FontNotEmbedded: 14, Transparency: 16, AnnotationFlags: 18,
  Action: 20, Identification: 24, NotTagged: 26 };
const LEVEL_1B = 1;
const LEVEL_2B = 3;
const LEVEL_3A = 5;

const claim = (part, conformance) => `<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:pdfaid="http://www.aiim.org/pdfa/ns/id/" pdfaid:part="${part}"
 pdfaid:conformance="${conformance}"/></rdf:RDF></x:xmpmeta><?xpacket end="w"?>`;

/**
 * A file whose metadata claims PDF/A-1B and that breaks it: fonts not embedded (5, a standard one, and 9, one that
 * neither the file nor the system has), a hidden link that launches a program (6), JavaScript that runs on opening
 * (7), red in device RGB without an output intent (4), no /ID.
 */
const FALSE_CLAIM = pdfFile([
  '<< /Type /Catalog /Pages 2 0 R /OpenAction 7 0 R /Metadata 8 0 R >>',
  '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /Font << /F1 5 0 R /F2 9 0 R >> >> /Annots [6 0 R] >>',
  stream('', '1 0 0 rg 0 0 20 20 re f BT /F1 24 Tf 30 40 Td (Hello) Tj ET BT /F2 10 Tf 120 10 Td (World) Tj ET'),
  '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>',
  '<< /Type /Annot /Subtype /Link /Rect [30 40 100 70] /F 2 /Border [0 0 0] /A << /S /Launch /F (calc.exe) >> >>',
  '<< /S /JavaScript /JS (app.alert\\(1\\)) >>',
  stream('/Type /Metadata /Subtype /XML', claim(1, 'B')),
  '<< /Type /Font /Subtype /TrueType /BaseFont /ArialMT /Encoding /WinAnsiEncoding >>',
]);

const codes32 = (codes) => new Int32Array(codes).buffer;

async function create(data) {
  return call(data.buf ? 'pdfaComplianceCreateFromBuffer' : 'pdfaComplianceCreateFromFile', {
    convert: false, password: '', conform: LEVEL_1B, excep: new ArrayBuffer(0), max_ref_objs: 0, first_stop: false,
    ...data,
  });
}

/** {code: [object numbers]} of a check. */
async function errors(pdfac) {
  const found = {};
  const count = await call('PDFACompliance.getErrorCount', { pdfac });
  for (let idx = 0; idx < count; idx++) {
    const id = await call('PDFACompliance.getError', { pdfac, idx });
    const objects = [];
    const kept = await call('PDFACompliance.getRefObjCount', { pdfac, id });
    for (let err_idx = 0; err_idx < kept; err_idx++) objects.push(await call('PDFACompliance.getRefObj', { pdfac, id, err_idx }));
    found[id] = objects;
  }
  return found;
}

function colourAt(file, x, y) {
  const ppm = spawnSync('pdftoppm', ['-r', '72', file]).stdout;
  const header = /^P6\s(\d+)\s(\d+)\s255\s/.exec(ppm.toString('latin1', 0, 32));
  const at = header[0].length + (y * Number(header[1]) + x) * 3;
  return [...ppm.subarray(at, at + 3)];
}

test('a false claim is seen through: each broken rule is named with its objects', async () => {
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(FALSE_CLAIM) });
  assert.equal(await call('pdfaComplianceGetDeclaredConformance', { doc }), LEVEL_1B);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });

  const pdfac = await create({ buf: arrayBuffer(FALSE_CLAIM) });
  assert.deepEqual(await errors(pdfac), {
    [E.TrailerID]: [],
    [E.OutputIntent]: [4],
    [E.FontNotEmbedded]: [5, 9],
    [E.AnnotationFlags]: [6],
    [E.Action]: [6, 7],
  });
  assert.match(await call('pdfaComplianceGetPDFAErrorMessage', { id: E.FontNotEmbedded }), /font's program is not embedded/);
  await call('PDFACompliance.destroy', { auto_dealloc_obj: pdfac });

  // Level A asks for tags too, and metadata that claims part 3.
  const strict = await create({ buf: arrayBuffer(FALSE_CLAIM), conform: LEVEL_3A });
  const found = await errors(strict);
  assert.ok(E.NotTagged in found && E.Identification in found);
  await call('PDFACompliance.destroy', { auto_dealloc_obj: strict });
});

test('exceptions, the object limit and the first stop shape what is kept', async () => {
  const buf = arrayBuffer(FALSE_CLAIM);
  const excepted = await create({ buf, excep: codes32([E.TrailerID, E.Action]) });
  assert.deepEqual(Object.keys(await errors(excepted)).map(Number), [E.OutputIntent, E.FontNotEmbedded, E.AnnotationFlags]);
  const limited = await create({ buf, max_ref_objs: 1 });
  assert.deepEqual((await errors(limited))[E.Action], [6]);
  const first = await create({ buf, first_stop: true });
  assert.equal(await call('PDFACompliance.getErrorCount', { pdfac: first }), 1);

  for (const [command, data, message] of [
    ['pdfaComplianceCreateFromBuffer', { buf, excep: new ArrayBuffer(3) }, /multiple of 4/],
    ['pdfaComplianceCreateFromBuffer', { buf, excep: codes32([99]) }, /Unknown PDF\/A error code 99/],
    ['pdfaComplianceCreateFromBuffer', { buf, conform: 8 }, /Unknown PDF\/A conformance 8/],
    ['pdfaComplianceGetPDFAErrorMessage', { id: -1 }, /Unknown PDF\/A error code -1/],
    ['PDFACompliance.getError', { pdfac: first, idx: 1 }, /No error 1/],
  ]) {
    const error = await fails(command, { convert: false, password: '', conform: LEVEL_1B, excep: new ArrayBuffer(0), ...data });
    assert.match(error.message, message, command);
  }
  for (const pdfac of [excepted, limited, first]) await call('PDFACompliance.destroy', { auto_dealloc_obj: pdfac });
});

test('the conversion mends the file, which passes the check again and looks the same', async () => {
  const source = writeTemp(FALSE_CLAIM);
  for (const conform of [LEVEL_1B, LEVEL_2B]) {
    const pdfac = await create({ file_path: source, convert: true, conform });
    assert.deepEqual(await errors(pdfac), {}, `level ${conform}`);
    const saved = tempPath('pdfa.pdf');
    await call('PDFACompliance.saveAsFromFileName', { pdfac, file_path: saved, linearized: false });
    const bytes = await call('PDFACompliance.saveAsFromBuffer', { pdfac, linearized: true });
    assert.equal(Buffer.from(bytes, 0, 8).toString('latin1'), '%PDF-1.7');

    assert.equal(spawnSync('qpdf', ['--check', saved]).status, 0);
    const fonts = spawnSync('pdffonts', [saved], { encoding: 'utf8' }).stdout.trim().split('\n').slice(2);
    assert.equal(fonts.length, 2);
    assert.match(fonts[0], /^Helvetica\s+Type 1C\s+WinAnsi\s+yes\b/);
    // Drawn with the engine's Helvetica before, so embedded as that.
    assert.match(fonts[1], /^ArialMT\s+Type 1C\s+WinAnsi\s+yes\b/);
    const text = spawnSync('qpdf', ['--qdf', '--object-streams=disable', saved, '-'], { encoding: 'latin1' }).stdout;
    assert.doesNotMatch(text, /\/JavaScript|\/Launch/);
    assert.match(text, /\/S \/GTS_PDFA1/);
    assert.match(text, new RegExp(`<pdfaid:part>${conform === LEVEL_1B ? 1 : 2}</pdfaid:part>`));
    assert.match(spawnSync('pdftotext', [saved, '-'], { encoding: 'utf8' }).stdout, /Hello[\s\S]*World/);
    for (const [x, y] of [[5, 95], [35, 55], [150, 20]]) {
      assert.deepEqual(colourAt(saved, x, y), colourAt(source, x, y), `at ${x}, ${y}`);
    }

    const again = await create({ file_path: saved, conform });
    assert.deepEqual(await errors(again), {});
    const doc = await call('pdfDocCreateFromFilePath', { filepath: saved });
    assert.equal(await call('pdfaComplianceGetDeclaredConformance', { doc }), conform);
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
    for (const p of [pdfac, again]) await call('PDFACompliance.destroy', { auto_dealloc_obj: p });
  }
});

test('encryption is found, opened with the password and taken away', async () => {
  const plain = writeTemp(FALSE_CLAIM);
  const locked = tempPath('locked.pdf');
  assert.equal(spawnSync('qpdf', ['--encrypt', 'user', 'owner', '256', '--', plain, locked]).status, 0);
  assert.match((await fails('pdfaComplianceCreateFromFile', {
    convert: false, file_path: locked, password: 'wrong', conform: LEVEL_1B, excep: new ArrayBuffer(0),
  })).message, /password/);
  const checked = await create({ file_path: locked, password: 'user' });
  assert.ok(E.Encrypted in (await errors(checked)));
  const pdfac = await create({ file_path: locked, password: 'user', convert: true });
  assert.deepEqual(await errors(pdfac), {});
  const saved = tempPath('unlocked.pdf');
  await call('PDFACompliance.saveAsFromFileName', { pdfac, file_path: saved, linearized: true });
  assert.match(spawnSync('qpdf', ['--show-encryption', saved], { encoding: 'utf8' }).stdout, /File is not encrypted/);
  assert.match(spawnSync('qpdf', ['--check', saved], { encoding: 'utf8' }).stdout, /File is linearized/);
  for (const p of [checked, pdfac]) await call('PDFACompliance.destroy', { auto_dealloc_obj: p });
});

test('part 1 takes transparency out by drawing the page, which looks as it did', async () => {
  const source = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /ExtGState << /H << /ca 0.5 >> >> >> >>',
    stream('', '0 0 1 rg 0 0 100 100 re f /H gs 1 0 0 rg 50 0 100 100 re f'),
  ]);
  const file = writeTemp(source);
  const before = await create({ file_path: file });
  assert.deepEqual((await errors(before))[E.Transparency], [3]);
  const pdfac = await create({ file_path: file, convert: true });
  assert.deepEqual(await errors(pdfac), {});
  const saved = tempPath('opaque.pdf');
  await call('PDFACompliance.saveAsFromFileName', { pdfac, file_path: saved, linearized: false });
  for (const [x, y] of [[25, 50], [75, 50], [125, 50]]) {
    const [a, b] = [colourAt(saved, x, y), colourAt(file, x, y)];
    assert.ok(a.every((v, i) => Math.abs(v - b[i]) <= 3), `at ${x}: ${a} against ${b}`);
  }
  // Part 2 allows transparency, so nothing is drawn as an image there.
  const later = await create({ file_path: file, convert: true, conform: LEVEL_2B });
  const kept = tempPath('kept.pdf');
  await call('PDFACompliance.saveAsFromFileName', { pdfac: later, file_path: kept, linearized: false });
  assert.equal(spawnSync('pdfimages', ['-list', kept], { encoding: 'utf8' }).stdout.trim().split('\n').length, 2);
  assert.ok(fs.statSync(kept).size < fs.statSync(saved).size);
  for (const p of [before, pdfac, later]) await call('PDFACompliance.destroy', { auto_dealloc_obj: p });
});

test('a conversion takes out what the page never draws, and never claims a level that its own check rejects', async () => {
  // The page tree's resources hold an image with a soft mask, which the page's content never names.
  const source = writeTemp(pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /XObject << /Im1 5 0 R >> /Font << /F1 7 0 R >> >> >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>',
    stream('', '0 0 1 rg 0 0 100 100 re f BT /F1 20 Tf 110 40 Td (Kept) Tj ET'),
    stream('/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 6 0 R', 'abc'),
    stream('/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8', 'a'),
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>',
  ]));
  assert.ok(E.Transparency in (await errors(await create({ file_path: source }))));
  const pdfac = await create({ file_path: source, convert: true });
  assert.deepEqual(await errors(pdfac), {});
  const saved = tempPath('unmasked.pdf');
  await call('PDFACompliance.saveAsFromFileName', { pdfac, file_path: saved, linearized: false });
  // Nothing was drawn as an image: the text stays text, and the unused image is gone.
  assert.equal(spawnSync('pdfimages', ['-list', saved], { encoding: 'utf8' }).stdout.trim().split('\n').length, 2);
  assert.match(spawnSync('pdftotext', [saved, '-'], { encoding: 'utf8' }).stdout, /Kept/);
  assert.deepEqual(await errors(await create({ file_path: saved })), {});

  // Level A asks for tags, which a conversion cannot make: the result says which rules it breaks, and claims none.
  const strict = await create({ file_path: source, convert: true, conform: LEVEL_3A });
  assert.ok(E.NotTagged in (await errors(strict)));
  const untagged = tempPath('untagged.pdf');
  await call('PDFACompliance.saveAsFromFileName', { pdfac: strict, file_path: untagged, linearized: false });
  const doc = await call('pdfDocCreateFromFilePath', { filepath: untagged });
  assert.equal(await call('pdfaComplianceGetDeclaredConformance', { doc }), -1);
  assert.doesNotMatch(spawnSync('qpdf', ['--qdf', '--object-streams=disable', untagged, '-'], { encoding: 'latin1' }).stdout, /pdfaid:part/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  for (const p of [pdfac, strict]) await call('PDFACompliance.destroy', { auto_dealloc_obj: p });
});
