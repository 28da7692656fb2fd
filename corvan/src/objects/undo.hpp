// The objects behind the undo handles: a manager names a document, a result one step, a snapshot one state.
#pragma once

#include <memory>

#include "corvan/objects.h"
#include "engine/undo.hpp"
#include "open_document/document.hpp"

namespace corvan {

struct UndoManager {
    std::weak_ptr<Document> document;
};

struct ResultSnapshot {
    engine::UndoStep step;
    std::weak_ptr<Document> document;
};

struct DocSnapshot {
    std::shared_ptr<engine::SnapshotState> state;
    std::weak_ptr<Document> document;
};

template <>
struct HandleObject<ZDL_UndoManager> {
    using type = UndoManager;
};
template <>
struct HandleObject<ZDL_ResultSnapshot> {
    using type = ResultSnapshot;
};
template <>
struct HandleObject<ZDL_DocSnapshot> {
    using type = DocSnapshot;
};

}  // namespace corvan
