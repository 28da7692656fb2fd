#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/navigation.h"

namespace zandrel {

void RegisterSharedCommandGroup_Destination(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("destinationCreateXYZ", ZDL_DestinationCreateXYZ, {"page", "left", "top", "zoom"});
    group.Add("destinationCreateFit", ZDL_DestinationCreateFit, {"page"});
    group.Add("destinationCreateFitH", ZDL_DestinationCreateFitH, {"page", "top"});
    group.Add("destinationCreateFitV", ZDL_DestinationCreateFitV, {"page", "left"});
    group.Add("destinationCreateFitR", ZDL_DestinationCreateFitR, {"page", "left", "bottom", "right", "top"});
    group.Add("destinationCreateFitB", ZDL_DestinationCreateFitB, {"page"});
    group.Add("destinationCreateFitBH", ZDL_DestinationCreateFitBH, {"page", "top"});
    group.Add("destinationCreateFitBV", ZDL_DestinationCreateFitBV, {"page", "left"});
    group.Add("destinationCreate", ZDL_DestinationCreate, {"dest"});
    group.Add("Destination.copy", ZDL_DestinationCopy, {"d"});
    group.Add("Destination.isValid", ZDL_DestinationIsValid, {"dest"});
    group.Add("Destination.getFitType", ZDL_DestinationGetFitType, {"dest"});
    group.Add("Destination.getPage", ZDL_DestinationGetPage, {"dest"});
    group.Add("Destination.setPage", ZDL_DestinationSetPage, {"dest", "page"});
    group.Add("Destination.getSDFObj", ZDL_DestinationGetSDFObj, {"dest"});
    group.Add("Destination.getExplicitDestObj", ZDL_DestinationGetExplicitDestObj, {"dest"});
}

}  // namespace zandrel
