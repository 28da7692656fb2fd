// FDF documents (ISO 32000 12.7.8): a file of objects whose catalog holds /FDF with the fields' values under
// /Fields and annotations under /Annots, each annotation naming its page by /Page (from 0).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "corvan/forms.h"
#include "objects/node_access.hpp"
#include "open_document/document.hpp"

namespace corvan::forms {

class FDFDocument {
public:
    /// An empty FDF document, or one read from `bytes`; a file that has no /FDF dictionary is refused.
    static std::shared_ptr<FDFDocument> Create();
    static std::shared_ptr<FDFDocument> Read(const std::string& bytes);

    Document& Doc() const { return *m_document; }
    /// The document of objects beneath, which ends with this one.
    ZDL_PDFDoc Handle() const { return m_document->Handle(); }
    void Adopt(ZDL_FDFDoc handle);

    ZDL_Obj Root() const;
    /// The catalog's /FDF, made when missing.
    ZDL_Obj FDF() const;
    /// /Fields and /Annots of /FDF, made when `make`.
    ZDL_Obj Fields(bool make) const;
    ZDL_Obj Annots(bool make) const;

    /// The terminal fields, with their full names.
    std::vector<std::pair<std::string, ZDL_Obj>> TerminalFields() const;
    /// The field of that full name, made with its parents when `make`.
    ZDL_Obj Field(const std::string& name, bool make) const;

    /// The bytes of an FDF file, handed to `deliver` before they count as saved.
    std::string Write(const engine::PdfFile::Delivery& deliver = {}) const;

private:
    std::shared_ptr<Document> m_document;
};

/// The full name of an FDF field, from its /T and those of the fields above it: found from `fields`, the FDF's
/// /Fields, since FDF kids name no /Parent; from /Parent where `fields` is null or does not hold the field.
std::string FDFFieldName(ZDL_Obj field, ZDL_Obj fields);

/// A new handle for `fdf`, which the document adopts.
ZDL_FDFDoc PublishFDF(const std::shared_ptr<FDFDocument>& fdf);

}  // namespace corvan::forms

namespace corvan {
template <>
struct HandleObject<ZDL_FDFDoc> {
    using type = forms::FDFDocument;
};
}  // namespace corvan
