// Files read while they download: a seekable engine stream over a ByteSource, which raises the engine's "try later"
// error for bytes not there (any other error would start a repair), pages found along the Kids arrays without
// loading the others, and the closure of what one page needs.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/byte_source.hpp"
#include "engine/engine.hpp"
#include "engine/page_tree.hpp"
#include "engine/pdf_file.hpp"
#include "engine/pdf_file_impl.hpp"
#include "engine/remote_pages.hpp"

namespace corvan::engine {

namespace {

thread_local bool t_no_wait = false;
thread_local bool t_missed = false;
thread_local uint64_t t_missed_offset = 0;

struct RemoteStream {
    ByteSource* source;
    unsigned char buffer[16384];
};

/// Fills the buffer from the stream's position; -1 with `why` filled when the bytes are not there.
int64_t FillRemote(fz_stream* stm, char* why, size_t why_size) noexcept {
    auto* state = static_cast<RemoteStream*>(stm->state);
    std::string reason;
    const int64_t got = state->source->Read(uint64_t(stm->pos), state->buffer, sizeof state->buffer, reason);
    if (got < 0) {
        NoWaitScope::RecordMiss(uint64_t(stm->pos));
        std::snprintf(why, why_size, "%s", reason.c_str());
    }
    return got;
}

int NextRemote(fz_context* ctx, fz_stream* stm, size_t) {
    char why[256];
    const int64_t got = FillRemote(stm, why, sizeof why);
    if (got < 0) fz_throw(ctx, FZ_ERROR_TRYLATER, "%s", why);
    auto* state = static_cast<RemoteStream*>(stm->state);
    stm->rp = state->buffer;
    stm->wp = state->buffer + got;
    stm->pos += got;
    if (got == 0) return EOF;
    return *stm->rp++;
}

void SeekRemote(fz_context*, fz_stream* stm, int64_t offset, int whence) {
    auto* state = static_cast<RemoteStream*>(stm->state);
    const auto size = int64_t(state->source->Size());
    if (whence == SEEK_CUR) offset += stm->pos - (stm->wp - stm->rp);
    if (whence == SEEK_END) offset += size;
    stm->pos = std::clamp<int64_t>(offset, 0, size);
    stm->rp = stm->wp = state->buffer;
}

void DropRemote(fz_context*, void* state) {
    delete static_cast<RemoteStream*>(state);
}

/// Adds the indirect objects that `obj` reaches through direct containers; /Parent is never followed.
void CollectReferences(fz_context* ctx, pdf_obj* obj, std::vector<int>& found, int depth = 0) {
    if (depth > 64) return;
    if (pdf_is_indirect(ctx, obj)) {
        if (found.size() < found.capacity()) found.push_back(pdf_to_num(ctx, obj));
        return;
    }
    if (pdf_is_array(ctx, obj)) {
        const int n = pdf_array_len(ctx, obj);
        for (int i = 0; i < n; ++i) CollectReferences(ctx, pdf_array_get(ctx, obj, i), found, depth + 1);
    } else if (pdf_is_dict(ctx, obj)) {
        const int n = pdf_dict_len(ctx, obj);
        for (int i = 0; i < n; ++i) {
            if (pdf_name_eq(ctx, pdf_dict_get_key(ctx, obj, i), PDF_NAME(Parent))) continue;
            CollectReferences(ctx, pdf_dict_get_val(ctx, obj, i), found, depth + 1);
        }
    }
}

/// How many references CollectReferences would add, so that the list can be made large enough first.
int CountReferences(fz_context* ctx, pdf_obj* obj, int depth = 0) {
    if (depth > 64) return 0;
    if (pdf_is_indirect(ctx, obj)) return 1;
    int count = 0;
    if (pdf_is_array(ctx, obj)) {
        const int n = pdf_array_len(ctx, obj);
        for (int i = 0; i < n; ++i) count += CountReferences(ctx, pdf_array_get(ctx, obj, i), depth + 1);
    } else if (pdf_is_dict(ctx, obj)) {
        const int n = pdf_dict_len(ctx, obj);
        for (int i = 0; i < n; ++i) {
            if (pdf_name_eq(ctx, pdf_dict_get_key(ctx, obj, i), PDF_NAME(Parent))) continue;
            count += CountReferences(ctx, pdf_dict_get_val(ctx, obj, i), depth + 1);
        }
    }
    return count;
}

bool IsPageNode(fz_context* ctx, pdf_obj* obj) {
    pdf_obj* type = pdf_dict_get(ctx, obj, PDF_NAME(Type));
    return pdf_name_eq(ctx, type, PDF_NAME(Page)) || pdf_name_eq(ctx, type, PDF_NAME(Pages));
}

/// Loads object `number`, makes sure that the data of a stream has arrived (the engine's raw stream reader takes a
/// missing end for a short stream), and adds what the object refers to unless it is another page.
void LoadOne(PdfFile::Impl& impl, int number, bool root, std::vector<int>& next) {
    int references = 0;
    int64_t data = 0, length = 0;
    Call([&](fz_context* ctx) {
        pdf_obj* obj = pdf_load_object(ctx, impl.pdf, number);
        fz_try(ctx) {
            if (pdf_obj_num_is_stream(ctx, impl.pdf, number)) {
                data = pdf_get_xref_entry_no_null(ctx, impl.pdf, number)->stm_ofs;
                length = pdf_dict_get_int(ctx, obj, PDF_NAME(Length));
            }
            if (root || !IsPageNode(ctx, obj)) references = CountReferences(ctx, obj);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, obj);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    if (data > 0 && impl.remote) {
        // The reader looks past the data for its "endstream".
        const uint64_t end =
            std::min(impl.remote->Size(), uint64_t(data) + uint64_t(std::max<int64_t>(length, 0)) + 32);
        const uint64_t missing = impl.remote->FirstMissing(uint64_t(data), end);
        if (missing < end) {
            NoWaitScope::RecordMiss(missing);
            throw BytesMissing("The data of object " + std::to_string(number) + " has not arrived yet");
        }
    }
    if (references == 0) return;
    next.reserve(next.size() + size_t(references));
    Call([&](fz_context* ctx) {
        pdf_obj* obj = pdf_load_object(ctx, impl.pdf, number);
        CollectReferences(ctx, obj, next);
        pdf_drop_obj(ctx, obj);
    });
}

/// Loads every object reachable from `start`, the page or outline root, without entering other pages.
void LoadClosure(PdfFile::Impl& impl, std::vector<int> start) {
    int objects = 0;
    Call([&](fz_context* ctx) { objects = pdf_xref_len(ctx, impl.pdf); });
    std::vector<char> seen(size_t(std::max(objects, 0)), 0);
    const std::vector<int> roots = start;
    std::vector<int> pending = std::move(start);
    while (!pending.empty()) {
        const int number = pending.back();
        pending.pop_back();
        if (number <= 0 || number >= objects || seen[size_t(number)]) continue;
        seen[size_t(number)] = 1;
        const bool root = std::find(roots.begin(), roots.end(), number) != roots.end();
        LoadOne(impl, number, root, pending);
    }
}

}  // namespace

NoWaitScope::NoWaitScope() : m_previous(t_no_wait) {
    t_no_wait = true;
    t_missed = false;
}
NoWaitScope::~NoWaitScope() {
    t_no_wait = m_previous;
}
bool NoWaitScope::Active() {
    return t_no_wait;
}
bool NoWaitScope::Missed(uint64_t& offset) {
    if (t_missed) offset = t_missed_offset;
    return t_missed;
}
void NoWaitScope::RecordMiss(uint64_t offset) {
    if (!t_no_wait || t_missed) return;
    t_missed = true;
    t_missed_offset = offset;
}

std::unique_ptr<PdfFile> PdfFile::FromSource(std::shared_ptr<ByteSource> source) {
    pdf_document* pdf = nullptr;
    ByteSource* bytes = source.get();
    Call([&](fz_context* ctx) {
        auto* state = new RemoteStream{bytes, {}};
        fz_stream* stream = fz_new_stream(ctx, state, NextRemote, DropRemote);
        stream->seek = SeekRemote;
        pdf = OpenDroppingStream(ctx, stream);
    });
    auto impl = std::make_unique<Impl>(pdf);
    impl->remote = std::move(source);
    impl->source = Impl::Source::Remote;
    return std::unique_ptr<PdfFile>(new PdfFile(std::move(impl)));
}

int RemotePageNumber(fz_context* ctx, pdf_document* pdf, int index) {
    pdf_obj* node = pdf_dict_getp(ctx, pdf_trailer(ctx, pdf), "Root/Pages");
    for (int depth = 0; depth < 64 && node; ++depth) {
        pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
        const int n = pdf_array_len(ctx, kids);
        pdf_obj* chosen = nullptr;
        if (pdf_dict_get_int(ctx, node, PDF_NAME(Count)) == n) {
            // As many pages as kids: each kid is a page, so none but the one asked for is loaded.
            if (index < 0 || index >= n) return 0;
            chosen = pdf_array_get(ctx, kids, index);
            index = 0;
        } else {
            for (int i = 0; i < n && !chosen; ++i) {
                pdf_obj* kid = pdf_array_get(ctx, kids, i);
                const bool inner = pdf_name_eq(ctx, pdf_dict_get(ctx, kid, PDF_NAME(Type)), PDF_NAME(Pages));
                const int count = inner ? pdf_dict_get_int(ctx, kid, PDF_NAME(Count)) : 1;
                if (index < count)
                    chosen = kid;
                else
                    index -= count;
            }
        }
        if (!chosen) return 0;
        if (!pdf_name_eq(ctx, pdf_dict_get(ctx, chosen, PDF_NAME(Type)), PDF_NAME(Pages)))
            return pdf_to_num(ctx, chosen);
        node = chosen;
    }
    return 0;
}

void PdfFile::LoadPageClosure(int index) {
    Impl& impl = *m_impl;
    std::lock_guard lock(impl.mutex);
    int number = 0;
    std::vector<int> start;
    Call([&](fz_context* ctx) { number = impl.Downloading() ? RemotePageNumber(ctx, impl.pdf, index) : 0; });
    const PageWalk* walk = impl.Downloading() ? nullptr : impl.page_order.Walk(impl.pdf, impl.repair_forbidden);
    if (walk) {
        if (index >= 0 && size_t(index) < walk->pages.size()) number = walk->pages[size_t(index)];
    } else if (number <= 0) {
        Call([&](fz_context* ctx) { number = pdf_to_num(ctx, pdf_lookup_page_obj(ctx, impl.pdf, index)); });
    }
    if (number <= 0) throw Error("Page " + std::to_string(index + 1) + " has no dictionary of its own");
    start.push_back(number);
    // What the page inherits is read from its ancestors, which are not walked whole.
    start.reserve(64 * std::size(kInheritedKeys) + 1);
    Call([&](fz_context* ctx) {
        pdf_obj* page = pdf_load_object(ctx, impl.pdf, number);
        // The document's table keeps the page, so what it points to stays valid.
        pdf_drop_obj(ctx, page);
        pdf_obj* node = pdf_dict_get(ctx, page, PDF_NAME(Parent));
        for (int depth = 0; depth < 64 && pdf_is_dict(ctx, node); ++depth) {
            for (const char* key : kInheritedKeys) {
                pdf_obj* value = pdf_dict_gets(ctx, node, key);
                if (pdf_is_indirect(ctx, value) && start.size() < start.capacity()) {
                    start.push_back(pdf_to_num(ctx, value));
                }
            }
            node = pdf_dict_get(ctx, node, PDF_NAME(Parent));
        }
    });
    LoadClosure(impl, std::move(start));
}

std::shared_ptr<ByteSource> PdfFile::Source() {
    return m_impl->remote;
}

void PdfFile::LoadOutlineClosure() {
    Impl& impl = *m_impl;
    std::lock_guard lock(impl.mutex);
    int outlines = 0;
    Call([&](fz_context* ctx) {
        outlines = pdf_to_num(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, impl.pdf), "Root/Outlines"));
    });
    if (outlines > 0) LoadClosure(impl, {outlines});
}

}  // namespace corvan::engine
