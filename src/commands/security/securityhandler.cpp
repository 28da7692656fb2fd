#include <string>

#include "commands/families.h"
#include "core/commandkinds.h"
#include "core/librarycommand.h"
#include "corvan/pdfdoc.h"
#include "corvan/security.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

ZDL_SecurityHandler HandlerArgument(const WorkerDictionary& data) {
    return reinterpret_cast<ZDL_SecurityHandler>(uintptr_t(RequireHandle(data, "sh")));
}

/// A password read back: exactly as many bytes as the library counts.
template <ZDL_Exception (*Size)(ZDL_SecurityHandler, uint32_t*),
          ZDL_Exception (*Bytes)(ZDL_SecurityHandler, const char**)>
void ReplyPassword(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const ZDL_SecurityHandler handler = HandlerArgument(data);
    uint32_t size = 0;
    ThrowOnError(Size(handler, &size));
    const char* bytes = nullptr;
    ThrowOnError(Bytes(handler, &bytes));
    worker.PostReply(WorkerVar(std::string(bytes ? bytes : "", bytes ? size : 0)), callbackId);
}

/// Opens a document with the empty password; no custom data crosses from JavaScript.
void InitSecurityHandler(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto doc = reinterpret_cast<ZDL_PDFDoc>(uintptr_t(RequireHandle(data, "doc")));
    bool readable = false;
    ThrowOnError(ZDL_PDFDocInitSecurityHandler(doc, nullptr, &readable));
    worker.PostReply(WorkerVar(readable), callbackId);
}

}  // namespace

void RegisterHandWrittenCommands_Security(PDFWorkerInstance& worker) {
    /// The user password, as many bytes as the handler counts.
    /// Keys: `sh`: SecurityHandler handle. Reply: string.
    worker.RegisterLibraryCommand(
        "SecurityHandler.getUserPassword",
        ReplyPassword<ZDL_SecurityHandlerGetUserPasswordSize, ZDL_SecurityHandlerGetUserPassword>);
    /// The owner password, as many bytes as the handler counts.
    /// Keys: `sh`: SecurityHandler handle. Reply: string.
    worker.RegisterLibraryCommand(
        "SecurityHandler.getMasterPassword",
        ReplyPassword<ZDL_SecurityHandlerGetMasterPasswordSize, ZDL_SecurityHandlerGetMasterPassword>);
    /// Opens the document's encryption with the empty password.
    /// Keys: `doc`: PDFDoc handle. Reply: boolean, whether the document can now be read.
    worker.RegisterLibraryCommand("PDFDoc.initSecurityHandler", InitSecurityHandler);
    /// Opens the document's encryption with the empty password.
    /// Keys: `doc`: SDFDoc handle. Reply: boolean, whether the document can now be read.
    worker.RegisterLibraryCommand("SDFDoc.initSecurityHandler", InitSecurityHandler);
}

void RegisterSharedCommandGroup_SecurityHandler(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("securityHandlerCreate", ZDL_SecurityHandlerCreate, {"crypt_type"});
    group.Add("securityHandlerCreateFromEncCode", ZDL_SecurityHandlerCreateFromEncCode,
              {"name", "key_len", "enc_code"});
    group.Add("securityHandlerCreateDefault", ZDL_SecurityHandlerCreateDefault);
    group.Add("zandrelCustomSecurityHandlerCreate", ZDL_ZandrelCustomSecurityHandlerCreate, {"custom_id"});
    group.Add("corvanAddZandrelCustomHandler", ZDL_CorvanAddZandrelCustomHandler, {"custom_id"});
    group.Add("SecurityHandler.clone", ZDL_SecurityHandlerClone, {"sh"});
    group.Add("SecurityHandler.destroy", ZDL_SecurityHandlerDestroy, {"auto_dealloc_obj"});
    group.Add("SecurityHandler.getPermission", ZDL_SecurityHandlerGetPermission, {"sh", "p"});
    group.Add("SecurityHandler.setPermission", ZDL_SecurityHandlerSetPermission, {"sh", "perm", "value"});
    group.Add("SecurityHandler.getKeyLength", ZDL_SecurityHandlerGetKeyLength, {"sh"});
    group.Add("SecurityHandler.getEncryptionAlgorithmID", ZDL_SecurityHandlerGetEncryptionAlgorithmID, {"sh"});
    group.Add("SecurityHandler.getHandlerDocName", ZDL_SecurityHandlerGetHandlerDocName, {"sh"});
    group.Add("SecurityHandler.isModified", ZDL_SecurityHandlerIsModified, {"sh"});
    group.Add("SecurityHandler.setModified", ZDL_SecurityHandlerSetModified, {"sh", "is_modified"});
    group.Add("SecurityHandler.getRevisionNumber", ZDL_SecurityHandlerGetRevisionNumber, {"sh"});
    group.Add("SecurityHandler.changeRevisionNumber", ZDL_SecurityHandlerChangeRevisionNumber, {"sh", "rev_num"});
    group.Add("SecurityHandler.setEncryptMetadata", ZDL_SecurityHandlerSetEncryptMetadata, {"sh", "encrypt_metadata"});
    group.Add("SecurityHandler.isUserPasswordRequired", ZDL_SecurityHandlerIsUserPasswordRequired, {"sh"});
    group.Add("SecurityHandler.isMasterPasswordRequired", ZDL_SecurityHandlerIsMasterPasswordRequired, {"sh"});
    group.Add("SecurityHandler.isAES", ZDL_SecurityHandlerIsAES, {"sh"});
    group.Add("SecurityHandler.isAESObj", ZDL_SecurityHandlerIsAESObj, {"sh", "stream"});
    group.Add("SecurityHandler.isRC4", ZDL_SecurityHandlerIsRC4, {"sh"});
    group.Add("SecurityHandler.authorize", ZDL_SecurityHandlerAuthorize, {"sh", "p"});
    group.Add("SecurityHandler.authorizeFailed", ZDL_SecurityHandlerAuthorizeFailed, {"sh"});
    group.Add("SecurityHandler.getAuthorizationData", ZDL_SecurityHandlerGetAuthorizationData, {"sh", "req_opr"});
    group.Add("SecurityHandler.editSecurityData", ZDL_SecurityHandlerEditSecurityData, {"sh", "doc"});
    group.Add("SecurityHandler.fillEncryptDict", ZDL_SecurityHandlerFillEncryptDict, {"sh", "doc"});
    group.Add("SecurityHandler.changeUserPasswordUString", ZDL_SecurityHandlerChangeUserPasswordUString,
              {"sh", "password"});
    group.Add("SecurityHandler.changeUserPasswordBuffer", ZDL_SecurityHandlerChangeUserPasswordBuffer,
              {"sh", "password_buf"});
    group.Add("SecurityHandler.changeUserPasswordNonAscii", ZDL_SecurityHandlerChangeUserPasswordNonAscii,
              {"sh", "password", "pwd_length"});
    group.Add("SecurityHandler.changeMasterPasswordUString", ZDL_SecurityHandlerChangeMasterPasswordUString,
              {"sh", "password"});
    group.Add("SecurityHandler.changeMasterPasswordBuffer", ZDL_SecurityHandlerChangeMasterPasswordBuffer,
              {"sh", "password_buf"});
    group.Add("SecurityHandler.changeMasterPasswordNonAscii", ZDL_SecurityHandlerChangeMasterPasswordNonAscii,
              {"sh", "password", "pwd_length"});
    group.Add("SecurityHandler.initPasswordUString", ZDL_SecurityHandlerInitPasswordUString, {"sh", "password"});
    group.Add("SecurityHandler.initPasswordBuffer", ZDL_SecurityHandlerInitPasswordBuffer, {"sh", "password_buf"});
    group.Add("SecurityHandler.initPassword", ZDL_SecurityHandlerInitPassword, {"sh", "password"});
    group.Add("SecurityHandler.initPasswordNonAscii", ZDL_SecurityHandlerInitPasswordNonAscii,
              {"sh", "password", "pwd_length"});
    group.Add("PDFDoc.getSecurityHandler", ZDL_PDFDocGetSecurityHandler, {"doc"});
    group.Add("PDFDoc.setSecurityHandler", ZDL_PDFDocSetSecurityHandler, {"doc", "no_own_handler"});
    group.Add("PDFDoc.removeSecurity", ZDL_PDFDocRemoveSecurity, {"doc"});
    group.Add("SDFDoc.getSecurityHandler", ZDL_SDFDocGetSecurityHandler, {"doc"});
    group.Add("SDFDoc.setSecurityHandler", ZDL_SDFDocSetSecurityHandler, {"doc", "no_own_handler"});
    group.Add("SDFDoc.removeSecurity", ZDL_SDFDocRemoveSecurity, {"doc"});
}

}  // namespace zandrel
