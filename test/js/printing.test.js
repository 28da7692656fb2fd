// "PrintDoc": chosen pages in their order, to a PDF file or to a loopback IPP printer, with the settings as job
// options; read back by poppler and by the printer's own log.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { spawnSync } = require('node:child_process');
const { connect } = require('./helpers');
const { pdfFile, arrayBuffer, tempPath } = require('./fixtures');
const { startPrinter } = require('./printer');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

/** Three pages told apart by their widths, 100, 200 and 300 points; the first holds a square annotation. */
const THREE_PAGES = pdfFile([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [6 0 R] >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] >>',
  '<< /Type /Annot /Subtype /Square /Rect [10 10 50 50] /C [1 0 0] /F 4 >>',
]);

/** The widths of the pages of a PDF file, as poppler reads them. */
function pageWidths(file) {
  const info = spawnSync('pdfinfo', ['-f', '1', '-l', '99', file], { encoding: 'utf8' });
  assert.equal(info.status, 0, info.stderr);
  return [...info.stdout.matchAll(/Page\s+\d+ size:\s+([\d.]+) x/g)].map((match) => Number(match[1]));
}

/** The square annotations that a PDF file's pages hold, as qpdf reads them. */
function squareCount(file) {
  const { pages, qpdf } = JSON.parse(spawnSync('qpdf', ['--json', file], { encoding: 'utf8' }).stdout);
  const value = (reference) => qpdf[1][`obj:${reference}`]?.value;
  return pages
    .flatMap((page) => value(page.object)['/Annots'] ?? [])
    .filter((annotation) => value(annotation)?.['/Subtype'] === '/Square').length;
}

async function open() {
  return (await call('NewDoc', { value: arrayBuffer(THREE_PAGES) })).docId;
}

test('an output file holds exactly the chosen pages in their order', async () => {
  const docId = await open();
  for (const [pagesToPrint, widths] of [
    [undefined, [100, 200, 300]],
    [[3, 1, 2], [300, 100, 200]],
    [[2], [200]],
    [[3, 3], [300, 300]],
  ]) {
    const outputFileName = tempPath('printed.pdf');
    const printOptions = { outputFileName, ...(pagesToPrint && { pagesToPrint }) };
    assert.equal(await call('PrintDoc', { docId, printOptions }), 'OK');
    assert.deepEqual(pageWidths(outputFileName), widths, JSON.stringify(pagesToPrint));
  }
  await call('DeleteDocument', { docId });
});

test('printing the document only leaves the annotations out; by default they are printed', async () => {
  const docId = await open();
  const withAnnotations = tempPath('annotated.pdf');
  const without = tempPath('bare.pdf');
  await call('PrintDoc', { docId, printOptions: { outputFileName: withAnnotations, pagesToPrint: [1] } });
  await call('PrintDoc', { docId, printOptions: { outputFileName: without, pagesToPrint: [1], contentTypes: 1 } });
  assert.equal(squareCount(withAnnotations), 1);
  assert.equal(squareCount(without), 0);
  await call('DeleteDocument', { docId });
});

test('bad print requests are errors and print nothing', async () => {
  const docId = await open();
  const outputFileName = tempPath('never.pdf');
  const cases = [
    [{ printerName: 'no-such-printer-here' }, /no printer "no-such-printer-here"/],
    [{ outputFileName, pagesToPrint: [4] }, /page 4 of a document of 3 pages/],
    [{ outputFileName, pagesToPrint: [0] }, /./],
    [{ outputFileName, pagesToPrint: [] }, /names no page/],
    [{ outputFileName, pagesToPrint: 2 }, /"pagesToPrint" must be an array/],
    [{ outputFileName, duplexMode: 7 }, /Duplexing is a whole number from 0 to 2/],
    [{ outputFileName, paperSize: 6 }, /custom paper size/],
    [{ outputFileName, collate: 'yes' }, /"collate" must be a boolean/],
    [{ printerName: 7 }, /"printerName" must be a string/],
  ];
  for (const [printOptions, message] of cases) {
    const error = await fails('PrintDoc', { docId, printOptions });
    assert.match(error.message, message, JSON.stringify(printOptions));
  }
  assert.match((await fails('PrintDoc', { docId })).message, /"printOptions" must be a dictionary/);
  assert.match((await fails('PrintDoc', { printOptions: {} })).message, /"docId"/);
  assert.equal(fs.existsSync(outputFileName), false);
  await call('DeleteDocument', { docId });
});

test('a loopback printer gets the chosen pages and the settings as job options', async (t) => {
  const printer = await startPrinter();
  if (printer.skip) return t.skip(printer.skip);
  t.after(() => printer.stop());
  const docId = await open();
  const printOptions = {
    printerName: printer.printer,
    jobName: 'Two pages',
    pagesToPrint: [3, 1],
    copyCount: 2.9,
    collate: true,
    duplexMode: 2,
    outputColor: 1,
    outputQuality: 2,
    orientation: 1,
    paperSize: 3,
  };
  assert.equal(await call('PrintDoc', { docId, printOptions }), 'OK');
  const jobs = printer.jobs();
  assert.equal(jobs.length, 1);
  assert.deepEqual(pageWidths(jobs[0]), [300, 100]);
  const log = printer.log();
  for (const line of [
    'job-name (nameWithoutLanguage) Two pages',
    'copies (integer) 2',
    'multiple-document-handling (keyword) separate-documents-collated-copies',
    'sides (keyword) two-sided-long-edge',
    'print-color-mode (keyword) monochrome',
    'print-quality (enum) high',
    'orientation-requested (enum) landscape',
    'media (keyword) iso_a4_210x297mm',
  ])
    assert.ok(log.includes(line), `the printer was not sent ${line}`);
  await call('DeleteDocument', { docId });
});
