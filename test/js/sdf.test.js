// Documents as tables of objects, object sets, trees, undo and the document lock, through the messages, with qpdf
// reading what was saved.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { connect } = require('./helpers');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'corvan-sdf-'));
test.after(() => fs.rmSync(folder, { recursive: true, force: true }));

/** A PDF of the given object bodies, numbered from 1; object 1 is the catalog. */
function pdf(objects) {
  let out = '%PDF-1.7\n';
  const offsets = objects.map((body, i) => {
    const at = out.length;
    out += `${i + 1} 0 obj\n${body}\nendobj\n`;
    return at;
  });
  const xref = out.length;
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const at of offsets) out += `${String(at).padStart(10, '0')} 00000 n \n`;
  out += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return out;
}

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
  assert.equal((await fails('SDFDoc.getObj', { doc, obj_num: 99 })).type, 'InvalidPDF');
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
  assert.equal((await fails('Obj.isDict', { o: annot })).type, 'InvalidPDF');
  const extra = qpdfObjects(await save(doc))['obj:3 0 R'].value['/Extra'];
  assert.deepEqual(extra, { '/Rect': [0, 0, 10.5, 20], '/T': 'u:Grüße', '/Type': '/Annot' });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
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
