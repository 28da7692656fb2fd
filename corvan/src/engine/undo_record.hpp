// The undo history of a file, kept over the record of changed objects: a snapshot holds the values, stream data
// included, of the objects changed since the snapshot before it; what no snapshot holds is as the file was opened.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/engine.hpp"
#include "engine/undo.hpp"

namespace corvan::engine {

class UndoRecord {
public:
    UndoRecord() = default;
    UndoRecord(const UndoRecord&) = delete;
    UndoRecord& operator=(const UndoRecord&) = delete;
    ~UndoRecord();

    /// Called for every edit, under the file's mutex: the object joins the next snapshot, and what could have
    /// been redone is gone.
    void Edited(int number);
    /// Lets go of every kept value; the file calls it before it closes.
    void Clear();

    // Each of these runs under the file's mutex.
    UndoStep Take(PdfFile::Impl& file);
    UndoStep Undo(PdfFile::Impl& file);
    UndoStep Redo(PdfFile::Impl& file);
    bool CanUndo() const { return m_position > 0; }
    bool CanRedo() const { return m_position + 1 < m_history.size(); }
    std::shared_ptr<SnapshotState> NextUndo(PdfFile::Impl& file);
    std::shared_ptr<SnapshotState> NextRedo(PdfFile::Impl& file);
    std::shared_ptr<SnapshotState> DiscardAll(PdfFile::Impl& file);

private:
    /// The value of one object in one state: null when the object does not exist.
    struct Saved {
        pdf_obj* value = nullptr;
        fz_buffer* stream = nullptr;
        Saved() = default;
        Saved(Saved&& other) noexcept;
        Saved& operator=(Saved&& other) noexcept;
        ~Saved();
    };
    struct Entry {
        std::shared_ptr<SnapshotState> state;
        std::map<int, Saved> values;
    };

    void Start();
    Saved Capture(PdfFile::Impl& file, int number);
    Saved Pristine(PdfFile::Impl& file, int number);
    void Restore(PdfFile::Impl& file, size_t target, const std::set<int>& numbers);
    std::shared_ptr<SnapshotState> StateWith(const SnapshotState& base, const std::map<int, Saved>& values);
    void LeaveHistoryAfter(size_t position);

    std::vector<Entry> m_history;
    size_t m_position = 0;
    std::set<int> m_pending;  // changed since the current snapshot
    bool m_restoring = false;
    pdf_document* m_pristine = nullptr;  // the file as opened, read when a value older than every snapshot is needed
};

}  // namespace corvan::engine
