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

void RequireBytes(const ZDL_Bytes& bytes) {
    if (bytes.items == nullptr && bytes.count != 0) throw Error("The bytes \"data_buf\" are null");
}

struct Encoded {
    corvan::filters::Bytes data;
    std::vector<std::string> filter_names;
};

/// A filter chain handed to a call under no_own_: the call takes it, and it ends with the call, however that goes.
/// A chain that belongs to another filter is refused and stays where it is.
class TakenChain {
public:
    explicit TakenChain(ZDL_Filter handle) : m_chain(handle ? Resolve(handle) : nullptr), m_handle(handle) {
        if (m_chain && m_chain->HasOwner()) throw Error("The filter chain is attached to another filter");
    }
    ~TakenChain() {
        if (m_handle == nullptr) return;
        if (ZDL_Exception error = Guard([&] { corvan::Unregister(m_handle); })) ZDL_DestroyException(error);
    }
    TakenChain(const TakenChain&) = delete;
    TakenChain& operator=(const TakenChain&) = delete;

    /// `bytes` written through the chain's encoders (as they are without a chain), and the /Filter names that decode
    /// them, in decoding order: the head encodes first, so its decoder comes last.
    Encoded Encode(std::span<const uint8_t> bytes) const {
        if (!m_chain) return {{bytes.begin(), bytes.end()}, {}};
        std::vector<std::string> names;  // a chain cannot come round to itself, so the walk ends
        Filter* bottom = m_chain.get();
        for (Filter* at = m_chain.get(); at != nullptr; at = at->Attached().get()) {
            if (at->DecodeName().empty()) throw Error("The " + std::string(at->Name()) + " filter is not an encoder");
            names.emplace(names.begin(), at->DecodeName());
            bottom = at;
        }
        auto sink = std::make_shared<corvan::filters::MemoryFilter>(uint32_t(bytes.size()), false);
        bottom->Attach(sink);
        m_chain->Write(bytes);
        m_chain->FlushAll();
        bottom->ReleaseAttached();
        return {sink->Data(), std::move(names)};
    }

private:
    std::shared_ptr<Filter> m_chain;
    ZDL_Filter m_handle;
};

/// A new indirect stream of `doc` holding `bytes` encoded by `chain`.
ZDL_Obj NewStream(ZDL_PDFDoc doc, std::span<const uint8_t> bytes, const TakenChain& chain) {
    const auto document = Resolve(doc);
    if (document->IsDetached()) throw Error("Only a document holds indirect streams");
    const auto encoded = chain.Encode(bytes);
    auto& file = document->File();
    const int number = file.CreateObject(corvan::engine::Value::Dict());
    file.Visit({number, {}},
               [&](ObjCursor& c) { c.SetStreamData(encoded.data.data(), encoded.data.size(), encoded.filter_names); });
    return corvan::ObjNode::HandleOf(*document, number);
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
        if (no_own_filter_chain == nullptr) throw Error("The filter chain is null");
        const TakenChain chain(no_own_filter_chain);
        RequireBytes(data_buf);
        const auto node = Resolve(obj);
        node->Visit([](ObjCursor& c) {
            if (!c.IsIndirect()) throw Error("Only an indirect dictionary or stream can hold stream data");
        });
        const auto encoded = chain.Encode({data_buf.items, data_buf.count});
        node->Visit(
            [&](ObjCursor& c) { c.SetStreamData(encoded.data.data(), encoded.data.size(), encoded.filter_names); });
    });
}

ZDL_Exception ZDL_PDFDocCreateIndirectStream(ZDL_PDFDoc doc, ZDL_Bytes data_buf, ZDL_Filter no_own_filter_chain,
                                             ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const TakenChain chain(no_own_filter_chain);
        RequireBytes(data_buf);
        out = NewStream(doc, {data_buf.items, data_buf.count}, chain);
    });
}

ZDL_Exception ZDL_PDFDocCreateIndirectStreamFromFilter(ZDL_PDFDoc doc, ZDL_Filter data, ZDL_Filter no_own_filter_chain,
                                                       ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const TakenChain chain(no_own_filter_chain);
        const auto source = Resolve(data);
        const uint64_t start = source->Tell();
        const auto bytes = source->ReadRest();
        try {
            out = NewStream(doc, bytes, chain);
        } catch (...) {
            // What was read goes back, so that a failure leaves the data to read again.
            if (source->CanSeek()) source->SeekTo(start);
            throw;
        }
    });
}

ZDL_Exception ZDL_ObjGetRawStream(ZDL_Obj o, bool decrypt, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        std::string bytes;
        Resolve(o)->Visit([&](ObjCursor& c) { bytes = c.StreamData(false, decrypt); });
        out = corvan::filters::PublishInputOver(bytes);
    });
}

ZDL_Exception ZDL_ObjGetDecodedStream(ZDL_Obj o, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        std::string bytes;
        Resolve(o)->Visit([&](ObjCursor& c) { bytes = c.StreamData(true, true); });
        out = corvan::filters::PublishInputOver(bytes);
    });
}

ZDL_Exception ZDL_ObjWrite(ZDL_Obj o, ZDL_FilterWriter stream) {
    return Guard([&] {
        const auto writer = Resolve(stream);
        std::string text;
        Resolve(o)->Visit([&](ObjCursor& c) {
            text = c.SavedText();
            if (c.Kind() == corvan::engine::ObjKind::Stream)
                text += "\nstream\n" + c.StreamData(false, true) + "\nendstream";
        });
        writer->Write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    });
}
