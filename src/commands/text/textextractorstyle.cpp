/*
 * Registers the commands that read, compare and copy text styles. Style objects are obtained from
 * a line, a word or a single character through the getStyle and getCharStyle commands of the other
 * text groups.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/text.h"

namespace zandrel {

void RegisterSharedCommandGroup_TextExtractorStyle(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("TextExtractorStyle.getFont", ZDL_TextExtractorStyleGetFont, {"tes"});
    group.Add("TextExtractorStyle.getFontName", ZDL_TextExtractorStyleGetFontName, {"tes"});
    group.Add("TextExtractorStyle.getFontSize", ZDL_TextExtractorStyleGetFontSize, {"tes"});
    group.Add("TextExtractorStyle.getWeight", ZDL_TextExtractorStyleGetWeight, {"tes"});
    group.Add("TextExtractorStyle.isItalic", ZDL_TextExtractorStyleIsItalic, {"tes"});
    group.Add("TextExtractorStyle.isSerif", ZDL_TextExtractorStyleIsSerif, {"tes"});
    // The label s stands for the second operand here but for the sole argument of copy below, so
    // its meaning depends on the command.
    group.Add("TextExtractorStyle.compare", ZDL_TextExtractorStyleCompare, {"tes", "s"});
    group.Add("textExtractorStyleCreate", ZDL_TextExtractorStyleCreate);
    group.Add("TextExtractorStyle.copy", ZDL_TextExtractorStyleCopy, {"s"});
}

}  // namespace zandrel
