// The flat interface of the undo history.
#include "objects/undo.hpp"

#include "runtime/strings.hpp"

using corvan::Document;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

namespace {

// Turns the manager's weak reference into a strong one that lasts for the call, so the document
// cannot be freed while the engine works on its file. The manager itself never keeps a document
// alive. It throws when the document is gone, so it must run inside Guard.
std::shared_ptr<Document> DocumentOf(ZDL_UndoManager self) {
    auto document = Resolve(self)->document.lock();
    if (!document) throw corvan::Error("The undo history's document has been destroyed");
    return document;
}

/// A new snapshot handle, ended with its document; null for no state.
ZDL_DocSnapshot SnapshotHandle(const std::shared_ptr<Document>& document,
                               std::shared_ptr<corvan::engine::SnapshotState> state) {
    if (!state) return nullptr;
    // The snapshot shares ownership of the state but only watches the document. A state therefore
    // stays readable after it has left the history, and a forgotten handle does not keep the
    // document in memory.
    auto snapshot = std::make_shared<corvan::DocSnapshot>(corvan::DocSnapshot{std::move(state), document});
    return corvan::Register<ZDL_DocSnapshot>(std::move(snapshot), document->Handle());
}

// Undo, Redo and TakeSnapshot differ only in the engine function passed as step. Its UndoStep is
// registered whether or not the step succeeded; the caller learns that from
// ZDL_ResultSnapshotIsOk.
template <class Step>
ZDL_Exception StepWith(ZDL_UndoManager self, ZDL_ResultSnapshot* result, Step&& step) {
    return Guard([&] {
        // Out comes before step, so if it rejects the pointer the history has not moved yet.
        auto& out = Out(result, "result");
        const auto document = DocumentOf(self);
        auto made = std::make_shared<corvan::ResultSnapshot>(corvan::ResultSnapshot{step(document->File()), document});
        out = corvan::Register<ZDL_ResultSnapshot>(std::move(made), document->Handle());
    });
}

// The engine function hands back a state that may be null, in which case the call succeeds with a
// null handle.
template <class Find>
ZDL_Exception SnapshotWith(ZDL_UndoManager self, ZDL_DocSnapshot* snapshot, Find&& find) {
    return Guard([&] {
        auto& out = Out(snapshot, "snapshot");
        const auto document = DocumentOf(self);
        out = SnapshotHandle(document, find(document->File()));
    });
}

template <class Read>
ZDL_Exception AskManager(ZDL_UndoManager self, bool* result, Read&& read) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = read(DocumentOf(self)->File());
    });
}

// Works from the step's own document, not from a manager, so a result can still be asked after its
// manager handle is destroyed. Every call makes a new DocSnapshot, so two handles for one state
// are compared with ZDL_DocSnapshotEquals and not by value.
template <class Pick>
ZDL_Exception StateOfResult(ZDL_ResultSnapshot self, ZDL_DocSnapshot* snapshot, Pick&& pick) {
    return Guard([&] {
        auto& out = Out(snapshot, "snapshot");
        const auto result = Resolve(self);
        const auto document = result->document.lock();
        if (!document) throw corvan::Error("The step's document has been destroyed");
        out = SnapshotHandle(document, pick(result->step));
    });
}

}  // namespace

ZDL_Exception ZDL_PDFDocGetUndoManager(ZDL_PDFDoc doc, ZDL_UndoManager* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        if (document->IsDetached()) throw corvan::Error("Only a document has an undo history");
        // Each call makes another manager. They all reach the same history through the document's
        // file, so destroying one leaves the others and the history as they are.
        out = corvan::Register<ZDL_UndoManager>(std::make_shared<corvan::UndoManager>(corvan::UndoManager{document}),
                                                doc);
    });
}

ZDL_Exception ZDL_UndoManagerDiscardAllSnapshots(ZDL_UndoManager self, ZDL_DocSnapshot* snapshot) {
    return SnapshotWith(self, snapshot, corvan::engine::DiscardAllSnapshots);
}

ZDL_Exception ZDL_UndoManagerUndo(ZDL_UndoManager self, ZDL_ResultSnapshot* result) {
    return StepWith(self, result, corvan::engine::Undo);
}

ZDL_Exception ZDL_UndoManagerCanUndo(ZDL_UndoManager self, bool* result) {
    return AskManager(self, result, corvan::engine::CanUndo);
}

ZDL_Exception ZDL_UndoManagerGetNextUndoSnapshot(ZDL_UndoManager self, ZDL_DocSnapshot* snapshot) {
    return SnapshotWith(self, snapshot, corvan::engine::NextUndoSnapshot);
}

ZDL_Exception ZDL_UndoManagerRedo(ZDL_UndoManager self, ZDL_ResultSnapshot* result) {
    return StepWith(self, result, corvan::engine::Redo);
}

ZDL_Exception ZDL_UndoManagerCanRedo(ZDL_UndoManager self, bool* result) {
    return AskManager(self, result, corvan::engine::CanRedo);
}

ZDL_Exception ZDL_UndoManagerGetNextRedoSnapshot(ZDL_UndoManager self, ZDL_DocSnapshot* snapshot) {
    return SnapshotWith(self, snapshot, corvan::engine::NextRedoSnapshot);
}

ZDL_Exception ZDL_UndoManagerTakeSnapshot(ZDL_UndoManager self, ZDL_ResultSnapshot* result) {
    return StepWith(self, result, corvan::engine::TakeSnapshot);
}

ZDL_Exception ZDL_UndoManagerDestroy(ZDL_UndoManager auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_ResultSnapshotCurrentState(ZDL_ResultSnapshot self, ZDL_DocSnapshot* snapshot) {
    return StateOfResult(self, snapshot, [](const corvan::engine::UndoStep& step) { return step.after; });
}

ZDL_Exception ZDL_ResultSnapshotPreviousState(ZDL_ResultSnapshot self, ZDL_DocSnapshot* snapshot) {
    return StateOfResult(self, snapshot, [](const corvan::engine::UndoStep& step) { return step.before; });
}

ZDL_Exception ZDL_ResultSnapshotIsOk(ZDL_ResultSnapshot self, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(self)->step.ok; });
}

ZDL_Exception ZDL_ResultSnapshotIsNullTransition(ZDL_ResultSnapshot self, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto& step = Resolve(self)->step;
        out = step.before == step.after || step.before->SameState(*step.after);
    });
}

ZDL_Exception ZDL_ResultSnapshotDestroy(ZDL_ResultSnapshot auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

// The hash has 32 bits, so different states may share one. Equal hashes are a hint;
// ZDL_DocSnapshotEquals decides.
ZDL_Exception ZDL_DocSnapshotGetHash(ZDL_DocSnapshot self, uint32_t* hash) {
    return Guard([&] { Out(hash, "hash") = Resolve(self)->state->Hash(); });
}

ZDL_Exception ZDL_DocSnapshotIsValid(ZDL_DocSnapshot self, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto snapshot = Resolve(self);
        // A state can drop out of the history while this handle still holds it, and the document
        // can end first; either makes the snapshot invalid.
        out = snapshot->state->in_history && !snapshot->document.expired();
    });
}

ZDL_Exception ZDL_DocSnapshotEquals(ZDL_DocSnapshot self, ZDL_DocSnapshot snapshot, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto a = Resolve(self), b = Resolve(snapshot);
        // The documents are compared first: states with the same content in two different
        // documents are not equal.
        out = a->document.lock() == b->document.lock() && a->state->SameState(*b->state);
    });
}

ZDL_Exception ZDL_DocSnapshotDestroy(ZDL_DocSnapshot auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}
