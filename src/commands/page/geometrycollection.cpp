#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/page.h"

namespace zandrel {

void RegisterSharedCommandGroup_GeometryCollection(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("GeometryCollection.snapToNearest", ZDL_GeometryCollectionSnapToNearest, {"self", "x", "y", "mode"});
    group.Add("GeometryCollection.snapToNearestPixel", ZDL_GeometryCollectionSnapToNearestPixel,
              {"self", "x", "y", "dpi", "mode"});
    group.Add("GeometryCollection.destroy", ZDL_GeometryCollectionDestroy, {"auto_dealloc_obj"});
    group.Add("PDFDoc.getGeometryCollectionForPage", ZDL_PDFDocGetGeometryCollectionForPage, {"in_pdfdoc", "page_num"});
}

}  // namespace zandrel
