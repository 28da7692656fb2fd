// Page labels: label dictionaries, the titles they give, and the number tree under the catalog that holds them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corvan/pdfdoc.h"
#include "objects/obj.hpp"

namespace corvan {

/// How a label dictionary numbers its pages.
struct Numbering {
    ZDL_PageLabelStyle style = ZDL_PageLabelStyle_None;
    std::string prefix;
    int32_t start = 1;
    /// Whether every entry is one that ISO 32000 allows.
    bool valid = true;

    bool operator==(const Numbering& other) const {
        return style == other.style && prefix == other.prefix && start == other.start;
    }
};

/// Reads the label dictionary `dict`; what is not a dictionary is an error.
Numbering NumberingOf(ZDL_Obj dict);
/// The text of `page_num` of a range numbered `numbering` that begins at `first_page`.
std::string LabelTitle(const Numbering& numbering, int64_t first_page, int64_t page_num);
/// The name of /S for a style; None has none, and an unknown style is an error.
const char* StyleName(ZDL_PageLabelStyle style);

/// The labels of a document's pages, in the number tree under its catalog's /PageLabels, keyed by the index (from
/// 0) of the first page of each range.
class PageLabels {
public:
    explicit PageLabels(Document& document);

    /// The label of page `page` (from 1), or a label without a dictionary.
    ZDL_PageLabel Of(int32_t page) const;
    void Set(int32_t page, ZDL_Obj label);
    void Remove(int32_t page);

private:
    struct Entry {
        int64_t key;
        ZDL_Obj value;
    };
    /// The tree's root, or null when the document has none.
    std::shared_ptr<ObjNode> Root() const;
    /// Every key once, in order, with its value.
    std::vector<Entry> Entries() const;
    /// The entries that number pages: keys within the document and dictionaries as values.
    std::vector<Entry> Ranges() const;
    /// Stores `value` under `key`, a reference to it when it is indirect and a copy otherwise.
    void Put(int64_t key, const ObjNode& value);
    /// Puts a range of plain decimal numbers at page 1.
    void PutDecimalAtFirstPage();

    Document& m_document;
    std::shared_ptr<ObjNode> m_catalog;
};

}  // namespace corvan
