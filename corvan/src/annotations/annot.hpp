// An annotation: the handle of its dictionary, and typed reads and writes of the dictionary's entries. Everything
// lives in the dictionary itself, so the object functions, the renderer and a save see the same state.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corvan/annotations.h"
#include "objects/obj.hpp"
#include "runtime/geometry.hpp"

namespace corvan::annotations {

/// Typed access to the entries of one dictionary, through its object handle. A missing entry, or one of another
/// kind, reads as nothing; sub-dictionaries are reached through their own handles, so that an edit of an indirect
/// one is recorded against its own number.
class Entries {
public:
    explicit Entries(std::shared_ptr<ObjNode> node) : m_node(std::move(node)) {}

    const std::shared_ptr<ObjNode>& Node() const { return m_node; }
    ZDL_Obj Handle() const;
    std::shared_ptr<Document> Doc() const { return m_node->Doc(); }

    std::optional<engine::ObjKind> Kind(const std::string& key) const;
    bool Has(const std::string& key) const { return Kind(key).has_value(); }
    std::optional<double> Number(const std::string& key) const;
    std::optional<std::string> Name(const std::string& key) const;
    std::optional<bool> Bool(const std::string& key) const;
    /// A string's bytes as stored.
    std::optional<std::string> Bytes(const std::string& key) const;
    /// A text string as UTF-8.
    std::optional<std::string> Text(const std::string& key) const;
    /// The numbers of an array; an element that is no number reads as 0.
    std::vector<double> Numbers(const std::string& key) const;
    /// Element `index` of an array of arrays of numbers, such as /InkList.
    std::vector<std::vector<double>> NumberLists(const std::string& key) const;

    void Put(const std::string& key, const engine::Value& value) const;
    void PutNumbers(const std::string& key, const std::vector<double>& numbers) const;
    void PutNumberLists(const std::string& key, const std::vector<std::vector<double>>& lists) const;
    /// A reference to object `handle`'s place: its number when indirect, else a copy of it.
    void PutObject(const std::string& key, ZDL_Obj object) const;
    void Erase(const std::string& key) const;

    /// The handle of the object under `key`, or null.
    ZDL_Obj Child(const std::string& key) const;
    /// The dictionary under `key`; with `create`, a new direct one when there is none of that kind.
    std::optional<Entries> Dict(const std::string& key, bool create) const;

private:
    std::shared_ptr<ObjNode> m_node;
};

class Annot : public Entries {
public:
    Annot(std::shared_ptr<ObjNode> node, ZDL_Obj handle) : Entries(std::move(node)), m_handle(handle) {}

    /// The one handle of the annotation whose dictionary is `dict`; anything but a dictionary is refused.
    static ZDL_Annot HandleOf(ZDL_Obj dict);
    /// A new indirect annotation dictionary in `document`.
    static ZDL_Annot Create(Document& document, ZDL_AnnotType type, const ZDL_Rect* pos);

    std::string Subtype() const { return Name("Subtype").value_or(""); }
    ZDL_AnnotType Type() const;
    bool IsMarkup() const;
    /// /Rect normalised; empty when it is missing.
    Box Rect() const;
    void SetRect(const Box& box) const;
    /// The insets of /RD, or none.
    Box Insets() const;
    uint32_t Flags() const { return uint32_t(Number("F").value_or(0)); }
    /// Marks the dictionary as edited now (/M).
    void Touch() const;
    /// The handle of the dictionary.
    ZDL_Obj ObjHandle() const { return m_handle; }

private:
    ZDL_Obj m_handle;
};

/// The annotation behind a handle, which must be of one of `types` when any are given.
std::shared_ptr<Annot> AnnotOf(ZDL_Annot handle, std::initializer_list<ZDL_AnnotType> types = {});

ZDL_AnnotType TypeOfSubtype(const std::string& subtype);
bool IsMarkupType(ZDL_AnnotType type);
/// The class of a type, for errors: "a line annotation".
std::string TypeDescription(ZDL_AnnotType type);

}  // namespace corvan::annotations

template <>
struct corvan::HandleObject<ZDL_Annot> {
    using type = annotations::Annot;
};
