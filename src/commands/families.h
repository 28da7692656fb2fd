// The registration function of each class of library commands.
#pragma once

namespace zandrel {

class PDFWorkerInstance;

void RegisterSharedCommandGroup_corvanGetVersion(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDoc(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Page(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Obj(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocPages(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Iterator(PDFWorkerInstance& worker);

void RegisterHandWrittenCommandGroup_Iterator(PDFWorkerInstance& worker);
void RegisterHandWrittenCommandGroup_PDFDocPages(PDFWorkerInstance& worker);

}  // namespace zandrel
