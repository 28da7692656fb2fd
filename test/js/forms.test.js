// Forms through postMessage: fields filled, drawn, renamed and flattened; FDF and XFDF both ways; actions run.
// poppler and qpdf read the saved files.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const { connect } = require('./helpers');
const { arrayBuffer, pdfFile, popplerCanvas, stream, writeTemp } = require('./fixtures');

const { addon, call, post, fails } = connect();
test.after(() => addon.shutdown());

/**
 * A page of 300 x 200 points with a text field "name", a text field "group.city", a check box "agree", a radio
 * group "color" of two buttons and a combo box "pick"; more annotations go in `annots` (objects from 20 on).
 */
function formPdf({ annots = [], extra = [] } = {}) {
  const box = (x, y) => `[${x} ${y} ${x + 120} ${y + 20}]`;
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 7 0 R 10 0 R 13 0 R] /DR << /Font << /Helv 18 0 R >> >> /DA (/Helv 0 Tf 0 g) >> >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 19 0 R /Annots [4 0 R 6 0 R 7 0 R 11 0 R 12 0 R 13 0 R ${annots.map((_, i) => `${20 + i} 0 R`).join(' ')}] >>`,
    `<< /FT /Tx /T (name) /DV (nobody) /Type /Annot /Subtype /Widget /Rect ${box(10, 170)} /P 3 0 R /DA (/Helv 12 Tf 0 g) /MK << /BC [0 0 1] >> >>`,
    '<< /T (group) /Kids [6 0 R] >>',
    `<< /FT /Tx /T (city) /Parent 5 0 R /Type /Annot /Subtype /Widget /Rect ${box(10, 140)} /P 3 0 R >>`,
    `<< /FT /Btn /T (agree) /V /Off /AS /Off /Type /Annot /Subtype /Widget /Rect [10 110 30 130] /P 3 0 R /AP << /N << /Yes 8 0 R /Off 9 0 R >> >> /MK << /BC [0 0 0] >> >>`,
    stream('/Type /XObject /Subtype /Form /BBox [0 0 20 20]', '0 g 4 4 12 12 re f'),
    stream('/Type /XObject /Subtype /Form /BBox [0 0 20 20]', ''),
    `<< /FT /Btn /T (color) /Ff ${(1 << 15) | (1 << 14)} /V /Off /Kids [11 0 R 12 0 R] >>`,
    '<< /Parent 10 0 R /Type /Annot /Subtype /Widget /Rect [10 80 30 100] /P 3 0 R /AS /Off /AP << /N << /red 8 0 R /Off 9 0 R >> >> >>',
    '<< /Parent 10 0 R /Type /Annot /Subtype /Widget /Rect [40 80 60 100] /P 3 0 R /AS /Off /AP << /N << /blue 8 0 R /Off 9 0 R >> >> >>',
    `<< /FT /Ch /T (pick) /Ff ${1 << 17} /Opt [(apple) (pear) [(p) (plum)]] /Type /Annot /Subtype /Widget /Rect ${box(10, 40)} /P 3 0 R /DA (/Helv 10 Tf 0 g) >>`,
    '<< >>', '<< >>', '<< >>', '<< >>',
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>',
    stream('', ''),
    ...annots,
  ];
  return arrayBuffer(pdfFile([...objects, ...extra]));
}

const open = async (bytes = formPdf()) => {
  const { docId } = await call('NewDoc', { value: bytes });
  return { docId, doc: await call('GetPDFDoc', { docId }) };
};
const field = (doc, name) => call('PDFDoc.getField', { doc, field_name: name });
const save = async (docId) => {
  return writeTemp(Buffer.from((await call('SaveDoc', { docId })).fileData));
};
const text = (file) => execFileSync('pdftotext', ['-layout', file, '-']).toString();
const qpdfObjects = (file) => JSON.parse(execFileSync('qpdf', ['--json=1', '--json-key=objects', file])).objects;
const widgets = (file) => Object.values(qpdfObjects(file)).filter((o) => o && o['/Subtype'] === '/Widget').length;

test('options added, removed and replaced, and a justification, reach the saved field', async () => {
  const { docId, doc } = await open();
  const pick = await call('comboBoxWidgetCreateFromObj', { d: await call('SDFDoc.getObj', { doc, obj_num: 13 }) });
  await call('ComboBoxWidget.addOption', { combobox: pick, value: 'fig' });
  await call('ComboBoxWidget.removeOption', { combobox: pick, value: 'pear' });
  let opt = qpdfObjects(await save(docId))['13 0 R']['/Opt'];
  assert.deepEqual(opt, ['apple', ['p', 'plum'], 'fig']);
  await call('ComboBoxWidget.replaceOptions', { combobox: pick, new_opts_list: ['x', 'ÿ y'] });
  const RIGHT = 2;
  await call('Field.setJustification', { field: await field(doc, 'name'), j: RIGHT });
  assert.equal((await call('Field.getJustification', { field: await field(doc, 'name') })).result, RIGHT);
  const objects = qpdfObjects(await save(docId));
  assert.deepEqual(objects['13 0 R']['/Opt'], ['x', 'ÿ y']);
  assert.equal(objects['4 0 R']['/Q'], RIGHT);
});

test('a widget\'s colours, captions, highlighting and icon fit reach /MK, /H and /DA in the saved file', async () => {
  const { docId, doc } = await open();
  const widget = await call('pushButtonWidgetCreate', { doc, pos: { x1: 150, y1: 100, x2: 250, y2: 130, mp_rect: '0' }, field_name: 'press' });
  await call('Page.annotPushBack', { page: await call('PDFDoc.getPage', { doc, page_number: 1 }), annot: widget });
  const rgb = (x, y, z) => call('colorPtInit', { x, y, z, w: 0 });
  const icon = await call('SDFDoc.getObj', { doc, obj_num: 8 });
  const PUSH = 3, CAPTION_BELOW = 2, WHEN_SMALLER = 2, ANAMORPHIC = 0;
  for (const [setter, data] of [
    ['setBackgroundColor', { col: await rgb(0, 0, 1), compnum: 3 }],
    ['setBorderColor', { col: await rgb(1, 0, 0), compnum: 3 }],
    ['setTextColor', { color: await rgb(0, 0.5, 0), col_comp: 3 }],
    ['setStaticCaptionText', { contents: 'Press' }],
    ['setRolloverCaptionText', { contents: 'Over' }],
    ['setMouseDownCaptionText', { contents: 'Down' }],
    ['setHighlightingMode', { value: PUSH }],
    ['setIconCaptionRelation', { icr: CAPTION_BELOW }],
    ['setScaleCondition', { sd: WHEN_SMALLER }],
    ['setScaleType', { st: ANAMORPHIC }],
    ['setFitFull', { ff: true }],
    ['setHIconLeftOver', { hl: 0.25 }],
    ['setVIconLeftOver', { vl: 0.75 }],
    ['setStaticIcon', { icon }],
  ]) await call(`WidgetAnnot.${setter}`, { widget, ...data });
  const objects = qpdfObjects(await save(docId));
  const named = (o) => o?.['/T'] === 'press' || objects[o?.['/Parent']]?.['/T'] === 'press';
  const saved = Object.values(objects).find((o) => o?.['/Subtype'] === '/Widget' && named(o));
  const mk = saved['/MK'];
  assert.deepEqual([mk['/BG'], mk['/BC'], mk['/CA'], mk['/RC'], mk['/AC'], mk['/TP']], [[0, 0, 1], [1, 0, 0], 'Press', 'Over', 'Down', CAPTION_BELOW]);
  assert.deepEqual(mk['/IF'], { '/SW': '/S', '/S': '/A', '/FB': true, '/A': [0.25, 0.75] });
  assert.equal(mk['/I'], '8 0 R');
  assert.equal(saved['/H'], '/P');
  assert.match(saved['/DA'], /\b0 0\.5 0 rg\b/);
});

test('the fields of a form are walked, typed and named, parents included', async () => {
  const { doc } = await open();
  const itr = await call('PDFDoc.getFieldIteratorBegin', { doc });
  const found = [];
  while (await call('Iterator.hasNext', { itr })) {
    const f = await call('Iterator.current', { itr, type: 'Field' });
    found.push([await call('Field.getName', { field: f }), await call('Field.getType', { field: f })]);
    await call('Iterator.next', { itr });
  }
  await call('Iterator.destroy', { auto_dealloc_obj: itr });
  assert.deepEqual(found, [['name', 3], ['group.city', 3], ['agree', 1], ['color', 2], ['pick', 4]]);
  const city = await field(doc, 'group.city');
  assert.equal(await call('Field.getPartialName', { field: city }), 'city');
  assert.deepEqual(await field(doc, 'group.nothing'), { leaf_node: '0', builder: '0' });
  assert.equal(await call('Field.getOptCount', { field: await field(doc, 'pick') }), 3);
  assert.equal(await call('Field.getOpt', { field: await field(doc, 'pick'), index: 2 }), 'p');
  assert.equal(await call('Field.getMaxLen', { field: city }), -1);
});

test('filled values are drawn into appearances that poppler shows, non-Latin text too', async () => {
  const { docId, doc } = await open();
  await call('Field.setValueAsString', { field: await field(doc, 'name'), value: 'Ada Lovelace' });
  await call('Field.setValueAsString', { field: await field(doc, 'group.city'), value: 'Zürich Ωmega' });
  await call('Field.setValueAsString', { field: await field(doc, 'pick'), value: 'p' });
  await call('Field.setValueAsBool', { field: await field(doc, 'agree'), value: true });
  const file = await save(docId);
  assert.equal(execFileSync('qpdf', ['--check', file]).toString().includes('No syntax or stream encoding errors'), true);
  const shown = text(file);
  assert.match(shown, /Ada Lovelace/);
  assert.match(shown, /Zürich Ωmega/);
  assert.match(shown, /plum/, 'a combo box shows the display text of its option');
  assert.ok(!fs.readFileSync(file, 'latin1').includes('/NeedAppearances'));
  assert.equal(await call('Field.getValueAsBool', { field: await field(doc, 'agree') }), true);
  // A password is never drawn in clear.
  const name = await field(doc, 'name');
  await call('Field.setFlag', { field: name, flag: 13, value: true });
  assert.doesNotMatch(text(await save(docId)), /Ada Lovelace/);
});

test('radio buttons are exclusive, and a button takes only a state it has', async () => {
  const { doc } = await open();
  const color = await field(doc, 'color');
  await call('Field.setValueAsString', { field: color, value: 'blue' });
  assert.equal(await call('Field.getValueAsString', { field: color }), 'blue');
  const states = [];
  for (const number of [11, 12]) {
    const dict = await call('SDFDoc.getObj', { doc, obj_num: number });
    states.push(await call('Obj.getName', { o: await call('Obj.findObj', { o: dict, key: 'AS' }) }));
  }
  assert.deepEqual(states, ['Off', 'blue']);
  assert.match((await fails('Field.setValueAsString', { field: color, value: 'green' })).message, /no state/);
  assert.equal(await call('Field.getValueAsString', { field: color }), 'blue');
});

test('a dotted rename builds parents; flattening draws the value into the page and removes widget and field', async () => {
  const { docId, doc } = await open();
  const name = await field(doc, 'name');
  await call('Field.setValueAsString', { field: name, value: 'Flat Value' });
  await call('Field.rename', { field: name, field_name: 'person.first' });
  assert.equal(await call('Field.getName', { field: await field(doc, 'person.first') }), 'person.first');
  assert.equal((await field(doc, 'name')).leaf_node, '0');
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  await call('Page.flattenField', { page, field_to_flatten: await field(doc, 'person.first') });
  const file = await save(docId);
  assert.match(text(file), /Flat Value/);
  assert.equal(widgets(file), 5);
  assert.equal((await field(doc, 'person.first')).leaf_node, '0');
});

test('flattening a document\'s widgets takes their fields out of the form, and an emptied form goes', async () => {
  const formOf = (file) => JSON.parse(execFileSync('qpdf', ['--json', '--json-key=acroform', file])).acroform;
  // The field "spare" has its one widget on no page, and stays.
  const spare = '<< /FT /Tx /T (spare) /V (kept) /Type /Annot /Subtype /Widget /Rect [0 0 10 10] >>';
  const flattenings = [
    ['flattenAnnotations, forms only', 'PDFDoc.flattenAnnotations', { forms_only: true }],
    ['flattenAnnotations, all', 'PDFDoc.flattenAnnotations', { forms_only: false }],
    ['flattenAnnotationsAdvanced, widgets', 'PDFDoc.flattenAnnotationsAdvanced', { flags: 1 }],
    ['flattenAnnotationsAdvanced, all', 'PDFDoc.flattenAnnotationsAdvanced', { flags: 7 }],
  ];
  for (const [name, command, args] of flattenings) {
    const { docId, doc } = await open();
    await call('Field.setValueAsString', { field: await field(doc, 'name'), value: 'Secret Value' });
    await call('Field.setFlag', { field: await field(doc, 'group.city'), flag: 13, value: true });
    await call('Field.setValueAsString', { field: await field(doc, 'group.city'), value: 'hidden word' });
    await call(command, { doc, ...args });
    const file = await save(docId);
    assert.match(text(file), /Secret Value/, name);
    assert.equal(widgets(file), 0, name);
    assert.deepEqual(formOf(file), { fields: [], hasacroform: false, needappearances: false }, name);
    const bytes = fs.readFileSync(file, 'latin1');
    assert.ok(!bytes.includes('/AcroForm') && !bytes.includes('hidden word'), `${name}: nothing of the form is left`);
    assert.equal((await field(doc, 'group.city')).leaf_node, '0', name);
  }
  const { docId, doc } = await open(formPdf({ extra: [spare] }));
  const form = await call('Obj.findObj', { o: await call('PDFDoc.getRoot', { doc }), key: 'AcroForm' });
  await call('Obj.pushBack', { o: await call('Obj.findObj', { o: form, key: 'Fields' }), input_obj: await call('SDFDoc.getObj', { doc, obj_num: 20 }) });
  await call('PDFDoc.flattenAnnotations', { doc, forms_only: true });
  const objects = JSON.parse(execFileSync('qpdf', ['--json', '--json-key=qpdf', await save(docId)])).qpdf[1];
  const catalog = Object.values(objects).find((o) => o.value?.['/Type'] === '/Catalog').value;
  const listed = catalog['/AcroForm']['/Fields'].map((ref) => objects[`obj:${ref}`].value['/T']);
  assert.deepEqual(listed, ['u:spare'], 'a field with no widget on a page');
});

test('FDF files are written and read, also without a cross-reference table', async () => {
  const { docId, doc } = await open();
  await call('Field.setValueAsString', { field: await field(doc, 'group.city'), value: 'Oslo' });
  const fdf = await call('PDFDoc.fdfExtract', { doc, flag: 0 });
  const bytes = await call('FDFDoc.saveMemoryBuffer', { doc: fdf });
  assert.equal(Buffer.from(bytes).toString('latin1', 0, 8), '%FDF-1.2');
  const back = await call('fdfDocCreateFromMemoryBuffer', { buf: bytes });
  const city = await call('FDFDoc.getField', { doc: back, field_name: 'group.city' });
  assert.equal((await call('FDFField.getName', { field: city })).result, 'group.city');
  const value = (await call('FDFField.getValue', { field: city })).result;
  assert.equal(await call('Obj.getAsPDFText', { o: value }), 'Oslo');
  await call('FDFDoc.destroy', { auto_dealloc_obj: back });
  await call('FDFDoc.destroy', { auto_dealloc_obj: fdf });

  const loose = '%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [<< /T (name) /V (From FDF) >> << /T (agree) /V /Yes >>] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n';
  const imported = await call('fdfDocCreateFromMemoryBuffer', { buf: arrayBuffer(Buffer.from(loose, 'latin1')) });
  await call('PDFDoc.fdfMerge', { doc, fdf_doc: imported });
  assert.equal(await call('Field.getValueAsString', { field: await field(doc, 'name') }), 'From FDF');
  assert.equal(await call('Field.getValueAsBool', { field: await field(doc, 'agree') }), true);
  assert.match(text(await save(docId)), /From FDF/);
  assert.match((await fails('fdfDocCreateFromMemoryBuffer', { buf: arrayBuffer(Buffer.from('junk')) })).message, /FDF/);

  // FDF kids name no /Parent: their full names come from the fields above them all the same.
  const nested = '%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [<< /T (buyer) /Kids [<< /T (name) /V (Ann) >> << /T (address) /Kids [<< /T (city) /V (Oslo) >>] >>] >>] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n';
  const kids = await call('fdfDocCreateFromMemoryBuffer', { buf: arrayBuffer(Buffer.from(nested, 'latin1')) });
  for (const name of ['buyer.name', 'buyer.address.city']) {
    const found = await call('FDFDoc.getField', { doc: kids, field_name: name });
    assert.equal((await call('FDFField.getName', { field: found })).result, name);
  }
  const record = await call('FDFDoc.getField', { doc: kids, field_name: 'buyer.address.city' });
  const direct = await call('fdfFieldCreate', { field_dict: record.mp_leaf_node, fdf_dict: await call('FDFDoc.getFDF', { doc: kids }) });
  assert.equal((await call('FDFField.getName', { field: direct })).result, 'buyer.address.city');
});

test('FDF and XFDF saved to files carry the field values, and XFDF merged from a stream fills them', async () => {
  const { docId, doc } = await open();
  await call('Field.setValueAsString', { field: await field(doc, 'group.city'), value: 'Oslo' });
  const fdf = await call('PDFDoc.fdfExtract', { doc, flag: 0 });
  const fdfPath = writeTemp(Buffer.alloc(0), 'saved.fdf');
  await call('FDFDoc.save', { doc: fdf, path: fdfPath });
  const back = await call('fdfDocCreateFromMemoryBuffer', { buf: arrayBuffer(fs.readFileSync(fdfPath)) });
  const city = await call('FDFDoc.getField', { doc: back, field_name: 'group.city' });
  assert.equal(await call('Obj.getAsPDFText', { o: (await call('FDFField.getValue', { field: city })).result }), 'Oslo');
  const xfdfPath = writeTemp(Buffer.alloc(0), 'saved.xfdf');
  await call('FDFDoc.saveAsXFDF', { doc: fdf, filepath: xfdfPath });
  const named = (name) => `*[local-name()="field"][@name="${name}"]`;
  const xpath = `//${named('group')}/${named('city')}/*[local-name()="value"]/text()`;
  assert.equal(execFileSync('xmllint', ['--xpath', xpath, xfdfPath], { encoding: 'utf8' }).trim(), 'Oslo', 'xmllint reads the value');
  for (const d of [back, fdf]) await call('FDFDoc.destroy', { auto_dealloc_obj: d });

  const xfdf = '<xfdf xmlns="http://ns.adobe.com/xfdf/"><fields><field name="name"><value>Streamed in</value></field></fields></xfdf>';
  const stream = await call('filterCreateMemoryFilter', { buf_sz: 0 });
  const writer = await call('filterWriterCreate', { filter: stream });
  await call('FilterWriter.writeBuffer', { writer, buf: arrayBuffer(Buffer.from(xfdf)) });
  await call('FilterWriter.destroy', { auto_dealloc_obj: writer });
  await call('Filter.memoryFilterSetAsInputFilter', { filter: stream });
  await call('PDFDoc.mergeXFDF', { doc, stream, options: '' });
  const file = await save(docId);
  assert.equal(Object.values(qpdfObjects(file)).find((o) => o && o['/T'] === 'name')['/V'], 'Streamed in');
  assert.match(text(file), /Streamed in/);
});

test('an FDF made from nothing names its fields and file, goes out as XFDF and fills a form it is merged into', async () => {
  const fdf = await call('fdfDocCreate', {});
  const TEXT = 3;
  await call('FDFDoc.fieldCreateFromString', { doc: fdf, field_name: 'name', type: TEXT, field_value: 'First' });
  const city = await call('FDFDoc.fieldCreateFromString', { doc: fdf, field_name: 'group.city', type: TEXT, field_value: 'Nowhere' });
  assert.equal(await call('Obj.getAsPDFText', { o: (await call('FDFField.getValue', { field: city })).result }), 'Nowhere');
  const sdf = await call('FDFDoc.getSDFDoc', { doc: fdf });
  await call('FDFField.setValue', { field: city, value: await call('SDFDoc.createIndirectString', { doc: sdf, buf_value: arrayBuffer(Buffer.from('Bergen')) }) });
  await call('FDFDoc.setPDFFileName', { doc: fdf, filepath: 'form.pdf' });
  assert.deepEqual([await call('FDFDoc.getPDFFileName', { doc: fdf }), await call('FDFDoc.isModified', { doc: fdf })], ['form.pdf', true]);

  const xfdf = writeTemp(Buffer.from(await call('FDFDoc.saveAsXFDFAsStringWithOptions', { doc: fdf, opts: '' })), 'made.xfdf');
  const xpath = (path) => execFileSync('xmllint', ['--xpath', path, xfdf], { encoding: 'utf8' }).trim();
  assert.equal(xpath('string(//*[local-name()="field"][@name="name"]/*[local-name()="value"])'), 'First');
  assert.equal(xpath('string(//*[local-name()="f"]/@href)'), 'form.pdf');

  const { docId, doc } = await open();
  const bytes = await call('FDFDoc.saveMemoryBuffer', { doc: fdf });
  await call('PDFDoc.fdfMerge', { doc, fdf_doc: await call('fdfDocCreateFromMemoryBuffer', { buf: bytes }) });
  const objects = qpdfObjects(await save(docId));
  const valueOf = (name) => Object.values(objects).find((o) => o && o['/T'] === name)['/V'];
  assert.deepEqual([valueOf('name'), valueOf('city')], ['First', 'Bergen']);
});

const annotated = () =>
  formPdf({
    annots: [
      '<< /Type /Annot /Subtype /Square /Rect [150 100 250 150] /NM (sq1) /T (ann) /C [1 0 0] /Contents (a square) /Popup 22 0 R /P 3 0 R /AP << /N 24 0 R >> >>',
      '<< /Type /Annot /Subtype /Text /Rect [260 150 280 170] /NM (re1) /T (bob) /IRT 20 0 R /Contents (a reply) /P 3 0 R >>',
      '<< /Type /Annot /Subtype /Popup /Rect [150 30 280 90] /Parent 20 0 R /P 3 0 R >>',
      '<< /Type /Annot /Subtype /Ink /Rect [100 10 140 30] /InkList [[100 10 120 30 140 10]] /C [0 0 1] /P 3 0 R >>',
    ],
    extra: [stream('/Type /XObject /Subtype /Form /BBox [150 100 250 150]', '0 1 0 rg 150 100 100 50 re f')],
  });
const annotations = (xfdf) => (xfdf.match(/<(square|text|popup|ink|freetext)\b[^>]*>/g) || []).map((t) => t.replace(/ date="[^"]*"/, '')).sort();

test('XFDF out of a document and into a bare copy gives the same annotations, with replies and pop-ups', async () => {
  const { docId, doc } = await open(annotated());
  await call('Field.setValueAsString', { field: await field(doc, 'name'), value: 'kept' });
  const { xfdfString } = await call('LoadAnnotations', { docId });
  assert.match(xfdfString, /<field name="name"><value>kept<\/value>/);
  assert.match(xfdfString, /<square [^>]*name="sq1"[^>]*>.*<contents>a square<\/contents>.*<popup /s);
  assert.match(xfdfString, /<text [^>]*inreplyto="sq1"/);
  assert.match(xfdfString, /<gesture>100,10;120,30;140,10<\/gesture>/);
  const bare = await open(formPdf());
  await call('MergeXFDF', { docId: bare.docId, xfdf: xfdfString });
  assert.deepEqual(annotations((await call('LoadAnnotations', { docId: bare.docId })).xfdfString), annotations(xfdfString));
  const file = await save(bare.docId);
  assert.match(xfdfString, /<square [^>]*>.*<appearance>[A-Za-z0-9+/=]+<\/appearance>/s);
  assert.match(execFileSync('qpdf', ['--qdf', '--object-streams=disable', file, '-']).toString('latin1'), /0 1 0 rg 150 100 100 50 re f/);
  const subtypes = Object.values(qpdfObjects(file)).filter((o) => o && o['/Type'] === '/Annot').map((o) => o['/Subtype']);
  assert.deepEqual(subtypes.filter((s) => s !== '/Widget').sort(), ['/Ink', '/Popup', '/Square', '/Text']);
});

test('merging the same XFDF again changes, never doubles; malformed XFDF changes nothing', async () => {
  const { docId } = await open(annotated());
  const first = (await call('LoadAnnotations', { docId })).xfdfString;
  const changed = first.replace('<contents>a square</contents>', '<contents>changed</contents>');
  await call('MergeXFDF', { docId, xfdf: changed });
  await call('MergeXFDF', { docId, xfdf: changed });
  const after = (await call('LoadAnnotations', { docId })).xfdfString;
  assert.equal(annotations(after).length, annotations(first).length);
  assert.match(after, /<contents>changed<\/contents>/);
  for (const [bad, message] of [
    ['<xfdf><annots><square page="0" rect="1,2,3"/></annots></xfdf>', 'An XFDF rect has four numbers'],
    ['<xfdf><annots>', 'The XFDF is not well-formed XML: Start-end tags mismatch'],
    ['not xml', 'The XFDF is not well-formed XML: No document element found'],
  ]) {
    assert.equal((await fails('MergeXFDF', { docId, xfdf: bad }, message)).type, 'InvalidPDF');
  }
  assert.equal((await call('LoadAnnotations', { docId })).xfdfString, after);
  assert.match((await fails('MergeXFDF', { docId, xfdf: '' })).message, /XFDF string is empty/);
  assert.deepEqual(await call('MergeXFDF', { docId }), {});
});

test('an FDF update replaces the annotations of the same /NM, whose replies follow, adds new ones and keeps the rest', async () => {
  const { docId, doc } = await open(annotated());
  const fdfText = '%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [<< /T (name) /V (updated) >>] /Annots [2 0 R 3 0 R] >> >>\nendobj\n' +
    '2 0 obj\n<< /Type /Annot /Subtype /Square /Page 0 /Rect [150 100 250 150] /NM (sq1) /C [0 1 0] /Contents (replaced) >>\nendobj\n' +
    '3 0 obj\n<< /Type /Annot /Subtype /Text /Page 0 /Rect [10 150 30 170] /NM (new1) /Contents (added) >>\nendobj\n' +
    'trailer\n<< /Root 1 0 R >>\n%%EOF\n';
  const fdf = await call('fdfDocCreateFromMemoryBuffer', { buf: arrayBuffer(Buffer.from(fdfText, 'latin1')) });
  for (let i = 0; i < 2; i++) await call('PDFDoc.fdfUpdate', { doc, fdf_doc: fdf });
  await call('FDFDoc.destroy', { auto_dealloc_obj: fdf });
  const plain = (value) => (typeof value === 'string' ? value.replace(/^u:/, '') : value);
  const objects = qpdfObjects(await save(docId));
  const page = Object.values(objects).find((o) => o?.['/Type'] === '/Page');
  const onPage = page['/Annots'].map((ref) => objects[ref]).filter((o) => o['/Subtype'] !== '/Widget');
  const named = Object.fromEntries(onPage.filter((o) => o['/NM']).map((o) => [plain(o['/NM']), plain(o['/Contents'])]));
  assert.deepEqual(named, { sq1: 'replaced', re1: 'a reply', new1: 'added' }, 'replaced once, added once, kept');
  // The pop-up of the square went with it; the reply now answers the square that took its place.
  assert.deepEqual(onPage.map((o) => o['/Subtype']).sort(), ['/Ink', '/Square', '/Text', '/Text']);
  const square = page['/Annots'].find((ref) => plain(objects[ref]['/NM']) === 'sq1');
  assert.equal(onPage.find((o) => plain(o['/NM']) === 're1')['/IRT'], square);
  assert.equal(plain(Object.values(objects).find((o) => plain(o?.['/T']) === 'name')['/V']), 'updated');
});

test('"PDFDoc.mergeXFDFString" takes the whole XFDF, and refuses options, which a merge cannot obey', async () => {
  const { docId, doc } = await open(annotated());
  const xfdf = '<xfdf><fields><field name="name"><value>merged</value></field></fields></xfdf>';
  for (const options of ['{"fields": false}', '{"annotations": false}', '{"fields": true, "annotations": true}']) {
    assert.match((await fails('PDFDoc.mergeXFDFString', { doc, xfdf, options })).message, /options .* must be empty/);
  }
  const stored = () => Object.values(qpdfObjects(savedFile)).find((o) => o && o['/T'] === 'name')['/V'];
  let savedFile = await save(docId);
  assert.equal(stored(), undefined, 'a refused merge leaves the field as it was');
  await call('PDFDoc.mergeXFDFString', { doc, xfdf, options: '' });
  savedFile = await save(docId);
  assert.equal(stored(), 'merged');
});

test('a stamp that names an appearance document is drawn as its first page; an unknown document changes nothing', async () => {
  const { docId } = await open();
  const stampPage = arrayBuffer(pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] /Contents 4 0 R >>',
    stream('', '1 0 0 rg 0 0 100 50 re f'),
  ]));
  const appearance = (await call('NewDoc', { value: stampPage })).docId;
  const xfdf = '<xfdf><annots><stamp page="0" rect="150,100,250,150" name="s1" icon="Approved2"/></annots></xfdf>';
  assert.equal((await fails('MergeXFDF', { docId, xfdf, apdocs: { Approved2: 'no such document' } }, 'Invalid data type with which to get a document reference')).type, 'InvalidPDF');
  assert.doesNotMatch((await call('LoadAnnotations', { docId })).xfdfString, /<stamp/);

  await call('MergeXFDF', { docId, xfdf, apdocs: { Other: docId, Approved2: appearance } });
  const saved = fs.readFileSync(await save(docId));
  const poppler = popplerCanvas(saved);
  const rgb = (x, y) => [...poppler.rgb.subarray(3 * (y * poppler.width + x), 3 * (y * poppler.width + x) + 3)];
  assert.deepEqual(rgb(200, 200 - 125), [255, 0, 0]);  // the stamp's middle, y downwards
  assert.deepEqual(rgb(260, 200 - 125), [255, 255, 255]);  // beside it
  await call('DeleteDocument', { docId: appearance });
});

test('annotation commands add, modify and delete, only the permitted user\'s', async () => {
  const fdf = await call('fdfDocCreateFromXFDF', {
    file_name: '<xfdf><annots><square page="0" rect="1,1,9,9" name="a" title="amy"/><circle page="0" rect="1,1,9,9" name="b" title="ben"/></annots></xfdf>',
  });
  const commands = (body) => `<xfdf>${body}</xfdf>`;
  await call('FDFDoc.mergeAnnots', { doc: fdf, command_file: commands('<add><text page="0" rect="2,2,4,4" name="c"/></add><modify><square page="0" rect="1,1,5,5" name="a" title="amy"/></modify>'), permitted_user: 'amy' });
  assert.match((await fails('FDFDoc.mergeAnnots', { doc: fdf, command_file: commands('<delete><id>b</id></delete>'), permitted_user: 'amy' })).message, /another user/);
  await call('FDFDoc.mergeAnnots', { doc: fdf, command_file: commands('<delete><id>b</id></delete>'), permitted_user: '' });
  const xfdf = await call('FDFDoc.saveAsXFDFAsString', { doc: fdf });
  assert.match(xfdf, /<square [^>]*rect="1,1,5,5"/);
  assert.match(xfdf, /<text [^>]*title="amy"/);
  assert.doesNotMatch(xfdf, /<circle/);
  await call('FDFDoc.destroy', { auto_dealloc_obj: fdf });
});

test('actions reset the form, hide fields and run scripts with getField and the key-stroke event', async () => {
  const { doc } = await open();
  const name = await field(doc, 'name');
  await call('Field.setValueAsString', { field: name, value: 'typed' });
  await call('Action.execute', { action: await call('actionCreateResetForm', { sdfdoc: doc }) });
  assert.equal(await call('Field.getValueAsString', { field: name }), 'nobody');

  await call('Action.execute', { action: await call('actionCreateHideField', { sdfdoc: doc, field_names_list: ['group'] }) });
  const city = await call('SDFDoc.getObj', { doc, obj_num: 6 });
  assert.equal(await call('Obj.getNumber', { o: await call('Obj.findObj', { o: city, key: 'F' }) }), 2);

  const script = await call('actionCreateJavaScript', { sdfdoc: doc, script: 'getField("group.city").value = getField("name").value + "!";' });
  const parameter = await call('Action.parameterCreateWithField', { action: script, field: name });
  await call('Action.execute', { action: parameter });
  await call('ActionParameter.destroy', { auto_dealloc_obj: parameter });
  assert.equal(await call('Field.getValueAsString', { field: await field(doc, 'group.city') }), 'nobody!');

  const digits = await call('actionCreateJavaScript', { sdfdoc: doc, script: 'event.rc = /^[0-9]*$/.test(event.change);' });
  for (const [change, valid, result] of [['7', true, '1273'], ['x', false, '123']]) {
    const data = await call('keyStrokeEventDataCreate', { field_name: 'name', current: '123', change, selection_start: 2, selection_end: 2 });
    const outcome = await call('Action.executeKeyStrokeAction', { action: digits, data });
    assert.equal(await call('KeyStrokeActionResult.isValid', { action_ret: outcome }), valid);
    assert.equal(await call('KeyStrokeActionResult.getText', { action_ret: outcome }), result);
    await call('KeyStrokeActionResult.destroy', { auto_dealloc_obj: outcome });
    await call('KeyStrokeEventData.destroy', { auto_dealloc_obj: data });
  }
  const uri = await call('actionCreateURI', { sdfdoc: doc, uri: 'https://example.org' });
  assert.match((await fails('Action.execute', { action: uri })).message, /network/);
  await call('corvanEnableJavaScript', { enable: false });
  assert.equal(await call('corvanIsJavaScriptEnabled', {}), false);
  assert.match((await fails('Action.execute', { action: script })).message, /turned off/);
  await call('corvanEnableJavaScript', { enable: true });
});

test('a chain of actions is checked whole: one that cannot run stops the chain before its first action', async () => {
  const { docId, doc } = await open();
  const name = await field(doc, 'name');
  await call('Field.setValueAsString', { field: name, value: 'typed' });
  const chain = async (...followers) => {
    const reset = await call('actionCreateResetForm', { sdfdoc: doc });
    const next = await call('Obj.putArray', { o: await call('Action.getSDFObj', { action: reset }), key: 'Next' });
    for (const action of followers) await call('Obj.pushBack', { o: next, input_obj: await call('Action.getSDFObj', { action }) });
    return reset;
  };
  const hide = await call('actionCreateHideField', { sdfdoc: doc, field_names_list: ['group'] });
  const uri = await call('actionCreateURI', { sdfdoc: doc, uri: 'https://example.org' });
  const lost = await call('actionCreateHideField', { sdfdoc: doc, field_names_list: ['nowhere'] });
  for (const [followers, message] of [[[uri, hide], /network/], [[hide, lost], /no field "nowhere"/]]) {
    assert.match((await fails('Action.execute', { action: await chain(...followers) })).message, message);
    assert.equal(await call('Field.getValueAsString', { field: name }), 'typed');
  }
  const city = await call('SDFDoc.getObj', { doc, obj_num: 6 });
  assert.equal(await call('Obj.findObj', { o: city, key: 'F' }), '0', 'the hide action did not run');
  assert.match(text(await save(docId)), /typed/);
  await call('Action.execute', { action: await chain(hide) });
  assert.equal(await call('Field.getValueAsString', { field: name }), 'nobody');
  assert.equal(await call('Obj.getNumber', { o: await call('Obj.findObj', { o: city, key: 'F' }) }), 2);
});

test('an action run for a field, or for a widget, sees that field as event.target; for a page, none', async () => {
  const { doc } = await open();
  await call('Field.setValueAsString', { field: await field(doc, 'name'), value: 'Ada' });
  const script = await call('actionCreateJavaScript', {
    sdfdoc: doc,
    script: 'getField("group.city").value = event.target ? event.targetName + "=" + event.target.value : "none";',
  });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const agree = await call('Page.getAnnot', { page, index: 2 });
  for (const [action, data, seen] of [
    ['Action.parameterCreateWithField', { field: await field(doc, 'name') }, 'name=Ada'],
    ['Action.parameterCreateWithAnnot', { annot: agree }, 'agree=Off'],
    ['Action.parameterCreateWithPage', { page }, 'none'],
    ['actionParameterCreate', {}, 'none'],
  ]) {
    const parameter = await call(action, { action: script, ...data });
    await call('Action.execute', { action: parameter });
    await call('ActionParameter.destroy', { auto_dealloc_obj: parameter });
    assert.equal(await call('Field.getValueAsString', { field: await field(doc, 'group.city') }), seen, action);
  }
});

test('a key stroke\'s selection counts characters as the script does, so text beyond ASCII stays whole', async () => {
  const { doc } = await open();
  const action = await call('actionCreateJavaScript', {
    sdfdoc: doc,
    script: 'event.change = event.change + "[" + event.value.substring(event.selStart, event.selEnd) + "]";',
  });
  for (const [current, change, start, end] of [
    ['Zürich', 'X', 2, 2],
    ['Zürich', 'X', 1, 2],
    ['日本語', 'y', 1, 2],
    ['a😀b', 'c', 3, 3],
    ['abc', 'd', 1, 9],
  ]) {
    const data = await call('keyStrokeEventDataCreate', { field_name: 'name', current, change, selection_start: start, selection_end: end });
    const outcome = await call('Action.executeKeyStrokeAction', { action, data });
    const expected = `${current.slice(0, start)}${change}[${current.slice(start, end)}]${current.slice(end)}`;
    assert.equal(await call('KeyStrokeActionResult.getText', { action_ret: outcome }), expected, current);
    await call('KeyStrokeActionResult.destroy', { auto_dealloc_obj: outcome });
    await call('KeyStrokeEventData.destroy', { auto_dealloc_obj: data });
  }
});

test('document-level scripts set up the JavaScript context: they run once, and what they define serves later scripts', async () => {
  const { docId, doc } = await open();
  const names = await call('Obj.putArray', { o: await call('Obj.putDict', { o: await call('Obj.putDict', { o: await call('PDFDoc.getRoot', { doc }), key: 'Names' }), key: 'JavaScript' }), key: 'Names' });
  const documentScripts = [
    // `this` is the document, in document scripts as in the others.
    ['a', 'var greeting = "hello"; this.getField("name").value = "set at start";'],
    ['b', 'function greet(who) { return greeting + ", " + who; }'],
  ];
  for (const [key, script] of documentScripts) {
    await call('Obj.pushBackString', { o: names, value: key });
    await call('Obj.pushBack', { o: names, input_obj: await call('Action.getSDFObj', { action: await call('actionCreateJavaScript', { sdfdoc: doc, script }) }) });
  }
  const greeting = await call('actionCreateJavaScript', { sdfdoc: doc, script: 'this.getField("group.city").value = greet(getField("name").value);' });
  assert.match((await fails('Action.execute', { action: greeting })).message, /greet/);

  await call('PDFDoc.jsContextInitialize', { doc });
  assert.equal(await call('Field.getValueAsString', { field: await field(doc, 'name') }), 'set at start');
  await call('Field.setValueAsString', { field: await field(doc, 'name'), value: 'you' });
  await call('Action.execute', { action: greeting });
  // The document scripts ran before the action again, but what they set at the start did not come back.
  assert.equal(await call('Field.getValueAsString', { field: await field(doc, 'group.city') }), 'hello, you');
  assert.equal(await call('Field.getValueAsString', { field: await field(doc, 'name') }), 'you');
  assert.match(text(await save(docId)), /hello, you/);
});

test('an endless script is stopped, and it changes nothing', async () => {
  const { doc } = await open();
  const endless = await call('actionCreateJavaScript', { sdfdoc: doc, script: 'getField("name").value = "no"; for (;;) {}' });
  assert.match((await fails('Action.execute', { action: endless })).message, /stopped/);
  assert.equal(await call('Field.getValueAsString', { field: await field(doc, 'name') }), '');
  // A script that grows without bound is stopped at its memory limit, not by the machine running out.
  for (const script of [
    'getField("name").value = "no"; var m = "x"; while (m.length < 1048576) m += m; var a = []; for (;;) a.push(m + a.length);',
    'var s = "x"; for (;;) s = s + s;',
  ]) {
    const greedy = await call('actionCreateJavaScript', { sdfdoc: doc, script });
    assert.match((await fails('Action.execute', { action: greedy })).message, /more than 256 MiB/);
  }
  assert.equal(await call('Field.getValueAsString', { field: await field(doc, 'name') }), '');
});

test('widgets made by command: text, check box, radio group, combo box; a second widget splits a merged field', async () => {
  const { docId, doc } = await open();
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const rect = (x1, y1, x2, y2) => ({ x1, y1, x2, y2, mp_rect: '0' });
  const text = await call('textWidgetCreate', { doc, pos: rect(150, 170, 290, 190), field_name: 'made.text' });
  await call('Page.annotPushBack', { page, annot: text });
  await call('TextWidget.setText', { widget: text, text: 'Made Here' });
  assert.equal(await call('TextWidget.getText', { widget: text }), 'Made Here');
  await call('WidgetAnnot.setFontSize', { widget: text, font_size: 9 });
  assert.equal(await call('WidgetAnnot.getFontSize', { widget: text }), 9);

  const box = await call('checkBoxWidgetCreate', { doc, pos: rect(150, 140, 165, 155), field_name: 'made.box' });
  await call('Page.annotPushBack', { page, annot: box });
  await call('CheckBoxWidget.setChecked', { button: box, checked: true });
  assert.equal(await call('CheckBoxWidget.isChecked', { button: box }), true);

  const group = await call('radioButtonGroupCreate', { doc, field_name: 'made.radio' });
  const first = await call('RadioButtonGroup.add', { group, pos: rect(150, 110, 165, 125), onstate: 'one' });
  const second = await call('RadioButtonGroup.add', { group, pos: rect(170, 110, 185, 125), onstate: null });
  await call('RadioButtonGroup.addGroupButtonsToPage', { group, page });
  assert.equal(await call('RadioButtonGroup.getNumButtons', { group }), 2);
  await call('RadioButtonWidget.enableButton', { button: second });
  assert.deepEqual([await call('RadioButtonWidget.isEnabled', { button: first }), await call('RadioButtonWidget.isEnabled', { button: second })], [false, true]);
  await call('RadioButtonGroup.destroy', { auto_dealloc_obj: group });

  const combo = await call('comboBoxWidgetCreate', { doc, pos: rect(150, 70, 290, 90), field_name: 'made.combo' });
  await call('Page.annotPushBack', { page, annot: combo });
  await call('ComboBoxWidget.addOptions', { combobox: combo, opts_list: ['red', 'green'] });
  await call('ComboBoxWidget.setSelectedOption', { combobox: combo, value: 'green' });
  assert.equal(await call('ComboBoxWidget.getSelectedOption', { combobox: combo }), 'green');
  assert.match((await fails('ComboBoxWidget.setSelectedOption', { combobox: combo, value: 'blue' })).message, /no option/);

  const name = await field(doc, 'name');
  const reply = await call('widgetAnnotCreate', { doc, pos: rect(150, 10, 290, 30), field: name });
  assert.deepEqual(Object.keys(reply).sort(), ['field', 'result']);
  await call('Page.annotPushBack', { page, annot: reply.result });
  assert.equal(await call('Field.isAnnot', { field: name }), false);
  assert.deepEqual(await call('WidgetAnnot.getField', { widget: reply.result }), name);
  await call('Field.setValueAsString', { field: name, value: 'Twice Shown' });

  const file = await save(docId);
  const shown = execFileSync('pdftotext', ['-layout', file, '-']).toString();
  assert.match(shown, /Made Here/);
  assert.match(shown, /green/);
  assert.equal((shown.match(/Twice Shown/g) || []).length, 2);
  assert.equal(widgets(file), 6 + 6);
});

test('groups, parameters and iterators that outlive their document fail cleanly and can still be destroyed', async () => {
  const { docId, doc } = await open();
  const group = await call('radioButtonGroupCreateFromField', { field: await field(doc, 'color') });
  const parameter = await call('actionParameterCreate', { action: await call('actionCreateResetForm', { sdfdoc: doc }) });
  const itr = await call('PDFDoc.getFieldIteratorBegin', { doc });
  assert.equal(await call('RadioButtonGroup.getNumButtons', { group }), 2);
  await call('DeleteDocument', { docId });
  assert.match((await fails('RadioButtonGroup.getNumButtons', { group })).message, /has been destroyed/);
  assert.match((await fails('Action.execute', { action: parameter })).message, /has been destroyed/);
  assert.match((await fails('Iterator.current', { itr, type: 'Field' })).message, /has been destroyed/);
  await call('RadioButtonGroup.destroy', { auto_dealloc_obj: group });
  await call('ActionParameter.destroy', { auto_dealloc_obj: parameter });
  await call('Iterator.destroy', { auto_dealloc_obj: itr });
  assert.equal(await call('Field.isValid', { field: null }), false);
  assert.match((await fails('Field.getType', { field: null })).message, /null/);
});

test('XFDF reads no external entity', async () => {
  const { docId } = await open();
  const secret = writeTemp(Buffer.from('SECRET-CONTENT'), 'secret.txt');
  const xfdf = `<?xml version="1.0"?><!DOCTYPE xfdf [<!ENTITY x SYSTEM "file://${secret}">]>` +
    '<xfdf><annots><text page="0" rect="1,1,20,20" name="t1"><contents>&x;</contents></text></annots></xfdf>';
  await post('MergeXFDF', { docId, xfdf });
  assert.doesNotMatch((await call('LoadAnnotations', { docId })).xfdfString, /SECRET-CONTENT/);
});

/**
 * A page of 400 x 300 points with text fields drawn by the generator: "latin" in a /DR font of MacRoman codes,
 * "comb" of five cells, "right" right-aligned, "notes" multiline, "cjk", and a check box "tick" with its on
 * state only; "times" names a standard font that /DR lacks; "list" is a list box.
 */
function appearancePdf() {
  const widget = (rect, entries) => `<< /Type /Annot /Subtype /Widget /Rect [${rect}] /P 3 0 R ${entries} >>`;
  return arrayBuffer(pdfFile([
    '<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 12 0 R 13 0 R] /DR << /Font << /Mac 10 0 R >> >> >> >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Annots [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 12 0 R 13 0 R] >>',
    widget('10 260 210 285', '/FT /Tx /T (latin) /DA (/Mac 12 Tf 0 g)'),
    widget('10 220 110 245', `/FT /Tx /T (comb) /Ff ${1 << 24} /MaxLen 5 /DA (/Mac 0 Tf 0 g)`),
    widget('10 180 210 205', '/FT /Tx /T (right) /Q 2 /DA (/Mac 10 Tf 0 g)'),
    widget('10 60 110 170', `/FT /Tx /T (notes) /Ff ${1 << 12} /DA (/Mac 10 Tf 0 g)`),
    widget('220 260 390 285', '/FT /Tx /T (cjk) /DA (/Mac 12 Tf 0 g)'),
    widget('220 200 250 230', '/FT /Btn /T (tick) /DA (/ZaDb 0 Tf 0 g) /AP << /N << /Yes 11 0 R >> >> /AS /Off'),
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /MacRomanEncoding >>',
    stream('/Type /XObject /Subtype /Form /BBox [0 0 30 30]', ''),
    widget('220 20 390 45', '/FT /Tx /T (times) /DA (/TiRo 12 Tf 0 g)'),
    widget('220 60 390 120', '/FT /Ch /T (list) /Opt [(a) (b) (c)] /DA (/Mac 10 Tf 0 g)'),
  ]));
}

/** Each word poppler finds on page 1: {text, x1, y1, x2, y2}, y downwards. */
function words(file) {
  const html = execFileSync('pdftotext', ['-bbox', file, '-']).toString();
  return [...html.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)]
    .map(([, x1, y1, x2, y2, text]) => ({ text, x1: +x1, y1: +y1, x2: +x2, y2: +y2 }));
}

test('field appearances: the /DA font of /DR with its own encoding, comb cells, alignment, wrapping, shared fallback fonts, check marks', async () => {
  const { docId, doc } = await open(appearancePdf());
  const set = async (name, value) => call('Field.setValueAsString', { field: await field(doc, name), value });
  await set('latin', 'Café crème');
  await set('comb', '12345');
  await set('right', 'End');
  await set('notes', 'one two three four five six seven eight nine ten 日本語のテキスト');
  await set('cjk', '中文 Ωmega');
  await set('times', 'Roman');
  await set('list', 'b');
  await call('Field.setValueAsBool', { field: await field(doc, 'tick'), value: true });
  const file = await save(docId);
  const found = words(file);
  const word = (text) => found.find((w) => w.text === text);

  // MacRoman codes, not WinAnsi ones, so that poppler reads the accents back; the content names the font as /DA does.
  assert.ok(word('Café') && word('crème'), JSON.stringify(found.slice(0, 4)));
  const objects = qpdfObjects(file);
  const latin = Object.values(objects).find((o) => o?.['/T'] === 'latin');
  assert.equal(objects[latin['/AP']['/N']]['/Resources']['/Font']['/Mac'], '10 0 R');

  // One character in the middle of each of five cells 20 points wide.
  const cells = found.filter((w) => /^[1-5]$/.test(w.text)).map((w) => (w.x1 + w.x2) / 2 - 10);
  assert.equal(cells.length, 5);
  cells.forEach((centre, i) => assert.ok(Math.abs(centre - (20 * i + 10)) < 2, `cell ${i} at ${centre}`));

  assert.ok(word('End').x2 > 200 && word('End').x2 <= 210, `right-aligned to ${word('End').x2}`);

  // The multiline field wraps inside its 100 points, ideographs included, onto lines one below the other.
  const notes = found.filter((w) => w.x1 >= 10 && w.x2 <= 110 && w.y1 > 300 - 170 && w.y2 < 300 - 60);
  assert.ok(notes.every((w) => w.x2 <= 110), JSON.stringify(notes));
  assert.ok(new Set(notes.map((w) => Math.round(w.y1))).size >= 4);
  assert.match(notes.map((w) => w.text).join(''), /日本語/);
  assert.match(text(file), /中文 Ωmega/);
  // The fonts that stand in for what /Mac cannot show are made once for the whole form.
  const fonts = execFileSync('pdffonts', [file]).toString().split('\n').slice(2).filter(Boolean);
  const names = fonts.map((line) => line.split(/\s+/)[0].replace(/^[A-Z]{6}\+/, ''));
  assert.equal(names.length, new Set(names).size, fonts.join('\n'));
  assert.ok(names.includes('Times-Roman'), fonts.join('\n'));

  // The check mark stands in the middle of its box; the off state shows none.
  const canvas = popplerCanvas(fs.readFileSync(file), 2);
  const colour = (x, y) => [...canvas.rgb.subarray(3 * ((300 - y) * 2 * canvas.width + x * 2), 3 * ((300 - y) * 2 * canvas.width + x * 2) + 3)];
  const dark = (x, y) => colour(x, y)[0] < 128;
  assert.ok([-3, 0, 3].some((d) => dark(235 + d, 215)), 'a check mark');
  // The second option of the list box is marked across the box, the first is not.
  assert.deepEqual(colour(380, 101), [153, 191, 217]);
  assert.deepEqual(colour(380, 113), [255, 255, 255]);
  await call('Field.setValueAsBool', { field: await field(doc, 'tick'), value: false });
  const off = popplerCanvas(fs.readFileSync(await save(docId)), 2);
  assert.ok(![-3, 0, 3].some((d) => off.rgb[3 * ((300 - 215) * 2 * off.width + (235 + d) * 2)] < 128));
});

test('a signature image is drawn centred in its widget, in its proportions', async () => {
  const { docId, doc } = await open(appearancePdf());
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const pos = { x1: 220, y1: 20, x2: 320, y2: 70, mp_rect: '0' };
  const widget = await call('signatureWidgetCreate', { doc, pos, field_name: 'signed' });
  await call('Page.annotPushBack', { page, annot: widget });
  const rgb = await call('colorSpaceCreateDeviceRGB');
  const red = await call('imageCreateFromMemory', { doc, buf: arrayBuffer([255, 0, 0, 255, 0, 0]), width: 1, height: 2, bpc: 8, color_space: rgb, encoder_hints: '0' });
  await call('SignatureWidget.createSignatureAppearance', { self: widget, img: red });
  const canvas = popplerCanvas(fs.readFileSync(await save(docId)));
  const at = (x, y) => [...canvas.rgb.subarray(3 * ((300 - y) * canvas.width + x), 3 * ((300 - y) * canvas.width + x) + 3)];
  // Half as wide as tall: 25 by 50 points in the middle of 100 by 50.
  assert.deepEqual(at(270, 45), [255, 0, 0]);
  assert.deepEqual(at(260, 45), [255, 0, 0]);
  assert.deepEqual(at(250, 45), [255, 255, 255]);
  assert.deepEqual(at(290, 45), [255, 255, 255]);
});

test('a widget of a field of another type is refused by the commands of one type, which name the type they need', async () => {
  const { doc } = await open();
  const widgetOf = async (name) => call('widgetAnnotCreateFromObj', { d: (await field(doc, name)).leaf_node });
  const agree = await widgetOf('agree');
  const name = await widgetOf('name');
  const rgb = await call('colorSpaceCreateDeviceRGB');
  const img = await call('imageCreateFromMemory', { doc, buf: arrayBuffer([255, 0, 0]), width: 1, height: 1, bpc: 8, color_space: rgb, encoder_hints: '0' });
  for (const [action, data, needed] of [
    ['SignatureWidget.createSignatureAppearance', { self: name, img }, /signature field/],
    ['SignatureWidget.getDigitalSignatureField', { self: agree }, /signature field/],
    ['TextWidget.setText', { widget: agree, text: 'x' }, /text field/],
    ['TextWidget.getText', { widget: agree }, /text field/],
    ['CheckBoxWidget.isChecked', { button: name }, /check box/],
    ['RadioButtonWidget.isEnabled', { button: agree }, /radio button/],
  ]) {
    assert.match((await fails(action, data)).message, needed, action);
  }
  assert.equal(await call('CheckBoxWidget.isChecked', { button: agree }), false);
});

test('a widget\'s border is drawn in its style: the dashes of /BS or /Border, raised when beveled, sunken when inset', async () => {
  const styles = [
    // [border entries, what poppler shows just inside the border on the left and on the right, in RGB]
    ['/BS << /W 2 /S /S >>', [204, 204, 255], [204, 204, 255]],
    ['/BS << /W 2 /S /B >>', [255, 255, 255], [102, 102, 128]],
    ['/BS << /W 2 /S /I >>', [128, 128, 128], [191, 191, 191]],
    ['/BS << /W 2 /S /D /D [4 2] >>', [204, 204, 255], [204, 204, 255]],
    ['/Border [0 0 2 [4 2]]', [204, 204, 255], [204, 204, 255]],
  ];
  const x = (i) => 10 + 70 * i;
  const widgets = styles.map(([bs], i) =>
    `<< /FT /Tx /T (f${i}) /Type /Annot /Subtype /Widget /Rect [${x(i)} 100 ${x(i) + 60} 140] /P 3 0 R /DA (/Helv 10 Tf 0 g) ${bs} /MK << /BC [0 0 0] /BG [0.8 0.8 1] >> >>`);
  const bytes = arrayBuffer(pdfFile([
    `<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [${styles.map((_, i) => `${4 + i} 0 R`).join(' ')}] /DR << /Font << /Helv ${4 + styles.length} 0 R >> >> >> >>`,
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 200] /Annots [${styles.map((_, i) => `${4 + i} 0 R`).join(' ')}] >>`,
    ...widgets,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>',
  ]));
  const { docId, doc } = await open(bytes);
  for (const i of styles.keys()) await call('Field.refreshAppearance', { field: await field(doc, `f${i}`) });
  const file = await save(docId);
  const flat = `${file}.flat.pdf`;
  execFileSync('qpdf', ['--flatten-annotations=all', file, flat]);
  const poppler = popplerCanvas(fs.readFileSync(flat), 4);
  const rgb = (px, py) => {
    const at = 3 * ((200 - py) * 4 * poppler.width + px * 4);
    return [...poppler.rgb.subarray(at, at + 3)];
  };
  for (const [i, [bs, left, right]] of styles.entries()) {
    assert.deepEqual([rgb(x(i) + 3, 120), rgb(x(i) + 57, 120)], [left, right], bs);
    assert.deepEqual(rgb(x(i) + 30, 120), [204, 204, 255], `${bs}: the background`);
  }
  for (const dashed of ['7 0 R', '8 0 R']) {
    const form = qpdfObjects(file)[dashed]['/AP']['/N'].split(' ')[0];
    const data = execFileSync('qpdf', [`--show-object=${form}`, '--filtered-stream-data', file]).toString();
    assert.match(data, /^2 w$/m, dashed);
    assert.match(data, /^\[4 2 ?\] 0 d$/m, dashed);
  }
});

test('a text value longer than /MaxLen is refused, and a list box of several selections marks them in /I', async () => {
  const { docId, doc } = await open();
  const name = await field(doc, 'name');
  await call('Field.setMaxLen', { field: name, max_len: 5 });
  await call('Field.setValueAsString', { field: name, value: 'Ωmega' });
  assert.match((await fails('Field.setValueAsString', { field: name, value: 'Ωmegas' })).message, /at most 5/);
  const set = await call('objSetCreate', {});
  const long = await call('ObjSet.createString', { set, value: 'abcdef' });
  assert.match((await fails('Field.setValue', { field: name, value: long })).message, /at most 5/);
  const fdf = '%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [<< /T (group.city) /V (Oslo) >> << /T (name) /V (too long) >>] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n';
  const merged = await call('fdfDocCreateFromMemoryBuffer', { buf: arrayBuffer(Buffer.from(fdf, 'latin1')) });
  assert.match((await fails('PDFDoc.fdfMerge', { doc, fdf_doc: merged })).message, /at most 5/);
  assert.equal(await call('Field.getValueAsString', { field: await field(doc, 'group.city') }), '', 'a refused merge changes nothing');
  assert.equal(await call('Field.getValueAsString', { field: name }), 'Ωmega');

  const rect = { x1: 150, y1: 100, x2: 290, y2: 190, mp_rect: '0' };
  const list = await call('listBoxWidgetCreate', { doc, pos: rect, field_name: 'fruit' });
  await call('Page.annotPushBack', { page: await call('PDFDoc.getPage', { doc, page_number: 1 }), annot: list });
  await call('ListBoxWidget.addOptions', { listbox: list, opts_list: ['apple', 'pear', 'plum', 'fig'] });
  const fruit = await field(doc, 'fruit');
  await call('Field.setFlag', { field: fruit, flag: 21, value: true });
  await call('ListBoxWidget.setSelectedOptions', { listbox: list, selected_opts_list: ['plum', 'apple'] });
  const file = await save(docId);
  const fields = JSON.parse(execFileSync('qpdf', ['--json', '--json-key=acroform', file])).acroform.fields;
  assert.equal(fields.find((f) => f.fullname === 'name').value, 'u:Ωmega');
  const objects = qpdfObjects(file);
  const listed = Object.values(objects).find((o) => o?.['/T'] === 'fruit' || o?.['/T'] === 'u:fruit');
  assert.deepEqual([listed['/V'], listed['/I']], [['plum', 'apple'], [0, 2]]);
  assert.match(text(file), /Ωmega/);
});

test('a combo box that shows the options of its parent keeps them when one is added or removed', async () => {
  // The field "shared.kid" (object 20) has no /Opt of its own: it shows its parent's (object 21).
  const kid = '<< /T (kid) /Parent 21 0 R /Type /Annot /Subtype /Widget /Rect [150 40 270 60] /P 3 0 R /DA (/Helv 10 Tf 0 g) >>';
  const parent = `<< /FT /Ch /T (shared) /Ff ${1 << 17} /Opt [(red) (green) (blue)] /Kids [20 0 R] >>`;
  const { docId, doc } = await open(formPdf({ annots: [kid], extra: [parent] }));
  const combobox = await call('comboBoxWidgetCreateFromObj', { d: await call('SDFDoc.getObj', { doc, obj_num: 20 }) });
  await call('ComboBoxWidget.addOption', { combobox, value: 'black' });
  await call('ComboBoxWidget.removeOption', { combobox, value: 'green' });
  const file = await save(docId);
  const objects = qpdfObjects(file);
  const texts = (opt) => opt.map((o) => String(o).replace(/^u:/, ''));
  assert.deepEqual(texts(objects['20 0 R']['/Opt']), ['red', 'blue', 'black']);
  // The parent's options stay as they were.
  assert.deepEqual(texts(objects['21 0 R']['/Opt']), ['red', 'green', 'blue']);
  // An option that is not there is refused, and the kid's options are untouched by it.
  assert.match((await fails('ComboBoxWidget.removeOption', { combobox, value: 'violet' })).message, /no option "violet"/);
});

