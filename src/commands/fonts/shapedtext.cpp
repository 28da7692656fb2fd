#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/fonts.h"

namespace zandrel {

void RegisterSharedCommandGroup_ShapedText(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("ShapedText.getScale", ZDL_ShapedTextGetScale, {"self"});
    group.Add("ShapedText.getShapingStatus", ZDL_ShapedTextGetShapingStatus, {"self"});
    group.Add("ShapedText.getFailureReason", ZDL_ShapedTextGetFailureReason, {"self"});
    group.Add("ShapedText.getText", ZDL_ShapedTextGetText, {"self"});
    group.Add("ShapedText.getNumGlyphs", ZDL_ShapedTextGetNumGlyphs, {"self"});
    group.Add("ShapedText.getGlyph", ZDL_ShapedTextGetGlyph, {"self", "index"});
    group.Add("ShapedText.getGlyphXPos", ZDL_ShapedTextGetGlyphXPos, {"self", "index"});
    group.Add("ShapedText.getGlyphYPos", ZDL_ShapedTextGetGlyphYPos, {"self", "index"});
    group.Add("ShapedText.destroy", ZDL_ShapedTextDestroy, {"auto_dealloc_obj"});
}

}  // namespace zandrel
