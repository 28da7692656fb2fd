// A signature field of a document and its signature dictionary, read and written in the document's own objects.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "corvan/signatures.h"
#include "objects/obj.hpp"
#include "open_document/document.hpp"

namespace corvan::signatures {

/// A terminal field of the form: its dictionary and its full name.
struct FormField {
    int number;
    std::string name;
    std::string type;  // "Sig" for a signature field
};

/// Every terminal field of the document's form, in tree order.
std::vector<FormField> FormFields(Document& document);

/// The SubFilter name of a type, and the reverse.
const char* SubFilterName(ZDL_SubFilterType type);
ZDL_SubFilterType SubFilterOf(const std::string& name);

class SignatureField {
public:
    /// The field of a record: its object must be a signature field's dictionary.
    static SignatureField Of(const ZDL_DigitalSignatureField* record);
    /// A new field, merged with an invisible widget on the first page.
    static SignatureField Create(Document& document, const std::string& name);

    ZDL_DigitalSignatureField Record() const { return {m_field}; }
    Document& Doc() const { return *m_document; }
    const std::shared_ptr<Document>& DocPtr() const { return m_document; }
    ZDL_Obj Field() const { return m_field; }
    int Number() const { return Resolve(m_field)->Number(); }

    /// The signature dictionary, or null.
    ZDL_Obj Signature() const;
    /// The signature dictionary, made when there is none.
    ZDL_Obj MakeSignature();
    /// Whether the dictionary holds a signature made: its Contents and ByteRange, and no signing still to come.
    bool IsSigned() const;
    std::string TextEntry(const std::string& key) const;
    void PutTextEntry(const std::string& key, const std::string& text);
    /// The signature value: /Contents as the file holds it, which encryption never touches.
    std::string Contents() const;
    /// The certificates of /Cert, one string or an array of them, each as its bytes; empty without the entry.
    std::vector<std::string> CertEntries() const;
    /// The ByteRange entry as pairs of offset and size.
    std::vector<ZDL_ByteRange> ByteRanges() const;
    /// The DocMDP permissions of the signature, made or prepared; Unrestricted when it certifies nothing.
    ZDL_DocumentPermissions DocMdp() const;
    /// The lock of the field: its action and field names; nullopt without one.
    std::optional<std::pair<ZDL_FieldPermissions, std::vector<std::string>>> Lock() const;
    /// Prepares the dictionary for a signature of `reserved` bytes: Filter, SubFilter, M, the placeholders of
    /// Contents and ByteRange, the DocMDP of a certification and the FieldMDP of the lock.
    void Prepare(const std::string& filter, ZDL_SubFilterType sub_filter, size_t reserved, bool certify,
                 const std::string& signer_name);
    /// Removes the signature dictionary and any certification that it made.
    void Clear();
    void SetDocumentPermissions(ZDL_DocumentPermissions permissions);
    void SetLock(ZDL_FieldPermissions action, const std::vector<std::string>& names);
    /// Whether the catalog's DocMDP names this field's signature.
    bool IsCertification() const;
    bool HasVisibleAppearance() const;
    void RequireUnsigned() const;
    /// Each signature covers the revision that it ends, so one save makes one signature.
    void RequireNoOtherSigning() const;
    /// The seed value's first sub-filter and digest method, with the flags that make each mandatory.
    void SetSeedSubFilter(ZDL_SubFilterType type, bool mandatory);
    void SetSeedDigest(ZDL_DigestAlgorithm algorithm, bool mandatory);
    std::optional<ZDL_SubFilterType> SeedSubFilter() const;
    /// Whether the seed value makes its sub-filter a must rather than a preference.
    bool SeedSubFilterRequired() const;
    std::optional<ZDL_DigestAlgorithm> SeedDigest() const;

private:
    SignatureField(std::shared_ptr<Document> document, ZDL_Obj field)
        : m_document(std::move(document)), m_field(field) {}

    std::shared_ptr<Document> m_document;
    ZDL_Obj m_field;
};

/// The P value of the document's certification (DocMDP), if it has one.
std::optional<int> CertificationLevel(Document& document);

/// The catalog of a document.
ZDL_Obj CatalogOf(Document& document);
/// The array under `key` of `holder`, made when there is none.
ZDL_Obj ArrayUnder(ZDL_Obj holder, const std::string& key);

}  // namespace corvan::signatures
