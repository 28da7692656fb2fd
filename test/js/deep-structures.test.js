// Files whose structures nest or chain far deeper than real ones: each command answers, or refuses, and the process
// lives. Every case runs in a child process, since the fault these tests look for ends the process.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const { runChild } = require('./helpers');
const { pdfFile, writeTemp } = require('./fixtures');

const page = (extra = '') => `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] ${extra} >>`;
const catalog = (extra) => `<< /Type /Catalog /Pages 2 0 R ${extra} >>`;
const pages = '<< /Type /Pages /Kids [3 0 R] /Count 1 >>';

/** An outline of `depth` items, each the only child of the one before. */
function deepOutline(depth) {
  const objects = [catalog('/Outlines 4 0 R'), pages, page(), '<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 1 >>'];
  for (let i = 0; i < depth; i++) {
    const number = 5 + i;
    const kids = i + 1 < depth ? `/First ${number + 1} 0 R /Last ${number + 1} 0 R /Count 1` : '';
    objects.push(`<< /Title (L${i}) /Parent ${i ? number - 1 : 4} 0 R ${kids} >>`);
  }
  return pdfFile(objects);
}

/** An outline of `count` top-level items, one after the other. */
function longOutline(count) {
  const objects = [catalog('/Outlines 4 0 R'), pages, page(), `<< /Type /Outlines /First 5 0 R /Last ${4 + count} 0 R /Count ${count} >>`];
  for (let i = 0; i < count; i++) {
    const number = 5 + i;
    objects.push(`<< /Title (L${i}) /Parent 4 0 R ${i ? `/Prev ${number - 1} 0 R` : ''} ${i + 1 < count ? `/Next ${number + 1} 0 R` : ''} >>`);
  }
  return pdfFile(objects);
}

/** A field tree `depth` levels deep over one text widget, whose field has a value. */
function deepFields(depth) {
  const objects = [catalog('/AcroForm << /Fields [5 0 R] >>'), pages, page('/Annots [4 0 R]'),
    `<< /Type /Annot /Subtype /Widget /Rect [10 10 50 30] /P 3 0 R /Parent ${4 + depth} 0 R >>`];
  for (let i = 0; i < depth; i++) {
    const number = 5 + i;
    const last = i + 1 === depth;
    objects.push(`<< /T (f${i}) ${last ? '/FT /Tx /V (deep)' : ''} ${i ? `/Parent ${number - 1} 0 R` : ''} /Kids [${last ? 4 : number + 1} 0 R] >>`);
  }
  return pdfFile(objects);
}

/** A tree of named destinations `depth` levels deep. */
function deepNames(depth) {
  const objects = [catalog('/Names << /Dests 4 0 R >>'), pages, page()];
  for (let i = 0; i < depth; i++) {
    const number = 4 + i;
    objects.push(i + 1 < depth ? `<< /Kids [${number + 1} 0 R] ${i ? '/Limits [(a) (a)]' : ''} >>` : '<< /Limits [(a) (a)] /Names [(a) [3 0 R /Fit]] >>');
  }
  return pdfFile(objects);
}

/** A page filled in a colour space that is a pattern space over itself. */
const patternLoop = () =>
  pdfFile([catalog(''), pages, page('/Resources << /ColorSpace << /C 5 0 R >> >> /Contents 4 0 R'),
    '<< /Length 27 >>\nstream\n/C cs 1 0 0 sc 0 0 50 50 re f\nendstream', '[/Pattern 5 0 R]']);

/** A page filled in red through a calculator function of `depth` nested conditions. */
function deepCalculator(depth) {
  const code = `{ ${'true { '.repeat(depth)}pop 1 0 0 ${'} if '.repeat(depth)}}`;
  return pdfFile([catalog(''), pages, page('/Resources << /ColorSpace << /C [/Separation /S /DeviceRGB 5 0 R] >> >> /Contents 4 0 R'),
    '<< /Length 25 >>\nstream\n/C cs 1 sc 0 0 50 50 re f\nendstream',
    `<< /FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1] /Length ${code.length} >>\nstream\n${code}\nendstream`]);
}

/**
 * Opens `file` in a child process and runs `steps` there (the body of an async function of `call`, which gives a
 * reply, `docId` and `doc`); gives what the steps return, once the child has ended of its own accord.
 */
function inChild(file, steps) {
  const script = `
    let id = 0; const waiting = new Map();
    addon.addEventListener('message', ({ data }) => { if (data.isReply && waiting.has(data.callbackId)) waiting.get(data.callbackId)(data); });
    const call = (action, data = {}) => new Promise((resolve) => { waiting.set(++id, resolve); addon.postMessage({ action, data, callbackId: id }); });
    (async () => {
      const bytes = require('node:fs').readFileSync(${JSON.stringify(file)});
      const { data: { docId } } = await call('NewDoc', { value: Uint8Array.from(bytes).buffer });
      const { data: doc } = await call('GetPDFDoc', { docId });
      const result = await (async () => { ${steps} })();
      process.stdout.write(JSON.stringify(result));
      addon.shutdown();
    })();`;
  const child = runChild(script, 120000);
  assert.equal(child.signal, null, `the child ended by ${child.signal}: ${child.stderr.slice(-500)}`);
  assert.equal(child.status, 0, child.stderr.slice(-500));
  return JSON.parse(child.stdout);
}

test('LoadBookmarks refuses an outline 20,000 levels deep and reads one 100 deep', () => {
  const deep = inChild(writeTemp(deepOutline(20000)), "return call('LoadBookmarks', { docId });");
  assert.match(deep.error.message, /nests deeper than 100 levels/);
  const shallow = inChild(writeTemp(deepOutline(99)), "return call('LoadBookmarks', { docId });");
  let levels = 0;
  for (let level = shallow.data.bookmarks; level.length; level = level[0].children) levels++;
  assert.equal(levels, 99);
});

test('the first edit of an outline 50,000 levels deep recounts it, and qpdf reads the saved outline', () => {
  const saved = writeTemp(Buffer.alloc(0));
  inChild(writeTemp(deepOutline(50000)), `
    const { data: first } = await call('PDFDoc.getFirstBookmark', { doc });
    const added = await call('Bookmark.addNewNext', { bm: first, in_title: 'after' });
    if (added.error) return added;
    const { data } = await call('SaveDoc', { docId });
    require('node:fs').writeFileSync(${JSON.stringify(saved)}, Buffer.from(data.fileData));
    return {};`);
  const outlines = JSON.parse(spawnSync('qpdf', ['--json', '--json-key=outlines', saved], { encoding: 'utf8', maxBuffer: 1 << 30 }).stdout).outlines;
  assert.deepEqual(outlines.map((item) => item.title), ['L0', 'after']);
});

test('linearizing a long outline, a deep field tree and a deep name tree writes files that qpdf checks', () => {
  for (const [name, bytes] of [['long outline', longOutline(100000)], ['deep fields', deepFields(20000)], ['deep names', deepNames(20000)]]) {
    const saved = writeTemp(Buffer.alloc(0));
    const reply = inChild(writeTemp(bytes), `
      const reply = await call('SaveDoc', { docId, flags: 16 });
      if (!reply.error) require('node:fs').writeFileSync(${JSON.stringify(saved)}, Buffer.from(reply.data.fileData));
      return reply;`);
    assert.equal(reply.error, undefined, name);
    // qpdf's own check recurses as deep as the file's paths go: it gets the stack that needs.
    const checked = spawnSync('sh', ['-c', 'ulimit -s unlimited && qpdf --check "$0"', saved], { encoding: 'utf8', maxBuffer: 1 << 30 });
    assert.equal(checked.status, 0, `${name}: ${checked.stdout.slice(-300)}`);
    assert.match(checked.stdout, /File is linearized/, name);
  }
});

test('LoadAnnotations gives the value of a field 100,000 levels deep', () => {
  const xfdf = writeTemp(Buffer.alloc(0), 'deep.xfdf');
  inChild(writeTemp(deepFields(100000)), `
    const reply = await call('LoadAnnotations', { docId });
    require('node:fs').writeFileSync(${JSON.stringify(xfdf)}, reply.data.xfdfString);
    return {};`);
  // xmllint reads what the module wrote; past 256 levels it wants to be told that the depth is meant.
  const read = spawnSync('xmllint', ['--huge', '--xpath', 'string(//*[local-name()="value"])', xfdf], { encoding: 'utf8', maxBuffer: 1 << 30 });
  assert.equal(read.status, 0, read.stderr.slice(-300));
  assert.equal(read.stdout.trim(), 'deep');
  const depth = spawnSync('xmllint', ['--huge', '--xpath', 'count(//*[local-name()="field"])', xfdf], { encoding: 'utf8', maxBuffer: 1 << 30 });
  assert.equal(depth.stdout.trim(), '100000');
});

test('a pattern space over itself is refused by the element reader, and the page still draws', () => {
  const file = writeTemp(patternLoop());
  const reply = inChild(file, `
    const { data: page } = await call('PDFDoc.getPage', { doc, page_number: 1 });
    const { data: r } = await call('elementReaderCreate');
    await call('ElementReader.beginOnPage', { r, page, ctx: '0' });
    for (let i = 0; i < 10; i++) {
      const next = await call('ElementReader.next', { r });
      if (next.error || next.data === '0') return next;
    }
    return {};`);
  assert.match(reply.error.message, /underlying space of a pattern space is a pattern space/);
  const drawn = inChild(file, "return call('GetCanvas', { docId, pageIndex: 0, width: 100, height: 100, renderOptions: {} });");
  assert.equal(drawn.error, undefined);
});

test('a calculator function nested 100,000 braces deep is left out of the drawing; one 50 deep is drawn', () => {
  const probe = `
    const reply = await call('GetCanvas', { docId, pageIndex: 0, width: 100, height: 100, renderOptions: {} });
    if (reply.error) return reply;
    const pixels = new Uint8Array(reply.data.pageBuf);
    const at = (x, y) => Array.from(pixels.slice((y * 100 + x) * 4, (y * 100 + x) * 4 + 3));
    return { inside: at(10, 90), outside: at(90, 10) };`;
  const deep = inChild(writeTemp(deepCalculator(100000)), probe);
  assert.deepEqual(deep.inside, deep.outside);
  const shallow = inChild(writeTemp(deepCalculator(50)), probe);
  assert.notDeepEqual(shallow.inside, shallow.outside);
});


test('a name tree deeper than 32 levels is refused, not read in part; one of 30 is read whole', () => {
  const steps = `
    const { data: tree } = await call('nameTreeFind', { doc, name: 'Dests' });
    const value = await call('NameTree.getValue', { tree, key: 'a' });
    const begin = await call('NameTree.getIteratorBegin', { tree });
    return { value: value.error ? value.error.message : value.data, begin: begin.error ? begin.error.message : 'read' };`;
  const deep = inChild(writeTemp(deepNames(40)), steps);
  assert.match(deep.value, /deeper than 32 levels/);
  assert.match(deep.begin, /deeper than 32 levels/);
  const shallow = inChild(writeTemp(deepNames(30)), steps);
  assert.notEqual(shallow.value, null);
  assert.doesNotMatch(String(shallow.value), /deeper/);
  assert.equal(shallow.begin, 'read');
});
