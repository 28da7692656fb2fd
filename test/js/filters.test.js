// Filters, readers, writers and the stream buffer commands through postMessage, with the encoded bytes checked
// by readers of their own: Node's zlib for Flate, qpdf for a PDF stream's chain of filters.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const text = 'A stream of bytes, a stream of bytes, a stream of bytes.';
const bufferOf = (value) => new Uint8Array(Buffer.from(value)).buffer;
const bytesOf = (arrayBuffer) => Buffer.from(new Uint8Array(arrayBuffer));

const memory = (value) => call('filterCreateFromMemory', { buf: bufferOf(value) });
async function readAll(filter) {
  const reader = await call('filterReaderCreate', { filter });
  const bytes = bytesOf(await call('FilterReader.readAllIntoBuffer', { reader }));
  await call('FilterReader.destroy', { auto_dealloc_obj: reader });
  return bytes;
}

test('an encoder read over an input gives bytes that zlib inflates', async () => {
  const flate = await call('Filter.createFlateEncode', { input_filter: await memory(text), compression_level: 9 });
  const encoded = await readAll(flate);
  assert.equal(zlib.inflateSync(encoded).toString(), text);
  assert.equal(await call('Filter.getName', { filter: flate }), 'FlateEncode');
  assert.equal(await call('Filter.getDecodeName', { filter: flate }), 'FlateDecode');
  await call('Filter.destroy', { auto_dealloc_obj: flate });
});

test('"Filter.createFlateEncode" with input "0" encodes what is written through it', async () => {
  const flate = await call('Filter.createFlateEncode', { input_filter: '0', compression_level: -1 });
  assert.equal(await call('Filter.isInputFilter', { filter: flate }), false);
  const sink = await call('filterCreateMemoryFilter', { buf_sz: 0 });
  await call('Filter.attachFilter', { filter: flate, no_own_attach_filter: sink });
  const writer = await call('filterWriterCreate', { filter: flate });
  assert.equal(await call('FilterWriter.writeBuffer', { writer, buf: bufferOf(text) }), text.length);
  await call('FilterWriter.flushAll', { writer });
  assert.equal(await call('Filter.releaseAttachedFilter', { filter: flate }), sink);
  await call('Filter.memoryFilterSetAsInputFilter', { filter: sink });
  assert.equal(zlib.inflateSync(await readAll(sink)).toString(), text);
  await call('FilterWriter.destroy', { auto_dealloc_obj: writer });
  for (const filter of [flate, sink]) await call('Filter.destroy', { auto_dealloc_obj: filter });
});

test('a chain of ASCII85 over Flate reads as a PDF stream that qpdf decodes', async () => {
  const flate = await call('Filter.createFlateEncode', { input_filter: await memory(text), compression_level: 6 });
  const a85 = await call('Filter.createASCII85Encode', { no_own_input_filter: flate, line_width: 30, buf_sz: 64 });
  const encoded = await readAll(a85);
  assert.ok(encoded.toString('latin1').split('\n').every((line) => line.length <= 30));
  const stream = `<< /Length ${encoded.length} /Filter [/ASCII85Decode /FlateDecode] >>\nstream\n`;
  const objects = ['<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [] /Count 0 >>'];
  let pdf = '%PDF-1.7\n';
  const offsets = [];
  for (const [i, body] of objects.entries()) {
    offsets.push(pdf.length);
    pdf += `${i + 1} 0 obj\n${body}\nendobj\n`;
  }
  offsets.push(pdf.length);
  pdf += `3 0 obj\n${stream}${encoded.toString('latin1')}\nendstream\nendobj\n`;
  const xref = pdf.length;
  pdf += `xref\n0 4\n0000000000 65535 f \n${offsets.map((o) => `${String(o).padStart(10, '0')} 00000 n \n`).join('')}`;
  pdf += `trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'filters-')), 'chain.pdf');
  fs.writeFileSync(file, pdf, 'latin1');
  const shown = spawnSync('qpdf', ['--show-object=3', '--filtered-stream-data', file], { encoding: 'latin1' });
  assert.equal(shown.status, 0, shown.stderr);
  assert.equal(shown.stdout, text);
  fs.rmSync(path.dirname(file), { recursive: true });
  await call('Filter.destroy', { auto_dealloc_obj: a85 });
});

test('"FilterReader.read" gives at most buf_size bytes, fewer at the end, and refuses a negative size', async () => {
  const source = await memory('0123456789');
  const reader = await call('filterReaderCreate', { filter: source });
  assert.equal(bytesOf(await call('FilterReader.read', { reader, buf_size: 4 })).toString(), '0123');
  assert.equal((await call('FilterReader.read', { reader })).byteLength, 0, 'a missing size reads nothing');
  assert.equal(await call('FilterReader.tell', { reader }), 4);
  assert.equal(bytesOf(await call('FilterReader.read', { reader, buf_size: 100 })).toString(), '456789');
  assert.equal((await call('FilterReader.read', { reader, buf_size: 100 })).byteLength, 0);
  assert.equal(await call('FilterReader.get', { reader }), -1);
  assert.equal(await call('FilterReader.count', { reader }), 10);
  assert.match((await fails('FilterReader.read', { reader, buf_size: -1 })).message, /must not be negative/);
  assert.match((await fails('FilterReader.read', { reader, buf_size: 2 ** 31 })).message, /must not be negative/);
  await call('FilterReader.seek', { reader, offset: 2.7, origin: 0 });
  assert.equal(await call('FilterReader.peek', { reader }), '2'.charCodeAt(0));
  assert.match((await fails('FilterReader.seek', { reader, offset: 0, origin: 7 })).message, /Unknown seek origin 7/);
  assert.equal(await call('FilterReader.getAttachedFilter', { reader }), source);
  await call('FilterReader.destroy', { auto_dealloc_obj: reader });
  await call('Filter.destroy', { auto_dealloc_obj: source });
});

test('"filterCreateFromMemory" keeps its own copy of the bytes', async () => {
  const buf = bufferOf('abc');
  const first = await memory('abc');
  const second = await call('filterCreateFromMemory', { buf });
  new Uint8Array(buf)[0] = 'z'.charCodeAt(0);
  assert.notEqual(first, second);
  assert.equal((await readAll(second)).toString(), 'abc');
  const empty = await call('filterCreateFromMemory', { buf: new ArrayBuffer(0) });
  assert.equal(await call('Filter.size', { filter: empty }), 0);
  assert.equal((await readAll(empty)).length, 0);
  for (const filter of [first, second, empty]) await call('Filter.destroy', { auto_dealloc_obj: filter });
  assert.match((await fails('filterCreateFromMemory', { buf: 'abc' })).message, /must be an ArrayBuffer/);
});

test('filters seek, count, consume and stop at a stream length', async () => {
  const filter = await memory('0123456789');
  assert.equal(await call('Filter.canSeek', { filter }), true);
  await call('Filter.seek', { filter, offset: -3, origin: 2 });
  assert.equal(await call('Filter.tell', { filter }), 7);
  await call('Filter.seek', { filter, offset: 1, origin: 0 });
  await call('Filter.consume', { filter, num_bytes: 2 });
  assert.equal(await call('Filter.setCount', { filter, new_count: 100 }), 12, 'ten bytes written and two consumed');
  await call('Filter.setStreamLength', { filter, bytes: 6 });
  assert.equal((await readAll(filter)).toString(), '345');
  assert.equal(await call('Filter.count', { filter }), 103);
  assert.match((await fails('Filter.seek', { filter, offset: 11, origin: 0 })).message, /past the stream length/);
  await call('Filter.memoryFilterReset', { filter });
  assert.equal(await call('Filter.isInputFilter', { filter }), false);
  await call('Filter.destroy', { auto_dealloc_obj: filter });
});

test('writers put numbers most significant byte first, strings and lines', async () => {
  const sink = await call('filterCreateMemoryFilter', { buf_sz: 16, is_input: false });
  const writer = await call('filterWriterCreate', { filter: sink });
  const writes = [
    ['FilterWriter.writeUChar', { ch: 65.9 }, [65]],
    ['FilterWriter.writeInt16', { num: -1 }, [0xff, 0xff]],
    ['FilterWriter.writeUInt16', { num: 65535 }, [0xff, 0xff]],
    ['FilterWriter.writeInt32', { num: 258 }, [0, 0, 1, 2]],
    ['FilterWriter.writeUInt32', { num: 2 ** 32 - 1 }, [0xff, 0xff, 0xff, 0xff]],
    ['FilterWriter.writeInt64', { num: -2 }, [0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe]],
    ['FilterWriter.writeUInt64', { num: 2 ** 63 }, [0x80, 0, 0, 0, 0, 0, 0, 0]],
    ['FilterWriter.writeString', { str: 'é' }, [0xc3, 0xa9]],
    ['FilterWriter.writeLine', { line: 'ab' }, [0x61, 0x62, 0x0a]],
    ['FilterWriter.writeLine', { line: null, eol: 13 }, [0x0d]],
    ['FilterWriter.writeLine', { line: '', eol: 59 }, [0x3b]],
  ];
  const expected = [];
  for (const [action, data, bytes] of writes) {
    await call(action, { writer, ...data });
    expected.push(...bytes);
  }
  assert.equal(await call('FilterWriter.count', { writer }), expected.length);
  assert.equal(await call('FilterWriter.tell', { writer }), expected.length);
  assert.match((await fails('FilterWriter.writeLine', { writer })).message, /"line" must be a string/);
  assert.equal(await call('FilterWriter.writeBuffer', { writer, buf: new ArrayBuffer(0) }), 0);
  await call('Filter.memoryFilterSetAsInputFilter', { filter: sink });
  assert.deepEqual([...(await readAll(sink))], expected);
  assert.equal(await call('FilterWriter.getAttachedFilter', { writer }), sink);
  await call('FilterWriter.destroy', { auto_dealloc_obj: writer });
  await call('Filter.destroy', { auto_dealloc_obj: sink });
});

test('"FilterWriter.writeFilter" copies what a reader reads, and a file goes through a temporary one', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'filters-'));
  const target = path.join(folder, 'ça.bin');
  fs.writeFileSync(target, 'old ');
  const source = await memory(text);
  const reader = await call('filterReaderCreate', { filter: source });
  const sink = await call('filterCreateMemoryFilter', { buf_sz: 0 });
  const writer = await call('filterWriterCreate', { filter: sink });
  await call('FilterWriter.writeFilter', { writer, reader });
  await call('Filter.writeToFile', { filter: sink, path: target, append: true });
  assert.equal(fs.readFileSync(target, 'utf8'), `old ${text}`);
  await call('Filter.writeToFile', { filter: sink, path: target, append: false });
  assert.equal(fs.readFileSync(target, 'utf8'), text);
  assert.deepEqual(fs.readdirSync(folder), ['ça.bin']);

  const file = await call('filterCreateMappedFileFromUString', { filename: target });
  assert.equal(await call('Filter.getFilePath', { filter: file }), target);
  assert.equal(await call('Filter.mappedFileFileSize', { filter: file }), text.length);
  assert.equal(await call('Filter.mappedFileCompare', { mf1: file, mf2: file }), true);
  assert.equal((await readAll(file)).toString(), text);
  assert.match((await fails('Filter.writeToFile', { filter: sink, path: 'a\u0000b' })).message, /zero byte/);
  assert.match((await fails('Filter.mappedFileFileSize', { filter: sink })).message, /not a file filter/);
  await call('FilterWriter.destroy', { auto_dealloc_obj: writer });
  await call('FilterReader.destroy', { auto_dealloc_obj: reader });
  for (const filter of [source, sink, file]) await call('Filter.destroy', { auto_dealloc_obj: filter });
  fs.rmSync(folder, { recursive: true });
});

test('handles that are invented, dead, null or of another class are refused', async () => {
  const dead = await memory('x');
  await call('Filter.destroy', { auto_dealloc_obj: dead });
  const reader = await call('filterReaderCreate', { filter: await memory('y') });
  const cases = [
    ['5eed0badf00d', /not one of the library's/],
    [dead, /destroyed/],
    ['0', /null/],
    [reader, /is a FilterReader where a Filter is needed/],
  ];
  for (const [filter, message] of cases) {
    assert.match((await fails('Filter.count', { filter })).message, message);
    // A null input is the one a Flate encoder may be given: it is then written into, or used as a pattern.
    if (filter !== '0') assert.match((await fails('Filter.createFlateEncode', { input_filter: filter })).message, message);
  }
  assert.match((await fails('Filter.count', {})).message, /"filter" must be a handle string/);
});

test('a filter in a chain is destroyed with its head alone', async () => {
  const source = await memory(text);
  const flate = await call('Filter.createFlateEncode', { input_filter: source });
  assert.equal(await call('Filter.getAttachedFilter', { filter: flate }), source);
  assert.equal(await call('Filter.getSourceFilter', { filter: flate }), source);
  assert.match((await fails('Filter.destroy', { auto_dealloc_obj: source })).message, /head of its chain/);
  assert.equal(zlib.inflateSync(await readAll(flate)).toString(), text, 'level 0 stores the bytes');
  await call('Filter.destroy', { auto_dealloc_obj: flate });
  assert.match((await fails('Filter.size', { filter: source })).message, /destroyed/);
});

test('an input iterator yields the bytes a filter gives, as it reads them, and fails once the filter is gone', async () => {
  const flate = await call('Filter.createFlateEncode', { input_filter: await memory(text), compression_level: 9 });
  const itr = await call('Filter.createInputIterator', { filter: flate });
  const bytes = [];
  while (await call('Iterator.hasNext', { itr })) {
    bytes.push(await call('Iterator.current', { itr, type: 'Int' }));
    await call('Iterator.next', { itr });
  }
  assert.equal(zlib.inflateSync(Buffer.from(bytes)).toString(), text, 'an encoder over an input gives encoded bytes');
  assert.equal(await call('Filter.tell', { filter: flate }), bytes.length, 'walking reads the filter');
  assert.match((await fails('Iterator.current', { itr, type: 'Int' })).message, /past its last item/);
  assert.match((await fails('Iterator.next', { itr })).message, /past its last item/);
  assert.match((await fails('Iterator.current', { itr, type: 'Page' })).message, /Int values, not handles/);

  // It starts where the filter stands, and ends with the filter.
  const source = await memory('abc');
  await call('Filter.consume', { filter: source, num_bytes: 1 });
  const rest = await call('Filter.createInputIterator', { filter: source });
  assert.equal(await call('Iterator.current', { itr: rest, type: 'Int' }), 'b'.charCodeAt(0));
  await call('Filter.destroy', { auto_dealloc_obj: source });
  assert.match((await fails('Iterator.hasNext', { itr: rest })).message, /destroyed/);
  const output = await call('filterCreateMemoryFilter', { buf_sz: 0, is_input: false });
  assert.match((await fails('Filter.createInputIterator', { filter: output })).message, /output filter/);
  for (const iterator of [itr, rest]) await call('Iterator.destroy', { auto_dealloc_obj: iterator });
  for (const filter of [flate, output]) await call('Filter.destroy', { auto_dealloc_obj: filter });
});
