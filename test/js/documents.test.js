// Closing documents with "DeleteDocument": one deletion wins, and every message of the document gets an answer.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { connect } = require('./helpers');
const f = require('./fixtures');

const { addon, messages, start, call, fails, partialCanvas } = connect();
test.after(() => addon.shutdown());

const CANCELLED = { type: 'Cancelled', message: 'Operation was cancelled due to document deletion.' };
const NOT_FOUND = /GetDocReference: Document id could not be found/;

test.before(() => call('LoadRes', {}));

const open = async (bytes = f.pagesPdf([{ content: f.QUARTERS }])) =>
  (await call('NewDoc', { value: f.arrayBuffer(bytes) })).docId;
const render = (docId, size = 20) =>
  start('GetCanvas', { docId, pageIndex: 0, width: size, height: size, renderOptions: {} });
const slowRender = (docId) => render(docId, f.SLOW_SIZE);

/** A new document whose docId has letters in it, so that its capitals differ. */
async function openWithLetters() {
  for (;;) {
    const docId = await open();
    if (/[a-f]/.test(docId)) return docId;
    await call('DeleteDocument', { docId });
  }
}

async function assertGone(docId) {
  for (const action of ['GetPDFDoc', 'DeleteDocument', 'GetCanvas']) {
    const error = await fails(action, { docId, pageIndex: 0, width: 20, height: 10, renderOptions: {} });
    assert.equal(error.type, 'InvalidPDF');
    assert.match(error.message, NOT_FOUND, action);
  }
}

test('a docId in capitals names the same document, and deletes it', async () => {
  const docId = await openWithLetters();
  const capitals = docId.toUpperCase();
  assert.equal(await call('GetPDFDoc', { docId: capitals }), await call('GetPDFDoc', { docId }));
  assert.equal((await call('GetCanvas', { docId: capitals, pageIndex: 0, width: 20, height: 10, renderOptions: {} })).isFinished, true);
  assert.deepEqual(await call('DeleteDocument', { docId: capitals }), {});
  await assertGone(docId);
});

test('two deletions at once: exactly one succeeds, the other is told why', async () => {
  for (let round = 0; round < 20; round++) {
    const docId = await openWithLetters();
    const replies = await Promise.all([
      start('DeleteDocument', { docId }).reply,
      start('DeleteDocument', { docId: docId.toUpperCase() }).reply,
    ]);
    const succeeded = replies.filter((reply) => !reply.error);
    assert.equal(succeeded.length, 1);
    assert.deepEqual(succeeded[0].data, {});
    const { error } = replies.find((reply) => reply.error);
    assert.ok(error.type === 'Cancelled' || NOT_FOUND.test(error.message), JSON.stringify(error));
    await assertGone(docId);
  }
});

test('messages queued behind a deletion are answered "Cancelled", in order, before it; others still run', async () => {
  const [docId, otherDoc, slowDoc] = [await open(), await open(), await open(f.slowPdf())];
  // Both workers draw a slow page, so that what follows waits in the queue.
  const busy = [slowRender(slowDoc), slowRender(slowDoc)];
  for (const { callbackId } of busy) await partialCanvas(callbackId);
  const deletion = start('DeleteDocument', { docId: docId.toUpperCase() });
  const behind = [render(docId), render(docId), start('UpdatePassword', { docId, password: '' })];
  const other = render(otherDoc);

  // One worker is freed; it takes the deletion, which answers what waits behind it.
  addon.postMessage({ action: 'actionCancel', data: { callbackId: busy[0].callbackId } });
  assert.deepEqual((await deletion.reply).data, {});
  for (const { reply } of behind) assert.deepEqual((await reply).error, CANCELLED);
  const order = (callbackId) => messages.findIndex((m) => m.isReply && m.callbackId === callbackId);
  const answers = [...behind, deletion].map(({ callbackId }) => order(callbackId));
  assert.deepEqual(answers, [...answers].sort((a, b) => a - b));
  assert.equal((await other.reply).data.isFinished, true);
  await assertGone(docId);

  addon.postMessage({ action: 'actionCancel', data: { callbackId: busy[1].callbackId } });
  await call('DeleteDocument', { docId: slowDoc });
  await call('DeleteDocument', { docId: otherDoc });
});

test('a deletion stops the document\'s running render, which is answered "Cancelled"', async () => {
  const docId = await open(f.slowPdf());
  const running = slowRender(docId);
  await partialCanvas(running.callbackId);
  assert.deepEqual(await call('DeleteDocument', { docId }), {});
  assert.deepEqual((await running.reply).error, CANCELLED);
  await assertGone(docId);
});

test('a deleted docId is never given again', async () => {
  const first = await open();
  await call('DeleteDocument', { docId: first });
  const second = await open();
  assert.ok(parseInt(second, 16) > parseInt(first, 16));
  await assertGone(first);
  await call('DeleteDocument', { docId: second });
});
