'use strict';
// Fills the form field "name" of a PDF (adding a text field of that name when it has none), signs the document
// with a PKCS#12 key on saving, and writes signed.pdf. Without a key, a self-signed one is made with openssl.
//   node examples/fill-and-sign.js [file.pdf] [key.p12 password]
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { bytesOf, run, send } = require('./worker');

const file = process.argv[2] ?? path.join(__dirname, 'hello.pdf');
const output = path.resolve('signed.pdf');

/** A throw-away signing key, valid for a day, in a folder of its own. */
function makeKey() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'example-key-'));
    const at = (name) => path.join(folder, name);
    const quiet = { stdio: 'ignore' };
    execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=Example Signer',
        '-keyout', at('key.pem'), '-out', at('cert.pem')], quiet);
    execFileSync('openssl', ['pkcs12', '-export', '-inkey', at('key.pem'), '-in', at('cert.pem'), '-out', at('key.p12'),
        '-passout', 'pass:example'], quiet);
    return { key: at('key.p12'), password: 'example', folder };
}

async function main() {
    const made = process.argv[3] ? null : makeKey();
    const key = process.argv[3] ?? made.key;
    const password = process.argv[4] ?? made.password;
    await send('LoadRes');
    const doc = await send('pdfDocCreateFromBuffer', { buf: bytesOf(file) });
    try {
        let field = await send('PDFDoc.getField', { doc, field_name: 'name' });
        if (!(await send('Field.isValid', { field }))) {
            const page = await send('PDFDoc.getPage', { doc, page_number: 1 });
            const box = await send('Page.getCropBox', { page });
            const pos = { x1: box.x1 + 20, y1: box.y1 + 10, x2: box.x1 + 220, y2: box.y1 + 34, mp_rect: '0' };
            await send('Page.annotPushBack', { page, annot: await send('textWidgetCreate', { doc, pos, field_name: 'name' }) });
            field = await send('PDFDoc.getField', { doc, field_name: 'name' });
        }
        await send('Field.setValueAsString', { field, value: 'Ada Lovelace' });

        const signature = await send('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'Approval' });
        await send('DigitalSignatureField.signOnNextSave', { self: signature, in_pkcs12_keyfile_path: key, in_password: password });
        // The signature is made while this save writes the file, over every byte but its own.
        fs.writeFileSync(output, Buffer.from(await send('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })));
        console.log(`Wrote ${output}: "name" filled in and signed`);
    } finally {
        await send('PDFDoc.destroy', { auto_dealloc_obj: doc });
        if (made) fs.rmSync(made.folder, { recursive: true, force: true });
    }
}

run(main);
