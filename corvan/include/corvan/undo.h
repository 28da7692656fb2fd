// The undo history of a document: snapshots of its objects, stream data, page tree and trailer included, and
// steps back and forth between them. The first snapshot is the document as it was opened; an edit after an undo
// ends what could have been redone. Handles of the document's objects stay good across every step.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(UndoManager);
ZDL_HANDLE(ResultSnapshot);
ZDL_HANDLE(DocSnapshot);

/// A handle of the document's one history; each call gives a new handle, which ZDL_UndoManagerDestroy ends.
ZDL_API ZDL_Exception ZDL_PDFDocGetUndoManager(ZDL_PDFDoc doc, ZDL_UndoManager* result);

/// Forgets the history: the present state becomes its only snapshot, which is given.
ZDL_API ZDL_Exception ZDL_UndoManagerDiscardAllSnapshots(ZDL_UndoManager self, ZDL_DocSnapshot* snapshot);
/// Restores the snapshot before the present one, dropping any edit made since the present one was taken. With
/// nothing to undo, the result is not ok and nothing changes.
ZDL_API ZDL_Exception ZDL_UndoManagerUndo(ZDL_UndoManager self, ZDL_ResultSnapshot* result);
ZDL_API ZDL_Exception ZDL_UndoManagerCanUndo(ZDL_UndoManager self, bool* result);
/// The snapshot that an undo would restore, or null.
ZDL_API ZDL_Exception ZDL_UndoManagerGetNextUndoSnapshot(ZDL_UndoManager self, ZDL_DocSnapshot* snapshot);
/// Restores the snapshot after the present one, if an undo left one.
ZDL_API ZDL_Exception ZDL_UndoManagerRedo(ZDL_UndoManager self, ZDL_ResultSnapshot* result);
ZDL_API ZDL_Exception ZDL_UndoManagerCanRedo(ZDL_UndoManager self, bool* result);
ZDL_API ZDL_Exception ZDL_UndoManagerGetNextRedoSnapshot(ZDL_UndoManager self, ZDL_DocSnapshot* snapshot);
/// Records the edits made since the present snapshot as a new one; without edits it is a null transition.
ZDL_API ZDL_Exception ZDL_UndoManagerTakeSnapshot(ZDL_UndoManager self, ZDL_ResultSnapshot* result);
ZDL_API ZDL_Exception ZDL_UndoManagerDestroy(ZDL_UndoManager auto_dealloc_obj);

ZDL_API ZDL_Exception ZDL_ResultSnapshotCurrentState(ZDL_ResultSnapshot self, ZDL_DocSnapshot* snapshot);
ZDL_API ZDL_Exception ZDL_ResultSnapshotPreviousState(ZDL_ResultSnapshot self, ZDL_DocSnapshot* snapshot);
/// Whether the step was made.
ZDL_API ZDL_Exception ZDL_ResultSnapshotIsOk(ZDL_ResultSnapshot self, bool* result);
/// Whether the states before and after the step are the same.
ZDL_API ZDL_Exception ZDL_ResultSnapshotIsNullTransition(ZDL_ResultSnapshot self, bool* result);
ZDL_API ZDL_Exception ZDL_ResultSnapshotDestroy(ZDL_ResultSnapshot auto_dealloc_obj);

/// A digest of the state: equal states have equal hashes.
ZDL_API ZDL_Exception ZDL_DocSnapshotGetHash(ZDL_DocSnapshot self, uint32_t* hash);
/// Whether the snapshot is still in its document's history, so that undo or redo can reach it.
ZDL_API ZDL_Exception ZDL_DocSnapshotIsValid(ZDL_DocSnapshot self, bool* result);
/// Whether the two snapshots hold the same state.
ZDL_API ZDL_Exception ZDL_DocSnapshotEquals(ZDL_DocSnapshot self, ZDL_DocSnapshot snapshot, bool* result);
ZDL_API ZDL_Exception ZDL_DocSnapshotDestroy(ZDL_DocSnapshot auto_dealloc_obj);
