// The flat interface of a page's form fields: flattening one into the page.
#include "forms/flatten.hpp"
#include "forms/record_iterator.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Resolve;

namespace a = corvan::access;
namespace forms = corvan::forms;

ZDL_Exception ZDL_PageFlattenField(ZDL_Page page, ZDL_Field* field_to_flatten) {
    return Guard([&] {
        if (field_to_flatten == nullptr || !a::IsDict(field_to_flatten->leaf_node)) throw Error("The field is null");
        forms::FlattenField(field_to_flatten->leaf_node, *Resolve(page));
    });
}
