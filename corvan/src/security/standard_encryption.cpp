#include "security/standard_encryption.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "runtime/errors.hpp"
#include "runtime/strings.hpp"

namespace corvan::security {

namespace {

constexpr unsigned char kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                        0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                        0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

/// The characters of PDFDocEncoding from 0x80 to 0xA0 that differ from Latin-1 (ISO 32000, annex D).
constexpr uint32_t kPdfDocHigh[33] = {0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039,
                                      0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A,
                                      0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160, 0x0178, 0x017D, 0x0131,
                                      0x0142, 0x0153, 0x0161, 0x017E, 0,      0x20AC};

std::string Bytes(const unsigned char* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::string Random(size_t size) {
    std::string bytes(size, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(size)) != 1) {
        ThrowOpenSslError("No random bytes");
    }
    return bytes;
}

std::string Hash(const EVP_MD* digest, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), out, &size, digest, nullptr) != 1) ThrowOpenSslError("Digest failed");
    return Bytes(out, size);
}

/// Runs a cipher over `data`; `key` and `iv` must have the cipher's sizes.
std::string Run(const EVP_CIPHER* cipher, bool encrypt, std::string_view key, std::string_view iv,
                std::string_view data, bool padding) {
    CipherContext context(EVP_CIPHER_CTX_new());
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data());
    if (!context || EVP_CipherInit_ex(context.get(), cipher, nullptr, nullptr, nullptr, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_key_length(context.get(), int(key.size())) != 1 ||
        EVP_CipherInit_ex(context.get(), nullptr, nullptr, k, v, -1) != 1) {
        ThrowOpenSslError("The cipher cannot start");
    }
    EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0);
    std::string out(data.size() + size_t(EVP_MAX_BLOCK_LENGTH), '\0');
    int written = 0, last = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(context.get(), o, &written, reinterpret_cast<const unsigned char*>(data.data()),
                         int(data.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), o + written, &last) != 1) {
        ThrowOpenSslError("The cipher failed");
    }
    out.resize(size_t(written + last));
    return out;
}

/// OpenSSL keeps RC4 in its legacy provider, which a static build cannot load, and the cipher is a few lines.
std::string Rc4(std::string_view key, std::string_view data) {
    uint8_t state[256];
    for (int i = 0; i < 256; ++i) state[i] = uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + uint8_t(key[size_t(i) % key.size()])) & 0xFF;
        std::swap(state[i], state[j]);
    }
    std::string out(data);
    for (size_t k = 0, i = 0, j = 0; k < out.size(); ++k) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        out[k] = char(uint8_t(out[k]) ^ state[(state[i] + state[j]) & 0xFF]);
    }
    OPENSSL_cleanse(state, sizeof state);
    return out;
}

std::string Padded(const std::string& password) {
    std::string padded = password.substr(0, 32);
    padded.append(reinterpret_cast<const char*>(kPadding), 32 - padded.size());
    return padded;
}

std::string LittleEndian(uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Xored(std::string_view key, int with) {
    std::string out(key);
    for (char& c : out) c = char(uint8_t(c) ^ uint8_t(with));
    return out;
}

/// Algorithm 2.B of ISO 32000-2: the hash of a revision 6 password.
std::string Hash2B(const std::string& password, std::string_view salt, std::string_view user_key) {
    std::string k = Hash(EVP_sha256(), password + std::string(salt) + std::string(user_key));
    for (int round = 0;; ++round) {
        std::string block = password + k + std::string(user_key);
        std::string k1;
        k1.reserve(block.size() * 64);
        for (int i = 0; i < 64; ++i) k1 += block;
        const std::string e = Run(EVP_aes_128_cbc(), true, k.substr(0, 16), k.substr(16, 16), k1, false);
        int sum = 0;
        for (int i = 0; i < 16; ++i) sum += uint8_t(e[size_t(i)]);
        const EVP_MD* next = sum % 3 == 0 ? EVP_sha256() : sum % 3 == 1 ? EVP_sha384() : EVP_sha512();
        k = Hash(next, e);
        if (round >= 63 && int(uint8_t(e.back())) <= round - 31) break;
    }
    return k.substr(0, 32);
}

std::string HexString(const std::string& bytes) {
    return "<" + Hex(bytes) + ">";
}

/// The bytes of the file key up to revision 4.
size_t KeySize(int revision, int key_bits) {
    return revision == 2 ? 5 : size_t(std::clamp(key_bits / 8, 5, 16));
}

/// Algorithm 7's first steps: the padded user password that the O entry holds, if `owner` is the owner password.
std::string PaddedUserFromOwner(int revision, int key_bits, const std::string& owner, const std::string& o) {
    const size_t n = KeySize(revision, key_bits);
    std::string key = Hash(EVP_md5(), Padded(owner));
    if (revision >= 3) {
        for (int i = 0; i < 50; ++i) key = Hash(EVP_md5(), key.substr(0, n));
    }
    key.resize(n);
    std::string padded = o.substr(0, 32);
    if (revision == 2) {
        padded = Rc4(key, padded);
    } else {
        for (int i = 19; i >= 0; --i) padded = Rc4(Xored(key, i), padded);
    }
    Wipe(key);
    return padded;
}

/// Algorithms 2 and 6: the file key that `user` gives, if it is the user password.
std::optional<std::string> KeyOfUser(const StandardEntries& e, const std::string& user) {
    const size_t n = KeySize(e.revision, e.key_bits);
    std::string input = Padded(user) + e.o.substr(0, 32) + LittleEndian(uint32_t(e.permissions)) + e.first_id;
    if (e.revision >= 4 && !e.encrypt_metadata) input += std::string(4, '\xFF');
    std::string key = Hash(EVP_md5(), input);
    Wipe(input);
    if (e.revision >= 3) {
        for (int i = 0; i < 50; ++i) key = Hash(EVP_md5(), key.substr(0, n));
    }
    key.resize(n);
    // Revision 2 encrypts the padding; from 3 on only the first 16 bytes of U are defined.
    std::string expected;
    if (e.revision == 2) {
        expected = Rc4(key, Bytes(kPadding, 32));
    } else {
        expected = Rc4(key, Hash(EVP_md5(), Bytes(kPadding, 32) + e.first_id));
        for (int i = 1; i <= 19; ++i) expected = Rc4(Xored(key, i), expected);
    }
    const size_t compared = e.revision == 2 ? 32 : 16;
    if (e.u.size() < compared || CRYPTO_memcmp(expected.data(), e.u.data(), compared) != 0) {
        Wipe(key);
        return std::nullopt;
    }
    return key;
}

/// Algorithms 2.A, 11 and 12: the file key that `password` unwraps from OE (`owner`) or UE, if it is that password.
std::optional<std::string> KeyOfRevision6(const StandardEntries& e, const std::string& password, bool owner) {
    const std::string& entry = owner ? e.o : e.u;
    const std::string& wrapped = owner ? e.oe : e.ue;
    if (entry.size() < 48 || e.u.size() < 48 || wrapped.size() < 32) return std::nullopt;
    const std::string extra = owner ? e.u.substr(0, 48) : std::string();
    const std::string cut = password.substr(0, 127);
    const auto hash = [&](std::string_view salt) {
        return e.revision == 5 ? Hash(EVP_sha256(), cut + std::string(salt) + extra) : Hash2B(cut, salt, extra);
    };
    const std::string check = hash(std::string_view(entry).substr(32, 8));
    if (CRYPTO_memcmp(check.data(), entry.data(), 32) != 0) return std::nullopt;
    std::string intermediate = hash(std::string_view(entry).substr(40, 8));
    std::string key = Run(EVP_aes_256_cbc(), false, intermediate, std::string(16, '\0'), wrapped.substr(0, 32), false);
    Wipe(intermediate);
    return key;
}

}  // namespace

PasswordCheck CheckPassword(const StandardEntries& e, const std::string& password) {
    PasswordCheck check;
    if (e.revision < 2 || e.revision > 6) return check;
    using Grant = PasswordCheck::Grant;
    const auto user_key = [&](const std::string& candidate) {
        return e.revision >= 5 ? KeyOfRevision6(e, candidate, false) : KeyOfUser(e, candidate);
    };
    const auto owner_key = [&](const std::string& candidate) -> std::optional<std::string> {
        if (e.revision >= 5) return KeyOfRevision6(e, candidate, true);
        if (e.o.size() < 32) return std::nullopt;
        std::string user = PaddedUserFromOwner(e.revision, e.key_bits, candidate, e.o);
        auto key = KeyOfUser(e, user);
        Wipe(user);
        return key;
    };
    std::optional<std::string> key = owner_key(password);
    if (key && (!password.empty() || user_key(password))) {
        check.grant = Grant::Owner;
    } else if ((key = user_key(password))) {
        check.grant = owner_key("") ? Grant::Owner : Grant::User;
    }
    if (key) {
        check.key = Secret(*key);
        Wipe(*key);
    }
    return check;
}

std::string UserPasswordFromOwner(const StandardSettings& settings, const std::string& owner, const std::string& o) {
    const int r = settings.revision;
    if (r >= 5 || o.size() != 32) return {};
    std::string padded = PaddedUserFromOwner(r, settings.key_bits, owner, o);
    // The password ends where the padding begins.
    for (size_t length = 0; length <= 32; ++length) {
        if (std::memcmp(padded.data() + length, kPadding, 32 - length) == 0) {
            std::string user = padded.substr(0, length);
            Wipe(padded);
            return user;
        }
    }
    Wipe(padded);
    return {};
}

std::string PasswordBytes(const std::string& utf8, int revision) {
    if (revision >= 5) return utf8.substr(0, 127);
    std::string bytes;
    for (size_t at = 0; at < utf8.size() && bytes.size() < 32;) {
        const uint8_t lead = utf8[at];
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length && at + k < utf8.size(); ++k) code = code << 6 | (uint8_t(utf8[at + k]) & 0x3F);
        at += length;
        int byte = -1;
        if (code < 0x80 || (code > 0xA0 && code <= 0xFF && code != 0xAD)) byte = int(code);
        for (int i = 0; i < 33 && byte < 0; ++i) {
            if (kPdfDocHigh[i] != 0 && kPdfDocHigh[i] == code) byte = 0x80 + i;
        }
        if (byte < 0) throw Error("The password holds a character that this encryption cannot carry");
        bytes += char(byte);
    }
    return bytes;
}

StandardEncryption::StandardEncryption(const StandardSettings& settings, const std::string& user,
                                       const std::string& given_owner, const std::string& first_id)
    : m_settings(settings) {
    const int r = settings.revision;
    // Where no master password is set it is the user's, so that a file with a user password never opens without one.
    const std::string& owner = given_owner.empty() ? user : given_owner;
    if (r >= 5) {
        const std::string key = Random(32);
        const std::string user_salts = Random(16), owner_salts = Random(16);
        m_u = Hash2B(user, user_salts.substr(0, 8), {}) + user_salts;
        m_ue =
            Run(EVP_aes_256_cbc(), true, Hash2B(user, user_salts.substr(8, 8), {}), std::string(16, '\0'), key, false);
        m_o = Hash2B(owner, owner_salts.substr(0, 8), m_u) + owner_salts;
        m_oe = Run(EVP_aes_256_cbc(), true, Hash2B(owner, owner_salts.substr(8, 8), m_u), std::string(16, '\0'), key,
                   false);
        std::string perms = LittleEndian(uint32_t(settings.permissions)) + std::string(4, '\xFF');
        perms += settings.encrypt_metadata ? 'T' : 'F';
        perms += "adb" + Random(4);
        m_perms = Run(EVP_aes_256_ecb(), true, key, {}, perms, false);
        m_key = Secret(key);
        return;
    }
    const size_t n = r == 2 ? 5 : size_t(settings.key_bits / 8);
    // Algorithm 3: the O entry.
    std::string owner_key = Hash(EVP_md5(), Padded(owner));
    if (r >= 3) {
        for (int i = 0; i < 50; ++i) owner_key = Hash(EVP_md5(), owner_key.substr(0, n));
    }
    owner_key.resize(n);
    m_o = Rc4(owner_key, Padded(user));
    if (r >= 3) {
        for (int i = 1; i <= 19; ++i) m_o = Rc4(Xored(owner_key, i), m_o);
    }
    Wipe(owner_key);
    // Algorithm 2: the file key.
    std::string input = Padded(user) + m_o + LittleEndian(uint32_t(settings.permissions)) + first_id;
    if (r >= 4 && !settings.encrypt_metadata) input += std::string(4, '\xFF');
    std::string key = Hash(EVP_md5(), input);
    Wipe(input);
    if (r >= 3) {
        for (int i = 0; i < 50; ++i) key = Hash(EVP_md5(), key.substr(0, n));
    }
    key.resize(n);
    // Algorithms 4 and 5: the U entry.
    if (r == 2) {
        m_u = Rc4(key, Bytes(kPadding, 32));
    } else {
        m_u = Rc4(key, Hash(EVP_md5(), Bytes(kPadding, 32) + first_id));
        for (int i = 1; i <= 19; ++i) m_u = Rc4(Xored(key, i), m_u);
        m_u += Random(16);
    }
    m_key = Secret(key);
    Wipe(key);
}

const char* StandardEncryption::Method() const {
    return m_settings.cipher == Cipher::RC4 ? "V2" : m_settings.cipher == Cipher::AES128 ? "AESV2" : "AESV3";
}

std::string StandardEncryption::Dictionary() const {
    const StandardSettings& s = m_settings;
    std::string dict = "<< /Filter /Standard /V " + std::to_string(s.version) + " /R " + std::to_string(s.revision) +
                       " /Length " + std::to_string(s.key_bits) + " /P " + std::to_string(s.permissions) + " /O " +
                       HexString(m_o) + " /U " + HexString(m_u);
    if (s.version >= 4) {
        dict += std::string(" /CF << /StdCF << /AuthEvent /DocOpen /CFM /") + Method() + " /Length " +
                std::to_string(s.key_bits / 8) + " >> >> /StmF /StdCF /StrF /StdCF";
        if (!s.encrypt_metadata) dict += " /EncryptMetadata false";
    }
    if (s.revision >= 5)
        dict += " /OE " + HexString(m_oe) + " /UE " + HexString(m_ue) + " /Perms " + HexString(m_perms);
    return dict + " >>";
}

std::string StandardEncryption::Encrypt(int number, int generation, std::string_view data) const {
    if (m_settings.cipher == Cipher::AES256) {
        const std::string iv = Random(16);
        return iv + Run(EVP_aes_256_cbc(), true, m_key.Bytes(), iv, data, true);
    }
    // Algorithm 1: a key for each object.
    std::string input = m_key.Bytes();
    input += char(number & 0xFF);
    input += char((number >> 8) & 0xFF);
    input += char((number >> 16) & 0xFF);
    input += char(generation & 0xFF);
    input += char((generation >> 8) & 0xFF);
    if (m_settings.cipher == Cipher::AES128) input += "sAlT";
    std::string key = Hash(EVP_md5(), input).substr(0, std::min<size_t>(m_key.Bytes().size() + 5, 16));
    Wipe(input);
    std::string out;
    if (m_settings.cipher == Cipher::RC4) {
        out = Rc4(key, data);
    } else {
        const std::string iv = Random(16);
        out = iv + Run(EVP_aes_128_cbc(), true, key, iv, data, true);
    }
    Wipe(key);
    return out;
}

}  // namespace corvan::security
