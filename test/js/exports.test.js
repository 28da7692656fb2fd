// The four exported functions and their argument errors.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { load, runChild } = require('./helpers');

const addon = load();

test('the module exports the four functions', () => {
  for (const name of ['addEventListener', 'removeEventListener', 'postMessage', 'shutdown']) {
    assert.equal(typeof addon[name], 'function', name);
  }
});

test('addEventListener refuses a wrong number or kind of arguments', () => {
  assert.throws(() => addon.addEventListener(), { name: 'Error', message: 'Wrong number of arguments' });
  assert.throws(() => addon.addEventListener('message'), { name: 'Error', message: 'Wrong number of arguments' });
  assert.throws(() => addon.addEventListener('message', 5), { name: 'TypeError', message: 'Invalid arguments' });
  assert.throws(() => addon.addEventListener(5, () => {}), { name: 'TypeError', message: 'Invalid arguments' });
  assert.throws(() => addon.addEventListener('other', () => {}), {
    name: 'TypeError',
    message: 'AddEventListener: Unknown event type',
  });
});

test('removeEventListener refuses a wrong number or kind of arguments and ignores unknown names', () => {
  assert.throws(() => addon.removeEventListener(), { name: 'Error', message: 'Wrong number of arguments' });
  assert.throws(() => addon.removeEventListener(5), { name: 'TypeError', message: 'Invalid arguments' });
  assert.equal(addon.removeEventListener('nothing'), undefined);
});

test('postMessage needs an argument; shutdown takes none', () => {
  assert.throws(() => addon.postMessage(), { name: 'Error', message: 'Wrong number of arguments' });
  assert.equal(addon.shutdown(1, 2), undefined);
});

test('before any listener, removeEventListener, shutdown and postMessage do nothing', () => {
  const child = runChild(`
    addon.removeEventListener('message');
    addon.shutdown();
    addon.postMessage({ action: 'test' });
    addon.postMessage({ action: 'BeginOperation', data: {}, callbackId: 1 });
    console.log('alive');
  `);
  assert.equal(child.status, 0, child.stderr);
  assert.equal(child.stdout.trim(), 'alive');
});

test('an unknown event name still makes the instance, so later messages are routed', () => {
  const child = runChild(`
    try { addon.addEventListener('other', () => {}); } catch (error) { console.log(error.message); }
    addon.postMessage({ action: 'test' });
    addon.addEventListener('message', ({ data }) => { console.log(data.action); addon.shutdown(); });
  `);
  assert.equal(child.status, 0, child.stderr);
  assert.deepEqual(child.stdout.trim().split('\n'), ['AddEventListener: Unknown event type', 'test']);
});
