// A loopback IPP printer for the printing tests: ippeveprinter on a port of its own, keeping every job it is sent
// in a spool folder and logging each request's attributes.
'use strict';
const fs = require('node:fs');
const net = require('node:net');
const { spawn, spawnSync } = require('node:child_process');
const { tempPath } = require('./fixtures');

const has = (program) => spawnSync('sh', ['-c', 'command -v "$1"', 'sh', program]).status === 0;

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function answers(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.once('connect', () => socket.end(() => resolve(true)));
    socket.once('error', () => resolve(false));
  });
}

/** Starts ippeveprinter; gives {printer, stop, log, jobs} or {error} with what it printed. */
async function startOnce() {
  const spool = tempPath('spool');
  fs.mkdirSync(spool);
  const port = await freePort();
  const args = ['-2', '-vvv', '-k', '-p', `${port}`, '-d', spool, '-f', 'application/pdf', '-n', 'localhost', 'Loop'];
  const child = spawn('ippeveprinter', args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (chunk) => (output += chunk));
  child.stderr.on('data', (chunk) => (output += chunk));
  let exited = false;
  child.once('exit', () => (exited = true));
  const begun = Date.now();
  while (!exited && Date.now() - begun < 10000) {
    if (await answers(port)) {
      return {
        printer: `ipp://localhost:${port}/ipp/print`,
        log: () => output,
        jobs: () => fs.readdirSync(spool).map((name) => `${spool}/${name}`),
        stop: () => child.kill(),
      };
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  child.kill();
  return { error: output.trim() || 'it did not answer within 10 seconds' };
}

/** Whether process `pid` is alive: an ended one that is not reaped yet is not. */
function alive(pid) {
  try {
    return !/^\d+ \(.*\) Z/.test(fs.readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch {
    return false;
  }
}

/** Whether the process of a pid file is alive. */
function runs(file) {
  return fs.existsSync(file) && alive(Number(fs.readFileSync(file, 'utf8').trim()));
}

/** Ends a daemon that this process started, and waits until it has ended. */
function stopProcess(pid) {
  process.kill(pid);
  for (let tries = 0; tries < 50 && alive(pid); ++tries) spawnSync('sleep', ['0.1']);
}

/** Stops avahi-daemon and waits until it has ended, so that the bus can go after it. */
function stopAvahi() {
  spawnSync('avahi-daemon', ['-k']);
  for (let tries = 0; tries < 50 && spawnSync('avahi-daemon', ['-c']).status === 0; ++tries)
    spawnSync('sleep', ['0.1']);
}

/**
 * ippeveprinter announces itself through DNS-SD; where no avahi-daemon runs, and this process may start one (as
 * root, with the programs at hand), a message bus and avahi-daemon are started for it and stopped afterwards.
 */
async function startPrinter() {
  if (!has('ippeveprinter')) return { skip: 'ippeveprinter (Debian cups-ipp-utils) is not installed' };
  let started = await startOnce();
  const helpers = [];
  if (started.error && /DNS-SD/.test(started.error)) {
    if (process.getuid() !== 0 || !has('avahi-daemon') || !has('dbus-daemon'))
      return { skip: `ippeveprinter needs a running avahi-daemon: ${started.error}` };
    if (!runs('/run/dbus/pid')) {
      fs.mkdirSync('/run/dbus', { recursive: true });
      fs.rmSync('/run/dbus/pid', { force: true });
      fs.rmSync('/run/dbus/system_bus_socket', { force: true });
      const bus = spawnSync('dbus-daemon', ['--system', '--fork', '--print-pid'], { encoding: 'utf8' });
      if (bus.status === 0) helpers.push(() => stopProcess(Number(bus.stdout.trim())));
    }
    // One that is still ending keeps the next from starting for a moment.
    for (let tries = 0; tries < 10; ++tries) {
      if (spawnSync('avahi-daemon', ['-D', '--no-drop-root', '--no-rlimits']).status === 0) {
        helpers.unshift(stopAvahi);
        break;
      }
      await new Promise((resolve) => setTimeout(resolve, 500));
    }
    // The daemon takes a moment to come onto the bus.
    for (let tries = 0; tries < 10 && started.error; ++tries) {
      await new Promise((resolve) => setTimeout(resolve, 500));
      started = await startOnce();
    }
  }
  const stopHelpers = () => helpers.forEach((stop) => stop());
  if (started.error) {
    stopHelpers();
    return { skip: `ippeveprinter did not start: ${started.error}` };
  }
  const stopPrinter = started.stop;
  started.stop = () => {
    stopPrinter();
    stopHelpers();
  };
  return started;
}

module.exports = { startPrinter };
