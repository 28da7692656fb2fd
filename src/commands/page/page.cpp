#include "corvan/page.h"
#include "commands/families.h"
#include "core/librarycommand.h"

namespace zandrel {

void RegisterSharedCommandGroup_Page(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("pageCreate", ZDL_PageCreate, {"page_dict"});
    group.Add("Page.copy", ZDL_PageCopy, {"p"});
    group.Add("Page.isValid", ZDL_PageIsValid, {"page"});
    group.Add("Page.getIndex", ZDL_PageGetIndex, {"page"});
    group.Add("Page.getBox", ZDL_PageGetBox, {"page", "type"});
    group.Add("Page.setBox", ZDL_PageSetBox, {"page", "type", "box"});
    group.Add("Page.getCropBox", ZDL_PageGetCropBox, {"page"});
    group.Add("Page.setCropBox", ZDL_PageSetCropBox, {"page", "box"});
    group.Add("Page.getMediaBox", ZDL_PageGetMediaBox, {"page"});
    group.Add("Page.setMediaBox", ZDL_PageSetMediaBox, {"page", "box"});
    group.Add("Page.getVisibleContentBox", ZDL_PageGetVisibleContentBox, {"page"});
    group.Add("Page.getRotation", ZDL_PageGetRotation, {"page"});
    group.Add("Page.setRotation", ZDL_PageSetRotation, {"page", "angle"});
    group.Add("pageAddRotations", ZDL_PageAddRotations, {"r0", "r1"});
    group.Add("pageSubtractRotations", ZDL_PageSubtractRotations, {"r0", "r1"});
    group.Add("pageRotationToDegree", ZDL_PageRotationToDegree, {"r"});
    group.Add("pageDegreeToRotation", ZDL_PageDegreeToRotation, {"r"});
    group.Add("Page.getPageWidth", ZDL_PageGetPageWidth, {"page", "box_type"});
    group.Add("Page.getPageHeight", ZDL_PageGetPageHeight, {"page", "box_type"});
    group.Add("Page.getDefaultMatrix", ZDL_PageGetDefaultMatrix, {"page", "flip_y", "box_type", "angle"});
    group.Add("Page.scale", ZDL_PageScale, {"page", "scale"});
    group.Add("Page.getUserUnitSize", ZDL_PageGetUserUnitSize, {"page"});
    group.Add("Page.setUserUnitSize", ZDL_PageSetUserUnitSize, {"page", "unit_size"});
    group.Add("Page.getTriggerAction", ZDL_PageGetTriggerAction, {"page", "trigger"});
    group.Add("Page.getAnnots", ZDL_PageGetAnnots, {"page"});
    group.Add("Page.getNumAnnots", ZDL_PageGetNumAnnots, {"page"});
    group.Add("Page.hasTransition", ZDL_PageHasTransition, {"page"});
    group.Add("Page.getResourceDict", ZDL_PageGetResourceDict, {"page"});
    group.Add("Page.getContents", ZDL_PageGetContents, {"page"});
    group.Add("Page.getThumb", ZDL_PageGetThumb, {"page"});
    group.Add("Page.getSDFObj", ZDL_PageGetSDFObj, {"page"});
    group.Add("Page.findInheritedAttribute", ZDL_PageFindInheritedAttribute, {"page", "attrib"});
}

}  // namespace zandrel
