/*
 * Holds the encryption settings and passwords of a document and decides what an opened one
 * permits. A handler is created from an algorithm, from an encryption code or from an opened file.
 * While a file's handler is unmodified, password questions go to the file itself; after a change
 * the stored passwords answer them. Public methods take the mutex, whereas RequireOwnerRights
 * relies on the caller holding it. For saving, Begin turns the settings and both passwords into a
 * StandardEncryption and packs it for the engine.
 */
#include "security/security_handler.hpp"

#include "runtime/errors.hpp"

namespace corvan::security {

namespace {

using engine::PasswordAccess;

// The values are version, revision, key bits, cipher, permissions and whether metadata is
// encrypted. As a bit mask, -4 is 0xFFFFFFFC: everything but the two lowest bits is set, so a new
// handler starts with its permissions granted.
StandardSettings SettingsOf(ZDL_CryptType type) {
    switch (type) {
        case ZDL_CryptType_RC4_40:
            return {1, 2, 40, Cipher::RC4, -4, true};
        case ZDL_CryptType_RC4_128:
            return {2, 3, 128, Cipher::RC4, -4, true};
        case ZDL_CryptType_AES_128:
            return {4, 4, 128, Cipher::AES128, -4, true};
        case ZDL_CryptType_AES_256:
            return {5, 6, 256, Cipher::AES256, -4, true};
    }
    throw Error("Unknown encryption algorithm " + std::to_string(int(type)));
}

// An enum that arrives through a C interface can hold any integer. Callers run this check before
// they shift by int(p) - 1, because a value of 0 would otherwise shift by a negative amount.
void RequirePermission(ZDL_Permission p) {
    switch (p) {
        case ZDL_Permission_Print:
        case ZDL_Permission_Modify:
        case ZDL_Permission_Extract:
        case ZDL_Permission_Annotate:
        case ZDL_Permission_FillForms:
        case ZDL_Permission_ExtractAccessibility:
        case ZDL_Permission_Assemble:
        case ZDL_Permission_PrintHighQuality:
            return;
    }
    throw Error("Unknown permission " + std::to_string(int(p)));
}

}  // namespace

std::string Password::For(int revision) const {
    // Raw bytes are only cut to what the revision can use: 40 bytes become the first 32 at
    // revision 3 and stay whole at revision 6. Text goes through PasswordBytes instead, which can
    // refuse it.
    if (!text) return bytes.Bytes().substr(0, revision >= 5 ? 127 : 32);
    return PasswordBytes(bytes.Bytes(), revision);
}

// Settings, name and passwords are copied. The link to the document, the access gained and the
// password last given are left at their defaults, so a clone is not authorized by what opened the
// original.
SecurityHandler::SecurityHandler(const SecurityHandler& other)
    : m_settings(other.m_settings),
      m_name(other.m_name),
      m_user(other.m_user),
      m_owner(other.m_owner),
      m_user_known(other.m_user_known),
      m_owner_known(other.m_owner_known) {}

std::shared_ptr<SecurityHandler> SecurityHandler::Create(ZDL_CryptType type) {
    std::shared_ptr<SecurityHandler> handler(new SecurityHandler());
    handler->m_settings = SettingsOf(type);
    return handler;
}

std::shared_ptr<SecurityHandler> SecurityHandler::FromEncCode(const std::string& name, int key_bits, int version) {
    if (name != "Standard") throw Error("Unknown security handler \"" + name + "\"");
    if (version == 1 && key_bits == 40) return Create(ZDL_CryptType_RC4_40);
    // Version 4 with 128 bits always means AES here. RC4 at version 4 is reached only by
    // SetRevision(4) on a 128-bit RC4 handler.
    if (version == 4 && key_bits == 128) return Create(ZDL_CryptType_AES_128);
    if (version == 5 && key_bits == 256) return Create(ZDL_CryptType_AES_256);
    // Version 2 takes whole bytes of key only: 64 bits are accepted, 60 are refused. The RC4_128
    // settings serve as the base and only the key length is replaced.
    if (version == 2 && key_bits >= 40 && key_bits <= 128 && key_bits % 8 == 0) {
        auto handler = Create(ZDL_CryptType_RC4_128);
        handler->m_settings.key_bits = key_bits;
        return handler;
    }
    throw Error("No standard encryption has V " + std::to_string(version) + " with a key of " +
                std::to_string(key_bits) + " bits");
}

std::shared_ptr<SecurityHandler> SecurityHandler::OfFile(const std::shared_ptr<Document>& document) {
    engine::PdfFile& file = document->File();
    const engine::FileSecurity security = file.Security();
    if (security.filter != "Standard") throw Error("Unknown security handler \"" + security.filter + "\"");
    std::shared_ptr<SecurityHandler> handler(new SecurityHandler());
    StandardSettings& s = handler->m_settings;
    s.version = security.version;
    s.revision = security.revision;
    s.key_bits = security.key_bits;
    s.permissions = security.permissions;
    s.encrypt_metadata = security.encrypt_metadata;
    const bool aes = security.method.find("AES") != std::string::npos;
    // The key length matters only once the method names AES: a 256-bit key then gives AES256 and a
    // 128-bit key AES128. A method without "AES" in it is taken as RC4 whatever the length.
    s.cipher = !aes ? Cipher::RC4 : security.key_bits > 128 ? Cipher::AES256 : Cipher::AES128;
    handler->m_access = file.Access();
    // What opened the file is known; up to revision 4 the master password also tells the user password.
    const Password opening{Secret(security.opening_password), false};
    // The flags tell an unknown password from an empty one, which the stored bytes alone cannot
    // do.
    handler->m_user_known = handler->m_owner_known = false;
    if (handler->m_access == PasswordAccess::Owner) {
        handler->m_owner = opening;
        handler->m_owner_known = true;
        const std::string user = UserPasswordFromOwner(s, opening.bytes.Bytes(), security.owner_entry);
        // An empty result can mean that the user password is empty or that it could not be
        // recovered. The file decides: if it opens with "", the empty password is the real one;
        // otherwise it stays unknown, and Encryption refuses to work until one is supplied.
        if (!user.empty() || file.AccessOf("") != PasswordAccess::None) {
            handler->m_user = Password{Secret(user), false};
            handler->m_user_known = true;
        }
    } else if (handler->m_access == PasswordAccess::User) {
        handler->m_user = opening;
        handler->m_user_known = true;
    }
    handler->m_modified = false;
    handler->m_of_file = true;
    handler->m_document = document;
    return handler;
}

std::shared_ptr<SecurityHandler> SecurityHandler::Clone() const {
    // The copy constructor takes no lock itself, so the source must be locked while its fields are
    // read.
    std::lock_guard lock(m_mutex);
    return std::shared_ptr<SecurityHandler>(new SecurityHandler(*this));
}

bool SecurityHandler::Permission(ZDL_Permission p) const {
    RequirePermission(p);
    std::lock_guard lock(m_mutex);
    // Permission values are bit positions counted from 1: a value of 3 reads the bit worth 4. The
    // conversion to unsigned keeps the shift of a negative mask well defined.
    return (uint32_t(m_settings.permissions) >> (int(p) - 1)) & 1;
}

void SecurityHandler::SetPermission(ZDL_Permission p, bool granted) {
    RequirePermission(p);
    std::lock_guard lock(m_mutex);
    RequireOwnerRights();
    const uint32_t bit = 1u << (int(p) - 1);
    // Taking away the permission at position 3 clears the bit worth 4, which turns -4 into -8;
    // granting it again restores -4.
    m_settings.permissions =
        int32_t(granted ? uint32_t(m_settings.permissions) | bit : uint32_t(m_settings.permissions) & ~bit);
    Touch();
}

int SecurityHandler::KeyBits() const {
    std::lock_guard lock(m_mutex);
    return m_settings.key_bits;
}

int SecurityHandler::Version() const {
    std::lock_guard lock(m_mutex);
    return m_settings.version;
}

int SecurityHandler::Revision() const {
    std::lock_guard lock(m_mutex);
    return m_settings.revision;
}

void SecurityHandler::SetRevision(int revision) {
    std::lock_guard lock(m_mutex);
    RequireOwnerRights();
    StandardSettings& s = m_settings;
    int version = 0;
    // The version follows from cipher, key length and revision. RC4 with 40 bits gives version 1
    // at revision 2 and version 2 at revision 3; longer RC4 keys need revision 3, or 4 at exactly
    // 128 bits. AES keeps its version and allows only revision 4 or 6, depending on the key size.
    if (s.cipher == Cipher::RC4 && s.key_bits == 40 && (revision == 2 || revision == 3)) {
        version = revision == 2 ? 1 : 2;
    } else if (s.cipher == Cipher::RC4 && s.key_bits > 40 && revision == 3) {
        version = 2;
    } else if (s.cipher == Cipher::RC4 && s.key_bits == 128 && revision == 4) {
        version = 4;
    } else if ((s.cipher == Cipher::AES128 && revision == 4) || (s.cipher == Cipher::AES256 && revision == 6)) {
        version = s.version;
    } else {
        throw Error("This encryption cannot have revision " + std::to_string(revision));
    }
    // Together with the check in SetEncryptMetadata this keeps clear metadata from being combined
    // with a revision below 4. It runs before the assignments, so a refusal leaves the settings as
    // they were.
    if (revision < 4 && !s.encrypt_metadata) throw Error("Metadata left in clear needs revision 4 or later");
    s.version = version;
    s.revision = revision;
    Touch();
}

void SecurityHandler::SetEncryptMetadata(bool encrypt) {
    std::lock_guard lock(m_mutex);
    RequireOwnerRights();
    if (!encrypt && m_settings.revision < 4) throw Error("Metadata left in clear needs revision 4 or later");
    m_settings.encrypt_metadata = encrypt;
    Touch();
}

bool SecurityHandler::IsModified() const {
    std::lock_guard lock(m_mutex);
    return m_modified;
}

void SecurityHandler::SetModified(bool modified) {
    std::lock_guard lock(m_mutex);
    // Only setting the flag needs owner rights. Clearing it is open to any caller and sends
    // password questions back to the file.
    if (modified) RequireOwnerRights();
    m_modified = modified;
}

bool SecurityHandler::UserPasswordRequired() const {
    std::lock_guard lock(m_mutex);
    if (m_of_file && !m_modified) {
        // The file is asked because its user password may be unknown here. If the document no
        // longer exists, the stored password answers instead.
        if (auto document = m_document.lock()) return document->File().AccessOf("") == PasswordAccess::None;
    }
    return !m_user.bytes.Empty();
}

bool SecurityHandler::MasterPasswordRequired() const {
    std::lock_guard lock(m_mutex);
    if (m_of_file && !m_modified) {
        // An empty password that grants owner access means that no master password is needed. User
        // access alone still leaves one to be asked for.
        if (auto document = m_document.lock()) return document->File().AccessOf("") != PasswordAccess::Owner;
    }
    return !m_owner.bytes.Empty();
}

Cipher SecurityHandler::CipherKind() const {
    std::lock_guard lock(m_mutex);
    return m_settings.cipher;
}

bool SecurityHandler::EncryptsMetadata() const {
    std::lock_guard lock(m_mutex);
    return m_settings.encrypt_metadata;
}

bool SecurityHandler::Authorize(ZDL_Permission p) const {
    RequirePermission(p);
    std::lock_guard lock(m_mutex);
    // Owner access overrides the permission bits, and without any access the answer is no.
    // Permission, in contrast, reports the bit regardless of who opened the file.
    if (m_access == PasswordAccess::Owner) return true;
    return m_access == PasswordAccess::User && ((uint32_t(m_settings.permissions) >> (int(p) - 1)) & 1);
}

void SecurityHandler::AuthorizeFailed() {
    std::lock_guard lock(m_mutex);
    m_given = Password();
    m_access = PasswordAccess::None;
}

bool SecurityHandler::RetryAuthorization(ZDL_Permission p) {
    RequirePermission(p);
    Password given;
    {
        std::lock_guard lock(m_mutex);
        // The password is copied in a scope of its own, so that the lock is released before
        // InitPassword and Authorize take it themselves.
        given = m_given;
    }
    try {
        InitPassword(given);
    } catch (const Error&) {
        // A password that no longer fits authorizes nothing.
        AuthorizeFailed();
    }
    return Authorize(p);
}

void SecurityHandler::ChangeUserPassword(Password password) {
    std::lock_guard lock(m_mutex);
    RequireOwnerRights();
    password.For(m_settings.revision);  // a text that the revision cannot carry is refused now
    m_user = std::move(password);
    m_user_known = true;
    Touch();
}

void SecurityHandler::ChangeMasterPassword(Password password) {
    std::lock_guard lock(m_mutex);
    RequireOwnerRights();
    // The result is dropped; the call is there to throw before the old password is replaced.
    password.For(m_settings.revision);
    m_owner = std::move(password);
    m_owner_known = true;
    Touch();
}

void SecurityHandler::InitPassword(Password password) {
    std::lock_guard lock(m_mutex);
    const std::string bytes = password.For(m_settings.revision);
    PasswordAccess access = PasswordAccess::None;
    auto document = m_document.lock();
    // An unmodified file judges the password itself, and Authenticate then applies it to the file
    // too. In the other case it is compared with the stored passwords, both sides prepared for the
    // current revision. The master password is compared first, so if the two are equal the caller
    // gets owner access.
    if (m_of_file && !m_modified && document) {
        access = document->File().AccessOf(bytes);
        if (access != PasswordAccess::None) document->File().Authenticate(bytes);
    } else if (m_owner_known && bytes == m_owner.For(m_settings.revision)) {
        access = PasswordAccess::Owner;
    } else if (m_user_known && bytes == m_user.For(m_settings.revision)) {
        access = PasswordAccess::User;
    }
    // Nothing in the handler has changed yet, so a wrong password leaves the earlier access in
    // place. RetryAuthorization withdraws that access itself when it catches this error.
    if (access == PasswordAccess::None) throw Error("The password is wrong");
    // A password learned this way is kept, because Encryption needs both of them to write the
    // document again.
    if (access == PasswordAccess::Owner && !m_owner_known) {
        m_owner = password;
        m_owner_known = true;
    }
    if (access == PasswordAccess::User && !m_user_known) {
        m_user = password;
        m_user_known = true;
    }
    m_access = access;
    // The move comes last because the copies above still need the password.
    m_given = std::move(password);
}

std::string SecurityHandler::UserPassword() const {
    std::lock_guard lock(m_mutex);
    // The bytes are returned as they were given, not as prepared for the revision. An unknown
    // password gives an empty string, just as an empty one does.
    return m_user_known ? m_user.bytes.Bytes() : std::string();
}

std::string SecurityHandler::MasterPassword() const {
    std::lock_guard lock(m_mutex);
    return m_owner_known ? m_owner.bytes.Bytes() : std::string();
}

std::shared_ptr<Document> SecurityHandler::Owner() const {
    std::lock_guard lock(m_mutex);
    // The handler does not keep its document alive, so this is null once the document is gone.
    return m_document.lock();
}

void SecurityHandler::AttachTo(const std::shared_ptr<Document>& document) {
    std::lock_guard lock(m_mutex);
    m_document = document;
    // The mark makes Replaces() true. It also makes a handler that was read from a file use its
    // stored passwords from now on.
    m_modified = true;
}

void SecurityHandler::RequireOwnerRights() const {
    // The restriction applies only to handlers read from a file; the others can be changed freely.
    if (m_of_file && m_access != PasswordAccess::Owner) {
        throw Error("Changing the security of this document needs its master password");
    }
}

StandardEncryption SecurityHandler::Encryption(const std::string& first_id) const {
    std::lock_guard lock(m_mutex);
    if (!m_user_known) throw Error("The file's user password is unknown: give it, or set a new one");
    if (!m_owner_known) throw Error("The file's master password is unknown: give it, or set a new one");
    // Both passwords are prepared here for the revision in force now, so a revision changed after
    // they were set is taken into account.
    const int r = m_settings.revision;
    return StandardEncryption(m_settings, m_user.For(r), m_owner.For(r), first_id);
}

bool SecurityHandler::Replaces() const {
    std::lock_guard lock(m_mutex);
    return m_modified;
}

engine::FileEncryption SecurityHandler::Begin(const std::string& first_id) const {
    // Encryption() takes the lock itself, so it is called before this method locks.
    auto encryption = std::make_shared<StandardEncryption>(Encryption(first_id));
    engine::FileEncryption file;
    file.dictionary = encryption->Dictionary();
    // The callback shares ownership of the encryption and so works on after the handler has
    // changed or gone. It is noexcept, so a failure is caught and reported as false.
    file.encrypt = [encryption](int number, int generation, std::string_view data, std::string& out) noexcept {
        try {
            out = encryption->Encrypt(number, generation, data);
            return true;
        } catch (...) {
            return false;
        }
    };
    std::lock_guard lock(m_mutex);
    file.encrypt_metadata = m_settings.encrypt_metadata;
    const int r = m_settings.revision;
    const std::string owner = m_owner.For(r);
    // An empty master password is the user's.
    file.password = !owner.empty() ? owner : m_user.For(r);
    file.key = encryption->Key();
    return file;
}

}  // namespace corvan::security
