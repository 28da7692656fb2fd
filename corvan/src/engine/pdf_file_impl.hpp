// The state of an open PDF file inside the engine. Only the engine's own files see it.
#pragma once

#include <list>
#include <mutex>
#include <set>
#include <string>

#include "engine/engine.hpp"
#include "engine/pdf_file.hpp"

namespace corvan::engine {

enum class Layer { Content, ViewAnnotations, PrintAnnotations };

class PdfFile::Impl {
public:
    explicit Impl(pdf_document* pdf) : pdf(pdf) {}
    ~Impl() {
        DropLists();
        pdf_drop_document(Context(), pdf);
    }

    /// Runs `body` on this thread's context under the file's engine mutex.
    template <class Body>
    void Use(Body&& body) {
        std::lock_guard lock(mutex);
        Call([&](fz_context* ctx) { body(ctx, pdf); });
    }

    /// A kept display list of one layer of a page, recorded now when the cache has none.
    fz_display_list* List(int page_number, Layer layer, bool caching, fz_cookie* cookie);

    /// Records an edit of object `number` (0: the trailer), under the mutex: the next save writes it, and
    /// drawings interpret the pages again.
    void Changed(int number) {
        // A repair after the first edit would throw the edits away, so the engine must never start one.
        pdf->repair_attempted = 1;
        changed.insert(number);
        DropLists();
    }
    void DropLists() {
        fz_context* ctx = Context();
        for (auto& entry : lists) fz_drop_display_list(ctx, entry.list);
        lists.clear();
    }

    AdaptiveMutex mutex;
    pdf_document* pdf;
    /// The bytes that an appended revision follows: the file as opened, or as last saved.
    std::string base;
    bool base_loaded = false;
    /// Objects changed since the last save; 0 stands for the trailer.
    std::set<int> changed;
    /// The password that opened the file, for the tools that rewrite it and must keep its encryption.
    std::string password;

    // Both with the mutex held.
    /// Whether the content can be read: the file is not encrypted, or `password` opened it.
    bool Readable();
    /// True when the candidate opens the file. A wrong one changes nothing.
    bool TryPassword(const std::string& candidate);

private:
    // MuPDF forgets its key when a password fails, so the one that worked is given again to bring the key back.
    bool readable = false;
    bool tried_empty = false;
    struct Cached {
        int page_number;
        Layer layer;
        fz_display_list* list;
    };
    static constexpr size_t kCachedLists = 32;
    std::list<Cached> lists;  // most recently used first
};

}  // namespace corvan::engine
