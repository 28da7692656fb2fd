// Renders in progress: watched with "GetCanvasProgressive", overtaken by a second render, stopped by "actionCancel".
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { connect } = require('./helpers');
const f = require('./fixtures');

const { addon, messages, start, post, call, partialCanvas } = connect();
test.after(() => addon.shutdown());

const RED = [255, 0, 0, 255];
const QUEUED = { type: 'Queued', message: 'Rendering has not started yet.' };
const UNAVAILABLE = { type: 'Unavailable', message: 'Rendering is complete or was cancelled' };

const open = async (bytes) => (await call('NewDoc', { value: f.arrayBuffer(bytes) })).docId;
const slowRender = (docId) =>
  start('GetCanvas', { docId, pageIndex: 0, width: f.SLOW_SIZE, height: f.SLOW_SIZE, renderOptions: {} });
const progress = async (callbackId) => (await post('GetCanvasProgressive', { callbackId })).error;
const answered = (callbackId) => messages.some((m) => m.isReply && m.callbackId === callbackId);

let fastDoc;
test.before(async () => {
  await call('LoadRes', {});
  fastDoc = await open(f.pagesPdf([{ content: f.QUARTERS }]));
});

/** Cancels running renders and waits until their workers are free again: "DeleteDocument" waits for that. */
async function cancelAndSettle(renders, docId) {
  for (const { callbackId } of renders) addon.postMessage({ action: 'actionCancel', data: { callbackId } });
  for (const { callbackId } of renders) {
    while ((await progress(callbackId))?.type !== 'Unavailable');
  }
  await call('DeleteDocument', { docId });
}

test('a slow render shows what is drawn so far; cancelled, it is never answered', async () => {
  const docId = await open(f.slowPdf());
  const render = slowRender(docId);
  // The red that covers the page comes first; the render goes on for seconds after it.
  const partial = await partialCanvas(render.callbackId, (canvas) => f.pixel(canvas, 2, 2).join() === RED.join());
  assert.deepEqual(Object.keys(partial).sort(), ['pageBuf', 'pageHeight', 'pageWidth']);
  assert.deepEqual([partial.pageWidth, partial.pageHeight], [f.SLOW_SIZE, f.SLOW_SIZE]);
  assert.equal(partial.pageBuf.byteLength, f.SLOW_SIZE * f.SLOW_SIZE * 4);

  await cancelAndSettle([render], docId);
  assert.deepEqual(await progress(render.callbackId), UNAVAILABLE);
  assert.equal(answered(render.callbackId), false);
});

test('a second render of the same document overtakes a slow one', async () => {
  const docId = await open(f.slowPdf());
  const render = slowRender(docId);
  await partialCanvas(render.callbackId);
  // Both are drawn from the same document at once: the slow one is still drawing when the quick one is answered.
  const quick = await call('GetCanvas', { docId, pageIndex: 0, width: 20, height: 10, renderOptions: {} });
  assert.deepEqual(f.pixel(quick, 0, 0), RED);
  assert.equal(await progress(render.callbackId), undefined);
  await cancelAndSettle([render], docId);
});

test('a render waiting for a worker is "Queued"; cancelled while it waits, it is never answered', async () => {
  const docId = await open(f.slowPdf());
  const busy = [slowRender(docId), slowRender(docId)];
  for (const { callbackId } of busy) await partialCanvas(callbackId);
  const waiting = start('GetCanvas', { docId: fastDoc, pageIndex: 0, width: 20, height: 10, renderOptions: {} });
  assert.deepEqual(await progress(waiting.callbackId), QUEUED);
  addon.postMessage({ action: 'actionCancel', data: { callbackId: waiting.callbackId } });
  assert.deepEqual(await progress(waiting.callbackId), UNAVAILABLE);

  await cancelAndSettle(busy, docId);
  // The write lock waits for every render of the document taken before it: the withdrawn one would be over.
  await call('UpdatePassword', { docId: fastDoc, password: '' });
  for (const { callbackId } of [...busy, waiting]) assert.equal(answered(callbackId), false);
});

test('"Unavailable" once a render is over, and for a request that never was', async () => {
  const done = start('GetCanvas', { docId: fastDoc, pageIndex: 0, width: 20, height: 10, renderOptions: {} });
  await done.reply;
  assert.deepEqual(await progress(done.callbackId), UNAVAILABLE);
  assert.deepEqual(await progress(987654), UNAVAILABLE);
  const library = start('BeginOperation', {});
  await library.reply;
  assert.deepEqual(await progress(library.callbackId), UNAVAILABLE);
});

test('"actionCancel" answers nothing, and one that names nothing changes nothing', async () => {
  addon.postMessage({ action: 'actionCancel', data: { callbackId: 424242 }, callbackId: 5000 });
  addon.postMessage({ action: 'actionCancel', data: {}, callbackId: 5001 });
  await call('UpdatePassword', { docId: fastDoc, password: '' });
  assert.equal(answered(5000) || answered(5001), false);
});
