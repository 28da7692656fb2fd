'use strict';
// The steps that the package scripts share. Each command's output goes straight to the terminal, and the
// first failure ends the script with that command's exit code.
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '..');

function fail(message, code = 1) {
    console.error(message);
    process.exit(code);
}

function run(command, args, { env = process.env } = {}) {
    console.log(`> ${[command, ...args].join(' ')}`);
    const result = spawnSync(command, args, { cwd: root, env, stdio: 'inherit' });
    if (result.error) fail(`${command}: ${result.error.message}`);
    if (result.signal) fail(`${command} was killed by ${result.signal}`);
    if (result.status !== 0) fail(`${command} failed with exit code ${result.status}`, result.status);
}

/** Installs the missing Debian packages; with forTests, also those that the tests need. */
function install({ forTests = false } = {}) {
    run('bash', [path.join(root, 'scripts', 'install.sh'), ...(forTests ? ['--test'] : [])]);
}

function presetNames() {
    const presets = JSON.parse(fs.readFileSync(path.join(root, 'CMakePresets.json'), 'utf8'));
    return presets.buildPresets.map((preset) => preset.name);
}

/** Configures and builds one CMake preset; gives the folder that holds addon.node. */
function build(preset) {
    run('cmake', ['--preset', preset]);
    run('cmake', ['--build', '--preset', preset]);
    return path.join(root, 'build', preset);
}

/** The only argument of a script, or the fallback when there is none. */
function singleArgument(usage, fallback) {
    const args = process.argv.slice(2);
    if (args.length > 1 || args[0]?.startsWith('-')) fail(`usage: ${usage}`, 2);
    return args[0] ?? fallback;
}

/** The preset named by the only argument, release when there is none. */
function presetArgument(command) {
    const names = presetNames();
    const preset = singleArgument(`${command} [${names.join('|')}]`, 'release');
    if (!names.includes(preset)) fail(`Unknown preset "${preset}"; the presets are: ${names.join(', ')}`, 2);
    return preset;
}

module.exports = { root, fail, run, install, build, singleArgument, presetArgument };
