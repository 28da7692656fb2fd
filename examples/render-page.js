'use strict';
// Opens a PDF, draws its first page at twice its size and writes it to page.png.
//   node examples/render-page.js [file.pdf]
const fs = require('node:fs');
const path = require('node:path');
const { bytesOf, run, send } = require('./worker');
const { encodePng } = require('./png');

const file = process.argv[2] ?? path.join(__dirname, 'hello.pdf');
const output = path.resolve('page.png');
const scale = 2;

async function main() {
    await send('LoadRes', {});
    const { docId, pageDimensions } = await send('NewDoc', { value: bytesOf(file) });
    try {
        const page = pageDimensions['1'];
        if (!page) throw new Error(`${file} has no pages`);
        const canvas = await send('GetCanvas', {
            docId,
            pageIndex: 0,
            width: Math.round(page.width * scale),
            height: Math.round(page.height * scale),
            renderOptions: { renderAnnots: true },
        });
        const { pageWidth, pageHeight, pageBuf } = canvas;
        fs.writeFileSync(output, encodePng(pageWidth, pageHeight, new Uint8Array(pageBuf)));
        console.log(`Wrote ${output}: page 1 of ${file}, ${pageWidth} × ${pageHeight} pixels`);
    } finally {
        await send('DeleteDocument', { docId });
    }
}

run(main);
