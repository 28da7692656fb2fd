// XFDF out and back in: annotations of every type, each property set through its setter, exported, brought into a
// copy of the file without them and exported again give the same XFDF and the same dictionaries, as qpdf reads them.
// Malformed XFDF is refused and changes nothing; an annotation that its file has lost is left out of an export.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { connect, runChild } = require('./helpers');
const { arrayBuffer, corpusDir, pdfFile, writeTemp } = require('./fixtures');

const CORPUS = corpusDir();

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const blank = () =>
  pdfFile(['<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>', '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>']);
const open = async (bytes) => {
  const { docId } = await call('NewDoc', { value: arrayBuffer(bytes) });
  return { docId, doc: await call('GetPDFDoc', { docId }) };
};
const savedFile = async (docId) => writeTemp(Buffer.from((await call('SaveDoc', { docId })).fileData));
const rect = (x1, y1, x2, y2) => ({ x1, y1, x2, y2, mp_rect: '0' });
const point = (x, y) => ({ x, y });
const quad = (x1, y1, x2, y2) => ({ p1x: x1, p1y: y2, p2x: x2, p2y: y2, p3x: x1, p3y: y1, p4x: x2, p4y: y1 });
const date = { year: 2024, month: 5, day: 6, hour: 7, minute: 8, second: 9, UT: 'Z'.charCodeAt(0), UT_hour: 0, UT_minutes: 0, mp_obj: '0' };

/** Sets what every annotation has, and what every markup annotation has. */
async function common(doc, annot, name, markup = true) {
  await call('Annot.setContents', { annot, contents: `Contents of ${name}, ü` });
  await call('Annot.setUniqueID', { annot, id_buf: arrayBuffer(Buffer.from(name)) });
  await call('Annot.setDate', { annot, date });
  await call('Annot.setColor', { annot, col: await call('colorPtInit', { x: 0.2, y: 0.4, z: 0.6, w: 0 }), numcomp: 3 });
  await call('Annot.setFlag', { annot, flag: 2, value: true });
  if (!markup) return;
  await call('MarkupAnnot.setTitle', { markup: annot, title: 'Reviewer ∑' });
  await call('MarkupAnnot.setSubject', { markup: annot, contents: `Subject of ${name}` });
  await call('MarkupAnnot.setOpacity', { markup: annot, op: 0.75 });
  await call('MarkupAnnot.setCreationDates', { markup: annot, dt: date });
}

const dashed = async () => call('annotBorderStyleCreateWithDashPattern', { s: 1, b_width: 2, b_hr: 0, b_vr: 0, b_dash_list: [3, 2] });
// XFDF writes colours as #RRGGBB: components of a whole number of 255ths come back as they were.
const interior = async (annot) =>
  call('MarkupAnnot.setInteriorColor', { markup: annot, c: await call('colorPtInit', { x: 1, y: 0.6, z: 0, w: 0 }), CompNum: 3 });
const cloudy = async (annot) => {
  await call('MarkupAnnot.setBorderEffect', { markup: annot, effect: 1 });
  await call('MarkupAnnot.setBorderEffectIntensity', { markup: annot, intensity: 1.5 });
};

/** Annotations of every type XFDF carries, each with every property its setters give. */
async function annotateAll(doc) {
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const add = async (create, name, pos, setup, markup = true) => {
    const annot = await call(create, { doc, pos });
    await common(doc, annot, name, markup);
    await setup(annot);
    await call('Page.annotPushBack', { page, annot });
    return annot;
  };
  const note = await add('textAnnotCreate', 'note', rect(20, 700, 40, 720), async (text) => {
    await call('TextAnnot.setIconName', { text, icon: 'Comment' });
    await call('TextAnnot.setOpen', { text, isopen: true });
    await call('TextAnnot.setState', { text, state: 'Accepted' });
    await call('TextAnnot.setStateModel', { text, sm: 'Review' });
  });
  const popup = await call('popupAnnotCreate', { doc, pos: rect(50, 600, 200, 700) });
  await call('PopupAnnot.setOpen', { popup, isopen: true });
  await call('MarkupAnnot.setPopup', { markup: note, ppup: popup });
  await call('Page.annotPushBack', { page, annot: popup });
  await add('freeTextAnnotCreate', 'callout', rect(100, 500, 250, 560), async (ft) => {
    await call('FreeTextAnnot.setDefaultAppearance', { ft, app_str: '/Helv 12 Tf 0 0 1 rg' });
    await call('FreeTextAnnot.setQuaddingFormat', { ft, format: 1 });
    await call('FreeTextAnnot.setIntentName', { ft, mode: 1 });
    await call('FreeTextAnnot.setCalloutLinePoints', { ft, p1: point(60, 450), p2: point(80, 480), p3: point(100, 480) });
    await call('FreeTextAnnot.setEndingStyle', { ft, style: 3 });
    await call('MarkupAnnot.setPadding', { markup: ft, rd: rect(2, 3, 4, 5) });
    await call('Annot.setBorderStyle', { annot: ft, bs: await dashed(), oldStyleOnly: false });
    await call('Annot.setRotation', { annot: ft, angle: 90 });
    await cloudy(ft);
  });
  await add('lineAnnotCreate', 'line', rect(50, 300, 300, 400), async (line) => {
    await call('LineAnnot.setStartPoint', { line, sp: point(60, 320) });
    await call('LineAnnot.setEndPoint', { line, ep: point(280, 380) });
    await call('LineAnnot.setStartStyle', { line, ss: 1 });
    await call('LineAnnot.setEndStyle', { line, es: 4 });
    await call('LineAnnot.setLeaderLineLength', { line, length: 12 });
    await call('LineAnnot.setLeaderLineExtensionLength', { line, length: 4 });
    await call('LineAnnot.setLeaderLineOffset', { line, length: 2 });
    await call('LineAnnot.setShowCaption', { line, showCaption: true });
    await call('LineAnnot.setCapPos', { line, it: 1 });
    await call('LineAnnot.setTextHOffset', { line, offset: 5 });
    await call('LineAnnot.setTextVOffset', { line, offset: -3 });
    await call('LineAnnot.setIntentType', { line, it: 1 });
    await interior(line);
    await call('Annot.setBorderStyle', { annot: line, bs: await dashed(), oldStyleOnly: false });
  });
  for (const [create, name, y] of [['squareAnnotCreate', 'square', 200], ['circleAnnotCreate', 'circle', 120]]) {
    await add(create, name, rect(320, y, 420, y + 60), async (shape) => {
      await interior(shape);
      await call('MarkupAnnot.setPadding', { markup: shape, rd: rect(1, 1, 1, 1) });
      await call('Annot.setBorderStyle', { annot: shape, bs: await dashed(), oldStyleOnly: false });
      await cloudy(shape);
    });
  }
  for (const [create, name, intent] of [['polygonAnnotCreate', 'polygon', 0], ['polyLineAnnotCreate', 'polyline', 1]]) {
    await add(create, name, rect(440, 100, 600, 300), async (polyline) => {
      for (const [idx, [x, y]] of [[450, 110], [590, 150], [520, 290]].entries()) {
        await call('PolyLineAnnot.setVertex', { polyline, idx, pt: point(x, y) });
      }
      if (name === 'polyline') {
        await call('PolyLineAnnot.setStartStyle', { polyline, style: 2 });
        await call('PolyLineAnnot.setEndStyle', { polyline, style: 8 });
      } else {
        await cloudy(polyline);
      }
      await call('PolyLineAnnot.setIntentName', { polyline, mode: intent });
      await interior(polyline);
      await call('Annot.setBorderStyle', { annot: polyline, bs: await dashed(), oldStyleOnly: false });
    });
  }
  for (const [create, name, y] of [['highlightAnnotCreate', 'highlight', 760], ['underlineAnnotCreate', 'underline', 740], ['squigglyAnnotCreate', 'squiggly', 720], ['strikeOutAnnotCreate', 'strikeout', 700]]) {
    await add(create, name, rect(300, y, 400, y + 12), async (textmarkup) => {
      await call('TextMarkupAnnot.setQuadPoint', { textmarkup, idx: 0, qp: quad(300, y, 400, y + 12) });
    });
  }
  await add('rubberStampAnnotCreate', 'stamp', rect(20, 20, 120, 60), async (stamp) => {
    await call('RubberStampAnnot.setIconName', { stamp, iconstring: 'Approved' });
    await call('Annot.setRotation', { annot: stamp, angle: 90 });
  });
  await add('caretAnnotCreate', 'caret', rect(150, 20, 170, 40), async (caret) => {
    await call('CaretAnnot.setSymbol', { caret, symbol: 'P' });
    await call('MarkupAnnot.setPadding', { markup: caret, rd: rect(1, 2, 1, 2) });
  });
  await add('inkAnnotCreate', 'ink', rect(200, 20, 300, 90), async (ink) => {
    for (const [pathindex, pointindex, x, y] of [[0, 0, 210, 30], [0, 1, 250, 80], [1, 0, 260, 30], [1, 1, 290, 60]]) {
      await call('InkAnnot.setPoint', { ink, pathindex, pointindex, pt: point(x, y) });
    }
    await call('Annot.setBorderStyle', { annot: ink, bs: await call('annotBorderStyleCreate', { s: 0, b_width: 3, b_hr: 0, b_vr: 0 }), oldStyleOnly: false });
  });
  const attached = writeTemp(Buffer.from('attached bytes'), 'notes.txt');
  await add('fileAttachmentAnnotCreateWithFileSpec', 'attachment', rect(320, 20, 340, 40), async () => {}).catch(() => {});
  const fs = await call('fileSpecCreate', { doc, path: attached, embed: true });
  const attachment = await call('fileAttachmentAnnotCreateWithFileSpec', { doc, pos: rect(320, 20, 340, 40), fs: await call('FileSpec.getSDFObj', { fs }), icon_name: 1 });
  await common(doc, attachment, 'attachment');
  await call('Page.annotPushBack', { page, annot: attachment });
  const samples = await call('filterCreateFromMemory', { buf: arrayBuffer(Buffer.from([0, 1, 2, 3, 4, 5, 6, 7])) });
  const sound = await call('soundAnnotCreateWithData', { doc, pos: rect(360, 20, 380, 40), no_own_stream: samples, sample_bits: 16, sample_freq: 22050, num_channels: 2 });
  await common(doc, sound, 'sound');
  await call('SoundAnnot.setIconName', { sound, type: 'Mic' });
  await call('Page.annotPushBack', { page, annot: sound });
  await add('linkAnnotCreate', 'link', rect(520, 700, 600, 720), async (link) => {
    const action = await call('actionCreateURI', { sdfdoc: doc, uri: 'https://example.com/a?b=c' });
    await call('LinkAnnot.setAction', { link, action: await call('Action.getSDFObj', { action }) });
    await call('LinkAnnot.setHighlightingMode', { link, value: 3 });
    await call('LinkAnnot.setQuadPoint', { link, idx: 0, qp: quad(520, 700, 600, 720) });
  }, false);
  await add('linkAnnotCreate', 'goto', rect(520, 670, 600, 690), async (link) => {
    const dest = await call('destinationCreateXYZ', { page, left: 10, top: 700, zoom: 2 });
    const action = await call('actionCreateGoto', { dest });
    await call('LinkAnnot.setAction', { link, action: await call('Action.getSDFObj', { action }) });
  }, false);
  await add('redactionAnnotCreate', 'redaction', rect(400, 20, 500, 60), async (redaction) => {
    await call('RedactionAnnot.setQuadPoint', { redaction, idx: 0, qp: quad(400, 20, 500, 60) });
    await call('RedactionAnnot.setOverlayText', { redaction, title: 'Withheld ∑' });
    await call('RedactionAnnot.setUseRepeat', { redaction, userepeat: true });
    await interior(redaction);
  });
}

/** The annotations of a saved file as qpdf reads them, by name, references followed and shown by what they name. */
function annotationsOf(file) {
  const { objects } = JSON.parse(execFileSync('qpdf', ['--json=1', '--json-key=objects', file], { encoding: 'utf8', maxBuffer: 1 << 28 }));
  const catalog = objects[objects.trailer['/Root']];
  const page = objects[objects[catalog['/Pages']]['/Kids'][0]];
  const annots = (typeof page['/Annots'] === 'string' ? objects[page['/Annots']] : page['/Annots']) ?? [];
  const nameOf = (ref) => objects[ref]['/NM'];
  const expand = (value, depth = 0) => {
    if (typeof value === 'string' && / \d+ R$/.test(value)) {
      const target = objects[value];
      if (target && typeof target === 'object' && target['/Type'] === '/Annot') return `annotation ${nameOf(value) ?? target['/Subtype']}`;
      if (target && target['/Type'] === '/Page') return 'page';
      return depth > 8 ? 'deep' : expand(target, depth + 1);
    }
    if (Array.isArray(value)) return value.map((item) => expand(item, depth + 1));
    if (value && typeof value === 'object') {
      if ('dict' in value && 'stream' in value) return { stream: expand(value.dict, depth + 1) };
      // XFDF carries a border as /BS (width, style, dashes): the older /Border that the setter also writes is no
      // property of its own.
      const kept = Object.entries(value).filter(([key]) => key !== '/Length' && key !== '/Border');
      return Object.fromEntries(kept.map(([key, item]) => [key, expand(item, depth + 1)]));
    }
    return value;
  };
  const byName = {};
  for (const ref of annots) {
    const annot = objects[ref];
    byName[annot['/NM'] ?? `popup of ${nameOf(annot['/Parent'])}`] = expand(annot);
  }
  return byName;
}

const loadAnnotations = async (docId) => (await call('LoadAnnotations', { docId })).xfdfString;

test('every annotation type with every property survives XFDF out, in and out again', async () => {
  const original = await open(blank());
  await annotateAll(original.doc);
  const xfdf = await loadAnnotations(original.docId);
  const copy = await open(blank());
  await call('MergeXFDF', { docId: copy.docId, xfdf });
  assert.equal(await loadAnnotations(copy.docId), xfdf);
  // The XFDF holds what ISO 19444-1 names for these properties.
  for (const attribute of ['style="cloudy"', 'intensity="1.5"', 'leaderExtend="4"', 'leader-offset="2"', 'caption="yes"', 'caption-style="Top"',
    'caption-offset-h="5"', 'caption-offset-v="-3"', 'callout="60,450,80,480,100,480"', 'symbol="paragraph"', 'overlay-text="Withheld ∑"',
    'repeat="yes"', 'state="Accepted"', 'statemodel="Review"', 'head="OpenArrow"', 'Highlight="push"', '<URI Name="https://example.com/a?b=c"/>',
    '<GoTo><Dest><XYZ Page="0" Left="10" Top="700" Zoom="2"/></Dest></GoTo>']) {
    assert.ok(xfdf.includes(attribute), attribute);
  }
  const xfdfFile = writeTemp(xfdf, 'all.xfdf');
  assert.equal(spawnSync('xmllint', ['--noout', xfdfFile]).status, 0);
  const before = annotationsOf(await savedFile(original.docId));
  const after = annotationsOf(await savedFile(copy.docId));
  assert.deepEqual(Object.keys(after).sort(), Object.keys(before).sort());
  for (const name of Object.keys(before)) assert.deepEqual(after[name], before[name], name);
  // A free text's /LE is one name, states are text strings.
  assert.equal(after.callout['/LE'], '/OpenArrow');
  assert.equal(after.note['/State'], 'Accepted');
  assert.deepEqual(after.square['/BE'], { '/S': '/C', '/I': 1.5 });
});

test('ISO 19444-1 attributes written by another program are read', async () => {
  const { docId } = await open(blank());
  const xfdf = `<?xml version="1.0" encoding="UTF-8"?><xfdf xmlns="http://ns.adobe.com/xfdf/"><annots>
    <line page="0" name="l" rect="10,10,200,200" start="20,20" end="180,180" head="None" tail="ClosedArrow" leaderLength="10" leaderExtend="3" leader-offset="1.5" caption="yes" caption-style="Inline" caption-offset-h="4" caption-offset-v="2"/>
    <freetext page="0" name="f" rect="10,300,200,360" head="Circle" callout="20,250,40,280,60,280" style="cloudy" intensity="2"><contents>t</contents></freetext>
    <caret page="0" name="c" rect="10,400,30,420" symbol="none"/>
    <redact page="0" name="r" rect="10,450,100,480" overlay-text="gone" repeat="no"/>
    <text page="0" name="n" rect="10,500,30,520" state="Rejected" statemodel="Review"/>
    <link page="0" name="k" rect="10,540,60,560" Highlight="outline"><Dest><Named Name="chapter-2"/></Dest></link>
    <link page="0" name="g" rect="10,580,60,600"><OnActivation><Action><GoTo><Dest><FitR Page="0" Left="1" Bottom="2" Right="30" Top="40"/></Dest></GoTo></Action></OnActivation></link>
    <link page="0" name="u" rect="10,620,60,640"><OnActivation><Action><URI Name="https://example.org/ü?q=€"/></Action></OnActivation></link>
  </annots></xfdf>`;
  await call('MergeXFDF', { docId, xfdf });
  const annots = annotationsOf(await savedFile(docId));
  assert.deepEqual(annots.l['/LE'], ['/None', '/ClosedArrow']);
  assert.equal(annots.l['/LLE'], 3);
  assert.equal(annots.l['/LLO'], 1.5);
  assert.equal(annots.l['/Cap'], true);
  assert.equal(annots.l['/CP'], '/Inline');
  assert.deepEqual(annots.l['/CO'], [4, 2]);
  assert.equal(annots.f['/LE'], '/Circle');
  assert.deepEqual(annots.f['/CL'], [20, 250, 40, 280, 60, 280]);
  assert.deepEqual(annots.f['/BE'], { '/S': '/C', '/I': 2 });
  assert.equal(annots.c['/Sy'], '/None');
  assert.equal(annots.r['/OverlayText'], 'gone');
  assert.equal(annots.r['/Repeat'], false);
  assert.equal(annots.n['/State'], 'Rejected');
  assert.equal(annots.n['/StateModel'], 'Review');
  assert.equal(annots.k['/Dest'], 'chapter-2');
  assert.equal(annots.k['/H'], '/O');
  assert.deepEqual(annots.g['/A']['/D'], ['page', '/FitR', 1, 2, 30, 40]);
  assert.equal(annots.g['/A']['/S'], '/GoTo');
  // A URI action's /URI is 7-bit ASCII: the IRI's other characters arrive as the %XX of their UTF-8.
  assert.equal(annots.u['/A']['/URI'], 'https://example.org/%C3%BC?q=%E2%82%AC');
});

test('XFDF with an entity other than XML\'s own is refused, and nothing changes', async () => {
  const { docId, doc } = await open(blank());
  const file = await savedFile(docId);
  const cases = [
    '<xfdf xmlns="http://ns.adobe.com/xfdf/"><fields><field name="a"><value>a&foo;b</value></field></fields></xfdf>',
    '<?xml version="1.0"?><!DOCTYPE xfdf [<!ENTITY e "expanded">]><xfdf xmlns="http://ns.adobe.com/xfdf/"><annots><text page="0" rect="1,1,2,2"><contents>&e;</contents></text></annots></xfdf>',
    '<xfdf xmlns="http://ns.adobe.com/xfdf/"><annots><text page="0" rect="1,1,2,2" title="a & b"/></annots></xfdf>',
  ];
  for (const xfdf of cases) {
    assert.match((await fails('MergeXFDF', { docId, xfdf })).message, /entit|not one of XML/);
    assert.match((await fails('PDFDoc.mergeXFDFString', { doc, xfdf, options: '' })).message, /entit|not one of XML/);
    assert.match((await fails('fdfDocCreateFromXFDF', { file_name: xfdf })).message, /entit|not one of XML/);
  }
  assert.deepEqual(fs.readFileSync(await savedFile(docId)), fs.readFileSync(file));
  // XML's own entities, character references and CDATA still read as text.
  await call('MergeXFDF', {
    docId,
    xfdf: '<xfdf xmlns="http://ns.adobe.com/xfdf/"><annots><text page="0" name="ok" rect="1,1,2,2" title="&lt;a&amp;b&#x263A;&gt;"><contents><![CDATA[x &y; z]]></contents></text></annots></xfdf>',
  });
  const annots = annotationsOf(await savedFile(docId));
  assert.equal(annots.ok['/T'], '<a&b☺>');
  assert.equal(annots.ok['/Contents'], 'x &y; z');
});

test('an annotation whose object its object stream lacks is left out of the export, the others are given', async () => {
  // Object 6 is said to be the second of object stream 4, which holds only object 5.
  let out = '%PDF-1.7\n%\xe2\xe3\xcf\xd3\n';
  const offsets = {};
  const add = (n, body) => {
    offsets[n] = out.length;
    out += `${n} 0 obj\n${body}\nendobj\n`;
  };
  add(1, '<< /Type /Catalog /Pages 2 0 R >>');
  add(2, '<< /Type /Pages /Kids [3 0 R] /Count 1 >>');
  add(3, '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R 6 0 R 7 0 R] >>');
  const inner = '5 0 << /Type /Annot /Subtype /Square /Rect [10 10 50 50] /NM (kept) >>';
  add(4, `<< /Type /ObjStm /N 1 /First 4 /Length ${inner.length} >>\nstream\n${inner}\nendstream`);
  add(7, '<< /Type /Annot /Subtype /Text /Rect [60 60 80 80] /NM (note) /Contents (hello) >>');
  const xref = out.length;
  const rows = [[0, 0, 65535], [1, offsets[1], 0], [1, offsets[2], 0], [1, offsets[3], 0], [1, offsets[4], 0], [2, 4, 0], [2, 4, 1], [1, offsets[7], 0], [1, xref, 0]];
  const table = Buffer.alloc(rows.length * 7);
  rows.forEach(([type, second, third], i) => {
    table.writeUInt8(type, i * 7);
    table.writeUInt32BE(second, i * 7 + 1);
    table.writeUInt16BE(third, i * 7 + 5);
  });
  out += `8 0 obj\n<< /Type /XRef /Size 9 /W [1 4 2] /Root 1 0 R /Length ${table.length} >>\nstream\n`;
  const bytes = Buffer.concat([Buffer.from(out, 'latin1'), table, Buffer.from(`\nendstream\nendobj\nstartxref\n${xref}\n%%EOF\n`, 'latin1')]);
  const { docId } = await open(bytes);
  const xfdf = writeTemp(await loadAnnotations(docId), 'lost.xfdf');
  const names = execFileSync('xmllint', ['--xpath', '//*[local-name()="annots"]/*/@name', xfdf], { encoding: 'utf8' });
  assert.deepEqual(names.trim().split(/\s+/), ['name="kept"', 'name="note"']);
});

test('the annotated files of the corpus survive XFDF out, in and out again', { skip: !CORPUS && 'the shared corpus is not here' }, async (t) => {
  const corpus = CORPUS;
  const tried = [];
  for (const entry of fs.readdirSync(corpus).filter((name) => name.endsWith('.pdf')).sort()) {
    const bytes = fs.readFileSync(path.join(corpus, entry));
    if (!bytes.includes('/Annots') || bytes.length > 20e6) continue;
    const opened = await call('NewDoc', { value: arrayBuffer(bytes) }).catch(() => null);
    if (!opened) continue;
    const first = await call('LoadAnnotations', { docId: opened.docId }).catch(() => null);
    await call('DeleteDocument', { docId: opened.docId });
    if (!first || !/<annots>/.test(first.xfdfString)) continue;
    // The copy is the file with the annotations that the export holds taken away, so that the merge brings them back.
    const copy = await open(bytes);
    const pages = await call('PDFDoc.getPageCount', { doc: copy.doc });
    for (let page_number = 1; page_number <= pages; page_number++) {
      const page = await call('PDFDoc.getPage', { doc: copy.doc, page_number });
      for (let index = (await call('Page.getNumAnnots', { page })) - 1; index >= 0; index--) {
        const type = await call('Annot.getType', { annot: await call('Page.getAnnot', { page, index }) }).catch(() => -1);
        if (type !== 19 && type !== -1) await call('Page.annotRemoveByIndex', { page, index });
      }
    }
    const emptied = await loadAnnotations(copy.docId);
    if (/<annots>/.test(emptied)) {
      await call('DeleteDocument', { docId: copy.docId });
      continue;
    }
    await call('MergeXFDF', { docId: copy.docId, xfdf: first.xfdfString });
    assert.equal(await loadAnnotations(copy.docId), first.xfdfString, entry);
    await call('DeleteDocument', { docId: copy.docId });
    tried.push(entry);
  }
  t.diagnostic(`${tried.length} annotated files: ${tried.join(', ')}`);
  assert.ok(tried.length >= 5, `only ${tried.length} files tried`);
});

test('an FDF field record that names nothing is refused by the name getters, in a process that lives', () => {
  // In a child process: the fault this looks for ends the process.
  const child = runChild(`
    let id = 0; const waiting = new Map();
    addon.addEventListener('message', ({ data }) => { if (data.isReply && waiting.has(data.callbackId)) waiting.get(data.callbackId)(data); });
    const call = (action, data) => new Promise((resolve) => { waiting.set(++id, resolve); addon.postMessage({ action, data, callbackId: id }); });
    (async () => {
      const errors = [];
      for (const action of ['FDFField.getName', 'FDFField.getPartialName'])
        for (const field of [null, { mp_leaf_node: '0', mp_root_array: '0' }]) errors.push((await call(action, { field })).error?.message ?? 'no error');
      process.stdout.write(JSON.stringify(errors));
      addon.shutdown();
    })();`);
  assert.equal(child.signal, null, child.stderr.slice(-300));
  assert.deepEqual(JSON.parse(child.stdout), Array(4).fill('The FDF field is null'));
});

test('a border given by the older /Border array goes out as width and dashes, so that a link without one stays without', async () => {
  const file = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 5 0 R] >>',
    '<< /Type /Annot /Subtype /Link /NM (none) /Rect [10 10 50 30] /Border [0 0 0] /A << /S /URI /URI (https://example.com/) >> >>',
    '<< /Type /Annot /Subtype /Square /NM (dashed) /Rect [60 60 120 120] /C [0 0 1] /Border [0 0 2 [4 1]] >>',
  ]);
  const { docId } = await open(file);
  const xfdf = await loadAnnotations(docId);
  assert.match(xfdf, /<link [^>]*name="none"[^>]*width="0"/);
  assert.match(xfdf, /<square [^>]*width="2" style="dash" dashes="4,1"/);
  const copy = await open(blank());
  await call('MergeXFDF', { docId: copy.docId, xfdf });
  const annots = annotationsOf(await savedFile(copy.docId));
  assert.deepEqual(annots.none['/BS'], { '/W': 0 });
  assert.deepEqual(annots.dashed['/BS'], { '/W': 2, '/S': '/D', '/D': [4, 1] });
});
