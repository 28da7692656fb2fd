// An iterator over records of a list fixed when it is made: the fields of a form, of an FDF document.
#pragma once

#include <vector>

#include "corvan/signatures.h"
#include "objects/iterator.hpp"
#include "objects/node_access.hpp"

namespace corvan::forms {

template <class Record, ZDL_IteratorItem kItem>
class RecordIterator final : public Iterator {
public:
    explicit RecordIterator(std::vector<Record> records) : m_records(std::move(records)) {}

    ZDL_IteratorItem Kind() const override { return kItem; }
    bool HasNext() override { return m_index < m_records.size(); }
    void Next() override { ++m_index; }
    const void* Current() override {
        // A record whose document is gone is refused, not handed out.
        Resolve(FirstOf(m_records[m_index]));
        return &m_records[m_index];
    }

private:
    static ZDL_Obj FirstOf(const ZDL_Field& field) { return field.leaf_node; }
    static ZDL_Obj FirstOf(const ZDL_FDFField& field) { return field.mp_leaf_node; }
    static ZDL_Obj FirstOf(const ZDL_DigitalSignatureField& field) { return field.mp_field_dict_obj; }

    std::vector<Record> m_records;
    size_t m_index = 0;
};

using FieldIterator = RecordIterator<ZDL_Field, ZDL_IteratorItem_Field>;
using FDFFieldIterator = RecordIterator<ZDL_FDFField, ZDL_IteratorItem_FDFField>;

}  // namespace corvan::forms
