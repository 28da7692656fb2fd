/*
 * Binds the commands that make a date from its six parts, test it, set it to the current time, and
 * attach it to or update it from an object.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/pdfdoc.h"

namespace zandrel {

void RegisterSharedCommandGroup_Date(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("dateInit", ZDL_DateInit, {"year", "month", "day", "hour", "minute", "second"});
    group.Add("Date.isValid", ZDL_DateIsValid, {"date"});
    group.Add("Date.attach", ZDL_DateAttach, {"date", "d"});
    group.Add("Date.update", ZDL_DateUpdate, {"date", "d"});
    group.Add("Date.setCurrentTime", ZDL_DateSetCurrentTime, {"date"});
}

}  // namespace zandrel
