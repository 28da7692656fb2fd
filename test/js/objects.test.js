// Objects, their dictionaries, arrays and streams, and the iterators over dictionaries and pages, through
// postMessage; every edit is saved and read back by qpdf.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { pdfFile, arrayBuffer } = require('./fixtures');
const { connect } = require('./helpers');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

/** A PDF of the given object bodies, numbered from 1, as a message carries it; object 1 is the catalog. */
const pdfOf = (objects) => arrayBuffer(pdfFile(objects));

const threePages = pdfOf([
  '<< /Type /Catalog /Pages 2 0 R /A 1 /B 2 /S 6 0 R >>',
  '<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>',
  ...[0, 1, 2].map(() => '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>'),
  '<< /Filter /ASCIIHexDecode /Length 11 >>\nstream\n68656C6C6F>\nendstream',
]);

const open = (buf = threePages) => call('pdfDocCreateFromBuffer', { buf });
const root = (doc) => call('PDFDoc.getRoot', { doc });

/** Runs qpdf on the document saved in full; gives its standard output. */
async function qpdf(doc, ...args) {
  const saved = await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 });
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'objects-')), 'saved.pdf');
  fs.writeFileSync(file, Buffer.from(new Uint8Array(saved)));
  const run = spawnSync('qpdf', [...args, file], { encoding: 'latin1' });
  fs.rmSync(path.dirname(file), { recursive: true });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

test('a dictionary walk gives keys and values, and changing the dictionary on the way is safe', async () => {
  const doc = await open();
  const catalog = await root(doc);
  const itr = await call('Obj.getDictIterator', { o: catalog });
  const seen = [];
  while (await call('DictIterator.hasNext', { itr })) {
    const key = await call('DictIterator.key', { itr });
    const name = await call('Obj.getName', { o: key });
    seen.push(name);
    if (name === 'Type') {
      assert.equal(await call('DictIterator.value', { itr }), await call('Obj.findObj', { o: catalog, key: 'Type' }));
      await call('Obj.erase', { o: catalog, pos: itr });
      await call('Obj.eraseFromKey', { o: catalog, key: 'B' });
      continue; // the erase moved the walk on
    }
    assert.equal(await call('DictIterator.next', { itr }), undefined);
  }
  assert.deepEqual(seen, ['Type', 'Pages', 'A', 'S']);
  assert.equal(await call('DictIterator.destroy', { auto_dealloc_obj: itr }), undefined);
  assert.match((await fails('DictIterator.hasNext', { itr })).message, /destroyed/);
  const shown = await qpdf(doc, '--show-object=1');
  assert.doesNotMatch(shown, /\/Type|\/B /);
  assert.match(shown, /\/A 1/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('find, get, rename, rectangles and matrices reach the saved file', async () => {
  const doc = await open();
  const catalog = await root(doc);
  const missing = await call('Obj.find', { o: catalog, key: 'Nothing' });
  assert.equal(await call('DictIterator.hasNext', { itr: missing }), false);
  await call('DictIterator.destroy', { auto_dealloc_obj: missing });
  assert.match((await fails('Obj.get', { o: catalog, key: 'Nothing' })).message, /no key/);
  const found = await call('Obj.get', { o: catalog, key: 'A' });
  assert.equal(await call('Obj.getNumber', { o: await call('DictIterator.value', { itr: found }) }), 1);
  await call('DictIterator.destroy', { auto_dealloc_obj: found });

  const a = await call('Obj.findObj', { o: catalog, key: 'A' });
  assert.equal(await call('Obj.rename', { o: catalog, old_key: 'A', new_key: 'Renamed' }), true);
  assert.equal(await call('Obj.rename', { o: catalog, old_key: 'A', new_key: 'Again' }), false);
  await call('Obj.setNumber', { o: a, n: 5 }); // the handle followed its entry
  await call('Obj.putRect', { o: catalog, key: 'Box', x1: 0, y1: 0, x2: 612.5, y2: 792 });
  await call('Obj.putMatrix', { o: catalog, key: 'M', mtx: { m_a: 2, m_d: 2, m_h: 10 } });
  const list = await call('Obj.putArray', { o: catalog, key: 'L' });
  const last = await call('Obj.pushBackRect', { o: list, x1: 1, y1: 2, x2: 3, y2: 4 });
  await call('Obj.insertMatrix', { o: list, pos: 0, mtx: { m_a: 1, m_b: 0, m_c: 0, m_d: 1, m_h: 0, m_v: 0 } });
  await call('Obj.pushBackMatrix', { o: list, mtx: { m_a: 3, m_d: 3 } });
  await call('Obj.insertRect', { o: list, pos: 1, x1: 5, y1: 6, x2: 7, y2: 8 });
  assert.equal(await call('Obj.getAt', { o: list, index: 2 }), last, 'the element handle moved with its element');
  assert.match((await fails('Obj.putMatrix', { o: catalog, key: 'N', mtx: null })).message, /null/);
  assert.match((await fails('Obj.putMatrix', { o: catalog, key: 'N' })).message, /"mtx"/);

  const shown = await qpdf(doc, '--show-object=1');
  assert.match(shown, /\/Renamed 5/);
  assert.match(shown, /\/Box \[ 0 0 612\.5 792 \]/);
  assert.match(shown, /\/M \[ 2 0 0 2 10 0 \]/);
  assert.match(shown, /\/L \[ \[ 1 0 0 1 0 0 \] \[ 5 6 7 8 \] \[ 1 2 3 4 \] \[ 3 0 0 3 0 0 \] \]/);
  assert.doesNotMatch(shown, /\/A /);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('stream data is replaced without its old filter, or encoded through a chain', async () => {
  const doc = await open();
  const stream = await call('Obj.findObj', { o: await root(doc), key: 'S' });
  assert.equal(await call('Obj.getRawStreamLength', { o: stream }), 11);
  const decoded = await call('Obj.getDecodedStream', { o: stream });
  const reader = await call('filterReaderCreate', { filter: decoded });
  assert.equal(Buffer.from(await call('FilterReader.readAllIntoBuffer', { reader })).toString(), 'hello');
  await call('FilterReader.destroy', { auto_dealloc_obj: reader });
  await call('Filter.destroy', { auto_dealloc_obj: decoded });

  const data = 'new data, not encoded';
  await call('Obj.setStreamData', { obj: stream, data_buf: new Uint8Array(Buffer.from(data)).buffer });
  assert.doesNotMatch(await qpdf(doc, '--show-object=6'), /Filter/);
  assert.equal(await qpdf(doc, '--show-object=6', '--filtered-stream-data'), data);

  const chain = await call('Filter.createFlateEncode', { input_filter: '0', compression_level: 9 });
  const encoded = 'encoded on the way in, encoded on the way in';
  await call('Obj.setStreamDataWithFilter', {
    obj: stream,
    data_buf: new Uint8Array(Buffer.from(encoded)).buffer,
    no_own_filter_chain: chain,
  });
  assert.match(await qpdf(doc, '--show-object=6'), /\/Filter \/FlateDecode/);
  assert.equal(await qpdf(doc, '--show-object=6', '--filtered-stream-data'), encoded);
  // A chain of two: the head encodes first, so its decoder comes last in /Filter, and qpdf decodes the bytes back.
  const flate = await call('Filter.createFlateEncode', { input_filter: '0', compression_level: 6 });
  const text = await call('Filter.createASCII85Encode', { no_own_input_filter: flate, line_width: 72, buf_sz: 256 });
  await call('Obj.setStreamDataWithFilter', {
    obj: stream,
    data_buf: new Uint8Array(Buffer.from(encoded)).buffer,
    no_own_filter_chain: text,
  });
  assert.match(await qpdf(doc, '--show-object=6'), /\/Filter \[ \/FlateDecode \/ASCII85Decode \]/);
  assert.equal(await qpdf(doc, '--show-object=6', '--filtered-stream-data'), encoded);
  await qpdf(doc, '--check');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('the raw length of a stream of an encrypted file is what the file holds, as the raw stream gives it', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'objects-'));
  const plain = path.join(folder, 'plain.pdf');
  fs.writeFileSync(plain, Buffer.from(new Uint8Array(threePages)));
  for (const bits of [['40'], ['128', '--use-aes=y'], ['256']]) {
    const encrypted = path.join(folder, `encrypted-${bits[0]}.pdf`);
    const run = spawnSync('qpdf', ['--allow-weak-crypto', '--encrypt', 'u', 'o', ...bits, '--', plain, encrypted]);
    assert.equal(run.status, 0, String(run.stderr));
    const bytes = fs.readFileSync(encrypted);
    // qpdf renumbers the objects: the stream is the one that the catalog's /S names.
    const text = bytes.toString('latin1');
    const number = /\/S (\d+) 0 R/.exec(text)[1];
    const stored = Number(new RegExp(`\\b${number} 0 obj\\s*<<[^>]*/Length (\\d+)`).exec(text)[1]);
    const doc = await open(Uint8Array.from(bytes).buffer);
    assert.equal(await call('PDFDoc.initStdSecurityHandlerUString', { doc, password: 'u' }), true);
    const stream = await call('Obj.findObj', { o: await root(doc), key: 'S' });
    assert.equal(await call('Obj.getRawStreamLength', { o: stream }), stored, `${bits[0]} bits`);
    const raw = await call('Obj.getRawStream', { o: stream, decrypt: false });
    const reader = await call('filterReaderCreate', { filter: raw });
    assert.equal((await call('FilterReader.readAllIntoBuffer', { reader })).byteLength, stored);
    await call('FilterReader.destroy', { auto_dealloc_obj: reader });
    await call('Filter.destroy', { auto_dealloc_obj: raw });
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  }
  fs.rmSync(folder, { recursive: true });
});

test('a page walk yields page handles; items of another kind and an exhausted walk are refused', async () => {
  const doc = await open();
  const itr = await call('PDFDoc.getPageIterator', { doc, page_number: 1 });
  const pages = [];
  while (await call('Iterator.hasNext', { itr })) {
    pages.push(await call('Iterator.current', { itr, type: 'Page' }));
    assert.equal(await call('Iterator.next', { itr }), undefined);
  }
  for (let number = 1; number <= 3; ++number) {
    assert.equal(pages[number - 1], await call('PDFDoc.getPage', { doc, page_number: number }));
  }
  assert.match((await fails('Iterator.current', { itr, type: 'Page' })).message, /past its last/);
  await call('Iterator.destroy', { auto_dealloc_obj: itr });

  const second = await call('PDFDoc.getPageIterator', { doc, page_number: 2 });
  assert.match((await fails('Iterator.current', { itr: second, type: 'Int' })).message, /not Int/);
  assert.match((await fails('Iterator.current', { itr: second, type: 'Field' })).message, /not Field records/);
  assert.match((await fails('Iterator.current', { itr: second, type: 'DigitalSignatureField' })).message,
    /not DigitalSignatureField records/);
  assert.match((await fails('Iterator.current', { itr: second })).message, /"type"/);
  assert.equal(await call('Iterator.current', { itr: second, type: '' }), pages[1]);
  const dict = await call('Obj.getDictIterator', { o: await root(doc) });
  assert.match((await fails('Iterator.current', { itr: dict, type: 'Page' })).message, /DictIterator/);
  await call('DictIterator.destroy', { auto_dealloc_obj: dict });
  await call('Iterator.destroy', { auto_dealloc_obj: second });
  assert.match((await fails('PDFDoc.getPageIterator', { doc, page_number: 0 })).message, /start at 1/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('objects tell their text, offset, loading, freedom and marks', async () => {
  const bytes = pdfOf(['<< /Type /Catalog /Pages 2 0 R /Far 9 0 R >>', '<< /Type /Pages /Kids [] /Count 0 >>']);
  const doc = await open(bytes);
  const pages = await call('Obj.findObj', { o: await root(doc), key: 'Pages' });
  assert.equal(await call('Obj.isLoaded', { o: pages }), false);
  assert.equal(await call('Obj.getOffset', { o: pages }), Buffer.from(bytes).indexOf('2 0 obj'));
  assert.match(await call('Obj.getAsPDFText', { o: pages }), /\/Count 0/);
  assert.equal(await call('Obj.isLoaded', { o: pages }), true);
  assert.equal(await call('Obj.isFree', { o: pages }), false);
  assert.equal(await call('Obj.isFree', { o: await call('Obj.findObj', { o: await root(doc), key: 'Far' }) }), true);
  assert.equal(await call('Obj.isMarked', { o: pages }), false);
  assert.equal(await call('Obj.setMark', { o: pages, mark: true }), undefined);
  assert.equal(await call('Obj.isMarked', { o: pages }), true);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('the PDF text of a string object is the text it holds; other objects give their syntax', async () => {
  const cases = [
    ['(a\\(b\\)\\101)', 'a(b)A'],
    ['<FEFF0416D83DDE00>', 'Ж😀'],
    ['<EFBBBFD096F09F9880>', 'Ж😀'],
    // PDFDocEncoding: 0x80 is a bullet, 0xA0 the euro sign, 0xE9 as in Latin-1.
    ['<80A0E9>', '•€é'],
    ['()', ''],
  ];
  const strings = cases.map(([syntax], i) => `/S${i} ${syntax}`).join(' ');
  const doc = await open(pdfOf([`<< /Type /Catalog /Pages 2 0 R ${strings} /N /Na#20me /A [1 (x)] >>`,
    '<< /Type /Pages /Kids [] /Count 0 >>']));
  const catalog = await root(doc);
  const textOf = async (key) => call('Obj.getAsPDFText', { o: await call('Obj.findObj', { o: catalog, key }) });
  for (const [i, [syntax, text]] of cases.entries()) assert.equal(await textOf(`S${i}`), text, syntax);
  assert.equal(await textOf('N'), '/Na#20me');
  assert.equal(await textOf('A'), '[ 1 (x) ]');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('numbers a file cannot hold are refused, and the saved file stays whole', async () => {
  const doc = await open();
  const catalog = await root(doc);
  const list = await call('Obj.putArray', { o: catalog, key: 'L' });
  await call('Obj.pushBackNumber', { o: list, value: 1 });
  const a = await call('Obj.findObj', { o: catalog, key: 'A' });
  // Beyond 2^63 the engine writes a run of digits that readers take for an integer too large, losing the object.
  for (const n of [NaN, Infinity, -Infinity, 1e300, 1e19, -9.3e18]) {
    for (const [action, data] of [
      ['Obj.setNumber', { o: a, n }],
      ['Obj.putNumber', { o: catalog, key: 'N', value: n }],
      ['Obj.insertNumber', { o: list, pos: 0, value: n }],
      ['Obj.pushBackNumber', { o: list, value: n }],
      ['Obj.putRect', { o: catalog, key: 'R', x1: 0, y1: 0, x2: n, y2: 1 }],
      ['Obj.pushBackMatrix', { o: list, mtx: { m_a: 1, m_d: 1, m_h: n } }],
    ]) {
      assert.match((await fails(action, data)).message, /finite and of magnitude below 2\^63/, `${action} ${n}`);
    }
  }
  await call('Obj.putNumber', { o: catalog, key: 'Big', value: 5e18 });
  const shown = await qpdf(doc, '--show-object=1');
  assert.match(shown, /\/A 1 /);
  assert.match(shown, /\/L \[ 1 \]/);
  assert.match(shown, /\/Big 5000000000000000000/);
  assert.doesNotMatch(shown, /\/N |\/R /);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a position is a 64-bit number: 2^32 is beyond the end of an array, not its first element', async () => {
  const doc = await open();
  const list = await call('Obj.putArray', { o: await root(doc), key: 'L' });
  await call('Obj.pushBackNumber', { o: list, value: 1 });
  for (const [action, data] of [
    ['Obj.getAt', { index: 2 ** 32 }],
    ['Obj.insertNumber', { pos: 2 ** 32, value: 9 }],
    ['Obj.insertNull', { pos: 2 ** 31 }],
    ['Obj.eraseAt', { pos: 2 ** 32 }],
    ['Obj.getAt', { index: -1 }],
  ]) {
    assert.match((await fails(action, { o: list, ...data })).message, /beyond the array's end/, action);
  }
  assert.match(await qpdf(doc, '--show-object=1'), /\/L \[ 1 \]/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('values of every kind, inserted, appended, made indirect and changed, land where they are asked, as qpdf reads them', async () => {
  const doc = await open();
  const list = await call('Obj.putArray', { o: await root(doc), key: 'L' });
  await call('Obj.pushBackNumber', { o: list, value: 9 });
  const inner = await call('Obj.insertArray', { o: list, pos: 0 });
  await call('Obj.pushBackNumber', { o: inner, value: 1 });
  const flag = await call('Obj.insertBool', { o: list, pos: 1, value: true });
  const dict = await call('Obj.insertDict', { o: list, pos: 2 });
  await call('Obj.putNumber', { o: dict, key: 'K', value: 2 });
  const name = await call('Obj.insertName', { o: list, pos: 3, name: 'Nm' });
  const string = await call('Obj.insertString', { o: list, pos: 4, value: 'raw' });
  await call('Obj.pushBackArray', { o: list });
  const cleared = await call('Obj.pushBackBool', { o: list, value: false });
  await call('Obj.pushBackDict', { o: list });
  await call('Obj.pushBackNull', { o: list });
  const text = await call('Obj.pushBackText', { o: list, t: 'Ж text' });
  for (const [action, data] of [
    ['PDFDoc.createIndirectBool', { doc, value: true }],
    ['PDFDoc.createIndirectNull', { doc }],
    ['PDFDoc.createIndirectStringFromUString', { doc, str: 'ü ok' }],
    ['SDFDoc.createIndirectBool', { doc: await call('PDFDoc.getSDFDoc', { doc }), value: false }],
    ['SDFDoc.createIndirectStringFromUString', { doc: await call('PDFDoc.getSDFDoc', { doc }), str: 'Ж' }],
  ]) await call('Obj.pushBack', { o: list, input_obj: await call(action, data) });
  const copied = await call('Obj.insert', { o: list, pos: 0, input_obj: name });
  await call('Obj.setBool', { o: cleared, b: true });
  await call('Obj.setString', { o: string, value: 'changed' });
  await call('Obj.setUString', { o: text, value: 'Ω' });

  const json = Buffer.from(await qpdf(doc, '--json', '--json-key=qpdf'), 'latin1').toString('utf8');
  const objects = JSON.parse(json).qpdf[1];
  const saved = objects['obj:1 0 R'].value['/L'];
  const indirect = saved.slice(12).map((ref) => objects[`obj:${ref}`].value);
  assert.deepEqual(saved.slice(0, 12), ['/Nm', [1], true, { '/K': 2 }, '/Nm', 'u:changed', 9, [], true, {}, null, 'u:Ω']);
  assert.deepEqual(indirect, [true, null, 'u:ü ok', false, 'u:Ж']);
  // What the kinds say of themselves.
  assert.deepEqual(
    [await call('Obj.isBool', { o: flag }), await call('Obj.getBool', { o: flag }), await call('Obj.isName', { o: name })],
    [true, true, true]);
  assert.deepEqual([await call('Obj.isNumber', { o: name }), await call('Obj.isContainer', { o: name })], [false, false]);
  assert.equal(await call('Obj.isContainer', { o: dict }), true);
  assert.equal(await call('Obj.isEqual', { o: copied, to: name }), true, 'the inserted copy equals its source');
  assert.equal(await call('Obj.isEqual', { o: copied, to: string }), false);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('text inserted into an array takes its place there as a text string, which qpdf reads back', async () => {
  const doc = await open();
  const list = await call('Obj.putArray', { o: await root(doc), key: 'L' });
  for (const value of [1, 2]) await call('Obj.pushBackNumber', { o: list, value });
  const plain = await call('Obj.insertText', { o: list, pos: 1, t: 'between' });
  assert.equal(await call('Obj.getAsPDFText', { o: plain }), 'between');
  await call('Obj.insertText', { o: list, pos: 3, t: 'Ж' });
  await fails('Obj.insertText', { o: list, pos: 5, t: 'beyond' }, "The index 5 is beyond the array's end");
  assert.equal(await call('Obj.size', { o: list }), 4);
  // ASCII stays as it is; a letter beyond PDFDocEncoding goes as UTF-16BE after its byte order mark.
  assert.match(await qpdf(doc, '--show-object=1'), /\/L \[ 1 \(between\) 2 <feff0416> \]/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
