// Listeners and delivery: replacing, removing, shutting down, posting and throwing in a listener.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { load, runChild } = require('./helpers');

const addon = load();
/** Waits until the deliveries so far satisfy the test; the deadline only keeps a fault from hanging the run. */
async function until(test) {
  for (const begun = Date.now(); !test(); await new Promise((resolve) => setTimeout(resolve, 5))) {
    if (Date.now() - begun > 10000) throw new Error('not delivered within 10 s');
  }
}

test('the listener gets {data} with a null receiver, in posting order, one call each', async () => {
  const calls = [];
  addon.addEventListener('message', function (event) {
    'use strict';
    calls.push({ self: this, event, id: event.data.callbackId });
  });
  for (let id = 1; id <= 3; id++) addon.postMessage({ action: 'Unknown', data: {}, callbackId: id });
  addon.postMessage({ action: 'test', data: {} });
  addon.postMessage({ action: 'BeginOperation', data: {}, callbackId: 4 });
  await until(() => calls.length === 5);
  assert.deepEqual(calls.map((call) => call.id), [1, 2, 3, undefined, 4]);
  for (const { self, event } of calls) {
    assert.equal(self, null);
    assert.deepEqual(Object.keys(event), ['data']);
    for (const made of [event, event.data]) assert.equal(Object.getPrototypeOf(made), Object.prototype);
  }
  // The keys of a reply, an error reply and another message, in the order they are made.
  assert.deepEqual(Object.keys(calls[0].event.data), ['isReply', 'callbackId', 'error']);
  assert.deepEqual(Object.keys(calls[3].event.data), ['action', 'data']);
  assert.deepEqual(Object.keys(calls[4].event.data), ['isReply', 'callbackId', 'data']);
  addon.shutdown();
});

test('a replaced listener gets nothing more; a removed one neither', async () => {
  const f = [];
  const g = [];
  addon.addEventListener('message', ({ data }) => f.push(data.callbackId));
  addon.addEventListener('message', ({ data }) => g.push(data.callbackId));
  addon.postMessage({ action: 'Unknown', data: {}, callbackId: 1 });
  await until(() => g.length === 1);
  addon.removeEventListener('message');
  addon.postMessage({ action: 'Unknown', data: {}, callbackId: 2 });
  // What was posted meanwhile waits for the next listener.
  const h = [];
  addon.addEventListener('message', ({ data }) => h.push(data.callbackId));
  await until(() => h.length === 1);
  assert.deepEqual(f, []);
  assert.deepEqual(g, [1]);
  assert.deepEqual(h, [2]);
  addon.shutdown();
});

test('a listener may replace itself, remove itself or shut down during delivery', async () => {
  const seen = [];
  const second = ({ data }) => seen.push(`second ${data.callbackId}`);
  addon.addEventListener('message', ({ data }) => {
    seen.push(`first ${data.callbackId}`);
    addon.addEventListener('message', second);
  });
  for (let id = 1; id <= 3; id++) addon.postMessage({ action: 'Unknown', data: {}, callbackId: id });
  await until(() => seen.length === 3);
  assert.deepEqual(seen, ['first 1', 'second 2', 'second 3']);

  seen.length = 0;
  addon.addEventListener('message', ({ data }) => {
    seen.push(data.callbackId);
    addon.shutdown();
  });
  for (let id = 4; id <= 6; id++) addon.postMessage({ action: 'Unknown', data: {}, callbackId: id });
  await until(() => seen.length === 1);
  assert.deepEqual(seen, [4]);
  addon.addEventListener('message', ({ data }) => {
    seen.push(data.callbackId);
    addon.removeEventListener('message');
  });
  await until(() => seen.length === 2);
  assert.deepEqual(seen, [4, 5]);
  addon.addEventListener('message', ({ data }) => seen.push(data.callbackId));
  await until(() => seen.length === 3);
  assert.deepEqual(seen, [4, 5, 6]);
  addon.shutdown();
});

test('a listener that posts gets its answers, without holding the event loop', async () => {
  let count = 0;
  let timerRan = false;
  setTimeout(() => (timerRan = true), 0);
  await new Promise((resolve) => {
    addon.addEventListener('message', ({ data }) => {
      count++;
      if (count < 200) addon.postMessage({ action: 'BeginOperation', data: {}, callbackId: count });
      else resolve();
    });
    addon.postMessage({ action: 'BeginOperation', data: {}, callbackId: 0 });
  });
  assert.equal(count, 200);
  assert.ok(timerRan);
  addon.shutdown();
});

test('a promise resolved in a listener continues before the next message is delivered', async () => {
  const order = [];
  await new Promise((resolve) => {
    addon.addEventListener('message', ({ data }) => {
      order.push(`listener ${data.callbackId}`);
      Promise.resolve().then(() => order.push(`then ${data.callbackId}`));
      if (data.callbackId === 2) setTimeout(resolve, 10);
    });
    addon.postMessage({ action: 'Unknown', data: {}, callbackId: 1 });
    addon.postMessage({ action: 'Unknown', data: {}, callbackId: 2 });
  });
  assert.deepEqual(order, ['listener 1', 'then 1', 'listener 2', 'then 2']);
  addon.shutdown();
});

test('a listener that throws: the exception is uncaught, delivery goes on', () => {
  const child = runChild(`
    process.on('uncaughtException', (error) => console.log('caught ' + error.message));
    addon.addEventListener('message', ({ data }) => {
      console.log('got ' + data.callbackId);
      if (data.callbackId === 1) throw new Error('boom');
      if (data.callbackId === 2) addon.shutdown();
    });
    addon.postMessage({ action: 'Unknown', data: {}, callbackId: 1 });
    addon.postMessage({ action: 'Unknown', data: {}, callbackId: 2 });
  `);
  assert.equal(child.status, 0, child.stderr);
  assert.deepEqual(child.stdout.trim().split('\n'), ['got 1', 'caught boom', 'got 2']);
});

test('a listener that throws with no handler ends the process as Node.js does, without a crash', () => {
  const child = runChild(`
    addon.addEventListener('message', () => { throw new Error('boom'); });
    addon.postMessage({ action: 'test' });
  `);
  assert.equal(child.signal, null);
  assert.equal(child.status, 1);
  assert.match(child.stderr, /boom/);
});

test('the process ends by itself after shutdown, and on process.exit with listeners installed', () => {
  const afterShutdown = runChild(`
    addon.addEventListener('userCallback', () => {});
    addon.addEventListener('message', () => { addon.shutdown(); console.log('done'); });
    addon.postMessage({ action: 'BeginOperation', data: {}, callbackId: 1 });
  `);
  assert.equal(afterShutdown.status, 0, afterShutdown.stderr);
  assert.equal(afterShutdown.stdout.trim(), 'done');

  const onExit = runChild(`
    addon.addEventListener('message', () => {});
    for (let i = 0; i < 1000; i++) addon.postMessage({ action: 'BeginOperation', data: {}, callbackId: i });
    process.exit(3);
  `);
  assert.equal(onExit.signal, null);
  assert.equal(onExit.status, 3, onExit.stderr);

  const withListeners = runChild(`
    addon.addEventListener('message', () => {});
    setTimeout(() => { console.log('bye'); process.exit(0); }, 50);
  `);
  assert.equal(withListeners.status, 0, withListeners.stderr);
});

test('the listeners keep the process alive until shutdown', () => {
  const child = runChild(`
    addon.addEventListener('message', () => {});
    setTimeout(() => { console.log('still here'); addon.shutdown(); }, 100);
  `);
  assert.equal(child.status, 0, child.stderr);
  assert.equal(child.stdout.trim(), 'still here');
});
