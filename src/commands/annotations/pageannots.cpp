#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_PageAnnots(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("Page.getAnnot", ZDL_PageGetAnnot, {"page", "index"});
    group.Add("Page.annotInsert", ZDL_PageAnnotInsert, {"page", "pos", "annot"});
    group.Add("Page.annotPushBack", ZDL_PageAnnotPushBack, {"page", "annot"});
    group.Add("Page.annotPushFront", ZDL_PageAnnotPushFront, {"page", "annot"});
    group.Add("Page.annotRemove", ZDL_PageAnnotRemove, {"page", "annot"});
    group.Add("Page.annotRemoveByIndex", ZDL_PageAnnotRemoveByIndex, {"page", "index"});
}

}  // namespace zandrel
