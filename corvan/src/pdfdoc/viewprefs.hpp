// The view preferences of a document, seen through its catalog. Nothing is kept here but the catalog.
#pragma once

#include <span>
#include <string>

#include "corvan/pdfdoc.h"
#include "objects/obj.hpp"

namespace corvan {

class ViewPrefs {
public:
    explicit ViewPrefs(ZDL_Obj catalog) : m_catalog(catalog) {}

    /// The one view of the document's own catalog.
    static ZDL_PDFDocViewPrefs HandleOf(Document& document);
    /// A new view of `catalog`, ended with its document.
    static ZDL_PDFDocViewPrefs NewView(ZDL_Obj catalog);

    ZDL_Obj Catalog() const { return m_catalog; }
    /// The /ViewerPreferences dictionary; made when there is none and `make` is true, null otherwise.
    ZDL_Obj Preferences(bool make) const;

    /// The index in `names` of the name under `key` of `dict`, or `fallback` when it is missing or unknown.
    static int Choice(ZDL_Obj dict, const char* key, std::span<const char* const> names, int fallback);
    /// The name of `value` among `names` of the entry `key`; a value with no name is an error.
    static const char* NameOf(std::span<const char* const> names, int value, const char* key);

private:
    ZDL_Obj m_catalog;
};

template <>
struct HandleObject<ZDL_PDFDocViewPrefs> {
    using type = ViewPrefs;
};

}  // namespace corvan
