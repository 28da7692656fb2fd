// Rectangles, matrices and dates as records: every reply is a whole record, and records changed by a command
// come back with it.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { connect } = require('./helpers');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const rect = (x1, y1, x2, y2, mp_rect = '0') => ({ x1, y1, x2, y2, mp_rect });
const matrix = (m_a, m_b, m_c, m_d, m_h, m_v) => ({ m_a, m_b, m_c, m_d, m_h, m_v });

/** A new document and its catalog. */
async function catalog() {
  const doc = await call('pdfDocCreate', {});
  return { doc, root: await call('PDFDoc.getRoot', { doc }) };
}

test('rectangle commands reply whole records, and the changed rectangle beside a result', async () => {
  const r = rect(30, 40, 10, 0);
  const cases = [
    ['rectInit', { x1: 1, y1: 2, x2: 3, y2: 4 }, rect(1, 2, 3, 4)],
    ['rectInit', {}, rect(0, 0, 0, 0)],
    ['Rect.normalize', { rect: { ...r, extra: 1 } }, rect(10, 0, 30, 40)],
    ['Rect.set', { rect: rect(0, 0, 0, 0, 'A'), x1: 5, y2: 6 }, rect(5, 0, 0, 6, 'a')],
    ['Rect.inflate1', { rect: rect(0, 0, 10, 10), amount: 1 }, rect(-1, -1, 11, 11)],
    ['Rect.inflate2', { rect: rect(0, 0, 10, 10), x: 2, y: -1 }, rect(-2, 1, 12, 9)],
    ['Rect.get', { rect: r }, { x1: 30, y1: 40, x2: 10, y2: 0 }],
    ['Rect.width', { rect: r }, 20],
    ['Rect.height', { rect: r }, 40],
    ['Rect.contains', { rect: r, x: 20, y: 20 }, true],
    ['Rect.contains', { rect: r, x: 0, y: 20 }, false],
    [
      'Rect.intersectRect',
      { rect: rect(0, 0, 0, 0, '0x1F'), rect1: r, rect2: rect(20, 20, 50, 50) },
      { rect: rect(20, 20, 30, 40, '1f'), result: true },
    ],
  ];
  for (const [action, data, expected] of cases) {
    assert.deepEqual(await call(action, data), expected, action);
  }
});

test('a rectangle is read from its array and written back to it', async () => {
  const { root } = await catalog();
  const box = await call('Obj.putArray', { o: root, key: 'Box' });
  const written = await call('Rect.update', { rect: rect(1, 2, 3.5, 4), obj: box });
  assert.deepEqual(written, { rect: rect(1, 2, 3.5, 4, box), result: true });
  assert.deepEqual(await call('Rect.attach', { rect: rect(0, 0, 0, 0), obj: box }), rect(1, 2, 3.5, 4, box));
  const again = await call('Rect.update', { rect: rect(7, 7, 8, 8, box), obj: '0' });
  assert.equal(again.result, true);
  assert.equal(await call('Obj.getNumber', { o: await call('Obj.getAt', { o: box, index: 0 }) }), 7);
  assert.deepEqual(await call('Rect.update', { rect: rect(1, 1, 2, 2), obj: '0' }), {
    rect: rect(1, 1, 2, 2),
    result: false,
  });
  await fails('Rect.attach', { rect: rect(0, 0, 0, 0), obj: root }, 'The object is not an array of 4 numbers');
});

test('bad rectangles are refused before the library is reached', async () => {
  const notADictionary = 'Argument "rect" must be a dictionary';
  for (const [value, message] of [
    [undefined, notADictionary],
    ['x', notADictionary],
    [5, notADictionary],
    [[1, 2, 3, 4], notADictionary],
    [{ x1: 1 }, 'Argument "mp_rect" must be a handle string'],
    [{ x1: 1, mp_rect: null }, 'Argument "mp_rect" must be a handle string'],
    [{ x1: 'a', mp_rect: '0' }, 'Argument "x1" must be a number'],
  ]) {
    const error = await fails('Rect.width', value === undefined ? {} : { rect: value }, message);
    assert.equal(error.type, 'InvalidPDF');
  }
  assert.match((await fails('Rect.width', { rect: null })).message, /null/);
  assert.match((await fails('Rect.set', { rect: rect(0, 0, 0, 0), x1: NaN })).message, /finite/);
});

test('matrix commands reply whole records', async () => {
  const scale2 = matrix(2, 0, 0, 2, 0, 0);
  const cases = [
    ['matrix2DCreateIdentityMatrix', {}, matrix(1, 0, 0, 1, 0, 0)],
    ['matrix2DCreateZeroMatrix', {}, matrix(0, 0, 0, 0, 0, 0)],
    ['Matrix2D.copy', { m: { m_a: 3, other: 1 } }, matrix(3, 0, 0, 0, 0, 0)],
    ['Matrix2D.set', { matrix: scale2, a: 1, d: 1, h: 5 }, matrix(1, 0, 0, 1, 5, 0)],
    ['Matrix2D.concat', { matrix: scale2, a: 1, d: 1, h: 3, v: 4 }, matrix(2, 0, 0, 2, 6, 8)],
    ['Matrix2D.preTranslate', { matrix: scale2, h: 3, v: 4 }, matrix(2, 0, 0, 2, 6, 8)],
    ['Matrix2D.postTranslate', { matrix: scale2, h: 3, v: 4 }, matrix(2, 0, 0, 2, 3, 4)],
    ['Matrix2D.scale', { matrix: scale2, h: 3, v: 5 }, matrix(6, 0, 0, 10, 0, 0)],
    ['Matrix2D.multiply', { matrix: matrix(1, 0, 0, 1, 10, 0), m: scale2 }, matrix(2, 0, 0, 2, 20, 0)],
    ['Matrix2D.inverse', { matrix: matrix(2, 0, 0, 4, 2, 4) }, matrix(0.5, 0, 0, 0.25, -1, -1)],
    ['Matrix2D.equals', { m1: scale2, m2: { ...scale2 } }, true],
    ['Matrix2D.equals', { m1: scale2, m2: {} }, false],
    ['Matrix2D.mult', { matrix: matrix(2, 0, 0, 3, 1, 1), x: 1, y: 2 }, { x: 3, y: 7 }],
  ];
  for (const [action, data, expected] of cases) {
    assert.deepEqual(await call(action, data), expected, action);
  }
  const quarter = await call('matrix2DCreateRotationMatrix', { angle: Math.PI / 2 });
  assert.ok(Math.abs(quarter.m_b - 1) < 1e-12 && Math.abs(quarter.m_c + 1) < 1e-12);
});

test('matrices that cannot be used are refused', async () => {
  assert.match((await fails('Matrix2D.inverse', { matrix: {} })).message, /cannot be inverted/);
  assert.match((await fails('Matrix2D.multiply', { matrix: null, m: {} })).message, /null/);
  for (const value of [null, undefined, 'm', [1]]) {
    await fails('Matrix2D.mult', value === undefined ? { x: 1 } : { matrix: value, x: 1 }, 'Argument "matrix" must be a dictionary');
  }
  await fails('Matrix2D.scale', { matrix: { m_a: true } }, 'Argument "m_a" must be a number');
});

test('dates are records of ten fields, read from their string and written back', async () => {
  const { doc, root } = await catalog();
  const when = await call('Obj.putString', { o: root, key: 'When', value: "D:20240229133005+05'30'" });
  const date = await call('Date.attach', { date: { mp_obj: '0' }, d: when });
  assert.deepEqual(date, {
    year: 2024, month: 2, day: 29, hour: 13, minute: 30, second: 5,
    UT: '+'.charCodeAt(0), UT_hour: 5, UT_minutes: 30, mp_obj: when,
  });
  assert.equal(await call('Date.isValid', { date }), true);
  const changed = { ...date, year: 2028, UT: 'Z'.charCodeAt(0), UT_hour: 0, UT_minutes: 0 };
  assert.deepEqual(await call('Date.update', { date: changed, d: '0' }), { date: changed, result: true });
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })).toString('latin1');
  assert.match(saved, /\/When \(D:20280229133005Z\)/);
  await fails('Date.update', { date: { ...changed, day: 30 }, d: when }, 'The date is not valid');
  await fails('Date.attach', { date: { mp_obj: '0' }, d: root }, 'The object is not a string');
});

test('date fields keep the width of the library field', async () => {
  assert.deepEqual(await call('dateInit', { year: 70000, month: 300, day: -129, hour: 2.9, minute: -0.5 }), {
    year: 4464, month: 44, day: 127, hour: 2, minute: 0, second: 0, UT: 0, UT_hour: 0, UT_minutes: 0, mp_obj: '0',
  });
  assert.equal((await call('dateInit', { year: 2 ** 40 })).year, 0);
  assert.equal(await call('Date.isValid', { date: { year: 2023, month: 2, day: 29, mp_obj: '0' } }), false);
  const now = await call('Date.setCurrentTime', { date: { mp_obj: 'ABC' } });
  assert.equal(now.mp_obj, 'abc');
  assert.equal(await call('Date.isValid', { date: now }), true);
  for (const [value, message] of [
    [undefined, 'Argument "date" must be a dictionary'],
    ['today', 'Argument "date" must be a dictionary'],
    [{ year: 2024 }, 'Argument "mp_obj" must be a handle string'],
    [{ year: 2024, mp_obj: null }, 'Argument "mp_obj" must be a handle string'],
    [{ year: '2024', mp_obj: '0' }, 'Argument "year" must be a number'],
  ]) {
    await fails('Date.isValid', value === undefined ? {} : { date: value }, message);
  }
});
