/*
 * Binds the commands for how a viewer should open, lay out and print a document.
 * PDFDoc.getViewPrefs, pdfDocViewPrefsCreate or PDFDocViewPrefs.copy supplies the preferences
 * handle, which the get and set commands then take under `p`. Nearly every setting has a setter
 * and a getter that differ only in the setter's extra value.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/navigation.h"
#include "corvan/pdfdoc.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDocViewPrefs(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDocViewPrefs.setPageMode", ZDL_PDFDocViewPrefsSetPageMode, {"p", "mode"});
    group.Add("PDFDocViewPrefs.getPageMode", ZDL_PDFDocViewPrefsGetPageMode, {"p"});
    group.Add("PDFDocViewPrefs.setLayoutMode", ZDL_PDFDocViewPrefsSetLayoutMode, {"p", "mode"});
    group.Add("PDFDocViewPrefs.getLayoutMode", ZDL_PDFDocViewPrefsGetLayoutMode, {"p"});
    // One command serves several settings: `pref` picks which one and `value` is what it becomes,
    // so getPref needs `pref` as well, unlike the other getters.
    group.Add("PDFDocViewPrefs.setPref", ZDL_PDFDocViewPrefsSetPref, {"p", "pref", "value"});
    group.Add("PDFDocViewPrefs.getPref", ZDL_PDFDocViewPrefsGetPref, {"p", "pref"});
    group.Add("PDFDocViewPrefs.setNonFullScreenPageMode", ZDL_PDFDocViewPrefsSetNonFullScreenPageMode, {"p", "mode"});
    group.Add("PDFDocViewPrefs.getNonFullScreenPageMode", ZDL_PDFDocViewPrefsGetNonFullScreenPageMode, {"p"});
    // The direction is sent as an answer to "left to right?", not as a named mode.
    group.Add("PDFDocViewPrefs.setDirection", ZDL_PDFDocViewPrefsSetDirection, {"p", "left_to_right"});
    group.Add("PDFDocViewPrefs.getDirection", ZDL_PDFDocViewPrefsGetDirection, {"p"});
    // View area, view clip, print area and print clip are four separate settings; each setter
    // takes a page box under the same key, `box`, so only the command's name tells them apart.
    group.Add("PDFDocViewPrefs.setViewArea", ZDL_PDFDocViewPrefsSetViewArea, {"p", "box"});
    group.Add("PDFDocViewPrefs.getViewArea", ZDL_PDFDocViewPrefsGetViewArea, {"p"});
    group.Add("PDFDocViewPrefs.setViewClip", ZDL_PDFDocViewPrefsSetViewClip, {"p", "box"});
    group.Add("PDFDocViewPrefs.getViewClip", ZDL_PDFDocViewPrefsGetViewClip, {"p"});
    group.Add("PDFDocViewPrefs.setPrintArea", ZDL_PDFDocViewPrefsSetPrintArea, {"p", "box"});
    group.Add("PDFDocViewPrefs.getPrintArea", ZDL_PDFDocViewPrefsGetPrintArea, {"p"});
    group.Add("PDFDocViewPrefs.setPrintClip", ZDL_PDFDocViewPrefsSetPrintClip, {"p", "box"});
    group.Add("PDFDocViewPrefs.getPrintClip", ZDL_PDFDocViewPrefsGetPrintClip, {"p"});
    group.Add("PDFDocViewPrefs.getSDFObj", ZDL_PDFDocViewPrefsGetSDFObj, {"p"});
    group.Add("pdfDocViewPrefsCreate", ZDL_PDFDocViewPrefsCreate, {"tr"});
    // The handle goes under `prefs` here, not under `p` as in the get and set commands.
    group.Add("PDFDocViewPrefs.copy", ZDL_PDFDocViewPrefsCopy, {"prefs"});
    group.Add("PDFDoc.getViewPrefs", ZDL_PDFDocGetViewPrefs, {"doc"});
}

}  // namespace zandrel
