// A loopback HTTP server for the remote-document tests: it serves one file with byte ranges, and can trickle,
// stall, fail, ignore ranges or redirect, while it records every request and counts the bytes it sent.
'use strict';
const http = require('node:http');

/**
 * Serves `bytes` at /file.pdf on 127.0.0.1. `behaviour` can be changed at any time:
 * - trickle: {chunk, delayMs}: the body goes out in pieces of `chunk` bytes, `delayMs` apart;
 * - stallAfter: bytes of each answer after which it sends nothing more and keeps the connection open;
 * - fail: a status to answer every request with, or 'reset' to drop the connection;
 * - ignoreRanges: answer 200 with the whole file;
 * - redirect: an address to send every request to with 302;
 * - setCookie: a cookie to set on each answer.
 */
async function serve(bytes, behaviour = {}) {
  const requests = [];
  const sockets = new Set();
  let sent = 0;
  const server = http.createServer((request, response) => {
    requests.push({ url: request.url, headers: request.headers, range: request.headers.range });
    const b = server.behaviour;
    if (b.redirect) {
      response.writeHead(302, { Location: b.redirect });
      return response.end();
    }
    if (b.fail === 'reset') return request.socket.destroy();
    if (b.fail) {
      response.writeHead(b.fail);
      return response.end('failure');
    }
    const extra = b.setCookie ? { 'Set-Cookie': b.setCookie } : {};
    let first = 0;
    let last = bytes.length - 1;
    const range = /^bytes=(\d+)-(\d*)$/.exec(request.headers.range || '');
    if (range && !b.ignoreRanges) {
      first = Number(range[1]);
      last = range[2] ? Math.min(Number(range[2]), bytes.length - 1) : bytes.length - 1;
      if (first > last) {
        response.writeHead(416, { 'Content-Range': `bytes */${bytes.length}` });
        return response.end();
      }
      response.writeHead(206, {
        ...extra,
        'Content-Range': `bytes ${first}-${last}/${bytes.length}`,
        'Content-Length': last - first + 1,
        'Accept-Ranges': 'bytes',
      });
    } else {
      response.writeHead(200, { ...extra, 'Content-Length': bytes.length });
    }
    const body = bytes.subarray(first, last + 1);
    const limit = b.stallAfter === undefined ? body.length : Math.min(b.stallAfter, body.length);
    const chunk = b.trickle ? b.trickle.chunk : body.length;
    const delay = b.trickle ? b.trickle.delayMs : 0;
    let at = 0;
    const pump = () => {
      if (response.destroyed) return;
      if (at >= limit) {
        if (limit === body.length) response.end();
        return; // stalled: the connection stays open, silent
      }
      const piece = body.subarray(at, Math.min(at + chunk, limit));
      at += piece.length;
      sent += piece.length;
      response.write(piece);
      if (delay) setTimeout(pump, delay);
      else setImmediate(pump);
    };
    pump();
  });
  server.behaviour = behaviour;
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/file.pdf`,
    port,
    requests,
    behaviour: server.behaviour,
    set(changes) {
      server.behaviour = { ...changes };
      this.behaviour = server.behaviour;
    },
    sentBytes: () => sent,
    openConnections: () => sockets.size,
    async close() {
      for (const socket of sockets) socket.destroy();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

module.exports = { serve };
