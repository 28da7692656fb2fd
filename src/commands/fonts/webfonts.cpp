#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/fonts.h"

namespace zandrel {

void RegisterSharedCommandGroup_WebFontDownloader(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("webFontDownloaderIsAvailable", ZDL_WebFontDownloaderIsAvailable);
    group.Add("webFontDownloaderEnableDownloads", ZDL_WebFontDownloaderEnableDownloads);
    group.Add("webFontDownloaderDisableDownloads", ZDL_WebFontDownloaderDisableDownloads);
    group.Add("webFontDownloaderPreCacheAsync", ZDL_WebFontDownloaderPreCacheAsync);
    group.Add("webFontDownloaderClearCache", ZDL_WebFontDownloaderClearCache);
    group.Add("webFontDownloaderSetCustomWebFontURL", ZDL_WebFontDownloaderSetCustomWebFontURL, {"url"});
}

}  // namespace zandrel
