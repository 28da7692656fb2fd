/*
 * Registers the commands of the text extractor, the starting point for reading text from a page. A
 * caller creates an extractor, gives it a page with begin, then asks for whole text, XML or the
 * first line. From that line the TextExtractorLine and TextExtractorWord commands go on to finer
 * detail.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/text.h"

namespace zandrel {

void RegisterSharedCommandGroup_TextExtractor(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    // Add is called without an argument list, since this command names no arguments.
    group.Add("textExtractorCreate", ZDL_TextExtractorCreate);
    group.Add("TextExtractor.destroy", ZDL_TextExtractorDestroy, {"auto_dealloc_obj"});
    group.Add("TextExtractor.setOCGContext", ZDL_TextExtractorSetOCGContext, {"te", "ctx"});
    // The page enters here; getWordCount, getAsText and getNumLines name no page, so they depend
    // on an earlier begin.
    group.Add("TextExtractor.begin", ZDL_TextExtractorBegin, {"te", "page", "clip_ptr", "flags"});
    group.Add("TextExtractor.getWordCount", ZDL_TextExtractorGetWordCount, {"te"});
    group.Add("TextExtractor.setRightToLeftLanguage", ZDL_TextExtractorSetRightToLeftLanguage, {"te", "rtl"});
    group.Add("TextExtractor.getRightToLeftLanguage", ZDL_TextExtractorGetRightToLeftLanguage, {"te"});
    group.Add("TextExtractor.getAsText", ZDL_TextExtractorGetAsText, {"te", "dehyphen"});
    group.Add("TextExtractor.getTextUnderAnnot", ZDL_TextExtractorGetTextUnderAnnot, {"te", "annot"});
    group.Add("TextExtractor.getAsXML", ZDL_TextExtractorGetAsXML, {"te", "xml_output_flags"});
    group.Add("TextExtractor.getNumLines", ZDL_TextExtractorGetNumLines, {"te"});
    group.Add("TextExtractor.getFirstLine", ZDL_TextExtractorGetFirstLine, {"te"});
}

}  // namespace zandrel
