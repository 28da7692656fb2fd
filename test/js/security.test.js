// Encryption through postMessage: security handlers made, changed and given to documents, and the saved files
// opened by qpdf with the two passwords alone; files that qpdf encrypts opened here.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const { connect } = require('./helpers');
const { arrayBuffer, pdfFile, stream, writeTemp } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const TITLE = 'A title worth hiding';
const CONTENT = 'BT /F1 12 Tf 10 10 Td (Hidden words) Tj ET';
const XMP = '<x:xmpmeta xmlns:x="adobe:ns:meta/">plain metadata</x:xmpmeta>';
const PLAIN = (() => {
  const bytes = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>',
    stream('', CONTENT),
    stream('/Type /Metadata /Subtype /XML', XMP),
    `<< /Title (${TITLE}) >>`,
  ]).toString('latin1');
  return Buffer.from(bytes.replace('/Root 1 0 R', '/Root 1 0 R /Info 6 0 R'), 'latin1');
})();

const PRINT = 3;
const MODIFY = 4;

const qpdf = (...args) => spawnSync('qpdf', args, { encoding: 'latin1' });
/** The file's bytes decrypted by qpdf with `password`, or null when qpdf refuses the password. */
function decryptedByQpdf(bytes, password) {
  const target = writeTemp(Buffer.alloc(0), 'decrypted.pdf');
  const result = qpdf(`--password=${password}`, '--decrypt', '--qdf', writeTemp(bytes), target);
  return result.status === 0 || result.status === 3 ? fs.readFileSync(target, 'latin1') : null;
}
const encryptionByQpdf = (bytes, password) => qpdf('--show-encryption', `--password=${password}`, writeTemp(bytes)).stdout;

async function openDoc(bytes) {
  return call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
}

/** Saves `PLAIN` in full under a new handler of `crypt_type`, set up by `configure`. */
async function encryptWith(crypt_type, configure) {
  const doc = await openDoc(PLAIN);
  const sh = await call('securityHandlerCreate', { crypt_type });
  await configure(sh);
  await call('PDFDoc.setSecurityHandler', { doc, no_own_handler: sh });
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  return saved;
}

const withPasswords = (user, owner) => async (sh) => {
  await call('SecurityHandler.changeUserPasswordUString', { sh, password: user });
  await call('SecurityHandler.changeMasterPasswordUString', { sh, password: owner });
};

test('every algorithm writes a file that qpdf opens with either password and no other', async () => {
  const kinds = [
    { crypt_type: 0, revision: 2, bits: 40, aes: false },
    { crypt_type: 1, revision: 3, bits: 128, aes: false },
    { crypt_type: 2, revision: 4, bits: 128, aes: true, method: 'AESv2' },
    { crypt_type: 3, revision: 6, bits: 256, aes: true, method: 'AESv3' },
  ];
  for (const kind of kinds) {
    const saved = await encryptWith(kind.crypt_type, async (sh) => {
      await withPasswords('user pass', 'owner pass')(sh);
      await call('SecurityHandler.setPermission', { sh, perm: PRINT, value: false });
    });
    assert.ok(!saved.includes(TITLE) && !saved.includes('Hidden words'), `${kind.revision}: clear text in the file`);
    for (const password of ['user pass', 'owner pass']) {
      const clear = decryptedByQpdf(saved, password);
      assert.ok(clear?.includes(TITLE) && clear.includes('Hidden words'), `revision ${kind.revision}, ${password}`);
    }
    assert.equal(decryptedByQpdf(saved, 'guess'), null);
    const shown = encryptionByQpdf(saved, 'user pass');
    assert.match(shown, new RegExp(`R = ${kind.revision}\\n`));
    assert.match(shown, /print low resolution: not allowed/);
    assert.match(shown, /modify anything: allowed/);
    if (kind.method) assert.match(shown, new RegExp(`stream encryption method: ${kind.method}`));

    // Our own reading of what we wrote: the user password opens it with the permissions it grants.
    const doc = await openDoc(saved);
    assert.equal(await call('PDFDoc.initStdSecurityHandlerUString', { doc, password: 'guess' }), false);
    assert.equal(await call('PDFDoc.initStdSecurityHandlerUString', { doc, password: 'user pass' }), true);
    const sh = await call('PDFDoc.getSecurityHandler', { doc });
    assert.equal(await call('PDFDoc.getSecurityHandler', { doc }), sh);
    assert.equal(await call('SecurityHandler.getRevisionNumber', { sh }), kind.revision);
    assert.equal(await call('SecurityHandler.getKeyLength', { sh }), kind.bits);
    assert.equal(await call('SecurityHandler.isAES', { sh }), kind.aes);
    assert.equal(await call('SecurityHandler.isRC4', { sh }), !kind.aes);
    assert.equal(await call('SecurityHandler.getPermission', { sh, p: PRINT }), false);
    assert.equal(await call('SecurityHandler.authorize', { sh, p: PRINT }), false);
    assert.equal(await call('SecurityHandler.authorize', { sh, p: MODIFY }), true);
    assert.equal(await call('SecurityHandler.isUserPasswordRequired', { sh }), true);
    assert.equal(await call('SecurityHandler.getUserPassword', { sh }), 'user pass');
    // The user password alone does not change the security.
    assert.match((await fails('SecurityHandler.setPermission', { sh, perm: PRINT, value: true })).message, /master/);
    assert.match((await fails('PDFDoc.removeSecurity', { doc })).message, /master/);
    await fails('SecurityHandler.destroy', { auto_dealloc_obj: sh }, 'The security handler belongs to a document');
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  }
});

test('a user password alone also guards the master rights, and the document then opens through its handler', async () => {
  for (const crypt_type of [0, 1, 2, 3]) {
    const saved = await encryptWith(crypt_type, async (sh) => {
      await call('SecurityHandler.changeUserPasswordUString', { sh, password: 'fresh' });
    });
    assert.equal(decryptedByQpdf(saved, ''), null, `crypt type ${crypt_type}: opens with no password`);
    assert.ok(decryptedByQpdf(saved, 'fresh')?.includes(TITLE), `crypt type ${crypt_type}`);
    assert.match(encryptionByQpdf(saved, 'fresh'), /Supplied password is owner password/);

    // A password given to the document's handler opens the document, and initSecurityHandler says so.
    const doc = await openDoc(saved);
    assert.equal(await call('PDFDoc.initSecurityHandler', { doc }), false);
    const sh = await call('PDFDoc.getSecurityHandler', { doc });
    await call('SecurityHandler.initPasswordUString', { sh, password: 'fresh' });
    assert.equal(await call('PDFDoc.initSecurityHandler', { doc }), true);
    assert.equal(await call('SDFDoc.initSecurityHandler', { doc }), true);
    assert.equal(await call('PDFDoc.getPageCount', { doc }), 1);
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  }
  // The same through the default handler, which a caller gets without naming an algorithm.
  const saved = await (async () => {
    const doc = await openDoc(PLAIN);
    const sh = await call('securityHandlerCreateDefault');
    await call('SecurityHandler.changeUserPasswordUString', { sh, password: 'fresh' });
    await call('PDFDoc.setSecurityHandler', { doc, no_own_handler: sh });
    const bytes = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
    return bytes;
  })();
  assert.equal(decryptedByQpdf(saved, ''), null);
  assert.ok(decryptedByQpdf(saved, 'fresh')?.includes(TITLE));
});

test('files that qpdf encrypts open here, and their security changes with the master password', async () => {
  for (const bits of ['40', '128', '256']) {
    const source = writeTemp(PLAIN);
    const target = writeTemp(Buffer.alloc(0));
    const print = bits === '40' ? '--print=n' : '--print=none';
    execFileSync('qpdf', ['--allow-weak-crypto', '--encrypt', 'u', 'o', bits, print, '--', source, target]);
    const doc = await openDoc(fs.readFileSync(target));
    assert.equal(await call('PDFDoc.initStdSecurityHandlerUString', { doc, password: 'o' }), true);
    const sh = await call('PDFDoc.getSecurityHandler', { doc });
    assert.equal(await call('SecurityHandler.getKeyLength', { sh }), Number(bits));
    assert.equal(await call('SecurityHandler.getPermission', { sh, p: PRINT }), false);
    assert.equal(await call('SecurityHandler.authorize', { sh, p: PRINT }), true);
    assert.equal(await call('SecurityHandler.isModified', { sh }), false);

    // Unchanged, a save keeps qpdf's encryption as it was.
    const kept = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
    assert.ok(decryptedByQpdf(kept, 'u')?.includes(TITLE));

    // The master password tells the old user password up to 128 bits, so a new master password is enough.
    await call('SecurityHandler.changeMasterPasswordUString', { sh, password: 'new owner' });
    await call('SecurityHandler.setPermission', { sh, perm: PRINT, value: true });
    if (bits === '256') {
      await fails('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }, "The file's user password is unknown: give it, or set a new one");
      await call('SecurityHandler.changeUserPasswordUString', { sh, password: 'u' });
    }
    assert.equal(await call('SecurityHandler.isModified', { sh }), true);
    const changed = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
    assert.ok(decryptedByQpdf(changed, 'u')?.includes(TITLE), `${bits}: user password`);
    assert.ok(decryptedByQpdf(changed, 'new owner')?.includes(TITLE), `${bits}: new master password`);
    assert.equal(decryptedByQpdf(changed, 'o'), null);
    assert.match(encryptionByQpdf(changed, 'u'), /print low resolution: allowed/);
    // An appended revision cannot carry changed security.
    assert.match((await fails('PDFDoc.saveMemoryBuffer', { doc, flags: 1 })).message, /full save/);

    await call('PDFDoc.removeSecurity', { doc });
    const open = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
    assert.equal(qpdf('--is-encrypted', writeTemp(open)).status, 2);
    assert.ok(open.includes(TITLE));
    assert.equal(await call('PDFDoc.getSecurityHandler', { doc }), '0');
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  }
});

test('passwords in every form: text outside ASCII, bytes, and counted characters', async () => {
  // Text is PDFDocEncoding up to revision 4 and UTF-8 after, as qpdf expects of a password given as text.
  for (const crypt_type of [1, 3]) {
    const saved = await encryptWith(crypt_type, withPasswords('grüße', 'maître'));
    assert.ok(decryptedByQpdf(saved, 'grüße')?.includes(TITLE), `crypt type ${crypt_type}`);
    assert.ok(decryptedByQpdf(saved, 'maître')?.includes(TITLE), `crypt type ${crypt_type}`);
  }
  // A character that PDFDocEncoding lacks cannot be an RC4 password.
  const rc4 = await call('securityHandlerCreate', { crypt_type: 1 });
  await fails('SecurityHandler.changeUserPasswordUString', { sh: rc4, password: 'пароль' }, 'The password holds a character that this encryption cannot carry');
  await call('SecurityHandler.destroy', { auto_dealloc_obj: rc4 });

  // Bytes are taken as they are, and only they open the file.
  const bytes = [0x70, 0xe4, 0x00, 0x7a];
  const saved = await encryptWith(2, async (sh) => {
    await call('SecurityHandler.changeUserPasswordBuffer', { sh, password_buf: arrayBuffer(bytes) });
    await call('SecurityHandler.changeMasterPasswordUString', { sh, password: 'owner' });
  });
  assert.ok(decryptedByQpdf(saved, 'owner')?.includes(TITLE));
  const doc = await openDoc(saved);
  assert.equal(await call('PDFDoc.initStdSecurityHandlerUString', { doc, password: 'p' }), false);
  assert.equal(await call('PDFDoc.initStdSecurityHandlerBuffer', { doc, password_buf: arrayBuffer(bytes.slice(0, 2)) }), false);
  assert.equal(await call('PDFDoc.initStdSecurityHandlerBuffer', { doc, password_buf: arrayBuffer(bytes) }), true, 'a zero byte is one of the bytes');
  // qpdf, which linearizes, takes no zero byte in a password, and its file key alone it does not use right here.
  await fails('PDFDoc.saveMemoryBuffer', { doc, flags: 16 }, 'Up to revision 4 a password with a zero byte cannot be linearized');
  assert.ok(decryptedByQpdf(Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })), 'owner')?.includes(TITLE));
  const sh = await call('PDFDoc.getSecurityHandler', { doc });
  await fails('SecurityHandler.initPasswordNonAscii', { sh, password: 'wrong', pwd_length: 5 }, 'The password is wrong');
  await call('SecurityHandler.initPasswordUString', { sh, password: 'owner' });
  assert.equal(await call('SecurityHandler.authorize', { sh, p: MODIFY }), true);
  assert.equal(await call('PDFDoc.getPageCount', { doc }), 1);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });

  // Counted characters: the count cuts the text, and a count beyond it is refused.
  const counted = await call('securityHandlerCreate', { crypt_type: 3 });
  await call('SecurityHandler.changeUserPasswordNonAscii', { sh: counted, password: 'secret-tail', pwd_length: 6 });
  assert.equal(await call('SecurityHandler.getUserPassword', { sh: counted }), 'secret');
  await call('SecurityHandler.changeMasterPasswordNonAscii', { sh: counted, password: 'é', pwd_length: 2 });
  assert.equal(await call('SecurityHandler.getMasterPassword', { sh: counted }), 'é');
  await fails('SecurityHandler.changeUserPasswordNonAscii', { sh: counted, password: 'abc', pwd_length: 4 }, 'The password length is beyond the password');
  assert.equal(await call('SecurityHandler.getUserPassword', { sh: counted }), 'secret');
  await call('SecurityHandler.changeUserPasswordNonAscii', { sh: counted, password: 'ignored' });
  assert.equal(await call('SecurityHandler.getUserPassword', { sh: counted }), '');
  await call('SecurityHandler.destroy', { auto_dealloc_obj: counted });
});

test('through the file: encryption set and removed, a master password of bytes, and isEncrypted as the file is', async () => {
  const doc = await openDoc(PLAIN);
  const sdf = await call('PDFDoc.getSDFDoc', { doc });
  assert.deepEqual([await call('SDFDoc.isEncrypted', { doc: sdf }), await call('PDFDoc.isEncrypted', { doc })], [false, false]);
  // Bytes that are no text in any encoding: qpdf takes them in hexadecimal.
  const master = [0x6f, 0xff, 0x01, 0x77];
  const sh = await call('securityHandlerCreate', { crypt_type: 3 });
  await call('SecurityHandler.changeUserPasswordUString', { sh, password: 'user' });
  await call('SecurityHandler.changeMasterPasswordBuffer', { sh, password_buf: arrayBuffer(master) });
  await call('SDFDoc.setSecurityHandler', { doc: sdf, no_own_handler: sh });
  assert.equal(await call('SDFDoc.getSecurityHandler', { doc: sdf }), sh);
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  assert.ok(!saved.includes(TITLE));
  const hex = Buffer.from(master).toString('hex');
  const byMaster = qpdf('--show-encryption', '--password-mode=hex-bytes', `--password=${hex}`, writeTemp(saved)).stdout;
  assert.match(byMaster, /Supplied password is owner password/);
  assert.ok(decryptedByQpdf(saved, 'user')?.includes(TITLE));

  const reopened = await openDoc(saved);
  const file = await call('PDFDoc.getSDFDoc', { doc: reopened });
  assert.deepEqual([await call('SDFDoc.isEncrypted', { doc: file }), await call('PDFDoc.isEncrypted', { doc: reopened })], [true, true]);
  assert.equal(await call('PDFDoc.initSecurityHandler', { doc: reopened }), false);
  const read = await call('PDFDoc.getSecurityHandler', { doc: reopened });
  await call('SecurityHandler.initPasswordBuffer', { sh: read, password_buf: arrayBuffer(master) });
  assert.equal(await call('PDFDoc.initSecurityHandler', { doc: reopened }), true);
  assert.equal(await call('SecurityHandler.authorize', { sh: read, p: MODIFY }), true, 'the bytes are the master password');
  await call('SDFDoc.removeSecurity', { doc: file });
  assert.equal(await call('SDFDoc.getSecurityHandler', { doc: file }), '0');
  const open = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc: reopened, flags: 0 }));
  assert.equal(qpdf('--is-encrypted', writeTemp(open)).status, 2, 'qpdf finds no encryption');
  assert.ok(open.includes(TITLE) && open.includes('Hidden words'));
  await call('PDFDoc.destroy', { auto_dealloc_obj: reopened });
});

// Bytes that are no UTF-8, UTF-8 whose PDFDocEncoding would be other bytes, and bytes that PDFDocEncoding leaves
// undefined, which no text reaches.
const BYTE_PASSWORDS = [
  [0x6f, 0xff, 0x01, 0x77],
  [0x6f, 0xc3, 0xa9],
  [0x7f, 0x9f, 0x41],
];
const hexOf = (bytes) => Buffer.from(bytes).toString('hex');
/** What qpdf says a password of bytes is for the file: "owner", "user", or null when it opens nothing. */
function qpdfGrant(bytes, password) {
  const shown = qpdf('--show-encryption', '--password-mode=hex-bytes', `--password=${hexOf(password)}`, writeTemp(bytes)).stdout;
  return /Supplied password is owner password/.test(shown) ? 'owner' : /Supplied password is user password/.test(shown) ? 'user' : null;
}

test('up to revision 4 too, a password of bytes opens the file that it encrypted', async () => {
  // Revision 4 with RC4 is a 128-bit RC4 handler moved to revision 4.
  const kinds = [
    { crypt_type: 0, revision: 2 },
    { crypt_type: 1, revision: 3 },
    { crypt_type: 1, revision: 4 },
    { crypt_type: 2, revision: 4 },
  ];
  const LINEARIZED = 16;
  for (const kind of kinds) {
    for (const [user, master] of [[BYTE_PASSWORDS[0], BYTE_PASSWORDS[1]], [BYTE_PASSWORDS[1], BYTE_PASSWORDS[2]], [BYTE_PASSWORDS[2], BYTE_PASSWORDS[0]]]) {
      const what = `${JSON.stringify(kind)} user ${hexOf(user)} master ${hexOf(master)}`;
      const saved = await encryptWith(kind.crypt_type, async (sh) => {
        if (kind.revision === 4 && kind.crypt_type === 1) await call('SecurityHandler.changeRevisionNumber', { sh, rev_num: 4 });
        await call('SecurityHandler.changeUserPasswordBuffer', { sh, password_buf: arrayBuffer(user) });
        await call('SecurityHandler.changeMasterPasswordBuffer', { sh, password_buf: arrayBuffer(master) });
      });
      assert.match(encryptionByQpdf(saved, ''), new RegExp(`R = ${kind.revision}\n`), what);
      assert.deepEqual([qpdfGrant(saved, user), qpdfGrant(saved, master), qpdfGrant(saved, [0x6f])], ['user', 'owner', null], what);

      // Through the document's handler: each password for what it is, and the text that looks like it for nothing.
      const doc = await openDoc(saved);
      const sh = await call('PDFDoc.getSecurityHandler', { doc });
      const asText = await fails('SecurityHandler.initPasswordUString', { sh, password: Buffer.from(user).toString('utf8') });
      assert.match(asText.message, /The password is wrong|cannot carry/, what);
      await call('SecurityHandler.initPasswordBuffer', { sh, password_buf: arrayBuffer(user) });
      assert.equal(await call('SecurityHandler.authorize', { sh, p: MODIFY }), true, what);
      assert.equal(await call('SecurityHandler.isMasterPasswordRequired', { sh }), true, what);
      await call('SecurityHandler.initPasswordBuffer', { sh, password_buf: arrayBuffer(master) });
      assert.equal(await call('PDFDoc.getPageCount', { doc }), 1, what);
      // The master password tells the user password, which a full save with linearization keeps.
      await call('SecurityHandler.setPermission', { sh, perm: PRINT, value: false });
      const changed = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: LINEARIZED }));
      assert.deepEqual([qpdfGrant(changed, user), qpdfGrant(changed, master)], ['user', 'owner'], what);
      assert.equal(qpdf('--check-linearization', '--password-mode=hex-bytes', `--password=${hexOf(master)}`, writeTemp(changed)).status, 0, what);
      assert.match(qpdf('--show-encryption', '--password-mode=hex-bytes', `--password=${hexOf(user)}`, writeTemp(changed)).stdout, /print low resolution: not allowed/);
      await call('PDFDoc.destroy', { auto_dealloc_obj: doc });

      // Through the document: the bytes open it, the text does not.
      const again = await openDoc(saved);
      assert.equal(await call('PDFDoc.initStdSecurityHandlerUString', { doc: again, password: Buffer.from(master).toString('utf8') }), false, what);
      assert.equal(await call('PDFDoc.initStdSecurityHandlerBuffer', { doc: again, password_buf: arrayBuffer(master) }), true, what);
      const copy = await call('PDFDoc.createShallowCopy', { source: again });
      assert.equal(await call('PDFDoc.getPageCount', { doc: copy }), 1, what);
      // Opened by the master password, the file's handler finds the user password of bytes in O, and keeps it.
      const own = await call('PDFDoc.getSecurityHandler', { doc: again });
      await call('SecurityHandler.setPermission', { sh: own, perm: MODIFY, value: false });
      const rewritten = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc: again, flags: 0 }));
      assert.deepEqual([qpdfGrant(rewritten, user), qpdfGrant(rewritten, master)], ['user', 'owner'], what);
      for (const d of [again, copy]) await call('PDFDoc.destroy', { auto_dealloc_obj: d });
    }
  }
});

test('files that qpdf encrypts with passwords of bytes open here with those bytes, and text stays PDFDocEncoding', async () => {
  const user = BYTE_PASSWORDS[1];
  const master = BYTE_PASSWORDS[0];
  for (const args of [['40'], ['128', '--use-aes=n'], ['128', '--use-aes=y'], ['256']]) {
    const target = writeTemp(Buffer.alloc(0));
    execFileSync('qpdf', ['--allow-weak-crypto', '--password-mode=hex-bytes', '--encrypt', hexOf(user), hexOf(master), ...args, '--', writeTemp(PLAIN), target]);
    const bytes = fs.readFileSync(target);
    const doc = await openDoc(bytes);
    assert.equal(await call('PDFDoc.initStdSecurityHandlerBuffer', { doc, password_buf: arrayBuffer([0x6f]) }), false, args.join(' '));
    assert.equal(await call('PDFDoc.initStdSecurityHandlerBuffer', { doc, password_buf: arrayBuffer(user) }), true, args.join(' '));
    const sh = await call('PDFDoc.getSecurityHandler', { doc });
    assert.equal(await call('SecurityHandler.isModified', { sh }), false);
    await fails('SecurityHandler.setPermission', { sh, perm: PRINT, value: false }, 'Changing the security of this document needs its master password');
    // The key that the bytes found reads the file as it was opened: an edit undone back to it gives the title again.
    const info = await call('PDFDoc.getDocInfo', { doc });
    await call('PDFDocInfo.setTitle', { info, title: 'changed' });
    const undo = await call('PDFDoc.getUndoManager', { doc });
    await call('UndoManager.takeSnapshot', { self: undo });
    await call('UndoManager.undo', { self: undo });
    assert.equal(await call('PDFDocInfo.getTitle', { info }), TITLE, args.join(' '));
    // Unchanged, the file's own encryption is kept by a linearized save, which qpdf rewrites with that key.
    const linear = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 16 }));
    assert.equal(qpdfGrant(linear, user), 'user', args.join(' '));
    const checked = qpdf('--check-linearization', '--password-mode=hex-bytes', `--password=${hexOf(user)}`, writeTemp(linear));
    assert.equal(checked.status, 0, args.join(' '));
    await call('SecurityHandler.initPasswordBuffer', { sh, password_buf: arrayBuffer(master) });
    await call('SecurityHandler.setPermission', { sh, perm: PRINT, value: false });
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  }
  // Text up to revision 4 is PDFDocEncoding: "é" is the byte e9, which qpdf's bytes confirm.
  const target = writeTemp(Buffer.alloc(0));
  execFileSync('qpdf', ['--allow-weak-crypto', '--password-mode=hex-bytes', '--encrypt', '6fe9', '6fe9', '128', '--', writeTemp(PLAIN), target]);
  const doc = await openDoc(fs.readFileSync(target));
  assert.equal(await call('PDFDoc.initStdSecurityHandlerBuffer', { doc, password_buf: arrayBuffer([0x6f, 0xc3, 0xa9]) }), false);
  assert.equal(await call('PDFDoc.initStdSecurityHandlerUString', { doc, password: 'oé' }), true);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a handler on its own: settings, revisions, clones and authorization', async () => {
  const sh = await call('securityHandlerCreateFromEncCode', { name: 'Standard', key_len: 128, enc_code: 2 });
  assert.equal(await call('SecurityHandler.getEncryptionAlgorithmID', { sh }), 2);
  assert.equal(await call('SecurityHandler.getHandlerDocName', { sh }), 'Standard');
  assert.equal(await call('SecurityHandler.getRevisionNumber', { sh }), 3);
  await call('SecurityHandler.changeRevisionNumber', { sh, rev_num: 4.9 });
  assert.equal(await call('SecurityHandler.getRevisionNumber', { sh }), 4);
  assert.equal(await call('SecurityHandler.getEncryptionAlgorithmID', { sh }), 4);
  await fails('SecurityHandler.changeRevisionNumber', { sh, rev_num: 6 }, 'This encryption cannot have revision 6');
  await fails('SecurityHandler.getPermission', { sh, p: 0 }, 'Unknown permission 0');
  await fails('securityHandlerCreateFromEncCode', { name: 'Other', key_len: 128, enc_code: 2 }, 'Unknown security handler "Other"');
  await fails('securityHandlerCreateFromEncCode', { name: 'Standard', key_len: 44, enc_code: 2 }, 'No standard encryption has V 2 with a key of 44 bits');
  await fails('securityHandlerCreate', { crypt_type: 4 }, 'Unknown encryption algorithm 4');

  await withPasswords('u', 'o')(sh);
  const copy = await call('SecurityHandler.clone', { sh });
  await call('SecurityHandler.setPermission', { sh, perm: MODIFY, value: false });
  assert.equal(await call('SecurityHandler.getPermission', { sh: copy, p: MODIFY }), true);
  assert.equal(await call('SecurityHandler.getUserPassword', { sh: copy }), 'u');

  // The creator has every right until a password says otherwise.
  assert.equal(await call('SecurityHandler.authorize', { sh, p: MODIFY }), true);
  await call('SecurityHandler.initPasswordUString', { sh, password: 'u' });
  assert.equal(await call('SecurityHandler.authorize', { sh, p: MODIFY }), false);
  assert.equal(await call('SecurityHandler.authorize', { sh, p: PRINT }), true);
  await fails('SecurityHandler.initPassword', { sh, password: 'x' }, 'The password is wrong');
  await call('SecurityHandler.authorizeFailed', { sh });
  assert.equal(await call('SecurityHandler.authorize', { sh, p: PRINT }), false);
  await call('SecurityHandler.initPassword', { sh, password: 'o' });
  assert.equal(await call('SecurityHandler.getAuthorizationData', { sh, req_opr: MODIFY }), true);
  assert.equal(await call('SecurityHandler.isMasterPasswordRequired', { sh }), true);

  // editSecurityData gives the document a copy, so the handler stays the caller's.
  const doc = await openDoc(PLAIN);
  assert.equal(await call('SecurityHandler.editSecurityData', { sh: copy, doc }), true);
  await call('SecurityHandler.setPermission', { sh: copy, perm: PRINT, value: false });
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  assert.match(encryptionByQpdf(saved, 'u'), /print low resolution: allowed/);
  assert.match(encryptionByQpdf(saved, 'u'), /R = 4\n/);

  // A dictionary filled into the document holds the handler's entries.
  const dict = await call('SecurityHandler.fillEncryptDict', { sh, doc });
  const text = await call('Obj.getAsPDFText', { o: dict });
  assert.match(text, /\/Filter\s*\/Standard/);
  assert.match(text, /\/CFM\s*\/V2/);
  assert.match(text, /\/P -12\b/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  for (const handle of [sh, copy]) await call('SecurityHandler.destroy', { auto_dealloc_obj: handle });
  await fails('SecurityHandler.isAES', { sh }, "The handle's object has been destroyed");
});

test('metadata left in clear stays readable, and the streams say so', async () => {
  const doc = await openDoc(PLAIN);
  const sh = await call('securityHandlerCreate', { crypt_type: 2 });
  const rc4 = await call('securityHandlerCreate', { crypt_type: 0 });
  await fails('SecurityHandler.setEncryptMetadata', { sh: rc4, encrypt_metadata: false }, 'Metadata left in clear needs revision 4 or later');
  await call('SecurityHandler.setEncryptMetadata', { sh, encrypt_metadata: false });
  await withPasswords('u', 'o')(sh);
  const metadata = await call('SDFDoc.getObj', { doc, obj_num: 5 });
  const content = await call('SDFDoc.getObj', { doc, obj_num: 4 });
  assert.equal(await call('SecurityHandler.isAESObj', { sh, stream: metadata }), false);
  assert.equal(await call('SecurityHandler.isAESObj', { sh, stream: content }), true);
  await call('PDFDoc.setSecurityHandler', { doc, no_own_handler: sh });
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  assert.ok(saved.includes(XMP));
  assert.ok(!saved.includes('Hidden words'));
  assert.equal(qpdf('--check', '--password=u', writeTemp(saved)).status, 0);
  assert.match(encryptionByQpdf(saved, 'u'), /stream encryption method: AESv2/);
  await call('SecurityHandler.destroy', { auto_dealloc_obj: rc4 });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a linearized save keeps the new encryption', async () => {
  const doc = await openDoc(PLAIN);
  const sh = await call('securityHandlerCreateDefault');
  await withPasswords('u', 'o')(sh);
  await call('PDFDoc.setSecurityHandler', { doc, no_own_handler: sh });
  const LINEARIZED = 16;
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: LINEARIZED }));
  assert.equal(qpdf('--check-linearization', '--password=u', writeTemp(saved)).status, 0);
  assert.match(encryptionByQpdf(saved, 'u'), /R = 6\n/);
  // A handler belongs to one document at a time.
  const other = await openDoc(PLAIN);
  await fails('PDFDoc.setSecurityHandler', { doc: other, no_own_handler: sh }, 'The security handler belongs to another document');
  for (const d of [doc, other]) await call('PDFDoc.destroy', { auto_dealloc_obj: d });
  await fails('SecurityHandler.getKeyLength', { sh }, "The handle's object has been destroyed");
});

test('the custom handler: its files open here only once their number is known', async () => {
  const doc = await openDoc(PLAIN);
  const sh = await call('zandrelCustomSecurityHandlerCreate', { custom_id: 4294967296 + 77 });
  await call('SecurityHandler.setPermission', { sh, perm: MODIFY, value: false });
  await call('PDFDoc.setSecurityHandler', { doc, no_own_handler: sh });
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  assert.ok(!saved.includes(TITLE));
  assert.equal(qpdf('--check', writeTemp(saved)).status, 2);  // no password opens it elsewhere

  const locked = await openDoc(saved);
  assert.equal(await call('PDFDoc.initSecurityHandler', { doc: locked }), false);
  await call('corvanAddZandrelCustomHandler', { custom_id: 78 });
  assert.equal(await call('PDFDoc.initSecurityHandler', { doc: locked }), false);
  await call('corvanAddZandrelCustomHandler', { custom_id: 77 });  // 4294967296 + 77 passed its low 32 bits
  assert.equal(await call('PDFDoc.initSecurityHandler', { doc: locked }), true);
  assert.equal(await call('PDFDoc.getPageCount', { doc: locked }), 1);
  await call('PDFDoc.destroy', { auto_dealloc_obj: locked });

  // The viewer makes the number known itself.
  const opened = await call('NewDoc', { value: arrayBuffer(saved), customHandlerId: 77 });
  assert.ok(opened.docId);
});
