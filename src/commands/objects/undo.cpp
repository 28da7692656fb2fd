#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/objects.h"

namespace zandrel {

void RegisterSharedCommandGroup_UndoManager(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.getUndoManager", ZDL_PDFDocGetUndoManager, {"doc"});
    group.Add("UndoManager.discardAllSnapshots", ZDL_UndoManagerDiscardAllSnapshots, {"self"});
    group.Add("UndoManager.undo", ZDL_UndoManagerUndo, {"self"});
    group.Add("UndoManager.canUndo", ZDL_UndoManagerCanUndo, {"self"});
    group.Add("UndoManager.getNextUndoSnapshot", ZDL_UndoManagerGetNextUndoSnapshot, {"self"});
    group.Add("UndoManager.redo", ZDL_UndoManagerRedo, {"self"});
    group.Add("UndoManager.canRedo", ZDL_UndoManagerCanRedo, {"self"});
    group.Add("UndoManager.getNextRedoSnapshot", ZDL_UndoManagerGetNextRedoSnapshot, {"self"});
    group.Add("UndoManager.takeSnapshot", ZDL_UndoManagerTakeSnapshot, {"self"});
    group.Add("UndoManager.destroy", ZDL_UndoManagerDestroy, {"auto_dealloc_obj"});
}

void RegisterSharedCommandGroup_ResultSnapshot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("ResultSnapshot.currentState", ZDL_ResultSnapshotCurrentState, {"self"});
    group.Add("ResultSnapshot.previousState", ZDL_ResultSnapshotPreviousState, {"self"});
    group.Add("ResultSnapshot.isOk", ZDL_ResultSnapshotIsOk, {"self"});
    group.Add("ResultSnapshot.isNullTransition", ZDL_ResultSnapshotIsNullTransition, {"self"});
    group.Add("ResultSnapshot.destroy", ZDL_ResultSnapshotDestroy, {"auto_dealloc_obj"});
}

void RegisterSharedCommandGroup_DocSnapshot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("DocSnapshot.getHash", ZDL_DocSnapshotGetHash, {"self"});
    group.Add("DocSnapshot.isValid", ZDL_DocSnapshotIsValid, {"self"});
    group.Add("DocSnapshot.equals", ZDL_DocSnapshotEquals, {"self", "snapshot"});
    group.Add("DocSnapshot.destroy", ZDL_DocSnapshotDestroy, {"auto_dealloc_obj"});
}

}  // namespace zandrel
