/*
 * Moves a document between snapshots by writing back the objects that differ. Edited gathers the
 * numbers of changed objects in m_pending, and Take copies their present values into a new history
 * entry. Undo and Redo hand the numbers involved to Restore, which looks each value up in the
 * entries and, failing that, in a second document opened from the bytes of the file. Object number
 * 0 stands for the trailer throughout. The history begins on first use through Start, and the free
 * functions at the end hold the file's mutex for the length of a step.
 */
#include "engine/undo_record.hpp"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/object_copy.hpp"
#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

namespace {

// Shared by the histories of all files, each of which has its own mutex, so it must be atomic.
// Serials start at 1, which leaves 0 for a default SnapshotState.
std::atomic<uint64_t> g_serial{0};

constexpr uint64_t kFnvOffset = 14695981039346656037ull, kFnvPrime = 1099511628211ull;

// FNV-1a: xor first, then multiply. Passing the result of one call as `hash` of the next digests
// several pieces as one run of bytes.
uint64_t Fnv(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
    return hash;
}

/// The file as it was opened: the same bytes read again, opened with the live document's file key, or a new
/// document for a file that was made empty.
pdf_document* OpenPristine(fz_context* ctx, pdf_document* live, const std::string& key) {
    if (!live->file) return pdf_create_document(ctx);
    // fz_read_all reads from the present position on, so the live stream is first taken back to
    // its start.
    fz_seek(ctx, live->file, 0, SEEK_SET);
    fz_buffer* bytes = fz_read_all(ctx, live->file, 1 << 16);
    fz_stream* stream = nullptr;
    pdf_document* pristine = nullptr;
    // Both are assigned inside fz_try and read after a possible longjmp, which would leave them
    // undefined without fz_var.
    fz_var(stream);
    fz_var(pristine);
    fz_try(ctx) {
        stream = fz_open_buffer(ctx, bytes);
        pristine = pdf_open_document_with_stream(ctx, stream);
        if (pristine->crypt && !key.empty()) {
            std::memcpy(pdf_crypt_key(ctx, pristine->crypt), key.data(), std::min<size_t>(key.size(), 32));
        }
    }
    fz_always(ctx) {
        // Runs on success too: the opened document holds its own reference to the stream, and the
        // stream one to the buffer.
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, bytes);
    }
    fz_catch(ctx) {
        pdf_drop_document(ctx, pristine);
        fz_rethrow(ctx);
    }
    return pristine;
}

}  // namespace

// The map is walked in order of object number, so states that SameState calls equal get equal
// hashes. The upper half is folded into the lower to use all 64 bits.
uint32_t SnapshotState::Hash() const {
    uint64_t hash = kFnvOffset;
    for (const auto& [number, digest] : digests) {
        hash = Fnv(hash, &number, sizeof number);
        hash = Fnv(hash, &digest, sizeof digest);
    }
    return uint32_t(hash ^ (hash >> 32));
}

UndoRecord::Saved::Saved(Saved&& other) noexcept : value(other.value), stream(other.stream) {
    other.value = nullptr;
    other.stream = nullptr;
}

// The old value goes to `other` and is released when that is destroyed, so nothing is dropped
// twice or lost.
UndoRecord::Saved& UndoRecord::Saved::operator=(Saved&& other) noexcept {
    std::swap(value, other.value);
    std::swap(stream, other.stream);
    return *this;
}

UndoRecord::Saved::~Saved() {
    fz_context* ctx = Context();
    pdf_drop_obj(ctx, value);
    fz_drop_buffer(ctx, stream);
}

UndoRecord::~UndoRecord() {
    Clear();
}

void UndoRecord::Clear() {
    // Snapshot handles may share these states and outlive the history, so they are told before the
    // entries go.
    for (Entry& entry : m_history) entry.state->in_history = false;
    m_history.clear();
    m_position = 0;
    pdf_drop_document(Context(), m_pristine);
    m_pristine = nullptr;
}

void UndoRecord::Edited(int number) {
    // Restore reports its own writes as changes. Counting them as edits would make them pending
    // again and cut off the entries a redo needs.
    if (m_restoring) return;
    m_pending.insert(number);
    LeaveHistoryAfter(m_position);
}

void UndoRecord::LeaveHistoryAfter(size_t position) {
    // Adding to `position` rather than subtracting from the size keeps an empty history, as before
    // Start, from wrapping around.
    if (m_history.size() <= position + 1) return;
    for (size_t i = position + 1; i < m_history.size(); ++i) m_history[i].state->in_history = false;
    m_history.resize(position + 1);
}

void UndoRecord::Start() {
    if (!m_history.empty()) return;
    // The first snapshot is the file as opened; values that no snapshot holds come from there.
    auto state = std::make_shared<SnapshotState>();
    state->serial = ++g_serial;
    // Entry 0 has no values even when edits came before this call. Those stay in m_pending and go
    // into the next snapshot.
    m_history.push_back({std::move(state), {}});
    m_position = 0;
}

// Copies the object as it is now. An empty Saved means that the object does not exist in this
// state, which is a value to restore like any other.
UndoRecord::Saved UndoRecord::Capture(PdfFile::Impl& file, int number) {
    Saved saved;
    Call([&](fz_context* ctx) {
        pdf_document* pdf = file.pdf;
        if (number == 0) {
            saved.value = pdf_deep_copy_obj(ctx, pdf_trailer(ctx, pdf));
            return;
        }
        if (number >= pdf_xref_len(ctx, pdf) || !IsInUse(ctx, pdf, number)) return;
        pdf_obj* value = pdf_load_object(ctx, pdf, number);
        fz_try(ctx) {
            // A deep copy, because the live object can later be edited in place and the snapshot
            // must not change with it.
            saved.value = pdf_deep_copy_obj(ctx, value);
            if (pdf_obj_num_is_stream(ctx, pdf, number)) {
                // The data is taken raw, with its filters still applied, so that it fits the
                // /Filter entry saved in the value.
                fz_buffer* raw = pdf_load_raw_stream_number(ctx, pdf, number);
                fz_try(ctx) {
                    saved.stream = CopyOfBuffer(ctx, raw);
                }
                fz_always(ctx) {
                    fz_drop_buffer(ctx, raw);
                }
                fz_catch(ctx) {
                    fz_rethrow(ctx);
                }
            }
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, value);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    return saved;
}

UndoRecord::Saved UndoRecord::Pristine(PdfFile::Impl& file, int number) {
    Saved saved;
    Call([&](fz_context* ctx) {
        // Opened the first time a value is missing from the entries, then kept for later calls
        // until Clear.
        if (!m_pristine) m_pristine = OpenPristine(ctx, file.pdf, file.key);
        SameNumbers referrer(file.pdf);
        if (number == 0) {
            saved.value = CopyValue(ctx, pdf_trailer(ctx, m_pristine), file.pdf, referrer);
            return;
        }
        if (number >= pdf_xref_len(ctx, m_pristine) || !IsInUse(ctx, m_pristine, number)) return;
        pdf_obj* value = pdf_load_object(ctx, m_pristine, number);
        fz_try(ctx) {
            // The value belongs to m_pristine, so it is copied over for file.pdf instead of being
            // kept as it is.
            saved.value = CopyValue(ctx, value, file.pdf, referrer);
            if (pdf_obj_num_is_stream(ctx, m_pristine, number)) {
                saved.stream = pdf_load_raw_stream_number(ctx, m_pristine, number);
            }
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, value);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    return saved;
}

namespace {

/// Puts `value` back as the trailer, in place, since the engine keeps no other way to replace it.
void RestoreTrailer(fz_context* ctx, pdf_document* pdf, pdf_obj* value) {
    pdf_obj* trailer = pdf_trailer(ctx, pdf);
    while (pdf_dict_len(ctx, trailer) > 0) {
        // Deleting the entry lets go of the dictionary's reference to the key, so one is held
        // until the deletion is done.
        pdf_obj* key = pdf_keep_obj(ctx, pdf_dict_get_key(ctx, trailer, 0));
        pdf_dict_del(ctx, trailer, key);
        pdf_drop_obj(ctx, key);
    }
    for (int i = 0, n = pdf_dict_len(ctx, value); i < n; ++i) {
        // Puts in copies, so that later edits of the trailer cannot reach the values kept in the
        // history.
        pdf_dict_put_drop(ctx, trailer, pdf_dict_get_key(ctx, value, i),
                          pdf_deep_copy_obj(ctx, pdf_dict_get_val(ctx, value, i)));
    }
}

}  // namespace

// Sets each object in `numbers` to its value in snapshot `target`. The caller must name every
// object that may differ between the present document and that snapshot; others are left alone.
void UndoRecord::Restore(PdfFile::Impl& file, size_t target, const std::set<int>& numbers) {
    // Every value is found before the first is put back, so that a failure changes nothing.
    std::map<int, Saved> pristine;
    std::vector<std::pair<int, const Saved*>> values;
    for (int number : numbers) {
        const Saved* found = nullptr;
        // Searches from `target` down to entry 0, as an entry holds only what changed since the
        // one before. With target 2 and an object saved in entries 0 and 1, i takes 2, then 1, and
        // the value of entry 1 is used.
        for (size_t i = target + 1; i-- > 0 && !found;) {
            const auto it = m_history[i].values.find(number);
            if (it != m_history[i].values.end()) found = &it->second;
        }
        // Elements of a std::map stay where they are as others are added, so the pointers in
        // `values` remain good.
        if (!found) found = &(pristine[number] = Pristine(file, number));
        values.emplace_back(number, found);
    }
    m_restoring = true;
    try {
        for (const auto& [number, saved] : values) {
            Call([&](fz_context* ctx) {
                if (number == 0) {
                    RestoreTrailer(ctx, file.pdf, saved->value);
                } else {
                    PutObject(ctx, file.pdf, number, saved->value, saved->stream);
                }
            });
            file.Changed(number);
        }
    } catch (...) {
        // Cleared on failure as well, or Edited would ignore all later edits.
        m_restoring = false;
        throw;
    }
    m_restoring = false;
    // Fonts and images are kept by the engine under their objects, which now hold other values.
    Call([](fz_context* ctx) { fz_empty_store(ctx); });
    // Pending objects were among `numbers`, so the document now equals the target snapshot and
    // nothing is left to record.
    m_pending.clear();
    m_position = target;
}

// Starts from the digests of `base` and replaces those of the objects in `values`. An object that
// does not exist gets the bare offset as its digest, so its absence also counts when states are
// compared.
std::shared_ptr<SnapshotState> UndoRecord::StateWith(const SnapshotState& base, const std::map<int, Saved>& values) {
    auto state = std::make_shared<SnapshotState>();
    state->serial = ++g_serial;
    state->digests = base.digests;
    Call([&](fz_context* ctx) {
        for (const auto& [number, saved] : values) {
            uint64_t digest = kFnvOffset;
            if (saved.value) {
                size_t size = 0;
                char* text = pdf_sprint_obj(ctx, nullptr, 0, &size, saved.value, 1, 1);
                digest = Fnv(digest, text, size);
                fz_free(ctx, text);
                // Ends the text, so that bytes moving between the end of the value and the start
                // of the stream change the input.
                digest = Fnv(digest, "\0", 1);
            }
            if (saved.stream) {
                unsigned char* data = nullptr;
                const size_t size = fz_buffer_storage(ctx, saved.stream, &data);
                digest = Fnv(digest, data, size);
            }
            state->digests[number] = digest;
        }
    });
    return state;
}

UndoStep UndoRecord::Take(PdfFile::Impl& file) {
    Start();
    // A shared pointer of its own, since the push_back below may move the entries and a restore
    // changes m_position.
    const auto current = m_history[m_position].state;
    // With nothing changed, no entry is added and the step succeeds with the same state before and
    // after.
    if (m_pending.empty()) return {current, current, true};
    Entry entry;
    // All values are captured before the history is touched, so a failure here leaves the history
    // and m_pending as they were.
    for (int number : m_pending) entry.values.emplace(number, Capture(file, number));
    entry.state = StateWith(*current, entry.values);
    LeaveHistoryAfter(m_position);
    m_history.push_back(std::move(entry));
    m_position = m_history.size() - 1;
    m_pending.clear();
    return {current, m_history[m_position].state, true};
}

UndoStep UndoRecord::Undo(PdfFile::Impl& file) {
    Start();
    const auto current = m_history[m_position].state;
    if (m_position == 0) return {current, current, false};
    // Edits made since the current snapshot are undone along with it: at snapshot 3 with object 9
    // pending, object 9 and the objects of entry 3 all go back to their values in snapshot 2.
    std::set<int> numbers = m_pending;
    for (const auto& entry : m_history[m_position].values) numbers.insert(entry.first);
    Restore(file, m_position - 1, numbers);
    return {current, m_history[m_position].state, true};
}

UndoStep UndoRecord::Redo(PdfFile::Impl& file) {
    Start();
    const auto current = m_history[m_position].state;
    if (m_position + 1 >= m_history.size()) return {current, current, false};
    // Edited removes the later entries as soon as an object becomes pending, so the numbers come
    // in practice from the next entry.
    std::set<int> numbers = m_pending;
    for (const auto& entry : m_history[m_position + 1].values) numbers.insert(entry.first);
    Restore(file, m_position + 1, numbers);
    return {current, m_history[m_position].state, true};
}

std::shared_ptr<SnapshotState> UndoRecord::NextUndo(PdfFile::Impl&) {
    Start();
    return m_position > 0 ? m_history[m_position - 1].state : nullptr;
}

std::shared_ptr<SnapshotState> UndoRecord::NextRedo(PdfFile::Impl&) {
    Start();
    return m_position + 1 < m_history.size() ? m_history[m_position + 1].state : nullptr;
}

std::shared_ptr<SnapshotState> UndoRecord::DiscardAll(PdfFile::Impl& file) {
    Start();
    // The new first snapshot holds every object that differs from the file as opened.
    std::set<int> numbers = m_pending;
    // Entries after m_position describe states the document is not in, so they are left out. Entry
    // 0 counts, because an earlier DiscardAll may have filled it.
    for (size_t i = 0; i <= m_position; ++i) {
        for (const auto& entry : m_history[i].values) numbers.insert(entry.first);
    }
    Entry entry;
    for (int number : numbers) entry.values.emplace(number, Capture(file, number));
    // The base is empty because `numbers` already covers the objects of the entries being dropped.
    entry.state = StateWith(SnapshotState{}, entry.values);
    for (Entry& old : m_history) old.state->in_history = false;
    m_history.clear();
    m_history.push_back(std::move(entry));
    m_position = 0;
    m_pending.clear();
    return m_history[0].state;
}

namespace {

// The result is returned by value, so nothing the caller gets refers into the history once the
// mutex is released.
template <class Step>
auto UnderMutex(PdfFile& file, Step&& step) {
    PdfFile::Impl& impl = file.impl();
    std::lock_guard lock(impl.mutex);
    return step(impl);
}

}  // namespace

UndoStep TakeSnapshot(PdfFile& file) {
    return UnderMutex(file, [](PdfFile::Impl& impl) { return impl.undo.Take(impl); });
}
UndoStep Undo(PdfFile& file) {
    return UnderMutex(file, [](PdfFile::Impl& impl) { return impl.undo.Undo(impl); });
}
UndoStep Redo(PdfFile& file) {
    return UnderMutex(file, [](PdfFile::Impl& impl) { return impl.undo.Redo(impl); });
}
// Does not start the history; an empty one gives false, as for CanRedo.
bool CanUndo(PdfFile& file) {
    return UnderMutex(file, [](PdfFile::Impl& impl) { return impl.undo.CanUndo(); });
}
bool CanRedo(PdfFile& file) {
    return UnderMutex(file, [](PdfFile::Impl& impl) { return impl.undo.CanRedo(); });
}
std::shared_ptr<SnapshotState> NextUndoSnapshot(PdfFile& file) {
    return UnderMutex(file, [](PdfFile::Impl& impl) { return impl.undo.NextUndo(impl); });
}
std::shared_ptr<SnapshotState> NextRedoSnapshot(PdfFile& file) {
    return UnderMutex(file, [](PdfFile::Impl& impl) { return impl.undo.NextRedo(impl); });
}
std::shared_ptr<SnapshotState> DiscardAllSnapshots(PdfFile& file) {
    return UnderMutex(file, [](PdfFile::Impl& impl) { return impl.undo.DiscardAll(impl); });
}

}  // namespace corvan::engine
