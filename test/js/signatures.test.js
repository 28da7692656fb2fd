// Signatures through postMessage: fields signed and certified on the next save with keys that the openssl
// command makes, checked by pdfsig and openssl cms, and verified here, where altered bytes, forged values, expired
// certificates, look-alike roots and changes after certification are refused.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { connect } = require('./helpers');
const { arrayBuffer, pdfFile, stream, writeTemp } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const openssl = (...args) => execFileSync('openssl', args, { stdio: ['ignore', 'pipe', 'pipe'], env: process.env });
// The ports of the revocation services that the revocable certificates name, found free before they are made.
process.env.OCSP_PORT = String(20000 + (process.pid % 20000));
process.env.CRL_PORT = String(Number(process.env.OCSP_PORT) + 1);
const PLAIN = pdfFile([
  '<< /Type /Catalog /Pages 2 0 R >>',
  '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
  '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>',
  stream('', '0 0 1 rg 10 10 50 50 re f'),
]);

/** A root, a look-alike root with the same name and another key, and signers issued by the root. */
const pki = (() => {
  const dir = path.dirname(writeTemp(Buffer.alloc(0), 'pki'));
  const file = (name) => path.join(dir, name);
  fs.writeFileSync(file('ext.cnf'), [
    '[req]', 'distinguished_name=dn', '[dn]',
    '[ca]', 'basicConstraints=critical,CA:TRUE', 'keyUsage=critical,keyCertSign,cRLSign', 'subjectKeyIdentifier=hash',
    '[leaf]', 'basicConstraints=CA:FALSE', 'keyUsage=critical,digitalSignature,nonRepudiation',
    '[tsa_ext]', 'basicConstraints=CA:FALSE', 'keyUsage=critical,digitalSignature', 'extendedKeyUsage=critical,timeStamping',
    '[revocable]', 'basicConstraints=CA:FALSE', 'keyUsage=critical,digitalSignature',
    'authorityInfoAccess=OCSP;URI:http://127.0.0.1:${ENV::OCSP_PORT}',
    'crlDistributionPoints=URI:http://127.0.0.1:${ENV::CRL_PORT}/root.crl',
    '[ca_conf]', 'dir=.', `database=${file('index.txt')}`, `new_certs_dir=${dir}`, `serial=${file('serial')}`,
    'default_md=sha256', 'policy=any', 'copy_extensions=none', '[any]', 'commonName=supplied',
  ].join('\n'));
  fs.writeFileSync(file('index.txt'), '');
  fs.writeFileSync(file('serial'), '1000\n');
  const root = (name) => openssl('req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', file(`${name}.key`),
    '-out', file(`${name}.pem`), '-subj', '/CN=Test Root/O=Tests', '-days', '30', '-extensions', 'ca',
    '-config', file('ext.cnf'));
  root('root');
  root('lookalike');
  /** A PKCS#12 file of a signer issued by the root; `dates` gives the validity to `openssl ca`. */
  function signer(name, dates, legacy = false, extensions = 'leaf') {
    openssl('req', '-newkey', 'rsa:2048', '-nodes', '-keyout', file(`${name}.key`), '-out', file(`${name}.csr`),
      '-subj', `/CN=${name}/O=Tests`, '-config', file('ext.cnf'));
    openssl('ca', '-batch', '-config', file('ext.cnf'), '-name', 'ca_conf', '-cert', file('root.pem'),
      '-keyfile', file('root.key'), '-in', file(`${name}.csr`), '-out', file(`${name}.pem`),
      '-extfile', file('ext.cnf'), '-extensions', extensions, ...dates);
    openssl('pkcs12', '-export', ...(legacy ? ['-legacy'] : []), '-inkey', file(`${name}.key`),
      '-in', file(`${name}.pem`), '-certfile', file('root.pem'), '-out', file(`${name}.p12`), '-passout', 'pass:secret');
    return file(`${name}.p12`);
  }
  return {
    file,
    signer,
    alice: signer('Alice', ['-days', '10']),
    bob: signer('Bob', ['-days', '10'], true),
    expired: signer('Old', ['-startdate', '20200101000000Z', '-enddate', '20200201000000Z']),
    root: fs.readFileSync(file('root.pem')),
    lookalike: fs.readFileSync(file('lookalike.pem')),
  };
})();

const SIGNING = 1;
const CERTIFICATION = 2;

async function openDoc(bytes) {
  return call('pdfDocCreateFromBuffer', { buf: arrayBuffer(bytes) });
}

/** `bytes` with a new field signed by `p12` and saved, appended when `incremental`; the saved bytes. */
async function signed(bytes, { name = 'Approval', p12 = pki.alice, certify = false, incremental = false, prepare } = {}) {
  const doc = await openDoc(bytes);
  const self = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: name });
  if (prepare) await prepare(self);
  const command = certify ? 'DigitalSignatureField.certifyOnNextSave' : 'DigitalSignatureField.signOnNextSave';
  await call(command, { self, in_pkcs12_keyfile_path: p12, in_password: 'secret' });
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: incremental ? 1 : 0 }));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  return saved;
}

/** The field named `name` of the document, as a record. */
async function fieldOf(doc, name) {
  const root = await call('PDFDoc.getRoot', { doc });
  const form = await call('Obj.findObj', { o: root, key: 'AcroForm' });
  const fields = await call('Obj.findObj', { o: form, key: 'Fields' });
  const count = await call('Obj.size', { o: fields });
  for (let i = 0; i < count; i++) {
    const field = await call('Obj.getAt', { o: fields, index: i });
    const title = await call('Obj.findObj', { o: field, key: 'T' });
    if ((await call('Obj.getAsPDFText', { o: title })).includes(name)) return { mp_field_dict_obj: field };
  }
  throw new Error(`no field ${name}`);
}

/** What our verification says of the field `name` of `bytes`, trusting `anchors` ({pem, flags}), at security `level`. */
async function verify(bytes, name, anchors = [{ pem: pki.root, flags: SIGNING | CERTIFICATION }], configure, level = 1) {
  const doc = await openDoc(bytes);
  const opts = await call('verificationOptionsCreate', { in_level: level });
  if (configure) await configure(opts);
  for (const { pem, flags } of anchors) {
    await call('VerificationOptions.addTrustedCertificate', { self: opts, in_certificate_buf: arrayBuffer(pem), in_trust_flags: flags });
  }
  const result = await call('DigitalSignatureField.verify', { self: await fieldOf(doc, name), in_opts: opts });
  const get = (what) => call(`VerificationResult.${what}`, { self: result });
  const summary = {
    verified: await get('getVerificationStatus'),
    document: await get('getDocumentStatus'),
    digest: await get('getDigestStatus'),
    trust: await get('getTrustStatus'),
    permissions: await get('getPermissionsStatus'),
    changes: [],
  };
  for (const change of await get('getDisallowedChanges')) {
    summary.changes.push({
      number: await call('DisallowedChange.getObjNum', { self: change }),
      type: await call('DisallowedChange.getType', { self: change }),
    });
    await call('DisallowedChange.destroy', { auto_dealloc_obj: change });
  }
  if (await get('hasTrustVerificationResult')) {
    const trust = await get('getTrustVerificationResult');
    summary.trustText = await call('TrustVerificationResult.getResultString', { self: trust });
    summary.path = [];
    for (const cert of await call('TrustVerificationResult.getCertPath', { self: trust })) {
      const subject = await call('X509Certificate.getSubjectField', { self: cert });
      const cn = await call('objectIdentifierCreateFromIntArray', { in_list: [2, 5, 4, 3] });
      summary.path.push((await call('X501DistinguishedName.getStringValuesForAttribute', { self: subject, in_oid: cn }))[0]);
      for (const [command, handle] of [['X509Certificate', cert], ['X501DistinguishedName', subject], ['ObjectIdentifier', cn]]) {
        await call(`${command}.destroy`, { auto_dealloc_obj: handle });
      }
    }
    await call('TrustVerificationResult.destroy', { auto_dealloc_obj: trust });
  }
  await call('VerificationResult.destroy', { auto_dealloc_obj: result });
  await call('VerificationOptions.destroy', { auto_dealloc_obj: opts });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  return summary;
}

// The checking tool runs without the sanitizer runtime that a checked build of ours preloads into node.
const pdfsig = (bytes) =>
  spawnSync('pdfsig', [writeTemp(bytes)], { encoding: 'utf8', env: { ...process.env, LD_PRELOAD: '' } }).stdout;

const pdfinfoOf = (bytes) =>
  spawnSync('pdfinfo', [writeTemp(bytes)], { encoding: 'utf8', env: { ...process.env, LD_PRELOAD: '' } }).stdout;

/** The covered bytes and the CMS of the last signature of `bytes`, as its ByteRange says. */
function signedParts(bytes) {
  const text = bytes.toString('latin1');
  const at = text.lastIndexOf('/ByteRange');
  const [a, b, c, d] = text.slice(at).match(/\[\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*\]/).slice(1).map(Number);
  const covered = Buffer.concat([bytes.subarray(a, a + b), bytes.subarray(c, c + d)]);
  const cms = Buffer.from(text.slice(a + b + 1, c - 1), 'hex');
  return { covered, cms, contentsAt: a + b + 1 };
}

test('a signature made on the next save is valid to pdfsig, openssl cms and ourselves', async () => {
  const bytes = await signed(PLAIN, {
    prepare: async (self) => {
      await call('DigitalSignatureField.setReason', { self, in_reason: 'I agree' });
      await call('DigitalSignatureField.setLocation', { self, in_location: 'Zürich' });
      await call('DigitalSignatureField.setContactInfo', { self, in_contact_info: 'alice@example.org' });
    },
  });
  const report = pdfsig(bytes);
  assert.match(report, /Signer Certificate Common Name: Alice/);
  assert.match(report, /Signature Validation: Signature is Valid/);
  assert.match(report, /Total document signed/);

  const { covered, cms } = signedParts(bytes);
  const content = writeTemp(covered, 'covered.bin');
  const der = writeTemp(cms, 'signature.der');
  // The DER has its own length, so the zero bytes of the reserved room after it do no harm.
  const checked = spawnSync('openssl', ['cms', '-verify', '-binary', '-inform', 'DER', '-in', der, '-content', content,
    '-CAfile', pki.file('root.pem'), '-purpose', 'any', '-out', '/dev/null'], { encoding: 'utf8' });
  assert.match(checked.stderr, /Verification successful/);
  // The signed attributes carry the ESS signing certificate of the signer.
  const printed = openssl('cms', '-cmsout', '-print', '-inform', 'DER', '-in', der).toString();
  assert.match(printed, /id-smime-aa-signingCertificateV2/);

  const ours = await verify(bytes, 'Approval');
  assert.deepEqual({ ...ours, trustText: undefined }, {
    verified: true, document: 0, digest: 0, trust: 0, permissions: 0, changes: [], path: ['Alice', 'Test Root'],
    trustText: undefined,
  });

  const doc = await openDoc(bytes);
  const self = await fieldOf(doc, 'Approval');
  const read = async (what) => call(`DigitalSignatureField.${what}`, { self });
  assert.equal(await read('hasCryptographicSignature'), true);
  assert.equal(await read('getReason'), 'I agree');
  assert.equal(await read('getLocation'), 'Zürich');
  assert.equal(await read('getContactInfo'), 'alice@example.org');
  assert.equal(await read('getSignatureName'), 'Alice');
  assert.equal(await read('getSubFilter'), 1);
  assert.equal(await read('isCertification'), false);
  assert.equal(await read('getDocumentPermissions'), 0);
  assert.equal(await read('getCertCount'), 2);
  assert.equal((await read('getSigningTime')).year, new Date().getUTCFullYear());
  const signer = await read('getSignerCertFromCMS');
  const data = Buffer.from(await call('X509Certificate.getData', { self: signer }));
  assert.ok(data.equals(Buffer.from(await call('DigitalSignatureField.getCert', { self, in_index: 0 }))) ||
    data.equals(Buffer.from(await call('DigitalSignatureField.getCert', { self, in_index: 1 }))));
  await fails('DigitalSignatureField.getCert', { self, in_index: 2 }, 'The signature has 2 certificates, not 3');
  const ranges = await read('getByteRanges');
  assert.equal(ranges.length, 2);
  assert.equal(await call('ByteRange.getStartOffset', { self: ranges[0] }), 0);
  assert.equal(await call('ByteRange.getEndOffset', { self: ranges[1] }), bytes.length);
  assert.equal(await call('ByteRange.getSize', { self: { m_offset: 12.9 } }), 0);
  assert.equal(await call('PDFDoc.hasSignatures', { doc }), true);
  // The form's own record of the field names the same signature field; another object is none.
  assert.deepEqual(await call('digitalSignatureFieldCreateFromField', { in_field: { leaf_node: self.mp_field_dict_obj, builder: '0' } }), self);
  const pageObj = await call('Page.getSDFObj', { page: await call('PDFDoc.getPage', { doc, page_number: 1 }) });
  await fails('digitalSignatureFieldCreateFromField', { in_field: { leaf_node: pageObj, builder: '0' } }, "The object is not a signature field of its document's form");
  // A signed field changes no more until its signature is cleared.
  await fails('DigitalSignatureField.setReason', { self, in_reason: 'other' }, 'The field is signed already: clear its signature first');
  await call('X509Certificate.destroy', { auto_dealloc_obj: signer });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a second signature is appended and leaves the first valid; old PKCS#12 ciphers sign too', async () => {
  const first = await signed(PLAIN, { name: 'First' });
  const both = await signed(first, { name: 'Second', p12: pki.bob, incremental: true });
  // The document's fields, by its iterator, and the verdict over all of them.
  const doc = await openDoc(both);
  const itr = await call('PDFDoc.getDigitalSignatureFieldIteratorBegin', { doc });
  const names = [];
  while (await call('Iterator.hasNext', { itr })) {
    const self = await call('Iterator.current', { itr, type: 'DigitalSignatureField' });
    names.push(await call('DigitalSignatureField.getSignatureName', { self }));
    await call('Iterator.next', { itr });
  }
  assert.deepEqual(names, ['Alice', 'Bob']);
  await call('Iterator.destroy', { auto_dealloc_obj: itr });
  const opts = await call('verificationOptionsCreate', { in_level: 1 });
  assert.equal(await call('PDFDoc.verifySignedDigitalSignatures', { doc, opts }), 2);  // intact, nothing trusted
  await call('VerificationOptions.addTrustedCertificate', { self: opts, in_certificate_buf: arrayBuffer(pki.root), in_trust_flags: SIGNING });
  assert.equal(await call('PDFDoc.verifySignedDigitalSignatures', { doc, opts }), 3);
  assert.equal(await call('PDFDoc.getDigitalSignaturePermissions', { doc }), 0);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  assert.ok(both.subarray(0, first.length).equals(first));
  const report = pdfsig(both);
  assert.equal(report.match(/Signature is Valid/g).length, 2);
  assert.match(report, /Signer Certificate Common Name: Bob/);
  const earlier = await verify(both, 'First');
  assert.equal(earlier.verified, true);
  assert.equal(earlier.permissions, 1);  // allowed changes after it
  assert.equal((await verify(both, 'Second')).permissions, 0);
});

test('a signature field shows when one of its widgets, merged with it or a kid of it, has an area and an appearance', async () => {
  const appearance = stream('/Type /XObject /Subtype /Form /BBox [0 0 100 50]', '0 0 1 rg 0 0 100 50 re f');
  const cases = [
    // [the field (object 4), its widget kid (object 5) or null, visible]
    ['/Rect [10 10 110 60] /Type /Annot /Subtype /Widget /P 3 0 R /AP << /N 6 0 R >>', null, true],
    ['/Rect [0 0 0 0] /Type /Annot /Subtype /Widget /P 3 0 R /AP << /N 6 0 R >>', null, false],
    ['/Rect [10 10 110 60] /Type /Annot /Subtype /Widget /P 3 0 R', null, false],
    ['/Kids [5 0 R]', '/Rect [10 10 110 60] /AP << /N 6 0 R >>', true],
    ['/Kids [5 0 R]', '/Rect [10 10 110 60]', false],
  ];
  for (const [field, kid, visible] of cases) {
    const doc = await openDoc(pdfFile([
      '<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>',
      '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
      `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [${kid ? 5 : 4} 0 R] >>`,
      `<< /FT /Sig /T (S) ${field} >>`,
      kid ? `<< /Type /Annot /Subtype /Widget /Parent 4 0 R /P 3 0 R ${kid} >>` : '<< >>',
      appearance,
    ]));
    const self = { mp_field_dict_obj: await call('SDFDoc.getObj', { doc, obj_num: 4 }) };
    assert.equal(await call('DigitalSignatureField.hasVisibleAppearance', { self }), visible, `${field} ${kid}`);
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  }
  // A widget made for a new field, with its picture drawn.
  const doc = await openDoc(PLAIN);
  const self = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'Seen' });
  assert.equal(await call('DigitalSignatureField.hasVisibleAppearance', { self }), false);
  const pos = { x1: 10, y1: 10, x2: 90, y2: 40, mp_rect: '0' };
  const widget = await call('signatureWidgetCreateWithDigitalSignatureField', { doc, pos, field: self });
  const rgb = await call('colorSpaceCreateDeviceRGB');
  const img = await call('imageCreateFromMemory', { doc, buf: arrayBuffer([255, 0, 0]), width: 1, height: 1, bpc: 8, color_space: rgb, encoder_hints: '0' });
  await call('SignatureWidget.createSignatureAppearance', { self: widget, img });
  assert.equal(await call('DigitalSignatureField.hasVisibleAppearance', { self }), true);
  await call('ColorSpace.destroy', { auto_dealloc_obj: rgb });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a visible widget takes the place of the invisible one of a new field, and every road to a signature sets /SigFlags', async () => {
  // Made with the field, then given its visible widget: one merged dictionary, shown and signed.
  const doc = await openDoc(PLAIN);
  const self = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'Visible' });
  const pos = { x1: 10, y1: 10, x2: 90, y2: 40, mp_rect: '0' };
  const widget = await call('signatureWidgetCreateWithDigitalSignatureField', { doc, pos, field: self });
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  await call('Page.annotPushBack', { page, annot: widget });
  await call('DigitalSignatureField.signOnNextSave', { self, in_pkcs12_keyfile_path: pki.alice, in_password: 'secret' });
  const bytes = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  const report = pdfsig(bytes);
  assert.match(report, /Signature Field Name: Visible/);
  assert.match(report, /Signature is Valid/);
  const json = JSON.parse(spawnSync('qpdf', ['--json', '--json-key=acroform', writeTemp(bytes)], { encoding: 'utf8' }).stdout);
  assert.equal(json.acroform.fields.length, 1);
  assert.equal(json.acroform.fields[0].fullname, 'Visible');
  assert.match(bytes.toString('latin1'), /\/SigFlags 3/);
  // One dictionary is both the field and its widget.
  assert.equal(json.acroform.fields[0].object, json.acroform.fields[0].annotation.object);

  // A field made by its widget alone reaches /SigFlags when it is signed.
  const other = await openDoc(PLAIN);
  const made = await call('signatureWidgetCreate', { doc: other, pos, field_name: 'ByWidget' });
  await call('Page.annotPushBack', { page: await call('PDFDoc.getPage', { doc: other, page_number: 1 }), annot: made });
  const field = await call('SignatureWidget.getDigitalSignatureField', { self: made });
  await call('DigitalSignatureField.signOnNextSave', { self: field, in_pkcs12_keyfile_path: pki.alice, in_password: 'secret' });
  const signed = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc: other, flags: 0 }));
  await call('PDFDoc.destroy', { auto_dealloc_obj: other });
  assert.match(signed.toString('latin1'), /\/SigFlags 3/);
  assert.match(pdfsig(signed), /Signature is Valid/);
});

test('keys: a wrong password and bytes that are no PKCS#12 file are errors, and a cleared field signs nothing', async () => {
  const doc = await openDoc(PLAIN);
  const self = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'S' });
  await fails('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'S' }, 'The document has a field named "S" already');
  const wrong = await fails('DigitalSignatureField.signOnNextSave', { self, in_pkcs12_keyfile_path: pki.alice, in_password: 'nope' });
  assert.match(wrong.message, /password/);
  await fails('DigitalSignatureField.signOnNextSaveFromBuffer', { self, in_pkcs12_buffer: arrayBuffer([1, 2, 3]), in_password: 'secret' }, 'The bytes are no PKCS#12 file');
  assert.equal(await call('DigitalSignatureField.hasCryptographicSignature', { self }), false);
  // From bytes, then cleared: nothing is signed, and the save is an ordinary one.
  await call('DigitalSignatureField.signOnNextSaveFromBuffer', {
    self, in_pkcs12_buffer: arrayBuffer(fs.readFileSync(pki.alice)), in_password: 'secret',
  });
  await call('DigitalSignatureField.clearSignature', { self });
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 }));
  assert.ok(!saved.includes('/ByteRange'));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('altered bytes, a forged signature value, an expired signer and a look-alike root are refused', async () => {
  const bytes = await signed(PLAIN);
  const { contentsAt, cms } = signedParts(bytes);

  const altered = Buffer.from(bytes);
  const blue = altered.indexOf('0 0 1 rg');
  altered[blue + 2] = '1'.charCodeAt(0);  // still a valid file, with other content
  const alteredResult = await verify(altered, 'Approval');
  assert.equal(alteredResult.verified, false);
  assert.equal(alteredResult.digest, 3);

  // The signature value is the last element of the CMS; its last byte is changed in the file's hexadecimal.
  const forged = Buffer.from(bytes);
  let end = cms.length;
  while (end > 0 && cms[end - 1] === 0) end--;
  const at = contentsAt + 2 * (end - 1);
  forged.write(forged[at] === '0'.charCodeAt(0) ? '1' : '0', at, 'latin1');
  const forgedResult = await verify(forged, 'Approval');
  assert.equal(forgedResult.verified, false);
  assert.equal(forgedResult.digest, 4);

  const old = await verify(await signed(PLAIN, { p12: pki.expired }), 'Approval');
  assert.equal(old.verified, false);
  assert.equal(old.trust, 3);

  const fake = await verify(bytes, 'Approval', [{ pem: pki.lookalike, flags: SIGNING }]);
  assert.equal(fake.verified, false);
  assert.equal(fake.trust, 2);
  // A trusted root that may certify but not sign does not make an approval signature trusted.
  assert.equal((await verify(bytes, 'Approval', [{ pem: pki.root, flags: CERTIFICATION }])).trust, 2);
  // Nothing trusted: never valid.
  assert.equal((await verify(bytes, 'Approval', [])).verified, false);
});

test('a check turned off reads as disabled and leaves the status to the checks asked for', async () => {
  const bytes = await signed(PLAIN);
  const altered = Buffer.from(bytes);
  const blue = altered.indexOf('0 0 1 rg');
  altered[blue + 2] = '1'.charCodeAt(0);
  const off = (what) => (opts) => call(`VerificationOptions.enable${what}Verification`, { self: opts, in_on_or_off: false });
  const DIGEST_DISABLED = 1, DIGEST_MISMATCH = 3, TRUST_DISABLED = 1, MODIFICATIONS_DISABLED = 2;
  const anchors = [{ pem: pki.root, flags: SIGNING | CERTIFICATION }];
  const cases = [
    ['intact, digest off', bytes, anchors, 'Digest', { verified: true, digest: DIGEST_DISABLED, trust: 0 }],
    // Not asked for, the digest does not decide; asked for, it still does when trust is off.
    ['altered, digest off', altered, anchors, 'Digest', { verified: true, digest: DIGEST_DISABLED, trust: 0 }],
    ['altered, trust off', altered, anchors, 'Trust', { verified: false, digest: DIGEST_MISMATCH, trust: TRUST_DISABLED }],
    ['intact and nothing trusted, trust off', bytes, [], 'Trust', { verified: true, digest: 0, trust: TRUST_DISABLED }],
    ['altered, modifications off', altered, anchors, 'Modification', { verified: false, digest: DIGEST_MISMATCH, permissions: MODIFICATIONS_DISABLED }],
  ];
  for (const [what, file, trusted, check, expected] of cases) {
    const result = await verify(file, 'Approval', trusted, off(check));
    assert.deepEqual(Object.fromEntries(Object.keys(expected).map((key) => [key, result[key]])), expected, what);
  }
});

test('an anchor is trusted for the purposes its flags name, and flags of no purpose are refused', async () => {
  const approval = await signed(PLAIN, { name: 'Approval' });
  const certified = await signed(PLAIN, { name: 'Approval', certify: true });
  for (const [flags, approvalTrusted, certificationTrusted] of [
    [SIGNING, true, false],
    [CERTIFICATION, false, true],
    [SIGNING | CERTIFICATION, true, true],
  ]) {
    const anchors = [{ pem: pki.root, flags }];
    assert.equal((await verify(approval, 'Approval', anchors)).verified, approvalTrusted, `approval, flags ${flags}`);
    assert.equal((await verify(certified, 'Approval', anchors)).verified, certificationTrusted, `certification, flags ${flags}`);
  }
  const opts = await call('verificationOptionsCreate', { in_level: 1 });
  for (const flags of [4, SIGNING | 8, 0x8000]) {
    const error = await fails('VerificationOptions.addTrustedCertificate', { self: opts, in_certificate_buf: arrayBuffer(pki.root), in_trust_flags: flags });
    assert.match(error.message, /Unknown trust flags/);
    assert.match((await fails('VerificationOptions.addTrustedCertificateUString', { self: opts, in_filepath: pki.file('root.pem'), in_trust_flags: flags })).message, /Unknown trust flags/);
  }
  // Nothing was trusted by the refused calls.
  const doc = await openDoc(approval);
  assert.equal(await call('PDFDoc.verifySignedDigitalSignatures', { doc, opts }), 2);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  await call('VerificationOptions.destroy', { auto_dealloc_obj: opts });
});

test('a trust list in an FDF document trusts the certificates it holds, as DER or PEM, and nothing else', async () => {
  const bytes = await signed(PLAIN);
  const der = openssl('x509', '-in', pki.file('root.pem'), '-outform', 'DER');
  /** An FDF document whose objects hold `holding` somewhere beneath its catalog. */
  const fdf = (holding) => arrayBuffer(Buffer.concat([
    Buffer.from(`%FDF-1.2\n1 0 obj\n<< /FDF << /Trusted [ << /Entry 2 0 R >> ] /Loop 1 0 R >> >>\nendobj\n2 0 obj\n`, 'latin1'),
    holding,
    Buffer.from('\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n', 'latin1'),
  ]));
  const stream = (data) => Buffer.concat([Buffer.from(`<< /Length ${data.length} >>\nstream\n`, 'latin1'), data, Buffer.from('\nendstream', 'latin1')]);
  const withList = (list) => async (opts) => {
    const doc = await call('fdfDocCreateFromMemoryBuffer', { buf: list });
    await call('VerificationOptions.loadTrustList', { self: opts, in_fdf_cert_exchange_data: doc });
    await call('FDFDoc.destroy', { auto_dealloc_obj: doc });
  };
  for (const holding of [stream(der), Buffer.from(`<${der.toString('hex')}>`, 'latin1'), Buffer.from(`(${pki.root.toString('latin1').replace(/\n/g, '\\n')})`, 'latin1')]) {
    const trusted = await verify(bytes, 'Approval', [], withList(fdf(holding)));
    assert.equal(trusted.verified, true);
    assert.deepEqual(trusted.path, ['Alice', 'Test Root']);
  }
  assert.equal((await verify(bytes, 'Approval', [], withList(fdf(stream(Buffer.from(pki.lookalike)))))).trust, 2);
  const opts = await call('verificationOptionsCreate', { in_level: 1 });
  const empty = await call('fdfDocCreateFromMemoryBuffer', { buf: fdf(Buffer.from('(no certificate)', 'latin1')) });
  assert.match((await fails('VerificationOptions.loadTrustList', { self: opts, in_fdf_cert_exchange_data: empty })).message, /no certificate/);
  await call('FDFDoc.destroy', { auto_dealloc_obj: empty });
  await call('VerificationOptions.destroy', { auto_dealloc_obj: opts });
});

test('a certification forbids what its permissions forbid, and a lock its fields', async () => {
  const certified = await signed(PLAIN, {
    name: 'Author',
    certify: true,
    prepare: (self) => call('DigitalSignatureField.setDocumentPermissions', { self, in_perms: 2 }),
  });
  assert.match(certified.toString('latin1'), /\/DocMDP/);
  let doc = await openDoc(certified);
  const author = await fieldOf(doc, 'Author');
  assert.equal(await call('DigitalSignatureField.isCertification', { self: author }), true);
  assert.equal(await call('DigitalSignatureField.getDocumentPermissions', { self: author }), 2);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });

  // Signing a new field is allowed at level 2.
  const approved = await signed(certified, { name: 'Reviewer', p12: pki.bob, incremental: true });
  const afterSigning = await verify(approved, 'Author');
  assert.equal(afterSigning.verified, true);
  assert.equal(afterSigning.permissions, 1);

  // Turning the page is not.
  doc = await openDoc(approved);
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const pageObj = await call('Page.getSDFObj', { page });
  await call('Obj.putNumber', { o: pageObj, key: 'Rotate', value: 90 });
  const turned = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 1 }));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  const result = await verify(turned, 'Author');
  assert.equal(result.verified, false);
  assert.equal(result.permissions, 3);
  assert.deepEqual(result.changes, [{ number: 3, type: 2 }]);
  assert.equal(pdfsig(turned).match(/Signature is Valid/g).length, 2);  // the bytes themselves are untouched

  // A lock that names a field makes a change to it disallowed, even without a certification.
  const locked = await signed(PLAIN, {
    name: 'Lock',
    prepare: (self) => call('DigitalSignatureField.setFieldPermissions', { self, in_action: 1, in_field_names_list: ['Later'] }),
  });
  doc = await openDoc(locked);
  const lock = await fieldOf(doc, 'Lock');
  assert.deepEqual(await call('DigitalSignatureField.getLockedFields', { self: lock }), []);
  const later = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'Later' });
  assert.equal(await call('DigitalSignatureField.isLockedByDigitalSignature', { self: later }), true);
  assert.deepEqual(await call('DigitalSignatureField.getLockedFields', { self: lock }), ['Later']);
  const withLater = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 1 }));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  const lockResult = await verify(withLater, 'Lock');
  assert.equal(lockResult.permissions, 3);
  assert.equal(lockResult.changes[0].type, 0);
});

test('after a certification that allows filling in and signing, moved widgets and new fields are disallowed', async () => {
  const FORM = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 0 Tf 0 g) >> >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >>',
    '<< /FT /Tx /T (Name) /Type /Annot /Subtype /Widget /Rect [10 150 90 170] /P 3 0 R >>',
  ]);
  const certified = await signed(FORM, {
    name: 'Author',
    certify: true,
    prepare: (self) => call('DigitalSignatureField.setDocumentPermissions', { self, in_perms: 2 }),
  });
  const FORM_CHANGE = 0;
  const covering = { x1: 0, y1: 0, x2: 200, y2: 200, mp_rect: '0' };
  /** The certified file with one revision more, made by `change` on the open document. */
  async function revised(change) {
    const doc = await openDoc(certified);
    await change(doc, await call('PDFDoc.getPage', { doc, page_number: 1 }));
    const bytes = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 1 }));
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
    return bytes;
  }

  // Filling in the field is what the certification allows.
  const filled = await verify(await revised(async (doc) => {
    await call('Field.setValueAsString', { field: await call('PDFDoc.getField', { doc, field_name: 'Name' }), value: 'Ada' });
  }), 'Author');
  assert.equal(filled.verified, true);
  assert.deepEqual(filled.changes, []);

  const cases = {
    'an enlarged widget': async (doc) => {
      const field = await call('PDFDoc.getField', { doc, field_name: 'Name' });
      await call('Obj.putRect', { o: field.leaf_node, key: 'Rect', x1: 0, y1: 0, x2: 200, y2: 200 });
    },
    'a new text field': async (doc, page) => {
      await call('Page.annotPushBack', { page, annot: await call('textWidgetCreate', { doc, pos: covering, field_name: 'Cover' }) });
    },
    'a new unsigned signature field': async (doc, page) => {
      await call('Page.annotPushBack', { page, annot: await call('signatureWidgetCreate', { doc, pos: covering, field_name: 'Empty' }) });
    },
  };
  for (const [name, change] of Object.entries(cases)) {
    const result = await verify(await revised(change), 'Author');
    assert.equal(result.verified, false, name);
    assert.equal(result.permissions, 3, name);
    assert.ok(result.changes.length > 0 && result.changes.every(({ type }) => type === FORM_CHANGE), name);
  }
});

test('after an approval signature, a page whose content was replaced is a change reported', async () => {
  const approved = await signed(PLAIN);
  const doc = await openDoc(approved);
  const page = await call('PDFDoc.getPage', { doc, page_number: 1 });
  const content = await call('Obj.findObj', { o: await call('Page.getSDFObj', { page }), key: 'Contents' });
  await call('Obj.setStreamData', { obj: content, data_buf: arrayBuffer(Buffer.from('BT /F1 12 Tf 10 10 Td (Other words) Tj ET')) });
  const replaced = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 1 }));
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  const result = await verify(replaced, 'Approval');
  assert.equal(result.verified, false);
  assert.equal(result.digest, 0);  // the signed bytes themselves are intact
  assert.equal(result.permissions, 3);
  assert.equal(result.changes.length, 1);
});

test('a signature made outside: digest, signed attributes with the ESS attribute, and CMS around the value', async () => {
  const doc = await openDoc(PLAIN);
  const self = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'Outside' });
  const CADES = 3;
  const SHA256 = 1;
  // Without a prepared dictionary there is nothing to digest.
  await fails('DigitalSignatureField.calculateDigest', { self, in_digest_algorithm_type: SHA256 }, "The field's signature dictionary is not prepared for a signature");
  await call('DigitalSignatureField.createSigDictForCustomSigning', {
    self, in_filter_name: 'Adobe.PPKLite', in_subfilter_type: CADES, in_contents_size_to_reserve: 12000,
  });
  const date = await call('dateInit', { year: 2026, month: 5, day: 4, hour: 3, minute: 2, second: 1 });
  await call('DigitalSignatureField.setSigDictTimeOfSigning', { self, in_date: date });
  const { result: digest, self: same } = await call('DigitalSignatureField.calculateDigest', { self, in_digest_algorithm_type: SHA256 });
  assert.deepEqual(same, self);
  assert.equal(digest.byteLength, 32);

  const cert = await call('x509CertificateCreateFromFile', { in_filepath: pki.file('Alice.pem') });
  const root = await call('x509CertificateCreateFromFile', { in_filepath: pki.file('root.pem') });
  const ess = await call('digitalSignatureFieldGenerateESSSigningCertPAdESAttribute', { in_signer_cert: cert, in_digest_algorithm_type: SHA256 });
  const attributes = Buffer.from(await call('digitalSignatureFieldGenerateCMSSignedAttributes', {
    in_digest_buf: digest, in_custom_signedattributes_buf: ess,
  }));
  assert.equal(attributes[0], 0x31);
  // The content type and the message digest are the command's own: a second of either could never verify.
  const der = (tag, body) => Buffer.concat([Buffer.from([tag, body.length]), body]);
  const attribute = (oid, value) => der(0x30, Buffer.concat([der(0x06, Buffer.from(oid)), der(0x31, value)]));
  for (const [custom, name] of [
    [attribute([0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x09, 0x04], der(0x04, Buffer.alloc(32, 7))), /message digest/],
    [attribute([0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x09, 0x03], der(0x06, Buffer.from([0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x07, 0x01]))), /content type/],
  ]) {
    const error = await fails('digitalSignatureFieldGenerateCMSSignedAttributes', {
      in_digest_buf: digest, in_custom_signedattributes_buf: arrayBuffer(Buffer.concat([Buffer.from(ess), custom])),
    });
    assert.match(error.message, name);
  }
  const value = require('node:crypto').sign('sha256', attributes, fs.readFileSync(pki.file('Alice.key')));
  const digestOid = await call('objectIdentifierCreateFromDigestAlgorithm', { in_algorithm: SHA256 });
  const rsaOid = await call('objectIdentifierCreateFromIntArray', { in_list: [1, 2, 840, 113549, 1, 1, 1] });
  const cms = await call('digitalSignatureFieldGenerateCMSSignature', {
    in_signer_cert: cert, in_chain_certs_list: [root], in_digest_algorithm_oid: digestOid,
    in_signature_algorithm_oid: rsaOid, in_signature_value_buf: arrayBuffer(value), in_signedattributes_buf: arrayBuffer(attributes),
  });
  // Too large a signature for its room is refused, and the layout waits for the right one.
  const small = Buffer.alloc(12001, 1);
  assert.match((await fails('PDFDoc.saveCustomSignatureBuffer', { doc, in_signature_buf: arrayBuffer(small), in_field: self })).message,
    /reserved/);
  const saved = Buffer.from(await call('PDFDoc.saveCustomSignatureBuffer', { doc, in_signature_buf: cms, in_field: self }));
  const report = pdfsig(saved);
  assert.match(report, /Signature Type: ETSI.CAdES.detached/);
  assert.match(report, /Signature Validation: Signature is Valid/);
  const parts = signedParts(saved);
  const checked = spawnSync('openssl', ['cms', '-verify', '-binary', '-inform', 'DER', '-in', writeTemp(parts.cms),
    '-content', writeTemp(parts.covered), '-CAfile', pki.file('root.pem'), '-purpose', 'any', '-out', '/dev/null'], { encoding: 'utf8' });
  assert.match(checked.stderr, /Verification successful/);
  assert.equal((await verify(saved, 'Outside')).verified, true);

  const paths = await call('DigitalSignatureField.getCertPathsFromCMS', { self });
  assert.equal(paths.length, 1);
  assert.equal(paths[0].length, 2);
  for (const handle of [...paths[0], cert, root]) await call('X509Certificate.destroy', { auto_dealloc_obj: handle });
  for (const handle of [digestOid, rsaOid]) await call('ObjectIdentifier.destroy', { auto_dealloc_obj: handle });
  assert.equal((await call('DigitalSignatureField.getSigningTime', { self })).year, 2026);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

/**
 * A one-page file whose one field `Hand` holds the signature dictionary `entries`, signed over its byte ranges:
 * `sign(covered)` gives the bytes of /Contents. The bytes and what was covered.
 */
function signedByHand(entries, sign) {
  const room = 8192;
  const template = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /SigFlags 3 >> >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Annots [5 0 R] >>',
    stream('', '0 0 1 rg 10 10 50 50 re f'),
    '<< /FT /Sig /T (Hand) /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /F 132 /P 3 0 R /V 6 0 R >>',
    `<< /Type /Sig /Filter /Adobe.PPKLite ${entries} /ByteRange [0 0000000000 0000000000 0000000000] /Contents <${'0'.repeat(room)}> >>`,
  ]);
  const text = template.toString('latin1');
  const start = text.indexOf('/Contents <') + '/Contents '.length;
  const end = start + room + 2;
  const ranges = [0, start, end, template.length - end].map((n, i) => (i ? String(n).padStart(10, '0') : '0'));
  const bytes = Buffer.from(text.replace('[0 0000000000 0000000000 0000000000]', `[${ranges.join(' ')}]`), 'latin1');
  const covered = Buffer.concat([bytes.subarray(0, start), bytes.subarray(end)]);
  const contents = sign(covered).toString('hex').padEnd(room, '0');
  bytes.write(contents, start + 1, 'latin1');
  return { bytes, covered };
}

const derOf = (name) => openssl('x509', '-in', pki.file(`${name}.pem`), '-outform', 'DER');
const hex = (der) => `<${der.toString('hex')}>`;
/** The DER of each certificate of each path, the handles freed. */
async function pathDers(self) {
  const paths = [];
  for (const handles of await call('DigitalSignatureField.getCertPathsFromCMS', { self })) {
    const ders = [];
    for (const cert of handles) {
      ders.push(Buffer.from(await call('X509Certificate.getData', { self: cert })));
      await call('X509Certificate.destroy', { auto_dealloc_obj: cert });
    }
    paths.push(ders);
  }
  return paths;
}

test('certificates are read from /Cert for a PKCS#1 signature and a CMS without any, and a path for each signer', async () => {
  const [alice, bob, root] = ['Alice', 'Bob', 'root'].map(derOf);
  const cmsSign = (covered, ...args) =>
    openssl('cms', '-sign', '-binary', '-outform', 'DER', '-in', writeTemp(covered, 'covered.bin'), ...args);

  // adbe.x509.rsa_sha1: /Contents is the PKCS#1 value in an octet string, /Cert the signer first, then its chain.
  let value;
  const pkcs1 = signedByHand(`/SubFilter /adbe.x509.rsa_sha1 /Cert [${hex(alice)} ${hex(root)}]`, (covered) => {
    value = openssl('dgst', '-sha1', '-sign', pki.file('Alice.key'), writeTemp(covered, 'covered.bin'));
    return Buffer.concat([Buffer.from([0x04, 0x82, value.length >> 8, value.length & 0xff]), value]);
  });
  // Two signers in one CMS, each with its own path to the root.
  const twoSigners = signedByHand('/SubFilter /adbe.pkcs7.detached', (covered) => cmsSign(covered,
    '-signer', pki.file('Alice.pem'), '-inkey', pki.file('Alice.key'),
    '-signer', pki.file('Bob.pem'), '-inkey', pki.file('Bob.key'), '-certfile', pki.file('root.pem')));
  // A CMS that carries no certificate, whose signer's certificate is in /Cert.
  const bare = signedByHand(`/SubFilter /adbe.pkcs7.detached /Cert ${hex(alice)}`, (covered) =>
    cmsSign(covered, '-signer', pki.file('Alice.pem'), '-inkey', pki.file('Alice.key'), '-nocerts'));

  const read = async ({ bytes }, body) => {
    const doc = await openDoc(bytes);
    await body(await fieldOf(doc, 'Hand'));
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  };
  await read(pkcs1, async (self) => {
    assert.equal(await call('DigitalSignatureField.getSubFilter', { self }), 0);
    assert.equal(await call('DigitalSignatureField.getCertCount', { self }), 2);
    const signer = Buffer.from(await call('DigitalSignatureField.getCert', { self, in_index: 0 }));
    assert.ok(signer.equals(alice));
    assert.ok(Buffer.from(await call('DigitalSignatureField.getCert', { self, in_index: 1 })).equals(root));
    await fails('DigitalSignatureField.getCert', { self, in_index: 2 });
    // The certificate read back holds the key that made the value over the byte ranges.
    const key = writeTemp(openssl('x509', '-inform', 'DER', '-in', writeTemp(signer, 'signer.der'), '-pubkey', '-noout'), 'key.pem');
    assert.match(openssl('dgst', '-sha1', '-verify', key, '-signature', writeTemp(value, 'value.bin'),
      writeTemp(pkcs1.covered, 'covered.bin')).toString(), /Verified OK/);
  });
  await read(twoSigners, async (self) => {
    const signature = writeTemp(signedParts(twoSigners.bytes).cms, 'signature.der');
    const checked = spawnSync('openssl', ['cms', '-verify', '-binary', '-inform', 'DER', '-in', signature,
      '-content', writeTemp(twoSigners.covered), '-CAfile', pki.file('root.pem'), '-purpose', 'any', '-out', '/dev/null'], { encoding: 'utf8' });
    assert.match(checked.stderr, /Verification successful/);
    const printed = openssl('cms', '-cmsout', '-print', '-inform', 'DER', '-in', signature).toString();
    assert.equal(printed.slice(printed.indexOf('signerInfos:')).match(/^ {8}version:/gm).length, 2);
    assert.equal(await call('DigitalSignatureField.getCertCount', { self }), 3);
    assert.deepEqual(await pathDers(self), [[alice, root], [bob, root]]);
  });
  await read(bare, async (self) => {
    const checked = spawnSync('openssl', ['cms', '-verify', '-binary', '-inform', 'DER', '-in', writeTemp(signedParts(bare.bytes).cms),
      '-content', writeTemp(bare.covered), '-certfile', pki.file('Alice.pem'), '-CAfile', pki.file('root.pem'), '-purpose', 'any',
      '-out', '/dev/null'], { encoding: 'utf8' });
    assert.match(checked.stderr, /Verification successful/);
    assert.equal(await call('DigitalSignatureField.getCertCount', { self }), 1);
    assert.ok(Buffer.from(await call('DigitalSignatureField.getCert', { self, in_index: 0 })).equals(alice));
    assert.deepEqual(await pathDers(self), [[]]);  // one signer, whose certificate the CMS does not carry
  });
});

test('a PKCS#1 signature is checked over SHA-1 with the key of the first /Cert certificate, as openssl checks it', async () => {
  const [alice, root] = ['Alice', 'root'].map(derOf);
  const octetString = (value) => Buffer.concat([Buffer.from([0x04, 0x82, value.length >> 8, value.length & 0xff]), value]);
  const pkcs1 = (wrap, signer = 'Alice', certs = `[${hex(alice)} ${hex(root)}]`) => {
    let value;
    const file = signedByHand(`/SubFilter /adbe.x509.rsa_sha1 /Cert ${certs}`, (covered) => {
      value = openssl('dgst', '-sha1', '-sign', pki.file(`${signer}.key`), writeTemp(covered, 'covered.bin'));
      return wrap(value);
    });
    return { ...file, value };
  };
  const key = writeTemp(openssl('x509', '-in', pki.file('Alice.pem'), '-pubkey', '-noout'), 'key.pem');
  const opensslSays = (value, covered) => spawnSync('openssl', ['dgst', '-sha1', '-verify', key,
    '-signature', writeTemp(value, 'value.bin'), writeTemp(covered, 'covered.bin')], { encoding: 'utf8' }).stdout;
  const COMPATIBILITY = 0;
  const good = { verified: true, document: 0, digest: 0, trust: 0, permissions: 0, changes: [], path: ['Alice', 'Test Root'] };

  for (const [form, wrap] of [['octet string', octetString], ['bare value', (value) => value]]) {
    const { bytes, covered, value } = pkcs1(wrap);
    assert.match(opensslSays(value, covered), /Verified OK/);
    const { trustText, ...result } = await verify(bytes, 'Hand', undefined, undefined, COMPATIBILITY);
    assert.deepEqual(result, good, form);
    assert.match(trustText, /chains to a trusted certificate/);
    // SHA-1 is too weak for the maximum level, as for a CMS signature.
    assert.equal((await verify(bytes, 'Hand')).digest, 2, form);

    // A byte of the signed range changed: openssl refuses the same bytes, and the digest no longer matches.
    const altered = Buffer.from(bytes);
    altered[altered.indexOf('0 0 1 rg') + 2] = '1'.charCodeAt(0);
    assert.match(opensslSays(value, signedParts(altered).covered), /Verification failure/);
    const alteredResult = await verify(altered, 'Hand', undefined, undefined, COMPATIBILITY);
    assert.deepEqual([alteredResult.verified, alteredResult.document, alteredResult.digest], [false, 0, 3], form);
  }

  // The digest algorithm replied is SHA-1.
  const doc = await openDoc(pkcs1(octetString).bytes);
  const opts = await call('verificationOptionsCreate', { in_level: COMPATIBILITY });
  const result = await call('DigitalSignatureField.verify', { self: await fieldOf(doc, 'Hand'), in_opts: opts });
  assert.equal(await call('VerificationResult.getDigestAlgorithm', { self: result }), 0);
  await call('VerificationResult.destroy', { auto_dealloc_obj: result });
  await call('VerificationOptions.destroy', { auto_dealloc_obj: opts });
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });

  // Made by another key than the certificate's, no anchor, or no certificate at all.
  const forged = pkcs1(octetString, 'Bob');
  assert.doesNotMatch(opensslSays(forged.value, forged.covered), /Verified OK/);
  const cases = [
    ['another key', forged.bytes, undefined, { verified: false, document: 0, digest: 4 }],
    ['no anchor', pkcs1(octetString).bytes, [], { verified: false, document: 0, digest: 0, trust: 2 }],
    ['no /Cert', pkcs1(octetString, 'Alice', '[]').bytes, undefined, { verified: false, document: 1 }],
  ];
  for (const [name, bytes, anchors, expected] of cases) {
    const result = await verify(bytes, 'Hand', anchors, undefined, COMPATIBILITY);
    for (const [what, value] of Object.entries(expected)) assert.equal(result[what], value, `${name}: ${what}`);
  }
});

test('a signature dictionary asked for with a bad sub-filter, filter or room is refused and leaves the field as it was', async () => {
  const doc = await openDoc(PLAIN);
  const self = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'Refused' });
  const good = { in_filter_name: 'Adobe.PPKLite', in_subfilter_type: 1, in_contents_size_to_reserve: 8000 };
  for (const [command, change, message] of [
    ['createSigDictForCustomSigning', { in_subfilter_type: 99 }, /Unknown sub-filter 99/],
    ['createSigDictForCustomCertification', { in_subfilter_type: -1 }, /Unknown sub-filter -1/],
    ['createSigDictForCustomSigning', { in_filter_name: '' }, /filter name is empty/],
    ['createSigDictForCustomSigning', { in_contents_size_to_reserve: 0 }, /No room/],
    ['createSigDictForCustomCertification', { in_contents_size_to_reserve: 2 ** 32 - 1 }, /at most 1073741823 bytes/],
  ]) {
    assert.match((await fails(`DigitalSignatureField.${command}`, { self, ...good, ...change })).message, message);
    assert.equal(await call('Obj.findObj', { o: self.mp_field_dict_obj, key: 'V' }), '0', `${command} wrote no signature dictionary`);
    assert.equal(await call('DigitalSignatureField.isCertification', { self }), false);
  }
  const root = await call('PDFDoc.getRoot', { doc });
  assert.equal(await call('Obj.findObj', { o: root, key: 'Perms' }), '0');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('a digest signed with a PKCS#12 key; an edit after the digest makes the layout stale', async () => {
  const doc = await openDoc(PLAIN);
  const self = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'Digest' });
  await call('DigitalSignatureField.createSigDictForCustomSigning', {
    self, in_filter_name: 'Adobe.PPKLite', in_subfilter_type: 1, in_contents_size_to_reserve: 8000,
  });
  let { result: digest } = await call('DigitalSignatureField.calculateDigest', { self, in_digest_algorithm_type: 1 });
  await call('DigitalSignatureField.setReason', { self, in_reason: 'changed after the digest' });
  const stale = await call('digitalSignatureFieldSignDigestPath', {
    in_digest_buf: digest, in_pkcs12_keyfile_path: pki.alice, in_keyfile_password: 'secret', in_pades_mode: false, in_digest_algorithm_type: 1,
  });
  assert.match((await fails('PDFDoc.saveCustomSignatureBuffer', { doc, in_signature_buf: stale, in_field: self })).message, /changed/);
  ({ result: digest } = await call('DigitalSignatureField.calculateDigest', { self, in_digest_algorithm_type: 1 }));
  await fails('digitalSignatureFieldSignDigestBuffer', {
    in_digest_buf: digest, in_pkcs12_buffer: arrayBuffer(fs.readFileSync(pki.alice)), in_keyfile_password: 'no', in_pades_mode: true, in_digest_algorithm_type: 1,
  }, 'The PKCS#12 password is wrong');
  await fails('digitalSignatureFieldSignDigestBuffer', {
    in_digest_buf: arrayBuffer([1, 2, 3]), in_pkcs12_buffer: arrayBuffer(fs.readFileSync(pki.alice)), in_keyfile_password: 'secret', in_pades_mode: true, in_digest_algorithm_type: 1,
  }, 'The digest has 3 bytes, not the 32 of its algorithm');
  const signature = await call('digitalSignatureFieldSignDigestBuffer', {
    in_digest_buf: digest, in_pkcs12_buffer: arrayBuffer(fs.readFileSync(pki.alice)), in_keyfile_password: 'secret', in_pades_mode: true, in_digest_algorithm_type: 1,
  });
  const target = writeTemp(Buffer.alloc(0), 'custom.pdf');
  await call('PDFDoc.saveCustomSignature', { doc, in_signature_buf: signature, in_field: self, in_path: target });
  const saved = fs.readFileSync(target);
  assert.match(pdfsig(saved), /Signature is Valid/);
  const ours = await verify(saved, 'Digest');
  assert.equal(ours.verified, true);
  assert.equal(await call('DigitalSignatureField.getReason', { self }), 'changed after the digest');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('the signature of an encrypted document is read as written: its value is never encrypted', async () => {
  // A signature field with room for its value, encrypted by qpdf, then signed as a signer outside would: the value
  // goes into the gap that the byte ranges leave, in clear.
  const placeholder = `<${'0'.repeat(8192)}>`;
  const plain = pdfFile([
    '<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] >>',
    '<< /FT /Sig /T (Outside) /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /P 3 0 R /V 5 0 R >>',
    // /Type is optional in a signature dictionary (files of some signers leave it out).
    `<< /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /M (D:20240101000000Z) /ByteRange [0 ${'9'.repeat(10)} ${'9'.repeat(10)} ${'9'.repeat(10)}] /Contents ${placeholder} >>`,
  ]);
  const encrypted = writeTemp(Buffer.alloc(0), 'encrypted.pdf');
  execFileSync('qpdf', ['--encrypt', '', 'owner', '128', '--use-aes=y', '--', writeTemp(plain), encrypted]);
  let text = fs.readFileSync(encrypted, 'latin1');
  const range = /\/ByteRange\s*\[[^\]]*\]/.exec(text);
  const contents = /\/Contents\s*<([0-9A-Fa-f]*)>/.exec(text.slice(range.index - 200 > 0 ? range.index - 200 : 0));
  const gapAt = text.indexOf(`<${contents[1]}>`);
  const gapEnd = gapAt + contents[1].length + 2;
  const ranges = `[0 ${gapAt} ${gapEnd} ${text.length - gapEnd}]`;
  text = text.slice(0, range.index) + `/ByteRange ${ranges.padEnd(range[0].length - '/ByteRange '.length)}` +
    text.slice(range.index + range[0].length);
  const bytes = Buffer.from(text, 'latin1');
  const covered = Buffer.concat([bytes.subarray(0, gapAt), bytes.subarray(gapEnd)]);
  const cms = openssl('cms', '-sign', '-binary', '-outform', 'DER', '-nosmimecap', '-in', writeTemp(covered, 'covered.bin'),
    '-signer', pki.file('Alice.pem'), '-inkey', pki.file('Alice.key'));
  const value = cms.toString('hex').padEnd(contents[1].length, '0');
  assert.ok(value.length === contents[1].length, 'the value fits the room');
  bytes.write(value, gapAt + 1, 'latin1');
  assert.match(pdfinfoOf(bytes), /Encrypted:\s+yes/);

  const ours = await verify(bytes, 'Outside', [{ pem: pki.root, flags: SIGNING }]);
  assert.equal(ours.document, 0);
  assert.equal(ours.digest, 0);
  assert.equal(ours.verified, true);
  const doc = await openDoc(bytes);
  const self = await fieldOf(doc, 'Outside');
  const signer = await call('DigitalSignatureField.getSignerCertFromCMS', { self });
  const subject = await call('X509Certificate.getSubjectField', { self: signer });
  const cn = await call('objectIdentifierCreateFromIntArray', { in_list: [2, 5, 4, 3] });
  assert.deepEqual(await call('X501DistinguishedName.getStringValuesForAttribute', { self: subject, in_oid: cn }), ['Alice']);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('seed values choose the sub-filter and the digest of a signature made on save', async () => {
  const bytes = await signed(PLAIN, {
    prepare: async (self) => {
      await call('DigitalSignatureField.useSubFilter', { self, in_subfilter_type: 3, in_make_mandatory: true });
      await call('DigitalSignatureField.setPreferredDigestAlgorithm', { self, in_digest_algorithm_type: 3, in_make_mandatory: false });
    },
  });
  const report = pdfsig(bytes);
  assert.match(report, /Signature Type: ETSI.CAdES.detached/);
  assert.match(report, /Signing Hash Algorithm: SHA-512/);
  assert.match(report, /Signature is Valid/);
  assert.match(bytes.toString('latin1'), /\/Ff 2\b/);
  // A CAdES signature keeps its time in /M alone: the signed attributes carry no signing time.
  const { covered, cms } = signedParts(bytes);
  const der = writeTemp(cms, 'cades.der');
  const checked = spawnSync('openssl', ['cms', '-verify', '-binary', '-inform', 'DER', '-in', der, '-content',
    writeTemp(covered, 'cades.bin'), '-CAfile', pki.file('root.pem'), '-purpose', 'any', '-out', '/dev/null'], { encoding: 'utf8' });
  assert.match(checked.stderr, /Verification successful/);
  const printed = openssl('cms', '-cmsout', '-print', '-inform', 'DER', '-in', der).toString();
  assert.match(printed, /id-smime-aa-signingCertificateV2/);
  assert.doesNotMatch(printed, /signingTime/);
  const plain = openssl('cms', '-cmsout', '-print', '-inform', 'DER', '-in', writeTemp(signedParts(await signed(PLAIN)).cms, 'plain.der')).toString();
  assert.match(plain, /signingTime/);

  // A sub-filter that is only preferred gives way to the default where the key cannot make it.
  const preferred = await signed(PLAIN, {
    prepare: (self) => call('DigitalSignatureField.useSubFilter', { self, in_subfilter_type: 4, in_make_mandatory: false }),
  });
  assert.match(pdfsig(preferred), /Signature Type: adbe.pkcs7.detached/);
  assert.match(pdfsig(preferred), /Signature is Valid/);
  const doc = await openDoc(PLAIN);
  const self = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'Strict' });
  await call('DigitalSignatureField.useSubFilter', { self, in_subfilter_type: 4, in_make_mandatory: true });
  await fails('DigitalSignatureField.signOnNextSave', { self, in_pkcs12_keyfile_path: pki.alice, in_password: 'secret' }, "Signing with a key makes detached CMS signatures, not those of the field's sub-filter");
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('revocation by OCSP and CRL from servers on loopback; a service that cannot be asked is no answer', async (t) => {
  const http = require('node:http');
  const { spawn } = require('node:child_process');
  const good = pki.signer('Carol', ['-days', '10'], false, 'revocable');
  const bad = pki.signer('Dave', ['-days', '10'], false, 'revocable');
  openssl('ca', '-config', pki.file('ext.cnf'), '-name', 'ca_conf', '-cert', pki.file('root.pem'),
    '-keyfile', pki.file('root.key'), '-revoke', pki.file('Dave.pem'));
  openssl('ca', '-gencrl', '-crldays', '1', '-config', pki.file('ext.cnf'), '-name', 'ca_conf', '-cert', pki.file('root.pem'),
    '-keyfile', pki.file('root.key'), '-out', pki.file('root.crl'));
  const crl = openssl('crl', '-in', pki.file('root.crl'), '-outform', 'DER');
  const crlServer = http.createServer((request, response) => response.end(crl));
  await new Promise((resolve) => crlServer.listen(Number(process.env.CRL_PORT), '127.0.0.1', resolve));
  t.after(() => crlServer.close());
  const onlyOcsp = (opts) => call('VerificationOptions.enableOnlineOCSPRevocationChecking', { self: opts, in_on_or_off: true });
  const onlyCrl = (opts) => call('VerificationOptions.enableOnlineCRLRevocationChecking', { self: opts, in_on_or_off: true });
  const anchors = [{ pem: pki.root, flags: SIGNING }];

  const carol = await signed(PLAIN, { p12: good });
  const dave = await signed(PLAIN, { p12: bad });
  // A certificate that names no CRL: its status is unknown, and so the signature is not valid.
  const unknown = await verify(await signed(PLAIN), 'Approval', anchors, onlyCrl);
  assert.equal(unknown.trust, 5);
  assert.equal(unknown.verified, false);

  const responder = spawn('openssl', ['ocsp', '-index', pki.file('index.txt'), '-port', process.env.OCSP_PORT,
    '-rsigner', pki.file('root.pem'), '-rkey', pki.file('root.key'), '-CA', pki.file('root.pem')], { stdio: ['ignore', 'pipe', 'pipe'] });
  t.after(() => responder.kill());
  // It says when it listens; a probing connection would hold it.
  await new Promise((resolve) => {
    const listen = (data) => { if (/waiting for OCSP client connections/.test(data)) resolve(); };
    responder.stdout.on('data', listen);
    responder.stderr.on('data', listen);
  });
  const carolByOcsp = await verify(carol, 'Approval', anchors, onlyOcsp);
  assert.equal(carolByOcsp.trust, 0, carolByOcsp.trustText);
  assert.equal(carolByOcsp.verified, true);
  assert.equal((await verify(dave, 'Approval', anchors, onlyOcsp)).trust, 4);
  assert.equal((await verify(carol, 'Approval', anchors, onlyCrl)).trust, 0);
  const daveByCrl = await verify(dave, 'Approval', anchors, onlyCrl);
  assert.equal(daveByCrl.trust, 4);
  assert.equal(daveByCrl.verified, false);

  // Long-term validation: the answers go into /DSS, and later verifications need no service.
  async function keptFor(bytes) {
    const doc = await openDoc(bytes);
    const self = await fieldOf(doc, 'Approval');
    const opts = await call('verificationOptionsCreate', { in_level: 1 });
    await call('VerificationOptions.addTrustedCertificate', { self: opts, in_certificate_buf: arrayBuffer(pki.root), in_trust_flags: SIGNING });
    await call('VerificationOptions.enableOnlineRevocationChecking', { self: opts, in_on_or_off: true });
    const result = await call('DigitalSignatureField.verify', { self, in_opts: opts });
    assert.equal(await call('DigitalSignatureField.enableLTVOfflineVerification', { self, in_verification_result: result }), true);
    const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 1 }));
    await call('VerificationResult.destroy', { auto_dealloc_obj: result });
    await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
    return saved;
  }
  const kept = await keptFor(carol);
  assert.match(kept.toString('latin1'), /\/DSS/);
  responder.kill();
  crlServer.close();
  const offline = await verify(kept, 'Approval', anchors);
  assert.equal(offline.verified, true);
  assert.equal(offline.permissions, 1);
  assert.match(offline.trustText, /revocation data/);
  // Without the anchor, kept data is no trust of its own.
  assert.equal((await verify(kept, 'Approval', [])).verified, false);
});

/** A timestamp authority on loopback that `openssl ts -reply` serves; `replay` answers every request as the first. */
async function authority(t, { replay = false, user } = {}) {
  const http = require('node:http');
  if (!fs.existsSync(pki.file('TSA.pem'))) pki.signer('TSA', ['-days', '10'], false, 'tsa_ext');
  const config = pki.file('ts.cnf');
  fs.writeFileSync(config, ['[tsa]', 'default_tsa=tsa1', '[tsa1]', `serial=${pki.file('tsaserial')}`,
    `signer_cert=${pki.file('TSA.pem')}`, `certs=${pki.file('root.pem')}`, `signer_key=${pki.file('TSA.key')}`,
    'signer_digest=sha256', 'default_policy=1.2.3.4.1', 'digests=sha256,sha384,sha512', 'ess_cert_id_alg=sha256'].join('\n'));
  fs.writeFileSync(pki.file('tsaserial'), '01\n');
  let first;
  const seen = [];
  const server = http.createServer((request, response) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => {
      seen.push(request.headers.authorization);
      if (user && request.headers.authorization !== `Basic ${Buffer.from(user).toString('base64')}`) {
        response.statusCode = 401;
        return response.end();
      }
      const query = writeTemp(Buffer.concat(chunks), 'query.tsq');
      const reply = writeTemp(Buffer.alloc(0), 'reply.tsr');
      if (!(replay && first)) {
        openssl('ts', '-reply', '-config', config, '-queryfile', query, '-out', reply);
        first = fs.readFileSync(reply);
      }
      response.setHeader('Content-Type', 'application/timestamp-reply');
      response.end(replay ? first : fs.readFileSync(reply));
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  t.after(() => server.close());
  return { url: `http://127.0.0.1:${server.address().port}/`, seen };
}

test('timestamps from an authority on loopback: tested, nonce checked, and a document timestamp that others accept', async (t) => {
  const tsa = await authority(t, { user: 'stamp:pass word' });
  const config = await call('timestampingConfigurationCreateFromURL', { in_url: tsa.url });
  const opts = await call('verificationOptionsCreate', { in_level: 1 });
  await call('VerificationOptions.addTrustedCertificate', { self: opts, in_certificate_buf: arrayBuffer(pki.root), in_trust_flags: SIGNING });
  // Without the credentials the authority refuses, and the result says so.
  let result = await call('TimestampingConfiguration.testConfiguration', { self: config, in_opts: opts });
  assert.equal(await call('TimestampingResult.getStatus', { self: result }), false);
  await call('TimestampingResult.destroy', { auto_dealloc_obj: result });
  await call('TimestampingConfiguration.setTimestampAuthorityServerUsername', { self: config, in_username: 'stamp' });
  await call('TimestampingConfiguration.setTimestampAuthorityServerPassword', { self: config, in_password: 'pass word' });
  result = await call('TimestampingConfiguration.testConfiguration', { self: config, in_opts: opts });
  assert.equal(await call('TimestampingResult.getStatus', { self: result }), true, await call('TimestampingResult.getString', { self: result }));
  assert.equal(await call('TimestampingResult.hasResponseVerificationResult', { self: result }), true);
  const check = await call('TimestampingResult.getResponseVerificationResult', { self: result });
  const read = (what) => call(`EmbeddedTimestampVerificationResult.${what}`, { self: check });
  assert.equal(await read('getVerificationStatus'), true);
  assert.equal(await read('getMessageImprintDigestStatus'), 0);
  assert.equal(await read('getCMSDigestStatus'), 0);
  assert.equal(await read('getTrustStatus'), 0);
  assert.equal(await read('getMessageImprintDigestAlgorithm'), 1);
  assert.deepEqual(await read('getUnsupportedFeatures'), []);
  const token = Buffer.from(await call('TimestampingResult.getData', { self: result }));
  assert.match(openssl('ts', '-reply', '-in', writeTemp(token), '-token_in', '-token_out', '-text').toString(), /Policy OID: (1.2.3.4.1|tsa_policy1)\n[^]*Nonce: 0x/);
  for (const [command, handle] of [['EmbeddedTimestampVerificationResult', check], ['TimestampingResult', result]]) {
    await call(`${command}.destroy`, { auto_dealloc_obj: handle });
  }

  // A document timestamp appended to a signed file; pdfsig and we accept both.
  const signedOnce = await signed(PLAIN);
  const doc = await openDoc(signedOnce);
  const self = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'Stamp' });
  await call('DigitalSignatureField.timestampOnNextSave', { self, in_timestamping_config: config, in_timestamp_response_verification_options: opts });
  const stamped = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 1 }));
  assert.equal(await call('DigitalSignatureField.getSubFilter', { self }), 4);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  // pdfsig keeps the signature before it valid; openssl checks the token over the bytes that the timestamp covers.
  assert.equal(pdfsig(stamped).match(/Signature is Valid/g).length, 1);
  const parts = signedParts(stamped);
  const tokenFile = writeTemp(parts.cms, 'token.der');
  const tsVerified = spawnSync('openssl', ['ts', '-verify', '-data', writeTemp(parts.covered), '-in', tokenFile, '-token_in',
    '-CAfile', pki.file('root.pem'), '-untrusted', pki.file('TSA.pem')], { encoding: 'utf8' });
  assert.match(tsVerified.stdout, /Verification: OK/);
  const ours = await verify(stamped, 'Stamp', [{ pem: pki.root, flags: SIGNING }]);
  assert.equal(ours.verified, true, ours.trustText);
  assert.deepEqual(ours.path, ['TSA', 'Test Root']);
  assert.equal((await verify(stamped, 'Approval')).verified, true);
  // A signature timestamp embedded in an existing signature: the new contents fit its room and cover the same bytes.
  const before = await openDoc(signedOnce);
  const approval = await fieldOf(before, 'Approval');
  const embedded = await call('DigitalSignatureField.generateContentsWithEmbeddedTimestamp', {
    self: approval, in_timestamping_config: config, in_timestamp_response_verification_options: opts,
  });
  assert.equal(await call('TimestampingResult.getStatus', { self: embedded }), true);
  const contents = Buffer.from(await call('TimestampingResult.getData', { self: embedded }));
  await call('TimestampingResult.destroy', { auto_dealloc_obj: embedded });
  await call('PDFDoc.destroy', { auto_dealloc_obj: before });
  const withToken = Buffer.from(signedOnce);
  const { contentsAt } = signedParts(withToken);
  withToken.write(contents.toString('hex'), contentsAt, 'latin1');
  assert.match(pdfsig(withToken), /Signature is Valid/);
  const doc2 = await openDoc(withToken);
  const opts2 = await call('verificationOptionsCreate', { in_level: 1 });
  await call('VerificationOptions.addTrustedCertificate', { self: opts2, in_certificate_buf: arrayBuffer(pki.root), in_trust_flags: SIGNING });
  const verdict = await call('DigitalSignatureField.verify', { self: await fieldOf(doc2, 'Approval'), in_opts: opts2 });
  assert.equal(await call('VerificationResult.getVerificationStatus', { self: verdict }), true);
  const trust = await call('VerificationResult.getTrustVerificationResult', { self: verdict });
  assert.equal(await call('TrustVerificationResult.hasEmbeddedTimestampVerificationResult', { self: trust }), true);
  assert.equal(await call('TrustVerificationResult.getTimeOfTrustVerificationEnum', { self: trust }), 2);
  const stamp = await call('TrustVerificationResult.getEmbeddedTimestampVerificationResult', { self: trust });
  assert.equal(await call('EmbeddedTimestampVerificationResult.getVerificationStatus', { self: stamp }), true);
  for (const [command, handle] of [['EmbeddedTimestampVerificationResult', stamp], ['TrustVerificationResult', trust],
    ['VerificationResult', verdict], ['VerificationOptions', opts2], ['PDFDoc', doc2]]) {
    await call(`${command}.destroy`, { auto_dealloc_obj: handle });
  }
  for (const header of tsa.seen.slice(1)) assert.equal(header, `Basic ${Buffer.from('stamp:pass word').toString('base64')}`);
  await call('TimestampingConfiguration.destroy', { auto_dealloc_obj: config });
  await call('VerificationOptions.destroy', { auto_dealloc_obj: opts });
});

test('a replayed timestamp answer is refused, and the save that needs it fails', async (t) => {
  const tsa = await authority(t, { replay: true });
  const config = await call('timestampingConfigurationCreateFromURL', { in_url: tsa.url });
  const opts = await call('verificationOptionsCreate', { in_level: 1 });
  await call('VerificationOptions.addTrustedCertificate', { self: opts, in_certificate_buf: arrayBuffer(pki.root), in_trust_flags: SIGNING });
  const first = await call('TimestampingConfiguration.testConfiguration', { self: config, in_opts: opts });
  assert.equal(await call('TimestampingResult.getStatus', { self: first }), true);
  const again = await call('TimestampingConfiguration.testConfiguration', { self: config, in_opts: opts });
  assert.equal(await call('TimestampingResult.getStatus', { self: again }), false);
  const check = await call('TimestampingResult.getResponseVerificationResult', { self: again });
  assert.equal(await call('EmbeddedTimestampVerificationResult.getMessageImprintDigestStatus', { self: check }), 3);
  const doc = await openDoc(PLAIN);
  const self = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'Stamp' });
  await call('DigitalSignatureField.timestampOnNextSave', { self, in_timestamping_config: config, in_timestamp_response_verification_options: opts });
  assert.match((await fails('PDFDoc.saveMemoryBuffer', { doc, flags: 0 })).message, /timestamp/);
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
});

test('signature handlers kept by the document sign its fields until their key is dropped', async () => {
  const doc = await openDoc(PLAIN);
  await fails('PDFDoc.addStdSignatureHandlerFromFile', { doc, pkcs12_file: pki.alice, pkcs12_pass: 'wrong' }, 'The PKCS#12 password is wrong');
  const id = await call('PDFDoc.addStdSignatureHandlerFromFile', { doc, pkcs12_file: pki.alice, pkcs12_pass: 'secret' });
  const second = await call('PDFDoc.addStdSignatureHandlerFromBuffer', {
    doc, pkcs12_buffer: arrayBuffer(fs.readFileSync(pki.bob)), pkcs12_pass: 'secret',
  });
  assert.deepEqual([id, second], [1, 2]);
  const handler = await call('PDFDoc.getSignatureHandler', { doc, signature_handler_id: id });
  assert.equal(await call('SignatureHandler.getName', { signature_handler: handler }), 'Adobe.PPKLite');
  const first = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'ByHandler' });
  await call('DigitalSignatureField.signOnNextSaveWithCustomHandler', { self: first, in_signature_handler_id: id });
  const other = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'ByField' });
  const otherField = { field: { leaf_node: other.mp_field_dict_obj, builder: '0' }, signature_handler_id: second };
  // One save makes one signature, each covering its own revision.
  assert.match((await fails('Field.useSignatureHandler', otherField)).message, /save/);
  assert.equal(await call('DigitalSignatureField.getSubFilter', { self: other }), 5);  // left as it was
  await call('PDFDoc.saveMemoryBuffer', { doc, flags: 0 });
  await call('Field.useSignatureHandler', otherField);
  const saved = Buffer.from(await call('PDFDoc.saveMemoryBuffer', { doc, flags: 1 }));
  const report = pdfsig(saved);
  assert.equal(report.match(/Signature is Valid/g).length, 2);
  assert.match(report, /Common Name: Alice/);
  assert.match(report, /Common Name: Bob/);

  assert.equal(await call('SignatureHandler.reset', { signature_handler: handler }), true);
  await call('SignatureHandler.destructor', { signature_handler: handler });
  assert.equal(await call('SignatureHandler.reset', { signature_handler: handler }), false);
  const third = await call('PDFDoc.createDigitalSignatureField', { doc, in_sig_field_name: 'Third' });
  await fails('DigitalSignatureField.signOnNextSaveWithCustomHandler', { self: third, in_signature_handler_id: id }, "The signature handler's key was dropped");
  await call('PDFDoc.removeSignatureHandler', { doc, signature_handler_id: second });
  await fails('PDFDoc.getSignatureHandler', { doc, signature_handler_id: second }, 'The document has no signature handler 2');
  await fails('DigitalSignatureField.signOnNextSaveWithCustomHandler', { self: third, in_signature_handler_id: 7 }, 'The document has no signature handler 7');
  await call('PDFDoc.destroy', { auto_dealloc_obj: doc });
  await fails('SignatureHandler.getName', { signature_handler: handler }, "The handle's object has been destroyed");
});
