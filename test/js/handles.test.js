// Handles that pass between families: every command that hands out a handle of another family's class gives one
// that the commands of that class take, and the trigger actions that come as objects serve as actions. The list
// of such commands comes from the registered command table (docs/reference.md, which the docs test keeps current).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { connect } = require('./helpers');
const { arrayBuffer, stream, writeTemp } = require('./fixtures');

const { addon, call, post } = connect();
test.after(() => addon.shutdown());

/** Every library command: its handle arguments by key and class, and the class of a handle or record reply. */
function commandTable() {
  const table = new Map();
  const reference = fs.readFileSync(path.join(__dirname, '..', '..', 'docs', 'reference.md'), 'utf8');
  for (const line of reference.split('\n')) {
    const row = /^\| "([^"]+)" \| (.*?) \| (.*?) \|/.exec(line);
    if (!row) continue;
    const args = Object.fromEntries([...row[2].matchAll(/`(\w+)`: (\w+) handle/g)].map((m) => [m[1], m[2]]));
    const record = { '{leaf_node, builder}': 'Field', '{obj, k}': 'SElement' }[row[3].trim()];
    table.set(row[1], { args, reply: /^(\w+) handle$/.exec(row[3].trim())?.[1] ?? record });
  }
  return table;
}

/** For each class, a command that reads a handle of it and nothing else. */
const probes = {
  Action: ['Action.getType', 'action'],
  FileSpec: ['FileSpec.getFilePath', 'fs'],
  Destination: ['Destination.getFitType', 'dest'],
  Bookmark: ['Bookmark.getTitle', 'bm'],
  Annot: ['Annot.getType', 'annot'],
  Page: ['Page.getIndex', 'page'],
  Font: ['Font.getName', 'font'],
  ColorSpace: ['ColorSpace.getType', 'cs'],
  Shading: ['Shading.getType', 's'],
  Function: ['Function.getInputCardinality', 'f'],
  OCGConfig: ['OCGConfig.getName', 'c'],
  RadioButtonGroup: ['RadioButtonGroup.getNumButtons', 'group'],
  Field: ['Field.getName', 'field'],
  SElement: ['SElement.getType', 'e'],
};

/**
 * A page with text, an image of an indexed space, a shading, a separation colour and a marked sequence that the
 * structure tree names; its annotations: a link, a screen and a widget with actions, a file attachment, a note
 * with its pop-up and a radio button; an outline item, an open action and catalog, page and field triggers.
 */
function fixture() {
  const labels = [];
  const bodies = {};
  const add = (label, body) => {
    labels.push(label);
    bodies[label] = body;
  };
  const R = (label) => `${labels.indexOf(label) + 1} 0 R`;
  const form = () => `/DR << /Font << /Helv ${R('helv')} >> >> /DA (/Helv 10 Tf 0 g)`;
  add('catalog', () => `<< /Type /Catalog /Pages ${R('pages')} /Outlines ${R('outlines')} /OpenAction ${R('uri')} /AA << /WC ${R('script')} >> /AcroForm << /Fields [${R('widget')} ${R('radio')}] ${form()} >> /OCProperties << /OCGs [${R('layer')}] /D << /Name (base) /ON [${R('layer')}] >> >> /StructTreeRoot ${R('structure')} /MarkInfo << /Marked true >> >>`);
  add('pages', () => `<< /Type /Pages /Kids [${R('page')}] /Count 1 >>`);
  add('page', () => `<< /Type /Page /Parent ${R('pages')} /MediaBox [0 0 300 300] /Contents ${R('content')} /Resources << /Font << /F1 ${R('font')} >> /XObject << /Im1 ${R('image')} >> /Shading << /Sh1 ${R('shading')} >> /Pattern << /P1 ${R('pattern')} >> /ColorSpace << /CS1 ${R('separation')} >> >> /AA << /O ${R('script')} >> /Annots [${R('link')} ${R('screen')} ${R('attachment')} ${R('note')} ${R('popup')} ${R('widget')} ${R('button')}] /StructParents 0 >>`);
  add('content', () => stream('', '/P << /MCID 0 >> BDC BT /F1 12 Tf 10 250 Td (Hello) Tj ET EMC q 20 0 0 20 10 200 cm /Im1 Do Q q 0 0 50 50 re W n /Sh1 sh Q /CS1 cs 1 scn /CS1 CS 1 SCN 60 60 20 20 re B'));
  add('font', () => '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>');
  add('image', () => stream('/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace [/Indexed /DeviceRGB 0 <ff0000>]', '\x00'));
  add('shading', () => `<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 50 0] /Function ${R('ramp')} >>`);
  add('helv', () => '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>');
  add('ramp', () => '<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>');
  add('pattern', () => `<< /PatternType 2 /Shading ${R('shading')} >>`);
  add('separation', () => `[/Separation /Spot /DeviceCMYK ${R('tint')}]`);
  add('tint', () => '<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>');
  add('uri', () => '<< /S /URI /URI (https://example.org/) >>');
  add('script', () => '<< /S /JavaScript /JS (1;) >>');
  add('goto', () => `<< /S /GoTo /D [${R('page')} /Fit] >>`);
  add('outlines', () => `<< /Type /Outlines /First ${R('item')} /Last ${R('item')} /Count 1 >>`);
  add('item', () => `<< /Title (Start) /Parent ${R('outlines')} /A ${R('goto')} >>`);
  add('link', () => `<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /P ${R('page')} /A ${R('goto')} /AA << /E ${R('script')} >> >>`);
  add('screen', () => `<< /Type /Annot /Subtype /Screen /Rect [10 0 20 10] /P ${R('page')} /A ${R('uri')} >>`);
  add('attachment', () => `<< /Type /Annot /Subtype /FileAttachment /Rect [20 0 30 10] /P ${R('page')} /FS << /Type /Filespec /F (notes.txt) /UF (notes.txt) >> >>`);
  add('note', () => `<< /Type /Annot /Subtype /Text /Rect [30 0 40 10] /P ${R('page')} /Contents (note) /Popup ${R('popup')} >>`);
  add('popup', () => `<< /Type /Annot /Subtype /Popup /Rect [40 0 90 50] /P ${R('page')} /Parent ${R('note')} >>`);
  add('widget', () => `<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [100 0 200 20] /P ${R('page')} /A ${R('uri')} /AA << /Fo ${R('script')} >> ${form()} >>`);
  add('radio', () => `<< /FT /Btn /Ff ${1 << 15} /T (color) /Kids [${R('button')}] >>`);
  add('button', () => `<< /Type /Annot /Subtype /Widget /Parent ${R('radio')} /Rect [200 0 220 20] /P ${R('page')} /AP << /N << /red ${R('face')} /Off ${R('face')} >> >> /AS /Off >>`);
  add('face', () => stream('/Type /XObject /Subtype /Form /BBox [0 0 20 20]', ''));
  add('layer', () => '<< /Type /OCG /Name (Layer) >>');
  add('structure', () => `<< /Type /StructTreeRoot /K [${R('element')}] /ParentTree << /Nums [0 [${R('element')}]] >> >>`);
  add('element', () => `<< /Type /StructElem /S /P /P ${R('structure')} /Pg ${R('page')} /K 0 >>`);
  let out = '%PDF-1.7\n';
  const offsets = labels.map((label, i) => {
    const at = out.length;
    out += `${i + 1} 0 obj\n${bodies[label]()}\nendobj\n`;
    return at;
  });
  const xref = out.length;
  out += `xref\n0 ${labels.length + 1}\n0000000000 65535 f \n${offsets.map((at) => `${String(at).padStart(10, '0')} 00000 n \n`).join('')}`;
  out += `trailer\n<< /Size ${labels.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return { bytes: Buffer.from(out, 'latin1'), number: (label) => labels.indexOf(label) + 1 };
}

/** The fixture opened, with ways to reach its objects. */
async function opened() {
  const { bytes, number } = fixture();
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  const obj = (label) => call('SDFDoc.getObj', { doc, obj_num: number(label) });
  const annot = async (label) => call('annotCreateFromObj', { d: await obj(label) });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const field = await call('fieldCreate', { field_dict: await obj('widget') });
  const widget = await call('widgetAnnotCreateFromObj', { d: await obj('widget') });
  return { doc, obj, annot, page, field, widget };
}

test('every handle that one family hands out serves the commands of its class', async () => {
  const table = commandTable();
  const { doc, obj, annot, page, field, widget } = await opened();

  // Elements of the page by their kind, read once.
  const elements = [];
  const reader = await call('elementReaderCreate', {});
  await call('ElementReader.beginOnPage', { r: reader, page, ctx: '0' });
  for (let e = await call('ElementReader.next', { r: reader }); e !== '0'; e = await call('ElementReader.next', { r: reader })) {
    elements.push(e);
  }
  /** The first handle that `command` gives for the arguments that `input` makes of an element of the page. */
  const fromElements = async (command, input) => {
    for (const e of elements) {
      const reply = await post(command, await input(e));
      if (!('error' in reply) && reply.data !== '0' && reply.data?.obj !== '0') return reply.data;
    }
    throw new Error(`no element gives ${command}`);
  };
  /** The first element whose graphics state gives a handle by `command`. */
  const fromGState = async (command) => fromElements(command, async (e) => ({ gs: await call('Element.getGState', { e }) }));

  // How to call each command that hands out another family's handle, or an action as an object; null for those
  // read from the page's elements, below.
  const producers = {
    'LinkAnnot.getAction': async () => ({ link: await annot('link') }),
    'ScreenAnnot.getAction': async () => ({ s: await annot('screen') }),
    'WidgetAnnot.getAction': async () => ({ widget }),
    'PDFDoc.getOpenAction': async () => ({ doc }),
    'Bookmark.getAction': async () => ({ bm: await call('PDFDoc.getFirstBookmark', { doc }) }),
    'ActionParameter.getAction': async () => ({ ap: await call('Action.parameterCreateWithField', { action: await call('actionCreate', { in_obj: await obj('script') }), field }) }),
    'Annot.getTriggerAction': async () => ({ annot: await annot('link'), trigger: 0 }),
    'Field.getTriggerAction': async () => ({ field, trigger: 4 }),
    'Page.getTriggerAction': async () => ({ page, trigger: 0 }),
    'PDFDoc.getTriggerAction': async () => ({ doc, trigger: 0 }),
    'FileAttachmentAnnot.getFileSpec': async () => ({ fileatt: await annot('attachment') }),
    'Action.getDest': async () => ({ action: await call('actionCreate', { in_obj: await obj('goto') }) }),
    'PDFDoc.getFirstBookmark': async () => ({ doc }),
    'MarkupAnnot.getPopup': async () => ({ markup: await annot('note') }),
    'PopupAnnot.getParent': async () => ({ popup: await annot('popup') }),
    'Page.getAnnot': async () => ({ page, index: 0 }),
    'FileAttachmentAnnot.createFromAnnot': async () => ({ fileatt: await annot('attachment') }),
    'Annot.getPage': async () => ({ annot: await annot('note') }),
    'Destination.getPage': async () => ({ dest: await call('destinationCreate', { dest: await call('Obj.findObj', { o: await obj('goto'), key: 'D' }) }) }),
    'ContentItem.getPage': async () => {
      const element = await call('STree.getKid', { tree: await call('PDFDoc.getStructTree', { doc }), index: 0 });
      return { item: await call('SElement.getAsContentItem', { e: element, index: 0 }) };
    },
    'PDFDoc.getPage': async () => ({ doc, page_number: 1 }),
    'PDFDoc.pageCreate': async () => ({ doc, media_box: { x1: 0, y1: 0, x2: 100, y2: 100, mp_rect: '0' } }),
    'WidgetAnnot.getFont': async () => ({ widget }),
    'GState.getFont': null,
    'TextExtractorStyle.getFont': async () => {
      const te = await call('textExtractorCreate', {});
      await call('TextExtractor.begin', { te, page, clip_ptr: null, flags: 0 });
      // The style comes back beside the line, which the command echoes.
      return { tes: (await call('TextExtractorLine.getStyle', { line: await call('TextExtractor.getFirstLine', { te }) })).result };
    },
    'Element.getImageColorSpace': null,
    'Element.getShading': null,
    'GState.getFillColorSpace': null,
    'GState.getStrokeColorSpace': null,
    'Image.getImageColorSpace': async () => ({ img: await call('imageCreateFromObj', { image_xobject: await obj('image') }) }),
    'Shading.getBaseColorSpace': async () => ({ s: await call('shadingCreate', { shading_dict: await obj('shading') }) }),
    'PatternColor.getShading': async () => ({ pc: await call('patternColorCreate', { pattern: await obj('pattern') }) }),
    'ColorSpace.getTintFunction': async () => ({ cs: await call('colorSpaceCreate', { color_space: await obj('separation') }) }),
    'PDFDoc.getOCGConfig': async () => ({ doc }),
    'RadioButtonWidget.getGroup': async () => ({ button: await call('radioButtonWidgetCreateFromObj', { d: await obj('button') }) }),
    'WidgetAnnot.getField': async () => ({ widget }),
    'RadioButtonGroup.getField': async () => ({ group: await call('RadioButtonWidget.getGroup', { button: await call('radioButtonWidgetCreateFromObj', { d: await obj('button') }) }) }),
    'PDFDoc.getField': async () => ({ doc, field_name: 'color' }),
    'PDFDoc.fieldCreate': async () => ({ doc, field_name: 'made', type: 3, field_value: '0', def_field_value: '0' }),
    'PDFDoc.fieldCreateFromStrings': async () => ({ doc, field_name: 'strings', type: 3, field_value: 'a', def_field_value: 'b' }),
    'STree.getKid': async () => ({ tree: await call('PDFDoc.getStructTree', { doc }), index: 0 }),
    'ContentItem.getParent': async () => (await producers['ContentItem.getPage']()),
    'Element.getParentStructElement': null,
  };

  // The actions that the Parts hand out as objects, which the action commands take all the same.
  const objectActions = ['Annot.getTriggerAction', 'Field.getTriggerAction', 'Page.getTriggerAction', 'PDFDoc.getTriggerAction'];
  const expected = new Set(objectActions);
  for (const [name, { reply }] of table) {
    const family = name.includes('.') ? name.slice(0, name.indexOf('.')) : null;
    if (family && reply && reply !== family && probes[reply]) expected.add(name);
  }
  assert.deepEqual([...expected].sort(), Object.keys(producers).sort(), 'every such command is walked');

  const replyClass = (name) => (objectActions.includes(name) ? 'Action' : table.get(name).reply);
  const elementReplies = {
    'Element.getImageColorSpace': () => fromElements('Element.getImageColorSpace', (e) => ({ e })),
    'Element.getShading': () => fromElements('Element.getShading', (e) => ({ e })),
    'GState.getFillColorSpace': () => fromGState('GState.getFillColorSpace'),
    'GState.getStrokeColorSpace': () => fromGState('GState.getStrokeColorSpace'),
    'GState.getFont': () => fromGState('GState.getFont'),
    'Element.getParentStructElement': () => fromElements('Element.getParentStructElement', (e) => ({ e })),
  };
  const refused = [];
  for (const name of Object.keys(producers).sort()) {
    const given = elementReplies[name] ? await elementReplies[name]() : await call(name, await producers[name]());
    // A command that echoes its record argument gives the handle beside it.
    const handle = typeof given === 'object' && 'result' in given ? given.result : given;
    assert.ok(handle !== '0' && (typeof handle !== 'object' || Object.values(handle)[0] !== '0'), `${name} gives one`);
    const [probe, key] = probes[replyClass(name)];
    const reply = await post(probe, { [key]: handle });
    if ('error' in reply) refused.push(`${name} -> ${probe}: ${reply.error.message}`);
  }
  assert.deepEqual(refused, []);
  await call('ElementReader.destroy', { auto_dealloc_obj: reader });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('the commands that take an action, a file specification or a destination take those of every family', async () => {
  const table = commandTable();
  const { doc, obj, annot, widget } = await opened();
  // Handles of each class as other families hand them out: as handles of the class, and as the objects.
  const sources = {
    Action: [
      ['LinkAnnot.getAction', async () => call('LinkAnnot.getAction', { link: await annot('link') })],
      ['Annot.getTriggerAction', async () => call('Annot.getTriggerAction', { annot: await annot('link'), trigger: 0 })],
    ],
    FileSpec: [['FileAttachmentAnnot.getFileSpec', async () => call('FileAttachmentAnnot.getFileSpec', { fileatt: await annot('attachment') })]],
    Destination: [['Action.getDest', async () => call('Action.getDest', { action: await call('Bookmark.getAction', { bm: await call('PDFDoc.getFirstBookmark', { doc }) }) })]],
  };
  const rect = { x1: 0, y1: 0, x2: 10, y2: 10, mp_rect: '0' };
  const consumers = {
    fileAttachmentAnnotCreateWithFileSpec: async () => ({ doc, pos: rect, icon_name: 0 }),
    'FileAttachmentAnnot.setFileSpec': async () => ({ fileatt: await annot('attachment') }),
    'LinkAnnot.setAction': async () => ({ link: await annot('link') }),
    'ScreenAnnot.setAction': async () => ({ s: await annot('screen') }),
    'WidgetAnnot.setAction': async () => ({ widget }),
    'PDFDocViewPrefs.setInitialPage': async () => ({ p: await call('PDFDoc.getViewPrefs', { doc }) }),
    actionCreateGoto: async () => ({}),
    actionCreateGotoWithKey: async () => ({ key: 'start' }),
    actionCreateGotoRemote: async () => ({ page_num: 1 }),
    actionCreateGotoRemoteSetNewWindow: async () => ({ page_num: 1, new_window: true }),
    actionCreateSubmitForm: async () => ({}),
    'PDFDoc.setOpenAction': async () => ({ doc }),
    'Bookmark.setAction': async () => ({ bm: await call('PDFDoc.getFirstBookmark', { doc }) }),
    'PDFDoc.addFileAttachment': async () => ({ doc, file_key: 'notes' }),
  };
  const expected = [];
  for (const [name, { args }] of table) {
    const family = name.includes('.') ? name.slice(0, name.indexOf('.')) : '';
    const foreign = Object.values(args).some((c) => sources[c] && c !== family && !name.toLowerCase().startsWith(c.toLowerCase()));
    if (foreign) expected.push(name);
  }
  assert.deepEqual(expected.sort(), Object.keys(consumers).sort(), 'every such command is walked');
  // Taken before any setter changes what they come from.
  const given = {};
  for (const [kind, list] of Object.entries(sources)) given[kind] = await Promise.all(list.map(async ([source, give]) => [source, await give()]));
  const refused = [];
  for (const name of expected) {
    const [key, kind] = Object.entries(table.get(name).args).find(([, c]) => sources[c]);
    for (const [source, handle] of given[kind]) {
      const reply = await post(name, { ...(await consumers[name]()), [key]: handle });
      if ('error' in reply) refused.push(`${source} -> ${name}: ${reply.error.message}`);
    }
  }
  assert.deepEqual(refused, []);
  // What the last setters stored is in the saved file: the link's action, the attachment's file.
  const file = writeTemp(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })));
  const objects = JSON.parse(execFileSync('qpdf', ['--json=1', '--json-key=objects', file], { encoding: 'utf8' })).objects;
  const resolve = (value) => (typeof value === 'string' && / R$/.test(value) ? objects[value] : value);
  const links = Object.values(objects).filter((o) => o?.['/Subtype'] === '/Link');
  assert.deepEqual(links.map((l) => resolve(l['/A'])['/URI'] ?? resolve(l['/A'])['/S']), ['/JavaScript']);
  const attachments = Object.values(objects).filter((o) => o?.['/Subtype'] === '/FileAttachment');
  assert.deepEqual(attachments.map((a) => resolve(a['/FS'])['/F']), ['notes.txt', 'notes.txt']);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});
