// Navigation through postMessage: outlines built and read back by qpdf, the viewer's bookmark tree, destinations
// and named destinations, file specifications; and the logical structure tree.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const { connect } = require('./helpers');
const { arrayBuffer, pdfFile, writeTemp } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

/** Two pages of 612 x 792 points; `catalog` and `objects` (numbered from 5) add outlines or structure. */
const twoPages = (catalog = '', objects = []) =>
  arrayBuffer(
    pdfFile([
      `<< /Type /Catalog /Pages 2 0 R ${catalog} >>`,
      '<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>',
      '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>',
      '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>',
      ...objects,
    ]),
  );

const open = async (bytes = twoPages()) => {
  const { docId } = await call('NewDoc', { value: bytes });
  return { docId, doc: await call('GetPDFDoc', { docId }) };
};
const saved = async (docId) => writeTemp(Buffer.from((await call('SaveDoc', { docId })).fileData));

test('an outline built item by item keeps its links and counts, as qpdf reads them', async () => {
  const { docId, doc } = await open();
  const a = await call('bookmarkCreate', { in_doc: doc, in_title: 'A' });
  await call('PDFDoc.addRootBookmark', { doc, root_bookmark: a });
  const a1 = await call('Bookmark.addNewChild', { bm: a, in_title: 'A.1' });
  const a2 = await call('Bookmark.addNewNext', { bm: a1, in_title: 'A.2' });
  await call('Bookmark.addNewChild', { bm: a2, in_title: 'A.2.i' });
  const b = await call('Bookmark.addNewNext', { bm: a, in_title: 'B ∑' });
  await call('Bookmark.setOpen', { bm: a, in_open: true });
  assert.equal(await call('Bookmark.getOpenCount', { bm: a }), 2);
  await call('Bookmark.setOpen', { bm: a2, in_open: true });
  assert.equal(await call('Bookmark.getOpenCount', { bm: a }), 3);
  const outlines = await call('Obj.findObj', { o: await call('PDFDoc.getRoot', { doc }), key: 'Outlines' });
  const shown = async () => call('Obj.getNumber', { o: await call('Obj.findObj', { o: outlines, key: 'Count' }) });
  assert.equal(await shown(), 5);  // A, A.1, A.2, A.2.i and B
  assert.equal(await call('Bookmark.getIndent', { bm: a2 }), 1);
  assert.match((await fails('Bookmark.addChild', { bm: a2, in_bookmark: a })).message, /own descendant/);
  await call('Bookmark.addPrev', { bm: a, in_bookmark: b });
  assert.equal(await call('PDFDoc.getFirstBookmark', { doc }), b);
  assert.equal(await call('Bookmark.find', { bm: b, in_title: 'A.2.i' }), await call('Bookmark.getFirstChild', { bm: a2 }));
  await call('Bookmark.setColor', { bm: b, in_r: 1, in_g: 0, in_b: 0.5 });
  assert.deepEqual(await call('Bookmark.getColor', { bm: b }), { r: 1, g: 0, b: 0.5 });
  const outline = JSON.parse(execFileSync('qpdf', ['--json=2', '--json-key=outlines', await saved(docId)])).outlines;
  const titles = (items) => items.map((item) => [item.title, titles(item.kids)]);
  assert.deepEqual(titles(outline), [['B ∑', []], ['A', [['A.1', []], ['A.2', [['A.2.i', []]]]]]]);
  await call('Bookmark.delete', { bm: a2 });
  assert.equal(await call('Bookmark.isValid', { bm: a2 }), false);
  assert.equal(await call('Bookmark.getOpenCount', { bm: a }), 1);
  assert.equal(await shown(), 3);
  await call('Bookmark.setOpen', { bm: a, in_open: false });
  assert.equal(await call('Bookmark.getOpenCount', { bm: a }), -1);
  assert.equal(await shown(), 2);
});

test('outline items put before and after, renamed, flagged, stripped of their action and unlinked, as qpdf reads them', async () => {
  const { docId, doc } = await open();
  const a = await call('bookmarkCreate', { in_doc: doc, in_title: 'A' });
  await call('PDFDoc.addRootBookmark', { doc, root_bookmark: a });
  const z = await call('Bookmark.addNewPrev', { bm: a, in_title: 'Z' });
  const c = await call('bookmarkCreate', { in_doc: doc, in_title: 'C' });
  await call('Bookmark.addNext', { bm: a, in_bookmark: c });
  const child = await call('Bookmark.addNewChild', { bm: a, in_title: 'A.1' });
  assert.deepEqual(
    [await call('Bookmark.getPrev', { bm: a }), await call('Bookmark.getParent', { bm: child }), await call('Bookmark.getLastChild', { bm: a })],
    [z, a, child]);
  assert.deepEqual([await call('Bookmark.hasChildren', { bm: a }), await call('Bookmark.hasChildren', { bm: c })], [true, false]);
  await call('Bookmark.setTitle', { bm: a, title: 'A renamed é' });
  const BOLD_ITALIC = 3;
  await call('Bookmark.setFlags', { bm: c, in_flags: BOLD_ITALIC });
  assert.equal(await call('Bookmark.getFlags', { bm: c }), BOLD_ITALIC);
  assert.equal(await call('Bookmark.isOpen', { bm: a }), false);
  const page = await call('PDFDoc.getPage', { doc, page_number: 2 });
  await call('Bookmark.setAction', { bm: c, in_action: await call('actionCreateGoto', { dest: await call('destinationCreateFit', { page }) }) });
  await call('Bookmark.removeAction', { bm: c });
  await call('Bookmark.unlink', { bm: z });

  const file = await saved(docId);
  assert.equal(spawnSync('qpdf', ['--check', file]).status, 0, 'the links of the outline are whole');
  const outline = JSON.parse(execFileSync('qpdf', ['--json=2', '--json-key=outlines', file])).outlines;
  const titles = (items) => items.map((item) => [item.title, titles(item.kids)]);
  assert.deepEqual(titles(outline), [['A renamed é', [['A.1', []]]], ['C', []]]);
  const objects = JSON.parse(execFileSync('qpdf', ['--json=2', '--json-key=qpdf', file])).qpdf[1];
  const item = Object.values(objects).map((o) => o.value).find((v) => v?.['/Title'] === 'u:C');
  assert.equal(item['/F'], BOLD_ITALIC);
  assert.equal(item['/A'], undefined, 'the action is gone');
  assert.equal(item['/Dest'], undefined);
});

test('the first edit of an outline puts right the counts that the file got wrong', async () => {
  const objects = [
    '<< /Type /Outlines /First 6 0 R /Last 7 0 R /Count 9 >>',
    '<< /Title (One) /Parent 5 0 R /Next 7 0 R /Count 4 >>',
    '<< /Title (Two) /Parent 5 0 R /Prev 6 0 R >>',
  ];
  const { doc } = await open(twoPages('/Outlines 5 0 R', objects));
  await call('PDFDoc.addRootBookmark', { doc, root_bookmark: await call('bookmarkCreate', { in_doc: doc, in_title: 'Three' }) });
  const count = async (number) => call('Obj.getNumber', { o: await call('Obj.findObj', { o: await call('SDFDoc.getObj', { doc, obj_num: number }), key: 'Count' }) });
  assert.equal(await count(5), 3);
  assert.equal(await call('Obj.findObj', { o: await call('SDFDoc.getObj', { doc, obj_num: 6 }), key: 'Count' }), '0');
});

test('the viewer\'s tree gives pages, offsets and addresses, and a looping outline ends', async () => {
  const objects = [
    '<< /Type /Outlines /First 6 0 R /Last 7 0 R /Count 3 >>',
    '<< /Title (Go) /Parent 5 0 R /Next 7 0 R /Dest [4 0 R /XYZ 72 720 0] >>',
    '<< /Title (Web) /Parent 5 0 R /Prev 6 0 R /Next 6 0 R /A << /S /URI /URI (https://example.org/a) >> /First 8 0 R /Last 8 0 R /Count 1 >>',
    '<< /Title (Fit) /Parent 7 0 R /A << /S /GoTo /D [3 0 R /FitH 500] >> >>',
  ];
  const { docId } = await open(twoPages('/Outlines 5 0 R', objects));
  const { bookmarks } = await call('LoadBookmarks', { docId });
  assert.deepEqual(bookmarks, [
    { children: [], name: 'Go', objNum: 6, pageNumber: 2, verticalOffset: 72, horizontalOffset: 72 },
    {
      children: [{ children: [], name: 'Fit', objNum: 8, pageNumber: 1, verticalOffset: 292, horizontalOffset: 0 }],
      name: 'Web',
      objNum: 7,
      url: 'https://example.org/a',
    },
  ]);
  const empty = await open();
  assert.deepEqual(await call('LoadBookmarks', { docId: empty.docId }), { bookmarks: [] });
});

test('a bookmark\'s address is the text of its /URI, however the string is written', async () => {
  const uris = [
    ['(http://x/\\(y\\))', 'http://x/(y)'],
    ['<687474703A2F2F782F>', 'http://x/'],
    ['<FEFF0068007400740070003A002F002F0078002F00E9>', 'http://x/\u00e9'],
    ['(http://x/caf\\351)', 'http://x/caf\u00e9'],
    ['/NotAString', undefined],
  ];
  const items = uris.map(([uri], i) => {
    const links = [i > 0 && `/Prev ${6 + i - 1} 0 R`, i < uris.length - 1 && `/Next ${6 + i + 1} 0 R`].filter(Boolean);
    return `<< /Title (${i}) /Parent 5 0 R ${links.join(' ')} /A << /S /URI /URI ${uri} >> >>`;
  });
  const outline = `<< /Type /Outlines /First 6 0 R /Last ${5 + uris.length} 0 R /Count ${uris.length} >>`;
  const { docId } = await open(twoPages('/Outlines 5 0 R', [outline, ...items]));
  const { bookmarks } = await call('LoadBookmarks', { docId });
  assert.deepEqual(bookmarks.map((b) => b.url), uris.map(([, url]) => url));
});

test('destinations of each fit type, and named ones found again through their action', async () => {
  const { doc } = await open();
  const page = await call('PDFDoc.getPage', { doc, page_number: 2 });
  const cases = [
    ['destinationCreateXYZ', { left: 1, top: 2, zoom: 0 }, 0],
    ['destinationCreateFit', {}, 1],
    ['destinationCreateFitH', { top: 3 }, 2],
    ['destinationCreateFitR', { left: 1, bottom: 2, right: 3, top: 4 }, 4],
    ['destinationCreateFitBV', { left: 5 }, 7],
  ];
  for (const [command, numbers, fit] of cases) {
    const dest = await call(command, { page, ...numbers });
    assert.equal(await call('Destination.getFitType', { dest }), fit);
    assert.equal(await call('Destination.getPage', { dest }), page);
  }
  const dest = await call('destinationCreateFit', { page });
  const action = await call('actionCreateGotoWithKey', { key: 'chapter-ü', dest });
  assert.equal(await call('Action.getType', { action }), 0);
  const found = await call('Action.getDest', { action });
  assert.equal(await call('Destination.getPage', { dest: found }), page);
  const first = await call('PDFDoc.getPage', { doc, page_number: 1 });
  await call('Destination.setPage', { dest, page: first });
  assert.equal(await call('Destination.getPage', { dest: await call('Action.getDest', { action }) }), first);
  await call('PDFDoc.setOpenAction', { doc, action });
  assert.equal(await call('PDFDoc.getOpenAction', { doc }), action);
});

test('actions of each kind, and go-to actions to each fit, are saved on outline items as qpdf reads them', async () => {
  const { docId, doc } = await open();
  const page = await call('PDFDoc.getPage', { doc, page_number: 2 });
  const goto = async (command, numbers) => call('actionCreateGoto', { dest: await call(command, { page, ...numbers }) });
  const remote = await call('fileSpecCreate', { doc, path: 'other.pdf', embed: false });
  const submit = await call('actionCreateSubmitForm', { url: await call('fileSpecCreateURL', { doc, url: 'https://example.org/submit' }) });
  const EXPORT_FORMAT = 2;
  await call('Action.setFormActionFlag', { action: submit, flag: EXPORT_FORMAT, value: true });
  assert.equal(await call('Action.getFormActionFlag', { action: submit, flag: EXPORT_FORMAT }), true);
  const actions = [
    ['uri', await call('actionCreateURIWithUString', { sdfdoc: doc, uri: 'https://example.org/ü?q=a b#€' })],
    ['uri bytes', await call('actionCreateURI', { sdfdoc: doc, uri: 'https://example.org/ü' })],
    ['launch', await call('actionCreateLaunch', { sdfdoc: doc, path: 'run.sh' })],
    ['import', await call('actionCreateImportData', { sdfdoc: doc, path: 'data.fdf' })],
    ['submit', submit],
    ['remote', await call('actionCreateGotoRemoteSetNewWindow', { file: remote, page_num: 3, new_window: true })],
    ['fitB', await goto('destinationCreateFitB', {})],
    ['fitBH', await goto('destinationCreateFitBH', { top: 40 })],
    ['fitV', await goto('destinationCreateFitV', { left: 30 })],
  ];
  const uri = await call('Obj.findObj', { o: await call('Action.getSDFObj', { action: actions[0][1] }), key: 'URI' });
  assert.equal(await call('Obj.getAsPDFText', { o: uri }), 'https://example.org/%C3%BC?q=a b#%E2%82%AC', 'the URI reads back');
  let last = null;
  for (const [title, action] of actions) {
    const bm = await call('bookmarkCreate', { in_doc: doc, in_title: title });
    if (last) await call('Bookmark.addNext', { bm: last, in_bookmark: bm });
    else await call('PDFDoc.addRootBookmark', { doc, root_bookmark: bm });
    await call('Bookmark.setAction', { bm, in_action: action });
    last = bm;
  }
  const objects = JSON.parse(execFileSync('qpdf', ['--json=2', '--json-key=qpdf', await saved(docId)])).qpdf[1];
  const value = (ref) => (typeof ref === 'string' && objects[`obj:${ref}`] ? objects[`obj:${ref}`].value : ref);
  const item = (title) => value(Object.values(objects).map((o) => o.value).find((v) => v?.['/Title'] === `u:${title}`)['/A']);
  const pageRef = Object.entries(objects).filter(([, o]) => o.value?.['/Type'] === '/Page').map(([key]) => key.slice(4))[1];
  // Text becomes a URI as an IRI does, its characters beyond ASCII percent-encoded; given bytes stay as they are,
  // which qpdf shows one character a byte.
  assert.equal(item('uri')['/S'], '/URI');
  assert.equal(item('uri')['/URI'], 'u:https://example.org/%C3%BC?q=a b#%E2%82%AC');
  assert.equal(Buffer.from(item('uri bytes')['/URI'].slice(2), 'latin1').toString('utf8'), 'https://example.org/ü');
  assert.equal(item('launch')['/S'], '/Launch');
  assert.match(JSON.stringify(value(item('launch')['/F'])), /run\.sh/);
  assert.equal(item('import')['/S'], '/ImportData');
  assert.match(JSON.stringify(value(item('import')['/F'])), /data\.fdf/);
  assert.equal(item('submit')['/S'], '/SubmitForm');
  assert.equal(item('submit')['/Flags'] & (1 << EXPORT_FORMAT), 1 << EXPORT_FORMAT);
  assert.match(JSON.stringify(value(item('submit')['/F'])), /example\.org\/submit/);
  assert.deepEqual([item('remote')['/S'], item('remote')['/NewWindow'], value(item('remote')['/D'])[0]], ['/GoToR', true, 2]);
  assert.deepEqual(value(item('fitB')['/D']), [pageRef, '/FitB']);
  assert.deepEqual(value(item('fitBH')['/D']), [pageRef, '/FitBH', 40]);
  assert.deepEqual(value(item('fitV')['/D']), [pageRef, '/FitV', 30]);
});

test('file specifications embed a file at the call, export it only where told, and refuse a missing one', async () => {
  const { doc } = await open();
  const source = writeTemp(Buffer.from('attached bytes'), 'note.txt');
  const fs_ = await call('fileSpecCreate', { doc, path: source, embed: true });
  assert.equal(await call('FileSpec.getFilePath', { fs: fs_ }), require('node:path').basename(source));
  const target = writeTemp(Buffer.alloc(0), 'out.txt');
  assert.equal(await call('FileSpec.export', { fs: fs_, save_as: target }), true);
  assert.equal(fs.readFileSync(target, 'utf8'), 'attached bytes');
  assert.equal(await call('FileSpec.export', { fs: fs_, save_as: '' }), false);
  assert.match((await fails('fileSpecCreate', { doc, path: `${source}.missing`, embed: true })).message, /No such file/);
  const url = await call('fileSpecCreateURL', { doc, url: 'https://example.org/f.pdf' });
  assert.equal(await call('FileSpec.getFileData', { fs: url }), '0');
  await call('PDFDoc.addFileAttachment', { doc, file_key: 'note', embedded_file: fs_ });
  const remote = await call('actionCreateGotoRemote', { file: url, page_num: 3 });
  assert.equal(await call('Action.getType', { action: remote }), 1);
});

test('the structure tree is made when missing; new marked content takes unused numbers in the parent tree', async () => {
  const { docId, doc } = await open();
  assert.equal(await call('PDFDoc.getStructTree', { doc }), '0');
  const tree = await call('sTreeCreateFromPDFDoc', { doc });
  assert.equal(await call('PDFDoc.isTagged', { doc }), true);
  const part = await call('sElementCreateFromPDFDoc', { doc, struct_type: 'Part' });
  const para = await call('sElementCreateFromPDFDoc', { doc, struct_type: 'P' });
  assert.deepEqual(await call('STree.insert', { tree, kid: part, insert_before: 0 }), part);
  const inserted = await call('SElement.insert', { e: part, kid: para, insert_before: -1 });
  assert.deepEqual(inserted, { e: part, kid: para });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const mcids = [];
  for (let i = 0; i < 3; i++) mcids.push((await call('SElement.createContentItem', { e: para, doc, page, insert_before: -1 })).result);
  assert.deepEqual(mcids, [0, 1, 2]);
  assert.equal(await call('SElement.getNumKids', { e: para }), 3);
  const item = await call('SElement.getAsContentItem', { e: para, index: 1 });
  assert.equal(await call('ContentItem.getType', { item }), 0);
  assert.equal(await call('ContentItem.getMCID', { item }), 1);
  assert.deepEqual((await call('ContentItem.getPage', { item })).result, page);
  assert.deepEqual((await call('ContentItem.getParent', { item })).result, para);
  assert.deepEqual(await call('SElement.getParent', { e: para }), part);
  assert.equal(await call('SElement.getType', { e: await call('STree.getKid', { tree, index: 0 }) }), 'Part');
  assert.match((await fails('SElement.insert', { e: para, kid: part, insert_before: 0 })).message, /own descendant/);
  const file = await saved(docId);
  assert.equal(execFileSync('qpdf', ['--check', file]).toString().includes('No syntax or stream encoding errors'), true);
  const bytes = fs.readFileSync(file, 'latin1');
  assert.match(bytes, /\/StructParents 0/);
  assert.match(bytes, /\/ParentTreeNextKey 1/);
});

test('the initial page is the open action, the destination\'s array, and another document\'s is refused', async () => {
  const bytes = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>',
  ]);
  const doc = await call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
  const dest = await call('destinationCreateFit', { page: await call('PDFDoc.getPage', { doc, page_number: 2 }) });
  const p = await call('PDFDoc.getViewPrefs', { doc });
  await call('PDFDocViewPrefs.setInitialPage', { p, dest });
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  const json = JSON.parse(execFileSync('qpdf', ['--json=1', '--json-key=objects', writeTemp(saved)], { encoding: 'utf8' }));
  const catalog = Object.values(json.objects).find((o) => o?.['/Type'] === '/Catalog');
  const action = catalog['/OpenAction'];
  const array = typeof action === 'string' ? json.objects[action] : action;
  assert.deepEqual(array, ['4 0 R', '/Fit'], 'the second page, fitted');
  const other = await call('pdfDocCreate');
  assert.match((await fails('PDFDocViewPrefs.setInitialPage', { p: await call('PDFDoc.getViewPrefs', { doc: other }), dest })).message, /another document/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: other });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('an element inserted where it already stands in the structure tree moves there, and is found once', async () => {
  const { docId, doc } = await open(
    twoPages('/StructTreeRoot 5 0 R', [
      '<< /Type /StructTreeRoot /K [6 0 R 7 0 R] >>',
      '<< /Type /StructElem /S /Sect /P 5 0 R /K [8 0 R 9 0 R 10 0 R] >>',
      '<< /Type /StructElem /S /Div /P 5 0 R >>',
      '<< /Type /StructElem /S /P /P 6 0 R >>',
      '<< /Type /StructElem /S /H /P 6 0 R >>',
      '<< /Type /StructElem /S /Note /P 6 0 R >>',
    ]),
  );
  const tree = await call('PDFDoc.getStructTree', { doc });
  const element = async (number) => call('sElementCreate', { dict: await call('SDFDoc.getObj', { doc, obj_num: number }) });
  const [sect, div, p, h, note] = await Promise.all([6, 7, 8, 9, 10].map(element));
  /** Each element's kids, and the parent that its /P names, as qpdf reads the saved file. */
  const shape = async () => {
    const file = await saved(docId);
    const objects = JSON.parse(execFileSync('qpdf', ['--json', '--json-key=qpdf', file])).qpdf[1];
    const value = (ref) => objects[`obj:${ref}`].value;
    const name = (ref) => value(ref)['/S'] ?? 'root';
    const kids = (dict) => {
      const k = typeof dict['/K'] === 'string' && Array.isArray(value(dict['/K'])) ? value(dict['/K']) : dict['/K'] ?? [];
      return [k].flat().map(name);
    };
    const result = {};
    for (const { value: dict } of Object.values(objects)) {
      if (dict?.['/Type'] === '/StructTreeRoot') result.root = kids(dict);
      if (dict?.['/Type'] === '/StructElem') result[dict['/S']] = { kids: kids(dict), parent: name(dict['/P']) };
    }
    return result;
  };
  const cases = [
    // [what, move, kids of the root, of /Sect and of /Div afterwards]
    ['forward within its parent', () => call('SElement.insert', { e: sect, kid: p, insert_before: 3 }), ['/Sect', '/Div'], ['/H', '/Note', '/P'], []],
    ['back to the front', () => call('SElement.insert', { e: sect, kid: p, insert_before: 0 }), ['/Sect', '/Div'], ['/P', '/H', '/Note'], []],
    ['to another parent', () => call('SElement.insert', { e: div, kid: h, insert_before: -1 }), ['/Sect', '/Div'], ['/P', '/Note'], ['/H']],
    ['to the root', () => call('STree.insert', { tree, kid: note, insert_before: 0 }), ['/Note', '/Sect', '/Div'], ['/P'], ['/H']],
    ['within the root', () => call('STree.insert', { tree, kid: note, insert_before: -1 }), ['/Sect', '/Div', '/Note'], ['/P'], ['/H']],
  ];
  for (const [what, move, root, sectKids, divKids] of cases) {
    await move();
    const found = await shape();
    assert.deepEqual([found.root, found['/Sect'].kids, found['/Div'].kids], [root, sectKids, divKids], what);
    for (const [parent, kids] of [['root', found.root], ['/Sect', found['/Sect'].kids], ['/Div', found['/Div'].kids]]) {
      for (const kid of kids) assert.equal(found[kid].parent, parent, `${what}: /P of ${kid}`);
    }
  }
  assert.equal(await call('STree.getNumKids', { tree }), 3);
});

test('the go-to action of a /Dest item or an /OpenAction array is a view of that destination, edits reaching the file', async () => {
  const bytes = twoPages('/Outlines 5 0 R /OpenAction [3 0 R /Fit]', [
    '<< /Type /Outlines /First 6 0 R /Last 6 0 R /Count 1 >>',
    '<< /Title (Item) /Parent 5 0 R /Dest [3 0 R /XYZ 0 792 0] >>',
  ]);
  const { docId, doc } = await open(bytes);
  const page2 = await call('PDFDoc.getPage', { doc, page_number: 2 });
  const pageOf = async (action) => call('Page.getIndex', {
    page: await call('Destination.getPage', { dest: await call('Action.getDest', { action }) }),
  });
  const bm = await call('PDFDoc.getFirstBookmark', { doc });
  const itemAction = await call('Bookmark.getAction', { bm });
  const openAction = await call('PDFDoc.getOpenAction', { doc });
  for (const action of [itemAction, openAction]) {
    assert.equal(await call('Action.getType', { action }), 0);  // GoTo
    assert.equal(await call('Action.isValid', { action }), true);
    assert.equal(await pageOf(action), 1);
  }
  assert.equal(await call('PDFDoc.isModified', { doc }), false);
  // An edit through the destination edits the file's own.
  for (const action of [itemAction, openAction]) {
    await call('Destination.setPage', { dest: await call('Action.getDest', { action }), page: page2 });
    assert.equal(await pageOf(action), 2);
  }
  const file = await saved(docId);
  const outline = JSON.parse(execFileSync('qpdf', ['--json', '--json-key=outlines', file], { encoding: 'utf8' }));
  assert.equal(outline.outlines[0].destpageposfrom1, 2);
  assert.match(execFileSync('qpdf', ['--show-object=1', file], { encoding: 'utf8' }), /\/OpenAction \[ 4 0 R \/Fit \]/);
  // An edit of the item's /Dest through the object model is what the action and the viewer show next.
  const item = await call('Bookmark.getSDFObj', { bm });
  const dest = await call('Obj.putArray', { o: item, key: 'Dest' });
  await call('Obj.pushBack', { o: dest, input_obj: await call('Page.getSDFObj', { page: await call('PDFDoc.getPage', { doc, page_number: 1 }) }) });
  await call('Obj.pushBackName', { o: dest, name: 'Fit' });
  assert.equal(await pageOf(await call('Bookmark.getAction', { bm })), 1);
  assert.equal((await call('LoadBookmarks', { docId })).bookmarks[0].pageNumber, 1);
  // Put elsewhere, the action becomes a dictionary of its own, to a copy of the destination.
  const other = await call('Bookmark.addNewNext', { bm, in_title: 'Other' });
  await call('Bookmark.setAction', { bm: other, in_action: openAction });
  const again = JSON.parse(execFileSync('qpdf', ['--json', '--json-key=outlines', await saved(docId)], { encoding: 'utf8' }));
  assert.deepEqual(again.outlines.map((o) => [o.title, o.destpageposfrom1]), [['Item', 1], ['Other', 2]]);
  await call('DeleteDocument', { docId });
});
