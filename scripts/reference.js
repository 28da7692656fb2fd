'use strict';
// Writes docs/reference.md (every library command: its keys, its reply and what it does) and docs/enumerations.md
// (the values of every enumeration) from the command tables and the library's headers, so that neither can go
// stale. A command whose declaration, or registration by hand, has no `///` comment to say what it does is an
// error. `--check` writes nothing and fails when either file differs from what the sources give. That the page
// misses no command the worker registers is checked against the running worker by test/worker/commandlist_test.cpp.
const fs = require('node:fs');
const path = require('node:path');

const root = path.join(__dirname, '..');
const headersDir = path.join(root, 'corvan', 'include', 'corvan');
const commandsDir = path.join(root, 'src', 'commands');

/** The files under `dir` whose names end in `extension`, sorted, so that the output does not depend on the disk. */
function filesUnder(dir, extension) {
  return fs.readdirSync(dir, { recursive: true })
    .filter((name) => name.endsWith(extension))
    .sort()
    .map((name) => path.join(dir, name));
}

/** Splits a parameter list at its top-level commas. */
function splitParameters(text) {
  const parts = [];
  let depth = 0;
  let current = '';
  for (const ch of text) {
    if (ch === '(' || ch === '{' || ch === '[') depth++;
    if (ch === ')' || ch === '}' || ch === ']') depth--;
    if (ch === ',' && depth === 0) {
      parts.push(current.trim());
      current = '';
    } else {
      current += ch;
    }
  }
  if (current.trim()) parts.push(current.trim());
  return parts;
}

/** The first sentence of a doc comment, on one line. */
function firstSentence(text) {
  const flat = text.replace(/\s+/g, ' ').trim();
  const end = flat.search(/\.(\s|$)/);
  return end < 0 ? flat : flat.slice(0, end + 1);
}

/** What the headers declare: functions with their parameters and meaning, handles, records and enumerations. */
function readHeaders() {
  const functions = new Map();
  const handles = new Set();
  const records = new Map();
  const enumerations = [];
  const aliases = new Map();
  for (const file of filesUnder(headersDir, '.h')) {
    const text = fs.readFileSync(file, 'utf8');
    const lines = text.split('\n');
    for (const [, name] of text.matchAll(/ZDL_HANDLE\((\w+)\)/g)) handles.add(`ZDL_${name}`);
    // Another name for a handle class, such as ZDL_SDFDoc for ZDL_PDFDoc: the class a command names is the alias.
    for (const [, target, alias] of text.matchAll(/typedef (ZDL_\w+) (ZDL_\w+);/g)) aliases.set(alias, target);
    for (const [, body, name] of text.matchAll(/typedef struct \w+ \{([^}]*)\} (\w+);/g)) {
      // "double x1, y1, x2, y2;" declares four fields.
      const fields = body.replace(/\/\/.*$/gm, '').split(';').map((f) => f.trim()).filter(Boolean)
        .flatMap((f) => f.replace(/^[\w\s]*?(?=\*?\w+\s*(,|$))/, '').split(',').map((n) => n.trim().replace(/^\*+/, '')));
      records.set(name, fields);
    }
    for (const match of text.matchAll(/ZDL_ENUM\((\w+)\)\s*\{([^}]*)\}/g)) {
      const values = [];
      let next = 0;
      for (const item of match[2].replace(/\/\/.*$/gm, '').split(',').map((s) => s.trim()).filter(Boolean)) {
        const [name, expression] = item.split('=').map((s) => s.trim());
        const value = expression === undefined ? next
          : /^(\d+)\s*<<\s*(\d+)$/.test(expression) ? Number(expression.split('<<')[0]) << Number(expression.split('<<')[1])
            : Number(expression);
        values.push([name, value]);
        next = value + 1;
      }
      enumerations.push({ name: match[1], header: path.basename(file), values, comment: commentAbove(lines, lineOf(text, match.index)) });
    }
    for (let i = 0; i < lines.length; i++) {
      if (!lines[i].startsWith('ZDL_API')) continue;
      let declaration = lines[i];
      for (let j = i + 1; !declaration.includes(';') && j < lines.length; j++) declaration += ` ${lines[j].trim()}`;
      const parsed = /ZDL_API\s+\w+\s+(\w+)\s*\(([\s\S]*)\)\s*;/.exec(declaration);
      if (!parsed) continue;
      const parameters = splitParameters(parsed[2]).filter((p) => p !== 'void').map((p) => {
        const [, type, name] = /^(.*?)(\w+)$/.exec(p);
        return { type: type.trim(), name };
      });
      functions.set(parsed[1], { parameters, meaning: commentAbove(lines, i), header: path.basename(file) });
    }
  }
  for (const [alias, target] of aliases) if (handles.has(target)) handles.add(alias);
  return { functions, handles, records, enumerations };
}

function lineOf(text, index) {
  return text.slice(0, index).split('\n').length - 1;
}

/** The `///` comment right above line `index`, indented or not, on one line; empty text when there is none. */
function commentText(lines, index) {
  const isComment = (line) => line.trimStart().startsWith('///');
  let start = index;
  while (start > 0 && isComment(lines[start - 1])) start--;
  return lines.slice(start, index).map((l) => l.trimStart().replace(/^\/\/\/\s?/, '')).join(' ').replace(/\s+/g, ' ').trim();
}

/** The first sentence of the `///` comment right above line `index`, or empty text. */
function commentAbove(lines, index) {
  return firstSentence(commentText(lines, index));
}

/** How JavaScript sees a value of C type `type`. */
function kindOf(type, declared) {
  const bare = type.replace(/\bconst\b/g, '').replace(/\*/g, '').trim();
  if (bare === 'bool') return 'boolean';
  if (/^(u?int\d+_t|int|double|float|size_t)$/.test(bare)) return 'number';
  if (bare === 'char' || bare === 'ZDL_UString' || bare === 'ZDL_CStringOrNull' || bare === 'ZDL_RawString' || bare === 'ZDL_DiffOptions') return 'string';
  if (bare === 'ZDL_Bytes' || bare === 'ZDL_Buffer') return 'ArrayBuffer';
  if (/List$|Vector$|Array$/.test(bare) && !declared.handles.has(bare)) return 'array';
  if (declared.records.has(bare)) return `{${declared.records.get(bare).join(', ')}}`;
  if (declared.handles.has(bare)) return `${bare.slice(4)} handle`;
  if (declared.enumerations.some((e) => e.name === bare)) return `${bare} (number)`;
  return bare.replace(/^ZDL_/, '');
}

/**
 * The rows of the command tables and the commands registered by hand, in the order of their files. A command
 * registered by hand carries its keys, reply and meaning in the `///` comment above its registration:
 * "What it does. Keys: ... Reply: ...".
 */
function readRows() {
  const rows = [];
  const tableRow = /\.(?:Add|AddRecordsOnly)\(\s*"([^"]+)"\s*,\s*(\w+)\s*(?:,\s*\{([^}]*)\}\s*)?(?:,\s*\{([^}]*)\})?\s*\)/g;
  const handRow = /RegisterLibraryCommand\(\s*"([^"]+)"/g;
  const names = (list) => (list ?? '').split(',').map((s) => s.trim().replace(/^"|"$/g, '')).filter(Boolean);
  const files = filesUnder(commandsDir, '.cpp');
  for (const file of files) {
    const family = path.relative(path.join(root, 'src'), path.dirname(file)).replace(/^commands\//, '');
    const text = fs.readFileSync(file, 'utf8');
    const lines = text.split('\n');
    const found = [];
    for (const match of text.matchAll(tableRow)) {
      const [, command, fn, inputs, outputs] = match;
      found.push({ at: match.index, row: { command, fn, inputs: names(inputs), outputs: names(outputs), family } });
    }
    for (const match of text.matchAll(handRow)) {
      const command = match[1];
      const comment = commentText(lines, lineOf(text, match.index));
      const parts = /^(.*?)\s*Keys:\s*(.*?)\s*Reply:\s*(.*)$/.exec(comment);
      const where = `${path.relative(root, file)}: "${command}"`;
      if (!parts) throw new Error(`${where} has no comment "What it does. Keys: ... Reply: ..." above its registration`);
      const [meaning, keys, reply] = parts.slice(1).map((part, i) => (i === 0 ? part : part.replace(/\.$/, '')));
      if (!meaning) throw new Error(`${where}: its comment does not say what the command does`);
      found.push({ at: match.index, row: { command, family, hand: { meaning: firstSentence(meaning), keys, reply } } });
    }
    rows.push(...found.sort((a, b) => a.at - b.at).map((f) => f.row));
  }
  return rows;
}

function escapeCell(text) {
  return text.replace(/\|/g, '\\|');
}

function reference(rows, declared) {
  const out = [
    '# Command reference',
    '',
    'Every library command (sent to `postMessage` with its keys in `data`), generated by `node scripts/reference.js`',
    'from the command tables and the library\'s headers, and for a command registered by hand from the comment at its',
    'registration. The viewer\'s own commands are in [protocol.md](protocol.md), the values of the enumerations in',
    '[enumerations.md](enumerations.md).',
    '',
  ];
  let family = null;
  for (const row of rows) {
    if (row.family !== family) {
      family = row.family;
      out.push(`## ${family}`, '', '| Command | Keys | Reply | What it does |', '|---|---|---|---|');
    }
    if (row.hand) {
      const { keys, reply, meaning } = row.hand;
      out.push(`| "${row.command}" | ${escapeCell(keys)} | ${escapeCell(reply)} | ${escapeCell(meaning)} |`);
      continue;
    }
    const fn = declared.functions.get(row.fn);
    if (!fn) throw new Error(`${row.command}: ${row.fn} is not declared in a header`);
    const inputs = fn.parameters.slice(0, row.inputs.length);
    const outputs = fn.parameters.slice(row.inputs.length);
    const keys = row.inputs.map((key, i) => `\`${key}\`: ${kindOf(inputs[i].type, declared)}`).join(', ');
    let reply = 'nothing';
    if (outputs.length === 1 && row.outputs.length === 0) reply = kindOf(outputs[0].type, declared);
    if (outputs.length > 0 && row.outputs.length > 0) {
      reply = `{${row.outputs.map((key, i) => `\`${key}\`: ${kindOf(outputs[i]?.type ?? '', declared)}`).join(', ')}}`;
    }
    if (!fn.meaning) throw new Error(`${row.command}: ${row.fn} in ${fn.header} has no /// comment that says what it does`);
    const meaning = fn.meaning;
    out.push(`| "${row.command}" | ${escapeCell(keys)} | ${escapeCell(reply)} | ${escapeCell(meaning)} |`);
  }
  out.push('');
  return out.join('\n');
}

function enumerationPage(declared) {
  const out = [
    '# Enumerations',
    '',
    'The values that commands take and give for each enumeration of the library, generated by',
    '`node scripts/reference.js` from its headers. A value not listed is an error.',
    '',
  ];
  for (const e of declared.enumerations) {
    out.push(`## ${e.name}`, '');
    if (e.comment) out.push(e.comment, '');
    out.push('| Name | Value |', '|---|---|');
    for (const [name, value] of e.values) out.push(`| ${name} | ${value} |`);
    out.push('');
  }
  return out.join('\n');
}

function main() {
  const declared = readHeaders();
  const rows = readRows();
  const pages = {
    [path.join(root, 'docs', 'reference.md')]: reference(rows, declared),
    [path.join(root, 'docs', 'enumerations.md')]: enumerationPage(declared),
  };
  const check = process.argv.includes('--check');
  let stale = false;
  for (const [file, text] of Object.entries(pages)) {
    if (!check) {
      fs.writeFileSync(file, text);
    } else if (!fs.existsSync(file) || fs.readFileSync(file, 'utf8') !== text) {
      console.error(`${path.relative(root, file)} is out of date: run node scripts/reference.js`);
      stale = true;
    }
  }
  if (stale) process.exit(1);
}

try {
  main();
} catch (error) {
  console.error(error.message);
  process.exit(1);
}
