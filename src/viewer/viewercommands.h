// The registration of each group of viewer commands.
#pragma once

#include "corvan/core.h"
#include "workervar/workervar.h"

namespace zandrel {

class PDFWorkerInstance;

/// "NewDoc" and "UpdatePassword".
void RegisterOpeningCommands(PDFWorkerInstance& worker);
/// "LoadRes" and "LoadResFromPath".
void RegisterInitialisationCommands(PDFWorkerInstance& worker);
/// "GetCanvas", "GetCanvasPartial", "GetCanvasProgressive" and "actionCancel".
void RegisterRenderingCommands(PDFWorkerInstance& worker);

/// "GetLayers".
void RegisterLayersCommand(PDFWorkerInstance& worker);
/// "ExtractCorvanLayersContext".
void RegisterLayersContextCommand(PDFWorkerInstance& worker);

/// "GetMetadata".
void RegisterMetadataCommand(PDFWorkerInstance& worker);
/// "LoadBookmarks".
void RegisterBookmarkCommand(PDFWorkerInstance& worker);
/// "LoadText".
void RegisterTextCommand(PDFWorkerInstance& worker);

/// "SaveDoc", "SaveDocAs", "SaveDocFromFixedElements" and "DocumentPreviewCacheGet".
void RegisterSavingCommands(PDFWorkerInstance& worker);
/// Generates the annotation appearances that are missing or that their annotation's edits made stale, as a save of
/// the viewer does before it writes; the others stay as they are.
void RefreshAppearances(ZDL_PDFDoc doc);
/// "InsertBlankPages", "InsertPages", "MovePages", "RotatePages", "CropPages", "RemovePages" and "ExtractPages".
void RegisterPageOperationCommands(PDFWorkerInstance& worker);

/// "MergeXFDF".
void RegisterXFDFCommands(PDFWorkerInstance& worker);
/// "LoadAnnotations".
void RegisterAnnotationExportCommand(PDFWorkerInstance& worker);
/// Merges viewer XFDF text into `doc`: nothing for undefined or null, an error for an empty text.
void MergeXFDFInto(PDFWorkerInstance& worker, ZDL_PDFDoc doc, const WorkerVar& xfdf, const WorkerVar& apdocs);

/// Stamps the images of a save's `watermarks` over the pages of `doc`; problems are told as console messages and
/// never stop the save.
void AddWatermarks(PDFWorkerInstance& worker, ZDL_PDFDoc doc, const WorkerVar& watermarks);

/// "GetAnnotationAppearances" and "ConvertPageToAnnotAppearance".
void RegisterAppearanceCommands(PDFWorkerInstance& worker);
/// "PrintDoc".
void RegisterPrintingCommand(PDFWorkerInstance& worker);
/// "DownloaderHint", "RequirePage", "PDFDoc.RequirePage" and "IsLinearized".
void RegisterRemoteCommands(PDFWorkerInstance& worker);
/// "SetColorManagement".
void RegisterSettingCommands(PDFWorkerInstance& worker);

}  // namespace zandrel
