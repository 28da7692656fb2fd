/*
 * Registers the commands for one extracted line of text. They move to its words or to the next
 * line, and report its style and its place in the page's paragraphs and flows.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/text.h"

namespace zandrel {

void RegisterSharedCommandGroup_TextExtractorLine(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("TextExtractorLine.getNumWords", ZDL_TextExtractorLineGetNumWords, {"line"});
    group.Add("TextExtractorLine.isSimpleLine", ZDL_TextExtractorLineIsSimpleLine, {"line"});
    // Words can be reached in two ways: in sequence, from here on through
    // TextExtractorWord.getNextWord, or directly by index with getWord.
    group.Add("TextExtractorLine.getFirstWord", ZDL_TextExtractorLineGetFirstWord, {"line"});
    group.Add("TextExtractorLine.getWord", ZDL_TextExtractorLineGetWord, {"line", "word_idx"});
    group.Add("TextExtractorLine.getNextLine", ZDL_TextExtractorLineGetNextLine, {"line"});
    group.Add("TextExtractorLine.getCurrentNum", ZDL_TextExtractorLineGetCurrentNum, {"line"});
    group.Add("TextExtractorLine.getStyle", ZDL_TextExtractorLineGetStyle, {"line"});
    group.Add("TextExtractorLine.getParagraphID", ZDL_TextExtractorLineGetParagraphID, {"line"});
    group.Add("TextExtractorLine.getFlowID", ZDL_TextExtractorLineGetFlowID, {"line"});
    // A trailing hyphen may mean that a word continues on the next line, which matters to callers
    // who join lines themselves.
    group.Add("TextExtractorLine.endsWithHyphen", ZDL_TextExtractorLineEndsWithHyphen, {"line"});
    group.Add("TextExtractorLine.compare", ZDL_TextExtractorLineCompare, {"line", "line2"});
    // Creates a line without naming any source for it, so isValid below is the way to tell whether
    // a line object can be used.
    group.Add("textExtractorLineCreate", ZDL_TextExtractorLineCreate);
    group.Add("TextExtractorLine.isValid", ZDL_TextExtractorLineIsValid, {"line"});
}

}  // namespace zandrel
