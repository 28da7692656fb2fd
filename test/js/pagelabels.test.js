// Page labels through postMessage: labels set, changed and removed, saved, and read back by qpdf, whose labels of
// each page must give the titles that the commands give.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { pdfFile, arrayBuffer } = require('./fixtures');
const { connect } = require('./helpers');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const Style = { D: 0, R: 1, r: 2, A: 3, a: 4, none: 5 };

/** A PDF of `count` pages whose catalog also holds `catalog`; `more` are objects numbered from count + 3. */
function pages(count, catalog = '', more = []) {
  const kids = Array.from({ length: count }, (_, i) => `${i + 3} 0 R`).join(' ');
  const objects = [
    `<< /Type /Catalog /Pages 2 0 R ${catalog} >>`,
    `<< /Type /Pages /Kids [${kids}] /Count ${count} >>`,
    ...Array.from({ length: count }, () => '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>'),
    ...more,
  ];
  return arrayBuffer(pdfFile(objects));
}

const open = (buf) => call('pdfDocCreateFromBuffer', { buf });

/** Saves the document, checks the file with qpdf, and gives qpdf's JSON of it. */
async function qpdfJson(doc, flags = 0) {
  const saved = await call('PDFDoc.saveMemoryBuffer', { doc, flags });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'labels-'));
  const file = path.join(dir, 'saved.pdf');
  fs.writeFileSync(file, Buffer.from(new Uint8Array(saved)));
  try {
    const check = spawnSync('qpdf', ['--check', file], { encoding: 'utf8' });
    assert.equal(check.status, 0, check.stdout + check.stderr);
    const run = spawnSync('qpdf', ['--json', file], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    return JSON.parse(run.stdout);
  } finally {
    fs.rmSync(dir, { recursive: true });
  }
}

function roman(n) {
  const digits = [[1000, 'M'], [900, 'CM'], [500, 'D'], [400, 'CD'], [100, 'C'], [90, 'XC'], [50, 'L'], [40, 'XL'],
    [10, 'X'], [9, 'IX'], [5, 'V'], [4, 'IV'], [1, 'I']];
  let text = '';
  for (const [value, digit] of digits) for (; n >= value; n -= value) text += digit;
  return text;
}

/** The title of each page from qpdf's label of it, by ISO 32000 12.4.2, or '' for a page without one. */
function qpdfTitles(json) {
  return json.pages.map(({ label }) => {
    if (!label) return '';
    const prefix = (label['/P'] ?? 'u:').replace(/^u:/, '');
    const n = label['/St'] ?? 1;
    const letters = (upper) =>
      String.fromCharCode((upper ? 65 : 97) + ((n - 1) % 26)).repeat(Math.floor((n - 1) / 26) + 1);
    const number = {
      '/D': String(n),
      '/R': roman(n),
      '/r': roman(n).toLowerCase(),
      '/A': letters(true),
      '/a': letters(false),
    }[label['/S']];
    return prefix + (number ?? '');
  });
}

/** The title of each page as the commands give it. */
async function titles(doc) {
  const count = await call('PDFDoc.getPageCount', { doc });
  const out = [];
  for (let page_num = 1; page_num <= count; page_num++) {
    const l = await call('PDFDoc.getPageLabel', { doc, page_num });
    out.push(l.mp_obj === '0' ? '' : (await call('PageLabel.getLabelTitle', { l, page_num })).result);
  }
  return out;
}

test('labels set through the commands are what qpdf reads from the saved file', async () => {
  const doc = await open(pages(8));
  const create = (style, prefix, start_at) => call('pageLabelCreate', { doc, style, prefix, start_at });
  const front = await create(Style.r, '', 1);
  const body = await create(Style.D, '', 1);
  const appendix = await create(Style.A, 'App. ', 1);
  assert.deepEqual(front, { mp_obj: front.mp_obj, m_first_page: -1, m_last_page: -1 });
  await call('PDFDoc.setPageLabel', { doc, page_num: 7, label: appendix });
  await call('PDFDoc.setPageLabel', { doc, page_num: 1, label: front });
  await call('PDFDoc.setPageLabel', { doc, page_num: 3, label: body });
  const expected = ['i', 'ii', '1', '2', '3', '4', 'App. A', 'App. B'];
  assert.deepEqual(await titles(doc), expected);
  assert.deepEqual(qpdfTitles(await qpdfJson(doc)), expected);

  // Changing a label's dictionary renumbers its range; so does removing the range after it.
  assert.deepEqual(await call('PageLabel.setStart', { l: body, start_at: 10 }), body);
  assert.deepEqual(await call('PageLabel.setPrefix', { l: body, prefix: 'Ch. ' }), body);
  await call('PDFDoc.removePageLabel', { doc, page_num: 7 });
  const renumbered = ['i', 'ii', 'Ch. 10', 'Ch. 11', 'Ch. 12', 'Ch. 13', 'Ch. 14', 'Ch. 15'];
  assert.deepEqual(await titles(doc), renumbered);
  assert.deepEqual(qpdfTitles(await qpdfJson(doc, 1)), renumbered, 'an appended revision');
  assert.deepEqual(await call('PDFDoc.getPageLabel', { doc, page_num: 8 }), {
    mp_obj: body.mp_obj,
    m_first_page: 3,
    m_last_page: 8,
  });
});

test('a label set after page 1 gives page 1 plain numbers, and the last range removed leaves no labels', async () => {
  const doc = await open(pages(4));
  const label = await call('pageLabelCreate', { doc, style: Style.R, prefix: 'Part ', start_at: 4 });
  await call('PDFDoc.setPageLabel', { doc, page_num: 3, label });
  const json = await qpdfJson(doc);
  assert.deepEqual(qpdfTitles(json), ['1', '2', 'Part IV', 'Part V']);
  assert.deepEqual(json.pagelabels.map(({ index }) => index), [0, 2]);
  await call('PDFDoc.removePageLabel', { doc, page_num: 3 });
  await call('PDFDoc.removePageLabel', { doc, page_num: 1 });
  assert.deepEqual((await qpdfJson(doc)).pagelabels, []);
  const error = await fails('PDFDoc.removePageLabel', { doc, page_num: 1 });
  assert.match(error.message, /No page label begins at page 1/);
});

test('a tree of several levels is read whole and edited with its levels and /Limits kept', async () => {
  const doc = await open(
    pages(6, '/PageLabels 9 0 R', [
      '<< /Kids [10 0 R << /Limits [4 5] /Nums [4 << /S /a >> 5 << /S /D /P (B-) /St 7 >>] >>] >>',
      '<< /Limits [0 2] /Nums [0 << /S /r >> 2 << /S /D /P (A-) /St 3 >>] >>',
    ]),
  );
  assert.deepEqual(await titles(doc), ['i', 'ii', 'A-3', 'A-4', 'a', 'B-7']);
  const label = await call('pageLabelCreate', { doc, style: Style.D, prefix: 'N', start_at: 1 });
  await call('PDFDoc.setPageLabel', { doc, page_num: 4, label });
  const expected = ['i', 'ii', 'A-3', 'N1', 'a', 'B-7'];
  assert.deepEqual(await titles(doc), expected);
  const json = await qpdfJson(doc);
  assert.deepEqual(qpdfTitles(json), expected);
  const objects = json.qpdf[1];
  assert.deepEqual(objects['obj:10 0 R'].value['/Limits'], [0, 2]);
  const [, direct] = objects['obj:9 0 R'].value['/Kids'];
  assert.deepEqual(direct['/Limits'], [3, 5], 'the new key went into the kid whose keys reach beyond it');
});

test('label commands reply bare values, or the label beside the result', async () => {
  const doc = await open(pages(3, '/PageLabels << /Nums [0 << /S /R /P (x) /St 2 >>] >>'));
  const l = await call('PDFDoc.getPageLabel', { doc, page_num: 2 });
  assert.deepEqual(Object.keys(l).sort(), ['m_first_page', 'm_last_page', 'mp_obj']);
  assert.deepEqual([l.m_first_page, l.m_last_page], [1, 3]);
  assert.notEqual(l.mp_obj, '0');
  const cases = [
    ['PageLabel.getStyle', { l }, Style.R],
    ['PageLabel.getStart', { l }, 2],
    ['PageLabel.getPrefix', { l }, 'x'],
    ['PageLabel.isValid', { l }, true],
    ['PageLabel.isValid', { l: null }, false],
    ['PageLabel.isValid', { l: { ...l, mp_obj: '0' } }, false],
    ['PageLabel.getSDFObj', { l: { ...l, extra: 1 } }, l.mp_obj],
    ['PageLabel.getFirstPageNum', { l: { ...l, extra: 1 } }, { l, result: 1 }],
    ['PageLabel.getLastPageNum', { l }, { l, result: 3 }],
    ['PageLabel.getLabelTitle', { l, page_num: 3 }, { l, result: 'xIV' }],
    ['PageLabel.compare', { l, d: await call('PDFDoc.getPageLabel', { doc, page_num: 3 }) }, { l, result: true }],
    ['PageLabel.compare', { l, d: { ...l, m_last_page: 2 } }, { l, result: false }],
    ['PageLabel.setStyle', { l, style: 2.9 }, l],
    ['PageLabel.getStyle', { l }, Style.r],
    [
      'pageLabelCreateFromObj',
      { l: l.mp_obj.toUpperCase(), first_page: 2, last_page: 2.7 },
      { ...l, m_first_page: 2, m_last_page: 2 },
    ],
    ['PDFDoc.getPageLabel', { doc, page_num: 4 }, { mp_obj: '0', m_first_page: -1, m_last_page: -1 }],
  ];
  for (const [action, data, expected] of cases) {
    assert.deepEqual(await call(action, data), expected, action);
  }
  const far = { ...l, m_first_page: 2 ** 31 };
  assert.deepEqual(await call('PageLabel.getFirstPageNum', { l: far }), {
    l: { ...l, m_first_page: -2147483648 },
    result: -2147483648,
  });
});

test('bad arguments are refused before the library, and bad labels by it, with the file unchanged', async () => {
  const doc = await open(pages(2));
  const label = await call('pageLabelCreate', { doc, style: Style.D, prefix: '', start_at: 1 });
  await call('PDFDoc.setPageLabel', { doc, page_num: 1, label });
  const before = Buffer.from(new Uint8Array(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })));
  const refused = [
    ['PageLabel.getStyle', {}, 'Argument "l" must be a dictionary'],
    ['PageLabel.getStyle', { l: 'x' }, 'Argument "l" must be a dictionary'],
    ['PageLabel.getStyle', { l: 5 }, 'Argument "l" must be a dictionary'],
    ['PageLabel.getStyle', { l: { m_first_page: 1 } }, 'Argument "mp_obj" must be a handle string'],
    ['PageLabel.getStyle', { l: { ...label, mp_obj: null } }, 'Argument "mp_obj" must be a handle string'],
    ['PageLabel.getStyle', { l: { ...label, m_first_page: 'x' } }, 'Argument "m_first_page" must be a number'],
    ['PageLabel.getStyle', { l: null }, 'The label is null'],
    ['PageLabel.getStyle', { l: { ...label, mp_obj: '7777' } }, "The handle is not one of the library's: a Obj is needed"],
    ['pageLabelCreateFromObj', { l: label, first_page: 1, last_page: 1 }, 'Argument "l" must be a handle string'],
    ['pageLabelCreate', { doc, style: Style.D, prefix: null, start_at: 1 }, 'Argument "prefix" must be a string'],
    ['pageLabelCreate', { doc, style: 9, prefix: '', start_at: 1 }, 'The page label style 9 is unknown'],
    ['pageLabelCreate', { doc, style: Style.D, prefix: '' }, "A label's numbers start at 1 or above, not at 0"],
    ['PageLabel.setStart', { l: label, start_at: 0 }, "A label's numbers start at 1 or above, not at 0"],
    ['PageLabel.setStyle', { l: label, style: -0.5 + 7 }, 'The page label style 6 is unknown'],
    ['PageLabel.getLabelTitle', { l: label, page_num: 1 }, 'The label numbers no pages yet'],
    ['PDFDoc.setPageLabel', { doc, page_num: 1, label: null }, 'The label is null'],
    ['PDFDoc.setPageLabel', { doc, page_num: 3, label }, 'The document has no page 3 to label'],
    ['PDFDoc.setPageLabel', { doc, label }, 'The document has no page 0 to label'],
    ['PDFDoc.setPageLabel', { doc, page_num: 1 }, 'Argument "label" must be a dictionary'],
    ['PDFDoc.removePageLabel', { doc, page_num: 2 }, 'No page label begins at page 2'],
  ];
  for (const [action, data, message] of refused) {
    const error = await fails(action, data, message);
    assert.equal(error.type, 'InvalidPDF', `${action} ${JSON.stringify(data)}`);
  }
  const after = Buffer.from(new Uint8Array(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })));
  assert.ok(after.equals(before));
});
