'use strict';
// Configures and builds one CMake preset (release when none is given) into build/<preset>/.
const { build, presetArgument } = require('./steps');

build(presetArgument('node scripts/build.js'));
