/*
 * Builds a whole ZIP file in memory. Each entry is deflated or kept as it is, encrypted if asked,
 * and written behind its local header, while a matching record goes into a central directory that
 * follows the last entry. Compression comes before encryption, since encrypted bytes no longer
 * shrink. Failures are thrown, so a caller gets no partial file. Unencrypted output depends on the
 * entries alone; an encrypted entry differs from call to call through its random salt.
 */
#include "conversion/zip_writer.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <memory>

#include "runtime/errors.hpp"

namespace corvan::conversion {

namespace {

// Method 99 only marks an entry as AES encrypted; the method that packed its data then stands in
// the extra field.
constexpr uint16_t kMethodStored = 0, kMethodDeflated = 8, kMethodAes = 99;
constexpr uint16_t kFlagEncrypted = 1, kFlagUtf8 = 1 << 11;
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the earliest date ZIP can tell
constexpr size_t kSaltSize = 16, kVerifierSize = 2, kAuthenticationSize = 10, kKeySize = 32;
constexpr int kKeyIterations = 1000;

// ZIP numbers are little-endian: 0x9901 is written as the bytes 01 99.
void Put16(std::string& out, uint16_t value) {
    out.push_back(char(value & 0xff));
    out.push_back(char(value >> 8));
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, uint16_t(value & 0xffff));
    Put16(out, uint16_t(value >> 16));
}

std::string Deflate(const std::string& data) {
    z_stream z{};
    // Negative window bits give a raw deflate stream, without the zlib header and checksum that
    // ZIP readers do not expect.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error("Cannot start compressing a ZIP entry");
    // deflateBound gives room for the worst case, so a single call with Z_FINISH can end the
    // stream; the result is then cut to its true length.
    std::string out(deflateBound(&z, uLong(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END) throw Error("Cannot compress a ZIP entry");
    return out;
}

/// A fresh random salt for each entry, as AE-2 asks: one drawn from the password and the data would let two
/// containers under one password show which of their entries are equal.
std::array<uint8_t, kSaltSize> NewSalt() {
    std::array<uint8_t, kSaltSize> salt{};
    if (RAND_bytes(salt.data(), int(salt.size())) != 1) throw Error("Cannot draw the salt of a ZIP entry");
    return salt;
}

/// The stored form of `data` under WinZip AE-2: salt, password verifier, AES-256 in counter mode (a little-endian
/// counter from 1), and the first ten bytes of an HMAC-SHA1 of the encrypted bytes.
std::string Encrypt(const std::string& password, const std::string& data) {
    const auto salt = NewSalt();
    // 66 bytes in a fixed order: 32 for the cipher, 32 for the HMAC and 2 for the verifier, which
    // lets a reader spot a wrong password early.
    uint8_t keys[2 * kKeySize + kVerifierSize];
    if (!PKCS5_PBKDF2_HMAC_SHA1(password.data(), int(password.size()), salt.data(), int(salt.size()), kKeyIterations,
                                int(sizeof keys), keys))
        throw Error("Cannot derive the key of a ZIP entry");
    std::string out(reinterpret_cast<const char*>(salt.data()), salt.size());
    out.append(reinterpret_cast<const char*>(keys + 2 * kKeySize), kVerifierSize);
    const size_t start = out.size();
    out.resize(start + data.size());
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // ECB is applied to the counter blocks only. The data is XORed with the result, which gives
    // counter mode with the little-endian counter that AE-2 needs.
    if (!cipher || !EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_ecb(), nullptr, keys, nullptr))
        throw Error("Cannot start encrypting a ZIP entry");
    EVP_CIPHER_CTX_set_padding(cipher.get(), 0);
    uint8_t counter[16] = {}, stream[16];
    for (size_t at = 0; at < data.size(); at += 16) {
        // Counts up before use, so the first block gets 1. A byte that wraps from 255 to 0 carries
        // into the next one.
        for (uint8_t& byte : counter)
            if (++byte != 0) break;
        int written = 0;
        if (!EVP_EncryptUpdate(cipher.get(), stream, &written, counter, 16) || written != 16)
            throw Error("Cannot encrypt a ZIP entry");
        // The last block may be short; the rest of its key stream goes unused, so no padding is
        // added.
        for (size_t i = 0; i < 16 && at + i < data.size(); ++i) out[start + at + i] = char(data[at + i] ^ stream[i]);
    }
    uint8_t mac[EVP_MAX_MD_SIZE];
    unsigned mac_size = 0;
    if (!HMAC(EVP_sha1(), keys + kKeySize, int(kKeySize), reinterpret_cast<const uint8_t*>(out.data() + start),
              data.size(), mac, &mac_size))
        throw Error("Cannot authenticate a ZIP entry");
    out.append(reinterpret_cast<const char*>(mac), kAuthenticationSize);
    return out;
}

struct Written {
    uint16_t version, flags, method;
    uint32_t crc, stored_size, size, offset;
    std::string extra;
};

}  // namespace

std::string WriteZip(const std::vector<ZipEntry>& entries, const std::string& password) {
    std::string out, directory;
    for (const ZipEntry& entry : entries) {
        if (entry.encrypt && password.empty()) throw Error("An encrypted ZIP entry needs a password");
        if (entry.data.size() >= 0xffffffffu || out.size() >= 0xffffffffu)
            throw Error("The ZIP file would need ZIP64, which is not written");
        const std::string packed = entry.compress ? Deflate(entry.data) : entry.data;
        const uint16_t inner = entry.compress ? kMethodDeflated : kMethodStored;
        // The offset is taken before the local header is written, since the directory must point
        // at that header.
        Written w{20, kFlagUtf8, inner, 0, 0, uint32_t(entry.data.size()), uint32_t(out.size()), {}};
        std::string stored;
        if (entry.encrypt) {
            stored = Encrypt(password, packed);
            w.version = 51;
            w.flags |= kFlagEncrypted;
            w.method = kMethodAes;
            Put16(w.extra, 0x9901);
            // The length of what follows: 2 bytes of version, 2 of vendor, 1 of key strength and 2
            // of inner method make 7.
            Put16(w.extra, 7);
            Put16(w.extra, 2);  // AE-2: no CRC, the HMAC checks the data
            w.extra += "AE";
            w.extra.push_back(3);  // AES-256
            Put16(w.extra, inner);
        } else {
            stored = packed;
            w.crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), uInt(entry.data.size())));
        }
        w.stored_size = uint32_t(stored.size());
        // Both headers share this run of fields, so one writer keeps them equal. It must be called
        // after stored_size and extra are final.
        const auto header = [&](std::string& to) {
            Put16(to, w.version);
            Put16(to, w.flags);
            Put16(to, w.method);
            Put16(to, 0);  // time 00:00
            Put16(to, kDosDate);
            Put32(to, w.crc);
            Put32(to, w.stored_size);
            Put32(to, w.size);
            Put16(to, uint16_t(entry.name.size()));
            Put16(to, uint16_t(w.extra.size()));
        };
        Put32(out, 0x04034b50);
        header(out);
        out += entry.name + w.extra + stored;
        Put32(directory, 0x02014b50);
        Put16(directory, w.version);
        header(directory);
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, w.offset);
        directory += entry.name + w.extra;
    }
    // The end record counts entries in 16 bits.
    if (entries.size() > 0xffff) throw Error("The ZIP file would need ZIP64, which is not written");
    const uint32_t directory_offset = uint32_t(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, uint16_t(entries.size()));
    Put16(out, uint16_t(entries.size()));
    Put32(out, uint32_t(directory.size()));
    Put32(out, directory_offset);
    Put16(out, 0);
    return out;
}

}  // namespace corvan::conversion
