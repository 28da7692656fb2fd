// A seeded random mix of renders, edits, saves, cancels, deletions and library commands on shared documents, from
// several concurrent lanes: every request that is owed an answer gets exactly one, and the others at most one.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { connect } = require('./helpers');
const { QUARTERS, arrayBuffer, pagesPdf, slowPdf } = require('./fixtures');

const SEED = Number(process.env.CORVAN_STRESS_SEED ?? 20261229);
const LANES = 6;
const STEPS = 60;

const { addon, messages, start } = connect();
test.after(() => addon.shutdown());

/** A small linear congruential generator, so that a failing seed can be run again. */
function generator(seed) {
  let state = seed >>> 0;
  const next = () => (state = (Math.imul(state, 1664525) + 1013904223) >>> 0) / 2 ** 32;
  return { below: (n) => Math.floor(next() * n), chance: (p) => next() < p };
}

const FILES = [
  () => pagesPdf([{ content: QUARTERS }, { content: QUARTERS }, {}]),
  () => slowPdf(),
  () => pagesPdf([{ content: 'BT /F1 12 Tf 10 10 Td (Some text) Tj ET' }, { rotate: 90 }]),
];

test(`a random mix answers each request once (seed ${SEED})`, async () => {
  /** Of every request sent: whether it is owed exactly one answer, or may go unanswered (at most one). */
  const owed = new Map();
  const send = (action, data, { mayGoUnanswered = false } = {}) => {
    const { callbackId, reply } = start(action, data);
    owed.set(callbackId, { action, mayGoUnanswered });
    return { callbackId, reply };
  };
  const result = async (action, data) => {
    const reply = await send(action, data).reply;
    assert.ok(!reply.error, `${action}: ${reply.error?.message}`);
    return reply.data;
  };
  async function open(file) {
    const { docId } = await result('NewDoc', { value: arrayBuffer(file()) });
    return { docId, doc: await result('GetPDFDoc', { docId }), file };
  }
  await result('LoadRes', {});
  /** Each shared document by slot: its docId and library handle, or the promise of them while it is opened again. */
  const slots = await Promise.all(FILES.map(open));

  // Each step's choices are drawn whole from its lane's own generator, so that the mix of each lane is the same
  // from run to run; only how the lanes interleave varies.
  const operations = [
    (slot, index, choice) =>
      send('GetCanvas', { docId: slot.docId, pageIndex: choice % 2, width: 300, height: 150, renderOptions: {} }),
    (slot) => {
      // A cancelled request is dropped or stopped without an answer, unless it finished first.
      const render = send(
        'GetCanvas',
        { docId: slot.docId, pageIndex: 0, width: 400, height: 400, renderOptions: {} },
        { mayGoUnanswered: true },
      );
      const cancel = send('actionCancel', { callbackId: render.callbackId }, { mayGoUnanswered: true });
      owed.get(cancel.callbackId).never = true;
      return null;
    },
    (slot) => send('LoadText', { docId: slot.docId, pageIndex: 0 }),
    (slot) => send('RotatePages', { docId: slot.docId, pageArray: [1], rotation: 1 }),
    (slot) => send('InsertBlankPages', { docId: slot.docId, pageArray: [1], width: 100, height: 100 }),
    (slot) => send('SaveDoc', { docId: slot.docId }),
    (slot) => send('PDFDoc.getPageCount', { doc: slot.doc }),
    (slot) => send('PDFDoc.saveMemoryBuffer', { doc: slot.doc, flags: 0 }),
    (slot, index, choice) => send(choice % 2 ? 'BeginOperation' : 'FinishOperation', {}),
    (slot, index) => {
      // Requests already sent to the document, and those that come after, are all answered all the same.
      const deletion = send('DeleteDocument', { docId: slot.docId });
      slots[index] = deletion.reply.then(() => open(slot.file));
      return slots[index];
    },
  ];

  async function lane(number) {
    const random = generator(SEED * LANES + number);
    for (let step = 0; step < STEPS; step++) {
      const [index, operation, choice, waits] = [random.below(slots.length), random.below(operations.length), random.below(4), random.chance(0.4)];
      // A document being deleted and opened again is waited for.
      const slot = await slots[index];
      const sent = operations[operation](slot, index, choice);
      // Some answers are waited for, others left to come while the lane goes on.
      if (sent && waits) await (sent.reply ?? sent);
    }
  }
  await Promise.all(Array.from({ length: LANES }, (_, number) => lane(number)));

  const answers = new Map();
  const count = () => {
    answers.clear();
    for (const message of messages) {
      if (message?.isReply) answers.set(message.callbackId, (answers.get(message.callbackId) ?? 0) + 1);
    }
  };
  const unanswered = () => [...owed].filter(([id, { mayGoUnanswered }]) => !mayGoUnanswered && !answers.has(id));
  const deadline = Date.now() + 60000;
  for (count(); unanswered().length && Date.now() < deadline; count()) await new Promise((resolve) => setTimeout(resolve, 20));
  // Time for a second answer to any request to arrive, were one sent.
  await new Promise((resolve) => setTimeout(resolve, 300));
  count();

  assert.deepEqual(unanswered().map(([id, { action }]) => `${id} ${action}`), [], 'requests owed an answer and given none');
  const twice = [...answers].filter(([, times]) => times > 1).map(([id, times]) => `${id} ${owed.get(id)?.action} x${times}`);
  assert.deepEqual(twice, [], 'requests answered more than once');
  const strangers = [...answers.keys()].filter((id) => !owed.has(id));
  assert.deepEqual(strangers, [], 'answers to requests never sent');
  const spoken = [...owed].filter(([id, { never }]) => never && answers.has(id)).map(([id]) => id);
  assert.deepEqual(spoken, [], '"actionCancel" is never answered');
  assert.ok(owed.size > LANES * STEPS * 0.8, `the mix sent ${owed.size} requests`);

  for (const slot of slots) await result('DeleteDocument', { docId: (await slot).docId });
});
