// The registration function of each class of library commands.
#pragma once

namespace zandrel {

class PDFWorkerInstance;

void RegisterSharedCommandGroup_corvanGetVersion(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDoc(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Page(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Obj(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ObjSet(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_SDFDoc(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_UndoManager(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ResultSnapshot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_DocSnapshot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_NameTree(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_NumberTree(PDFWorkerInstance& worker);

void RegisterHandWrittenCommand_SDFDocApplyCustomQuery(PDFWorkerInstance& worker);

}  // namespace zandrel
