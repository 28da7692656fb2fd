// Small PDF files written by the tests themselves, and readers that share no code with ours (qpdf and poppler),
// so that a test can say where its answer should fit.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

let scratch;
let made = 0;

/** A new path in this process's own temporary folder, removed at exit. */
function tempPath(name) {
  if (!scratch) {
    scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'corvan-test-'));
    process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));
  }
  return path.join(scratch, `${++made}-${name}`);
}

function writeTemp(bytes, name = 'file.pdf') {
  const target = tempPath(name);
  fs.writeFileSync(target, bytes);
  return target;
}

/** An ArrayBuffer of exactly these bytes, as the messages carry them. */
const arrayBuffer = (bytes) => Uint8Array.from(bytes).buffer;

const stream = (dict, body) => `<< ${dict} /Length ${body.length} >>\nstream\n${body}\nendstream`;

/**
 * A PDF file of numbered objects: each entry is a body, or {body, generation}; object 1 is the catalog. The
 * header names `version`, and `trailer` adds entries to the trailer. The cross-reference table is exact, so no
 * reader has to repair the file.
 */
function pdfFile(objects, { version = '1.7', trailer = '' } = {}) {
  const entries = objects.map((entry) => (typeof entry === 'string' ? { body: entry, generation: 0 } : entry));
  let out = `%PDF-${version}\n%\xe2\xe3\xcf\xd3\n`;
  const offsets = entries.map(({ body, generation }, i) => {
    const at = out.length;
    out += `${i + 1} ${generation} obj\n${body}\nendobj\n`;
    return at;
  });
  const xref = out.length;
  out += `xref\n0 ${entries.length + 1}\n0000000000 65535 f \n`;
  out += entries
    .map(({ generation }, i) => `${String(offsets[i]).padStart(10, '0')} ${String(generation).padStart(5, '0')} n \n`)
    .join('');
  out += `trailer\n<< /Size ${entries.length + 1} /Root 1 0 R ${trailer && `${trailer} `}>>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(out, 'latin1');
}

/**
 * A document of the given pages. Each page is {content, mediaBox, cropBox, rotate, generation}; all are optional,
 * the media box is 200 x 100 points. Page i (from 0) is object 3 + 2i, its content object 4 + 2i.
 */
function pagesPdf(pages) {
  const objects = ['<< /Type /Catalog /Pages 2 0 R >>', null];
  const kids = pages.map((page, i) => {
    const { content = '', mediaBox = [0, 0, 200, 100], cropBox, rotate, generation = 0 } = page;
    const extra = [cropBox && `/CropBox [${cropBox.join(' ')}]`, rotate !== undefined && `/Rotate ${rotate}`];
    const body = `<< /Type /Page /Parent 2 0 R /MediaBox [${mediaBox.join(' ')}] ${extra.filter(Boolean).join(' ')}
/Contents ${4 + 2 * i} 0 R >>`;
    objects.push({ body, generation }, stream('', content));
    return `${3 + 2 * i} ${generation} R`;
  });
  objects[1] = `<< /Type /Pages /Kids [${kids.join(' ')}] /Count ${pages.length} >>`;
  return pdfFile(objects);
}

/** The eight bytes that open every PNG file. */
const PNG_SIGNATURE = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
/** The PNG colour type of 1 to 4 channels a pixel. */
const PNG_COLOUR_TYPES = { 1: 0, 2: 4, 3: 2, 4: 6 };

/** A PNG chunk: its length, type, data and CRC. */
function pngChunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(zlib.crc32(body));
  return Buffer.concat([length, body, crc]);
}

/** A PNG of 8-bit samples, `channels` a pixel (1 gray, 2 gray and alpha, 3 RGB, 4 RGBA). */
function pngOf(width, height, channels, samples) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = PNG_COLOUR_TYPES[channels];
  const rows = [];
  for (let y = 0; y < height; y++) {
    rows.push(Buffer.from([0]), Buffer.from(samples.subarray(y * width * channels, (y + 1) * width * channels)));
  }
  const data = zlib.deflateSync(Buffer.concat(rows));
  const chunks = [pngChunk('IHDR', header), pngChunk('IDAT', data), pngChunk('IEND', Buffer.alloc(0))];
  return Buffer.concat([PNG_SIGNATURE, ...chunks]);
}

/** One 200 x 100 page: red over the top-left quarter, blue over the bottom-right one, white elsewhere. */
const QUARTERS = '1 0 0 rg 0 50 100 50 re f 0 0 1 rg 100 0 100 50 re f';

/**
 * A page that takes seconds to draw at 1000 x 1000 pixels: red over the whole page first, then very many large
 * blue triangles. A render of it is always cancelled or deleted by its test.
 */
function slowPdf() {
  let content = '1 0 0 rg 0 0 200 100 re f 0 0 1 rg\n';
  for (let i = 0; i < 4000; i++) content += `0 0 m 200 ${i % 100} l 100 100 l h f\n`;
  return pagesPdf([{ content }]);
}
const SLOW_SIZE = 1000;

const run = (command, ...args) => execFileSync(command, args, { maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'pipe'] });

/** The file encrypted by qpdf with AES-256, with these user and owner passwords. */
function encrypted(bytes, user, owner) {
  const target = tempPath('encrypted.pdf');
  run('qpdf', '--encrypt', user, owner, '256', '--', writeTemp(bytes), target);
  return fs.readFileSync(target);
}

/** The page ids as qpdf reads them: "object-generation" of each page dictionary, in page order. */
function qpdfPageIds(bytes) {
  const json = JSON.parse(run('qpdf', '--json', '--json-key=pages', writeTemp(bytes)));
  return json.pages.map((page) => page.object.replace(/^(\d+) (\d+) R$/, '$1-$2'));
}

/** For each page as poppler reads it: {crop: [x1, y1, x2, y2], rotate} (degrees). */
function popplerPages(bytes) {
  const text = run('pdfinfo', '-box', '-f', '1', '-l', '1000', writeTemp(bytes)).toString();
  const pages = [];
  for (const [, number, box] of text.matchAll(/^Page\s+(\d+) CropBox:\s+([\d.\s-]+)$/gm)) {
    pages[number - 1] = { crop: box.trim().split(/\s+/).map(Number) };
  }
  for (const [, number, rotate] of text.matchAll(/^Page\s+(\d+) rot:\s+(\d+)$/gm)) pages[number - 1].rotate = +rotate;
  return pages;
}

/** Page 1's crop box as poppler draws it, `scale` pixels to the point: {width, height, rgb}. */
function popplerCanvas(bytes, scale = 1) {
  const ppm = run('pdftoppm', '-cropbox', '-f', '1', '-l', '1', '-r', `${72 * scale}`, writeTemp(bytes));
  const header = /^P6\s(\d+)\s(\d+)\s255\s/.exec(ppm.toString('latin1', 0, 32));
  return { width: +header[1], height: +header[2], rgb: ppm.subarray(header[0].length) };
}

/** [r, g, b, a] of an RGBA canvas reply at (x, y), y downwards. */
function pixel(canvas, x, y) {
  const at = 4 * (y * canvas.pageWidth + x);
  return [...new Uint8Array(canvas.pageBuf, at, 4)];
}

/** The share of pixels of an RGBA canvas reply that differ from poppler's RGB ones by more than a little. */
function differenceFromPoppler(canvas, poppler) {
  if (canvas.pageWidth !== poppler.width || canvas.pageHeight !== poppler.height) return 1;
  const ours = new Uint8Array(canvas.pageBuf);
  let differing = 0;
  for (let i = 0, j = 0; i < ours.length; i += 4, j += 3) {
    if ([0, 1, 2].some((k) => Math.abs(ours[i + k] - poppler.rgb[j + k]) > 40)) differing++;
  }
  return differing / (ours.length / 4);
}

/** The rows and columns [x, x + width) x [y, y + height) of an RGBA canvas reply, as a canvas of its own. */
function crop(canvas, x, y, width, height) {
  const source = new Uint8Array(canvas.pageBuf);
  const out = new Uint8Array(width * height * 4);
  for (let row = 0; row < height; row++) {
    const from = 4 * ((y + row) * canvas.pageWidth + x);
    out.set(source.subarray(from, from + 4 * width), 4 * row * width);
  }
  return { pageWidth: width, pageHeight: height, pageBuf: out.buffer };
}

/** `source` turned into `kind` by LibreOffice itself, with a profile of its own; gives the path it wrote. */
function libreOffice(source, kind) {
  const folder = fs.mkdtempSync(tempPath('office'));
  const result = require('node:child_process').spawnSync('soffice', [`-env:UserInstallation=file://${folder}/profile`,
    '--headless', '--convert-to', kind, '--outdir', folder, source],
    // Without the sanitizer runtime that a checked build of ours preloads into node.
    { timeout: 120000, encoding: 'utf8', env: { ...process.env, LD_PRELOAD: '' } });
  const made = path.join(folder, `${path.basename(source, path.extname(source))}.${kind.split(':')[0]}`);
  if (!fs.existsSync(made)) throw new Error(`LibreOffice made no ${kind} of ${source}: ${result.stderr}`);
  return made;
}

/** The folder of real files: $CORVAN_CORPUS, or a shared corpus folder beside the work tree or a folder above it. */
function corpusDir() {
  if (process.env.CORVAN_CORPUS) return process.env.CORVAN_CORPUS;
  for (let dir = path.resolve(__dirname, '..', '..'); path.dirname(dir) !== dir; dir = path.dirname(dir)) {
    const candidate = path.join(path.dirname(dir), 'shared', 'corpus');
    if (fs.existsSync(candidate)) return candidate;
  }
  return null;
}

module.exports = {
  PNG_COLOUR_TYPES,
  PNG_SIGNATURE,
  QUARTERS,
  SLOW_SIZE,
  arrayBuffer,
  corpusDir,
  crop,
  differenceFromPoppler,
  encrypted,
  libreOffice,
  pagesPdf,
  pdfFile,
  pixel,
  pngOf,
  popplerCanvas,
  popplerPages,
  qpdfPageIds,
  slowPdf,
  stream,
  tempPath,
  writeTemp,
};
