// The undo history of a file, as the families see it: snapshots of its states, and steps between them.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/pdf_file.hpp"

namespace corvan::engine {

/// What a snapshot handle keeps of one state; no engine object, so it may outlive its file.
struct SnapshotState {
    uint64_t serial = 0;
    /// A digest of each object that some snapshot of the history holds, as it is in this state.
    std::map<int, uint64_t> digests;
    /// False once the snapshot has left its file's history.
    std::atomic<bool> in_history{true};

    uint32_t Hash() const;
    bool SameState(const SnapshotState& other) const { return digests == other.digests; }
};

/// The outcome of one step of the history.
struct UndoStep {
    std::shared_ptr<SnapshotState> before, after;
    bool ok = false;
};

/// The history of `file`; each takes the file's mutex.
UndoStep TakeSnapshot(PdfFile& file);
UndoStep Undo(PdfFile& file);
UndoStep Redo(PdfFile& file);
bool CanUndo(PdfFile& file);
bool CanRedo(PdfFile& file);
/// The snapshot that an undo or a redo would restore, or null.
std::shared_ptr<SnapshotState> NextUndoSnapshot(PdfFile& file);
std::shared_ptr<SnapshotState> NextRedoSnapshot(PdfFile& file);
/// Forgets the history; the present state becomes its only snapshot, which is given.
std::shared_ptr<SnapshotState> DiscardAllSnapshots(PdfFile& file);

}  // namespace corvan::engine
