// The page sequence of a document: iterating, creating, inserting, removing, copying and moving pages.
//
// Page numbers count from 1. A page of another document that is put into this one is copied first, with what it
// uses; a page that is in the sequence already is put in again as a copy.
#pragma once

#include "corvan/core.h"

/// What comes along with inserted or moved pages.
ZDL_ENUM(ZDL_InsertFlag){ZDL_InsertFlag_None,
                         /// The bookmarks that lead to the pages, added at the end of the outline.
                         ZDL_InsertFlag_InsertBookmark};

/// The root of the page tree.
ZDL_API ZDL_Exception ZDL_PDFDocGetPages(ZDL_PDFDoc doc, ZDL_Obj* result);
/// A new empty page with that media box (US Letter without one), not yet in the sequence.
ZDL_API ZDL_Exception ZDL_PDFDocPageCreate(ZDL_PDFDoc doc, const ZDL_Rect* media_box, ZDL_Page* result);
ZDL_API ZDL_Exception ZDL_PDFDocPagePushFront(ZDL_PDFDoc doc, ZDL_Page page);
ZDL_API ZDL_Exception ZDL_PDFDocPagePushBack(ZDL_PDFDoc doc, ZDL_Page page);
/// Puts `page` before the page that `where` (of ZDL_PDFDocGetPageIterator) stands on, or at the end when `where`
/// is past the last page.
ZDL_API ZDL_Exception ZDL_PDFDocPageInsert(ZDL_PDFDoc doc, ZDL_Iterator where, ZDL_Page page);
/// Takes the page that `page_itr` stands on out of the sequence; the iterator then stands on the page after it.
ZDL_API ZDL_Exception ZDL_PDFDocPageRemove(ZDL_PDFDoc doc, ZDL_Iterator page_itr);
/// Copies pages `start_page` to `end_page` of `src_doc` before page `insert_before_page_number` of `dest_doc`: at
/// the front for 1 and below, at the end past the last page. A range that is not within the source's pages, or that
/// runs backwards, is refused. `src_doc` may be `dest_doc`.
ZDL_API ZDL_Exception ZDL_PDFDocInsertPages(ZDL_PDFDoc dest_doc, uint32_t insert_before_page_number, ZDL_PDFDoc src_doc,
                                            uint32_t start_page, uint32_t end_page, ZDL_InsertFlag flag);
/// As ZDL_PDFDocInsertPages, and then takes the pages out of `src_doc`. Within one document the pages themselves
/// move, with their handles.
ZDL_API ZDL_Exception ZDL_PDFDocMovePages(ZDL_PDFDoc dest_doc, uint32_t move_before_page_number, ZDL_PDFDoc src_doc,
                                          uint32_t start_page, uint32_t end_page, ZDL_InsertFlag flag);
/// As ZDL_PDFDocInsertPages, with the pages of `source_page_set` in its order; a page named twice is copied twice,
/// the copies sharing what they use. A page beyond the end of `src_doc` is an error, and nothing is copied.
ZDL_API ZDL_Exception ZDL_PDFDocInsertPageSet(ZDL_PDFDoc dest_doc, uint32_t insert_before_page_number,
                                              ZDL_PDFDoc src_doc, ZDL_PageSet source_page_set, ZDL_InsertFlag flag);
/// As ZDL_PDFDocMovePages, with the pages of `source_page_set` in its order; a set that names a page twice, or a
/// page beyond the end of `src_doc`, is an error, and nothing moves.
ZDL_API ZDL_Exception ZDL_PDFDocMovePageSet(ZDL_PDFDoc dest_doc, uint32_t move_before_page_number, ZDL_PDFDoc src_doc,
                                            ZDL_PageSet source_page_set, ZDL_InsertFlag flag);
/// Copies the pages, which may come from several documents, into `doc` outside its sequence, and gives the copies
/// in the same order. Pages of one document share the copies of what they share.
ZDL_API ZDL_Exception ZDL_PDFDocImportPages(ZDL_PDFDoc doc, ZDL_PageList page_arr, bool import_bookmarks,
                                            ZDL_PageList* result);
