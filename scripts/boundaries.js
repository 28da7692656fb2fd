'use strict';
// Fails when an include crosses one of the tree's two boundaries: no translation unit outside corvan/src/engine/
// reaches a MuPDF header, directly or through the headers it includes, and no file of the worker's core (src/core/)
// reaches a header of the viewer (src/viewer/). The first is read from what the compiler recorded of the build
// given (ninja's dependency log), so the build has to be there; the second from the sources alone.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { root, fail, singleArgument } = require('./steps');

/** Where MuPDF may be included: the engine alone, with its own tests and the floor program that measures it. */
const mupdfAllowed = [/^corvan\/src\/engine\//];

/** Each translation unit of the build, relative to the root, with every file it included. */
function compiledUnits(buildDir) {
  const log = execFileSync('ninja', ['-C', buildDir, '-t', 'deps'], { encoding: 'utf8', maxBuffer: 1 << 30 });
  const units = [];
  let current = null;
  for (const line of log.split('\n')) {
    if (line.includes(': #deps ')) {
      current = null;
    } else if (line.startsWith('    ')) {
      const file = path.resolve(buildDir, line.trim());
      if (current === null) {
        current = { source: path.relative(root, file), includes: [] };
        units.push(current);
      } else {
        current.includes.push(file);
      }
    }
  }
  return units;
}

function mupdfLeaks(buildDir) {
  const units = compiledUnits(buildDir);
  if (units.length === 0) fail(`${buildDir} has no recorded dependencies: build it first`);
  return units
    .filter((unit) => !mupdfAllowed.some((allowed) => allowed.test(unit.source)))
    .map((unit) => ({ unit, header: unit.includes.find((file) => file.split(path.sep).includes('mupdf')) }))
    .filter(({ header }) => header !== undefined)
    .map(({ unit, header }) => `${unit.source} reaches ${header}`);
}

/** Tracked files outside the engine that name a MuPDF header, whether or not the build compiles them. */
function mupdfNamed() {
  const tracked = execFileSync('git', ['-C', root, 'ls-files', '-z'], { encoding: 'utf8' }).split('\0').filter(Boolean);
  return tracked
    .filter((file) => /\.(c|cc|cpp|h|hpp)$/.test(file) && !mupdfAllowed.some((allowed) => allowed.test(file)))
    .filter((file) => /^\s*#\s*include\s*[<"]mupdf\//m.test(fs.readFileSync(path.join(root, file), 'utf8')))
    .map((file) => `${file} includes a MuPDF header`);
}

/** The files of the worker that `file` includes by a quoted name, resolved against src/. */
function workerIncludes(file) {
  const text = fs.readFileSync(file, 'utf8');
  return [...text.matchAll(/^\s*#\s*include\s+"([^"]+)"/gm)]
    .map(([, name]) => path.join(root, 'src', name))
    .filter((included) => fs.existsSync(included));
}

function coreToViewer() {
  const core = path.join(root, 'src', 'core');
  const viewer = path.join(root, 'src', 'viewer') + path.sep;
  const found = [];
  for (const name of fs.readdirSync(core).sort()) {
    // Each walk keeps the files it has seen, so an include cycle ends it.
    const seen = new Set();
    const waiting = [path.join(core, name)];
    while (waiting.length > 0) {
      const file = waiting.pop();
      if (seen.has(file)) continue;
      seen.add(file);
      if (file.startsWith(viewer)) {
        found.push(`src/core/${name} reaches ${path.relative(root, file)}`);
        break;
      }
      waiting.push(...workerIncludes(file));
    }
  }
  return found;
}

const buildDir = path.resolve(root, singleArgument('node scripts/boundaries.js [build folder]', 'build/release'));
const problems = [...mupdfNamed(), ...mupdfLeaks(buildDir), ...coreToViewer()];
if (problems.length > 0) fail(`Includes that cross a boundary:\n  ${problems.join('\n  ')}`);
console.log('No include crosses the engine\'s or the core\'s boundary.');
