#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/content.h"

namespace zandrel {

void RegisterSharedCommandGroup_GState(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("GState.getTransform", ZDL_GStateGetTransform, {"gs"});
    group.Add("GState.getStrokeColorSpace", ZDL_GStateGetStrokeColorSpace, {"gs"});
    group.Add("GState.getFillColorSpace", ZDL_GStateGetFillColorSpace, {"gs"});
    group.Add("GState.getStrokeColor", ZDL_GStateGetStrokeColor, {"gs"});
    group.Add("GState.getFillColor", ZDL_GStateGetFillColor, {"gs"});
    group.Add("GState.getStrokePattern", ZDL_GStateGetStrokePattern, {"gs"});
    group.Add("GState.getFillPattern", ZDL_GStateGetFillPattern, {"gs"});
    group.Add("GState.getFlatness", ZDL_GStateGetFlatness, {"gs"});
    group.Add("GState.getLineCap", ZDL_GStateGetLineCap, {"gs"});
    group.Add("GState.getLineJoin", ZDL_GStateGetLineJoin, {"gs"});
    group.Add("GState.getLineWidth", ZDL_GStateGetLineWidth, {"gs"});
    group.Add("GState.getMiterLimit", ZDL_GStateGetMiterLimit, {"gs"});
    group.Add("GState.getPhase", ZDL_GStateGetPhase, {"gs"});
    group.Add("GState.getCharSpacing", ZDL_GStateGetCharSpacing, {"gs"});
    group.Add("GState.getWordSpacing", ZDL_GStateGetWordSpacing, {"gs"});
    group.Add("GState.getHorizontalScale", ZDL_GStateGetHorizontalScale, {"gs"});
    group.Add("GState.getLeading", ZDL_GStateGetLeading, {"gs"});
    group.Add("GState.getFont", ZDL_GStateGetFont, {"gs"});
    group.Add("GState.getFontSize", ZDL_GStateGetFontSize, {"gs"});
    group.Add("GState.getTextRenderMode", ZDL_GStateGetTextRenderMode, {"gs"});
    group.Add("GState.getTextRise", ZDL_GStateGetTextRise, {"gs"});
    group.Add("GState.isTextKnockout", ZDL_GStateIsTextKnockout, {"gs"});
    group.Add("GState.getRenderingIntent", ZDL_GStateGetRenderingIntent, {"gs"});
    group.Add("gStateGetRenderingIntentType", ZDL_GStateGetRenderingIntentType, {"name"});
    group.Add("GState.getBlendMode", ZDL_GStateGetBlendMode, {"gs"});
    group.Add("GState.getFillOpacity", ZDL_GStateGetFillOpacity, {"gs"});
    group.Add("GState.getStrokeOpacity", ZDL_GStateGetStrokeOpacity, {"gs"});
    group.Add("GState.getAISFlag", ZDL_GStateGetAISFlag, {"gs"});
    group.Add("GState.getSoftMask", ZDL_GStateGetSoftMask, {"gs"});
    group.Add("GState.getSoftMaskTransform", ZDL_GStateGetSoftMaskTransform, {"gs"});
    group.Add("GState.getStrokeOverprint", ZDL_GStateGetStrokeOverprint, {"gs"});
    group.Add("GState.getFillOverprint", ZDL_GStateGetFillOverprint, {"gs"});
    group.Add("GState.getOverprintMode", ZDL_GStateGetOverprintMode, {"gs"});
    group.Add("GState.getAutoStrokeAdjust", ZDL_GStateGetAutoStrokeAdjust, {"gs"});
    group.Add("GState.getSmoothnessTolerance", ZDL_GStateGetSmoothnessTolerance, {"gs"});
    group.Add("GState.getTransferFunct", ZDL_GStateGetTransferFunct, {"gs"});
    group.Add("GState.getBlackGenFunct", ZDL_GStateGetBlackGenFunct, {"gs"});
    group.Add("GState.getUCRFunct", ZDL_GStateGetUCRFunct, {"gs"});
    group.Add("GState.getHalftone", ZDL_GStateGetHalftone, {"gs"});

    group.Add("GState.setTransformMatrix", ZDL_GStateSetTransformMatrix, {"gs", "mtx"});
    group.Add("GState.setTransform", ZDL_GStateSetTransform, {"gs", "a", "b", "c", "d", "h", "v"});
    group.Add("GState.concatMatrix", ZDL_GStateConcatMatrix, {"gs", "mtx"});
    group.Add("GState.concat", ZDL_GStateConcat, {"gs", "a", "b", "c", "d", "h", "v"});
    group.Add("GState.setStrokeColorSpace", ZDL_GStateSetStrokeColorSpace, {"gs", "cs"});
    group.Add("GState.setFillColorSpace", ZDL_GStateSetFillColorSpace, {"gs", "cs"});
    group.Add("GState.setStrokeColorWithColorPt", ZDL_GStateSetStrokeColorWithColorPt, {"gs", "c"});
    group.Add("GState.setStrokeColor", ZDL_GStateSetStrokeColor, {"gs", "pattern", "c"});
    group.Add("GState.setFillColorWithColorPt", ZDL_GStateSetFillColorWithColorPt, {"gs", "c"});
    group.Add("GState.setFillColor", ZDL_GStateSetFillColor, {"gs", "pattern", "c"});
    group.Add("GState.setStrokeColorWithPattern", ZDL_GStateSetStrokeColorWithPattern, {"gs", "pattern"});
    group.Add("GState.setFillColorWithPattern", ZDL_GStateSetFillColorWithPattern, {"gs", "pattern"});
    group.Add("GState.setFlatness", ZDL_GStateSetFlatness, {"gs", "flatness"});
    group.Add("GState.setLineCap", ZDL_GStateSetLineCap, {"gs", "cap"});
    group.Add("GState.setLineJoin", ZDL_GStateSetLineJoin, {"gs", "join"});
    group.Add("GState.setLineWidth", ZDL_GStateSetLineWidth, {"gs", "width"});
    group.Add("GState.setMiterLimit", ZDL_GStateSetMiterLimit, {"gs", "miter_limit"});
    group.Add("GState.setDashPattern", ZDL_GStateSetDashPattern, {"gs", "dash_array", "phase"});
    group.Add("GState.setCharSpacing", ZDL_GStateSetCharSpacing, {"gs", "char_spacing"});
    group.Add("GState.setWordSpacing", ZDL_GStateSetWordSpacing, {"gs", "word_spacing"});
    group.Add("GState.setHorizontalScale", ZDL_GStateSetHorizontalScale, {"gs", "hscale"});
    group.Add("GState.setLeading", ZDL_GStateSetLeading, {"gs", "leading"});
    group.Add("GState.setFont", ZDL_GStateSetFont, {"gs", "font", "font_sz"});
    group.Add("GState.setTextRenderMode", ZDL_GStateSetTextRenderMode, {"gs", "rmode"});
    group.Add("GState.setTextRise", ZDL_GStateSetTextRise, {"gs", "rise"});
    group.Add("GState.setTextKnockout", ZDL_GStateSetTextKnockout, {"gs", "knockout"});
    group.Add("GState.setRenderingIntent", ZDL_GStateSetRenderingIntent, {"gs", "intent"});
    group.Add("GState.setBlendMode", ZDL_GStateSetBlendMode, {"gs", "BM"});
    group.Add("GState.setFillOpacity", ZDL_GStateSetFillOpacity, {"gs", "ca"});
    group.Add("GState.setStrokeOpacity", ZDL_GStateSetStrokeOpacity, {"gs", "ca"});
    group.Add("GState.setAISFlag", ZDL_GStateSetAISFlag, {"gs", "AIS"});
    group.Add("GState.setSoftMask", ZDL_GStateSetSoftMask, {"gs", "SM"});
    group.Add("GState.setStrokeOverprint", ZDL_GStateSetStrokeOverprint, {"gs", "OP"});
    group.Add("GState.setFillOverprint", ZDL_GStateSetFillOverprint, {"gs", "op"});
    group.Add("GState.setOverprintMode", ZDL_GStateSetOverprintMode, {"gs", "OPM"});
    group.Add("GState.setAutoStrokeAdjust", ZDL_GStateSetAutoStrokeAdjust, {"gs", "SA"});
    group.Add("GState.setSmoothnessTolerance", ZDL_GStateSetSmoothnessTolerance, {"gs", "SM"});
    group.Add("GState.setBlackGenFunct", ZDL_GStateSetBlackGenFunct, {"gs", "BG"});
    group.Add("GState.setUCRFunct", ZDL_GStateSetUCRFunct, {"gs", "UCR"});
    group.Add("GState.setTransferFunct", ZDL_GStateSetTransferFunct, {"gs", "TR"});
    group.Add("GState.setHalftone", ZDL_GStateSetHalftone, {"gs", "HT"});
}

}  // namespace zandrel
