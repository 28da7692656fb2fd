// The standard security handler of ISO 32000: file keys, the O, U, OE, UE and Perms entries, and the encryption of
// strings and streams with RC4 or AES.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "security/openssl.hpp"

namespace corvan::security {

enum class Cipher { RC4, AES128, AES256 };

struct StandardSettings {
    int version = 5;     // V
    int revision = 6;    // R
    int key_bits = 256;  // Length
    Cipher cipher = Cipher::AES256;
    int32_t permissions = -4;  // P
    bool encrypt_metadata = true;
};

/// The entries and the key of one encryption dictionary.
class StandardEncryption {
public:
    /// Computes the entries for `user` and `owner` passwords (bytes as the revision wants them, an empty owner
    /// password standing for the user's) and file `first_id`.
    StandardEncryption(const StandardSettings& settings, const std::string& user, const std::string& owner,
                       const std::string& first_id);

    /// The /Encrypt dictionary as PDF syntax.
    std::string Dictionary() const;
    const StandardSettings& Settings() const { return m_settings; }
    const std::string& O() const { return m_o; }
    const std::string& U() const { return m_u; }
    const std::string& OE() const { return m_oe; }
    const std::string& UE() const { return m_ue; }
    const std::string& Perms() const { return m_perms; }
    /// The file key.
    const std::string& Key() const { return m_key.Bytes(); }
    /// The name of the crypt filter method: V2, AESV2 or AESV3.
    const char* Method() const;
    /// `data` of object (number, generation) encrypted, with a fresh initialization vector for AES.
    std::string Encrypt(int number, int generation, std::string_view data) const;

private:
    StandardSettings m_settings;
    std::string m_o, m_u, m_oe, m_ue, m_perms;
    Secret m_key;
};

/// The entries of a file's encryption dictionary that a password is checked against.
struct StandardEntries {
    int revision = 0;
    int key_bits = 0;
    int32_t permissions = 0;
    bool encrypt_metadata = true;
    std::string o, u, oe, ue;
    std::string first_id;
};

/// What a password opens, and the file key it yields.
struct PasswordCheck {
    enum class Grant { None, User, Owner } grant = Grant::None;
    Secret key;
};

/// Checks `password`, exactly the bytes that the revision hashes, as the user password (algorithms 6 and 11 of
/// ISO 32000-2) and as the owner password (7 and 12). An empty password that is only the owner's grants nothing,
/// and a user password grants the owner's rights where the owner password is empty.
PasswordCheck CheckPassword(const StandardEntries& entries, const std::string& password);

/// The user password (bytes) that the O entry of revisions 2 to 4 holds, found with the owner password (bytes);
/// empty when that is not the owner password.
std::string UserPasswordFromOwner(const StandardSettings& settings, const std::string& owner, const std::string& o);

/// The bytes that a revision hashes for a password given as UTF-8 text: PDFDocEncoding, cut at 32 bytes, up to
/// revision 4; UTF-8 cut at 127 bytes after that. A character that PDFDocEncoding lacks is an error.
std::string PasswordBytes(const std::string& utf8, int revision);

}  // namespace corvan::security
