// The page dimensions that the viewer lays its pages out by.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "corvan/pdfdoc.h"
#include "workervar/workervar.h"

namespace zandrel {

class PDFDoc;
class PDFWorkerInstance;

/// The object number of the page's dictionary, a hyphen and its generation number: "12-0".
std::string GetPageId(ZDL_Page page);

/// {width, height, matrix: [a, b, c, d, h, v], rotation, id} of the page as shown.
WorkerDictionary MakePageDimensions(ZDL_Page page);

/// Sets `target`'s "pageDimensions" to {"1": record, "2": record, ...} for pages 1 to `pageCount`. The caller holds
/// the document's lock.
void AddPageDimensions(ZDL_PDFDoc doc, WorkerDictionary& target, int32_t pageCount);

/// Sets `target`'s "pageDimensions" to the records of the pages in `numbers` that the document has, each marked
/// contentChanged. The caller holds the document's lock.
void AddPageDimensionsOfPages(ZDL_PDFDoc doc, WorkerDictionary& target, const std::set<int32_t>& numbers);

/// As AddPageDimensions for a document that is still downloading: a page whose flag is not set yet has page 1's
/// size, matrix and rotation, and no id, until "pagesDownloaded" brings its own.
void AddDownloadingPageDimensions(ZDL_PDFDoc doc, WorkerDictionary& target, int32_t pageCount,
                                  const std::vector<uint8_t>& pageFlags);

/// Posts "pagesUpdated" for `doc` and gives its payload: the dimensions of every page, those of the `changed` pages
/// (when given) marked contentChanged, and annotationsUnchanged too when `annotationsUnchanged` is set. The caller
/// holds the document's lock.
WorkerDictionary PostPagesUpdated(PDFWorkerInstance& worker, const PDFDoc& doc, const std::vector<int32_t>* changed,
                                  bool annotationsUnchanged);

/// {pageNumToId: {"1": id, ...}} of every page.
WorkerDictionary MakePagesRenamed(ZDL_PDFDoc doc);

}  // namespace zandrel
