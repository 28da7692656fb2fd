/*
 * Answers questions about a PDF file's object table and changes that table or the stream behind
 * it. The functions that touch the document do so under the file's mutex through Locked, and
 * engine calls go through Call, which turns engine errors into exceptions. Moving the bytes
 * between memory and the disk cache follows one path: read everything from the present stream,
 * open a new stream on the copy, and only then drop the old one, so a failure leaves the file
 * readable.
 */
#include "engine/file_state.hpp"

#include <mutex>

#include "engine/object_copy.hpp"
#include "engine/pdf_file_impl.hpp"
#include "runtime/temporary.hpp"

namespace corvan::engine {

int XrefGeneration(fz_context* ctx, pdf_document* pdf, int number) {
    // For an object kept in an object stream ('o'), the entry's gen field holds its index in that
    // stream; the generation of such an object is 0 by definition.
    const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, pdf, number);
    return !entry || entry->type == 'o' ? 0 : entry->gen;
}

namespace {

// The result is returned by value, so a string taken from `impl` is copied while the mutex is
// still held.
template <class Body>
auto Locked(PdfFile& file, Body&& body) {
    PdfFile::Impl& impl = file.impl();
    std::lock_guard lock(impl.mutex);
    return body(impl);
}

/// The object that begins the file's bytes, or 0: a linearized file starts with its linearization dictionary.
int FirstObject(fz_context* ctx, pdf_document* pdf) {
    int first = 0;
    int64_t lowest = INT64_MAX;
    // Object 0 heads the list of free entries, so the search starts at 1.
    for (int number = 1, count = pdf_xref_len(ctx, pdf); number < count; ++number) {
        pdf_xref_entry* entry = pdf_get_xref_entry(ctx, pdf, number);
        // Only 'n' entries hold a byte position in ofs; for 'o' it is the number of the containing
        // stream. With object 5 at 900 and object 12 at 15, the result is 12.
        if (entry && entry->type == 'n' && entry->ofs > 0 && entry->ofs < lowest) {
            lowest = entry->ofs;
            first = number;
        }
    }
    return first;
}

int Linearization(fz_context* ctx, pdf_document* pdf) {
    if (!pdf->file || !pdf_doc_was_linearized(ctx, pdf)) return 0;
    const int first = FirstObject(ctx, pdf);
    if (first == 0) return 0;
    pdf_obj* dict = pdf_load_object(ctx, pdf, first);
    // The first object counts only if its Linearized key is a number; a missing key gives null,
    // which is not one.
    const bool linearized = pdf_is_number(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Linearized)));
    pdf_drop_obj(ctx, dict);
    return linearized ? first : 0;
}

}  // namespace

bool IsFullSaveRequired(PdfFile& file) {
    const bool repaired = file.WasRepaired();
    return Locked(file, [&](PdfFile::Impl& impl) { return repaired || (!impl.pdf->file && !impl.base_loaded); });
}

std::unique_ptr<PdfFile> CopyOf(PdfFile& file) {
    WriteOptions options;
    options.keep_record = true;
    const std::string bytes = file.Write(options);
    const std::string password = Locked(file, [](PdfFile::Impl& impl) { return impl.password; });
    auto copy = PdfFile::FromBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!password.empty() && !copy->Authenticate(password)) throw Error("The copy does not open with the password");
    return copy;
}

std::string PathOf(PdfFile& file) {
    return Locked(file, [](PdfFile::Impl& impl) { return impl.path; });
}

namespace {

/// Every byte that the engine reads the file from; the file must have its stream.
fz_buffer* ReadAll(fz_context* ctx, pdf_document* pdf) {
    // The engine's last read may have left the stream anywhere; without the seek, only the bytes
    // after that point would be returned.
    fz_seek(ctx, pdf->file, 0, SEEK_SET);
    return fz_read_all(ctx, pdf->file, 1 << 16);
}

/// Lets the engine read the file from `bytes` from now on.
void ReadFromMemory(PdfFile::Impl& impl, fz_buffer* bytes) {
    Call([&](fz_context* ctx) {
        // The new stream keeps its own reference to `bytes`, so the caller still drops its own.
        // Opening it before the old stream is dropped leaves the file usable if this fails.
        fz_stream* memory = fz_open_buffer(ctx, bytes);
        fz_drop_stream(ctx, impl.pdf->file);
        impl.pdf->file = memory;
    });
    impl.source = PdfFile::Impl::Source::Memory;
    // Let go only now, because the dropped stream may have been reading through this handle.
    impl.disk_cache.reset();
}

void BringIntoMemory(PdfFile::Impl& impl) {
    fz_buffer* bytes = nullptr;
    Call([&](fz_context* ctx) { bytes = ReadAll(ctx, impl.pdf); });
    // Call reports failure as a C++ exception, so the buffer must be dropped on both ways out.
    try {
        ReadFromMemory(impl, bytes);
    } catch (...) {
        Call([&](fz_context* ctx) { fz_drop_buffer(ctx, bytes); });
        throw;
    }
    Call([&](fz_context* ctx) { fz_drop_buffer(ctx, bytes); });
}

void MoveToDiskCache(PdfFile::Impl& impl) {
    // Held outside Call, whose body may own nothing with a destructor: an engine error leaves by
    // longjmp.
    AnonymousFile cache = OpenAnonymousFile("cache");
    Call([&](fz_context* ctx) {
        fz_buffer* bytes = ReadAll(ctx, impl.pdf);
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, bytes, &data);
        // A full disk may show only at the flush, so both results are checked before the file's
        // stream is replaced.
        const bool written = fwrite(data, 1, size, cache.get()) == size && fflush(cache.get()) == 0;
        fz_drop_buffer(ctx, bytes);
        if (!written) fz_throw(ctx, FZ_ERROR_GENERIC, "The disk cache cannot be written: is the disk full?");
        // This stream does not close the handle; impl.disk_cache owns it and must outlive the
        // stream.
        fz_stream* on_disk = fz_open_file_ptr_no_close(ctx, cache.get());
        fz_drop_stream(ctx, impl.pdf->file);
        impl.pdf->file = on_disk;
    });
    impl.disk_cache = std::move(cache);
    impl.source = PdfFile::Impl::Source::DiskCache;
}

}  // namespace

void ReleaseFileHandles(PdfFile& file) {
    Locked(file, [](PdfFile::Impl& impl) {
        if (impl.pdf->file) BringIntoMemory(impl);
    });
}

void SetDiskCaching(PdfFile& file, bool on) {
    Locked(file, [on](PdfFile::Impl& impl) {
        using Source = PdfFile::Impl::Source;
        if (!impl.pdf->file) return;
        // Only these two moves exist; asking for the present state again does nothing.
        if (on && impl.source == Source::Memory) MoveToDiskCache(impl);
        if (!on && impl.source == Source::DiskCache) BringIntoMemory(impl);
    });
}

void Swap(PdfFile& file, int first, int second) {
    Locked(file, [&](PdfFile::Impl& impl) {
        pdf_document* pdf = impl.pdf;
        Call([&](fz_context* ctx) {
            const int count = pdf_xref_len(ctx, pdf);
            // Both numbers are checked before anything changes, and even when they are equal:
            // swapping a free object with itself is an error.
            for (int number : {first, second}) {
                if (number <= 0 || number >= count || !IsInUse(ctx, pdf, number)) {
                    fz_throw(ctx, FZ_ERROR_GENERIC, "Object %d is not in use, so it cannot be swapped", number);
                }
            }
        });
        if (first == second) return;
        pdf_obj* values[2] = {nullptr, nullptr};
        fz_buffer* streams[2] = {nullptr, nullptr};
        Call([&](fz_context* ctx) {
            fz_try(ctx) {
                const int numbers[2] = {first, second};
                // Both objects are loaded before either is written, or the second load would find
                // the first's replacement. Streams are taken raw, still encoded, to match the
                // filters named in the dictionaries that move with them.
                for (int i = 0; i < 2; ++i) {
                    values[i] = pdf_load_object(ctx, pdf, numbers[i]);
                    if (pdf_obj_num_is_stream(ctx, pdf, numbers[i])) {
                        streams[i] = pdf_load_raw_stream_number(ctx, pdf, numbers[i]);
                    }
                }
                PutObject(ctx, pdf, first, values[1], streams[1]);
                PutObject(ctx, pdf, second, values[0], streams[0]);
            }
            fz_always(ctx) {
                for (int i = 0; i < 2; ++i) {
                    pdf_drop_obj(ctx, values[i]);
                    fz_drop_buffer(ctx, streams[i]);
                }
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
        });
        impl.Changed(first);
        impl.Changed(second);
    });
}

int LinearizationNumber(PdfFile& file) {
    return Locked(file, [](PdfFile::Impl& impl) {
        int number = 0;
        Call([&](fz_context* ctx) { number = Linearization(ctx, impl.pdf); });
        return number;
    });
}

int HintStreamNumber(PdfFile& file) {
    return Locked(file, [](PdfFile::Impl& impl) {
        int number = 0;
        Call([&](fz_context* ctx) {
            pdf_document* pdf = impl.pdf;
            const int dict_number = Linearization(ctx, pdf);
            // This leaves only the lambda; the error trap is in Call and still ends properly.
            if (dict_number == 0) return;
            pdf_obj* dict = pdf_load_object(ctx, pdf, dict_number);
            // H starts with the hint stream's offset: for [548 120], the object whose entry lies
            // at byte 548 is sought. A missing H gives 0, and the loop never runs.
            const int64_t offset = pdf_to_int64(ctx, pdf_array_get(ctx, pdf_dict_get(ctx, dict, PDF_NAME(H)), 0));
            pdf_drop_obj(ctx, dict);
            for (int n = 1, count = pdf_xref_len(ctx, pdf); n < count && offset > 0; ++n) {
                pdf_xref_entry* entry = pdf_get_xref_entry(ctx, pdf, n);
                if (entry && entry->type == 'n' && entry->ofs == offset) number = n;
            }
        });
        return number;
    });
}

}  // namespace corvan::engine
