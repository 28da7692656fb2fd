/*
 * Binds the commands that build, read, change and test rectangles. All but rectInit name a
 * rectangle under `rect`; rectInit starts from four coordinates instead.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/page.h"

namespace zandrel {

void RegisterSharedCommandGroup_Rect(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("rectInit", ZDL_RectInit, {"x1", "y1", "x2", "y2"});
    group.Add("Rect.attach", ZDL_RectAttach, {"rect", "obj"});
    group.Add("Rect.update", ZDL_RectUpdate, {"rect", "obj"});
    // The second list names the fields of the reply, since four numbers come back; they carry the
    // names that rectInit and Rect.set take them under.
    group.Add("Rect.get", ZDL_RectGet, {"rect"}, {"x1", "y1", "x2", "y2"});
    group.Add("Rect.set", ZDL_RectSet, {"rect", "x1", "y1", "x2", "y2"});
    group.Add("Rect.width", ZDL_RectWidth, {"rect"});
    group.Add("Rect.height", ZDL_RectHeight, {"rect"});
    group.Add("Rect.contains", ZDL_RectContains, {"rect", "x", "y"});
    group.Add("Rect.intersectRect", ZDL_RectIntersectRect, {"rect", "rect1", "rect2"});
    group.Add("Rect.normalize", ZDL_RectNormalize, {"rect"});
    group.Add("Rect.inflate1", ZDL_RectInflate1, {"rect", "amount"});
    // Separate amounts for x and y, where inflate1 has one `amount`.
    group.Add("Rect.inflate2", ZDL_RectInflate2, {"rect", "x", "y"});
}

}  // namespace zandrel
