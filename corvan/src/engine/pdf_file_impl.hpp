// The state of an open PDF file inside the engine. Only the engine's own files see it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/font_subset.hpp"
#include "engine/page_order.hpp"
#include "engine/pdf_file.hpp"
#include "engine/undo_record.hpp"

namespace corvan::engine {

enum class Layer { Content, ViewAnnotations, PrintAnnotations };

/// What a recording of a page depends on besides the page.
struct RecordOptions {
    const LayerStates* layers = nullptr;  // the default configuration when null
    const std::map<int, char>* appearances = nullptr;
    bool highlight_fields = false;
    int only_annotation = 0;  // one annotation alone, by object number; never cached
    std::string Key() const;
};

/// Whether object `number` of `pdf` holds something, in the file or in memory.
bool IsInUse(fz_context* ctx, pdf_document* pdf, int number);

/// The generation of object `number` as the file stores it. An object in an object stream has generation 0: the
/// engine keeps its index in the stream where the generation goes.
int XrefGeneration(fz_context* ctx, pdf_document* pdf, int number);

/// The numbers of the objects that the trailer reaches.
std::vector<bool> Reachable(fz_context* ctx, pdf_document* pdf);

/// The version that a file's header names, ten times over (17 for 1.7): the file's own, or 1.7 for a new one.
inline int HeaderVersion(const pdf_document* pdf) {
    return pdf->version > 0 ? pdf->version : 17;
}

/// The document read from `stream`, which it drops whatever happens.
pdf_document* OpenDroppingStream(fz_context* ctx, fz_stream* stream);

/// The encryption that object `number` has in the file, or null.
pdf_crypt* CryptFor(fz_context* ctx, pdf_document* pdf, int number);

class PdfFile::Impl {
public:
    explicit Impl(pdf_document* pdf) : pdf(pdf) {}
    ~Impl() {
        DropLists();
        undo.Clear();
        fz_context* ctx = Context();
        for (const auto& [real, value] : exact_reals) pdf_drop_obj(ctx, real);
        for (const auto& reader : readers) pdf_drop_document(ctx, reader->pdf);
        fz_drop_buffer(ctx, reader_bytes);
        pdf_drop_document(ctx, pdf);
        std::fill(password.begin(), password.end(), '\0');
        std::fill(key.begin(), key.end(), '\0');
    }

    /// Runs `body` on this thread's context under the file's engine mutex.
    template <class Body>
    void Use(Body&& body) {
        std::lock_guard lock(mutex);
        Call([&](fz_context* ctx) { body(ctx, pdf); });
    }

    /// A kept display list of one layer of a page, recorded now when the cache has none, with the optional content
    /// that `states` shows (the default configuration when null).
    fz_display_list* List(int page_number, Layer layer, bool caching, fz_cookie* cookie,
                          const RecordOptions& options = {});

    /// A new number object of `value`, under the mutex: an integer when it is whole (the engine holds integers to
    /// 64 bits), a real otherwise. The engine holds reals as floats, so a real that a float would change is
    /// remembered with its double, which the getters and the writer give.
    pdf_obj* NewNumber(fz_context* ctx, double value);
    /// The value of the number object `number`: a real made by NewNumber as it was set.
    double NumberValue(fz_context* ctx, pdf_obj* number) const;

    /// Records an edit of object `number` (0: the trailer), under the mutex: the next save writes it, and
    /// drawings interpret the pages again.
    void Changed(int number) {
        // A repair after the first edit would throw the edits away, so the engine must never start one.
        if (!pdf->repair_attempted) {
            pdf->repair_attempted = 1;
            repair_forbidden = true;
        }
        altered.store(true);
        changed.insert(number);
        ++edits;
        undo.Edited(number);
        page_order.Changed(number);
        DropLists();
    }
    /// Whether the engine rebuilt the cross-reference table, rather than our edits forbidding it to.
    bool Repaired() const { return pdf->repair_attempted && !repair_forbidden; }
    void DropLists() {
        fz_context* ctx = Context();
        for (auto& entry : lists) fz_drop_display_list(ctx, entry.list);
        lists.clear();
    }

    AdaptiveMutex mutex;
    pdf_document* pdf;
    /// The bytes a file was opened from, when the pages' content may also be recorded on a second reading of them
    /// (see Reader); null otherwise.
    fz_buffer* reader_bytes = nullptr;
    /// The bytes that an appended revision follows: the file as opened, or as last saved.
    std::string base;
    bool base_loaded = false;
    /// Objects changed since the last save; 0 stands for the trailer.
    std::set<int> changed;
    /// The password that opened the file, as the bytes that its revision hashes, and the file key it gave, for the
    /// tools that rewrite it and must keep its encryption.
    std::string password;
    std::string key;
    PasswordAccess access = PasswordAccess::None;
    /// What saves write in place of the file's own encryption, when it says so.
    std::shared_ptr<const SaveSecurity> save_security;
    /// Signatures that the next save makes, by their dictionaries' numbers.
    std::map<int, std::shared_ptr<const SaveSigner>> signers;
    /// Counts the edits, so that a layout can tell whether the document changed since it was made.
    uint64_t edits = 0;
    /// The count of edits that the last save which succeeded wrote.
    uint64_t saved_edits = 0;
    /// The reals set since opening whose double a float would change, each kept, with that double.
    std::map<pdf_obj*, double> exact_reals;
    size_t exact_reals_bound = 64;  // the count at which those no longer in the document go
    /// The file laid out for a signature made elsewhere, waiting for its signature.
    struct Layout {
        int dictionary = 0;
        uint64_t edits = 0;
        std::string bytes;
        size_t contents_open = 0, contents_close = 0;
    };
    std::optional<Layout> layout;
    /// Set by the first edit (or a repair of the file): from then on only `pdf` is as the document is.
    std::atomic<bool> altered{false};
    /// Set when the first edit, not a repair, raised the engine's repair flag.
    bool repair_forbidden = false;
    /// The path the file was opened from, if it came from one.
    std::string path;
    /// Where the engine reads the file's bytes from: memory, the caller's file, a private file of the disk cache, or
    /// the downloader of a remote file (which disk caching leaves as it is).
    enum class Source { Memory, Path, DiskCache, Remote } source = Source::Memory;
    /// The open, already unlinked file of the disk cache; closed after the engine has let go of its stream.
    std::unique_ptr<FILE, int (*)(FILE*)> disk_cache{nullptr, fclose};
    UndoRecord undo;
    PageOrder page_order;
    /// The bytes of a remote file, which may not all have arrived; null for every other file.
    std::shared_ptr<ByteSource> remote;
    /// While a remote file downloads, pages are found without walking the whole page tree.
    bool Downloading() const { return remote && !remote->Complete(); }
    /// Fonts whose programs each save writes as subsets.
    std::vector<SubsetFont> subset_fonts;

    // Both with the mutex held.
    /// Whether the content can be read: the file is not encrypted, or `password` opened it.
    bool Readable();
    /// True when the candidate (the bytes that the revision hashes, as they are) opens the file. A wrong one
    /// changes nothing.
    bool TryPassword(const std::string& candidate);
    /// What the candidate grants; nothing changes.
    PasswordAccess AccessOf(const std::string& candidate);

private:
    /// A second reading of the file's bytes, on which a page's content is recorded while another thread holds
    /// `mutex`: two workers drawing or reading pages of one document then record at once. Only while nothing has
    /// been edited, when both readings hold the same objects under the same numbers.
    struct Reader {
        std::mutex mutex;
        pdf_document* pdf = nullptr;
    };
    static constexpr size_t kReaders = 2;
    /// A recording of the page's content on a free reader, or null when none can be had.
    fz_display_list* ListOnReader(int page_number, fz_cookie* cookie, const RecordOptions& options);
    /// Lets go of the readers that no thread uses, once an edit has made them stale.
    void DropIdleReaders();
    // With the mutex held.
    fz_display_list* CachedList(int page_number, Layer layer, const std::string& key);
    void Cache(int page_number, Layer layer, const std::string& key, fz_display_list* list);
    /// Records on the document itself, and keeps the list when `caching`.
    fz_display_list* Record(int page_number, Layer layer, bool caching, fz_cookie* cookie, const RecordOptions& options,
                            const std::string& key);
    std::mutex readers_mutex;
    std::vector<std::unique_ptr<Reader>> readers;

    bool readable = false;
    bool tried_empty = false;
    struct Cached {
        int page_number;
        Layer layer;
        std::string states;
        fz_display_list* list;
    };
    static constexpr size_t kCachedLists = 32;
    std::list<Cached> lists;  // most recently used first
};

}  // namespace corvan::engine
