// Conversion between JavaScript values and WorkerVar, seen through replies that carry text back.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { connect } = require('./helpers');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

test('NUL bytes and text outside ASCII are kept in both directions', async () => {
  const action = 'a\0b\u00e9\u{1F600}\0';
  const error = await fails(action);
  assert.equal(error.message, `Unknown Command: ${action}`);
  assert.equal(error.message.length, 'Unknown Command: '.length + action.length);
});

test('a lone surrogate arrives as the replacement character', async () => {
  const error = await fails('x\uD800y');
  assert.equal(error.message, 'Unknown Command: x\uFFFDy');
});

test('an object gives what a for-in loop lists: inherited properties too, shadowed and symbol ones not', async () => {
  const inherited = Object.assign(Object.create({ x1: 1, y1: 2, mp_rect: '0' }), { x2: 3, y2: 4 });
  const shadowed = Object.create({ x1: 5, y1: 6, mp_rect: '0' });
  Object.defineProperty(shadowed, 'x1', { value: 7, enumerable: false });
  const read = {
    mp_rect: '0',
    get y1() {
      return 8;
    },
    [Symbol('x2')]: 9,
  };
  const cases = [
    [inherited, { x1: 1, y1: 2, x2: 3, y2: 4 }],
    [shadowed, { x1: 0, y1: 6, x2: 0, y2: 0 }],
    [read, { x1: 0, y1: 8, x2: 0, y2: 0 }],
  ];
  for (const [rect, expected] of cases) assert.deepEqual(await call('Rect.get', { rect }), expected);
});

test('every value of an object is read before any of them is converted, nested ones when they are', () => {
  const seen = [];
  const logged = (name, value) => ({
    get [name]() {
      seen.push(name);
      return value;
    },
  });
  const data = {
    a: logged('a.x', 1),
    get b() {
      seen.push('b');
      return [logged('b0.y', { c: logged('b0.y.c', 2) }), logged('b1', 3)];
    },
    d: { e: logged('d.e.f', 4), g: logged('d.g', 5) },
    get h() {
      seen.push('h');
      return 6;
    },
  };
  addon.postMessage({ action: 'BeginOperation', data });
  assert.deepEqual(seen, ['b', 'h', 'a.x', 'b0.y', 'b0.y.c', 'b1', 'd.e.f', 'd.g']);
});

test('a value that contains itself raises an exception from postMessage', () => {
  const data = {};
  data.self = data;
  assert.throws(() => addon.postMessage({ action: 'BeginOperation', data }), {
    name: 'TypeError',
    message: /cycle/,
  });
  const list = [];
  list.push([list]);
  assert.throws(() => addon.postMessage({ action: 'BeginOperation', data: { list } }), TypeError);
});

test('a value shared but not cyclic is fine', async () => {
  const shared = { a: 1 };
  addon.postMessage({ action: 'BeginOperation', data: { x: shared, y: shared, z: [shared, shared] } });
});

test('a value nested too deeply raises an exception from postMessage', () => {
  let deep = {};
  for (let i = 0; i < 1000; i++) deep = { deep };
  assert.throws(() => addon.postMessage({ action: 'BeginOperation', data: deep }), {
    name: 'RangeError',
    message: /nested more than 256 levels/,
  });
  let fine = {};
  for (let i = 0; i < 200; i++) fine = [fine];
  addon.postMessage({ action: 'BeginOperation', data: { fine } });
  // The message, its data and 254 more levels: the most there may be.
  let deepest = {};
  for (let i = 0; i < 253; i++) deepest = { deepest };
  addon.postMessage({ action: 'BeginOperation', data: { deepest } });
  assert.throws(() => addon.postMessage({ action: 'BeginOperation', data: { deepest: { deepest } } }), RangeError);
});

test('a getter that throws raises its exception from postMessage', () => {
  const data = {
    get bad() {
      throw new Error('getter says no');
    },
  };
  assert.throws(() => addon.postMessage({ action: 'BeginOperation', data }), { message: 'getter says no' });
  const proxy = new Proxy({}, { ownKeys: () => { throw new Error('no keys'); } });
  assert.throws(() => addon.postMessage({ action: 'BeginOperation', data: proxy }), { message: 'no keys' });
});

test('symbols, big integers, functions and odd objects do not end the process', async () => {
  addon.postMessage({
    action: 'BeginOperation',
    data: { s: Symbol('x'), b: 10n, f() {}, d: new Date(), m: new Map([[1, 2]]), t: new Uint8Array([7, 9]) },
    [Symbol('k')]: 1,
  });
  const error = await fails('Unknown', { sab: new SharedArrayBuffer(8), view: new DataView(new ArrayBuffer(2)) });
  assert.equal(error.type, 'MissingCommand');
});

test('an ArrayBuffer of 4 GiB or more is refused, not cut', (t) => {
  let huge;
  try {
    huge = new ArrayBuffer(2 ** 32);
  } catch {
    t.skip('this machine cannot make a 4 GiB ArrayBuffer');
    return;
  }
  assert.throws(() => addon.postMessage({ action: 'BeginOperation', data: { huge } }), {
    name: 'RangeError',
    message: /4 GiB/,
  });
});
