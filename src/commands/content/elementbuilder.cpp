#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/content.h"
#include "viewer/pdfworker.h"

namespace zandrel {

void RegisterSharedCommandGroup_ElementBuilder(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("elementBuilderCreate", ZDL_ElementBuilderCreate);
    group.Add("ElementBuilder.destroy", ZDL_ElementBuilderDestroy, {"auto_dealloc_obj"});
    group.Add("ElementBuilder.reset", ZDL_ElementBuilderReset, {"b", "gs"});
    group.Add("ElementBuilder.createImage", ZDL_ElementBuilderCreateImage, {"b", "img"});
    group.Add("ElementBuilder.createImageFromMatrix", ZDL_ElementBuilderCreateImageFromMatrix, {"b", "img", "mtx"});
    group.Add("ElementBuilder.createImageScaled", ZDL_ElementBuilderCreateImageScaled,
              {"b", "img", "x", "y", "hscale", "vscale"});
    group.Add("ElementBuilder.createGroupBegin", ZDL_ElementBuilderCreateGroupBegin, {"b"});
    group.Add("ElementBuilder.createGroupEnd", ZDL_ElementBuilderCreateGroupEnd, {"b"});
    group.Add("ElementBuilder.createShading", ZDL_ElementBuilderCreateShading, {"b", "sh"});
    group.Add("ElementBuilder.createFormFromStream", ZDL_ElementBuilderCreateFormFromStream, {"b", "form"});
    group.Add("ElementBuilder.createFormFromPage", ZDL_ElementBuilderCreateFormFromPage, {"b", "page"});
    group.Add("ElementBuilder.createFormFromDoc", ZDL_ElementBuilderCreateFormFromDoc, {"b", "page", "doc"});
    group.Add("ElementBuilder.createTextBeginWithFont", ZDL_ElementBuilderCreateTextBeginWithFont,
              {"b", "font", "font_sz"});
    group.Add("ElementBuilder.createTextBegin", ZDL_ElementBuilderCreateTextBegin, {"b"});
    group.Add("ElementBuilder.createTextEnd", ZDL_ElementBuilderCreateTextEnd, {"b"});
    group.Add("ElementBuilder.createTextRun", ZDL_ElementBuilderCreateTextRun, {"b", "text_data", "font", "font_sz"});
    group.Add("ElementBuilder.createTextRunUnsigned", ZDL_ElementBuilderCreateTextRunUnsigned,
              {"b", "text_data", "font", "font_sz"});
    group.Add("ElementBuilder.createNewTextRun", ZDL_ElementBuilderCreateNewTextRun, {"b", "text_data"});
    group.Add("ElementBuilder.createShapedTextRun", ZDL_ElementBuilderCreateShapedTextRun, {"b", "text_data"});
    group.Add("ElementBuilder.createNewTextRunUnsigned", ZDL_ElementBuilderCreateNewTextRunUnsigned,
              {"b", "text_data"});
    group.Add("ElementBuilder.createTextNewLineWithOffset", ZDL_ElementBuilderCreateTextNewLineWithOffset,
              {"b", "dx", "dy"});
    group.Add("ElementBuilder.createTextNewLine", ZDL_ElementBuilderCreateTextNewLine, {"b"});
    group.Add("ElementBuilder.createPath", ZDL_ElementBuilderCreatePath, {"b", "points_list", "buf_seg_types"});
    group.Add("ElementBuilder.createRect", ZDL_ElementBuilderCreateRect, {"b", "x", "y", "width", "height"});
    group.Add("ElementBuilder.createEllipse", ZDL_ElementBuilderCreateEllipse, {"b", "x", "y", "width", "height"});
    group.Add("ElementBuilder.pathBegin", ZDL_ElementBuilderPathBegin, {"b"});
    group.Add("ElementBuilder.pathEnd", ZDL_ElementBuilderPathEnd, {"b"});
    group.Add("ElementBuilder.rect", ZDL_ElementBuilderRect, {"b", "x", "y", "width", "height"});
    group.Add("ElementBuilder.ellipse", ZDL_ElementBuilderEllipse, {"b", "x", "y", "width", "height"});
    group.Add("ElementBuilder.moveTo", ZDL_ElementBuilderMoveTo, {"b", "x", "y"});
    group.Add("ElementBuilder.lineTo", ZDL_ElementBuilderLineTo, {"b", "x", "y"});
    group.Add("ElementBuilder.curveTo", ZDL_ElementBuilderCurveTo, {"b", "cx1", "cy1", "cx2", "cy2", "x2", "y2"});
    group.Add("ElementBuilder.arcTo", ZDL_ElementBuilderArcTo, {"b", "x", "y", "width", "height", "start", "extent"});
    group.Add("ElementBuilder.arcTo2", ZDL_ElementBuilderArcTo2,
              {"b", "xr", "yr", "rx", "isLargeArc", "sweep", "endX", "endY"});
    group.Add("ElementBuilder.closePath", ZDL_ElementBuilderClosePath, {"b"});
    group.Add("ElementBuilder.createMarkedContentBeginInlineProperties",
              ZDL_ElementBuilderCreateMarkedContentBeginInlineProperties, {"b", "tag"});
    group.Add("ElementBuilder.createMarkedContentBegin", ZDL_ElementBuilderCreateMarkedContentBegin,
              {"b", "tag", "property_dict"});
    group.Add("ElementBuilder.createMarkedContentEnd", ZDL_ElementBuilderCreateMarkedContentEnd, {"b"});
    group.Add("ElementBuilder.createMarkedContentPointInlineProperties",
              ZDL_ElementBuilderCreateMarkedContentPointInlineProperties, {"b", "tag"});
    group.Add("ElementBuilder.createMarkedContentPoint", ZDL_ElementBuilderCreateMarkedContentPoint,
              {"b", "tag", "property_dict"});
}

namespace {

/// The text goes to the library as the UTF-16 units of a library string made of it.
void CreateUnicodeTextRun(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto b = reinterpret_cast<ZDL_ElementBuilder>(uintptr_t(RequireHandle(data, "b")));
    const Common::UString text = Common::UString::FromUtf8(RequireString(data, "text_data"));
    uint32_t length = 0;
    const uint16_t* units = nullptr;
    Common::ThrowOnError(ZDL_UStringGetLength(text.get(), &length));
    Common::ThrowOnError(ZDL_UStringCStr(text.get(), &units));
    ZDL_Element element = nullptr;
    Common::ThrowOnError(ZDL_ElementBuilderCreateUnicodeTextRun(b, units, length, &element));
    worker.PostReply(WorkerVar(ToHexString(uint64_t(uintptr_t(element)))), callbackId);
}

}  // namespace

void RegisterHandWrittenCommand_ElementBuilderCreateUnicodeTextRun(PDFWorkerInstance& worker) {
    /// A text run of the UTF-16 units of `text_data`.
    /// Keys: `b`: ElementBuilder handle, `text_data`: string. Reply: Element handle.
    worker.RegisterLibraryCommand("ElementBuilder.createUnicodeTextRun", CreateUnicodeTextRun);
}

}  // namespace zandrel
