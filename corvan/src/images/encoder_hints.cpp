/*
 * Reads the caller's hint object, a single name or an array of names, into one Encoding, and
 * throws when a name is unknown or two names disagree.
 */
#include "images/encoder_hints.hpp"

#include <string>
#include <vector>

#include "objects/obj.hpp"

namespace corvan::images {

namespace {

Encoding Named(const std::string& name) {
    if (name == "Flate") return Encoding::Flate;
    if (name == "RAW") return Encoding::Raw;
    throw Error("The encoder hint /" + name + " is not known: /Flate and /RAW are");
}

}  // namespace

Encoding EncodingOf(ZDL_Obj hints) {
    // No hints, like an empty array further down, leaves the choice at Default.
    if (hints == nullptr) return Encoding::Default;
    const auto node = Resolve(hints);
    engine::ObjKind kind = engine::ObjKind::Null;
    std::string name;
    size_t size = 0;
    node->Visit([&](engine::ObjCursor& c) {
        kind = c.Kind();
        if (kind == engine::ObjKind::Name) name = c.Name();
        if (kind == engine::ObjKind::Array) size = c.Size();
    });
    if (kind == engine::ObjKind::Name) return Named(name);
    if (kind != engine::ObjKind::Array) throw Error("The encoder hints must be a name or an array of names");
    Encoding encoding = Encoding::Default;
    for (size_t i = 0; i < size; ++i) {
        const auto element = Resolve(ObjNode::ChildOf(node, {"", int(i)}));
        element->Visit([&](engine::ObjCursor& c) {
            if (c.Kind() != engine::ObjKind::Name) throw Error("The encoder hints must be a name or an array of names");
            name = c.Name();
        });
        const Encoding asked = Named(name);
        // Named does not return Default, so Default here means that no element has been read yet.
        // [/Flate /Flate] gives Flate; [/Flate /RAW] fails at the second name.
        if (encoding != Encoding::Default && asked != encoding) throw Error("The encoder hints ask for two encodings");
        encoding = asked;
    }
    return encoding;
}

}  // namespace corvan::images
