// Small hostile files made from a seed: structures nested deep or in loops, bombs and absurd sizes, taken through
// the viewer's whole road and the library's readers in a child process each. Any answer will do, errors included;
// the child must end of its own accord, within its time, below its memory cap.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const zlib = require('node:zlib');
const { spawn } = require('node:child_process');
const { addonPath, sanitizerScale } = require('./helpers');
const { pdfFile, stream, writeTemp } = require('./fixtures');

const FILES = 48;
// Bounds for the module itself, which a sanitizer's runtime makes slower and larger. The time only tells a hang
// from work, on a machine that may be busy with other tests: how fast each answers belongs to the benches.
const SECONDS_EACH = 60 * sanitizerScale;
const MEMORY_CAP = 1024 * 1024 * 1024 * Math.min(sanitizerScale, 4);

/** A generator of numbers from 0 below `n`, the same for the same seed. */
function randomFrom(seed) {
  let state = seed >>> 0 || 1;
  return (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return Math.floor((state / 2 ** 32) * n);
  };
}

const catalog = (extra) => `<< /Type /Catalog /Pages 2 0 R ${extra} >>`;
const pageTree = (extra = '') => `<< /Type /Pages /Kids [3 0 R] /Count 1 ${extra} >>`;
const page = (extra) => `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] ${extra} >>`;
const chain = (count, link) => Array.from({ length: count }, (_, i) => link(i));

/**
 * The hostile parts, each a function of the depth to use: it gives the extra entries of the catalog and of page 1,
 * the content of page 1, and the objects from number 5 on that they refer to.
 */
const PARTS = {
  deepOutline: (depth) => ({
    catalog: '/Outlines 5 0 R',
    objects: ['<< /First 6 0 R /Last 6 0 R /Count 1 >>', ...chain(depth, (i) =>
      `<< /Title (o${i}) /Parent ${5 + i} 0 R ${i + 1 < depth ? `/First ${7 + i} 0 R /Last ${7 + i} 0 R` : ''} >>`)],
  }),
  outlineLoop: () => ({
    catalog: '/Outlines 5 0 R',
    objects: ['<< /First 6 0 R /Last 7 0 R /Count 2 >>', '<< /Title (a) /Parent 5 0 R /Next 7 0 R /First 6 0 R >>',
      '<< /Title (b) /Parent 5 0 R /Next 6 0 R /Prev 6 0 R >>'],
  }),
  deepFields: (depth) => ({
    catalog: '/AcroForm << /Fields [5 0 R] >>',
    page: `/Annots [${5 + depth} 0 R]`,
    objects: [...chain(depth, (i) => `<< /T (f${i}) /Kids [${6 + i} 0 R] ${i ? `/Parent ${4 + i} 0 R` : ''} >>`),
      `<< /Type /Annot /Subtype /Widget /FT /Tx /V (v) /Rect [10 10 90 30] /Parent ${4 + depth} 0 R >>`],
  }),
  fieldLoop: () => ({
    catalog: '/AcroForm << /Fields [5 0 R] >>',
    page: '/Annots [6 0 R]',
    objects: ['<< /T (a) /Kids [6 0 R] /Parent 6 0 R >>',
      '<< /T (b) /FT /Tx /Type /Annot /Subtype /Widget /Rect [0 0 50 20] /Parent 5 0 R /Kids [5 0 R] >>'],
  }),
  deepNames: (depth) => ({
    catalog: '/Names << /Dests 5 0 R /EmbeddedFiles 5 0 R >>',
    objects: chain(depth, (i) => (i + 1 < depth ? `<< /Kids [${6 + i} 0 R] >>` : '<< /Names [(a) [3 0 R /Fit]] >>')),
  }),
  nameLoop: () => ({ catalog: '/Names << /Dests 5 0 R >>', objects: ['<< /Kids [6 0 R] >>', '<< /Kids [5 0 R] >>'] }),
  selfDrawingForm: () => ({
    page: '/Resources << /XObject << /X 5 0 R >> >> /Annots [6 0 R]',
    content: '/X Do',
    objects: [stream('/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Resources << /XObject << /X 5 0 R >> >>', '/X Do'),
      '<< /Type /Annot /Subtype /Square /Rect [10 10 60 60] /AP << /N 5 0 R >> >>'],
  }),
  patternLoop: () => ({
    page: '/Resources << /ColorSpace << /C 5 0 R >> >>',
    content: '/C cs 1 0 0 sc 0 0 50 50 re f',
    objects: ['[/Pattern 5 0 R]'],
  }),
  indexedLoop: () => ({
    page: '/Resources << /ColorSpace << /C [/Indexed 5 0 R 1 <000000ffffff>] >> >>',
    content: '/C cs 1 sc 0 0 50 50 re f',
    objects: ['[/Indexed 5 0 R 1 <000000ffffff>]'],
  }),
  deepCalculator: (depth) => {
    const code = `{ ${'true { '.repeat(depth)}pop 1 0 0 ${'} if '.repeat(depth)}}`;
    return {
      page: '/Resources << /ColorSpace << /C [/Separation /S /DeviceRGB 5 0 R] >> >>',
      content: '/C cs 1 sc 0 0 50 50 re f',
      objects: [`<< /FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1] /Length ${code.length} >>\nstream\n${code}\nendstream`],
    };
  },
  functionLoop: () => ({
    page: '/Resources << /ColorSpace << /C [/Separation /S /DeviceRGB 5 0 R] >> >>',
    content: '/C cs 1 sc 0 0 50 50 re f',
    objects: ['<< /FunctionType 3 /Domain [0 1] /Functions [5 0 R] /Bounds [] /Encode [0 1] >>'],
  }),
  actionLoop: () => ({
    catalog: '/OpenAction 5 0 R',
    page: '/Annots [7 0 R]',
    objects: ['<< /S /URI /URI (a) /Next 6 0 R >>', '<< /S /URI /URI (b) /Next [5 0 R 6 0 R] >>',
      '<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /A 5 0 R >>'],
  }),
  structureLoop: () => ({
    catalog: '/StructTreeRoot 5 0 R /MarkInfo << /Marked true >>',
    content: '/P << /MCID 0 >> BDC EMC',
    objects: ['<< /Type /StructTreeRoot /K 6 0 R >>', '<< /S /P /P 5 0 R /K [6 0 R 0] /Pg 3 0 R >>'],
  }),
  popupLoop: () => ({
    page: '/Annots [5 0 R 6 0 R]',
    objects: ['<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /Popup 6 0 R /IRT 6 0 R /Contents (a) >>',
      '<< /Type /Annot /Subtype /Popup /Rect [0 0 90 90] /Parent 5 0 R /IRT 5 0 R >>'],
  }),
  selfArrays: () => ({
    page: '/Annots [5 0 R] /Rotate 6 0 R',
    objects: ['<< /Type /Annot /Subtype /Ink /Rect 6 0 R /InkList 6 0 R /C 6 0 R /Border 6 0 R >>', '[6 0 R 6 0 R]'],
  }),
  pageTreeLoop: () => ({ pageTree: '/Kids [3 0 R 2 0 R] /Count 2147483647', objects: [] }),
  absurdSizes: () => ({
    page: '/Resources << /XObject << /I 5 0 R >> >> /CropBox [0 0 1e30 1e30] /UserUnit 1e20',
    content: 'q 1e30 0 0 1e30 0 0 cm /I Do Q',
    objects: [stream('/Type /XObject /Subtype /Image /Width 1000000000 /Height 1000000000 /ColorSpace /DeviceRGB /BitsPerComponent 8', 'abc')],
  }),
  contentBomb: () => ({ bomb: 'content' }),
  metadataBomb: () => ({ bomb: 'metadata' }),
};

const packedSpaces = new Map();

/** A packed stream whose data inflates to `size` bytes of spaces. */
function bombStream(dict, size) {
  if (!packedSpaces.has(size)) packedSpaces.set(size, zlib.deflateSync(Buffer.alloc(size, 0x20), { level: 9 }));
  const packed = packedSpaces.get(size);
  return `<< ${dict} /Filter /FlateDecode /Length ${packed.length} >>\nstream\n${packed.toString('latin1')}\nendstream`;
}

/** The file of seed `seed`: two or three hostile parts over one page. */
function hostileFile(seed) {
  const random = randomFrom(seed);
  const names = Object.keys(PARTS);
  const chosen = [names[seed % names.length], names[random(names.length)]];
  const extra = { catalog: [], page: [], pageTree: [], content: ['BT /F1 12 Tf 10 150 Td (hostile) Tj ET'], objects: [] };
  for (const name of chosen) {
    const depth = [10, 1000, 20000, 100000][random(4)];
    const part = PARTS[name](depth);
    if (part.bomb === 'metadata') {
      extra.catalog.push(`/Metadata ${5 + extra.objects.length} 0 R`);
      extra.objects.push(bombStream('/Type /Metadata /Subtype /XML', 256 << 20));
      continue;
    }
    if (part.bomb === 'content') {
      extra.page.push(`/Contents [4 0 R ${5 + extra.objects.length} 0 R]`);
      extra.objects.push(bombStream('', 256 << 20));
      continue;
    }
    // Each part numbers its objects from 5; the second part's are moved up past the first's.
    const shift = extra.objects.length;
    const moved = (text) => (text ?? '').replace(/\b(\d+) 0 R\b/g, (ref, n) => (Number(n) >= 5 ? `${Number(n) + shift} 0 R` : ref));
    extra.catalog.push(moved(part.catalog));
    extra.page.push(moved(part.page));
    extra.pageTree.push(part.pageTree ?? '');
    if (part.content) extra.content.push(part.content);
    extra.objects.push(...part.objects.map(moved));
  }
  const pageEntries = extra.page.join(' ');
  const contents = pageEntries.includes('/Contents') ? '' : '/Contents 4 0 R';
  const fonts = pageEntries.includes('/Resources') ? '' : '/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>';
  return {
    chosen,
    bytes: pdfFile([
      catalog(extra.catalog.join(' ')),
      pageTree(extra.pageTree.join(' ')),
      page(`${pageEntries} ${contents} ${fonts}`),
      stream('', extra.content.join('\n')),
      ...extra.objects,
    ]),
  };
}

/** What the child does with the file: every reader and every save, each answer taken whatever it is. */
const ROAD = `
const file = process.argv[1];
let id = 0;
const waiting = new Map();
addon.addEventListener('message', ({ data }) => { if (data.isReply && waiting.has(data.callbackId)) waiting.get(data.callbackId)(data); });
const call = (action, data = {}) => new Promise((resolve) => { waiting.set(++id, resolve); addon.postMessage({ action, data, callbackId: id }); });
const value = async (action, data) => (await call(action, data)).data;
(async () => {
  const bytes = require('node:fs').readFileSync(file);
  const opened = await call('NewDoc', { value: Uint8Array.from(bytes).buffer });
  if (opened.error) return addon.shutdown();
  const { docId } = opened.data;
  await call('GetCanvas', { docId, pageIndex: 0, width: 200, height: 200, renderOptions: { renderAnnots: true } });
  await call('LoadText', { docId, pageIndex: 0 });
  await call('LoadAnnotations', { docId });
  await call('LoadBookmarks', { docId });
  const doc = await value('GetPDFDoc', { docId });
  const page = await value('PDFDoc.getPage', { doc, page_number: 1 });
  const r = await value('elementReaderCreate', {});
  if (page && r && !(await call('ElementReader.beginOnPage', { r, page, ctx: '0' })).error) {
    for (let i = 0; i < 200; i++) {
      const element = await call('ElementReader.next', { r });
      if (element.error || element.data === '0') break;
    }
  }
  const fields = await value('PDFDoc.getFieldIteratorBegin', { doc });
  for (let i = 0; fields && i < 100 && (await value('Iterator.hasNext', { itr: fields })); i++) {
    const field = await value('Iterator.current', { itr: fields, type: 'Field' });
    if (field) await call('Field.getValueAsString', { field });
    await call('Iterator.next', { itr: fields });
  }
  for (const flags of [0, 1, 8, 16, 24]) await call('SaveDoc', { docId, flags });
  await call('DeleteDocument', { docId });
  addon.shutdown();
})();`;

/** Runs the road over `file` in a child; what became of it: ended, killed for time, or killed for memory. */
function runRoad(file) {
  return new Promise((resolve) => {
    const prelude = `const addon = require(${JSON.stringify(addonPath)});\n`;
    const child = spawn(process.execPath, ['-e', prelude + ROAD, file], { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    let overMemory = false;
    let timedOut = false;
    child.stderr.on('data', (chunk) => (stderr = (stderr + chunk).slice(-2000)));
    const watch = setInterval(() => {
      try {
        const rss = Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${child.pid}/status`, 'utf8'))?.[1] ?? 0) * 1024;
        if (rss > MEMORY_CAP) {
          overMemory = true;
          child.kill('SIGKILL');
        }
      } catch {
        // the child has ended
      }
    }, 25);
    const timer = setTimeout(() => {
      timedOut = true;
      child.kill('SIGKILL');
    }, SECONDS_EACH * 1000);
    child.on('exit', (code, signal) => {
      clearInterval(watch);
      clearTimeout(timer);
      resolve({ code, signal, overMemory, timedOut, stderr });
    });
  });
}

test(`${FILES} hostile files: every reader and every save answer, and the process lives within its bounds`, async () => {
  const failures = [];
  const lanes = 3;
  let next = 0;
  async function lane() {
    for (let seed; (seed = next++) < FILES; ) {
      const { chosen, bytes } = hostileFile(seed + 1);
      const outcome = await runRoad(writeTemp(bytes, `hostile-${seed}.pdf`));
      if (outcome.code !== 0 || outcome.signal) {
        const why = outcome.overMemory ? 'over its memory' : outcome.timedOut ? 'out of time' : `ended by ${outcome.signal ?? `exit ${outcome.code}`}`;
        failures.push(`seed ${seed + 1} (${chosen.join(', ')}): ${why} ${outcome.stderr.slice(-300)}`);
      }
    }
  }
  await Promise.all(Array.from({ length: lanes }, lane));
  assert.deepEqual(failures, []);
});
