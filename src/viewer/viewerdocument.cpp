/*
 * Ties the library's document handle and its locks to C++ lifetimes: the handle is destroyed with
 * its owner, and a guard locks on construction and releases once, through Unlock or its
 * destructor.
 */
#include "viewer/viewerdocument.h"

#include <exception>

#include "core/handles.h"
#include "node.js/packaging/headers/common/exception.h"

namespace zandrel {

LibraryDocument::~LibraryDocument() {
    if (m_handle != nullptr) Common::IgnoreError(ZDL_PDFDocDestroy(m_handle));
}

PDFDoc::PDFDoc(uint64_t key, std::shared_ptr<LibraryDocument> library) noexcept
    : m_key(key), m_id(ToHexString(key)), m_library(std::move(library)) {}

DocLockGuard::DocLockGuard(std::shared_ptr<PDFDoc> doc, bool write) : m_doc(std::move(doc)), m_write(write) {
    ZDL_PDFDoc handle = m_doc->GetHandle();
    // If locking throws, the destructor does not run, so nothing is unlocked.
    Common::ThrowOnError(write ? ZDL_PDFDocLock(handle) : ZDL_PDFDocLockRead(handle));
    m_locked = true;
}

void DocLockGuard::Unlock() {
    if (!m_locked) return;
    // Cleared first, so that the destructor does not repeat a release that threw.
    m_locked = false;
    ZDL_PDFDoc handle = m_doc->GetHandle();
    Common::ThrowOnError(m_write ? ZDL_PDFDocUnlock(handle) : ZDL_PDFDocUnlockRead(handle));
}

DocLockGuard::~DocLockGuard() noexcept(false) {  // NOLINT(bugprone-exception-escape)
    if (!m_locked) return;
    // Throwing during unwinding would call std::terminate.
    if (std::uncaught_exceptions() > 0) {
        // A second failure while another exception travels is dropped: the first one is answered.
        m_locked = false;
        ZDL_PDFDoc handle = m_doc->GetHandle();
        Common::IgnoreError(m_write ? ZDL_PDFDocUnlock(handle) : ZDL_PDFDocUnlockRead(handle));
        return;
    }
    Unlock();
}

}  // namespace zandrel
