// Pages copied between documents keep their form fields and where their links lead, whichever command copies
// them; qpdf and poppler read the saved files.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const { connect } = require('./helpers');
const { arrayBuffer, pdfFile, writeTemp } = require('./fixtures');

const { addon, call } = connect();
test.after(() => addon.shutdown());

const box = (y) => `[10 ${y} 130 ${y + 20}]`;

/**
 * Two pages. The first has the text field "name", the widget "a" of the field "group" and two links to named
 * destinations of that page, one by a name, one by a string of the name tree; the second has the widget "b" of
 * "group" and a link to the first page by its name.
 */
const source = () =>
  arrayBuffer(
    pdfFile([
      '<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 9 0 R >> >> /NeedAppearances true >> /Dests << /first [3 0 R /XYZ 0 100 0] >> /Names << /Dests << /Names [(second) [3 0 R /Fit]] >> >> >>',
      '<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 300 200] >>',
      '<< /Type /Page /Parent 2 0 R /Annots [5 0 R 7 0 R 10 0 R 11 0 R] >>',
      '<< /Type /Page /Parent 2 0 R /Annots [8 0 R 12 0 R] >>',
      `<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Ann) /Rect ${box(170)} /P 3 0 R >>`,
      '<< /T (group) /FT /Tx /Kids [7 0 R 8 0 R] >>',
      `<< /Type /Annot /Subtype /Widget /Parent 6 0 R /T (a) /V (on one) /Rect ${box(140)} /P 3 0 R >>`,
      `<< /Type /Annot /Subtype /Widget /Parent 6 0 R /T (b) /V (on two) /Rect ${box(140)} /P 4 0 R >>`,
      '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
      '<< /Type /Annot /Subtype /Link /Rect [10 10 50 30] /Dest /first >>',
      '<< /Type /Annot /Subtype /Link /Rect [60 10 100 30] /A << /S /GoTo /D (second) >> >>',
      '<< /Type /Annot /Subtype /Link /Rect [10 10 50 30] /Dest /first >>',
    ]),
  );

/** One page with a field "name" of its own and form defaults that differ from the source's. */
const target = () =>
  arrayBuffer(
    pdfFile([
      '<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Cour 10 Tf 0 0 1 rg) /DR << /Font << /Cour 5 0 R >> >> >> >>',
      '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
      '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Annots [4 0 R] >>',
      `<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Own) /Rect ${box(170)} /P 3 0 R >>`,
      '<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>',
    ]),
  );

const opened = async (bytes) => {
  const { docId } = await call('NewDoc', { value: bytes });
  return { docId, doc: await call('GetPDFDoc', { docId }) };
};

const json = (file, key) => JSON.parse(execFileSync('qpdf', ['--json', `--json-key=${key}`, file], { encoding: 'utf8' }));

/** The fields qpdf finds in `file`: full name, value and page. */
const fieldsOf = (file) =>
  json(file, 'acroform').acroform.fields.map((f) => [f.fullname, f.value.replace(/^u:/, ''), f.pageposfrom1]);

/** Where the links of page `page` lead, by qpdf: the page number of each destination and its kind. */
function linksOf(file, page) {
  const { pages, qpdf } = JSON.parse(execFileSync('qpdf', ['--json', '--json-key=pages', '--json-key=qpdf', file], { encoding: 'utf8' }));
  const objects = qpdf[1];
  const numberOf = (ref) => pages.findIndex((p) => p.object === ref) + 1;
  const resolve = (value) => (typeof value === 'string' && / R$/.test(value) ? objects[`obj:${value}`].value : value);
  return (resolve(objects[`obj:${pages[page - 1].object}`].value['/Annots']) ?? [])
    .map(resolve)
    .filter((annot) => annot['/Subtype'] === '/Link')
    .map((link) => {
      const dest = link['/Dest'] ?? link['/A']?.['/D'];
      return Array.isArray(dest) ? [numberOf(dest[0]), dest[1]] : dest;
    });
}

const roads = [
  ['InsertPages', async (into, from) => {
    await call('InsertPages', { docId: into.docId, doc: from.docId, pageArray: [1], destPos: 2 });
  }],
  ['PDFDoc.insertPages', async (into, from) => {
    await call('PDFDoc.insertPages', { dest_doc: into.doc, insert_before_page_number: 2, src_doc: from.doc, start_page: 1, end_page: 1, flag: 0 });
  }],
  ['PDFDoc.pagePushBack', async (into, from) => {
    await call('PDFDoc.pagePushBack', { doc: into.doc, page: await call('PDFDoc.getPage', { doc: from.doc, page_number: 1 }) });
  }],
];

test('a copied page brings the fields of its widgets into the form, renamed where a name is taken', async (t) => {
  for (const [name, copy] of roads) {
    await t.test(name, async () => {
      const from = await opened(source());
      const into = await opened(target());
      await copy(into, from);
      const file = writeTemp(Buffer.from((await call('SaveDoc', { docId: into.docId })).fileData));
      assert.match(execFileSync('pdfinfo', [file], { encoding: 'utf8' }), /Form:\s+AcroForm/);
      // The widget "b" stayed on the page left behind, and its field with it.
      assert.deepEqual(fieldsOf(file), [['name', 'Own', 1], ['name_1', 'Ann', 2], ['group.a', 'on one', 2]]);
      const form = json(file, 'qpdf').qpdf[1];
      const catalog = Object.values(form).find((o) => o.value?.['/Type'] === '/Catalog').value;
      const acroform = catalog['/AcroForm'];
      assert.equal(acroform['/DA'], 'u:/Cour 10 Tf 0 0 1 rg');
      assert.deepEqual(Object.keys(acroform['/DR']['/Font']).sort(), ['/Cour', '/Helv']);
      assert.equal(acroform['/NeedAppearances'], true);
      // The copied fields keep the defaults of the form they came from.
      const copiedTops = acroform['/Fields'].slice(1).map((ref) => form[`obj:${ref}`].value);
      assert.deepEqual(copiedTops.map((f) => f['/DA']), ['u:/Helv 0 Tf 0 g', 'u:/Helv 0 Tf 0 g']);
      for (const [field, value] of [['name', 'Own'], ['name_1', 'Ann'], ['group.a', 'on one']]) {
        const found = await call('PDFDoc.getField', { doc: into.doc, field_name: field });
        assert.equal(await call('Field.getValueAsString', { field: found }), value, field);
      }
      assert.deepEqual(linksOf(file, 2), [[2, '/XYZ'], [2, '/Fit']]);
    });
  }
});

test('extracted pages make a form of their own, and a link to a page left behind loses its destination', async () => {
  const from = await opened(source());
  const extract = async (pageArray) => {
    const { fileData } = await call('ExtractPages', { docId: from.docId, pageArray });
    return writeTemp(Buffer.from(fileData));
  };
  const both = await extract([2, 1]);
  assert.match(execFileSync('pdfinfo', [both], { encoding: 'utf8' }), /Form:\s+AcroForm/);
  assert.deepEqual(fieldsOf(both).sort(), [['group.a', 'on one', 2], ['group.b', 'on two', 1], ['name', 'Ann', 2]]);
  assert.deepEqual(linksOf(both, 1), [[2, '/XYZ']]);
  assert.deepEqual(linksOf(both, 2), [[2, '/XYZ'], [2, '/Fit']]);
  const objects = json(both, 'qpdf').qpdf[1];
  const form = Object.values(objects).find((o) => o.value?.['/Type'] === '/Catalog').value['/AcroForm'];
  assert.equal((objects[`obj:${form}`]?.value ?? form)['/DA'], 'u:/Helv 0 Tf 0 g');
  const second = await extract([2]);
  assert.deepEqual(fieldsOf(second), [['group.b', 'on two', 1]]);
  assert.deepEqual(linksOf(second, 1), [undefined], 'the link to the page left behind');
});

test('a page copied twice, or into its own document, gives a widget of its own to each field', async () => {
  const from = await opened(source());
  const into = await opened(target());
  await call('InsertPages', { docId: into.docId, doc: from.docId, pageArray: [1, 1], destPos: 2 });
  await call('InsertPages', { docId: from.docId, doc: from.docId, pageArray: [1], destPos: 3 });
  const saved = async (docId) => writeTemp(Buffer.from((await call('SaveDoc', { docId })).fileData));
  // A field of its own name is a new field; a widget under a parent is one more widget of that field.
  assert.deepEqual(fieldsOf(await saved(into.docId)).sort(), [
    ['group.a', 'on one', 2], ['group.a', 'on one', 3], ['name', 'Own', 1], ['name_1', 'Ann', 2], ['name_1_1', 'Ann', 3],
  ]);
  assert.deepEqual(fieldsOf(await saved(from.docId)).sort(), [
    ['group.a', 'on one', 1], ['group.a', 'on one', 3], ['group.b', 'on two', 2], ['name', 'Ann', 1], ['name_1', 'Ann', 3],
  ]);
});
