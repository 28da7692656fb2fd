// Scope owners of library objects: each holds one handle, or none, and destroys it when it goes out of
// scope, on the normal road and while an exception travels. Releasing twice does nothing.
#pragma once

#include "corvan/filters.h"
#include "corvan/pdfdoc.h"
#include "corvan/rendering.h"
#include "node.js/packaging/headers/common/exception.h"
#include "workervar/workervar.h"

namespace zandrel::Common {

template <typename Handle, ZDL_Exception (*Destroy)(Handle)>
class ScopeOwner {
public:
    ScopeOwner() = default;
    explicit ScopeOwner(Handle handle) noexcept : m_handle(handle) {}
    ScopeOwner(const ScopeOwner&) = delete;
    ScopeOwner& operator=(const ScopeOwner&) = delete;
    ScopeOwner(ScopeOwner&& other) noexcept : m_handle(other.release()) {}
    ScopeOwner& operator=(ScopeOwner&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = other.release();
        }
        return *this;
    }
    ~ScopeOwner() { reset(); }

    Handle get() const noexcept { return m_handle; }
    /// For an output parameter: destroys the held object and gives the slot.
    Handle* out() noexcept {
        reset();
        return &m_handle;
    }
    /// Gives the handle up without destroying it.
    Handle release() noexcept {
        Handle handle = m_handle;
        m_handle = nullptr;
        return handle;
    }
    void reset() noexcept {
        if (m_handle != nullptr) IgnoreError(Destroy(m_handle));
        m_handle = nullptr;
    }

private:
    Handle m_handle = nullptr;
};

using PDFDocOwner = ScopeOwner<ZDL_PDFDoc, ZDL_PDFDocDestroy>;
using PDFRasterizerOwner = ScopeOwner<ZDL_PDFRasterizer, ZDL_PDFRasterizerDestroy>;
using FilterOwner = ScopeOwner<ZDL_Filter, ZDL_FilterDestroy>;
using FilterWriterOwner = ScopeOwner<ZDL_FilterWriter, ZDL_FilterWriterDestroy>;

/// An ArrayBuffer value that takes the library's output bytes over without a copy: it gives their storage to
/// ZDL_VectorDestroy when it is done with them, and `bytes` is empty afterwards.
inline WorkerArrayBuffer TakeLibraryBytes(ZDL_Bytes& bytes) {
    OwnedBytes owned(
        const_cast<uint8_t*>(bytes.items), bytes.count,
        [](void* storage) noexcept { IgnoreError(ZDL_VectorDestroy(static_cast<ZDL_Vector>(storage))); },
        bytes.storage);
    bytes = {};
    return WorkerArrayBuffer(std::move(owned));
}

}  // namespace zandrel::Common
