/*
 * Builds a ZIP file in a memory buffer, entry by entry, and returns its bytes as a string. Writing
 * owns the engine objects, so they are released on failure too.
 */
#include "engine/zip_writer.hpp"

#include "engine/engine.hpp"

namespace corvan::engine {

namespace {

struct Writing {
    fz_buffer* output = nullptr;
    fz_zip_writer* zip = nullptr;
    fz_buffer* entry = nullptr;
    ~Writing() {
        fz_context* ctx = Context();
        fz_drop_buffer(ctx, entry);
        // The writer goes before the buffer it writes into.
        fz_drop_zip_writer(ctx, zip);
        fz_drop_buffer(ctx, output);
    }
};

}  // namespace

std::string WriteZip(const std::vector<ZipEntry>& entries) {
    Writing w;
    Call([&](fz_context* ctx) {
        w.output = fz_new_buffer(ctx, 1 << 16);
        // The writer owns the output from the call on, even when it fails.
        w.zip = fz_new_zip_writer_with_output(ctx, fz_new_output_with_buffer(ctx, w.output));
        for (const ZipEntry& entry : entries) {
            w.entry = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(entry.data.data()),
                                                     entry.data.size());
            fz_write_zip_entry(ctx, w.zip, entry.name.c_str(), w.entry, entry.compress);
            fz_drop_buffer(ctx, w.entry);
            // Cleared so that the destructor does not drop the same buffer again.
            w.entry = nullptr;
        }
        // Closing writes the central directory, without which readers cannot find the entries.
        fz_close_zip_writer(ctx, w.zip);
    });
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(Context(), w.output, &data);
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace corvan::engine
