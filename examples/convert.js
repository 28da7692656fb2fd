'use strict';
// Converts every page of a PDF into an SVG file (text stays text), and a text file into a PDF of as many pages as
// its lines need.
//   node examples/convert.js [file.pdf] [notes.txt]
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { bytesOf, run, send } = require('./worker');

const pdf = process.argv[2] ?? path.join(__dirname, 'hello.pdf');
const text = process.argv[3] ?? null;

async function main() {
    await send('LoadRes');
    const doc = await send('pdfDocCreateFromBuffer', { buf: bytesOf(pdf) });
    try {
        // One page goes to pages.svg; more go to pages-1.svg, pages-2.svg, ...
        await send('convertDocToSvgWithOptions', { in_pdfdoc: doc, in_filename: path.resolve('pages.svg'), options: '0' });
        const count = await send('PDFDoc.getPageCount', { doc });
        console.log(`Wrote ${count === 1 ? 'pages.svg' : `pages-1.svg to pages-${count}.svg`} from ${pdf}`);
    } finally {
        await send('PDFDoc.destroy', { auto_dealloc_obj: doc });
    }

    const notes = text ?? path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'example-')), 'notes.txt');
    if (!text) fs.writeFileSync(notes, Array.from({ length: 80 }, (_, i) => `Line ${i + 1} of the notes.`).join('\n'));
    const made = await send('pdfDocCreate');
    try {
        await send('convertToPdf', { in_pdfdoc: made, in_filename: notes });
        fs.writeFileSync(path.resolve('notes.pdf'), Buffer.from(await send('PDFDoc.saveMemoryBuffer', { doc: made, flags: 0 })));
        console.log(`Wrote notes.pdf: ${await send('PDFDoc.getPageCount', { doc: made })} pages of ${notes}`);
    } finally {
        await send('PDFDoc.destroy', { auto_dealloc_obj: made });
        if (!text) fs.rmSync(path.dirname(notes), { recursive: true, force: true });
    }
}

run(main);
