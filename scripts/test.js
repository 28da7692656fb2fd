'use strict';
// Installs what the tests need, builds one preset (release when none is given), checks that no include crosses
// the engine's or the core's boundary (scripts/boundaries.js) and that every command keeps the layout's names
// (scripts/layout.js), and runs the C++ tests through CTest and the JavaScript tests through node:test against
// that build.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { root, run, install, build, presetArgument } = require('./steps');

/** The runtime of a sanitizer has to be loaded before anything else, so node gets it preloaded. */
function sanitizerRuntime(name) {
    return execFileSync('gcc', [`-print-file-name=lib${name}.so`], { encoding: 'utf8' }).trim();
}

/** Options first, so that the caller's own settings in the environment win. */
function withOptions(variable, options) {
    return process.env[variable] ? `${options}:${process.env[variable]}` : options;
}

/** How the C++ tests and node are run for a preset: their environments, and a launcher before the command. */
function testSetup(preset) {
    const ubsan = { UBSAN_OPTIONS: withOptions('UBSAN_OPTIONS', 'print_stacktrace=1') };
    if (preset === 'asan') {
        return {
            launcher: [],
            native: {
                ...process.env,
                ...ubsan,
                LSAN_OPTIONS: withOptions('LSAN_OPTIONS', `suppressions=${path.join(root, 'scripts', 'lsan.supp')}`),
            },
            // Node itself frees nothing at exit, so leaks are looked for in the C++ tests only.
            node: {
                ...process.env,
                ...ubsan,
                LD_PRELOAD: sanitizerRuntime('asan'),
                ASAN_OPTIONS: withOptions('ASAN_OPTIONS', 'detect_leaks=0'),
            },
        };
    }
    if (preset === 'tsan') {
        const tsan = { TSAN_OPTIONS: withOptions('TSAN_OPTIONS', 'second_deadlock_stack=1') };
        return {
            // GCC 12's ThreadSanitizer cannot place its shadow memory when addresses are randomised as widely
            // as newer kernels do; a fixed layout avoids that.
            launcher: ['setarch', os.machine(), '--addr-no-randomize'],
            native: { ...process.env, ...tsan },
            // Node itself is not built with ThreadSanitizer, which therefore cannot see V8's own synchronisation
            // and takes the frees and lock teardowns of V8's background threads for races: only our two binaries,
            // which are built with it, are watched.
            node: {
                ...process.env,
                LD_PRELOAD: sanitizerRuntime('tsan'),
                TSAN_OPTIONS: withOptions('TSAN_OPTIONS', 'second_deadlock_stack=1:ignore_noninstrumented_modules=1'),
            },
        };
    }
    return { launcher: [], native: process.env, node: process.env };
}

const preset = presetArgument('node scripts/test.js');
install({ forTests: true });
const buildDir = build(preset);
run(process.execPath, [path.join(root, 'scripts', 'boundaries.js'), buildDir]);
run(process.execPath, [path.join(root, 'scripts', 'layout.js')]);
const setup = testSetup(preset);

function runTests(commandLine, env) {
    const [command, ...args] = [...setup.launcher, ...commandLine];
    run(command, args, { env });
}

if (fs.existsSync(path.join(buildDir, 'CTestTestfile.cmake'))) {
    // CTest's own entry for the JavaScript tests lacks the preloaded sanitizer runtime: they run below instead.
    runTests(['ctest', '--test-dir', buildDir, '--output-on-failure', '-E', '^worker_js_tests$'], setup.native);
} else {
    console.log('No C++ tests are built yet.');
}

const jsTests = path.join(root, 'test', 'js');
if (fs.existsSync(jsTests)) {
    // Relative to the package root, as the module counts it.
    const env = { ...setup.node, CORVAN_BUILD_DIR: path.relative(root, buildDir) };
    runTests([process.execPath, '--test', jsTests], env);
} else {
    console.log('No JavaScript tests yet.');
}
