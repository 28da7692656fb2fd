'use strict';
// The message road that every example uses: `send` posts one request and resolves with its reply's data.
const worker = require('..');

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

function send(action, data = {}) {
    const callbackId = ++lastCallbackId;
    return new Promise((resolve, reject) => {
        waiting.set(callbackId, { resolve, reject });
        worker.postMessage({ action, data, callbackId });
    });
}

/** Runs `main`, reports its error, and shuts the worker down: its listener keeps node running until then. */
function run(main) {
    main()
        .catch((error) => {
            console.error(error.message);
            process.exitCode = 1;
        })
        .finally(() => worker.shutdown());
}

/** A file's bytes as the ArrayBuffer of their exact length that the commands take. */
const bytesOf = (file) => new Uint8Array(require('node:fs').readFileSync(file)).buffer;

module.exports = { bytesOf, run, send };
