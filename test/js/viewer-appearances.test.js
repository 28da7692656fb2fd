// "GetAnnotationAppearances" and "ConvertPageToAnnotAppearance": the appearances that the references and states
// name, as SVG, in a Zub container that unzip reads or as text.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pdfFile, arrayBuffer, writeTemp } = require('./fixtures');

const { addon, call, post } = connect();
test.after(() => addon.shutdown());

const stream = (dict, body) => `<< ${dict} /Length ${body.length} >>\nstream\n${body}\nendstream`;
const form = (colour) => stream('/Type /XObject /Subtype /Form /BBox [0 0 20 10]', `${colour} rg 0 0 20 10 re f`);

/**
 * One page with a check box (object 4) whose normal appearance is red when on and green when off, down blue, and
 * it is off; and a text annotation without appearance (object 8).
 */
const DOCUMENT = pdfFile([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [4 0 R 8 0 R] >>',
  '<< /Type /Annot /Subtype /Widget /FT /Btn /Rect [10 10 30 20] /AS /Off /AP << /N << /On 5 0 R /Off 6 0 R >> /D << /On 7 0 R /Off 7 0 R >> >> >>',
  form('1 0 0'),
  form('0 1 0'),
  form('0 0 1'),
  '<< /Type /Annot /Subtype /Text /Rect [50 50 70 70] /Contents (No look) >>',
]);
const RED = /#ff0000/i;
const GREEN = /#00ff00/i;
const BLUE = /#0000ff/i;

async function open() {
  return (await call('NewDoc', { value: arrayBuffer(DOCUMENT) })).docId;
}

function unzipped(buffer) {
  const file = writeTemp(Buffer.from(buffer), 'appearances.zub');
  const read = (name) => spawnSync('unzip', ['-p', file, name]).stdout.toString();
  assert.equal(spawnSync('unzip', ['-tq', file]).status, 0);
  return { description: JSON.parse(read('document.json')), read };
}

test('the references give the appearances their states name, and the texts follow them', async () => {
  const docId = await open();
  const own = '<svg xmlns="http://www.w3.org/2000/svg" width="5" height="5"><rect width="5" height="5"/></svg>';
  const { data } = await call('GetAnnotationAppearances', {
    docId,
    references: [
      { objnum: 4, gennum: 0 },
      { objnum: 4.9, gennum: 65536, appearanceState: 'On', annotationState: 'Normal' },
      { objnum: 4, gennum: 0, appearanceState: 'On', annotationState: 'Down' },
      { objnum: 4, gennum: 0, annotationState: 'Rollover' },
      { objnum: 8, gennum: 0 },
    ],
    strings: [{ dataString: own, w: 5, h: 5, id: 'mine/../1' }],
  });
  const { description, read } = unzipped(data);
  assert.equal(description.kind, 'appearances');
  const [off, on, down, rollover, none, mine] = description.appearances;
  assert.match(read(off.content), GREEN, 'no state name: the annotation\'s /AS');
  assert.match(read(on.content), RED);
  assert.deepEqual([on.objnum, on.gennum, on.state, on.appearanceState], [4, 0, 'N', 'On']);
  assert.match(read(down.content), BLUE);
  assert.match(read(rollover.content), GREEN, 'no rollover appearance: the normal one');
  assert.deepEqual([off.width, off.height], [20, 10]);
  assert.equal(none.content, undefined);
  assert.deepEqual([mine.id, mine.width, mine.height], ['mine/../1', 5, 5]);
  assert.equal(read(mine.content), own);
  assert.equal(mine.content, 'appearances/6.svg');
  await call('DeleteDocument', { docId });
});

test('without a document only texts are converted; an empty request gives an empty container', async () => {
  const own = '<svg xmlns="http://www.w3.org/2000/svg"/>';
  const { data } = await call('GetAnnotationAppearances', { references: [], strings: [{ dataString: own, id: 'a' }] });
  assert.deepEqual(unzipped(data).description.appearances, [{ id: 'a', width: 0, height: 0, content: 'appearances/1.svg' }]);
  const empty = await call('GetAnnotationAppearances', { references: [] });
  assert.deepEqual(unzipped(empty.data).description.appearances, []);
  const reply = await post('GetAnnotationAppearances', { references: [{ objnum: 4 }] });
  assert.match(reply.error.message, /need the document/);
});

test('an unknown annotation state is refused with its bare text; other bad requests are errors', async () => {
  const docId = await open();
  for (const [action, data] of [
    ['GetAnnotationAppearances', { references: [{ objnum: 4, annotationState: 'normal' }] }],
    ['ConvertPageToAnnotAppearance', { objnum: 4, annotationState: 'normal' }],
  ]) {
    const reply = await post(action, { docId, ...data });
    assert.equal(reply.error, 'normal is not a valid annotation state.');
  }
  for (const [data, message] of [
    [{ references: [{ objnum: 4, gennum: 1 }] }, /has not the generation 1/],
    [{ references: [{ objnum: 3 }] }, /Object 3 is not an annotation/],
    [{ references: [{ objnum: 99 }] }, /Object 99 is not an annotation/],
    [{ references: [{ objnum: 4, annotationState: 2 }] }, /"annotationState" must be a string/],
    [{ references: [7] }, /"references" must be an array of dictionaries/],
    [{ references: [], strings: [{ dataString: 'plain text', id: 'x' }] }, /must be an SVG document/],
    [{ references: [], strings: [{ dataString: '<svg/>' }] }, /"id" must be a string/],
    [{ references: [], strings: {} }, /"strings" must be an array/],
    [{}, /"references" must be an array/],
  ]) {
    const reply = await post('GetAnnotationAppearances', { docId, ...data });
    assert.match(reply.error.message, message, JSON.stringify(data));
  }
  await call('DeleteDocument', { docId });
});

test('"ConvertPageToAnnotAppearance" gives one appearance as SVG text, or nothing where there is none', async () => {
  const docId = await open();
  const text = async (data) => (await call('ConvertPageToAnnotAppearance', { docId, ...data })).appearanceString;
  assert.match(await text({ objnum: 4 }), GREEN);
  assert.match(await text({ objnum: 4.5, appearanceState: 'On' }), RED);
  assert.match(await text({ objnum: 4, annotationState: 'Down', appearanceState: 'Off' }), BLUE);
  assert.match(await text({ objnum: 4, appearanceState: 'On' }), /^<svg[^>]*width="20pt" height="10pt"/);
  assert.equal(await text({ objnum: 8 }), '');
  assert.equal(await text({ objnum: 4, appearanceState: 'Unknown' }), '');
  assert.match((await post('ConvertPageToAnnotAppearance', { docId, objnum: 3 })).error.message, /not an annotation/);
  assert.match((await post('ConvertPageToAnnotAppearance', { objnum: 4 })).error.message, /"docId"/);
  await call('DeleteDocument', { docId });
});
