'use strict';
// From a fresh checkout to a drawn page: installs what is missing, builds, and runs the example.
const path = require('node:path');
const { root, run, install, build, singleArgument } = require('./steps');

// npm runs scripts in the package root; a relative path means one from where npm was called.
const pdf = singleArgument('npm start [-- file.pdf]', null);
const pdfArgs = pdf ? [path.resolve(process.env.INIT_CWD ?? process.cwd(), pdf)] : [];

install();
build('release');
run(process.execPath, [path.join(root, 'examples', 'render-page.js'), ...pdfArgs]);
