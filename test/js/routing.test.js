// Routing, error replies and callbackIds.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { connect } = require('./helpers');

const worker = connect();
const { addon, messages, post, fails, next } = worker;
test.after(() => addon.shutdown());

test('"test" is answered at once, without data or callbackId', async () => {
  addon.postMessage({ action: 'test' });
  const answer = await next((m) => m.action === 'test');
  assert.deepEqual(answer, { action: 'test', data: { supportTypedArray: true, supportTransfers: false } });
});

test('data missing or not a dictionary gets "IncorrectInput"', async () => {
  for (const data of [undefined, null, 5, 'text', [1]]) {
    const reply = await new Promise((resolve) => {
      const callbackId = 1000 + messages.length;
      addon.postMessage({ action: 'BeginOperation', data, callbackId });
      next((m) => m.isReply && m.callbackId === callbackId).then(resolve);
    });
    assert.deepEqual(reply.error, {
      type: 'IncorrectInput',
      message: 'HandleMessage: data is missing or with invalid type',
    });
  }
});

test('an unknown action, also one differing only in case, gets "MissingCommand"', async () => {
  assert.deepEqual(await fails('NoSuchThing'), { type: 'MissingCommand', message: 'Unknown Command: NoSuchThing' });
  assert.deepEqual(await fails('beginoperation'), {
    type: 'MissingCommand',
    message: 'Unknown Command: beginoperation',
  });
  assert.deepEqual(await fails('DELETEDOCUMENT'), {
    type: 'MissingCommand',
    message: 'Unknown Command: DELETEDOCUMENT',
  });
});

test('an unknown action without a callbackId key is told on the console', async () => {
  addon.postMessage({ action: 'Quietly', data: {} });
  const told = await next((m) => m.action === 'console_error' && m.data === 'Unknown Command: Quietly');
  assert.ok(told);
});

test('the callbackId passes through unchanged: missing, null, 17', async () => {
  addon.postMessage({ action: 'Unknown1', data: {}, callbackId: null });
  const withNull = await next((m) => m.isReply && m.error?.message === 'Unknown Command: Unknown1');
  assert.equal(withNull.callbackId, null);
  assert.ok('callbackId' in withNull);

  addon.postMessage({ action: 'Unknown2', data: {}, callbackId: 17 });
  const with17 = await next((m) => m.isReply && m.error?.message === 'Unknown Command: Unknown2');
  assert.equal(with17.callbackId, 17);

  // Answered by the library worker, so it is awaited for itself.
  addon.postMessage({ action: 'BeginOperation', data: { marker: 1 } });
  const missing = await next((m) => m.isReply && m.callbackId === undefined && !('error' in m));
  assert.ok('callbackId' in missing);
  assert.equal(missing.data, undefined);
});

test('"BeginOperation" and "FinishOperation" reply undefined, in queue order', async () => {
  const replies = [];
  const all = [];
  for (let i = 0; i < 20; i++) {
    all.push(post(i % 2 ? 'FinishOperation' : 'BeginOperation').then((reply) => replies.push(reply)));
  }
  await Promise.all(all);
  const ids = replies.map((reply) => reply.callbackId);
  assert.deepEqual(ids, [...ids].sort((a, b) => a - b));
  for (const reply of replies) {
    assert.equal(reply.isReply, true);
    assert.ok('data' in reply);
    assert.equal(reply.data, undefined);
  }
});

test('a message that is not an object is ignored', async () => {
  for (const message of ['test', 5, null, undefined, [{ action: 'test' }]]) addon.postMessage(message);
  const before = messages.length;
  assert.equal((await post('BeginOperation')).isReply, true);
  assert.equal(messages.length, before + 1);
});

test('an action that is not a string, or a callbackId that is not a number, is refused', async () => {
  addon.postMessage({ action: 5, data: {}, callbackId: 31 });
  const action = await next((m) => m.callbackId === 31);
  assert.equal(action.error.type, 'IncorrectInput');
  assert.match(action.error.message, /"action"/);
  addon.postMessage({ action: 'BeginOperation', data: {}, callbackId: 'x' });
  const id = await next((m) => m.callbackId === 'x');
  assert.equal(id.error.type, 'IncorrectInput');
  assert.match(id.error.message, /"callbackId"/);
});

test('document commands refuse a bad docId and name the key', async () => {
  assert.deepEqual(await fails('DeleteDocument', { docId: 5 }), {
    type: 'InvalidPDF',
    message: 'Argument "docId" must be a handle string',
  });
  assert.deepEqual(await fails('GetPDFDoc', { docId: [] }), {
    type: 'InvalidPDF',
    message: 'Argument "docId" must be a handle string',
  });
  for (const docId of ['', '0x1', ' 1', '-1', 'zz']) {
    const error = await fails('GetPDFDoc', { docId });
    assert.equal(error.type, 'InvalidPDF');
    assert.match(error.message, /GetDocReference: Invalid data type with which to get a document reference\./);
    const deleted = await fails('DeleteDocument', { docId });
    assert.match(deleted.message, /GetDocReference: Invalid data type/);
  }
  for (const docId of ['5eed0badf00d', 'FFFFFFFFFFFFFFFFFFFF']) {
    assert.match((await fails('GetPDFDoc', { docId })).message, /GetDocReference: Document id could not be found/);
    assert.match((await fails('DeleteDocument', { docId })).message, /Document id could not be found/);
  }
  assert.match((await fails('DeleteDocument', {})).message, /Argument "docId" must be a handle string/);
});
