// Documents as tables of objects, object sets, trees, undo and the document lock, through the messages, with qpdf
// reading what was saved.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { pdfFile } = require('./fixtures');
const { connect } = require('./helpers');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'corvan-sdf-'));
test.after(() => fs.rmSync(folder, { recursive: true, force: true }));

/** The text of a PDF of the given object bodies, numbered from 1; object 1 is the catalog. */
const pdf = (objects) => pdfFile(objects).toString('latin1');

const content = '0 0 10 10 re f';
const onePage = pdf([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>',
  `<< /Length ${content.length} >>\nstream\n${content}\nendstream`,
  '<< /Marker 5 >>',
]);

const arrayBuffer = (text) => Uint8Array.from(Buffer.from(text, 'latin1')).buffer;
const open = () => call('pdfDocCreateFromBuffer', { buf: arrayBuffer(onePage) });

/** Saves `doc` with `flags` and gives the path of the file. */
async function save(doc, flags = 0, name = 'saved.pdf') {
  const bytes = await call('SDFDoc.saveMemory', { doc, flags, header: '' });
  const file = path.join(folder, name);
  fs.writeFileSync(file, Buffer.from(bytes));
  return file;
}
const qpdf = (...args) => execFileSync('qpdf', args, { encoding: 'utf8' });
const qpdfObjects = (file) => JSON.parse(qpdf('--json', '--json-key=qpdf', file)).qpdf[1];

test('objects by number, swapped with their stream data, saved so that qpdf reads them', async () => {
  const doc = await open();
  assert.equal(await call('SDFDoc.xRefSize', { doc }), 6);
  assert.equal(await call('SDFDoc.isModified', { doc }), false);
  await call('SDFDoc.swap', { doc, obj_num1: 4, obj_num2: 5 });
  assert.equal(await call('SDFDoc.isModified', { doc }), true);
  const moved = await call('SDFDoc.getObj', { doc, obj_num: 4 });
  assert.equal(await call('Obj.getNumber', { o: await call('Obj.findObj', { o: moved, key: 'Marker' }) }), 5);
  // The page's contents followed the number; pointed at the stream's new number, the page is whole again.
  const page = await call('SDFDoc.getObj', { doc, obj_num: 3 });
  await call('Obj.put', { o: page, key: 'Contents', input_obj: await call('SDFDoc.getObj', { doc, obj_num: 5 }) });
  const file = await save(doc, 1);
  assert.equal(qpdf('--show-object=5', '--filtered-stream-data', file), content);
  assert.match(qpdf('--check', file), /No syntax or stream encoding errors/);
  assert.equal((await fails('SDFDoc.getObj', { doc, obj_num: 99 }, 'There is no object 99')).type, 'InvalidPDF');
  assert.equal(await call('SDFDoc.getHeader', { doc }), '%PDF-1.7');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a document opened from a path beyond ASCII knows it, and lets go of the file', async () => {
  const file = path.join(folder, 'größe.pdf');
  fs.writeFileSync(file, onePage, 'latin1');
  const doc = await call('sdfDocCreateFromFileUString', { filepath: file });
  assert.equal(await call('SDFDoc.getFileName', { doc }), file);
  await call('SDFDoc.releaseFileHandles', { doc });
  fs.rmSync(file);
  const saved = path.join(folder, 'released.pdf');
  await call('SDFDoc.save', { doc, path: saved, flags: 0, header: '%PDF-1.4' });
  assert.equal(fs.readFileSync(saved, 'latin1').slice(0, 8), '%PDF-1.4');
  assert.equal(qpdf('--show-object=4', '--filtered-stream-data', saved), content);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

/** The files of this process's disk cache: open, and without a name. */
function diskCacheFiles() {
  return fs.readdirSync('/proc/self/fd').filter((fd) => {
    try {
      return /corvan-cache-.* \(deleted\)$/.test(fs.readlinkSync(`/proc/self/fd/${fd}`));
    } catch {
      return false;
    }
  }).length;
}

test('disk caching moves the bytes of a document opened from memory to a nameless file, and back', async () => {
  const doc = await open();
  const before = diskCacheFiles();
  await call('SDFDoc.enableDiskCaching', { doc, use_cache_flag: true });
  assert.equal(diskCacheFiles(), before + 1);
  // Everything is read from the file now, objects not yet loaded and the appended revision's base too.
  assert.equal(await call('Obj.getAsPDFText', { o: await call('SDFDoc.getObj', { doc, obj_num: 5 }) }), '<<\n  /Marker 5\n>>');
  await call('SDFDoc.swap', { doc, obj_num1: 4, obj_num2: 5 });
  const appended = await save(doc, 1, 'cached.pdf');
  assert.ok(fs.readFileSync(appended, 'latin1').startsWith(onePage));
  assert.equal(qpdf('--show-object=5', '--filtered-stream-data', appended), content);
  await call('SDFDoc.enableDiskCaching', { doc, use_cache_flag: true });
  assert.equal(diskCacheFiles(), before + 1, 'enabled twice, one file');
  await call('SDFDoc.enableDiskCaching', { doc, use_cache_flag: false });
  assert.equal(diskCacheFiles(), before);
  assert.equal(qpdf('--show-object=5', '--filtered-stream-data', await save(doc, 0, 'uncached.pdf')), content);
  await call('SDFDoc.enableDiskCaching', { doc, use_cache_flag: true });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  assert.equal(diskCacheFiles(), before, 'the file goes with its document');
});

test('the lock is re-entrant, refuses an upgrade and an unmatched unlock, and the worker goes on', async () => {
  const doc = await open();
  await call('SDFDoc.lock', { doc });
  await call('SDFDoc.lock', { doc });
  await call('SDFDoc.lockRead', { doc });
  assert.equal(await call('SDFDoc.tryLock', { doc }), true);
  for (const action of ['SDFDoc.unlock', 'SDFDoc.unlockRead', 'SDFDoc.unlock', 'SDFDoc.unlock']) await call(action, { doc });
  assert.match((await fails('SDFDoc.unlock', { doc })).message, /not locked for writing/);
  await call('SDFDoc.lockRead', { doc });
  assert.match((await fails('SDFDoc.lock', { doc })).message, /release them/);
  assert.match((await fails('SDFDoc.tryLock', { doc })).message, /release them/);
  await call('SDFDoc.unlockRead', { doc });
  assert.match((await fails('SDFDoc.unlockRead', { doc })).message, /not locked for reading/);
  assert.equal(await call('SDFDoc.tryLock', { doc }), true);
  await call('SDFDoc.unlock', { doc });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('free-standing objects arrive in a document as copies', async () => {
  const set = await call('objSetCreate', {});
  const annot = await call('ObjSet.createFromJson', { set, json: '{"Type": "/Annot", "Rect": [0, 0, 10.5, 20], "T": "Grüße"}' });
  assert.equal(await call('Obj.getDoc', { o: annot }), '0');
  assert.equal(await call('Obj.isIndirect', { o: annot }), false);
  const doc = await open();
  const page = await call('SDFDoc.getObj', { doc, obj_num: 3 });
  await call('Obj.put', { o: page, key: 'Extra', input_obj: annot });
  await call('ObjSet.destroy', { auto_dealloc_obj: set });
  assert.equal((await fails('Obj.isDict', { o: annot }, "The handle's object has been destroyed")).type, 'InvalidPDF');
  const extra = qpdfObjects(await save(doc))['obj:3 0 R'].value['/Extra'];
  assert.deepEqual(extra, { '/Rect': [0, 0, 10.5, 20], '/T': 'u:Grüße', '/Type': '/Annot' });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('an import copies each object once and keeps every reference to it, however often it is named', async () => {
  const source = await call('pdfDocCreateFromBuffer', {
    buf: arrayBuffer(pdf([
      '<< /Type /Catalog /Pages 2 0 R >>',
      '<< /Type /Pages /Kids [] /Count 0 >>',
      '<< /X << /A 4 0 R /B 4 0 R /C [4 0 R 4 0 R] >> >>',
      '<< /Kept 7 /Self 4 0 R >>',
    ])),
  });
  const holder = await call('SDFDoc.getObj', { doc: source, obj_num: 3 });
  const roots = [
    ['deep', { obj: holder, deep_copy: true }],
    ['shallow', { obj: holder, deep_copy: false }],
    ['direct', { obj: await call('Obj.findObj', { o: holder, key: 'X' }), deep_copy: true }],
  ];
  for (const [name, request] of roots) {
    const doc = await open();
    const copy = await call('SDFDoc.importObj', { doc, ...request });
    await call('Obj.put', { o: await call('PDFDoc.getRoot', { doc }), key: 'Copied', input_obj: copy });
    const objects = qpdfObjects(await save(doc, 0, `import-${name}.pdf`));
    const catalog = Object.values(objects).find((o) => o.value?.['/Type'] === '/Catalog').value;
    const copied = objects[`obj:${catalog['/Copied']}`].value;
    const x = name === 'direct' ? copied : copied['/X'];
    const marker = x['/A'];
    assert.deepEqual([x['/B'], ...x['/C']], [marker, marker, marker], name);
    assert.deepEqual(objects[`obj:${marker}`].value, { '/Kept': 7, '/Self': marker }, name);
    const markers = Object.values(objects).filter((o) => o.value?.['/Kept'] === 7);
    assert.equal(markers.length, 1, `${name}: one copy`);
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  }
  await call('PDFDoc.destroy', { auto_dealloc_obj: source });
});

test('a name tree keeps its order and limits as it grows and shrinks', async () => {
  const doc = await open();
  const tree = await call('nameTreeCreate', { doc, name: 'Dests' });
  const keys = Array.from({ length: 150 }, (_, i) => `k${String((i * 37) % 150).padStart(3, '0')}`);
  for (const key of keys) {
    const value = await call('SDFDoc.createIndirectNumber', { doc, value: Number(key.slice(1)) });
    await call('NameTree.put', { tree, key, value });
  }
  await call('NameTree.eraseKey', { tree, key: 'k010' });
  assert.equal(await call('NameTree.getValue', { tree, key: 'k010' }), '0');
  assert.equal(await call('Obj.getNumber', { o: await call('NameTree.getValue', { tree, key: 'k149' }) }), 149);
  const root = await call('NameTree.getSDFObj', { tree });
  const objects = qpdfObjects(await save(doc));
  const seen = [];
  const walk = (ref, isRoot) => {
    const node = objects[`obj:${ref}`].value;
    const before = seen.length;
    for (let i = 0; node['/Names'] && i < node['/Names'].length; i += 2) seen.push(node['/Names'][i].slice(2));
    for (const kid of node['/Kids'] || []) walk(kid, false);
    if (!isRoot) assert.deepEqual(node['/Limits'].map((k) => k.slice(2)), [seen[before], seen[seen.length - 1]]);
  };
  walk(`${await call('Obj.getObjNum', { o: root })} 0 R`, true);
  assert.deepEqual(seen, keys.filter((key) => key !== 'k010').sort());
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('undo and redo restore objects, and the appended revision says so to qpdf', async () => {
  const doc = await open();
  const undo = await call('PDFDoc.getUndoManager', { doc });
  const page = await call('SDFDoc.getObj', { doc, obj_num: 3 });
  await call('Obj.putNumber', { o: page, key: 'Rotate', value: 90 });
  const taken = await call('UndoManager.takeSnapshot', { self: undo });
  assert.equal(await call('ResultSnapshot.isNullTransition', { self: taken }), false);
  assert.equal(await call('UndoManager.canUndo', { self: undo }), true);
  const step = await call('UndoManager.undo', { self: undo });
  assert.equal(await call('ResultSnapshot.isOk', { self: step }), true);
  assert.equal(await call('Obj.findObj', { o: page, key: 'Rotate' }), '0');
  const file = await save(doc, 1, 'undone.pdf');
  assert.equal(qpdfObjects(file)['obj:3 0 R'].value['/Rotate'], undefined);
  await call('UndoManager.redo', { self: undo });
  assert.equal(qpdfObjects(await save(doc, 1, 'redone.pdf'))['obj:3 0 R'].value['/Rotate'], 90);
  const hash = await call('DocSnapshot.getHash', { self: await call('ResultSnapshot.currentState', { self: taken }) });
  assert.ok(hash >= 0 && hash <= 0xffffffff);
  await call('ResultSnapshot.destroy', { auto_dealloc_obj: step });
  await call('UndoManager.destroy', { auto_dealloc_obj: undo });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a custom query answers object numbers', async () => {
  const doc = await open();
  const answer = JSON.parse(await call('SDFDoc.applyCustomQuery', { doc, query: '{"where": {"Type": "/Page"}}' }));
  assert.deepEqual(answer, { count: 1, objects: [3], truncated: false });
  assert.match((await fails('SDFDoc.applyCustomQuery', { doc, query: 'pages' })).message, /format/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

/** The keys and value numbers that a dictionary iterator over a tree yields, destroying it at the end. */
async function walkTree(itr, readKey) {
  const seen = [];
  while (await call('DictIterator.hasNext', { itr })) {
    const key = await readKey(await call('DictIterator.key', { itr }));
    seen.push([key, await call('Obj.getNumber', { o: await call('DictIterator.value', { itr }) })]);
    await call('DictIterator.next', { itr });
  }
  await call('DictIterator.destroy', { auto_dealloc_obj: itr });
  return seen;
}

test('tree iterators walk every level in key order, and erasing at one keeps the order and the limits', async () => {
  const doc = await open();
  const tree = await call('nameTreeCreate', { doc, name: 'Dests' });
  const keys = Array.from({ length: 100 }, (_, i) => `k${String((i * 37) % 100).padStart(3, '0')}`);
  for (const key of keys) {
    const value = await call('SDFDoc.createIndirectNumber', { doc, value: Number(key.slice(1)) });
    await call('NameTree.put', { tree, key, value });
  }
  const readName = (o) => call('Obj.getAsPDFText', { o });
  const all = await walkTree(await call('NameTree.getIteratorBegin', { tree }), readName);
  assert.deepEqual(all.map(([key]) => key), [...keys].sort());
  assert.deepEqual(all.map(([, value]) => value), [...Array(100).keys()]);

  // From a key on; a key that the tree does not have stands past the end.
  const from = await call('NameTree.getIterator', { tree, key: 'k097' });
  assert.deepEqual(await walkTree(from, readName), [['k097', 97], ['k098', 98], ['k099', 99]]);
  const missing = await call('NameTree.getIterator', { tree, key: 'nothing' });
  assert.equal(await call('DictIterator.hasNext', { itr: missing }), false);
  assert.match((await fails('NameTree.erase', { tree, pos: missing })).message, /past its last entry/);

  // Erasing where an iterator stands moves it to the next entry; every third key goes.
  const itr = await call('NameTree.getIteratorBegin', { tree });
  for (let i = 0; await call('DictIterator.hasNext', { itr }); i++) {
    if (i % 3 === 0) await call('NameTree.erase', { tree, pos: itr });
    else await call('DictIterator.next', { itr });
  }
  await call('DictIterator.destroy', { auto_dealloc_obj: itr });
  const kept = [...keys].sort().filter((_, i) => i % 3 !== 0);
  const root = await call('NameTree.getSDFObj', { tree });
  const objects = qpdfObjects(await save(doc));
  const seen = [];
  const check = (ref, isRoot) => {
    const node = objects[`obj:${ref}`].value;
    const before = seen.length;
    for (let i = 0; node['/Names'] && i < node['/Names'].length; i += 2) seen.push(node['/Names'][i].slice(2));
    for (const kid of node['/Kids'] || []) check(kid, false);
    if (!isRoot) assert.deepEqual(node['/Limits'].map((k) => k.slice(2)), [seen[before], seen[seen.length - 1]]);
  };
  check(`${await call('Obj.getObjNum', { o: root })} 0 R`, true);
  assert.deepEqual(seen, kept);

  // An iterator of another tree, or of a dictionary, is refused and erases nothing.
  const other = await call('nameTreeCreate', { doc, name: 'EmbeddedFiles' });
  await call('NameTree.put', { tree: other, key: kept[0], value: root });
  const foreign = await call('NameTree.getIteratorBegin', { tree: other });
  assert.match((await fails('NameTree.erase', { tree, pos: foreign })).message, /another tree/);
  const dictItr = await call('Obj.getDictIterator', { o: root });
  assert.match((await fails('NameTree.erase', { tree, pos: dictItr })).message, /another tree/);
  assert.match((await fails('Obj.erase', { o: root, pos: await call('NameTree.getIteratorBegin', { tree }) })).message,
    /walks a tree/);
  assert.equal((await walkTree(await call('NameTree.getIteratorBegin', { tree }), readName)).length, kept.length);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('number tree iterators follow integer order, and the key reads as the integer', async () => {
  const doc = await call('pdfDocCreateFromBuffer', {
    buf: arrayBuffer(pdf([
      '<< /Type /Catalog /Pages 2 0 R /PageLabels 3 0 R >>',
      '<< /Type /Pages /Kids [] /Count 0 >>',
      '<< /Kids [4 0 R 5 0 R] >>',
      '<< /Limits [-4 2] /Nums [-4 40 2 20] >>',
      '<< /Limits [10 30] /Nums [10 100 30 300] >>',
    ])),
  });
  const tree = await call('numberTreeCreate', { number_tree: await call('SDFDoc.getObj', { doc, obj_num: 3 }) });
  await call('NumberTree.put', { tree, key: 7, value: await call('SDFDoc.createIndirectNumber', { doc, value: 70 }) });
  const readNumber = (o) => call('Obj.getNumber', { o });
  const all = await walkTree(await call('NumberTree.getIteratorBegin', { tree }), readNumber);
  assert.deepEqual(all, [[-4, 40], [2, 20], [7, 70], [10, 100], [30, 300]]);
  const at = await call('NumberTree.getIterator', { tree, key: 7.9 });
  await call('NumberTree.erase', { tree, pos: at });
  assert.equal(await call('Obj.getNumber', { o: await call('DictIterator.key', { itr: at }) }), 10);
  await call('DictIterator.destroy', { auto_dealloc_obj: at });
  const nums = qpdfObjects(await save(doc));
  assert.deepEqual([nums['obj:4 0 R'].value['/Nums'], nums['obj:5 0 R'].value['/Nums']].flat(), [-4, 40, 2, 20, 10, 100, 30, 300]);
  assert.deepEqual(nums['obj:5 0 R'].value['/Limits'], [10, 30]);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a tree refuses a value of another document before it changes, so the tree stays as it was', async () => {
  const doc = await call('pdfDocCreateFromBuffer', {
    buf: arrayBuffer(pdf([
      '<< /Type /Catalog /Pages 2 0 R /PageLabels 3 0 R /Names << /Dests 4 0 R >> >>',
      '<< /Type /Pages /Kids [] /Count 0 >>',
      '<< /Nums [0 (x) 5 (y)] >>',
      '<< >>',
    ])),
  });
  const other = await open();
  const foreign = await call('PDFDoc.getRoot', { doc: other });
  const numbers = await call('numberTreeCreate', { number_tree: await call('SDFDoc.getObj', { doc, obj_num: 3 }) });
  const names = await call('nameTreeFind', { doc, name: 'Dests' });
  for (const [action, data] of [
    ['NumberTree.put', { tree: numbers, key: 3 }],
    ['NumberTree.put', { tree: numbers, key: 5 }],
    ['NameTree.put', { tree: names, key: 'a' }],
  ]) {
    assert.match((await fails(action, { ...data, value: foreign })).message, /another document/, action);
  }
  const objects = qpdfObjects(await save(doc));
  assert.deepEqual(objects['obj:3 0 R'].value, { '/Nums': [0, 'u:x', 5, 'u:y'] });
  assert.deepEqual(objects['obj:4 0 R'].value, {});
  await call('PDFDoc.destroy', { auto_dealloc_obj: other });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a catalog tree is not made under a /Names that is no dictionary, and nothing is left behind', async () => {
  for (const names of ['5', '[1 2]']) {
    const doc = await call('pdfDocCreateFromBuffer', {
      buf: arrayBuffer(pdf([`<< /Type /Catalog /Pages 2 0 R /Names ${names} >>`, '<< /Type /Pages /Kids [] /Count 0 >>'])),
    });
    assert.match((await fails('nameTreeCreate', { doc, name: 'Dests' })).message, /\/Names is not a dictionary/, names);
    assert.equal(await call('SDFDoc.xRefSize', { doc }), 3, names);
    assert.doesNotMatch(fs.readFileSync(await save(doc)).toString('latin1'), /\b3 0 obj/, names);
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  }
});

test('saving into a filter writes the bytes a memory save gives, and the document counts as saved', async () => {
  const doc = await open();
  await call('Obj.putNumber', { o: await call('SDFDoc.getObj', { doc, obj_num: 3 }), key: 'Rotate', value: 90 });
  for (const [command, extra] of [['SDFDoc.saveStream', { header: '%PDF-1.5' }], ['PDFDoc.saveStream', {}]]) {
    const stream = await call('filterCreateMemoryFilter', { buf_sz: 0, is_input: false });
    assert.equal(await call(command, { doc, stream, flags: 0, ...extra }), undefined);
    assert.equal(await call('SDFDoc.isModified', { doc }), false, command);
    await call('Filter.memoryFilterSetAsInputFilter', { filter: stream });
    const reader = await call('filterReaderCreate', { filter: stream });
    const bytes = Buffer.from(await call('FilterReader.readAllIntoBuffer', { reader }));
    const file = path.join(folder, 'streamed.pdf');
    fs.writeFileSync(file, bytes);
    assert.equal(bytes.toString('latin1', 0, 8), extra.header || '%PDF-1.7', command);
    assert.equal(qpdfObjects(file)['obj:3 0 R'].value['/Rotate'], 90, command);
    await call('FilterReader.destroy', { auto_dealloc_obj: reader });
    await call('Filter.destroy', { auto_dealloc_obj: stream });
  }
  // An input filter takes no saved bytes, and the document is not counted saved by the refusal.
  await call('Obj.putNumber', { o: await call('SDFDoc.getObj', { doc, obj_num: 3 }), key: 'Rotate', value: 180 });
  const input = await call('filterCreateFromMemory', { buf: arrayBuffer('x') });
  assert.match((await fails('PDFDoc.saveStream', { doc, stream: input, flags: 0 })).message, /input filter/);
  assert.equal(await call('SDFDoc.isModified', { doc }), true);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a document opens from a filter, which it takes; a failed opening leaves the filter where it stood', async () => {
  const source = await call('filterCreateFromMemory', { buf: arrayBuffer(onePage) });
  const doc = await call('pdfDocCreateFromFilter', { no_own_stream: source });
  assert.equal(await call('PDFDoc.getPageCount', { doc }), 1);
  assert.match((await fails('Filter.size', { filter: source })).message, /Filter/, 'the filter went with the call');
  const junk = await call('filterCreateFromMemory', { buf: arrayBuffer('not a PDF at all') });
  await call('Filter.consume', { filter: junk, num_bytes: 4 });
  assert.equal((await fails('pdfDocCreateFromFilter', { no_own_stream: junk }, 'no objects found')).type, 'InvalidPDF');
  assert.equal(await call('Filter.tell', { filter: junk }), 4);
  await call('Filter.destroy', { auto_dealloc_obj: junk });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('indirect streams come from bytes or a filter, encoded as a chain shows, and qpdf decodes them', async () => {
  const doc = await open();
  const data = 'Stream data, stream data, stream data.\n';
  const catalog = await call('SDFDoc.getObj', { doc, obj_num: 1 });
  const chain = async () => {
    const flate = await call('Filter.createFlateEncode', { input_filter: '0', compression_level: 9 });
    return call('Filter.createASCII85Encode', { no_own_input_filter: flate, line_width: 0, buf_sz: 0 });
  };
  const made = [
    ['plain', await call('PDFDoc.createIndirectStream', { doc, data_buf: arrayBuffer(data), no_own_filter_chain: '0' })],
    ['chained', await call('SDFDoc.createIndirectStream', { doc, data_buf: arrayBuffer(data), no_own_filter_chain: await chain() })],
    ['from a filter', await call('PDFDoc.createIndirectStreamFromFilter', {
      doc, data: await call('filterCreateFromMemory', { buf: arrayBuffer(data) }), no_own_filter_chain: await chain(),
    })],
    ['from a filter, plain', await call('SDFDoc.createIndirectStreamFromFilter', {
      doc, data: await call('filterCreateFromMemory', { buf: arrayBuffer(data) }), no_own_filter_chain: '0',
    })],
  ];
  for (const [name, stream] of made) await call('Obj.put', { o: catalog, key: name.replace(/\W/g, ''), input_obj: stream });
  const file = await save(doc);
  for (const [name, stream] of made) {
    const number = await call('Obj.getObjNum', { o: stream });
    assert.equal(qpdf(`--show-object=${number}`, '--filtered-stream-data', file), data, name);
    const filters = qpdfObjects(file)[`obj:${number} 0 R`].stream.dict['/Filter'];
    // The bytes are written into the ASCII85 head, which writes into Flate: Flate is undone first.
    assert.deepEqual(filters, name.includes('plain') ? undefined : ['/FlateDecode', '/ASCII85Decode'], name);
  }
  // A chain that is no pattern of encoders is refused, and nothing is made.
  const size = await call('SDFDoc.xRefSize', { doc });
  const source = await call('filterCreateFromMemory', { buf: arrayBuffer(data) });
  const error = await fails('PDFDoc.createIndirectStream', { doc, data_buf: arrayBuffer(data), no_own_filter_chain: source });
  assert.match(error.message, /not an encoder/);
  assert.equal(await call('SDFDoc.xRefSize', { doc }), size);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a shallow copy shares nothing with its source, which keeps its unsaved changes', async () => {
  const doc = await open();
  const page = await call('SDFDoc.getObj', { doc, obj_num: 3 });
  await call('Obj.putNumber', { o: page, key: 'Rotate', value: 90 });
  for (const command of ['PDFDoc.createShallowCopy', 'SDFDoc.createShallowCopy']) {
    const copy = await call(command, { source: doc });
    assert.notEqual(copy, doc);
    assert.equal(await call('SDFDoc.isModified', { doc }), true, `${command}: the source is still unsaved`);
    const copied = await call('SDFDoc.getObj', { doc: copy, obj_num: 3 });
    assert.equal(await call('Obj.getNumber', { o: await call('Obj.findObj', { o: copied, key: 'Rotate' }) }), 90);
    await call('Obj.putNumber', { o: copied, key: 'Rotate', value: 270 });
    assert.equal(await call('Obj.getNumber', { o: await call('Obj.findObj', { o: page, key: 'Rotate' }) }), 90, command);
    assert.equal(qpdf('--show-object=4', '--filtered-stream-data', await save(copy)), content);
    await call('PDFDoc.destroy', { auto_dealloc_obj: copy });
  }
  // The source's next appended revision still carries its change.
  assert.equal(qpdfObjects(await save(doc, 1, 'after-copy.pdf'))['obj:3 0 R'].value['/Rotate'], 90);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('clearing the marks clears those of every object, direct ones too', async () => {
  const doc = await open();
  const page = await call('SDFDoc.getObj', { doc, obj_num: 3 });
  const box = await call('Obj.findObj', { o: page, key: 'MediaBox' });
  for (const o of [page, box]) await call('Obj.setMark', { o, mark: true });
  assert.equal(await call('Obj.isMarked', { o: box }), true);
  assert.equal(await call('SDFDoc.clearMarks', { doc }), undefined);
  for (const o of [page, box]) assert.equal(await call('Obj.isMarked', { o }), false);
  await call('Obj.setMark', { o: box, mark: true });
  assert.equal(await call('Obj.isMarked', { o: box }), true, 'marks set after clearing count');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('timed locks wait as long as they are told, are re-entrant, and refuse an upgrade', async () => {
  const doc = await open();
  assert.equal(await call('PDFDoc.timedLock', { doc, milliseconds: 0 }), true);
  assert.equal(await call('PDFDoc.timedLock', { doc, milliseconds: 10 }), true, 're-entrant');
  assert.equal(await call('PDFDoc.timedLockRead', { doc, milliseconds: 0 }), true, 'the writer may read');
  for (const action of ['PDFDoc.unlockRead', 'PDFDoc.unlock', 'PDFDoc.unlock']) await call(action, { doc });
  assert.match((await fails('PDFDoc.unlock', { doc })).message, /not locked for writing/);
  assert.equal(await call('PDFDoc.timedLockRead', { doc, milliseconds: 5 }), true);
  assert.match((await fails('PDFDoc.timedLock', { doc, milliseconds: 5 })).message, /release them/);
  await call('PDFDoc.unlockRead', { doc });
  assert.match((await fails('PDFDoc.timedLock', { doc, milliseconds: -1 })).message, /negative/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
