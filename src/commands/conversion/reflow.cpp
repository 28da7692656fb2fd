#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/conversion.h"

namespace zandrel {

void RegisterSharedCommandGroup_Reflow(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("convertCreateReflow", ZDL_ConvertCreateReflow, {"in_page", "json_zones"});
    group.Add("Reflow.getHtml", ZDL_ReflowGetHtml, {"self"});
    group.Add("Reflow.getAnnot", ZDL_ReflowGetAnnot, {"self", "in_id"});
    group.Add("Reflow.setAnnot", ZDL_ReflowSetAnnot, {"self", "in_json"});
    group.Add("Reflow.setIncludeImages", ZDL_ReflowSetIncludeImages, {"self", "include"});
    group.Add("Reflow.setHTMLOutputTextMarkup", ZDL_ReflowSetHTMLOutputTextMarkup, {"self", "include"});
    group.Add("Reflow.setMessageWhenNoReflowContent", ZDL_ReflowSetMessageWhenNoReflowContent, {"self", "content"});
    group.Add("Reflow.setMessageWhenReflowFailed", ZDL_ReflowSetMessageWhenReflowFailed, {"self", "content"});
    group.Add("Reflow.setHideBackgroundImages", ZDL_ReflowSetHideBackgroundImages, {"self", "hide_background_images"});
    group.Add("Reflow.setHideImagesUnderText", ZDL_ReflowSetHideImagesUnderText, {"self", "hide_images_under_text"});
    group.Add("Reflow.setHideImagesUnderInvisibleText", ZDL_ReflowSetHideImagesUnderInvisibleText,
              {"self", "hide_images_under_invisible_text"});
    group.Add("Reflow.setDoNotReflowTextOverImages", ZDL_ReflowSetDoNotReflowTextOverImages,
              {"self", "do_not_reflow_text_over_images"});
    group.Add("Reflow.setFontOverrideName", ZDL_ReflowSetFontOverrideName, {"self", "font_family"});
    group.Add("Reflow.setCustomStyles", ZDL_ReflowSetCustomStyles, {"self", "styles"});
    group.Add("Reflow.setIncludeBBoxForRecognizedZones", ZDL_ReflowSetIncludeBBoxForRecognizedZones,
              {"self", "include"});
    group.Add("Reflow.destroy", ZDL_ReflowDestroy, {"auto_dealloc_obj"});
    // The page and document conversions to HTML are reflows too.
    group.Add("convertPageToHtml", ZDL_ConvertPageToHtml, {"page"});
    group.Add("convertPageToHtmlZoned", ZDL_ConvertPageToHtmlZoned, {"page", "json_zones"});
    group.Add("convertFileToHtml", ZDL_ConvertFileToHtml, {"in_filename", "output_path", "options"});
    group.Add("convertToHtml", ZDL_ConvertToHtml, {"in_pdfdoc", "output_path", "options"});
    group.Add("convertFileToEpub", ZDL_ConvertFileToEpub,
              {"in_filename", "output_path", "html_options", "epub_options"});
    group.Add("convertToEpub", ZDL_ConvertToEpub, {"in_pdfdoc", "output_path", "html_options", "epub_options"});
}

}  // namespace zandrel
