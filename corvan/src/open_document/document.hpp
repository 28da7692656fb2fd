// A document of the library: the file, the callers' lock, and the handles of what lies inside.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "corvan/core.h"
#include "engine/pdf_file.hpp"
#include "open_document/document_lock.hpp"
#include "runtime/handles.hpp"

namespace corvan {

class Document : public std::enable_shared_from_this<Document> {
public:
    explicit Document(std::unique_ptr<engine::PdfFile> file) : m_file(std::move(file)) {}

    /// Registers a new document and gives its handle.
    static ZDL_PDFDoc Open(std::unique_ptr<engine::PdfFile> file);
    /// A document that only holds free-standing objects, ended with `owner`. Its objects are no document's.
    static std::shared_ptr<Document> OpenDetached(uint64_t owner);
    bool IsDetached() const { return m_detached; }

    engine::PdfFile& File() { return *m_file; }
    /// Guards the trees of object handles inside the document.
    std::mutex& NodeMutex() { return m_node_mutex; }
    DocumentLock& Lock() { return m_lock; }
    /// Object marks are set in a round; clearing all of them starts a new one.
    uint64_t MarkRound() const { return m_mark_round; }
    void ClearMarks() { ++m_mark_round; }
    ZDL_PDFDoc Handle() const { return m_handle; }
    /// The handle of the security handler that the document holds, or 0.
    uint64_t SecurityHandle() const { return m_security_handle; }
    void SetSecurityHandle(uint64_t handle) { m_security_handle = handle; }
    /// The signature handlers that the document keeps: their handles by identifier, from 1.
    uint64_t AddSignatureHandler(uint64_t handle) {
        std::lock_guard lock(m_inner_mutex);
        m_signature_handlers[++m_last_signature_handler] = handle;
        return m_last_signature_handler;
    }
    /// The handle of identifier `id`, or 0; `remove` forgets it.
    uint64_t SignatureHandler(uint64_t id, bool remove) {
        std::lock_guard lock(m_inner_mutex);
        const auto found = m_signature_handlers.find(id);
        if (found == m_signature_handlers.end()) return 0;
        const uint64_t handle = found->second;
        if (remove) m_signature_handlers.erase(found);
        return handle;
    }

    /// The document-level scripts that its JavaScript context was set up with, in the order they ran.
    std::vector<std::string> ScriptContext() {
        std::lock_guard lock(m_inner_mutex);
        return m_script_context;
    }
    void SetScriptContext(std::vector<std::string> scripts) {
        std::lock_guard lock(m_inner_mutex);
        m_script_context = std::move(scripts);
    }

    /// True the first time it is asked, for the first edit of the outline.
    bool FirstOutlineEdit() { return !m_outline_edited.exchange(true); }

    /// The one handle of a thing inside the document, made by `make` on first request and ended with the
    /// document. `key` tells the things of one kind apart.
    template <class Handle, class Make>
    Handle Inner(uint64_t key, Make&& make) {
        std::lock_guard lock(m_inner_mutex);
        auto [it, added] = m_inner.try_emplace({ClassOf<Handle>(), key}, 0);
        if (added) {
            try {
                it->second = HandleValue(Register<Handle>(make(), m_handle));
            } catch (...) {
                m_inner.erase(it);
                throw;
            }
        }
        return reinterpret_cast<Handle>(uintptr_t(it->second));
    }

private:
    std::unique_ptr<engine::PdfFile> m_file;
    DocumentLock m_lock;
    ZDL_PDFDoc m_handle = nullptr;
    bool m_detached = false;
    std::atomic<uint64_t> m_mark_round = 1;
    std::atomic<uint64_t> m_security_handle = 0;
    std::atomic<bool> m_outline_edited = false;
    std::map<uint64_t, uint64_t> m_signature_handlers;
    uint64_t m_last_signature_handler = 0;
    std::vector<std::string> m_script_context;
    std::mutex m_inner_mutex;
    std::mutex m_node_mutex;
    std::map<std::pair<const char*, uint64_t>, uint64_t> m_inner;
};

template <>
struct HandleObject<ZDL_PDFDoc> {
    using type = Document;
};

}  // namespace corvan
