// Web fonts: a font that a document does not embed is fetched from the caller's address while downloads are on,
// kept, and drawn as if the document had embedded it.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const { connect } = require('./helpers');
const f = require('./fixtures');

const { addon, call, fails } = connect();
const FONT = fs.readFileSync('/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf');
const NAME = 'WebTestSerif-Bold';
const TEXT = 'BT /F1 60 Tf 5 25 Td (Wg@) Tj ET';

let server;
const requests = [];
test.before(async () => {
  await call('LoadRes', {});
  server = http.createServer((request, response) => {
    requests.push(request.url);
    if (request.url === `/fonts/${NAME}`) {
      response.writeHead(200, { 'Content-Type': 'font/ttf' });
      return response.end(FONT);
    }
    response.writeHead(404);
    response.end();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
});
test.after(async () => {
  await new Promise((resolve) => server.close(resolve));
  addon.shutdown();
});
const address = () => `http://127.0.0.1:${server.address().port}/fonts`;

/** One page that writes TEXT in the TrueType font NAME, embedded or not. */
function textPdf(embedded) {
  const descriptor = `<< /Type /FontDescriptor /FontName /${NAME} /Flags 32 /FontBBox [-200 -300 1800 1000]
/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80${embedded ? ' /FontFile2 6 0 R' : ''} >>`;
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>',
    f.stream('', TEXT),
    `<< /Type /Font /Subtype /TrueType /BaseFont /${NAME} /FirstChar 32 /LastChar 126 /Encoding /WinAnsiEncoding
/FontDescriptor 7 0 R >>`,
    `<< /Length ${FONT.length} /Length1 ${FONT.length} >>\nstream\n${FONT.toString('latin1')}\nendstream`,
    descriptor,
  ];
  return f.pdfFile(objects);
}

async function draw(bytes) {
  const { docId } = await call('NewDoc', { value: f.arrayBuffer(bytes) });
  const canvas = await call('GetCanvas', { docId, pageIndex: 0, width: 200, height: 100, renderOptions: {} });
  await call('DeleteDocument', { docId });
  return new Uint8Array(canvas.pageBuf);
}

function differingPixels(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; i += 4) if (Math.abs(a[i] - b[i]) > 32) count++;
  return count;
}

test('with downloads on, a font not embedded is fetched from the address, kept, and drawn as if embedded', async () => {
  assert.equal(await call('webFontDownloaderIsAvailable', {}), false);
  const embedded = await draw(textPdf(true));
  const before = await draw(textPdf(false)); // downloads are off: the system's stand-in
  assert.equal(requests.length, 0);
  assert.ok(differingPixels(embedded, before) > 100, 'the stand-in looks like the font itself');

  await call('SetCustomFontURL', { fontURL: address() });
  await call('webFontDownloaderEnableDownloads', {});
  assert.equal(await call('webFontDownloaderIsAvailable', {}), true);
  const fetched = await draw(textPdf(false));
  assert.deepEqual(requests, [`/fonts/${NAME}`]);
  assert.ok(differingPixels(embedded, fetched) < 20, `${differingPixels(embedded, fetched)} pixels differ`);

  // Kept: another document asks nothing; after clearing the cache, the address is asked again.
  await draw(textPdf(false));
  assert.equal(requests.length, 1);
  await call('webFontDownloaderClearCache', {});
  await draw(textPdf(false));
  assert.equal(requests.length, 2);

  await call('webFontDownloaderDisableDownloads', {});
  assert.equal(await call('webFontDownloaderIsAvailable', {}), false);
  assert.ok(differingPixels(embedded, await draw(textPdf(false))) > 100);
  assert.equal(requests.length, 2);
});

test('pre-caching fetches the fonts asked for while downloads were off; a font the server lacks is asked once', async () => {
  await call('webFontDownloaderClearCache', {});
  assert.match((await fails('webFontDownloaderPreCacheAsync', {})).message, /downloads are off/);
  requests.length = 0;
  await call('webFontDownloaderEnableDownloads', {});
  await call('webFontDownloaderPreCacheAsync', {});
  for (let i = 0; i < 200 && !requests.includes(`/fonts/${NAME}`); i++) await new Promise((r) => setTimeout(r, 10));
  assert.ok(requests.includes(`/fonts/${NAME}`));

  const other = Buffer.from(textPdf(false).toString('latin1').replaceAll(NAME, 'No+Such#20Font'), 'latin1');
  requests.length = 0;
  await draw(other);
  await draw(other);
  assert.deepEqual(requests, ['/fonts/No%2BSuch%20Font']);
});

test('only http and https addresses are taken', async () => {
  for (const url of ['ftp://127.0.0.1/fonts', 'file:///usr/share/fonts', 'not an address']) {
    assert.equal((await fails('webFontDownloaderSetCustomWebFontURL', { url }, `http or https address only, not "${url}"`)).type, 'InvalidPDF');
    assert.match((await fails('SetCustomFontURL', { fontURL: url })).message, /http or https/);
  }
  assert.match((await fails('webFontDownloaderSetCustomWebFontURL', {})).message, /"url"/);
  assert.match((await fails('SetCustomFontURL', { fontURL: 5 })).message, /"fontURL" must be a string/);
  await call('webFontDownloaderSetCustomWebFontURL', { url: '' });
  assert.equal(await call('webFontDownloaderIsAvailable', {}), false);
});
