/*
 * Lists the annotation handles of a page and describes one annotation as a JSON object. Missing
 * texts become empty strings, so their keys are present in each object, while "quads" appears only
 * when the annotation has such numbers.
 */
#include "conversion/annotation_json.hpp"

#include "content/object_reading.hpp"

namespace corvan::conversion {

using nlohmann::json;

std::vector<ZDL_Obj> AnnotsOf(const Page& page) {
    std::vector<ZDL_Obj> annots;
    const auto document = page.Doc();
    const auto node = Resolve(ObjNode::HandleOf(*document, page.ObjectNumber()));
    const ZDL_Obj array = content::ChildHandle(node, "Annots");
    if (!array) return annots;
    const auto list = Resolve(array);
    size_t size = 0;
    // An Annots entry that is not an array counts as empty.
    list->Visit([&](engine::ObjCursor& c) { size = c.Kind() == engine::ObjKind::Array ? c.Size() : 0; });
    // Items without a handle are skipped, so the result can be shorter than the array.
    for (size_t i = 0; i < size; ++i)
        if (const ZDL_Obj item = ObjNode::ChildOf(list, {"", int(i)})) annots.push_back(item);
    return annots;
}

json JsonOf(const annotations::Annot& annot) {
    const Box rect = annot.Rect();
    json out = {{"id", annot.Text("NM").value_or("")},
                {"type", annot.Subtype()},
                {"rect", {rect.x1, rect.y1, rect.x2, rect.y2}},
                {"contents", annot.Text("Contents").value_or("")}};
    const auto quads = annot.Numbers("QuadPoints");
    if (!quads.empty()) {
        json list = json::array();
        // Eight numbers make one quad and a remainder is dropped: 20 numbers give two quads.
        for (size_t i = 0; i + 8 <= quads.size(); i += 8)
            list.push_back(std::vector<double>(quads.begin() + long(i), quads.begin() + long(i + 8)));
        out["quads"] = list;
    }
    out["color"] = annot.Numbers("C");
    return out;
}

}  // namespace corvan::conversion
