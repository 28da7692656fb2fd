// The flat interface of stream objects: their data in and out, through filters.
#include <string>
#include <vector>

#include "corvan/objects.h"
#include "filters/cursors.hpp"
#include "filters/memory_filter.hpp"
#include "objects/obj.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::ObjCursor;
using corvan::filters::Filter;

namespace {

// A null pointer passes when the count is 0, so {null, 0} is a valid empty buffer, while {null, 5}
// is refused before a byte is read.
void RequireBytes(const ZDL_Bytes& bytes) {
    if (bytes.items == nullptr && bytes.count != 0) throw Error("The bytes \"data_buf\" are null");
}

/// A new input filter over a copy of `bytes`.
ZDL_Filter InputOver(const std::string& bytes) {
    auto filter = std::make_shared<corvan::filters::MemoryFilter>(uint32_t(0), false);
    filter->Write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    // The switch to input comes after the write: the filter is filled first and then handed out
    // for reading.
    filter->SetAsInput();
    return Filter::Publish(std::move(filter));
}

/// `bytes` encoded by the encoders of `chain`, and the /Filter names that decode them, in decoding order.
std::pair<corvan::filters::Bytes, std::vector<std::string>> Encoded(const std::shared_ptr<Filter>& chain,
                                                                    const ZDL_Bytes& bytes) {
    // The data enters at the head of the chain, so a filter that already hangs on another one
    // cannot serve as the head.
    if (chain->HasOwner()) throw Error("The filter chain is attached to another filter");
    std::vector<std::string> names;  // head first; a chain cannot come round to itself, so the walk ends
    Filter* bottom = chain.get();
    for (Filter* at = chain.get(); at != nullptr; at = at->Attached().get()) {
        if (at->DecodeName().empty()) throw Error("The " + std::string(at->Name()) + " filter is not an encoder");
        // Data passes the head first, so decoding must undo the last filter first. A head decoded
        // by ASCIIHexDecode with a FlateDecode encoder attached gives {ASCIIHexDecode}, then
        // {FlateDecode, ASCIIHexDecode}.
        names.emplace(names.begin(), at->DecodeName());
        bottom = at;
    }
    auto sink = std::make_shared<corvan::filters::MemoryFilter>(uint32_t(bytes.count), false);
    bottom->Attach(sink);
    chain->Write({bytes.items, bytes.count});
    // An encoder may hold bytes back until it is flushed, so the flush must come before the sink
    // is read.
    chain->FlushAll();
    // The sink was attached for this call alone; releasing it leaves the chain ending at its own
    // last filter again.
    bottom->ReleaseAttached();
    return {sink->Data(), std::move(names)};
}

}  // namespace

ZDL_Exception ZDL_ObjGetRawStreamLength(ZDL_Obj o, uint64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        uint64_t length = 0;
        Resolve(o)->Visit([&](ObjCursor& c) { length = c.RawStreamLength(); });
        out = length;
    });
}

ZDL_Exception ZDL_ObjSetStreamData(ZDL_Obj obj, ZDL_Bytes data_buf) {
    return Guard([&] {
        RequireBytes(data_buf);
        Resolve(obj)->Visit([&](ObjCursor& c) { c.SetStreamData(data_buf.items, data_buf.count); });
    });
}

ZDL_Exception ZDL_ObjSetStreamDataWithFilter(ZDL_Obj obj, ZDL_Bytes data_buf, ZDL_Filter no_own_filter_chain) {
    return Guard([&] {
        // Resolved before the guard below exists: a bad handle throws with nothing to unregister,
        // and this reference keeps the filter alive after its handle is gone.
        const auto chain = Resolve(no_own_filter_chain);
        // The chain is the library's from here on, and ends with the call.
        struct Taken {
            ZDL_Filter handle;
            ~Taken() {
                // A destructor must not throw, so Guard turns a failure into an exception object,
                // which is destroyed here.
                if (ZDL_Exception error = Guard([&] { corvan::Unregister(handle); })) ZDL_DestroyException(error);
            }
        } taken{no_own_filter_chain};
        RequireBytes(data_buf);
        const auto node = Resolve(obj);
        // Checked before encoding, so that an object that cannot hold the data is refused without
        // running the chain.
        node->Visit([](ObjCursor& c) {
            if (!c.IsIndirect()) throw Error("Only an indirect dictionary or stream can hold stream data");
        });
        const auto [encoded, names] = Encoded(chain, data_buf);
        node->Visit([&](ObjCursor& c) { c.SetStreamData(encoded.data(), encoded.size(), names); });
    });
}

ZDL_Exception ZDL_ObjGetRawStream(ZDL_Obj o, bool decrypt, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        std::string bytes;
        // The filters stay applied here; the caller chooses only whether encryption is undone.
        Resolve(o)->Visit([&](ObjCursor& c) { bytes = c.StreamData(false, decrypt); });
        out = InputOver(bytes);
    });
}

ZDL_Exception ZDL_ObjGetDecodedStream(ZDL_Obj o, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        std::string bytes;
        Resolve(o)->Visit([&](ObjCursor& c) { bytes = c.StreamData(true, true); });
        out = InputOver(bytes);
    });
}

ZDL_Exception ZDL_ObjWrite(ZDL_Obj o, ZDL_FilterWriter stream) {
    return Guard([&] {
        const auto writer = Resolve(stream);
        std::string text;
        Resolve(o)->Visit([&](ObjCursor& c) {
            text = c.PdfText();
            if (c.Kind() == corvan::engine::ObjKind::Stream)
                text += "\nstream\n" + c.StreamData(false, true) + "\nendstream";
        });
        // The text is complete before the writer sees any of it, so an error while reading the
        // object writes nothing.
        writer->Write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    });
}
