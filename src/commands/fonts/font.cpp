#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/fonts.h"

namespace zandrel {

void RegisterSharedCommandGroup_Font(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("fontCreateFromObj", ZDL_FontCreateFromObj, {"font_dict"});
    group.Add("fontCreate", ZDL_FontCreate, {"doc", "type"});
    group.Add("fontCreateFromFontDescriptor", ZDL_FontCreateFromFontDescriptor, {"doc", "from", "char_set"});
    group.Add("fontCreateFromName", ZDL_FontCreateFromName, {"doc", "name", "char_set"});
    group.Add("fontCreateAndEmbed", ZDL_FontCreateAndEmbed, {"doc", "type"});
    group.Add("fontCreateTrueTypeFont", ZDL_FontCreateTrueTypeFont, {"doc", "font_path", "embed", "subset"});
    group.Add("fontCreateCIDTrueTypeFont", ZDL_FontCreateCIDTrueTypeFont,
              {"doc", "font_path", "embed", "subset", "encoding", "ttc_font_index"});
    group.Add("fontCreateType1Font", ZDL_FontCreateType1Font, {"doc", "font_path", "embed"});
    group.Add("Font.destroy", ZDL_FontDestroy, {"auto_dealloc_obj"});
    group.Add("Font.getType", ZDL_FontGetType, {"font"});
    group.Add("Font.isSimple", ZDL_FontIsSimple, {"font"});
    group.Add("fontGetTypeFromObj", ZDL_FontGetTypeFromObj, {"font_dict"});
    group.Add("Font.getSDFObj", ZDL_FontGetSDFObj, {"font"});
    group.Add("Font.getDescriptor", ZDL_FontGetDescriptor, {"font"});
    group.Add("Font.getName", ZDL_FontGetName, {"font"});
    group.Add("Font.getFamilyName", ZDL_FontGetFamilyName, {"font"});
    group.Add("Font.isFixedWidth", ZDL_FontIsFixedWidth, {"font"});
    group.Add("Font.isSerif", ZDL_FontIsSerif, {"font"});
    group.Add("Font.isSymbolic", ZDL_FontIsSymbolic, {"font"});
    group.Add("Font.isItalic", ZDL_FontIsItalic, {"font"});
    group.Add("Font.isAllCap", ZDL_FontIsAllCap, {"font"});
    group.Add("Font.isForceBold", ZDL_FontIsForceBold, {"font"});
    group.Add("Font.isHorizontalMode", ZDL_FontIsHorizontalMode, {"font"});
    group.Add("Font.getWidth", ZDL_FontGetWidth, {"font", "char_code"});
    group.Add("Font.getMaxWidth", ZDL_FontGetMaxWidth, {"font"});
    group.Add("Font.getMissingWidth", ZDL_FontGetMissingWidth, {"font"});
    group.Add("Font.getCharCodeIterator", ZDL_FontGetCharCodeIterator, {"font"});
    group.Add("Font.getShapedText", ZDL_FontGetShapedText, {"font", "text_to_shape"});
    group.Add("Font.isEmbedded", ZDL_FontIsEmbedded, {"font"});
    group.Add("Font.getEmbeddedFontName", ZDL_FontGetEmbeddedFontName, {"font"});
    group.Add("Font.getEmbeddedFont", ZDL_FontGetEmbeddedFont, {"font"});
    group.Add("Font.getEmbeddedFontBufSize", ZDL_FontGetEmbeddedFontBufSize, {"font"});
    group.Add("Font.getUnitsPerEm", ZDL_FontGetUnitsPerEm, {"font"});
    group.Add("Font.getBBox", ZDL_FontGetBBox, {"font"});
    group.Add("Font.getAscent", ZDL_FontGetAscent, {"font"});
    group.Add("Font.getDescent", ZDL_FontGetDescent, {"font"});
    group.Add("Font.getStandardType1FontType", ZDL_FontGetStandardType1FontType, {"font"});
    group.Add("Font.isCFF", ZDL_FontIsCFF, {"font"});
    group.Add("Font.getType3FontMatrix", ZDL_FontGetType3FontMatrix, {"font"});
    group.Add("Font.getType3GlyphStream", ZDL_FontGetType3GlyphStream, {"font", "char_code"});
    group.Add("Font.getVerticalAdvance", ZDL_FontGetVerticalAdvance, {"font", "char_code"},
              {"pos_vect_x", "pos_vect_y", "result"});
    group.Add("Font.getDescendant", ZDL_FontGetDescendant, {"font"});
    group.Add("Font.mapToCID", ZDL_FontMapToCID, {"font", "char_code"});
}

}  // namespace zandrel
