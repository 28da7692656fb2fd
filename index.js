'use strict';
// The worker's native module. CORVAN_BUILD_DIR names another build of it, such as a sanitizer one; a relative
// path counts from this folder, where the builds are.
const fs = require('node:fs');
const path = require('node:path');

const buildDir = path.resolve(__dirname, process.env.CORVAN_BUILD_DIR || path.join('build', 'release'));
const addon = path.join(buildDir, 'addon.node');

if (!fs.existsSync(addon)) {
    throw new Error(`${addon} is not built yet: run "npm start" or "node scripts/build.js" first`);
}

module.exports = require(addon);
