'use strict';
// The smallest PNG writer that serves: 8-bit RGBA, no filtering, node's zlib for compression and checksums.
const zlib = require('node:zlib');

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const RGBA = 6;

function chunk(type, data) {
    const typeAndData = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32(typeAndData));
    return Buffer.concat([length, typeAndData, crc]);
}

/** A PNG file of width × height pixels, from rows of R, G, B, A bytes, top row first. */
function encodePng(width, height, rgba) {
    const rowBytes = width * 4;
    if (rgba.length !== rowBytes * height) {
        throw new Error(`${width} × ${height} RGBA pixels take ${rowBytes * height} bytes, not ${rgba.length}`);
    }
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header.writeUInt8(8, 8); // bits per channel
    header.writeUInt8(RGBA, 9);

    // Every row starts with its filter type, 0 for none.
    const rows = Buffer.alloc((rowBytes + 1) * height);
    for (let y = 0; y < height; y++) {
        rows.set(rgba.subarray(y * rowBytes, (y + 1) * rowBytes), y * (rowBytes + 1) + 1);
    }
    return Buffer.concat([
        SIGNATURE,
        chunk('IHDR', header),
        chunk('IDAT', zlib.deflateSync(rows)),
        chunk('IEND', Buffer.alloc(0)),
    ]);
}

module.exports = { encodePng };
