#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/navigation.h"

namespace zandrel {

void RegisterSharedCommandGroup_Bookmark(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("bookmarkCreate", ZDL_BookmarkCreate, {"in_doc", "in_title"});
    group.Add("bookmarkCreateFromObj", ZDL_BookmarkCreateFromObj, {"in_bookmark_dict"});
    group.Add("Bookmark.copy", ZDL_BookmarkCopy, {"in_bookmark"});
    group.Add("Bookmark.compare", ZDL_BookmarkCompare, {"bm", "in_bookmark"});
    group.Add("Bookmark.isValid", ZDL_BookmarkIsValid, {"bm"});
    group.Add("Bookmark.hasChildren", ZDL_BookmarkHasChildren, {"bm"});
    group.Add("Bookmark.getNext", ZDL_BookmarkGetNext, {"bm"});
    group.Add("Bookmark.getPrev", ZDL_BookmarkGetPrev, {"bm"});
    group.Add("Bookmark.getFirstChild", ZDL_BookmarkGetFirstChild, {"bm"});
    group.Add("Bookmark.getLastChild", ZDL_BookmarkGetLastChild, {"bm"});
    group.Add("Bookmark.getParent", ZDL_BookmarkGetParent, {"bm"});
    group.Add("Bookmark.find", ZDL_BookmarkFind, {"bm", "in_title"});
    group.Add("Bookmark.addNewChild", ZDL_BookmarkAddNewChild, {"bm", "in_title"});
    group.Add("Bookmark.addChild", ZDL_BookmarkAddChild, {"bm", "in_bookmark"});
    group.Add("Bookmark.addNewNext", ZDL_BookmarkAddNewNext, {"bm", "in_title"});
    group.Add("Bookmark.addNext", ZDL_BookmarkAddNext, {"bm", "in_bookmark"});
    group.Add("Bookmark.addNewPrev", ZDL_BookmarkAddNewPrev, {"bm", "in_title"});
    group.Add("Bookmark.addPrev", ZDL_BookmarkAddPrev, {"bm", "in_bookmark"});
    group.Add("Bookmark.delete", ZDL_BookmarkDelete, {"bm"});
    group.Add("Bookmark.unlink", ZDL_BookmarkUnlink, {"bm"});
    group.Add("Bookmark.getIndent", ZDL_BookmarkGetIndent, {"bm"});
    group.Add("Bookmark.isOpen", ZDL_BookmarkIsOpen, {"bm"});
    group.Add("Bookmark.setOpen", ZDL_BookmarkSetOpen, {"bm", "in_open"});
    group.Add("Bookmark.getOpenCount", ZDL_BookmarkGetOpenCount, {"bm"});
    group.Add("Bookmark.getTitle", ZDL_BookmarkGetTitle, {"bm"});
    group.Add("Bookmark.getTitleObj", ZDL_BookmarkGetTitleObj, {"bm"});
    group.Add("Bookmark.setTitle", ZDL_BookmarkSetTitle, {"bm", "title"});
    group.Add("Bookmark.getAction", ZDL_BookmarkGetAction, {"bm"});
    group.Add("Bookmark.setAction", ZDL_BookmarkSetAction, {"bm", "in_action"});
    group.Add("Bookmark.removeAction", ZDL_BookmarkRemoveAction, {"bm"});
    group.Add("Bookmark.getFlags", ZDL_BookmarkGetFlags, {"bm"});
    group.Add("Bookmark.setFlags", ZDL_BookmarkSetFlags, {"bm", "in_flags"});
    group.Add("Bookmark.getColor", ZDL_BookmarkGetColor, {"bm"}, {"r", "g", "b"});
    group.Add("Bookmark.setColor", ZDL_BookmarkSetColor, {"bm", "in_r", "in_g", "in_b"});
    group.Add("Bookmark.getSDFObj", ZDL_BookmarkGetSDFObj, {"bm"});
}

}  // namespace zandrel
