// The examples are real jobs: each runs in a folder of its own, and independent readers check what it wrote.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const examples = path.join(__dirname, '..', '..', 'examples');
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'corvan-examples-'));
test.after(() => fs.rmSync(folder, { recursive: true, force: true }));

/** Runs an example in the folder and gives what it printed. */
function example(name, ...args) {
  return execFileSync(process.execPath, [path.join(examples, name), ...args], { cwd: folder, encoding: 'utf8' });
}
const inFolder = (name) => path.join(folder, name);
// The checking tools run without the sanitizer runtime that a checked build of ours preloads into node.
const tool = (name, ...args) => spawnSync(name, args, { encoding: 'utf8', env: { ...process.env, LD_PRELOAD: '' } }).stdout;
const isPng = (file) => fs.readFileSync(file).subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]));

test('render-page draws the first page to a PNG', () => {
  assert.match(example('render-page.js'), /720 × 360 pixels/);
  assert.ok(isPng(inFolder('page.png')));
});

test('search-and-draw finds the word and draws its page with the highlight', () => {
  assert.match(example('search-and-draw.js'), /^page 1: Hello from Corvan$/m);
  assert.ok(isPng(inFolder('found.png')));
  assert.match(example('search-and-draw.js', path.join(examples, 'hello.pdf'), 'nowhere'), /is not in/);
});

test('annotate-and-save writes a file that qpdf finds sound, with its square and note', () => {
  example('annotate-and-save.js');
  const file = inFolder('annotated.pdf');
  assert.match(tool('qpdf', '--check', file), /No syntax or stream encoding errors/);
  const objects = Object.values(JSON.parse(tool('qpdf', '--json=1', '--json-key=objects', file)).objects);
  assert.deepEqual(objects.filter((o) => o && o['/Type'] === '/Annot').map((o) => o['/Subtype']).sort(), ['/Square', '/Text']);
});

test('fill-and-sign fills the field and signs so that pdfsig finds the signature valid', () => {
  example('fill-and-sign.js');
  const file = inFolder('signed.pdf');
  assert.match(tool('pdfsig', file), /Signature is Valid/);
  assert.match(tool('pdftotext', file, '-'), /Ada Lovelace/);
});

test('convert writes the page as SVG text and a text file as pages of a PDF', () => {
  example('convert.js');
  assert.match(fs.readFileSync(inFolder('pages.svg'), 'utf8'), /<text[^>]*>/);
  assert.match(tool('pdfinfo', inFolder('notes.pdf')), /Pages:\s+2/);
  assert.match(tool('pdftotext', inFolder('notes.pdf'), '-'), /Line 80 of the notes\./);
});
