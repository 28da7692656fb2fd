// The registration function of each class of library commands.
#pragma once

namespace zandrel {

class PDFWorkerInstance;

void RegisterSharedCommandGroup_Settings(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Switches(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_FontSettings(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDoc(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocInfo(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocViewPrefs(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PageSet(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Page(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PageIterator(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Obj(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Filter(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_FilterIterator(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_FilterReader(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_FilterWriter(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Rect(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Matrix2D(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_GeometryCollection(PDFWorkerInstance& worker);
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
void RegisterSharedCommandGroup_OCGContext(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_OCG(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_OCGConfig(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_OCMD(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocLayers(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFRasterizer(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDraw(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_TextSearch(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Highlights(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Redactor(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ContentReplacer(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocTextComparisons(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocVisualComparisons(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Download(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PageAnnots(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocAnnots(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Annot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_AnnotBorderStyle(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_MarkupAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_TextMarkupAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_HighlightAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_SquigglyAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_StrikeOutAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_UnderlineAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_LineAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_CircleAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_SquareAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_FreeTextAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_InkAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PolyLineAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PolygonAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_TextAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_CaretAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PopupAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_LinkAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_FileAttachmentAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ScreenAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_MovieAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_SoundAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_RedactionAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_RubberStampAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_WatermarkAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Field(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocForm(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PageForm(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_FDFDoc(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_FDFField(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocFDF(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_WidgetAnnot(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ComboBoxWidget(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ListBoxWidget(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_TextWidget(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_CheckBoxWidget(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_RadioButtonWidget(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PushButtonWidget(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_RadioButtonGroup(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_SignatureWidget(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Bookmark(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Destination(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocViewPrefsNavigation(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Action(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ActionParameter(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_KeyStrokeEventData(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_KeyStrokeActionResult(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ViewChangeCollection(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocNavigation(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_FileSpec(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_SElement(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_STree(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ContentItem(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFDocStructure(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_RoleMap(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ClassMap(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_AttrObj(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ElementStructure(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Certificates(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_SecurityHandler(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_DigitalSignatureField(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Verification(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Timestamps(PDFWorkerInstance& worker);

void RegisterSharedCommandGroup_Stamper(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_HTML2PDF(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Convert(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_DocumentConversion(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Flattener(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Reflow(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_OCRModule(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_OfficeConversion(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_ConversionPrinter(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_AddOnModules(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_VectorExports(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_Zub(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_LayoutElements(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_PDFACompliance(PDFWorkerInstance& worker);
void RegisterSharedCommandGroup_WebFontDownloader(PDFWorkerInstance& worker);

void RegisterHandWrittenCommand_Matrix2DMult(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_Element(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_ElementBuilderCreateUnicodeTextRun(PDFWorkerInstance& worker);
/// The conversions whose bytes go through temporary files.
void RegisterHandWrittenCommands_Convert(PDFWorkerInstance& worker);
void RegisterHandWrittenCommands_VectorExports(PDFWorkerInstance& worker);
/// The Zub conversions through temporary files, and those that take their options as a plain dictionary.
void RegisterHandWrittenCommands_Zub(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_corvanTerminate(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_PDFDocImportPages(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_SDFDocApplyCustomQuery(PDFWorkerInstance& worker);
/// The appearance commands of annotations and documents whose arguments need hand-written reading.
void RegisterHandWrittenCommands_Appearance(PDFWorkerInstance& worker);
/// The text extractor's geometry, string and colour commands, in their fixed order.
void RegisterHandWrittenCommands_Text(PDFWorkerInstance& worker);
/// "PDFRasterizer.rasterize" and "PDFRasterizer.setErrorReportProc".
void RegisterHandWrittenCommands_Rasterizer(PDFWorkerInstance& worker);
/// "PDFDraw.getBitmap" and "PDFDraw.exportBuffer".
void RegisterHandWrittenCommands_PDFDraw(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_RedactorRedact(PDFWorkerInstance& worker);
/// Reading passwords back, and opening documents with the empty password.
void RegisterHandWrittenCommands_Security(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_GetCertPathsFromCMS(PDFWorkerInstance& worker);
/// "pdfaComplianceCreateFromFile" and "pdfaComplianceCreateFromBuffer".
void RegisterHandWrittenCommands_PDFACompliance(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_OptimizerOptimize(PDFWorkerInstance& worker);
void RegisterHandWrittenCommands_FilterReader(PDFWorkerInstance& worker);
void RegisterHandWrittenCommands_FilterMemory(PDFWorkerInstance& worker);
void RegisterHandWrittenCommand_IteratorCurrent(PDFWorkerInstance& worker);

}  // namespace zandrel
