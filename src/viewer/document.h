// The worker's document object and the document lock guard.
//
// Ownership is shared: the open-document table, every command running on the document and every lock guard hold a
// std::shared_ptr<PDFDoc>, and the library document is destroyed when the last holder lets go, so that no thread
// ever uses a destroyed document. A library document opened twice (two "NewDoc" of type "id" with one handle) is
// shared by both worker documents and lives as long as either.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "corvan/pdfdoc.h"

namespace zandrel {

/// Owns one library document; destroys it with ZDL_PDFDocDestroy when the last owner lets go.
class LibraryDocument {
public:
    explicit LibraryDocument(ZDL_PDFDoc handle) noexcept : m_handle(handle) {}
    LibraryDocument(const LibraryDocument&) = delete;
    LibraryDocument& operator=(const LibraryDocument&) = delete;
    ~LibraryDocument();

    ZDL_PDFDoc handle() const noexcept { return m_handle; }

private:
    ZDL_PDFDoc m_handle;
};

/// The worker's document object: an open document named by its docId.
class PDFDoc {
public:
    PDFDoc(uint64_t key, std::shared_ptr<LibraryDocument> library) noexcept;
    PDFDoc(const PDFDoc&) = delete;
    PDFDoc& operator=(const PDFDoc&) = delete;

    /// The library document (never null for a document in the table).
    ZDL_PDFDoc GetHandle() const noexcept { return m_library ? m_library->handle() : nullptr; }
    /// The number the docId names, from a process-wide counter: never reused.
    uint64_t key() const noexcept { return m_key; }
    /// The docId: the key in lowercase hexadecimal without prefix.
    const std::string& id() const noexcept { return m_id; }
    /// Marks the document deleted; true for the one caller that did it first.
    bool MarkDeleted() noexcept { return !m_deleted.exchange(true); }
    bool IsDeleted() const noexcept { return m_deleted.load(); }
    /// Lets go of the library document (destroyed unless another open document shares it). Only for the one
    /// holder left of a deleted document.
    void ReleaseLibrary() noexcept { m_library.reset(); }

private:
    const uint64_t m_key;
    const std::string m_id;
    std::shared_ptr<LibraryDocument> m_library;
    std::atomic<bool> m_deleted{false};
};

/// Holds a document's read or write lock, taken through the library, and releases it on every road.
class DocLockGuard {
public:
    DocLockGuard() = default;
    /// Takes the lock: ZDL_PDFDocLock when `write`, ZDL_PDFDocLockRead otherwise. A failure throws.
    DocLockGuard(std::shared_ptr<PDFDoc> doc, bool write);
    DocLockGuard(const DocLockGuard&) = delete;
    DocLockGuard& operator=(const DocLockGuard&) = delete;
    /// Releases a held lock; a failure is thrown unless an exception is already travelling.
    ~DocLockGuard() noexcept(false);  // NOLINT(bugprone-exception-escape): it throws by design, as said

    /// Releases the lock now; a failure throws.
    void Unlock();
    bool locked() const noexcept { return m_locked; }

private:
    std::shared_ptr<PDFDoc> m_doc;
    bool m_locked = false;
    bool m_write = false;
};

}  // namespace zandrel
