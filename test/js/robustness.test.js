// Hostile input and hostile conditions through postMessage: decompression bombs and absurd image sizes must give an
// error or a bounded drawing, and a save that a kill or a full disk interrupts must leave the old file whole.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawn, spawnSync } = require('node:child_process');
const { addonPath, connect } = require('./helpers');
const { arrayBuffer, pdfFile } = require('./fixtures');

const { addon, call, post } = connect();
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'robustness-'));
test.after(() => {
  addon.shutdown();
  fs.rmSync(dir, { recursive: true, force: true });
});

// ---- Decompression bombs, written bit by bit: a zlib stream of fixed codes, one literal zero and then copies of
// 258 bytes from one byte back. Header, literal and one copy take exactly 3 bytes, and eight copies exactly 13, so
// the body is one group repeated.

function fixedCodes(write) {
  const out = [];
  let bits = 0;
  let count = 0;
  const code = (value, length) => {
    for (let i = length - 1; i >= 0; i--) {
      bits |= ((value >> i) & 1) << count;
      if (++count === 8) [out[out.length], bits, count] = [bits, 0, 0];
    }
  };
  write(code);
  if (count) out.push(bits);
  return Buffer.from(out);
}
const copy = (code) => {
  code(0xc5, 8); // length 258
  code(0, 5); // distance 1
};
const HEAD = fixedCodes((code) => {
  code(1, 1); // the last block
  code(2, 2); // of fixed codes, its two bits as the codes are written
  code(0x30, 8); // the literal zero
  copy(code);
});
const GROUP = fixedCodes((code) => {
  for (let i = 0; i < 8; i++) copy(code);
});

/** A zlib stream of at least `bytes` zeros, about a thousandth of that long. */
function zeros(bytes) {
  const groups = Math.ceil(bytes / (8 * 258));
  const body = Buffer.alloc(GROUP.length * groups).fill(GROUP);
  const length = 1 + 258 * (1 + 8 * groups);
  const adler = Buffer.alloc(4);
  adler.writeUInt32BE((length % 65521) * 65536 + 1);
  return Buffer.concat([Buffer.from([0x78, 0x01]), HEAD, body, Buffer.from([0]), adler]);
}

/** Flate twice over: a stream of some ten kilobytes for each gigabyte it inflates to. */
const bomb = (bytes) => zlib.deflateSync(zeros(bytes));

const streamOf = (dict, data) =>
  `<< ${dict} /Length ${data.length} >>\nstream\n${Buffer.from(data).toString('latin1')}\nendstream`;
const BOMB_FILTER = '/Filter [/FlateDecode /FlateDecode]';
const GiB = 2 ** 30;

/** One 200 x 100 page with these resources and content; further objects from number 5. */
function pageWith(resources, content, ...more) {
  return pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources ${resources} /Contents 4 0 R >>`,
    content,
    ...more,
  ]);
}
const PAINT_IMAGE = streamOf('', 'q 200 0 0 100 0 0 cm /Im Do Q');

const CASES = [
  { name: 'content that inflates to a gigabyte', pdf: () => pageWith('<< >>', streamOf(BOMB_FILTER, bomb(GiB))) },
  {
    name: 'an image of 32768 x 32768 whose data inflates to two gigabytes',
    image: true,
    pdf: () =>
      pageWith(
        '<< /XObject << /Im 5 0 R >> >>',
        PAINT_IMAGE,
        streamOf(
          `/Type /XObject /Subtype /Image /Width 32768 /Height 32768 /ColorSpace /DeviceRGB /BitsPerComponent 8 ${BOMB_FILTER}`,
          bomb(2 * GiB),
        ),
      ),
  },
  {
    name: 'an image of 100000 x 100000 with three bytes of data',
    image: true,
    pdf: () =>
      pageWith(
        '<< /XObject << /Im 5 0 R >> >>',
        PAINT_IMAGE,
        streamOf('/Type /XObject /Subtype /Image /Width 100000 /Height 100000 /ColorSpace /DeviceRGB /BitsPerComponent 8', 'abc'),
      ),
  },
  {
    name: 'a font program that inflates to two gigabytes',
    pdf: () =>
      pageWith(
        '<< /Font << /F1 5 0 R >> >>',
        streamOf('', 'BT /F1 24 Tf 10 10 Td (Hello) Tj ET'),
        '<< /Type /Font /Subtype /TrueType /BaseFont /Bomb /FirstChar 32 /LastChar 126 /FontDescriptor 6 0 R >>',
        '<< /Type /FontDescriptor /FontName /Bomb /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 800 ' +
          '/Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>',
        streamOf(BOMB_FILTER, bomb(2 * GiB)),
      ),
  },
];

/** The reply, and how far resident memory rose above where it was while the request ran. */
async function measured(action, data) {
  const before = process.memoryUsage.rss();
  let peak = before;
  const sampler = setInterval(() => (peak = Math.max(peak, process.memoryUsage.rss())), 2);
  try {
    const reply = await post(action, data);
    return { reply, rise: Math.max(peak, process.memoryUsage.rss()) - before };
  } finally {
    clearInterval(sampler);
  }
}

const MiB = 2 ** 20;
const BOUND = 512 * MiB;

for (const { name, image, pdf } of CASES) {
  test(`${name}: every command answers within bounded memory, and the file saves as it was`, async () => {
    const bytes = pdf();
    assert.ok(bytes.length < 64 * 1024, `the file is small: ${bytes.length} bytes`);
    const { docId } = await call('NewDoc', { value: arrayBuffer(bytes) });
    const doc = await call('GetPDFDoc', { docId });
    const sdf = await call('PDFDoc.getSDFDoc', { doc });
    const requests = [
      ['GetCanvas', { docId, pageIndex: 0, width: 200, height: 100, renderOptions: {} }],
      ['LoadText', { docId, pageIndex: 0 }],
    ];
    if (image) {
      const img = await call('imageCreateFromObj', { image_xobject: await call('SDFDoc.getObj', { doc: sdf, obj_num: 5 }) });
      for (const action of ['Image.export', 'Image.exportAsPng', 'Image.exportAsTiff']) {
        requests.push([action, { img, filename: path.join(dir, `${action}-out`) }]);
      }
      requests.push(['Image.getImageDataSize', { img }]);
    }
    for (const [action, data] of requests) {
      const { reply, rise } = await measured(action, data);
      assert.ok(rise < BOUND, `${action}: memory rose by ${Math.round(rise / MiB)} MiB`);
      if (action === 'GetCanvas' && !reply.error) assert.equal(reply.data.pageBuf.byteLength, 200 * 100 * 4);
      if (reply.error) assert.equal(reply.error.type, 'InvalidPDF', `${action}: ${reply.error.message}`);
    }
    // Saving copies the streams as they are, never inflating them.
    const { reply, rise } = await measured('SaveDoc', { docId, flags: 0 });
    assert.ok(rise < BOUND, `SaveDoc: memory rose by ${Math.round(rise / MiB)} MiB`);
    const saved = path.join(dir, 'saved.pdf');
    fs.writeFileSync(saved, Buffer.from(reply.data.fileData));
    assert.ok(fs.statSync(saved).size < 2 * bytes.length);
    assert.equal(spawnSync('qpdf', ['--show-npages', saved], { encoding: 'utf8' }).stdout.trim(), '1');
    await call('DeleteDocument', { docId });
  });
}

test('an image of absurd size cannot be made from a few bytes', async () => {
  const { docId } = await call('NewDoc', { value: arrayBuffer(pageWith('<< >>', streamOf('', ''))) });
  const doc = await call('GetPDFDoc', { docId });
  const reply = await post('imageCreateImageMask', {
    doc,
    buf: new ArrayBuffer(3),
    width: 100000,
    height: 100000,
    encoder_hints: '0',
  });
  assert.equal(reply.error?.type, 'InvalidPDF');
  await call('DeleteDocument', { docId });
});

// ---- Saves that are interrupted.

/** A document of one page and a stream of `size` random bytes, which makes its save long. */
function largePdf(size) {
  const data = require('node:crypto').randomBytes(size);
  return pageWith('<< >>', streamOf('', '0 0 1 rg 0 0 100 50 re f'), streamOf('', data));
}

/** How each save command writes the document of `docId` to `file`, as the lines of a child's script. */
const SAVES = {
  SaveDoc: 'await call("SaveDoc", { docId, filePath: file, flags: 0 });',
  'PDFDoc.save': 'await call("PDFDoc.save", { doc, path: file, flags: 0 });',
  'SDFDoc.save': 'await call("SDFDoc.save", { doc: await call("PDFDoc.getSDFDoc", { doc }), path: file, flags: 0, header: "%PDF-1.7" });',
};

/** The script of a child that opens `source`, says "saving", saves it to `file`, and says "saved" or the error. */
function saverScript(source, file, save) {
  return `
const addon = require(${JSON.stringify(addonPath)});
const waiting = new Map();
let last = 0;
addon.addEventListener('message', ({ data }) => data.isReply && waiting.get(data.callbackId)?.(data));
const call = (action, data) => new Promise((resolve, reject) => {
  const callbackId = ++last;
  waiting.set(callbackId, (reply) => (reply.error ? reject(new Error(reply.error.message)) : resolve(reply.data)));
  addon.postMessage({ action, data, callbackId });
});
process.on('SIGXFSZ', () => {});
(async () => {
  const file = ${JSON.stringify(file)};
  await call('LoadRes', {});
  const { docId } = await call('NewDoc', { value: ${JSON.stringify(source)} });
  const doc = await call('GetPDFDoc', { docId });
  process.stdout.write('saving\\n');
  ${save}
  process.stdout.write('saved\\n');
})().catch((error) => process.stdout.write('error: ' + error.message + '\\n')).finally(() => {
  addon.shutdown();
  process.exit(0);
});`;
}

/** The names in `folder` that are a temporary file beside `file`. */
const temporaries = (file) =>
  fs.readdirSync(path.dirname(file)).filter((name) => name.startsWith(`${path.basename(file)}.`));

/** Whether the process `pid` holds a file of `folder` open that has no name: the new contents of a save. */
function writingUnnamed(pid, folder) {
  try {
    return fs.readdirSync(`/proc/${pid}/fd`).some((fd) => {
      try {
        const target = fs.readlinkSync(`/proc/${pid}/fd/${fd}`);
        return target.startsWith(`${folder}/`) && target.endsWith(' (deleted)');
      } catch {
        return false;
      }
    });
  } catch {
    return false;
  }
}

/**
 * Kills a child in the middle of its save of a large document over `file`; false when the kill came too late
 * (the new contents were whole by then), which a busy machine can cause. Whenever it comes, the old file stays
 * whole and nothing is left beside it.
 */
async function killDuringSave(command, save, file, old) {
  const source = path.join(dir, `${command}-large.pdf`);
  if (!fs.existsSync(source)) fs.writeFileSync(source, largePdf(96 * MiB));
  fs.writeFileSync(file, old);
  for (const name of temporaries(file)) fs.rmSync(path.join(dir, name));
  const child = spawn(process.execPath, ['-e', saverScript(source, file, save)], { stdio: ['ignore', 'pipe', 'inherit'] });
  const ended = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  let said = '';
  await new Promise((resolve) => child.stdout.on('data', (chunk) => (said += chunk) && said.includes('saving') && resolve()));
  // Watched without a pause, so that the kill comes while the new contents are being written.
  let inTheMiddle = false;
  const deadline = Date.now() + 120000;
  while (!(inTheMiddle = writingUnnamed(child.pid, dir)) && Date.now() < deadline && child.exitCode === null) {
    // busy on purpose: a timer would come too late
  }
  child.kill('SIGKILL');
  const { signal } = await ended;
  assert.equal(signal, 'SIGKILL', `the child was killed, not ended: it said ${JSON.stringify(said)}`);
  const now = fs.readFileSync(file);
  assert.ok(now.equals(old) || !inTheMiddle, 'the old file is byte for byte as it was');
  assert.deepEqual(temporaries(file), [], 'no part of the new contents stays beside the file');
  return inTheMiddle && now.equals(old);
}

for (const [command, save] of Object.entries(SAVES)) {
  test(`${command}: a kill in the middle of writing leaves the old file whole`, async () => {
    const file = path.join(dir, `${command}-old.pdf`);
    const old = pageWith('<< >>', streamOf('', '1 0 0 rg 0 0 200 100 re f'));
    let inTheMiddle = false;
    for (let attempt = 0; attempt < 4 && !inTheMiddle; attempt++) inTheMiddle = await killDuringSave(command, save, file, old);
    assert.ok(inTheMiddle, 'in four attempts, one kill came before the new contents were whole');
  });
}

/**
 * Runs the save in a child whose files may be at most `limit` bytes long, or on a disk of that size when
 * `onDisk`, and checks that it fails, leaves the old file whole and no temporary file beside it.
 */
function checkFullDisk(command, save, file, limit) {
  const source = path.join(dir, `${command}-${path.basename(path.dirname(file))}-source.pdf`);
  fs.writeFileSync(source, largePdf(2 * MiB));
  const old = pageWith('<< >>', streamOf('', `1 0 0 rg 0 0 200 100 re f % ${'x'.repeat(300 * 1024)}`));
  fs.writeFileSync(file, old);
  const args = ['-e', saverScript(source, file, save)];
  const child = limit
    ? spawnSync('prlimit', [`--fsize=${limit}`, '--', process.execPath, ...args], { encoding: 'utf8', timeout: 60000 })
    : spawnSync(process.execPath, args, { encoding: 'utf8', timeout: 60000 });
  assert.equal(child.status, 0, child.stderr);
  assert.match(child.stdout, /^saving\nerror: /m, 'the save fails and says so');
  assert.ok(fs.readFileSync(file).equals(old), 'the old file is byte for byte as it was');
  assert.deepEqual(temporaries(file), [], 'no temporary file stays');
}

for (const [command, save] of Object.entries(SAVES)) {
  test(`${command}: a file size limit met during the save leaves the old file whole`, () => {
    fs.mkdirSync(path.join(dir, 'limited'), { recursive: true });
    checkFullDisk(command, save, path.join(dir, 'limited', `${command}.pdf`), MiB);
  });
}

test('a full disk during a save leaves the old file whole', async (t) => {
  const disk = path.join(dir, 'disk');
  fs.mkdirSync(disk);
  const mounted = spawnSync('mount', ['-t', 'tmpfs', '-o', 'size=1m', 'tmpfs', disk], { encoding: 'utf8' });
  if (mounted.status !== 0) {
    t.skip(`no small disk can be mounted here: ${(mounted.stderr || mounted.error?.message || '').trim()}`);
    return;
  }
  try {
    for (const [command, save] of Object.entries(SAVES)) {
      await t.test(command, () => checkFullDisk(command, save, path.join(disk, `${command}.pdf`), 0));
    }
  } finally {
    spawnSync('umount', [disk]);
  }
});

test('an append to a file that cannot be copied for lack of room leaves it whole, with nothing open or left beside', () => {
  const folder = path.join(dir, 'append');
  fs.mkdirSync(folder, { recursive: true });
  const file = path.join(folder, 'log.bin');
  const old = Buffer.alloc(2 * MiB, 7);
  fs.writeFileSync(file, old);
  const script = `
const addon = require(${JSON.stringify(addonPath)});
let last = 0;
const waiting = new Map();
addon.addEventListener('message', ({ data }) => data.isReply && waiting.get(data.callbackId)?.(data));
const call = (action, data) => new Promise((resolve) => { waiting.set(++last, resolve); addon.postMessage({ action, data, callbackId: last }); });
process.on('SIGXFSZ', () => {});
const open = () => require('node:fs').readdirSync('/proc/self/fd').map((fd) => { try { return require('node:fs').readlinkSync('/proc/self/fd/' + fd); } catch { return ''; } });
(async () => {
  const { data: filter } = await call('filterCreateFromMemory', { buf: Uint8Array.from([1, 2, 3]).buffer });
  // A first write, that succeeds, makes whatever the worker opens once.
  await call('Filter.writeToFile', { filter, path: ${JSON.stringify(file + '.first')}, append: false });
  const before = open();
  const reply = await call('Filter.writeToFile', { filter, path: ${JSON.stringify(file)}, append: true });
  process.stdout.write(JSON.stringify({ error: reply.error?.message, opened: open().filter((t) => !before.includes(t) && t.startsWith(${JSON.stringify(folder)})) }));
  addon.shutdown();
})();`;
  // Files of the child may grow to 1 MiB only: the copy of the old 2 MiB fails half-way.
  const child = spawnSync('prlimit', ['--fsize=1048576', '--', process.execPath, '-e', script], { encoding: 'utf8', timeout: 60000 });
  assert.equal(child.status, 0, child.stderr);
  const { error, opened } = JSON.parse(child.stdout);
  assert.match(error, /Cannot write/);
  assert.deepEqual(opened, [], 'no descriptor of the folder stays open');
  assert.ok(fs.readFileSync(file).equals(old), 'the old file is byte for byte as it was');
  assert.deepEqual(fs.readdirSync(folder).sort(), ['log.bin', 'log.bin.first']);
});
