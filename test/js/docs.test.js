// The command reference and the enumeration values in docs/ are generated; they must match the sources. That the
// reference has a row for every command the worker registers is checked by test/worker/commandlist_test.cpp,
// which reads the worker's own command table.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');

test('docs/reference.md and docs/enumerations.md are what the command tables and headers give', () => {
  const check = spawnSync(process.execPath, [path.join(__dirname, '..', '..', 'scripts', 'reference.js'), '--check'], { encoding: 'utf8' });
  assert.equal(check.status, 0, check.stderr);
});
