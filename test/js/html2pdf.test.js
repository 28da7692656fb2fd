// Web pages served on loopback and HTML text printed by Chromium through postMessage, read back by pdfinfo,
// pdftotext and mutool: order, paper, margins, header and footer, scripts, credentials, cookies, HTTP errors,
// proxies, local files and the outline.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { tempPath } = require('./fixtures');

const { addon, call, fails } = connect();

const pages = {
  '/first': '<title>First</title><h1>First page</h1><p>alpha words</p>',
  '/script':
    '<p id="out">static text</p><p id="late">not yet</p><script>document.getElementById("out").textContent = ' +
    '"written by script"; setTimeout(() => { document.getElementById("late").textContent = "after delay"; }, 300);' +
    '</script>',
  '/outline': '<h1>Chapter one</h1><h2>Section one</h2><h3>Detail one</h3><h1>Chapter two</h1>',
  '/media':
    '<style>@media screen { .print { display: none } } @media print { .screen { display: none } }' +
    'body { background: #ff0000 }</style><p class="print">print words</p><p class="screen">screen words</p>' +
    '<img src="/dot.png" width="40" height="40"><p>alpha</p>',
  '/links': '<p><a href="http://example.invalid/away">away link</a> <a href="#below">near link</a></p><p id="below">below</p>',
  '/sizes': '<p style="font-size: 4px">tiny</p><p>alpha</p><img src="/big.png" style="width: 96px; height: 96px">',
  '/photo': '<img src="/photo.jpg" style="width: 200px; height: 200px">',
  '/slow': '<p>before loop</p><script>for (;;) {}</script><p>after loop</p>',
};

/** A PNG of `size` x `size` pixels of noise, which no coding shrinks much. */
function noisePng(size) {
  const zlib = require('node:zlib');
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32(Buffer.concat([Buffer.from(type, 'latin1'), body])) >>> 0, 0);
    return Buffer.concat([head, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc(size * (1 + 3 * size));
  let seed = 7;
  for (let i = 0; i < rows.length; i++) rows[i] = i % (1 + 3 * size) === 0 ? 0 : (seed = (seed * 1103515245 + 12345) & 0x7fffffff) >> 16;
  return Buffer.concat([Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'), chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}
const bigPng = noisePng(400);

// A green pixel.
const dotPng = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGNgaPgPAAMDAYDfY0ZmAAAAAElFTkSuQmCC';

/** A server of the test pages: /secret needs user "reader" with "opensesame", /cookie sets one, /echo shows them. */
function startServer() {
  const server = http.createServer((request, response) => {
    const html = (status, body, headers = {}) => {
      response.writeHead(status, { 'Content-Type': 'text/html; charset=utf-8', ...headers });
      response.end(`<!doctype html><html><body>${body}</body></html>`);
    };
    if (pages[request.url]) return html(200, pages[request.url]);
    if (request.url === '/secret') {
      const expected = `Basic ${Buffer.from('reader:opensesame').toString('base64')}`;
      if (request.headers.authorization === expected) return html(200, '<p>secret content</p>');
      return html(401, '<p>who are you</p>', { 'WWW-Authenticate': 'Basic realm="test"' });
    }
    if (request.url === '/cookie') return html(200, '<p>cookie given</p>', { 'Set-Cookie': 'flavour=oat; Path=/; Max-Age=3600' });
    if (request.url === '/photo.jpg') {
      response.writeHead(200, { 'Content-Type': 'image/jpeg' });
      return response.end(photoJpeg);
    }
    if (request.url === '/big.png') {
      response.writeHead(200, { 'Content-Type': 'image/png' });
      return response.end(bigPng);
    }
    if (request.url === '/dot.png') {
      response.writeHead(200, { 'Content-Type': 'image/png' });
      return response.end(Buffer.from(dotPng, 'base64'));
    }
    if (request.url === '/latin') {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      return response.end(Buffer.from('<p>caf\xe9 cr\xe8me</p>', 'latin1'));
    }
    if (request.url === '/echo') return html(200, `<p>cookies: ${request.headers.cookie || 'none'}</p>`);
    return html(404, '<p>nothing here</p>');
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/** A forwarding HTTP proxy for user "via" with "relay" that counts the requests it carried. */
function startProxy() {
  const proxy = http.createServer((request, response) => {
    if (request.headers['proxy-authorization'] !== `Basic ${Buffer.from('via:relay').toString('base64')}`) {
      response.writeHead(407, { 'Proxy-Authenticate': 'Basic realm="proxy"' });
      return response.end();
    }
    proxy.carried.push(request.url);
    const target = new URL(request.url);
    const upstream = http.request(
      { host: target.hostname, port: target.port, path: target.pathname + target.search, method: request.method, headers: request.headers },
      (answer) => {
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
      },
    );
    upstream.on('error', () => response.end());
    request.pipe(upstream);
  });
  proxy.carried = [];
  return new Promise((resolve) => proxy.listen(0, '127.0.0.1', () => resolve(proxy)));
}

let server;
let base;
let photoJpeg;
test.before(async () => {
  // A JPEG of noise at quality 95, drawn and coded by the module from a page that shows the noise PNG.
  const doc = await call('pdfDocCreate', {});
  const page = await call('PDFDoc.pageCreate', { doc, media_box: { x1: 0, y1: 0, x2: 200, y2: 200, mp_rect: '0' } });
  const img = await call('imageCreateFromMemory2', { doc, buf: Uint8Array.from(bigPng).buffer, encoder_hints: '0' });
  const b = await call('elementBuilderCreate', {});
  const w = await call('elementWriterCreate', {});
  await call('ElementWriter.beginOnPage', { w, page, placement: 1, page_coord_sys: false, compress: true, resources: '0' });
  await call('ElementWriter.writeElement', { w, element: await call('ElementBuilder.createImageScaled', { b, img, x: 0, y: 0, hscale: 200, vscale: 200 }) });
  await call('ElementWriter.end', { w });
  const set = await call('objSetCreate', {});
  const params = await call('ObjSet.createDict', { set });
  await call('Obj.putNumber', { o: params, key: 'Quality', value: 95 });
  const d = await call('pdfDrawCreate', { dpi: 144 });
  photoJpeg = Buffer.from(await call('PDFDraw.exportBuffer', { d, page, format: 'JPEG', encoder_params: params }));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  server = await startServer();
  base = `http://127.0.0.1:${server.address().port}`;
});
test.after(() => {
  server.close();
  addon.shutdown();
});

const run = (program, ...args) => {
  const result = spawnSync(program, args, { encoding: 'utf8' });
  assert.equal(result.status, 0, `${program} ${args.join(' ')}: ${result.stderr}`);
  return result.stdout;
};
const textOf = (file, page) => run('pdftotext', '-f', `${page}`, '-l', `${page}`, '-layout', file, '-').replace(/\s+/g, ' ').trim();
const pageCount = (file) => Number(/Pages:\s+(\d+)/.exec(run('pdfinfo', file))[1]);
const pageSize = (file, page) => {
  const [, w, h] = /Page\s+\d+ size:\s+([\d.]+) x ([\d.]+)/.exec(run('pdfinfo', '-f', `${page}`, '-l', `${page}`, file));
  return [Number(w), Number(h)];
};
/** The objects of a file by "obj:N G R", from qpdf's JSON. */
const objectsOf = (file) => JSON.parse(run('qpdf', '--json', '--json-key=qpdf', file)).qpdf[1];
/** The boxes {word, xMin, yMin} of the words on page 1, from pdftotext -bbox. */
const wordBoxes = (file) =>
  [...run('pdftotext', '-bbox', '-f', '1', '-l', '1', file, '-').matchAll(/xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</g)].map(
    ([, x, y, word]) => ({ word, xMin: Number(x), yMin: Number(y) }),
  );

/** A web page settings handle with the setters given as {method: value} (value key from the command). */
async function pageSettings(values) {
  const settings = await call('HTML2PDF.webPageSettingsCreate', {});
  for (const [method, data] of Object.entries(values)) await call(`HTML2PDF.WebPageSettings.${method}`, { settings, ...data });
  return settings;
}

/** Converts with a new converter that `prepare` fills; gives {ok, log, code, file}. */
async function convert(prepare) {
  const html2pdf = await call('htmL2PDFCreate', {});
  await prepare(html2pdf);
  const doc = await call('pdfDocCreate', {});
  const ok = await call('HTML2PDF.convert', { html2pdf, doc });
  const log = await call('HTML2PDF.getLog', { html2pdf });
  const code = await call('HTML2PDF.getHttpErrorCode', { html2pdf });
  let file = null;
  if (ok) {
    file = tempPath(`html-${Math.random().toString(36).slice(2)}.pdf`);
    await call('PDFDoc.save', { doc, path: file, flags: 0 });
  }
  await call('HTML2PDF.destroy', { auto_dealloc_obj: html2pdf });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  return { ok, log, code, file };
}

test('Chromium is there and starts', async () => {
  assert.equal(await call('htmL2PDFIsModuleAvailable', {}), true, 'Chromium does not start: install the Debian package chromium');
});

test('sources in order, each from a new page, on the paper, margins, header and footer asked for', async () => {
  const { ok, log, file } = await convert(async (html2pdf) => {
    await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/first` });
    await call('HTML2PDF.insertFromHtmlString', { html2pdf, html: '<p>text given as HTML</p>' });
    await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/script` });
    await call('HTML2PDF.setPaperSize2', { html2pdf, width: '5in', height: '101.6mm' });
    await call('HTML2PDF.setMargins', { html2pdf, top: '0.75in', bottom: '0.75in', left: '2in', right: '12mm' });
    await call('HTML2PDF.setHeader', { html2pdf, header: 'Head of [title]' });
    await call('HTML2PDF.setFooter', { html2pdf, footer: 'Page [page] of [topage]' });
  });
  assert.ok(ok, log);
  assert.equal(pageCount(file), 3);
  for (const page of [1, 2, 3]) {
    const [w, h] = pageSize(file, page);
    assert.ok(Math.abs(w - 360) < 1 && Math.abs(h - 288) < 1, `page ${page} is ${w} x ${h}`);
  }
  assert.match(textOf(file, 1), /Head of First.*First page alpha words.*Page 1 of 1/);
  assert.match(textOf(file, 2), /text given as HTML/);
  assert.match(textOf(file, 3), /written by script/);
  // The body text starts at the left margin of 2in (144pt), plus the page's own 8px body margin.
  const alpha = wordBoxes(file).find((box) => box.word === 'alpha');
  assert.ok(alpha.xMin >= 144 && alpha.xMin < 160, `alpha starts at ${alpha.xMin}`);
});

test('paper by enumeration, turned to landscape', async () => {
  const { ok, log, file } = await convert(async (html2pdf) => {
    await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/first` });
    await call('HTML2PDF.setPaperSize', { html2pdf, size: 28 }); // Letter
    await call('HTML2PDF.setLandscape', { html2pdf, enable: true });
  });
  assert.ok(ok, log);
  const [w, h] = pageSize(file, 1);
  assert.ok(Math.abs(w - 792) < 1 && Math.abs(h - 612) < 1, `${w} x ${h}`);
});

test('scripts run, wait for their delay, or stay off', async () => {
  const withScripts = await pageSettings({ setJavaScriptDelay: { msec: 1500 } });
  const without = await pageSettings({ setAllowJavaScript: { enable: false } });
  const { ok, log, file } = await convert(async (html2pdf) => {
    await call('HTML2PDF.insertFromUrl2', { html2pdf, url: `${base}/script`, settings: withScripts });
    await call('HTML2PDF.insertFromUrl2', { html2pdf, url: `${base}/script`, settings: without });
  });
  assert.ok(ok, log);
  assert.match(textOf(file, 1), /written by script after delay/);
  assert.match(textOf(file, 2), /static text not yet/);
});

test('media type, backgrounds, images and zoom act on the printed page', async () => {
  /** The colour of a point in the page's empty lower part, drawn by poppler; the served images; the width of "alpha". */
  const look = (file) => {
    const ppm = spawnSync('pdftoppm', ['-r', '10', '-x', '40', '-y', '100', '-W', '1', '-H', '1', file]).stdout;
    // Only the served pixel counts: a refused image may still show Chromium's own picture of a broken one.
    const images = run('pdfimages', '-list', file)
      .split('\n')
      .filter((line) => /^\s*\d+\s+\d+\s+image\s+1\s+1\s/.test(line)).length;
    const alpha = [...run('pdftotext', '-bbox', file, '-').matchAll(/xMin="([\d.]+)"[^>]*xMax="([\d.]+)"[^>]*>alpha</g)][0];
    return { corner: [...ppm.subarray(ppm.length - 3)], images, alphaWidth: Number(alpha[2]) - Number(alpha[1]) };
  };
  const base1 = await convert((html2pdf) => call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/media` }));
  assert.match(textOf(base1.file, 1), /print words/);
  assert.doesNotMatch(textOf(base1.file, 1), /screen words/);
  const plain = look(base1.file);
  assert.deepEqual(plain.corner, [255, 0, 0]);
  assert.equal(plain.images, 1);

  const cases = [
    [{ setPrintMediaType: { print: false } }, (file) => assert.match(textOf(file, 1), /screen words/)],
    [{ setPrintBackground: { background: false } }, (file) => assert.deepEqual(look(file).corner, [255, 255, 255])],
    [{ setLoadImages: { load: false } }, (file) => assert.equal(look(file).images, 0)],
    [{ setZoom: { zoom: 2 } }, (file) => assert.ok(Math.abs(look(file).alphaWidth / plain.alphaWidth - 2) < 0.1)],
  ];
  for (const [values, check] of cases) {
    const settings = await pageSettings(values);
    const { ok, log, file } = await convert((html2pdf) => call('HTML2PDF.insertFromUrl2', { html2pdf, url: `${base}/media`, settings }));
    assert.ok(ok, log);
    check(file);
  }
});

test('resolution, compression, image resolution and quality, and the minimum font size act on the file', async () => {
  const measure = (file) => {
    const boxes = run('pdftotext', '-bbox', file, '-');
    const word = (w) => {
      const [, x1, y1, x2, y2] = boxes.match(new RegExp(`xMin="([\\d.]+)" yMin="([\\d.]+)" xMax="([\\d.]+)" yMax="([\\d.]+)">${w}<`));
      return { width: x2 - x1, height: y2 - y1 };
    };
    const image = run('pdfimages', '-list', file).split('\n').find((line) => /^\s*1\s+\d+\s+image/.test(line)).trim().split(/\s+/);
    const streams = Object.values(objectsOf(file)).filter((o) => o.stream);
    return { alpha: word('alpha'), tiny: word('tiny'), imageWidth: Number(image[3]),
      flate: streams.filter((o) => /FlateDecode/.test(JSON.stringify(o.stream.dict['/Filter'] ?? ''))).length };
  };
  const print = async (output, values = {}) => {
    const settings = await pageSettings(values);
    const { ok, log, file } = await convert(async (html2pdf) => {
      for (const [method, data] of Object.entries(output)) await call(`HTML2PDF.${method}`, { html2pdf, ...data });
      await call('HTML2PDF.insertFromUrl2', { html2pdf, url: `${base}/sizes`, settings });
    });
    assert.ok(ok, log);
    return measure(file);
  };
  const plain = await print({});
  assert.equal(plain.imageWidth, 400);
  assert.ok(plain.flate > 0);
  const dense = await print({ setDPI: { dpi: 192 } });
  assert.ok(Math.abs(dense.alpha.width / plain.alpha.width - 0.5) < 0.05, 'twice the pixels to the inch, half the size');
  assert.equal((await print({ setPDFCompression: { enable: false } })).flate, 0, 'no stream is compressed');
  assert.ok(Math.abs((await print({ setImageDPI: { dpi: 72 } })).imageWidth - 72) <= 1, 'an inch of image at 72 pixels');
  const larger = await print({}, { setMinimumFontSize: { size: 12 } });
  assert.ok(larger.tiny.height > plain.tiny.height * 2, `4 px text set at 12 px: ${larger.tiny.height} against ${plain.tiny.height}`);
  assert.ok(Math.abs(larger.alpha.height - plain.alpha.height) < 0.01, 'larger text stays as it was');
  // JPEG images coded again at the quality asked.
  const photo = async (output) => {
    const { ok, log, file } = await convert(async (html2pdf) => {
      for (const [method, data] of Object.entries(output)) await call(`HTML2PDF.${method}`, { html2pdf, ...data });
      await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/photo` });
    });
    assert.ok(ok, log);
    const row = run('pdfimages', '-list', file).split('\n').find((line) => /^\s*1\s+\d+\s+image/.test(line)).trim().split(/\s+/);
    return { enc: row[8], bytes: Number.parseFloat(row[14]) * (row[14].endsWith('K') ? 1024 : row[14].endsWith('M') ? 1 << 20 : 1) };
  };
  const sharp = await photo({});
  const rough = await photo({ setImageQuality: { quality: 10 } });
  assert.deepEqual([sharp.enc, rough.enc], ['jpeg', 'jpeg']);
  assert.ok(rough.bytes < sharp.bytes / 2, `quality 10 takes less room: ${rough.bytes} against ${sharp.bytes}`);
  const scriptless = await print({}, { setMinimumFontSize: { size: 12 }, setAllowJavaScript: { enable: false } });
  assert.ok(Math.abs(scriptless.tiny.height - larger.tiny.height) < 0.01, 'the page\'s scripts being off changes nothing');
});

test('settings that Chromium cannot honour are refused; slow scripts are stopped and the page printed', async () => {
  const settings = await call('HTML2PDF.webPageSettingsCreate', {});
  for (const [setter, data, message] of [
    ['setSmartShrinking', { enable: false }, /always shrinks/],
    ['setAllowPlugins', { enable: true }, /no plug-ins/],
    ['setProduceForms', { forms: true }, /cannot produce PDF forms/],
  ]) {
    assert.match((await fails(`HTML2PDF.WebPageSettings.${setter}`, { settings, ...data })).message, message);
  }
  await call('HTML2PDF.WebPageSettings.setSmartShrinking', { settings, enable: true });
  await call('HTML2PDF.WebPageSettings.setAllowPlugins', { settings, enable: false });
  await call('HTML2PDF.WebPageSettings.setProduceForms', { settings, forms: false });
  const html2pdf = await call('htmL2PDFCreate', {});
  await fails('HTML2PDF.setDPI', { html2pdf, dpi: 20 }, 'The resolution runs from 48 to 960 dots per inch, or 0');
  await call('HTML2PDF.destroy', { auto_dealloc_obj: html2pdf });
  const { ok, log, file } = await convert((h) => call('HTML2PDF.insertFromUrl2', { html2pdf: h, url: `${base}/slow`, settings }));
  assert.ok(ok, log);
  assert.match(log, /Stopped a slow script/);
  assert.match(textOf(file, 1), /before loop/);
});

test('credentials reach the page that asks for them; without them the status is 401', async () => {
  const settings = await pageSettings({ setUsername: { username: 'reader' }, setPassword: { password: 'opensesame' } });
  const granted = await convert((html2pdf) => call('HTML2PDF.insertFromUrl2', { html2pdf, url: `${base}/secret`, settings }));
  assert.ok(granted.ok, granted.log);
  assert.equal(granted.code, 0);
  assert.match(textOf(granted.file, 1), /secret content/);

  const wrong = await pageSettings({ setUsername: { username: 'reader' }, setPassword: { password: 'guess' } });
  const refused = await convert((html2pdf) => call('HTML2PDF.insertFromUrl2', { html2pdf, url: `${base}/secret`, settings: wrong }));
  assert.equal(refused.ok, false);
  assert.equal(refused.code, 401);
});

test('a 404 is the status and stops the conversion, unless the page is to be skipped or printed', async () => {
  const stopped = await convert(async (html2pdf) => {
    await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/first` });
    await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/missing` });
  });
  assert.equal(stopped.ok, false);
  assert.equal(stopped.code, 404);
  assert.match(stopped.log, /HTTP status 404/);

  for (const [val, count] of [[1, 1], [2, 2]]) {
    const settings = await pageSettings({ setLoadErrorHandling: { val } });
    const result = await convert(async (html2pdf) => {
      await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/first` });
      await call('HTML2PDF.insertFromUrl2', { html2pdf, url: `${base}/missing`, settings });
    });
    assert.ok(result.ok, result.log);
    assert.equal(result.code, 404);
    assert.equal(pageCount(result.file), count);
  }
});

test('the cookie jar keeps what a page set and sends it with the next conversion', async () => {
  const jar = tempPath('cookies.txt');
  const first = await convert(async (html2pdf) => {
    await call('HTML2PDF.setCookieJar', { html2pdf, path: jar });
    await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/cookie` });
  });
  assert.ok(first.ok, first.log);
  assert.match(fs.readFileSync(jar, 'utf8'), /127\.0\.0\.1\t\w+\t\/\t\w+\t\d+\tflavour\toat/);
  const second = await convert(async (html2pdf) => {
    await call('HTML2PDF.setCookieJar', { html2pdf, path: jar });
    await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/echo` });
  });
  assert.match(textOf(second.file, 1), /cookies: flavour=oat/);
});

test('a proxy carries the requests, loopback ones too, with its credentials', async () => {
  const proxyServer = await startProxy();
  try {
    const proxy = await call('HTML2PDF.proxyCreate', {});
    await call('HTML2PDF.Proxy.setType', { proxy, type: 1 });
    await call('HTML2PDF.Proxy.setHost', { proxy, host: '127.0.0.1' });
    await call('HTML2PDF.Proxy.setPort', { proxy, port: proxyServer.address().port });
    await call('HTML2PDF.Proxy.setUsername', { proxy, username: 'via' });
    await call('HTML2PDF.Proxy.setPassword', { proxy, password: 'relay' });
    const settings = await pageSettings({ setProxy: { proxy } });
    await call('HTML2PDF.Proxy.destroy', { auto_dealloc_obj: proxy });
    const result = await convert((html2pdf) => call('HTML2PDF.insertFromUrl2', { html2pdf, url: `${base}/first`, settings }));
    assert.ok(result.ok, result.log);
    assert.match(textOf(result.file, 1), /First page/);
    assert.ok(proxyServer.carried.includes(`${base}/first`), `the proxy carried ${proxyServer.carried}`);
  } finally {
    proxyServer.close();
  }
});

test('local files are read, or refused when blocked', async () => {
  const page = tempPath('local.html');
  fs.writeFileSync(page, '<p>from a local file</p>');
  const open = await convert((html2pdf) => call('HTML2PDF.insertFromUrl', { html2pdf, url: `file://${page}` }));
  assert.ok(open.ok, open.log);
  assert.match(textOf(open.file, 1), /from a local file/);

  const settings = await pageSettings({ setBlockLocalFileAccess: { block: true } });
  const blocked = await convert((html2pdf) => call('HTML2PDF.insertFromUrl2', { html2pdf, url: `file://${page}`, settings }));
  assert.equal(blocked.ok, false);
});

test('a user style sheet applies over the page', async () => {
  const sheet = tempPath('user.css');
  fs.writeFileSync(sheet, 'h1 { display: none; }');
  const settings = await pageSettings({ setUserStyleSheet: { url: sheet } });
  const { ok, log, file } = await convert((html2pdf) => call('HTML2PDF.insertFromUrl2', { html2pdf, url: `${base}/first`, settings }));
  assert.ok(ok, log);
  assert.doesNotMatch(textOf(file, 1), /First page/);
  assert.match(textOf(file, 1), /alpha words/);
});

test('the outline follows the headings down to the depth asked for, and leaves out sources kept from it', async () => {
  const outside = await pageSettings({ setIncludeInOutline: { include: false } });
  const { ok, log, file } = await convert(async (html2pdf) => {
    await call('HTML2PDF.setOutline', { html2pdf, enable: true, depth: 2 });
    await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/outline` });
    await call('HTML2PDF.insertFromUrl2', { html2pdf, url: `${base}/first`, settings: outside });
  });
  assert.ok(ok, log);
  const outline = run('mutool', 'show', file, 'outline');
  const titles = [...outline.matchAll(/^([|\t+-]*)\s*"([^"]*)"/gm)].map(([, indent, title]) => `${(indent.match(/\t/g) || []).length}:${title}`);
  assert.deepEqual(titles, ['1:Chapter one', '2:Section one', '1:Chapter two']);
});

test('a table of contents lists the headings with their pages and links to them; the outline dumps as XML', async () => {
  const tocSettings = await call('HTML2PDF.tocSettingsCreate', {});
  await call('HTML2PDF.TOCSettings.setCaptionText', { settings: tocSettings, caption: 'Contents here' });
  const dump = tempPath('outline.xml');
  const html2pdf = await call('htmL2PDFCreate', {});
  await call('HTML2PDF.insertTOC2', { html2pdf, settings: tocSettings });
  await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/first` });
  await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/outline` });
  const doc = await call('pdfDocCreate', {});
  assert.equal(await call('HTML2PDF.convert', { html2pdf, doc }), true, await call('HTML2PDF.getLog', { html2pdf }));
  await call('HTML2PDF.dumpOutline', { html2pdf, xml_file: dump });
  const file = tempPath('toc.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  assert.equal(pageCount(file), 3);
  assert.match(textOf(file, 1), /Contents here First page 2 Chapter one 3 Section one 3 Detail one 3 Chapter two 3/);
  // Each entry's link leads to its heading's page.
  const objects = objectsOf(file);
  const pageObjects = JSON.parse(run('qpdf', '--json', '--json-key=pages', file)).pages.map((page) => page.object);
  const annots = objects[`obj:${pageObjects[0]}`].value['/Annots'];
  const targets = annots.map((ref) => pageObjects.indexOf(objects[`obj:${ref}`].value['/Dest'][0]) + 1);
  assert.deepEqual(targets, [2, 3, 3, 3, 3]);
  const xml = fs.readFileSync(dump, 'utf8');
  assert.match(xml, /<item title="Chapter one" page="3"[^>]*>\s*<item title="Section one" page="3"/);
  await call('HTML2PDF.destroy', { auto_dealloc_obj: html2pdf });
});

test('links stay links unless the settings take them away', async () => {
  const linkTargets = (file) => {
    const first = JSON.parse(run('qpdf', '--json', '--json-key=pages', file)).pages[0].object;
    return (objectsOf(file)[`obj:${first}`].value['/Annots'] || []).length;
  };
  const kept = await convert((html2pdf) => call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/links` }));
  assert.equal(linkTargets(kept.file), 2);
  for (const [setter, left] of [['setExternalLinks', 1], ['setInternalLinks', 1]]) {
    const settings = await pageSettings({ [setter]: { convert: false } });
    const result = await convert((html2pdf) => call('HTML2PDF.insertFromUrl2', { html2pdf, url: `${base}/links`, settings }));
    assert.equal(linkTargets(result.file), left, setter);
  }
});

test('a page that names no character set is read in the default encoding', async () => {
  const settings = await pageSettings({ setDefaultEncoding: { encoding: 'windows-1252' } });
  const { ok, log, file } = await convert((html2pdf) => call('HTML2PDF.insertFromUrl2', { html2pdf, url: `${base}/latin`, settings }));
  assert.ok(ok, log);
  assert.match(textOf(file, 1), /café crème/);
  await fails('HTML2PDF.WebPageSettings.setDefaultEncoding', { settings, encoding: 'utf-8\r\nX-Evil: 1' }, 'is not the name of a character set');
});

test('an XSL style sheet makes the table of contents from the outline', async () => {
  const xsl = tempPath('toc.xsl');
  fs.writeFileSync(
    xsl,
    '<?xml version="1.0"?><xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">' +
      '<xsl:template match="/"><html><body><p>Listed:</p><xsl:for-each select="//item">' +
      '<p><a href="{@link}">Entry <xsl:value-of select="@title"/> on <xsl:value-of select="@page"/></a></p>' +
      '</xsl:for-each></body></html></xsl:template></xsl:stylesheet>',
  );
  const settings = await call('HTML2PDF.tocSettingsCreate', {});
  await call('HTML2PDF.TOCSettings.setXsl', { settings, style_sheet: xsl });
  const { ok, log, file } = await convert(async (html2pdf) => {
    await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/outline` });
    await call('HTML2PDF.insertTOC2', { html2pdf, settings });
  });
  assert.ok(ok, log);
  assert.equal(pageCount(file), 2);
  assert.match(textOf(file, 2), /Listed: Entry Chapter one on 1 Entry Section one on 1 Entry Detail one on 1 Entry Chapter two on 1/);
});

test('console messages of the page go into the log when asked for', async () => {
  const settings = await pageSettings({ setDebugJavaScriptOutput: { forward: true } });
  const { ok, log } = await convert((html2pdf) =>
    call('HTML2PDF.insertFromHtmlString2', { html2pdf, html: '<script>console.log("hello", 42)</script>', settings }),
  );
  assert.ok(ok, log);
  assert.match(log, /console\.log: hello 42/);
});

test('quiet keeps the log to what went wrong', async () => {
  const { ok, log } = await convert(async (html2pdf) => {
    await call('HTML2PDF.setQuiet', { html2pdf, quiet: true });
    await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/first` });
  });
  assert.ok(ok);
  assert.equal(log, '');
});

test('the static conversion prints one page with its settings', async () => {
  const doc = await call('pdfDocCreate', {});
  const settings = await pageSettings({ setAllowJavaScript: { enable: false } });
  assert.equal(await call('htmL2PDFStaticConvert2', { doc, url: `${base}/script`, settings }), true);
  const file = tempPath('static.pdf');
  await call('PDFDoc.save', { doc, path: file, flags: 0 });
  assert.match(textOf(file, 1), /static text/);
  assert.equal(await call('htmL2PDFStaticConvert', { doc, url: `${base}/missing` }), false);
});

test('bad settings are refused and change nothing', async () => {
  const html2pdf = await call('htmL2PDFCreate', {});
  for (const [action, data, message] of [
    ['HTML2PDF.setPaperSize2', { width: '5 furlongs', height: '4in' }, 'The width "5 furlongs" is not a length'],
    ['HTML2PDF.setPaperSize', { size: 99 }, 'Unknown paper size 99'],
    ['HTML2PDF.setMargins', { top: '1in', bottom: '1in', left: '-2mm', right: '1in' }, 'The left margin "-2mm" is not a length'],
    ['HTML2PDF.insertFromUrl', { url: '' }, 'The address "url" is empty'],
  ])
    await fails(action, { html2pdf, ...data }, message);
  const settings = await call('HTML2PDF.webPageSettingsCreate', {});
  await fails('HTML2PDF.WebPageSettings.setZoom', { settings, zoom: 7 }, 'The zoom runs from 0.1 to 2');
  await fails('HTML2PDF.WebPageSettings.setLoadErrorHandling', { settings, val: 9 }, 'Unknown load error handling 9');
  const proxy = await call('HTML2PDF.proxyCreate', {});
  await fails('HTML2PDF.Proxy.setPort', { proxy, port: 70000 }, 'The port runs from 0 to 65535');
  await fails('HTML2PDF.convert', { html2pdf, doc: await call('pdfDocCreate', {}) }, 'The converter has no sources');
});

test('a missing Chromium is an error that names the package', async () => {
  try {
    await call('htmL2PDFSetModulePath', { path: tempPath('no-such-browser') });
    assert.equal(await call('htmL2PDFIsModuleAvailable', {}), false);
    const html2pdf = await call('htmL2PDFCreate', {});
    await call('HTML2PDF.insertFromUrl', { html2pdf, url: `${base}/first` });
    const error = await fails('HTML2PDF.convert', { html2pdf, doc: await call('pdfDocCreate', {}) });
    assert.match(error.message, /Debian package "chromium"/);
  } finally {
    await call('htmL2PDFSetModulePath', { path: '' });
  }
  assert.equal(await call('htmL2PDFIsModuleAvailable', {}), true);
});
