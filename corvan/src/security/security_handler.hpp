// A security handler: the settings and passwords of a document's standard encryption, and what they grant.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "corvan/security.h"
#include "engine/pdf_file.hpp"
#include "open_document/document.hpp"
#include "runtime/handles.hpp"
#include "security/openssl.hpp"
#include "security/standard_encryption.hpp"

namespace corvan::security {

/// A password as the caller gave it: text is converted for the revision when it is used, bytes are not.
struct Password {
    Secret bytes;
    bool text = true;
    std::string For(int revision) const;
};

class SecurityHandler : public engine::SaveSecurity {
public:
    static std::shared_ptr<SecurityHandler> Create(ZDL_CryptType type);
    static std::shared_ptr<SecurityHandler> FromEncCode(const std::string& name, int key_bits, int version);
    /// The handler that describes the encryption of `document`'s file, opened with what opened the file.
    static std::shared_ptr<SecurityHandler> OfFile(const std::shared_ptr<Document>& document);
    /// A copy of the settings and passwords that belongs to no document.
    std::shared_ptr<SecurityHandler> Clone() const;

    bool Permission(ZDL_Permission p) const;
    void SetPermission(ZDL_Permission p, bool granted);
    int KeyBits() const;
    int Version() const;
    int Revision() const;
    void SetRevision(int revision);
    void SetEncryptMetadata(bool encrypt);
    bool IsModified() const;
    void SetModified(bool modified);
    bool UserPasswordRequired() const;
    bool MasterPasswordRequired() const;
    Cipher CipherKind() const;
    bool EncryptsMetadata() const;

    bool Authorize(ZDL_Permission p) const;
    void AuthorizeFailed();
    bool RetryAuthorization(ZDL_Permission p);

    void ChangeUserPassword(Password password);
    void ChangeMasterPassword(Password password);
    /// Gives a password; a wrong one is an error and changes nothing.
    void InitPassword(Password password);
    /// The passwords as the caller set or gave them, empty when unknown.
    std::string UserPassword() const;
    std::string MasterPassword() const;

    /// The document that owns the handler, if it is alive.
    std::shared_ptr<Document> Owner() const;
    void AttachTo(const std::shared_ptr<Document>& document);

    /// The encryption dictionary's entries for a file whose first identifier is `first_id`.
    StandardEncryption Encryption(const std::string& first_id) const;

    bool Replaces() const override;
    engine::FileEncryption Begin(const std::string& first_id) const override;

private:
    SecurityHandler() = default;
    SecurityHandler(const SecurityHandler& other);
    /// Throws unless the handler may change: the master password must have opened a document's file.
    void RequireOwnerRights() const;
    void Touch() { m_modified = true; }

    mutable std::mutex m_mutex;
    StandardSettings m_settings;
    std::string m_name = "Standard";
    Password m_user, m_owner;
    bool m_user_known = true, m_owner_known = true;
    Password m_given;
    engine::PasswordAccess m_access = engine::PasswordAccess::Owner;
    bool m_modified = true;
    bool m_of_file = false;
    std::weak_ptr<Document> m_document;
};

using engine::NoEncryption;

}  // namespace corvan::security

namespace corvan {
template <>
struct HandleObject<ZDL_SecurityHandler> {
    using type = security::SecurityHandler;
};
}  // namespace corvan
