// The registration function of each class of library commands.
#pragma once

namespace zandrel {

class PDFWorkerInstance;

void RegisterSharedCommandGroup_Settings(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDoc(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocInfo(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocViewPrefs(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PageSet(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Page(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Obj(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Filter(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_FilterReader(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_FilterWriter(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Rect(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Matrix2D(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Date(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PageLabel(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Iterator(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_DictIterator(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocPages(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ObjSet(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_SDFDoc(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_UndoManager(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ResultSnapshot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_DocSnapshot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_NameTree(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_NumberTree(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Image(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Font(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ShapedText(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ColorSettings(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ColorPt(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ColorSpace(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Function(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PatternColor(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Shading(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ElementReader(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Element(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ElementBuilder(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ElementWriter(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_GState(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_TextExtractor(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_TextExtractorLine(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_TextExtractorWord(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_TextExtractorStyle(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Certificates(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_SecurityHandler(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_DigitalSignatureField(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Verification(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Timestamps(PDFWorkerInstance& worker);

void RegisterHandWrittenCommand_Matrix2DMult(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_Element(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_corvanTerminate(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_PDFDocImportPages(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_SDFDocApplyCustomQuery(PDFWorkerInstance& worker);
/// The text extractor's geometry, string and colour commands, in their fixed order.
void RegisterHandWrittenCommands_Text(PDFWorkerInstance& worker);
/// Reading passwords back, and opening documents with the empty password.
void RegisterHandWrittenCommands_Security(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_GetCertPathsFromCMS(PDFWorkerInstance& worker);

}  // namespace zandrel
