'use strict';
// Configures and builds one CMake preset (release when none is given) into build/<preset>/.
const { build, singleArgument } = require('./steps');

build(singleArgument('node scripts/build.js [release|asan|tsan]', 'release'));
