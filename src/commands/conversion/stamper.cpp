#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/conversion.h"

namespace zandrel {

void RegisterSharedCommandGroup_Stamper(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("stamperCreate", ZDL_StamperCreate, {"size_type", "a", "b"});
    group.Add("Stamper.destroy", ZDL_StamperDestroy, {"auto_dealloc_obj"});
    group.Add("Stamper.stampImage", ZDL_StamperStampImage, {"stamp", "dest_doc", "img", "dest_pages"});
    group.Add("Stamper.stampPage", ZDL_StamperStampPage, {"stamp", "dest_doc", "page", "dest_pages"});
    group.Add("Stamper.stampText", ZDL_StamperStampText, {"stamp", "dest_doc", "txt", "dest_pages"});
    group.Add("Stamper.setFont", ZDL_StamperSetFont, {"stamp", "font"});
    group.Add("Stamper.setFontColor", ZDL_StamperSetFontColor, {"stamp", "font_color"});
    group.Add("Stamper.setTextAlignment", ZDL_StamperSetTextAlignment, {"stamp", "text_alignment"});
    group.Add("Stamper.setOpacity", ZDL_StamperSetOpacity, {"stamp", "opacity"});
    group.Add("Stamper.setRotation", ZDL_StamperSetRotation, {"stamp", "rotation"});
    group.Add("Stamper.setAsBackground", ZDL_StamperSetAsBackground, {"stamp", "background"});
    group.Add("Stamper.setAsAnnotation", ZDL_StamperSetAsAnnotation, {"stamp", "annotation"});
    group.Add("Stamper.showsOnScreen", ZDL_StamperShowsOnScreen, {"stamp", "on_screen"});
    group.Add("Stamper.showsOnPrint", ZDL_StamperShowsOnPrint, {"stamp", "on_print"});
    group.Add("Stamper.setAlignment", ZDL_StamperSetAlignment, {"stamp", "horizontal_alignment", "vertical_alignment"});
    group.Add("Stamper.setPosition", ZDL_StamperSetPosition,
              {"stamp", "horizontal_distance", "vertical_distance", "use_percentage"});
    group.Add("Stamper.setSize", ZDL_StamperSetSize, {"stamp", "size_type", "a", "b"});
    group.Add("stamperDeleteStamps", ZDL_StamperDeleteStamps, {"doc", "page_set"});
    group.Add("stamperHasStamps", ZDL_StamperHasStamps, {"doc", "page_set"});
}

}  // namespace zandrel
