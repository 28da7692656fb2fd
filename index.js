'use strict';
// The worker's native module. CORVAN_BUILD_DIR names another build of it, such as a sanitizer one.
const fs = require('node:fs');
const path = require('node:path');

const buildDir = path.resolve(process.env.CORVAN_BUILD_DIR ?? path.join(__dirname, 'build', 'release'));
const addon = path.join(buildDir, 'addon.node');

if (!fs.existsSync(addon)) {
    throw new Error(`${addon} is not built yet: run "npm start" or "node scripts/build.js" first`);
}

module.exports = require(addon);
