// Full saves through postMessage: objects that no edit touched are copied from the file as they stand, edited ones
// are written anew in every later save, and qpdf reads the result as the same document.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const f = require('./fixtures');

const { addon, call, fails, post, messages } = connect();
test.after(() => addon.shutdown());

// Objects whose bytes hold what a careless search for their end would stop at.
const TRICKY = [
  '<< /Type /Catalog /Pages 2 0 R /Tricky 5 0 R /Data 6 0 R /Indirect 7 0 R /Short 9 0 R >>',
  '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>',
  f.stream('', 'BT ET'),
  '<< /S (endobj \\) stream (nested endobj)) /N /endobj /H <656e646f626a> % endobj in a comment\n /A [1 (stream) 2.5] >>',
  f.stream('/Type /Test', 'data with endstream endobj inside'),
  '<< /Length 8 0 R >>\nstream\nhello\nendstream',
  '5',
  // A /Length that does not end at "endstream": the engine reads the data up to it, and the object is written anew.
  '<< /Length 2 >>\nstream\nhello world\nendstream',
];

/** The bytes of object `number` in a file, from its header to its "endobj". */
function objectBytes(bytes, number) {
  const text = bytes.toString('latin1');
  const start = text.indexOf(`\n${number} 0 obj`) + 1;
  return Buffer.from(text.slice(start, text.indexOf('endobj', text.indexOf('obj', start) + 3) + 6), 'latin1');
}

/** The objects as qpdf reads them, stream data undecoded, by number: {value} or {stream: {dict, data}}. */
function qpdfObjects(bytes, password = '') {
  const options = ['--json=2', '--json-key=qpdf', '--json-stream-data=inline', '--decode-level=none'];
  // The source's short /Length makes qpdf warn (status 3), which is no failure here.
  const read = spawnSync('qpdf', [`--password=${password}`, ...options, f.writeTemp(bytes)], { encoding: 'utf8' });
  assert.ok(read.status === 0 || read.status === 3, read.stderr);
  const json = JSON.parse(read.stdout);
  const objects = {};
  for (const [key, value] of Object.entries(json.qpdf[1])) objects[key.replace(/^obj:(\d+) 0 R$/, '$1')] = value;
  return objects;
}

function assertQpdfClean(bytes, name) {
  const check = spawnSync('qpdf', ['--check', f.writeTemp(bytes)], { encoding: 'utf8' });
  assert.equal(check.status, 0, `${name}: ${check.stdout}${check.stderr}`);
  assert.doesNotMatch(check.stdout + check.stderr, /WARNING/, name);
}

async function openBytes(bytes) {
  return (await call('NewDoc', { value: f.arrayBuffer(bytes) })).docId;
}

const saved = async (docId, flags) => Buffer.from((await call('SaveDoc', { docId, flags })).fileData);

test('a full save copies untouched objects byte for byte and writes the edited page anew', async () => {
  const source = f.pdfFile(TRICKY);
  const docId = await openBytes(source);
  await call('RotatePages', { docId, pageArray: [1], rotation: 1 });
  // Flags 0 keeps every object; 2 (the default) leaves out the unused ones, none here.
  for (const flags of [0, undefined]) {
    const bytes = await saved(docId, flags);
    assertQpdfClean(bytes, `flags ${flags}`);
    for (const number of [4, 5, 6, 7, 8]) {
      assert.ok(bytes.includes(objectBytes(source, number)), `object ${number} is copied, flags ${flags}`);
    }
    const before = qpdfObjects(source);
    const after = qpdfObjects(bytes);
    for (const number of [4, 5, 6, 7, 8]) assert.deepEqual(after[number], before[number], `${number}`);
    assert.equal(after[3].value['/Rotate'], 90);
    assert.equal(Buffer.from(after[9].stream.data, 'base64').toString(), 'hello world');
    assert.ok(!bytes.includes(objectBytes(source, 9)));
  }
  await call('DeleteDocument', { docId });
});

test('a save that leaves out unused objects keeps exactly those that the kept ones refer to, wherever they refer', async () => {
  const source = f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R /Tree 5 0 R /Twice 12 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>',
    f.stream('', 'BT ET'),
    // Integers beside references, in arrays and as values before a key, a reference in a nested dictionary, and
    // references spelt inside a string and a comment, which refer to nothing.
    '<< /N 3 /A [1 6 0 R 2 7 0 R] /D << /Deep [[8 0 R]] >> /S (11 0 R) % 11 0 R\n /Last 9 0 R >>',
    '<< /Leaf 1 >>',
    '[/Name 2.5 true null <41>]',
    '(eight)',
    '<< /Length 10 0 R /Ref 13 0 R >>\nstream\nabc\nendstream',
    '3',
    '(unused)',
    // A key given twice, which is left to the engine's reading.
    '<< /K 15 0 R /K 16 0 R >>',
    '(through a stream)',
    '(unused too)',
    '(first of twice)',
    '(second of twice)',
  ]);
  const docId = await openBytes(source);
  const unedited = await saved(docId);
  await call('RotatePages', { docId, pageArray: [1], rotation: 1 });
  for (const [name, bytes] of [['unedited', unedited], ['edited', await saved(docId)]]) {
    const check = spawnSync('qpdf', ['--check', f.writeTemp(bytes)], { encoding: 'utf8' });
    const warnings = (check.stdout + check.stderr).split('\n').filter((line) => line.includes('WARNING'));
    assert.equal(warnings.length, 1, `${name}: ${check.stdout}${check.stderr}`);
    assert.match(warnings[0], /duplicated key \/K/);
    const after = qpdfObjects(bytes);
    for (const number of [4, 5, 6, 7, 8, 9, 10, 12, 13, 16]) {
      assert.ok(bytes.includes(objectBytes(source, number)), `${name}: object ${number} is copied`);
    }
    assert.equal(Buffer.from(after[9].stream.data, 'base64').toString(), 'abc');
    for (const number of [11, 14]) assert.equal(after[number], undefined, `${name}: nothing refers to ${number}`);
    assert.deepEqual(after[12].value, { '/K': '16 0 R' });
  }
  await call('DeleteDocument', { docId });
});

test('an object edited before one save is written as edited by every later one', async () => {
  const docId = await openBytes(f.pdfFile(TRICKY));
  const rotationSaved = async () => qpdfObjects(await saved(docId))[3].value['/Rotate'];
  await call('RotatePages', { docId, pageArray: [1], rotation: 1 });
  assert.equal(await rotationSaved(), 90);
  // Nothing changed since the last save, yet the page differs from the file as it was opened.
  assert.equal(await rotationSaved(), 90);
  await call('RotatePages', { docId, pageArray: [1], rotation: 1 });
  assert.equal(await rotationSaved(), 180);
  await call('DeleteDocument', { docId });
});

test('a save of an encrypted file copies its encrypted objects, which its password still opens', async () => {
  const locked = f.encrypted(f.pdfFile(TRICKY.slice(0, 8)), 'user', 'owner');
  const { docId } = await fails('NewDoc', { value: f.arrayBuffer(locked) }, 'This document requires a password');
  assert.equal((await call('UpdatePassword', { docId, password: 'user' })).success, true);
  await call('RotatePages', { docId, pageArray: [1], rotation: 1 });
  const bytes = await saved(docId);
  const before = qpdfObjects(locked, 'user');
  const after = qpdfObjects(bytes, 'user');
  // qpdf numbered the objects anew when it encrypted them: the page is found by its type.
  const page = Object.keys(after).find((number) => after[number].value?.['/Type'] === '/Page');
  assert.equal(after[page].value['/Rotate'], 90);
  for (const number of Object.keys(before).filter((key) => /^\d+$/.test(key) && key !== page)) {
    assert.deepEqual(after[number], before[number], `object ${number}`);
    assert.ok(bytes.includes(objectBytes(locked, number)), `object ${number} is copied as it is, encrypted`);
  }
  await call('DeleteDocument', { docId });
});

const SQUARE_XFDF = '<?xml version="1.0" encoding="UTF-8"?><xfdf xmlns="http://ns.adobe.com/xfdf/"><annots>'
  + '<square page="0" rect="10,10,90,40" color="#FF0000" name="sq"/></annots></xfdf>';
/** The square annotations of a file as qpdf reads them. */
const squares = (bytes) => Object.values(qpdfObjects(bytes)).filter((o) => o.value?.['/Subtype'] === '/Square');

test('a viewer save refused for its arguments merges, stamps and prints nothing into the document', async () => {
  const cases = [
    ['SaveDoc', { flags: 32 }, /flags/],
    ['SaveDoc', { flags: -1 }, /flags/],
    ['SaveDoc', { filePath: 5 }, /filePath/],
    ['SaveDocAs', {}, /filePath/],
  ];
  for (const [action, data, reason] of cases) {
    const docId = await openBytes(f.pagesPdf([{}]));
    const message = { docId, xfdfString: SQUARE_XFDF, printDocument: true, ...data };
    assert.match((await fails(action, message)).message, reason, `${action} ${JSON.stringify(data)}`);
    const bytes = await saved(docId);
    assert.deepEqual(squares(bytes), [], action);
    assert.ok(!bytes.includes('this.print()'), action);
    await call('DeleteDocument', { docId });
  }
});

test('SaveDocAs writes the file with what it merges, drawn; without XFDF text it merges nothing', async () => {
  const docId = await openBytes(f.pagesPdf([{}]));
  const first = f.tempPath('saved-as.pdf');
  assert.deepEqual(await call('SaveDocAs', { docId, filePath: first, xfdfString: null }), { status: 'OK' });
  assert.deepEqual(squares(fs.readFileSync(first)), []);
  const second = f.tempPath('saved-as.pdf');
  assert.deepEqual(await call('SaveDocAs', { docId, filePath: second, xfdfString: SQUARE_XFDF }), { status: 'OK' });
  const bytes = fs.readFileSync(second);
  assertQpdfClean(bytes, 'SaveDocAs');
  const [square] = squares(bytes);
  assert.match(square.value['/AP']['/N'], /^\d+ 0 R$/, 'a normal appearance stream');
  await call('DeleteDocument', { docId });
});

test('a linearized save tells the page ids of the open document, which it leaves as they were; others tell none', async () => {
  const bytes = f.pagesPdf([{ generation: 2 }, {}, {}]);
  const opened = await call('NewDoc', { value: f.arrayBuffer(bytes) });
  const ids = Object.fromEntries(Object.entries(opened.pageDimensions).map(([number, page]) => [number, page.id]));
  assert.deepEqual(ids, { 1: '3-2', 2: '5-0', 3: '7-0' });
  for (const [flags, renamed] of [[16, true], [18, true], [2, false], [undefined, false]]) {
    const reply = await post('SaveDoc', { docId: opened.docId, flags });
    const before = messages[messages.indexOf(reply) - 1];
    const event = before?.action === 'event' && before.data.type === 'pagesRenamed' ? before.data : undefined;
    assert.equal(Boolean(event), renamed, `flags ${flags}`);
    if (!renamed) continue;
    assert.equal(event.docId, opened.docId);
    assert.deepEqual(event.data, { pageNumToId: ids }, `flags ${flags}`);
    const check = spawnSync('qpdf', ['--check-linearization', f.writeTemp(Buffer.from(reply.data.fileData))]);
    assert.equal(check.status, 0, `flags ${flags}: ${check.stdout}`);
  }
  await call('DeleteDocument', { docId: opened.docId });
});

test('a full save keeps an object that the engine cannot read as its file holds it, with what it refers to', async () => {
  // The font's name is broken by a space, which the engine refuses and poppler reads past; its encoding, reached
  // only through it, shows A as B. The content's dictionary has a stray word too, and its data spells endstream.
  const content = 'BT /F1 20 Tf 10 40 Td (AxA endstream) Tj ET';
  const source = f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>',
    `<< /Length ${content.length} /Stray word >>\nstream\n${content}\nendstream`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica Bold /Encoding 6 0 R >>',
    '<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [65 /B] >>',
  ]);
  const text = (bytes) => spawnSync('pdftotext', [f.writeTemp(bytes), '-'], { encoding: 'utf8' }).stdout.trim();
  assert.equal(text(source), 'BxB endstream');
  const docId = await openBytes(source);
  const unedited = [await saved(docId), await saved(docId, 0)];
  await call('RotatePages', { docId, pageArray: [1], rotation: 1 });
  for (const [name, bytes] of [['unedited', unedited[0]], ['unedited, flags 0', unedited[1]], ['edited', await saved(docId)]]) {
    assert.equal(text(bytes), 'BxB endstream', name);
    for (const number of [4, 5]) assert.ok(bytes.includes(objectBytes(source, number)), `${name}: ${number} is copied`);
  }
  await call('DeleteDocument', { docId });

  // The same font, sound but for a stray word, inside an object stream (qpdf's QDF form leaves it uncompressed).
  const sound = f.pdfFile([
    ...source.toString('latin1').match(/obj\n[\s\S]*?\nendobj/g).slice(0, 3).map((object) => object.slice(4, -7)),
    f.stream('', 'BT /F1 20 Tf 10 40 Td (AxA) Tj ET'),
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding 6 0 R /Zz 0 >>',
    '<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [65 /B] >>',
  ]);
  const packed = f.tempPath('packed.pdf');
  spawnSync('qpdf', ['--qdf', '--object-streams=generate', f.writeTemp(sound), packed]);
  const broken = Buffer.from(fs.readFileSync(packed).toString('latin1').replace('/Zz 0', 'Bad 0'), 'latin1');
  assert.equal(text(broken), 'BxB');
  const packedId = await openBytes(broken);
  const packedSaves = [await saved(packedId), await saved(packedId, 0)];
  await call('RotatePages', { docId: packedId, pageArray: [1], rotation: 1 });
  for (const bytes of [...packedSaves, await saved(packedId)]) assert.equal(text(bytes), 'BxB', 'in an object stream');
  await call('DeleteDocument', { docId: packedId });
});

test('a name that holds # keeps it through every save, packed and linearized ones included', async () => {
  const source = f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R /State /#23Accepted /List [/A#23#28B] /#23K#20x 1 >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>',
  ]);
  const docId = await openBytes(source);
  await call('RotatePages', { docId, pageArray: [1], rotation: 1 });
  for (const flags of [0, 1, 4, 8, 16, 24]) {
    const bytes = await saved(docId, flags);
    const check = spawnSync('qpdf', ['--check', f.writeTemp(bytes)], { encoding: 'utf8' });
    assert.doesNotMatch(check.stdout + check.stderr, /WARNING|stray/, `flags ${flags}`);
    const json = JSON.parse(spawnSync('qpdf', ['--json=2', '--json-key=qpdf', f.writeTemp(bytes)]).stdout);
    const catalog = Object.values(json.qpdf[1]).find((object) => object.value?.['/Type'] === '/Catalog').value;
    assert.equal(catalog['/State'], '/#Accepted', `flags ${flags}`);
    assert.deepEqual(catalog['/List'], ['/A#(B'], `flags ${flags}`);
    assert.equal(catalog['/#K x'], 1, `flags ${flags}`);
  }
  await call('DeleteDocument', { docId });
});

test('a linearized save of an RC4 file keeps its trailer strings as they stand, and its table right', async () => {
  const plain = f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>',
    f.stream('', '0 0 1 rg 10 10 50 50 re f'),
  ]);
  const withStrings = plain.toString('latin1').replace('/Root 1 0 R', '/Root 1 0 R /Source (made by hand) /Extra [(a\\)b) << /S <00ff> >>]');
  const target = f.tempPath('rc4.pdf');
  spawnSync('qpdf', ['--allow-weak-crypto', '--encrypt', '', 'owner', '128', '--use-aes=n', '--', f.writeTemp(Buffer.from(withStrings, 'latin1')), target]);
  const docId = await openBytes(fs.readFileSync(target));
  for (const flags of [16, 24]) {
    const file = f.writeTemp(await saved(docId, flags));
    for (const check of ['--check', '--check-linearization']) {
      const checked = spawnSync('qpdf', [check, file], { encoding: 'utf8' });
      assert.equal(checked.status, 0, `flags ${flags}, ${check}: ${checked.stdout}${checked.stderr}`);
      assert.doesNotMatch(checked.stdout + checked.stderr, /WARNING|damaged/, `flags ${flags}, ${check}`);
    }
    const trailer = spawnSync('qpdf', ['--show-object=trailer', file], { encoding: 'utf8' }).stdout;
    assert.match(trailer, /\/Source \(made by hand\)/, `flags ${flags}`);
    assert.match(trailer, /\/Extra \[ \(a\\\)b\) << \/S <00ff> >> \]/, `flags ${flags}`);
  }
  await call('DeleteDocument', { docId });
});

test('a save that fails leaves the document modified, whatever its road, until one succeeds', async () => {
  const source = f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>',
  ]);
  const { docId } = await call('NewDoc', { value: f.arrayBuffer(source) });
  const doc = await call('GetPDFDoc', { docId });
  const missing = require('node:path').join(f.tempPath('gone'), 'no such folder', 'out.pdf');
  const roads = [
    ['PDFDoc.save', { doc, path: missing, flags: 0 }],
    ['PDFDoc.save', { doc, path: missing, flags: 1 }],
    ['PDFDoc.save', { doc, path: missing, flags: 16 }],
    ['SDFDoc.save', { doc, path: missing, flags: 2, header: '' }],
    ['PDFDoc.saveViewerOptimized', { doc, path: missing, opts: '0' }],
    ['SaveDoc', { docId, filePath: missing }],
  ];
  const modified = async () => [await call('PDFDoc.isModified', { doc }), await call('SDFDoc.isModified', { doc })];
  for (const [index, [action, data]] of roads.entries()) {
    await call('Obj.putNumber', { o: await call('PDFDoc.getRoot', { doc }), key: 'Edited', value: index });
    await fails(action, data, 'Cannot write beside');
    assert.deepEqual(await modified(), [true, true], `${action} ${JSON.stringify(data.flags ?? '')}`);
    // The revision appended next still holds the edit that the failed save did not write.
    const target = f.tempPath(`saved${index}.pdf`);
    await call('PDFDoc.save', { doc, path: target, flags: 1 });
    assert.deepEqual(await modified(), [false, false], `${action}: saved`);
    assert.equal(spawnSync('qpdf', ['--check', target]).status, 0, action);
    const catalog = spawnSync('qpdf', ['--show-object=1', target], { encoding: 'utf8' }).stdout;
    assert.match(catalog, new RegExp(`/Edited ${index} `), action);
  }
  // A save that succeeds counts, linearized ones included.
  await call('Obj.putNumber', { o: await call('PDFDoc.getRoot', { doc }), key: 'Edited', value: 99 });
  await call('PDFDoc.saveMemoryBuffer', { doc, flags: 16 });
  assert.deepEqual(await modified(), [false, false], 'linearized');
  await call('DeleteDocument', { docId });
});

test('packing and linearizing keep streams as they are: a metadata bomb stays small', async () => {
  // 64 MiB of XMP that Flate packs into some 64 KB.
  const zlib = require('node:zlib');
  const packed = zlib.deflateSync(Buffer.alloc(64 << 20, 0x20), { level: 9 });
  const head = f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>',
    `<< /Type /Metadata /Subtype /XML /Filter /FlateDecode /Length ${packed.length} >>\nstream\n@@\nendstream`,
  ]).toString('latin1');
  // The stream's bytes go in place of the marker; the cross-reference table is rebuilt by the reader.
  const at = head.indexOf('@@');
  const bytes = Buffer.concat([Buffer.from(head.slice(0, at), 'latin1'), packed, Buffer.from(head.slice(at + 2), 'latin1')]);
  const { docId } = await call('NewDoc', { value: f.arrayBuffer(bytes) });
  for (const flags of [8, 16, 24]) {
    const out = await saved(docId, flags);
    assert.ok(out.length < 2 * bytes.length, `flags ${flags}: ${out.length} bytes`);
    const file = f.writeTemp(out);
    assert.equal(spawnSync('qpdf', ['--check', file]).status, 0, `flags ${flags}`);
  }
  await call('DeleteDocument', { docId });
});

test('numbers keep their value through every save: integers to 64 bits, a file\'s reals as it spelt them, set reals as set', async () => {
  const plain = f.pdfFile([
    '<< /Type /Catalog /Pages 2 0 R /Numbers 4 0 R /Kept 88.799752 >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>',
    '<< /Big 3000000000 /Low -3000000000 /Odd 4294967297 /Real 88.799752 /List [1 0 R -0.000001 .5 9007199254740993] >>',
  ]);
  const packed = f.tempPath('packed.pdf');
  spawnSync('qpdf', ['--object-streams=generate', f.writeTemp(plain), packed]);
  const untouched = { '/Big': 3000000000, '/Low': -3000000000, '/Odd': 4294967297, '/Real': 88.799752 };
  for (const [name, source] of [['plain', plain], ['in object streams', fs.readFileSync(packed)]]) {
    const docId = await openBytes(source);
    const doc = await call('GetPDFDoc', { docId });
    const root = await call('PDFDoc.getRoot', { doc });
    const numbers = await call('Obj.findObj', { o: root, key: 'Numbers' });
    for (const key of ['Big', 'Low', 'Odd']) {
      const read = await call('Obj.getNumber', { o: await call('Obj.findObj', { o: numbers, key }) });
      assert.equal(read, untouched[`/${key}`], `${name}: ${key} reads back`);
    }
    const set = { SetMin: -2147483648, SetReal: 1234567.891, SetBig: 3000000000, SetTenth: 0.1 };
    for (const [key, value] of Object.entries(set)) {
      await call('Obj.putNumber', { o: root, key, value });
      assert.equal(await call('Obj.getNumber', { o: await call('Obj.findObj', { o: root, key }) }), value, `${name}: ${key}`);
    }
    // "Obj.write" spells the object as a save does.
    const sink = await call('filterCreateMemoryFilter', { buf_sz: 0 });
    const writer = await call('filterWriterCreate', { filter: sink });
    await call('Obj.write', { o: root, stream: writer });
    await call('Obj.write', { o: numbers, stream: writer });
    await call('FilterWriter.flushAll', { writer });
    await call('Filter.memoryFilterSetAsInputFilter', { filter: sink });
    const reader = await call('filterReaderCreate', { filter: sink });
    const written = Buffer.from(await call('FilterReader.readAllIntoBuffer', { reader })).toString('latin1');
    for (const spelt of ['/SetMin -2147483648', '/SetReal 1234567.891', '/Big 3000000000', '/Low -3000000000']) {
      assert.ok(written.includes(spelt), `${name}: Obj.write gives ${spelt} in ${written}`);
    }
    await call('FilterReader.destroy', { auto_dealloc_obj: reader });
    await call('FilterWriter.destroy', { auto_dealloc_obj: writer });
    await call('Filter.destroy', { auto_dealloc_obj: sink });
    for (const flags of [0, 1, 4, 8, 16]) {
      const text = spawnSync('qpdf', ['--json=2', '--json-key=qpdf', f.writeTemp(await saved(docId, flags))]).stdout;
      const json = JSON.parse(text);
      const objects = Object.values(json.qpdf[1]).map((object) => object.value).filter(Boolean);
      const written = objects.find((value) => '/Big' in value);
      const catalog = objects.find((value) => value['/Type'] === '/Catalog');
      const at = `${name}, flags ${flags}`;
      for (const [key, value] of Object.entries(untouched)) assert.equal(written[key], value, `${at}: ${key}`);
      assert.deepEqual(written['/List'].slice(1, 3), [-0.000001, 0.5], `${at}: the list`);
      assert.match(String(text), /\[\s*"\d+ 0 R",\s*-0.000001,\s*0.5,\s*9007199254740993\s*\]/, `${at}: 2^53 + 1`);
      assert.equal(catalog['/Kept'], 88.799752, `${at}: a number of an edited object that no edit changed`);
      for (const [key, value] of Object.entries(set)) assert.equal(catalog[`/${key}`], value, `${at}: ${key}`);
    }
    await call('DeleteDocument', { docId });
  }
});
