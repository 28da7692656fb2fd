// The registration roots of the library commands.
#include "commands/families.h"
#include "commands/filters/streambuffers.h"
#include "commands/objects/iterator.h"
#include "viewer/pdfworker.h"

namespace zandrel {

// These two methods fill a PDFWorkerInstance with the commands it can answer. The first calls a
// long list of free functions, one per group, and the second adds hand-written commands, either by
// pairing a name with a handler or through further free functions. Nothing passes from one call to
// the next except the instance itself. Several groups, such as Filter, Iterator and Element, have
// entries in both methods, so the full command set needs both to run. No exception is caught here,
// so one thrown by a call leaves the entries below it unregistered.
void PDFWorkerInstance::RegisterSharedCommands() {
    // One registration function for each class of src/commands/; no two register the same name.
    RegisterSharedCommandGroup_Settings(*this);
    // The document commands are spread over many functions whose names start with PDFDoc. Info and
    // view preferences follow here, while pages, layers, comparisons, annotations, forms, FDF,
    // navigation and structure come further down beside their related groups. Before adding a
    // document command, look through all of them, since a name may be registered only once.
    RegisterSharedCommandGroup_PDFDoc(*this);
    RegisterSharedCommandGroup_PDFDocInfo(*this);
    RegisterSharedCommandGroup_PDFDocViewPrefs(*this);
    RegisterSharedCommandGroup_PageSet(*this);
    RegisterSharedCommandGroup_Page(*this);
    RegisterSharedCommandGroup_Obj(*this);
    // This group does not hold the whole filter family: RegisterHandWrittenCommands adds
    // "Filter.createFlateEncode" and "filterCreateFromMemory", and for the reader
    // "FilterReader.read" and "FilterReader.readAllIntoBuffer".
    RegisterSharedCommandGroup_Filter(*this);
    RegisterSharedCommandGroup_FilterReader(*this);
    RegisterSharedCommandGroup_FilterWriter(*this);
    RegisterSharedCommandGroup_Rect(*this);
    RegisterSharedCommandGroup_Matrix2D(*this);
    RegisterSharedCommandGroup_GeometryCollection(*this);
    RegisterSharedCommandGroup_Date(*this);
    RegisterSharedCommandGroup_PageLabel(*this);
    // "Iterator.current" is registered by name in RegisterHandWrittenCommands, so look there as
    // well when changing the iterator commands.
    RegisterSharedCommandGroup_Iterator(*this);
    RegisterSharedCommandGroup_DictIterator(*this);
    RegisterSharedCommandGroup_PDFDocPages(*this);
    RegisterSharedCommandGroup_ObjSet(*this);
    RegisterSharedCommandGroup_SDFDoc(*this);
    RegisterSharedCommandGroup_UndoManager(*this);
    RegisterSharedCommandGroup_ResultSnapshot(*this);
    RegisterSharedCommandGroup_DocSnapshot(*this);
    RegisterSharedCommandGroup_NameTree(*this);
    RegisterSharedCommandGroup_NumberTree(*this);
    RegisterSharedCommandGroup_Image(*this);
    RegisterSharedCommandGroup_Font(*this);
    RegisterSharedCommandGroup_ShapedText(*this);
    RegisterSharedCommandGroup_ColorSettings(*this);
    RegisterSharedCommandGroup_ColorPt(*this);
    RegisterSharedCommandGroup_ColorSpace(*this);
    RegisterSharedCommandGroup_Function(*this);
    RegisterSharedCommandGroup_PatternColor(*this);
    RegisterSharedCommandGroup_Shading(*this);
    RegisterSharedCommandGroup_ElementReader(*this);
    RegisterSharedCommandGroup_Element(*this);
    RegisterSharedCommandGroup_ElementBuilder(*this);
    RegisterSharedCommandGroup_ElementWriter(*this);
    RegisterSharedCommandGroup_GState(*this);
    RegisterSharedCommandGroup_TextExtractor(*this);
    RegisterSharedCommandGroup_TextExtractorLine(*this);
    RegisterSharedCommandGroup_TextExtractorWord(*this);
    RegisterSharedCommandGroup_TextExtractorStyle(*this);
    RegisterSharedCommandGroup_OCGContext(*this);
    RegisterSharedCommandGroup_OCG(*this);
    RegisterSharedCommandGroup_OCGConfig(*this);
    RegisterSharedCommandGroup_OCMD(*this);
    RegisterSharedCommandGroup_PDFDocLayers(*this);
    RegisterSharedCommandGroup_PDFRasterizer(*this);
    RegisterSharedCommandGroup_PDFDraw(*this);
    RegisterSharedCommandGroup_TextSearch(*this);
    RegisterSharedCommandGroup_Highlights(*this);
    RegisterSharedCommandGroup_Redactor(*this);
    RegisterSharedCommandGroup_ContentReplacer(*this);
    RegisterSharedCommandGroup_PDFDocTextComparisons(*this);
    RegisterSharedCommandGroup_PDFDocVisualComparisons(*this);
    RegisterSharedCommandGroup_Download(*this);
    RegisterSharedCommandGroup_PageAnnots(*this);
    RegisterSharedCommandGroup_PDFDocAnnots(*this);
    // Each annotation kind has a line of its own after the general Annot group. The list is
    // explicit: a new kind whose line is forgotten still compiles, but this method will not
    // register its commands.
    RegisterSharedCommandGroup_Annot(*this);
    RegisterSharedCommandGroup_AnnotBorderStyle(*this);
    RegisterSharedCommandGroup_MarkupAnnot(*this);
    RegisterSharedCommandGroup_TextMarkupAnnot(*this);
    RegisterSharedCommandGroup_HighlightAnnot(*this);
    RegisterSharedCommandGroup_SquigglyAnnot(*this);
    RegisterSharedCommandGroup_StrikeOutAnnot(*this);
    RegisterSharedCommandGroup_UnderlineAnnot(*this);
    RegisterSharedCommandGroup_LineAnnot(*this);
    RegisterSharedCommandGroup_CircleAnnot(*this);
    RegisterSharedCommandGroup_SquareAnnot(*this);
    RegisterSharedCommandGroup_FreeTextAnnot(*this);
    RegisterSharedCommandGroup_InkAnnot(*this);
    RegisterSharedCommandGroup_PolyLineAnnot(*this);
    RegisterSharedCommandGroup_PolygonAnnot(*this);
    RegisterSharedCommandGroup_TextAnnot(*this);
    RegisterSharedCommandGroup_CaretAnnot(*this);
    RegisterSharedCommandGroup_PopupAnnot(*this);
    RegisterSharedCommandGroup_LinkAnnot(*this);
    RegisterSharedCommandGroup_FileAttachmentAnnot(*this);
    RegisterSharedCommandGroup_ScreenAnnot(*this);
    RegisterSharedCommandGroup_MovieAnnot(*this);
    RegisterSharedCommandGroup_SoundAnnot(*this);
    RegisterSharedCommandGroup_RedactionAnnot(*this);
    RegisterSharedCommandGroup_RubberStampAnnot(*this);
    RegisterSharedCommandGroup_WatermarkAnnot(*this);
    RegisterSharedCommandGroup_Field(*this);
    RegisterSharedCommandGroup_PDFDocForm(*this);
    RegisterSharedCommandGroup_PageForm(*this);
    RegisterSharedCommandGroup_FDFDoc(*this);
    RegisterSharedCommandGroup_FDFField(*this);
    RegisterSharedCommandGroup_PDFDocFDF(*this);
    // Form widgets follow the same pattern as annotations, with the general widget group first and
    // then one group per kind. RadioButtonGroup is separate from RadioButtonWidget, and both lines
    // are needed.
    RegisterSharedCommandGroup_WidgetAnnot(*this);
    RegisterSharedCommandGroup_ComboBoxWidget(*this);
    RegisterSharedCommandGroup_ListBoxWidget(*this);
    RegisterSharedCommandGroup_TextWidget(*this);
    RegisterSharedCommandGroup_CheckBoxWidget(*this);
    RegisterSharedCommandGroup_RadioButtonWidget(*this);
    RegisterSharedCommandGroup_PushButtonWidget(*this);
    RegisterSharedCommandGroup_RadioButtonGroup(*this);
    RegisterSharedCommandGroup_SignatureWidget(*this);
    RegisterSharedCommandGroup_Bookmark(*this);
    RegisterSharedCommandGroup_Destination(*this);
    // Not a repeat of the PDFDocViewPrefs call near the top: this is a different function with its
    // own commands, and dropping either would lose that part.
    RegisterSharedCommandGroup_PDFDocViewPrefsNavigation(*this);
    RegisterSharedCommandGroup_Action(*this);
    RegisterSharedCommandGroup_ActionParameter(*this);
    RegisterSharedCommandGroup_KeyStrokeEventData(*this);
    RegisterSharedCommandGroup_KeyStrokeActionResult(*this);
    RegisterSharedCommandGroup_ViewChangeCollection(*this);
    RegisterSharedCommandGroup_PDFDocNavigation(*this);
    RegisterSharedCommandGroup_FileSpec(*this);
    RegisterSharedCommandGroup_SElement(*this);
    RegisterSharedCommandGroup_STree(*this);
    RegisterSharedCommandGroup_ContentItem(*this);
    RegisterSharedCommandGroup_PDFDocStructure(*this);
    RegisterSharedCommandGroup_RoleMap(*this);
    RegisterSharedCommandGroup_ClassMap(*this);
    RegisterSharedCommandGroup_AttrObj(*this);
    // Separate from the Element group registered earlier; the structure side of elements has its
    // own function and needs its own line.
    RegisterSharedCommandGroup_ElementStructure(*this);
    RegisterSharedCommandGroup_Certificates(*this);
    RegisterSharedCommandGroup_SecurityHandler(*this);
    RegisterSharedCommandGroup_DigitalSignatureField(*this);
    RegisterSharedCommandGroup_Verification(*this);
    RegisterSharedCommandGroup_Stamper(*this);
    RegisterSharedCommandGroup_HTML2PDF(*this);
    // Convert, DocumentConversion, OfficeConversion and ConversionPrinter are four distinct
    // functions despite their close names, so a conversion command may live in any of them.
    RegisterSharedCommandGroup_Convert(*this);
    RegisterSharedCommandGroup_DocumentConversion(*this);
    RegisterSharedCommandGroup_Flattener(*this);
    RegisterSharedCommandGroup_Reflow(*this);
    RegisterSharedCommandGroup_WebFontDownloader(*this);
    RegisterSharedCommandGroup_OCRModule(*this);
    RegisterSharedCommandGroup_OfficeConversion(*this);
    RegisterSharedCommandGroup_ConversionPrinter(*this);
    RegisterSharedCommandGroup_AddOnModules(*this);
    RegisterSharedCommandGroup_VectorExports(*this);
    RegisterSharedCommandGroup_Zub(*this);
    RegisterSharedCommandGroup_LayoutElements(*this);
    RegisterSharedCommandGroup_Timestamps(*this);
    RegisterSharedCommandGroup_PDFACompliance(*this);
}

// Entries take two forms. A direct one gives RegisterLibraryCommand the command's name and its
// handler, and the others hand the instance to a function that does the registering for one
// command or a family. To find a command that is not named here, follow the function of its
// family.
void PDFWorkerInstance::RegisterHandWrittenCommands() {
    // The hand-written library commands, in their fixed order, as far as they are built.
    RegisterLibraryCommand("FilterReader.read", FilterReaderRead);
    RegisterLibraryCommand("FilterReader.readAllIntoBuffer", FilterReaderReadAllIntoBuffer);
    RegisterLibraryCommand("Iterator.current", IteratorCurrent);
    RegisterHandWrittenCommands_Text(*this);
    RegisterHandWrittenCommands_Rasterizer(*this);
    RegisterHandWrittenCommands_PDFDraw(*this);
    RegisterHandWrittenCommand_RedactorRedact(*this);
    // Names cannot be derived from handlers by one rule: FilterCreateFromMemory becomes
    // "filterCreateFromMemory", without a dot, while FilterCreateFlateEncode becomes
    // "Filter.createFlateEncode" on the next line. Keep each literal exactly as it is.
    RegisterLibraryCommand("filterCreateFromMemory", FilterCreateFromMemory);
    RegisterLibraryCommand("Filter.createFlateEncode", FilterCreateFlateEncode);
    RegisterHandWrittenCommand_Element(*this);
    RegisterHandWrittenCommand_ElementBuilderCreateUnicodeTextRun(*this);
    RegisterHandWrittenCommands_Convert(*this);
    RegisterHandWrittenCommands_VectorExports(*this);
    RegisterHandWrittenCommands_Zub(*this);
    // Adds to the Matrix2D family, whose other commands come from its shared group.
    RegisterHandWrittenCommand_Matrix2DMult(*this);
    RegisterHandWrittenCommand_corvanTerminate(*this);
    RegisterHandWrittenCommand_PDFDocImportPages(*this);
    RegisterHandWrittenCommand_SDFDocApplyCustomQuery(*this);
    RegisterHandWrittenCommands_Appearance(*this);
    RegisterHandWrittenCommands_Security(*this);
    RegisterHandWrittenCommand_GetCertPathsFromCMS(*this);
    RegisterHandWrittenCommands_PDFACompliance(*this);
    RegisterHandWrittenCommand_OptimizerOptimize(*this);
}

}  // namespace zandrel
