'use strict';
// Opens a PDF, draws its first page at twice its size and writes it to page.png.
//   node examples/render-page.js [file.pdf]
const fs = require('node:fs');
const path = require('node:path');
const worker = require('..');
const { encodePng } = require('./png');

const file = process.argv[2] ?? path.join(__dirname, 'hello.pdf');
const output = path.resolve('page.png');
const scale = 2;

// Every reply comes to the one "message" listener; its callbackId says which request it answers.
const waiting = new Map();
let lastCallbackId = 0;

worker.addEventListener('message', ({ data: message }) => {
    if (!message.isReply) return;
    const { resolve, reject } = waiting.get(message.callbackId);
    waiting.delete(message.callbackId);
    if (message.error) reject(new Error(`${message.error.type}: ${message.error.message}`));
    else resolve(message.data);
});

function send(action, data) {
    const callbackId = ++lastCallbackId;
    return new Promise((resolve, reject) => {
        waiting.set(callbackId, { resolve, reject });
        worker.postMessage({ action, data, callbackId });
    });
}

async function main() {
    // NewDoc takes the file's bytes as an ArrayBuffer of their exact length.
    const bytes = new Uint8Array(fs.readFileSync(file)).buffer;
    await send('LoadRes', {});
    const { docId, pageDimensions } = await send('NewDoc', { value: bytes });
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

main()
    .catch((error) => {
        console.error(error.message);
        process.exitCode = 1;
    })
    // The listener keeps node running until the worker is shut down.
    .finally(() => worker.shutdown());
