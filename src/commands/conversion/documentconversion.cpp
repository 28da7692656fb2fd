#include "commands/conversion/temporaryfiles.h"
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/conversion.h"
#include "viewer/pdfworker.h"

namespace zandrel {

void RegisterSharedCommandGroup_DocumentConversion(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("DocumentConversion.tryConvert", ZDL_DocumentConversionTryConvert, {"self"});
    group.Add("DocumentConversion.convert", ZDL_DocumentConversionConvert, {"self"});
    group.Add("DocumentConversion.convertNextPage", ZDL_DocumentConversionConvertNextPage, {"self"});
    group.Add("DocumentConversion.getDoc", ZDL_DocumentConversionGetDoc, {"self"});
    group.Add("DocumentConversion.getConversionStatus", ZDL_DocumentConversionGetConversionStatus, {"self"});
    group.Add("DocumentConversion.cancelConversion", ZDL_DocumentConversionCancelConversion, {"self"});
    group.Add("DocumentConversion.isCancelled", ZDL_DocumentConversionIsCancelled, {"self"});
    group.Add("DocumentConversion.hasProgressTracking", ZDL_DocumentConversionHasProgressTracking, {"self"});
    group.Add("DocumentConversion.getProgress", ZDL_DocumentConversionGetProgress, {"self"});
    group.Add("DocumentConversion.getProgressLabel", ZDL_DocumentConversionGetProgressLabel, {"self"});
    group.Add("DocumentConversion.getNumConvertedPages", ZDL_DocumentConversionGetNumConvertedPages, {"self"});
    group.Add("DocumentConversion.getErrorString", ZDL_DocumentConversionGetErrorString, {"self"});
    group.Add("DocumentConversion.getNumWarnings", ZDL_DocumentConversionGetNumWarnings, {"self"});
    group.Add("DocumentConversion.getWarningString", ZDL_DocumentConversionGetWarningString, {"self", "index"});
}

}  // namespace zandrel
