// The flat interface of element writers.
#include "content/element_reader.hpp"
#include "content/element_writer.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::ChangeLocked;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::content::ElementWriter;

namespace {

// The element stays locked through the whole of Write, because Write takes it by non-const
// reference and reads its state piece by piece. The lock is declared after the resolved element,
// so it is released first, while the mutex is still there to unlock.
ZDL_Exception WriteElement(ZDL_ElementWriter w, ZDL_Element e, bool placed) {
    return ChangeLocked(w, [&](ElementWriter& writer) {
        const auto element = Resolve(e);
        std::lock_guard lock(element->mutex);
        writer.Write(*element, placed);
    });
}

}  // namespace

ZDL_Exception ZDL_ElementWriterCreate(ZDL_ElementWriter* result) {
    return Guard([&] {
        // Bound before Register runs: in a single assignment C++17 evaluates the right side first,
        // so a result pointer that Out refuses would leave a registered writer that no caller can
        // name.
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_ElementWriter>(std::make_shared<ElementWriter>());
    });
}

ZDL_Exception ZDL_ElementWriterDestroy(ZDL_ElementWriter auto_dealloc_obj) {
    // End is not called here and ElementWriter has no destructor of its own, so a caller who wants
    // open levels closed and the content stored must call End first.
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_ElementWriterBeginOnPage(ZDL_ElementWriter w, ZDL_Page page, ZDL_WriterPlacement placement,
                                           bool page_coord_sys, bool compress, ZDL_Obj resources) {
    return ChangeLocked(w, [&](ElementWriter& writer) {
        const auto p = Resolve(page);
        // Resources are optional: a null handle reaches the writer as a null pointer instead of
        // being resolved.
        const auto res = resources ? Resolve(resources) : nullptr;
        writer.BeginOnPage(*p, placement, page_coord_sys, compress, res);
    });
}

ZDL_Exception ZDL_ElementWriterBegin(ZDL_ElementWriter w, ZDL_SDFDoc doc, bool compress) {
    return ChangeLocked(w, [&](ElementWriter& writer) { writer.Begin(Resolve(doc), compress); });
}

ZDL_Exception ZDL_ElementWriterBeginOnObj(ZDL_ElementWriter w, ZDL_Obj stream_obj_to_update, bool compress,
                                          ZDL_Obj resources) {
    return ChangeLocked(w, [&](ElementWriter& writer) {
        // Unlike the resources, the stream is resolved without a null test, as it is the object to
        // be updated.
        const auto stream = Resolve(stream_obj_to_update);
        const auto res = resources ? Resolve(resources) : nullptr;
        writer.BeginOnObj(stream, compress, res);
    });
}

ZDL_Exception ZDL_ElementWriterEnd(ZDL_ElementWriter w, ZDL_Obj* result) {
    return ChangeLocked(w, [&](ElementWriter& writer) {
        // Taken before End, so that a refused result pointer fails while the writing is still
        // open.
        auto& out = Out(result, "result");
        out = writer.End();
    });
}

ZDL_Exception ZDL_ElementWriterWriteElement(ZDL_ElementWriter w, ZDL_Element element) {
    return WriteElement(w, element, false);
}

ZDL_Exception ZDL_ElementWriterWritePlacedElement(ZDL_ElementWriter w, ZDL_Element element) {
    return WriteElement(w, element, true);
}

ZDL_Exception ZDL_ElementWriterFlush(ZDL_ElementWriter w) {
    return ChangeLocked(w, [&](ElementWriter& writer) { writer.Flush(); });
}

ZDL_Exception ZDL_ElementWriterWriteBuffer(ZDL_ElementWriter w, ZDL_Bytes data_buf) {
    return ChangeLocked(w, [&](ElementWriter& writer) {
        // A null pointer is accepted for a count of 0, which writes an empty run of bytes.
        if (data_buf.count > 0 && !data_buf.items) throw corvan::Error("The bytes are null");
        writer.WriteRaw({reinterpret_cast<const char*>(data_buf.items), data_buf.count});
    });
}

ZDL_Exception ZDL_ElementWriterWriteString(ZDL_ElementWriter w, const char* str) {
    // The text ends at its first NUL; bytes that may contain one go through
    // ZDL_ElementWriterWriteBuffer, which passes a count.
    return ChangeLocked(w, [&](ElementWriter& writer) { writer.WriteRaw(corvan::CStringOf(str, "str")); });
}

ZDL_Exception ZDL_ElementWriterSetDefaultGState(ZDL_ElementWriter w, ZDL_ElementReader reader) {
    return ChangeLocked(w, [&](ElementWriter& writer) {
        const auto r = Resolve(reader);
        // Held until SetDefault returns, since SetDefault takes the reader's state by reference.
        std::lock_guard lock(r->mutex);
        writer.SetDefault(r->State());
    });
}

ZDL_Exception ZDL_ElementWriterWriteGStateChanges(ZDL_ElementWriter w, ZDL_Element element) {
    return ChangeLocked(w, [&](ElementWriter& writer) {
        const auto e = Resolve(element);
        std::lock_guard lock(e->mutex);
        writer.WriteStateChanges(*e);
    });
}
