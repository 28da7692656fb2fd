// The flat interface of security handlers and their passwords.
#include "corvan/pdfdoc.h"
#include "corvan/security.h"
#include "objects/obj.hpp"
#include "runtime/custom_handlers.hpp"
#include "runtime/strings.hpp"
#include "security/certificate.hpp"
#include "security/encrypt_dictionary.hpp"
#include "security/security_handler.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::ObjKind;
using corvan::engine::Value;
using corvan::security::Password;
using corvan::security::SecurityHandler;

namespace {

ZDL_SecurityHandler New(std::shared_ptr<SecurityHandler> handler) {
    return corvan::Register<ZDL_SecurityHandler>(std::move(handler));
}

Password TextPassword(ZDL_UString password) {
    return {corvan::security::Secret(corvan::TextOf(password, "password")), true};
}

Password BytePassword(ZDL_Bytes bytes) {
    if (bytes.items == nullptr && bytes.count != 0) throw corvan::Error("The password buffer is null");
    return {corvan::security::Secret(std::string(reinterpret_cast<const char*>(bytes.items), bytes.count)), false};
}

Password CountedPassword(const char* password, uint64_t length) {
    const std::string text = corvan::CStringOf(password, "password");
    // Reading past the text would hand out whatever lies behind it.
    if (length > text.size()) throw corvan::Error("The password length is beyond the password");
    corvan::security::Secret secret(text.substr(0, size_t(length)));
    return {secret, false};
}

/// A handle that is alive now, or 0.
uint64_t LiveOrZero(uint64_t handle) {
    if (handle == 0) return 0;
    try {
        corvan::HandleTable::Instance().Find(handle, corvan::ClassOf<ZDL_SecurityHandler>());
        return handle;
    } catch (const corvan::Error&) {
        return 0;
    }
}

/// Ends the document's former handler when another takes its place.
void Replace(corvan::Document& document, uint64_t handler) {
    const uint64_t old = LiveOrZero(document.SecurityHandle());
    if (old != 0 && old != handler) corvan::Unregister(reinterpret_cast<ZDL_SecurityHandler>(uintptr_t(old)));
    document.SetSecurityHandle(handler);
}

void RequireMasterRights(corvan::Document& document) {
    auto& file = document.File();
    if (file.IsEncrypted() && file.Access() != corvan::engine::PasswordAccess::Owner) {
        throw corvan::Error("Changing the security of this document needs its master password");
    }
}

void Install(ZDL_PDFDoc doc, ZDL_SecurityHandler sh, const std::shared_ptr<SecurityHandler>& handler) {
    const auto document = Resolve(doc);
    RequireMasterRights(*document);
    if (auto owner = handler->Owner(); owner && owner != document) {
        throw corvan::Error("The security handler belongs to another document");
    }
    handler->AttachTo(document);
    corvan::SetOwner(sh, doc);
    Replace(*document, corvan::HandleValue(sh));
    document->File().SetSaveSecurity(handler, true);
}

}  // namespace

ZDL_Exception ZDL_SecurityHandlerCreate(ZDL_CryptType crypt_type, ZDL_SecurityHandler* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = New(SecurityHandler::Create(crypt_type));
    });
}

ZDL_Exception ZDL_SecurityHandlerCreateFromEncCode(const char* name, int32_t key_len, int32_t enc_code,
                                                   ZDL_SecurityHandler* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = New(SecurityHandler::FromEncCode(corvan::CStringOf(name, "name"), key_len, enc_code));
    });
}

ZDL_Exception ZDL_ZandrelCustomSecurityHandlerCreate(uint32_t custom_id, ZDL_SecurityHandler* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        auto handler = SecurityHandler::Create(ZDL_CryptType_AES_256);
        const std::string password = corvan::custom_handlers::PasswordOf(custom_id);
        handler->ChangeUserPassword({corvan::security::Secret(password), false});
        handler->ChangeMasterPassword({corvan::security::Secret(password), false});
        out = New(std::move(handler));
    });
}

ZDL_Exception ZDL_CorvanAddZandrelCustomHandler(uint32_t custom_id) {
    return Guard([&] { corvan::custom_handlers::Add(custom_id); });
}

ZDL_Exception ZDL_SecurityHandlerCreateDefault(ZDL_SecurityHandler* result) {
    return ZDL_SecurityHandlerCreate(ZDL_CryptType_AES_256, result);
}

ZDL_Exception ZDL_SecurityHandlerClone(ZDL_SecurityHandler sh, ZDL_SecurityHandler* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = New(Resolve(sh)->Clone());
    });
}

ZDL_Exception ZDL_SecurityHandlerDestroy(ZDL_SecurityHandler auto_dealloc_obj) {
    return Guard([&] {
        if (Resolve(auto_dealloc_obj)->Owner()) throw corvan::Error("The security handler belongs to a document");
        corvan::Unregister(auto_dealloc_obj);
    });
}

ZDL_Exception ZDL_SecurityHandlerGetPermission(ZDL_SecurityHandler sh, ZDL_Permission p, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(sh)->Permission(p); });
}

ZDL_Exception ZDL_SecurityHandlerSetPermission(ZDL_SecurityHandler sh, ZDL_Permission perm, bool value) {
    return Guard([&] { Resolve(sh)->SetPermission(perm, value); });
}

ZDL_Exception ZDL_SecurityHandlerGetKeyLength(ZDL_SecurityHandler sh, int32_t* result) {
    return Guard([&] { Out(result, "result") = Resolve(sh)->KeyBits(); });
}

ZDL_Exception ZDL_SecurityHandlerGetEncryptionAlgorithmID(ZDL_SecurityHandler sh, int32_t* result) {
    return Guard([&] { Out(result, "result") = Resolve(sh)->Version(); });
}

ZDL_Exception ZDL_SecurityHandlerGetHandlerDocName(ZDL_SecurityHandler sh, const char** result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        Resolve(sh);
        out = "Standard";
    });
}

ZDL_Exception ZDL_SecurityHandlerIsModified(ZDL_SecurityHandler sh, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(sh)->IsModified(); });
}

ZDL_Exception ZDL_SecurityHandlerSetModified(ZDL_SecurityHandler sh, bool is_modified) {
    return Guard([&] { Resolve(sh)->SetModified(is_modified); });
}

ZDL_Exception ZDL_SecurityHandlerGetRevisionNumber(ZDL_SecurityHandler sh, int32_t* result) {
    return Guard([&] { Out(result, "result") = Resolve(sh)->Revision(); });
}

ZDL_Exception ZDL_SecurityHandlerChangeRevisionNumber(ZDL_SecurityHandler sh, int32_t rev_num) {
    return Guard([&] { Resolve(sh)->SetRevision(rev_num); });
}

ZDL_Exception ZDL_SecurityHandlerSetEncryptMetadata(ZDL_SecurityHandler sh, bool encrypt_metadata) {
    return Guard([&] { Resolve(sh)->SetEncryptMetadata(encrypt_metadata); });
}

ZDL_Exception ZDL_SecurityHandlerIsUserPasswordRequired(ZDL_SecurityHandler sh, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(sh)->UserPasswordRequired(); });
}

ZDL_Exception ZDL_SecurityHandlerIsMasterPasswordRequired(ZDL_SecurityHandler sh, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(sh)->MasterPasswordRequired(); });
}

ZDL_Exception ZDL_SecurityHandlerIsAES(ZDL_SecurityHandler sh, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(sh)->CipherKind() != corvan::security::Cipher::RC4; });
}

ZDL_Exception ZDL_SecurityHandlerIsAESObj(ZDL_SecurityHandler sh, ZDL_Obj stream, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto handler = Resolve(sh);
        const auto node = Resolve(stream);
        bool is_stream = false, metadata = false, identity = false;
        node->Visit([&](corvan::engine::ObjCursor& cursor) {
            is_stream = cursor.Kind() == corvan::engine::ObjKind::Stream;
            const std::string text = cursor.PdfText();
            metadata =
                text.find("/Type/Metadata") != std::string::npos || text.find("/Type /Metadata") != std::string::npos;
            identity = text.find("/Crypt") != std::string::npos && text.find("/Identity") != std::string::npos;
        });
        if (!is_stream) throw corvan::Error("The object is not a stream");
        const bool clear = identity || (metadata && !handler->EncryptsMetadata());
        out = !clear && handler->CipherKind() != corvan::security::Cipher::RC4;
    });
}

ZDL_Exception ZDL_SecurityHandlerIsRC4(ZDL_SecurityHandler sh, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(sh)->CipherKind() == corvan::security::Cipher::RC4; });
}

ZDL_Exception ZDL_SecurityHandlerAuthorize(ZDL_SecurityHandler sh, ZDL_Permission p, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(sh)->Authorize(p); });
}

ZDL_Exception ZDL_SecurityHandlerAuthorizeFailed(ZDL_SecurityHandler sh) {
    return Guard([&] { Resolve(sh)->AuthorizeFailed(); });
}

ZDL_Exception ZDL_SecurityHandlerGetAuthorizationData(ZDL_SecurityHandler sh, ZDL_Permission req_opr, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(sh)->RetryAuthorization(req_opr); });
}

ZDL_Exception ZDL_SecurityHandlerEditSecurityData(ZDL_SecurityHandler sh, ZDL_PDFDoc doc, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        auto copy = Resolve(sh)->Clone();
        Resolve(doc);
        const ZDL_SecurityHandler handle = New(copy);
        try {
            Install(doc, handle, copy);
        } catch (...) {
            corvan::Unregister(handle);
            throw;
        }
        out = true;
    });
}

ZDL_Exception ZDL_SecurityHandlerFillEncryptDict(ZDL_SecurityHandler sh, ZDL_PDFDoc doc, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto handler = Resolve(sh);
        const auto document = Resolve(doc);
        auto& file = document->File();
        const std::string first_id = corvan::security::FirstIdOf(file);
        const auto encryption = handler->Encryption(first_id);
        const int number = file.CreateObject(Value{ObjKind::Dict});
        corvan::security::FillDictionary(file, number, encryption);
        out = corvan::ObjNode::HandleOf(*document, number);
    });
}

ZDL_Exception ZDL_SecurityHandlerChangeUserPasswordUString(ZDL_SecurityHandler sh, ZDL_UString password) {
    return Guard([&] { Resolve(sh)->ChangeUserPassword(TextPassword(password)); });
}

ZDL_Exception ZDL_SecurityHandlerChangeUserPasswordBuffer(ZDL_SecurityHandler sh, ZDL_Bytes password_buf) {
    return Guard([&] { Resolve(sh)->ChangeUserPassword(BytePassword(password_buf)); });
}

ZDL_Exception ZDL_SecurityHandlerChangeUserPasswordNonAscii(ZDL_SecurityHandler sh, const char* password,
                                                            uint64_t pwd_length) {
    return Guard([&] { Resolve(sh)->ChangeUserPassword(CountedPassword(password, pwd_length)); });
}

ZDL_Exception ZDL_SecurityHandlerChangeMasterPasswordUString(ZDL_SecurityHandler sh, ZDL_UString password) {
    return Guard([&] { Resolve(sh)->ChangeMasterPassword(TextPassword(password)); });
}

ZDL_Exception ZDL_SecurityHandlerChangeMasterPasswordBuffer(ZDL_SecurityHandler sh, ZDL_Bytes password_buf) {
    return Guard([&] { Resolve(sh)->ChangeMasterPassword(BytePassword(password_buf)); });
}

ZDL_Exception ZDL_SecurityHandlerChangeMasterPasswordNonAscii(ZDL_SecurityHandler sh, const char* password,
                                                              uint64_t pwd_length) {
    return Guard([&] { Resolve(sh)->ChangeMasterPassword(CountedPassword(password, pwd_length)); });
}

ZDL_Exception ZDL_SecurityHandlerInitPasswordUString(ZDL_SecurityHandler sh, ZDL_UString password) {
    return Guard([&] { Resolve(sh)->InitPassword(TextPassword(password)); });
}

ZDL_Exception ZDL_SecurityHandlerInitPasswordBuffer(ZDL_SecurityHandler sh, ZDL_Bytes password_buf) {
    return Guard([&] { Resolve(sh)->InitPassword(BytePassword(password_buf)); });
}

ZDL_Exception ZDL_SecurityHandlerInitPassword(ZDL_SecurityHandler sh, const char* password) {
    return Guard([&] {
        Resolve(sh)->InitPassword({corvan::security::Secret(corvan::CStringOf(password, "password")), true});
    });
}

ZDL_Exception ZDL_SecurityHandlerInitPasswordNonAscii(ZDL_SecurityHandler sh, const char* password,
                                                      uint64_t pwd_length) {
    return Guard([&] { Resolve(sh)->InitPassword(CountedPassword(password, pwd_length)); });
}

ZDL_Exception ZDL_SecurityHandlerGetUserPasswordSize(ZDL_SecurityHandler sh, uint32_t* result) {
    return Guard([&] { Out(result, "result") = uint32_t(Resolve(sh)->UserPassword().size()); });
}

ZDL_Exception ZDL_SecurityHandlerGetUserPassword(ZDL_SecurityHandler sh, const char** result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::LendText(Resolve(sh)->UserPassword());
    });
}

ZDL_Exception ZDL_SecurityHandlerGetMasterPasswordSize(ZDL_SecurityHandler sh, uint32_t* result) {
    return Guard([&] { Out(result, "result") = uint32_t(Resolve(sh)->MasterPassword().size()); });
}

ZDL_Exception ZDL_SecurityHandlerGetMasterPassword(ZDL_SecurityHandler sh, const char** result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::LendText(Resolve(sh)->MasterPassword());
    });
}

ZDL_Exception ZDL_PDFDocGetSecurityHandler(ZDL_PDFDoc doc, ZDL_SecurityHandler* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        if (const uint64_t held = LiveOrZero(document->SecurityHandle())) {
            out = reinterpret_cast<ZDL_SecurityHandler>(uintptr_t(held));
            return;
        }
        out = nullptr;
        const bool removed =
            dynamic_cast<const corvan::security::NoEncryption*>(document->File().GetSaveSecurity().get()) != nullptr;
        if (removed || !document->File().IsEncrypted()) return;
        auto handler = SecurityHandler::OfFile(document);
        out = corvan::Register<ZDL_SecurityHandler>(handler, doc);
        document->SetSecurityHandle(corvan::HandleValue(out));
        // Left as it is, the handler keeps the file's own encryption; once changed, saves write its settings.
        document->File().SetSaveSecurity(handler, false);
    });
}

ZDL_Exception ZDL_PDFDocSetSecurityHandler(ZDL_PDFDoc doc, ZDL_SecurityHandler no_own_handler) {
    return Guard([&] { Install(doc, no_own_handler, Resolve(no_own_handler)); });
}

ZDL_Exception ZDL_PDFDocRemoveSecurity(ZDL_PDFDoc doc) {
    return Guard([&] {
        const auto document = Resolve(doc);
        RequireMasterRights(*document);
        Replace(*document, 0);
        document->File().SetSaveSecurity(std::make_shared<corvan::security::NoEncryption>(), true);
    });
}

ZDL_Exception ZDL_SDFDocInitSecurityHandler(ZDL_SDFDoc doc, void* custom_data, bool* result) {
    return ZDL_PDFDocInitSecurityHandler(doc, custom_data, result);
}

ZDL_Exception ZDL_SDFDocGetSecurityHandler(ZDL_SDFDoc doc, ZDL_SecurityHandler* result) {
    return ZDL_PDFDocGetSecurityHandler(doc, result);
}

ZDL_Exception ZDL_SDFDocSetSecurityHandler(ZDL_SDFDoc doc, ZDL_SecurityHandler no_own_handler) {
    return ZDL_PDFDocSetSecurityHandler(doc, no_own_handler);
}

ZDL_Exception ZDL_SDFDocRemoveSecurity(ZDL_SDFDoc doc) {
    return ZDL_PDFDocRemoveSecurity(doc);
}
