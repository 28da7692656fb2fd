// The flat interface of line annotations: end points, endings, leader lines and the caption.
#include <cmath>

#include "annotations/appearance.hpp"
#include "annotations/shapes.hpp"
#include "annotations/typed.hpp"
#include "content/object_reading.hpp"

using namespace corvan::annotations;
using corvan::Error;
using corvan::engine::Value;

namespace {

constexpr Types kLine = {ZDL_AnnotType_Line};
// Getter and setter share this table, so a name that one writes is a name the other recognises.
// The same holds for the caption positions.
constexpr const char* kIntents[] = {"LineArrow", "LineDimension"};
constexpr const char* kCaptionPositions[] = {"Inline", "Top"};

// Returns four numbers in every case, x and y of the start and then of the end, so that callers
// can index without checking. An /L of another length counts as all zeros.
std::vector<double> LineOf(const Annot& a) {
    auto numbers = a.Numbers("L");
    if (numbers.size() != 4) numbers = {0, 0, 0, 0};
    return numbers;
}

ZDL_Point EndOf(const Annot& a, bool end) {
    const auto l = LineOf(a);
    return end ? ZDL_Point{l[2], l[3]} : ZDL_Point{l[0], l[1]};
}

// Changes one end and writes back all four numbers: with /L [0 0 100 50], setting the end to (80,
// 40) gives [0 0 80 40]. If /L was missing or malformed, the other end becomes (0, 0).
void SetEnd(const Annot& a, bool end, const ZDL_Point* point) {
    if (!point) throw Error("The point is null");
    auto l = LineOf(a);
    l[end ? 2 : 0] = point->x;
    l[end ? 3 : 1] = point->y;
    a.PutNumbers("L", l);
    RefreshIfGenerated(a);
}

/// Ending `which` of /LE: an array of two names, or the one name of a free text's callout.
ZDL_LineEnding StyleOf(const Annot& a, int which) {
    // A single name belongs to the first ending only: for /LE /OpenArrow, ending 0 is the open
    // arrow and ending 1 is none.
    if (const auto single = a.Name("LE"))
        return which == 0 ? ZDL_LineEnding(EndingOfName(*single)) : ZDL_LineEnding_None;
    if (a.Kind("LE") != corvan::engine::ObjKind::Array) return ZDL_LineEnding_None;
    const auto node = corvan::Resolve(a.Child("LE"));
    const auto name = corvan::content::NameAt(*a.Doc(), corvan::content::Below(*node, {{"", which}}));
    // An array too short to hold a name at this index falls back to None.
    return ZDL_LineEnding(EndingOfName(name.value_or("None")));
}

// Rewrites /LE as an array of two names even if it was a single name before, so that the ending
// not being set keeps its value. `which` must be 0 or 1, as it indexes `both`.
void SetStyle(const Annot& a, int which, ZDL_LineEnding style) {
    if (style < ZDL_LineEnding_Square || style > ZDL_LineEnding_Slash)
        throw Error("Unknown line ending " + std::to_string(style));
    // Both endings have to be read before the Put below replaces /LE with an empty array.
    ZDL_LineEnding both[2] = {StyleOf(a, 0), StyleOf(a, 1)};
    both[which] = style;
    a.Put("LE", Value::Array());
    a.Doc()->File().Visit(corvan::Resolve(a.Child("LE"))->Address(), [&](corvan::engine::ObjCursor& c) {
        // The new array is empty, so index 0 must be filled before index 1 exists to insert at.
        c.Insert(0, Value::Name(EndingName(Ending(both[0]))));
        c.Insert(1, Value::Name(EndingName(Ending(both[1]))));
    });
    RefreshIfGenerated(a);
}

// Shared by the leader line setters. The finiteness test comes first because NaN would slip
// through `value < 0`. Nothing is written when the value is refused.
void SetNumber(const Annot& a, const char* key, double value, bool non_negative) {
    if (!std::isfinite(value) || (non_negative && value < 0))
        throw Error(std::string("/") + key +
                    (non_negative ? " is a finite number, not negative" : " is a finite number"));
    a.Put(key, Value::Number(value));
    RefreshIfGenerated(a);
}

// /CO holds two numbers, horizontal at index 0 and vertical at index 1. An entry of any other
// length reads as no offset.
double CaptionOffset(const Annot& a, int which) {
    const auto offsets = a.Numbers("CO");
    return offsets.size() == 2 ? offsets[size_t(which)] : 0;
}

// Keeps the other offset: without a /CO, setting the vertical one to 5 stores [0 5], while an
// existing [3 2] becomes [3 5].
void SetCaptionOffset(const Annot& a, int which, double value) {
    if (!std::isfinite(value)) throw Error("An offset is a finite number");
    auto offsets = a.Numbers("CO");
    if (offsets.size() != 2) offsets = {0, 0};
    offsets[size_t(which)] = value;
    a.PutNumbers("CO", offsets);
    RefreshIfGenerated(a);
}

}  // namespace

namespace corvan::annotations {

// Opens the file's own ending helpers to other annotation code. Neither function checks the
// annotation's type, unlike the line calls below, and `which` must be 0 for the first ending or 1
// for the second.
ZDL_LineEnding EndingAt(const Annot& a, int which) {
    return StyleOf(a, which);
}

void SetEndingAt(const Annot& a, int which, ZDL_LineEnding style) {
    SetStyle(a, which, style);
}

}  // namespace corvan::annotations

// The three ways to get a line annotation: from an object, from an existing handle, or newly made
// in a document. The first two pass kLine as the types to accept.
ZDL_Exception ZDL_LineAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kLine); });
}
ZDL_Exception ZDL_LineAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kLine); });
}
ZDL_Exception ZDL_LineAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Line, pos); });
}
// Start and end go through the same pair of helpers, where false picks the first two numbers of /L
// and true the last two. A line without a usable /L reports (0, 0) for both.
ZDL_Exception ZDL_LineAnnotGetStartPoint(ZDL_Annot line, ZDL_Point* result) {
    return QueryTyped(line, kLine, result, [](const Annot& a) { return EndOf(a, false); });
}
ZDL_Exception ZDL_LineAnnotSetStartPoint(ZDL_Annot line, const ZDL_Point* sp) {
    return EditTyped(line, kLine, [&](const Annot& a) { SetEnd(a, false, sp); });
}
ZDL_Exception ZDL_LineAnnotGetEndPoint(ZDL_Annot line, ZDL_Point* result) {
    return QueryTyped(line, kLine, result, [](const Annot& a) { return EndOf(a, true); });
}
ZDL_Exception ZDL_LineAnnotSetEndPoint(ZDL_Annot line, const ZDL_Point* ep) {
    return EditTyped(line, kLine, [&](const Annot& a) { SetEnd(a, true, ep); });
}
// Index 0 of /LE belongs to the start point and index 1 to the end point, in the same order as the
// points in /L.
ZDL_Exception ZDL_LineAnnotGetStartStyle(ZDL_Annot line, ZDL_LineEnding* result) {
    return QueryTyped(line, kLine, result, [](const Annot& a) { return StyleOf(a, 0); });
}
ZDL_Exception ZDL_LineAnnotSetStartStyle(ZDL_Annot line, ZDL_LineEnding ss) {
    return EditTyped(line, kLine, [&](const Annot& a) { SetStyle(a, 0, ss); });
}
ZDL_Exception ZDL_LineAnnotGetEndStyle(ZDL_Annot line, ZDL_LineEnding* result) {
    return QueryTyped(line, kLine, result, [](const Annot& a) { return StyleOf(a, 1); });
}
ZDL_Exception ZDL_LineAnnotSetEndStyle(ZDL_Annot line, ZDL_LineEnding es) {
    return EditTyped(line, kLine, [&](const Annot& a) { SetStyle(a, 1, es); });
}
// An absent /LL reads as 0, which in PDF means that the line has no leader lines.
ZDL_Exception ZDL_LineAnnotGetLeaderLineLength(ZDL_Annot line, double* result) {
    return QueryTyped(line, kLine, result, [](const Annot& a) { return a.Number("LL").value_or(0); });
}
ZDL_Exception ZDL_LineAnnotSetLeaderLineLength(ZDL_Annot line, double length) {
    // The one leader line value that may be negative: in PDF its sign chooses the side of the line
    // on which the leaders run.
    return EditTyped(line, kLine, [&](const Annot& a) { SetNumber(a, "LL", length, false); });
}
ZDL_Exception ZDL_LineAnnotGetLeaderLineExtensionLength(ZDL_Annot line, double* result) {
    return QueryTyped(line, kLine, result, [](const Annot& a) { return a.Number("LLE").value_or(0); });
}
ZDL_Exception ZDL_LineAnnotSetLeaderLineExtensionLength(ZDL_Annot line, double length) {
    // The extension has no direction of its own, so a negative length is refused; the offset in
    // /LLO is treated likewise.
    return EditTyped(line, kLine, [&](const Annot& a) { SetNumber(a, "LLE", length, true); });
}
ZDL_Exception ZDL_LineAnnotGetShowCaption(ZDL_Annot line, bool* result) {
    // Without /Cap the caption is not shown, which is the PDF default.
    return QueryTyped(line, kLine, result, [](const Annot& a) { return a.Bool("Cap").value_or(false); });
}
ZDL_Exception ZDL_LineAnnotSetShowCaption(ZDL_Annot line, bool showCaption) {
    return EditTyped(line, kLine, [&](const Annot& a) {
        a.Put("Cap", Value::Bool(showCaption));
        RefreshIfGenerated(a);
    });
}
ZDL_Exception ZDL_LineAnnotGetIntentType(ZDL_Annot line, ZDL_LineIntent* result) {
    return QueryTyped(line, kLine, result, [](const Annot& a) {
        // A line without /IT reads as LineArrow, so the caller can't tell a missing intent from a
        // stored LineArrow.
        return EnumOfName(a.Name("IT"), kIntents, ZDL_LineIntent_LineArrow, ZDL_LineIntent_LineArrow);
    });
}
ZDL_Exception ZDL_LineAnnotSetIntentType(ZDL_Annot line, ZDL_LineIntent it) {
    return EditTyped(line, kLine,
                     [&](const Annot& a) { a.Put("IT", Value::Name(NameOfEnum(it, kIntents, "line intent"))); });
}
ZDL_Exception ZDL_LineAnnotGetCapPos(ZDL_Annot line, ZDL_LineCapPos* result) {
    return QueryTyped(line, kLine, result, [](const Annot& a) {
        // Inline is the fallback, as it is in PDF for a missing /CP.
        return EnumOfName(a.Name("CP"), kCaptionPositions, ZDL_LineCapPos_Inline, ZDL_LineCapPos_Inline);
    });
}
ZDL_Exception ZDL_LineAnnotSetCapPos(ZDL_Annot line, ZDL_LineCapPos it) {
    return EditTyped(line, kLine, [&](const Annot& a) {
        // The name is looked up before Put runs, so a value that NameOfEnum refuses by throwing
        // leaves /CP as it was.
        a.Put("CP", Value::Name(NameOfEnum(it, kCaptionPositions, "caption position")));
        RefreshIfGenerated(a);
    });
}
ZDL_Exception ZDL_LineAnnotGetLeaderLineOffset(ZDL_Annot line, double* result) {
    return QueryTyped(line, kLine, result, [](const Annot& a) { return a.Number("LLO").value_or(0); });
}
ZDL_Exception ZDL_LineAnnotSetLeaderLineOffset(ZDL_Annot line, double length) {
    return EditTyped(line, kLine, [&](const Annot& a) { SetNumber(a, "LLO", length, true); });
}
// The horizontal offset runs along the line and the vertical one across it, as PDF defines /CO;
// both setters go through SetCaptionOffset, which keeps the partner value.
ZDL_Exception ZDL_LineAnnotGetTextHOffset(ZDL_Annot line, double* result) {
    return QueryTyped(line, kLine, result, [](const Annot& a) { return CaptionOffset(a, 0); });
}
ZDL_Exception ZDL_LineAnnotSetTextHOffset(ZDL_Annot line, double offset) {
    return EditTyped(line, kLine, [&](const Annot& a) { SetCaptionOffset(a, 0, offset); });
}
ZDL_Exception ZDL_LineAnnotGetTextVOffset(ZDL_Annot line, double* result) {
    return QueryTyped(line, kLine, result, [](const Annot& a) { return CaptionOffset(a, 1); });
}
ZDL_Exception ZDL_LineAnnotSetTextVOffset(ZDL_Annot line, double offset) {
    return EditTyped(line, kLine, [&](const Annot& a) { SetCaptionOffset(a, 1, offset); });
}
