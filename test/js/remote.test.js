// Remote documents: "NewDoc" from a URL, read by byte ranges from a loopback server that can trickle, stall, fail,
// ignore ranges and redirect; page requests, parked renders, hints, saving, passwords and stopping.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const { connect } = require('./helpers');
const f = require('./fixtures');
const { serve } = require('./rangeserver');

const { addon, call, fails, post, start, next, messages } = connect();
const run = (command, ...args) => execFileSync(command, args, { maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'pipe'] });
test.before(() => call('LoadRes', {}));
test.after(() => addon.shutdown());

const PAGES = 24;

/** Page i (from 0) is filled with a grey of its own, and carries 40 KB that do not compress. */
function shadeOf(i) {
  return 40 + i * 8;
}
function bigPdf() {
  const random = crypto.createHash('sha256');
  const pages = [];
  for (let i = 0; i < PAGES; i++) {
    const g = (shadeOf(i) / 255).toFixed(4);
    let content = `${g} g 0 0 200 100 re f\n`;
    for (let k = 0; k < 640; k++) {
      random.update(`${i}-${k}`);
      content += `% ${random.copy().digest('hex')}\n`;
    }
    pages.push({ content });
  }
  return pagesPdf(pages);
}
const pagesPdf = f.pagesPdf;
const plain = bigPdf();
const linearized = (() => {
  const target = f.tempPath('linearized.pdf');
  run('qpdf', '--linearize', '--compress-streams=n', f.writeTemp(plain), target);
  return fs.readFileSync(target);
})();

const TRICKLE = { trickle: { chunk: 8192, delayMs: 4 } };

async function open(server, bytes, extra = {}) {
  return call('NewDoc', { value: { url: server.url, size: bytes.length, ...extra } });
}

/** The grey of the page as drawn, rounded to the step between two pages' greys. */
async function shadeOfPage(docId, pageIndex) {
  const canvas = await call('GetCanvas', { docId, pageIndex, width: 20, height: 10, renderOptions: {} });
  return Math.round((f.pixel(canvas, 10, 5)[0] - 40) / 8) * 8 + 40;
}

const eventOf = (type, docId) => (m) => m.action === 'event' && m.data.type === type && m.data.docId === docId;

test('a remote file opens by ranges with its headers, shows stand-in sizes, then every page as it arrives', async () => {
  const server = await serve(plain, TRICKLE);
  try {
    const opened = await open(server, plain, { customHeaders: { 'X-Token': 'secret value' } });
    assert.equal(Object.keys(opened.pageDimensions).length, PAGES);
    assert.equal(opened.pageDimensions['1'].id, '3-0');
    // A page not there yet has page 1's size and no id, until "pagesDownloaded" brings its own; with less than
    // half of the file sent, some pages are not there.
    assert.ok(server.sentBytes() < plain.length / 2, `opening took ${server.sentBytes()} of ${plain.length} bytes`);
    const missing = Object.values(opened.pageDimensions).filter((page) => page.id === undefined);
    assert.ok(missing.length > 0);
    for (const page of missing) assert.equal(page.width, opened.pageDimensions['1'].width);

    await next(eventOf('documentComplete', opened.docId), 30000);
    const announced = new Map();
    await new Promise((resolve) => setTimeout(resolve, 300));
    const events = await collect(eventOf('pagesDownloaded', opened.docId));
    for (const event of events) {
      for (const [key, record] of Object.entries(event.data.data.pageDimensions)) announced.set(key, record);
    }
    assert.equal(announced.size, PAGES);
    const ids = f.qpdfPageIds(plain);
    for (let n = 1; n <= PAGES; n++) {
      assert.equal(announced.get(String(n)).id, ids[n - 1]);
      assert.equal(announced.get(String(n)).contentChanged, true);
    }
    for (const index of [0, 7, PAGES - 1]) assert.equal(await shadeOfPage(opened.docId, index), shadeOf(index));

    // Every request was a range of at most 256 KB, with the header; none asked for the whole file.
    assert.ok(server.requests.length > 1);
    for (const request of server.requests) {
      const [, first, last] = /^bytes=(\d+)-(\d+)$/.exec(request.range);
      assert.ok(Number(last) - Number(first) < 256 * 1024);
      assert.equal(request.headers['x-token'], 'secret value');
    }
    const library = await call('GetPDFDoc', { docId: opened.docId });
    assert.equal(await call('PDFDoc.getTotalRemoteByteCount', { doc: library }), plain.length);
    assert.equal(await call('PDFDoc.getDownloadedByteCount', { doc: library }), plain.length);
    assert.equal(await call('IsLinearized', { docId: opened.docId }), false);
    await call('DeleteDocument', { docId: opened.docId });
  } finally {
    await server.close();
  }
});

/** Every message so far that passes the test. */
async function collect(test) {
  const found = [];
  for (;;) {
    try {
      const m = await next((m) => test(m) && !found.includes(m), 50);
      found.push(m);
    } catch {
      return found;
    }
  }
}

test('a linearized file draws page 1 after a small part of it, long before the rest has come', async () => {
  const server = await serve(linearized, { trickle: { chunk: 8192, delayMs: 20 } });
  try {
    const opened = await open(server, linearized);
    await call('RequirePage', { docId: opened.docId, pageNum: 1 });
    const share = server.sentBytes() / linearized.length;
    assert.ok(share < 0.3, `page 1 needed ${(share * 100).toFixed(1)} % of the file`);
    assert.equal(await shadeOfPage(opened.docId, 0), shadeOf(0));
    assert.equal(await call('IsLinearized', { docId: opened.docId }), true);
    await call('DeleteDocument', { docId: opened.docId });
  } finally {
    await server.close();
  }
});

test('asked and shown pages overtake the background; a render waits for its page and then runs', async () => {
  const server = await serve(linearized, { trickle: { chunk: 8192, delayMs: 20 } });
  try {
    const opened = await open(server, linearized);
    const docId = opened.docId;
    const library = await call('GetPDFDoc', { docId });
    const render = start('GetCanvas', { docId, pageIndex: PAGES - 2, width: 20, height: 10, renderOptions: {} });
    await call('RequirePage', { docId, pageNum: PAGES });
    // The last page came before the background reached the middle of the file.
    const downloaded = await call('PDFDoc.getDownloadedByteCount', { doc: library });
    assert.ok(downloaded < linearized.length / 2, `${downloaded} of ${linearized.length} bytes`);
    const pagesDownloaded = await next(eventOf('pagesDownloaded', docId));
    assert.ok(String(PAGES) in pagesDownloaded.data.data.pageDimensions);
    await call('DownloaderHint', { docId, hint: { currentPage: 3, visiblePages: [PAGES - 3] } });
    // The parked render runs once its page is there.
    const canvas = (await render.reply).data;
    assert.ok(Math.abs(f.pixel(canvas, 10, 5)[0] - shadeOf(PAGES - 2)) <= 2);
    await call('RequirePage', { docId, pageNum: PAGES - 2 });

    const errors = [
      [{ docId, pageNum: 0 }, 'Invalid page number passed to PDFDoc.RequirePage: 0'],
      [{ docId, pageNum: PAGES + 1 }, `Invalid page number passed to PDFDoc.RequirePage: ${PAGES + 1}`],
      [{ docId, pageNum: -1 }, 'Invalid page number passed to PDFDoc.RequirePage: -1'],
    ];
    for (const [data, message] of errors) {
      const error = await fails('RequirePage', data);
      assert.deepEqual(error, { type: 'ArgumentsError', message, docId });
    }
    const outside = await fails('GetCanvas', { docId, pageIndex: PAGES, width: 20, height: 10, renderOptions: {} });
    assert.equal(outside.message, 'Page does not exist');
    // The library-mode request takes the library document's handle.
    await call('PDFDoc.RequirePage', { docId: library, pageNum: PAGES });
    await call('DeleteDocument', { docId });
  } finally {
    await server.close();
  }
});

test('a stalled server: the pages there still draw, the others fail within 15 s, and nothing hangs', async () => {
  const server = await serve(linearized, { trickle: { chunk: 8192, delayMs: 50 } });
  try {
    const opened = await open(server, linearized);
    const docId = opened.docId;
    await call('RequirePage', { docId, pageNum: 1 });
    server.set({ stallAfter: 0 });
    const begun = Date.now();
    // The middle of the file, which the background has not reached yet.
    const middle = PAGES / 2;
    const waiting = post('RequirePage', { docId, pageNum: middle });
    const parked = post('GetCanvas', { docId, pageIndex: middle, width: 20, height: 10, renderOptions: {} });
    let failed = false;
    waiting.then(() => (failed = true));
    // Page 1 draws while the download is silent, before the waiting request is given up.
    assert.equal(await shadeOfPage(docId, 0), shadeOf(0));
    assert.equal(failed, false);
    const [request, render] = await Promise.all([waiting, parked]);
    assert.ok(Date.now() - begun < 15000, `failed after ${Date.now() - begun} ms`);
    assert.equal(request.error.type, 'InvalidPDF');
    assert.equal(request.error.message, `Page ${middle} could not be downloaded`);
    assert.equal(render.error.type, 'InvalidPDF');
    assert.equal((await fails('RequirePage', { docId, pageNum: middle + 2 }, `Page ${middle + 2} could not be downloaded`)).type, 'InvalidPDF');
    assert.ok((await next((m) => m.action === 'console_error' && /Downloading/.test(m.data))).data.includes(server.url));
    assert.equal(await shadeOfPage(docId, 0), shadeOf(0));
    await call('DeleteDocument', { docId });
  } finally {
    await server.close();
  }
});

test('a server that fails, resets or answers wrongly is reported within 15 s; bad sources are refused', async () => {
  const cases = [
    [{ fail: 500 }, /answered 500/],
    [{ fail: 404 }, /answered 404/],
    [{ fail: 'reset' }, /failed/],
  ];
  for (const [behaviour, message] of cases) {
    const server = await serve(plain, behaviour);
    const begun = Date.now();
    const error = await fails('NewDoc', { value: { url: server.url, size: plain.length } });
    assert.equal(error.type, 'InvalidPDF');
    assert.match(error.message, message);
    assert.ok(Date.now() - begun < 15000);
    await server.close();
  }
  const server = await serve(plain);
  const wrongSize = await fails('NewDoc', { value: { url: server.url, size: plain.length + 10 } });
  assert.match(wrongSize.message, new RegExp(`file has ${plain.length} bytes`));
  const refused = [
    [{ url: 'ftp://127.0.0.1/file.pdf', size: 10 }, /Only http and https/],
    [{ url: 'file:///etc/passwd', size: 10 }, /Only http and https/],
    [{ url: server.url, size: 0 }, /^Downloader cannot be used with file size of zero\./],
    [{ url: server.url }, /^Downloader cannot be used with file size of zero\./],
    [{ url: server.url, size: 10, customHeaders: { 'X-A': 'one\r\nX-Injected: two' } }, /line break/],
    [{ url: server.url, size: 10, customHeaders: { 'Bad Name': 'x' } }, /header name/],
    [{ url: server.url, size: 10, customHeaders: { 'X-A': 5 } }, /must be a string/],
    [{ url: 5, size: 10 }, /must be a string/],
  ];
  for (const [value, message] of refused) {
    const error = await fails('NewDoc', { value });
    assert.match(error.message, message, JSON.stringify(value));
  }
  assert.equal(server.requests.length, 1, 'only the wrong size reached the server');
  await server.close();
});

test('a server that ignores ranges sends the whole file once, and it is read right', async () => {
  const server = await serve(plain, { ignoreRanges: true });
  try {
    const opened = await open(server, plain);
    await next(eventOf('documentComplete', opened.docId), 30000);
    assert.equal(await shadeOfPage(opened.docId, PAGES - 1), shadeOf(PAGES - 1));
    assert.equal(await shadeOfPage(opened.docId, 5), shadeOf(5));
    await call('DeleteDocument', { docId: opened.docId });
  } finally {
    await server.close();
  }
});

test('deleting in the middle of a silent transfer is prompt, ends the traffic and cancels waiting requests', async () => {
  const server = await serve(linearized, { trickle: { chunk: 8192, delayMs: 50 } });
  try {
    const opened = await open(server, linearized);
    await call('RequirePage', { docId: opened.docId, pageNum: 1 });
    server.set({ stallAfter: 100 });
    const waiting = post('RequirePage', { docId: opened.docId, pageNum: PAGES / 2 });
    await new Promise((resolve) => setTimeout(resolve, 300));
    const begun = Date.now();
    await call('DeleteDocument', { docId: opened.docId });
    assert.ok(Date.now() - begun < 1500, `deletion took ${Date.now() - begun} ms`);
    const deletedAt = messages.length;
    assert.equal((await waiting).error.type, 'Cancelled');
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.deepEqual(
      messages.slice(deletedAt).filter((m) => m.action === 'event' && m.data.docId === opened.docId),
      [],
    );
    assert.equal(server.openConnections(), 0);
    const after = server.requests.length;
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(server.requests.length, after);
  } finally {
    await server.close();
  }
});

test('a save in the middle of the download waits for the missing bytes and writes the whole document', async () => {
  const server = await serve(linearized, TRICKLE);
  try {
    const opened = await open(server, linearized);
    const saved = await call('SaveDoc', { docId: opened.docId, flags: 0 });
    const bytes = Buffer.from(saved.fileData);
    run('qpdf', '--check', f.writeTemp(bytes));
    assert.equal(f.popplerPages(bytes).length, PAGES);
    const text = run('pdftoppm', '-f', String(PAGES), '-l', String(PAGES), '-r', '9', '-gray', f.writeTemp(bytes));
    assert.ok(text.length > 0);
    await call('DeleteDocument', { docId: opened.docId });
  } finally {
    await server.close();
  }
});

test('an encrypted remote file asks for its password before any page is announced', async () => {
  const locked = f.encrypted(plain, 'user', 'owner');
  const server = await serve(locked);
  try {
    const error = await fails('NewDoc', { value: { url: server.url, size: locked.length } });
    assert.equal(error.type, 'NeedsPassword');
    const docId = error.docId;
    assert.equal((await fails('RequirePage', { docId, pageNum: 1 }, 'Invalid page number passed to PDFDoc.RequirePage: 1')).type, 'ArgumentsError');
    assert.deepEqual(await call('UpdatePassword', { docId, password: 'wrong' }), { success: false });
    const right = await call('UpdatePassword', { docId, password: 'user' });
    assert.equal(right.success, true);
    assert.equal(Object.keys(right.pageDimensions).length, PAGES);
    await call('RequirePage', { docId, pageNum: PAGES });
    assert.equal(await shadeOfPage(docId, PAGES - 1), shadeOf(PAGES - 1));
    await call('DeleteDocument', { docId });
  } finally {
    await server.close();
  }
});

test('headers stay with their host across a redirect; cookies come back only with credentials', async () => {
  const target = await serve(plain, { setCookie: 'session=abc' });
  // Another host name for the same loopback server: the headers must not follow.
  const elsewhere = await serve(plain, { redirect: target.url.replace('127.0.0.1', 'localhost') });
  try {
    const opened = await call('NewDoc', {
      value: { url: elsewhere.url, size: plain.length, customHeaders: { Authorization: 'Bearer t' } },
    });
    assert.equal(elsewhere.requests[0].headers.authorization, 'Bearer t');
    assert.ok(target.requests.length > 0);
    for (const request of target.requests) assert.equal(request.headers.authorization, undefined);
    for (const request of target.requests) assert.equal(request.headers.cookie, undefined);
    await call('DeleteDocument', { docId: opened.docId });

    target.requests.length = 0;
    const credentialed = await call('NewDoc', { value: { url: target.url, size: plain.length, withCredentials: true } });
    await call('RequirePage', { docId: credentialed.docId, pageNum: PAGES });
    assert.ok(target.requests.length > 1);
    assert.equal(target.requests[0].headers.cookie, undefined);
    assert.equal(target.requests.at(-1).headers.cookie, 'session=abc');
    await call('DeleteDocument', { docId: credentialed.docId });
  } finally {
    await target.close();
    await elsewhere.close();
  }
});

test('a document that is not remote answers the remote commands at once', async () => {
  const opened = await call('NewDoc', { value: f.arrayBuffer(f.pagesPdf([{ content: f.QUARTERS }])) });
  const docId = opened.docId;
  assert.deepEqual(await call('RequirePage', { docId, pageNum: 1 }), {});
  assert.equal(await call('IsLinearized', { docId }), false);
  assert.deepEqual(await call('DownloaderHint', { docId, hint: { currentPage: 1, visiblePages: [0] } }), {});
  const library = await call('GetPDFDoc', { docId });
  assert.equal(await call('PDFDoc.getDownloadedByteCount', { doc: library }), 0);
  assert.equal(await call('PDFDoc.getTotalRemoteByteCount', { doc: library }), 0);
  assert.match((await fails('DownloaderHint', { docId, hint: 3 })).message, /"hint" must be a dictionary/);
  assert.match((await fails('RequirePage', { docId, pageNum: 'x' })).message, /"pageNum" must be a number/);
  await call('DeleteDocument', { docId });
});
