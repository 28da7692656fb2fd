// Small reads of the objects that content refers to, through their handles.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content_lexer.hpp"
#include "engine/objects.hpp"
#include "objects/obj.hpp"
#include "runtime/geometry.hpp"

namespace corvan::content {

/// The address of what lies `steps` down from `node`, references followed.
engine::ObjAddress Below(const ObjNode& node, std::initializer_list<engine::ObjStep> steps);

/// The kind of the object at `address`, or null when nothing is there.
std::optional<engine::ObjKind> KindAt(Document& document, const engine::ObjAddress& address);
std::optional<double> NumberAt(Document& document, const engine::ObjAddress& address);
std::optional<std::string> NameAt(Document& document, const engine::ObjAddress& address);
std::optional<bool> BoolAt(Document& document, const engine::ObjAddress& address);
/// The numbers of an array; empty when there is none, or when it holds anything else.
std::vector<double> NumbersAt(Document& document, const engine::ObjAddress& address);
/// A matrix of six numbers, or the identity.
Matrix MatrixAt(Document& document, const engine::ObjAddress& address);
/// The decoded data of a content stream; empty for a stream that cannot be content (one with an image filter,
/// which renderers leave out) or cannot be decoded.
std::string ContentBytes(Document& document, const engine::ObjAddress& stream);

/// The content of a page: its content streams' data, one after the other.
std::string PageContent(Document& document, const ObjNode& page);
/// The page's resources, inherited through the page tree when it has none; null when there are none at all.
std::shared_ptr<ObjNode> PageResources(Document& document, int page_number);
/// Flate-encodes `data` into the stream object `number`.
void StoreCompressed(Document& document, int number, const std::string& data);

/// A new indirect object holding what an operand of content holds (an inline dictionary); its handle.
ZDL_Obj Materialize(Document& document, const engine::Operand& operand);

/// The handle of the object that `key` of `node` holds, or null.
ZDL_Obj ChildHandle(const std::shared_ptr<ObjNode>& node, const std::string& key);

/// The glyph procedure of `code` in the Type 3 font `font` (through /Encoding /Differences and /CharProcs), or null.
ZDL_Obj Type3GlyphProcedure(Document& document, const std::shared_ptr<ObjNode>& font, uint32_t code);

}  // namespace corvan::content
