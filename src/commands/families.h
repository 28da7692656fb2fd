// The registration function of each class of library commands.
#pragma once

namespace zandrel {

class PDFWorkerInstance;

void RegisterSharedCommandGroup_corvanGetVersion(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDoc(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocInfo(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocViewPrefs(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PageSet(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Page(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Obj(PDFWorkerInstance& worker);

}  // namespace zandrel
