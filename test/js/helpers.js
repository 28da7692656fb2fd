// Loads the built module and turns its replies into promises, for the node:test files.
'use strict';
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.resolve(__dirname, '..', '..');
const addonPath = path.join(root, process.env.CORVAN_BUILD_DIR || 'build/release', 'addon.node');

/** The module itself: one instance per process, so each test file runs in its own process. */
function load() {
  return require(addonPath);
}

/**
 * Installs a "message" listener that keeps every message and settles the reply of each callbackId.
 * `post(action, data)` sends a message with a fresh callbackId and gives the promise of its whole reply.
 */
function connect() {
  const addon = load();
  const messages = [];
  const waiting = new Map();
  let lastId = 0;
  const listener = ({ data: message }) => {
    messages.push(message);
    if (!message?.isReply || !waiting.has(message.callbackId)) return;
    const resolve = waiting.get(message.callbackId);
    waiting.delete(message.callbackId);
    resolve(message);
  };
  addon.addEventListener('message', listener);

  /** Posts a message; gives its callbackId, for a later message to name it, and the promise of its reply. */
  function start(action, data = {}) {
    const callbackId = ++lastId;
    const reply = new Promise((resolve) => waiting.set(callbackId, resolve));
    addon.postMessage({ action, data, callbackId });
    return { callbackId, reply };
  }

  function post(action, data = {}) {
    return start(action, data).reply;
  }

  /** The reply's data; rejects on an error reply. */
  async function call(action, data) {
    const reply = await post(action, data);
    if ('error' in reply) throw new Error(`${action}: ${reply.error.type}: ${reply.error.message}`);
    return reply.data;
  }

  /**
   * The reply's error record; rejects when the command succeeds, or when its message does not hold `expected` (a
   * part of the message, or a RegExp), so that an unrelated failure does not pass.
   */
  async function fails(action, data, expected) {
    const reply = await post(action, data);
    if (!('error' in reply)) throw new Error(`${action} succeeded, an error was expected`);
    const message = typeof reply.error === 'string' ? reply.error : String(reply.error?.message);
    const matches = expected instanceof RegExp ? expected.test(message) : message.includes(expected ?? '');
    if (!matches) throw new Error(`${action} failed with "${message}", not with ${expected}`);
    return reply.error;
  }

  /** The next message that satisfies the test, past or future. */
  async function next(test, timeoutMs = 5000) {
    const begun = Date.now();
    for (;;) {
      const found = messages.find(test);
      if (found) return found;
      if (Date.now() - begun > timeoutMs) throw new Error('no such message');
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
  }

  /**
   * Asks "GetCanvasProgressive" for the render of that callbackId until it gives a partial canvas that passes the
   * test, and gives that canvas. The render must be one that draws for long: one that ends first fails this.
   */
  async function partialCanvas(callbackId, test = () => true) {
    const begun = Date.now();
    for (;;) {
      const reply = await post('GetCanvasProgressive', { callbackId });
      if (!reply.error && test(reply.data)) return reply.data;
      if (reply.error && reply.error.type !== 'Queued') throw new Error(`no partial canvas: ${reply.error.type}`);
      if (Date.now() - begun > 60000) throw new Error('no partial canvas within a minute');
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
  }

  return { addon, listener, messages, start, post, call, fails, next, partialCanvas };
}

/**
 * Whether the module runs under a sanitizer, whose runtime node then has preloaded: it makes the module several
 * times slower and larger, so that limits of time and memory meant for the module itself are scaled by this.
 */
const sanitizerScale = /lib[at]san/.test(process.env.LD_PRELOAD ?? '') ? 8 : 1;

/** Runs a script in a new Node.js process that has `addon` loaded; gives {status, signal, stdout, stderr}. */
function runChild(script, timeout = 20000) {
  const prelude = `const addon = require(${JSON.stringify(addonPath)});\n`;
  return spawnSync(process.execPath, ['-e', prelude + script], { encoding: 'utf8', timeout: timeout * sanitizerScale });
}

module.exports = { addonPath, connect, load, runChild, sanitizerScale };
