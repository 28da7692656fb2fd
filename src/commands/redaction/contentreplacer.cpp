/*
 * Binds the commands that replace content on a page. A caller creates a replacer, adds its
 * replacements, runs process and then destroys it.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/redaction.h"

namespace zandrel {

void RegisterSharedCommandGroup_ContentReplacer(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("contentReplacerCreate", ZDL_ContentReplacerCreate);
    group.Add("ContentReplacer.destroy", ZDL_ContentReplacerDestroy, {"auto_dealloc_obj"});
    group.Add("ContentReplacer.addImage", ZDL_ContentReplacer_AddImage, {"cr", "target_region", "replacement_image"});
    group.Add("ContentReplacer.addText", ZDL_ContentReplacer_AddText, {"cr", "target_region", "replacement_text"});
    // Matches by `template_text`, whereas addImage and addText aim at a `target_region` of the
    // page.
    group.Add("ContentReplacer.addString", ZDL_ContentReplacer_AddString, {"cr", "template_text", "replacement_text"});
    group.Add("ContentReplacer.setMatchStrings", ZDL_ContentReplacer_SetMatchStrings, {"cr", "start_str", "end_str"});
    // Handles one page a call, so replacements have to be added before it.
    group.Add("ContentReplacer.process", ZDL_ContentReplacer_Process, {"cr", "page"});
}

}  // namespace zandrel
