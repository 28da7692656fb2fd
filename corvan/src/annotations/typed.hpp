// What the functions of the annotation types share: making and wrapping annotations of one type, lists of points
// in arrays of numbers, and the names that enumerations stand for.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "annotations/annot.hpp"
#include "runtime/errors.hpp"
#include "runtime/flat_calls.hpp"

namespace corvan::annotations {

using Types = std::initializer_list<ZDL_AnnotType>;

/// The handle of `d`, which must be an annotation of one of `types`.
ZDL_Annot WrapObj(ZDL_Obj d, Types types);
/// `ann` itself, which must be an annotation of one of `types`.
ZDL_Annot WrapAnnot(ZDL_Annot ann, Types types);
/// A new annotation of `type`, with the entries that its type needs from the start.
ZDL_Annot CreateTyped(ZDL_PDFDoc doc, ZDL_AnnotType type, const ZDL_Rect* pos);

/// Item `index` of `per` numbers in the array of numbers under `key`; beyond the count is an error.
std::vector<double> ItemAt(const Annot& annot, const std::string& key, int64_t index, size_t per);
/// Sets item `index`, or appends one at the count; beyond the count is an error. The appearance follows.
void SetItemAt(const Annot& annot, const std::string& key, int64_t index, const std::vector<double>& item);
/// The number of items of `per` numbers.
int32_t ItemCount(const Annot& annot, const std::string& key, size_t per);

/// The place of a name in a list of names, or `unknown` when it is not there.
template <class Enum, size_t N>
Enum EnumOfName(const std::optional<std::string>& name, const char* const (&names)[N], Enum unknown, Enum missing) {
    if (!name) return missing;
    for (size_t i = 0; i < N; ++i) {
        if (*name == names[i]) return Enum(i);
    }
    return unknown;
}

/// The name of an enumeration value; a value outside the list is an error naming `what`.
template <class Enum, size_t N>
const char* NameOfEnum(Enum value, const char* const (&names)[N], const char* what) {
    if (int(value) < 0 || size_t(value) >= N)
        throw Error(std::string("Unknown ") + what + " " + std::to_string(int(value)));
    return names[size_t(value)];
}

/// The two numbers of a point, which must not be null.
std::vector<double> NumbersOf(const ZDL_Point* point);
/// A rectangle of an icon that hangs from `point`.
ZDL_Rect IconRect(const ZDL_Point* point);
/// Sets /Name, the icon's name, which must not be empty; the appearance follows.
void SetIconName(const Annot& a, const std::string& name);

/// The kind of the object behind a handle, or none for a reference to nothing.
std::optional<engine::ObjKind> KindOf(ZDL_Obj object);
/// Refuses an object of another document than the annotation's.
void RequireSameDocument(const Annot& a, ZDL_Obj object);
/// Refuses anything but a form XObject, an indirect stream of `document`.
void RequireForm(ZDL_Obj form, const std::shared_ptr<Document>& document);

/// The action of the annotation's /A, or null when it has none.
ZDL_Action ActionIn(const Annot& a);

/// Runs `read` on the annotation of `handle`, which must be of one of `types`, into `result`.
template <class T, class Read>
ZDL_Exception QueryTyped(ZDL_Annot handle, Types types, T* result, Read&& read) noexcept {
    return Answer(result, [&] { return read(*AnnotOf(handle, types)); });
}

/// Ending `which` (0 the start, 1 the end) of /LE, and setting it; the appearance follows.
ZDL_LineEnding EndingAt(const Annot& a, int which);
void SetEndingAt(const Annot& a, int which, ZDL_LineEnding style);

/// The quadrilaterals of /QuadPoints of an annotation of one of `types`.
ZDL_Exception QuadCount(ZDL_Annot annot, Types types, int32_t* result);
ZDL_Exception QuadGet(ZDL_Annot annot, Types types, int32_t idx, ZDL_QuadPoint* result);
ZDL_Exception QuadSet(ZDL_Annot annot, Types types, int32_t idx, const ZDL_QuadPoint* qp);

/// Runs `change` on the annotation of `handle`, which must be of one of `types`.
template <class Change>
ZDL_Exception EditTyped(ZDL_Annot handle, Types types, Change&& change) noexcept {
    return Guard([&] { change(*AnnotOf(handle, types)); });
}

}  // namespace corvan::annotations
