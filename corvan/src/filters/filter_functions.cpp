// The flat interface of filters.
#include "filters/file_filter.hpp"
#include "filters/memory_filter.hpp"
#include "filters/transform_filter.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::filters::Filter;

namespace {

/// The filter of a handle, as the class it has to be for the call.
template <class Kind>
Kind& As(const std::shared_ptr<Filter>& filter, const char* what) {
    // The cast gives null when the filter is of another class, which becomes an error naming the
    // filter it got.
    auto* kind = dynamic_cast<Kind*>(filter.get());
    if (kind == nullptr) throw Error("The " + std::string(filter->Name()) + " filter is not " + what);
    return *kind;
}

// Gives null for an empty pointer, so that a missing filter reaches the caller as a null handle
// instead of an error.
ZDL_Filter HandleOrNull(const std::shared_ptr<Filter>& filter) {
    return filter ? filter->Handle() : nullptr;
}

/// Publishes a new codec over `input`, if there is one, which it takes over.
ZDL_Filter PublishOver(std::string_view name, corvan::filters::CodecMaker make, uint32_t buf_sz, ZDL_Filter input) {
    // Resolved before anything is published, so a handle that Resolve refuses leaves no new filter
    // behind. The same holds for BufferSize on the next line.
    auto beneath = input == nullptr ? nullptr : Resolve(input);
    auto filter = corvan::filters::NewEncodeFilter(name, std::move(make), corvan::filters::BufferSize(buf_sz), nullptr);
    // Published first, so that the input's handle can belong to it.
    const ZDL_Filter handle = Filter::Publish(filter);
    try {
        // Skipped for a null input: the codec is then published with nothing beneath it, and
        // ZDL_FilterAttachFilter can give it a filter later.
        if (beneath) filter->Attach(std::move(beneath));
    } catch (...) {
        // The caller never gets this handle when Attach throws, for example because the input
        // already has an owner, so it is withdrawn here.
        corvan::Unregister(handle);
        throw;
    }
    return handle;
}

}  // namespace

ZDL_Exception ZDL_FilterCreateASCII85Encode(ZDL_Filter no_own_input_filter, uint32_t line_width, uint32_t buf_sz,
                                            ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The width is captured by value, since the codec filter takes the maker over and may call
        // it after this function has returned.
        auto make = [line_width] { return corvan::filters::NewASCII85Encoder(line_width); };
        out = PublishOver("ASCII85Encode", make, buf_sz, no_own_input_filter);
    });
}

ZDL_Exception ZDL_FilterCreateFlateEncode(ZDL_Filter input_filter, int32_t compression_level, uint32_t buf_sz,
                                          ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        auto make = [compression_level] { return corvan::filters::NewFlateEncoder(compression_level); };
        out = PublishOver("FlateEncode", make, buf_sz, input_filter);
    });
}

ZDL_Exception ZDL_FilterCreateMappedFileFromUString(ZDL_UString filename, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The constructor opens the file, so a path that cannot be opened throws before Publish
        // and no handle is made.
        out = Filter::Publish(std::make_shared<corvan::filters::FileFilter>(corvan::TextOf(filename, "filename")));
    });
}

ZDL_Exception ZDL_FilterCreateMemoryFilter(uint32_t buf_sz, bool is_input, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // `buf_sz` is passed on as it came; the default and the limit of BufferSize are not
        // applied here.
        out = Filter::Publish(std::make_shared<corvan::filters::MemoryFilter>(buf_sz, is_input));
    });
}

ZDL_Exception ZDL_FilterDestroy(ZDL_Filter auto_dealloc_obj) {
    return Guard([&] {
        // A filter inside a chain belongs to the one above it. To destroy it alone, release it
        // first, which clears its owner.
        if (Resolve(auto_dealloc_obj)->HasOwner()) {
            throw Error("The filter is attached to another one, and is destroyed with the head of its chain");
        }
        corvan::Unregister(auto_dealloc_obj);
    });
}

ZDL_Exception ZDL_FilterAttachFilter(ZDL_Filter filter, ZDL_Filter no_own_attach_filter) {
    // On success the attached filter's handle stays usable, but ZDL_FilterDestroy refuses it until
    // it is released.
    return Guard([&] { Resolve(filter)->Attach(Resolve(no_own_attach_filter)); });
}

ZDL_Exception ZDL_FilterReleaseAttachedFilter(ZDL_Filter filter, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The handle given back has no owner any more, so the caller has to destroy it or attach
        // it again.
        out = HandleOrNull(Resolve(filter)->ReleaseAttached());
    });
}

ZDL_Exception ZDL_FilterGetAttachedFilter(ZDL_Filter filter, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Just looks: the chain and its ownership stay as they are.
        out = HandleOrNull(Resolve(filter)->Attached());
    });
}

ZDL_Exception ZDL_FilterGetSourceFilter(ZDL_Filter filter, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Attaching refuses cycles, so the walk ends.
        const Filter* at = Resolve(filter).get();
        while (at->Attached()) at = at->Attached().get();
        // A codec at the bottom means that the chain has no source yet, and the result is null. A
        // filter with nothing attached that is not a codec is its own source.
        const bool source = dynamic_cast<const corvan::filters::TransformFilter*>(at) == nullptr;
        out = source ? at->Handle() : nullptr;
    });
}

ZDL_Exception ZDL_FilterGetName(ZDL_Filter filter, const char** result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The length of the view is lost here, so each Name() must view text that ends in a null
        // character, as the literal in FileFilter does.
        out = Resolve(filter)->Name().data();
    });
}

ZDL_Exception ZDL_FilterGetDecodeName(ZDL_Filter filter, const char** result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A filter that keeps the default DecodeName() returns a default view, whose data() is
        // null, so callers have to expect a null result.
        out = Resolve(filter)->DecodeName().data();
    });
}

ZDL_Exception ZDL_FilterGetFilePath(ZDL_Filter filter, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::NewUString(As<corvan::filters::FileFilter>(Resolve(filter), "a file filter").Path());
    });
}

ZDL_Exception ZDL_FilterIsInputFilter(ZDL_Filter filter, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(filter)->IsInput(); });
}

ZDL_Exception ZDL_FilterCanSeek(ZDL_Filter filter, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(filter)->CanSeek(); });
}

ZDL_Exception ZDL_FilterSize(ZDL_Filter filter, uint64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(filter)->Size();
    });
}

ZDL_Exception ZDL_FilterCount(ZDL_Filter filter, uint64_t* result) {
    return Guard([&] { Out(result, "result") = Resolve(filter)->Count(); });
}

ZDL_Exception ZDL_FilterSetCount(ZDL_Filter filter, uint64_t new_count, uint64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // With a count of 500 and a new one of 0, the result is 500. The position does not move.
        out = Resolve(filter)->SetCount(new_count);
    });
}

ZDL_Exception ZDL_FilterConsume(ZDL_Filter filter, uint64_t num_bytes) {
    // The number of bytes skipped is dropped: asking for 100 with 40 left takes the 40 and is no
    // error.
    return Guard([&] { Resolve(filter)->Skip(num_bytes); });
}

ZDL_Exception ZDL_FilterSetStreamLength(ZDL_Filter filter, uint64_t bytes) {
    return Guard([&] { Resolve(filter)->SetStreamLength(bytes); });
}

ZDL_Exception ZDL_FilterSeek(ZDL_Filter filter, int64_t offset, ZDL_FilterSeekOrigin origin) {
    return Guard([&] { Resolve(filter)->Seek(offset, origin); });
}

ZDL_Exception ZDL_FilterTell(ZDL_Filter filter, int64_t* result) {
    // The filter's own position, which reads through any reader over it move as well.
    return Guard([&] { Out(result, "result") = int64_t(Resolve(filter)->Tell()); });
}

ZDL_Exception ZDL_FilterFlush(ZDL_Filter filter) {
    return Guard([&] { Resolve(filter)->Flush(); });
}

ZDL_Exception ZDL_FilterFlushAll(ZDL_Filter filter) {
    return Guard([&] { Resolve(filter)->FlushAll(); });
}

ZDL_Exception ZDL_FilterWriteToFile(ZDL_Filter filter, ZDL_UString path, bool append) {
    return Guard([&] {
        const auto source = Resolve(filter);
        const std::string& file = corvan::TextOf(path, "path");
        auto* memory = dynamic_cast<corvan::filters::MemoryFilter*>(source.get());
        // An output memory filter is the one kind of output that can be saved, since its bytes are
        // at hand. Others must be readable, and this is checked before the write to the file is
        // set up.
        if (memory == nullptr || memory->IsInput()) source->RequireInput();
        corvan::SafeFileWrite writing(file, append);
        if (memory != nullptr && !memory->IsInput()) {
            // The data is written whole, wherever the filter's position stands, and nothing is
            // read, so there is no position to restore.
            writing.Write(memory->Data());
        } else {
            // A failure leaves a filter that can seek where it was.
            const uint64_t start = source->Tell();
            try {
                corvan::filters::Bytes chunk(65536);
                while (const size_t got = source->Read(chunk.data(), chunk.size())) writing.Write({chunk.data(), got});
            } catch (...) {
                // Read gives back just its own failed call, while chunks already written to the
                // file have moved the filter on; this returns it to `start`. A filter that cannot
                // seek stays where it stopped.
                if (source->CanSeek()) source->SeekTo(start);
                throw;
            }
        }
        // Reached when all the bytes have been passed on; an exception above leaves the write
        // uncommitted.
        writing.Commit();
    });
}

ZDL_Exception ZDL_FilterMemoryFilterSetAsInputFilter(ZDL_Filter filter) {
    return Guard([&] { As<corvan::filters::MemoryFilter>(Resolve(filter), "a memory filter").SetAsInput(); });
}

ZDL_Exception ZDL_FilterMemoryFilterReset(ZDL_Filter filter) {
    return Guard([&] { As<corvan::filters::MemoryFilter>(Resolve(filter), "a memory filter").Reset(); });
}

ZDL_Exception ZDL_FilterMemoryFilterGetBuffer(ZDL_Filter filter, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto& data = As<corvan::filters::MemoryFilter>(Resolve(filter), "a memory filter").Data();
        // Builds a copy, so the filter keeps its own bytes whatever becomes of the list.
        corvan::FillList(out, std::vector<uint8_t>(data));
    });
}

ZDL_Exception ZDL_FilterMappedFileFileSize(ZDL_Filter filter, uint64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The size seen when the file was opened, not limited by a stream length as ZDL_FilterSize
        // is.
        out = As<corvan::filters::FileFilter>(Resolve(filter), "a file filter").FileSize();
    });
}

ZDL_Exception ZDL_FilterMappedFileCompare(ZDL_Filter mf1, ZDL_Filter mf2, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Both pointers are held in locals, so the two filters stay alive while their files are
        // read.
        const auto first = Resolve(mf1);
        const auto second = Resolve(mf2);
        // Both classes are checked before any byte is compared. Neither filter's position moves.
        out = As<corvan::filters::FileFilter>(first, "a file filter")
                  .SameBytes(As<corvan::filters::FileFilter>(second, "a file filter"));
    });
}
