'use strict';
// Puts a red square and a note on the first page of a PDF and saves the result as annotated.pdf.
//   node examples/annotate-and-save.js [file.pdf]
const fs = require('node:fs');
const path = require('node:path');
const { bytesOf, run, send } = require('./worker');

const file = process.argv[2] ?? path.join(__dirname, 'hello.pdf');
const output = path.resolve('annotated.pdf');
const rect = (x1, y1, x2, y2) => ({ x1, y1, x2, y2, mp_rect: '0' });

async function main() {
    await send('LoadRes');
    const { docId } = await send('NewDoc', { value: bytesOf(file) });
    try {
        const doc = await send('GetPDFDoc', { docId });
        const page = await send('PDFDoc.getPage', { doc, page_number: 1 });
        const box = await send('Page.getCropBox', { page });

        const square = await send('squareAnnotCreate', { doc, pos: rect(box.x1 + 20, box.y1 + 20, box.x1 + 120, box.y1 + 80) });
        const red = await send('colorPtInit', { x: 1, y: 0, z: 0, w: 0 });
        await send('Annot.setColor', { annot: square, col: red, numcomp: 3 });
        await send('ColorPt.destroy', { auto_dealloc_obj: red });
        await send('Annot.setContents', { annot: square, contents: 'Look here' });
        await send('Page.annotPushBack', { page, annot: square });

        const note = await send('textAnnotCreate', { doc, pos: rect(box.x2 - 40, box.y2 - 40, box.x2 - 20, box.y2 - 20) });
        await send('Annot.setContents', { annot: note, contents: 'Checked on ' + new Date().toDateString() });
        await send('Page.annotPushBack', { page, annot: note });

        // SaveDoc draws the appearances that the new annotations still lack, then writes the file.
        const { fileData } = await send('SaveDoc', { docId });
        fs.writeFileSync(output, Buffer.from(fileData));
        console.log(`Wrote ${output}: a square and a note on page 1 of ${file}`);
    } finally {
        await send('DeleteDocument', { docId });
    }
}

run(main);
