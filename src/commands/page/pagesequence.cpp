/*
 * Binds the commands that list, create, place, remove, copy and move a document's pages. Two
 * functions each fill a CommandGroup of their own on the same worker, so PDFDoc.importPages is
 * there only once the second has been called too.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/page.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDocPages(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.getPages", ZDL_PDFDocGetPages, {"doc"});
    group.Add("PDFDoc.pageCreate", ZDL_PDFDocPageCreate, {"doc", "media_box"});
    group.Add("PDFDoc.pagePushFront", ZDL_PDFDocPagePushFront, {"doc", "page"});
    group.Add("PDFDoc.pagePushBack", ZDL_PDFDocPagePushBack, {"doc", "page"});
    // Keys stand in the order of the C function's parameters, so `where` has to stay ahead of
    // `page`.
    group.Add("PDFDoc.pageInsert", ZDL_PDFDocPageInsert, {"doc", "where", "page"});
    group.Add("PDFDoc.pageRemove", ZDL_PDFDocPageRemove, {"doc", "page_itr"});
    group.Add("PDFDoc.insertPages", ZDL_PDFDocInsertPages,
              {"dest_doc", "insert_before_page_number", "src_doc", "start_page", "end_page", "flag"});
    // Differs from insertPages in its second key as well as its name: a caller that switches has
    // to send `move_before_page_number`.
    group.Add("PDFDoc.movePages", ZDL_PDFDocMovePages,
              {"dest_doc", "move_before_page_number", "src_doc", "start_page", "end_page", "flag"});
    // One page set takes the place of `start_page` and `end_page`, hence five keys where
    // insertPages has six.
    group.Add("PDFDoc.insertPageSet", ZDL_PDFDocInsertPageSet,
              {"dest_doc", "insert_before_page_number", "src_doc", "source_page_set", "flag"});
    group.Add("PDFDoc.movePageSet", ZDL_PDFDocMovePageSet,
              {"dest_doc", "move_before_page_number", "src_doc", "source_page_set", "flag"});
}

void RegisterHandWrittenCommand_PDFDocImportPages(PDFWorkerInstance& worker) {
    // The list of pages in and the list of copies out are read and answered as the template does for any list.
    CommandGroup group(worker);
    group.Add("PDFDoc.importPages", ZDL_PDFDocImportPages, {"doc", "page_arr", "import_bookmarks"});
}

}  // namespace zandrel
