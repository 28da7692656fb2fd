'use strict';
// Checks that every row of the command tables is found by one family name and one class name: its row in
// src/commands/<family>/<class>.cpp, its declaration in corvan/include/corvan/<family>.h and its body in
// corvan/src/<family>/<class>_functions.cpp (or in a folder corvan/src/<family>/<class>/ for a large class). Class
// names are compared without case or underscores, so that `textmarkupannot.cpp` matches
// `text_markup_annot_functions.cpp`. A command given to RegisterLibraryCommand by hand has no flat function and no row
// to check. It also checks that flat functions are defined in such files alone. Prints what
// breaks the rule and how many rows keep it; exits 1 when any row breaks it.
const fs = require('node:fs');
const path = require('node:path');

const root = path.join(__dirname, '..');
const commandsDir = path.join(root, 'src', 'commands');
const headersDir = path.join(root, 'corvan', 'include', 'corvan');
const bodiesDir = path.join(root, 'corvan', 'src');

function filesUnder(dir, extension) {
  return fs.readdirSync(dir, { recursive: true })
    .filter((name) => name.endsWith(extension))
    .sort()
    .map((name) => path.join(dir, name));
}

const bare = (name) => name.toLowerCase().replace(/_/g, '');

/** Where each flat function is declared (header's base name) and defined (path under corvan/src). */
function libraryPlaces() {
  const declared = new Map();
  for (const file of filesUnder(headersDir, '.h')) {
    for (const [, fn] of fs.readFileSync(file, 'utf8').matchAll(/^ZDL_API\s+\w+\s+(ZDL_\w+)\s*\(/gm)) {
      declared.set(fn, path.basename(file, '.h'));
    }
  }
  const defined = new Map();
  for (const file of filesUnder(bodiesDir, '.cpp')) {
    for (const [, fn] of fs.readFileSync(file, 'utf8').matchAll(/^ZDL_Exception\s+(ZDL_\w+)\s*\(/gm)) {
      defined.set(fn, path.relative(bodiesDir, file));
    }
  }
  return { declared, defined };
}

/** Every row of the command tables with the family and class its file names. */
function tableRows() {
  const rows = [];
  // Any command group's row, whatever the group is called: a hand-written command's single row included.
  const rowPattern = /\.(?:Add|AddRecordsOnly)\(\s*"([^"]+)"\s*,\s*(ZDL_\w+)/g;
  for (const file of filesUnder(commandsDir, '.cpp')) {
    const relative = path.relative(commandsDir, file);
    const [family, ...rest] = relative.split(path.sep);
    const className = path.basename(rest.join('/'), '.cpp');
    for (const [, command, fn] of fs.readFileSync(file, 'utf8').matchAll(rowPattern)) {
      rows.push({ command, fn, family, className, table: `src/commands/${relative}` });
    }
  }
  return rows;
}

/** Whether a body at `place` (relative to corvan/src) is where the row's family and class say. */
function bodyIsInPlace(row, place) {
  const [folder, ...rest] = place.split('/');
  if (folder !== row.family) return false;
  if (rest.length > 1) return bare(rest[0]) === bare(row.className);
  return bare(path.basename(rest[0], '.cpp')) === `${bare(row.className)}functions`;
}

function main() {
  const { declared, defined } = libraryPlaces();
  const rows = tableRows();
  const problems = [];
  let kept = 0;
  for (const row of rows) {
    const header = declared.get(row.fn);
    const body = defined.get(row.fn);
    const faults = [];
    if (header !== row.family) faults.push(`declared in ${header ? `corvan/${header}.h` : 'no header'}`);
    if (!body) faults.push('defined nowhere');
    else if (!bodyIsInPlace(row, body)) faults.push(`defined in corvan/src/${body}`);
    if (faults.length === 0) kept++;
    else problems.push(`${row.table}: "${row.command}" (${row.fn}) is ${faults.join(' and ')}`);
  }
  for (const [fn, place] of defined) {
    const file = path.basename(place);
    if (!file.endsWith('_functions.cpp') && place.split('/').length < 3) {
      problems.push(`corvan/src/${place}: ${fn} is defined outside a *_functions.cpp file`);
    }
  }
  for (const line of problems) console.log(line);
  console.log(`${kept} of ${rows.length} rows under one family and class name`);
  if (problems.length > 0) process.exitCode = 1;
}

main();
