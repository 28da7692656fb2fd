// Digests, object identifiers, names and certificates through postMessage, against what the openssl command and
// Node's crypto say of the same bytes.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { connect } = require('./helpers');
const { arrayBuffer, writeTemp } = require('./fixtures');

const { addon, call, fails } = connect();
test.after(() => addon.shutdown());

const dir = path.dirname(writeTemp(Buffer.alloc(0), 'certs'));
const pem = path.join(dir, 'cert.pem');
execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', path.join(dir, 'key.pem'),
  '-out', pem, '-days', '5', '-utf8', '-subj', '/C=CH/O=Tests/OU=One/OU=Two/CN=Zoë Example', '-set_serial', '0x00ff01',
  '-addext', 'keyUsage=critical,digitalSignature', '-addext', 'subjectAltName=DNS:example.org'],
{ stdio: 'ignore' });
const x509 = new crypto.X509Certificate(fs.readFileSync(pem));
const der = x509.raw;

const SHA1 = 0;
const SHA256 = 1;

test('digests match Node\'s, and an unknown algorithm is refused', async () => {
  const data = Buffer.from('some bytes to digest');
  for (const [algorithm, name] of [[0, 'sha1'], [1, 'sha256'], [2, 'sha384'], [3, 'sha512'], [4, 'ripemd160']]) {
    const digest = Buffer.from(await call('digestAlgorithmCalculateDigest', { in_algorithm: algorithm, in_buffer: arrayBuffer(data) }));
    assert.equal(digest.toString('hex'), crypto.createHash(name).update(data).digest('hex'), name);
  }
  const empty = await call('digestAlgorithmCalculateDigest', { in_algorithm: SHA256, in_buffer: new ArrayBuffer(0) });
  assert.equal(Buffer.from(empty).toString('hex'), crypto.createHash('sha256').digest('hex'));
  await fails('digestAlgorithmCalculateDigest', { in_algorithm: 9, in_buffer: arrayBuffer(data) }, 'Unknown digest algorithm 9');
});

test('object identifiers from components and from digest algorithms', async () => {
  const cases = [
    [[1, 2, 840], [1, 2, 840]],
    [[2, 999, 4294967295], [2, 999, 4294967295]],
  ];
  for (const [list, components] of cases) {
    const oid = await call('objectIdentifierCreateFromIntArray', { in_list: list });
    assert.deepEqual(await call('ObjectIdentifier.getRawValue', { self: oid }), components);
    await call('ObjectIdentifier.destroy', { auto_dealloc_obj: oid });
  }
  const unsigned = 'must be a whole number that 32 unsigned bits hold';
  for (const [bad, message] of [
    [[], 'An object identifier has at least two components'],
    [[3, 1], 'The first component of an object identifier is 0, 1 or 2'],
    [[1, 40], 'Below 0 and 1 the second component of an object identifier is less than 40'],
    [[1, 2.5], `Argument "in_list[1]" ${unsigned}`],
    [[1.9, 2], `Argument "in_list[0]" ${unsigned}`],
    [[2, -1], `Argument "in_list[1]" ${unsigned}`],
    [[2, 4294967296], `Argument "in_list[1]" ${unsigned}`],
    [[2, '5'], 'Argument "in_list[1]" must be a number'],
  ]) await fails('objectIdentifierCreateFromIntArray', { in_list: bad }, message);
  const sha256 = await call('objectIdentifierCreateFromDigestAlgorithm', { in_algorithm: SHA256 });
  assert.deepEqual(await call('ObjectIdentifier.getRawValue', { self: sha256 }), [2, 16, 840, 1, 101, 3, 4, 2, 1]);
  await call('ObjectIdentifier.destroy', { auto_dealloc_obj: sha256 });
  await fails('ObjectIdentifier.getRawValue', { self: sha256 }, "The handle's object has been destroyed");
});

test('a certificate read field by field', async () => {
  const cert = await call('x509CertificateCreateFromBuffer', { in_cert_buf: arrayBuffer(der) });
  const fromFile = await call('x509CertificateCreateFromFile', { in_filepath: pem });
  assert.ok(Buffer.from(await call('X509Certificate.getData', { self: fromFile })).equals(der));
  assert.equal(await call('X509Certificate.getRawX509VersionNumber', { self: cert }), 2);
  assert.equal(await call('X509Certificate.getNotBeforeEpochTime', { self: cert }), Date.parse(x509.validFrom) / 1000);
  assert.equal(await call('X509Certificate.getNotAfterEpochTime', { self: cert }), Date.parse(x509.validTo) / 1000);
  assert.deepEqual([...Buffer.from(await call('X509Certificate.getSerialNumber', { self: cert }))], [0x00, 0xff, 0x01]);
  assert.equal(await call('X509Certificate.getFingerprint', { self: cert, in_digest_algorithm: SHA256 }), x509.fingerprint256);
  assert.equal(await call('X509Certificate.getFingerprint', { self: cert, in_digest_algorithm: SHA1 }), x509.fingerprint);
  assert.match(await call('X509Certificate.toString', { self: cert }), /Subject: .*Zoë Example/);

  const subject = await call('X509Certificate.getSubjectField', { self: cert });
  const ou = await call('objectIdentifierCreateFromIntArray', { in_list: [2, 5, 4, 11] });
  const email = await call('objectIdentifierCreateFromIntArray', { in_list: [1, 2, 840, 113549, 1, 9, 1] });
  assert.equal(await call('X501DistinguishedName.hasAttribute', { self: subject, in_oid: ou }), true);
  assert.equal(await call('X501DistinguishedName.hasAttribute', { self: subject, in_oid: email }), false);
  assert.deepEqual(await call('X501DistinguishedName.getStringValuesForAttribute', { self: subject, in_oid: ou }), ['One', 'Two']);
  assert.deepEqual(await call('X501DistinguishedName.getStringValuesForAttribute', { self: subject, in_oid: email }), []);
  const attributes = await call('X501DistinguishedName.getAllAttributesAndValues', { self: subject });
  const read = [];
  for (const attribute of attributes) {
    const type = await call('X501AttributeTypeAndValue.getAttributeTypeOID', { self: attribute });
    read.push([(await call('ObjectIdentifier.getRawValue', { self: type })).join('.'),
      await call('X501AttributeTypeAndValue.getStringValue', { self: attribute })]);
    await call('ObjectIdentifier.destroy', { auto_dealloc_obj: type });
    await call('X501AttributeTypeAndValue.destroy', { auto_dealloc_obj: attribute });
  }
  assert.deepEqual(read, [['2.5.4.6', 'CH'], ['2.5.4.10', 'Tests'], ['2.5.4.11', 'One'], ['2.5.4.11', 'Two'], ['2.5.4.3', 'Zoë Example']]);
  const issuer = await call('X509Certificate.getIssuerField', { self: cert });
  assert.equal(await call('X501DistinguishedName.getAllAttributesAndValues', { self: issuer }).then((a) => a.length), 5);

  const extensions = await call('X509Certificate.getExtensions', { self: cert });
  const seen = {};
  for (const extension of extensions) {
    const oid = await call('X509Extension.getObjectIdentifier', { self: extension });
    seen[(await call('ObjectIdentifier.getRawValue', { self: oid })).join('.')] = {
      critical: await call('X509Extension.isCritical', { self: extension }),
      text: await call('X509Extension.toString', { self: extension }),
      data: Buffer.from(await call('X509Extension.getData', { self: extension })),
    };
    await call('ObjectIdentifier.destroy', { auto_dealloc_obj: oid });
    await call('X509Extension.destroy', { auto_dealloc_obj: extension });
  }
  assert.equal(seen['2.5.29.15'].critical, true);
  assert.match(seen['2.5.29.15'].text, /Digital Signature/);
  assert.equal(seen['2.5.29.17'].critical, false);
  assert.match(seen['2.5.29.17'].text, /DNS:example.org/);
  assert.ok(seen['2.5.29.17'].data.includes('example.org'));

  for (const [command, handle] of [['X501DistinguishedName', subject], ['X501DistinguishedName', issuer],
    ['ObjectIdentifier', ou], ['ObjectIdentifier', email], ['X509Certificate', cert], ['X509Certificate', fromFile]]) {
    await call(`${command}.destroy`, { auto_dealloc_obj: handle });
  }
  await fails('X509Certificate.getData', { self: cert }, "The handle's object has been destroyed");
  await fails('x509CertificateCreateFromBuffer', { in_cert_buf: arrayBuffer([0x30, 0x03, 0x02, 0x01, 0x01]) }, 'The bytes are no X.509 certificate');
  await fails('x509CertificateCreateFromFile', { in_filepath: path.join(dir, 'missing.pem') }, 'missing.pem": No such file or directory');
});
