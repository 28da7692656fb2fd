#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_MovieAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("movieAnnotCreateFromObj", ZDL_MovieAnnotCreateFromObj, {"d"});
    group.Add("movieAnnotCreateFromAnnot", ZDL_MovieAnnotCreateFromAnnot, {"ann"});
    group.Add("movieAnnotCreate", ZDL_MovieAnnotCreate, {"doc", "pos"});
    group.Add("MovieAnnot.getTitle", ZDL_MovieAnnotGetTitle, {"movie"});
    group.Add("MovieAnnot.setTitle", ZDL_MovieAnnotSetTitle, {"movie", "title"});
    group.Add("MovieAnnot.isToBePlayed", ZDL_MovieAnnotIsToBePlayed, {"movie"});
    group.Add("MovieAnnot.setToBePlayed", ZDL_MovieAnnotSetToBePlayed, {"movie", "isplay"});
}

}  // namespace zandrel
