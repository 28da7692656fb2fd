// The page dimensions that the viewer lays its pages out by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "corvan/document.h"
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

/// Posts "pagesUpdated" for `doc` and gives its payload: the dimensions of every page, those of the `changed` pages
/// (when given) marked contentChanged, and annotationsUnchanged too when `annotationsUnchanged` is set. The caller
/// holds the document's lock.
WorkerDictionary PostPagesUpdated(PDFWorkerInstance& worker, const PDFDoc& doc, const std::vector<int32_t>* changed,
                                  bool annotationsUnchanged);

/// {pageNumToId: {"1": id, ...}} of every page.
WorkerDictionary MakePagesRenamed(ZDL_PDFDoc doc);

}  // namespace zandrel
