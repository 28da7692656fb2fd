// The information entries of a document, seen through the /Info entry of a trailer. Nothing is kept here but the
// trailer, so the object commands, the writer and every view see the same entries.
#pragma once

#include <memory>
#include <string>

#include "corvan/pdfdoc.h"
#include "objects/obj.hpp"

namespace corvan {

class DocInfo {
public:
    explicit DocInfo(std::shared_ptr<ObjNode> trailer) : m_trailer(std::move(trailer)) {}

    /// The one view of the document's own information entries.
    static ZDL_PDFDocInfo HandleOf(Document& document);
    /// A new view of the entries under /Info of `trailer`, ended with its document.
    static ZDL_PDFDocInfo NewView(std::shared_ptr<ObjNode> trailer);

    const std::shared_ptr<ObjNode>& Trailer() const { return m_trailer; }
    /// The information dictionary; made when there is none and `make` is true, null otherwise.
    ZDL_Obj Dict(bool make) const;
    /// The object under `key`, or null.
    ZDL_Obj Entry(const std::string& key) const;
    /// The text under `key`; empty when it is missing or not a string.
    std::string Text(const std::string& key) const;
    void SetText(const std::string& key, const std::string& utf8) const;
    /// The date under `key`, zeros when it is missing or cannot be read.
    ZDL_Date Date(const std::string& key) const;
    /// Writes `date` under `key`; null removes the entry.
    void SetDate(const std::string& key, const ZDL_Date* date) const;

private:
    std::shared_ptr<ObjNode> m_trailer;
};

template <>
struct HandleObject<ZDL_PDFDocInfo> {
    using type = DocInfo;
};

}  // namespace corvan
