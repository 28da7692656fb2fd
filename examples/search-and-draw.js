'use strict';
// Finds a word in every page of a PDF, marks each place with a highlight, and draws the page of the first one to
// found.png.
//   node examples/search-and-draw.js [file.pdf] [word]
const fs = require('node:fs');
const path = require('node:path');
const { bytesOf, run, send } = require('./worker');
const { encodePng } = require('./png');

const file = process.argv[2] ?? path.join(__dirname, 'hello.pdf');
const word = process.argv[3] ?? 'Corvan';
const output = path.resolve('found.png');
const WHOLE_WORDS = 4;
const WITH_HIGHLIGHT = 32;
const WITH_LINES = 64;
const FOUND = 2;

async function main() {
    await send('LoadRes');
    const { docId, pageDimensions } = await send('NewDoc', { value: bytesOf(file) });
    try {
        const doc = await send('GetPDFDoc', { docId });
        const search = await send('textSearchCreate');
        const found = await send('highlightsCreate');
        const mode = WHOLE_WORDS | WITH_HIGHLIGHT | WITH_LINES;
        await send('TextSearch.begin', { ts: search, doc, pattern: word, mode, start_page: 1, end_page: -1 });
        let firstPage = 0;
        for (;;) {
            const step = await send('TextSearch.run', { ts: search });
            if (step.code === 0) break;
            if (step.code !== FOUND) continue;
            console.log(`page ${step.page_num}: ${step.ambient_str}`);
            firstPage ||= step.page_num;
            await send('Highlights.add', { hlts2: found, hlts: step.highlights });
            await send('Highlights.destroy', { auto_dealloc_obj: step.highlights });
        }
        await send('TextSearch.destroy', { auto_dealloc_obj: search });
        if (!firstPage) return console.log(`"${word}" is not in ${file}`);

        // The hits become highlight annotations, which the drawing shows.
        await send('PDFDoc.addHighlights', { doc, hilite: await send('Highlights.saveToString', { hlts: found }) });
        await send('Highlights.destroy', { auto_dealloc_obj: found });
        const { width, height } = pageDimensions[String(firstPage)];
        const canvas = await send('GetCanvas', {
            docId, pageIndex: firstPage - 1, width: 2 * width, height: 2 * height, renderOptions: { renderAnnots: true },
        });
        fs.writeFileSync(output, encodePng(canvas.pageWidth, canvas.pageHeight, new Uint8Array(canvas.pageBuf)));
        console.log(`Wrote ${output}: page ${firstPage} with every "${word}" highlighted`);
    } finally {
        await send('DeleteDocument', { docId });
    }
}

run(main);
