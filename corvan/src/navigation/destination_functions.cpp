// The flat interface of destinations.
#include "navigation/destinations.hpp"
#include "objects/dict_handles.hpp"
#include "page/page.hpp"
#include "runtime/flat_calls.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::HandleFor;
using corvan::ObjOf;
using corvan::Out;
using corvan::Resolve;
using corvan::destinations::ArrayOf;
using corvan::engine::Value;

namespace a = corvan::access;
namespace destinations = corvan::destinations;

namespace {

// The shared path of the creating functions below. `numbers` must be in the order in which the
// array holds them after the fit name, as Make checks their count but not their meaning.
ZDL_Exception Create(ZDL_Page page, ZDL_DestinationFitType fit, std::vector<double> numbers, ZDL_Destination* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = HandleFor<ZDL_Destination>(destinations::Make(page, fit, numbers));
    });
}

}  // namespace

// With left 72, top 700 and zoom 1.5 the array becomes [page /XYZ 72 700 1.5].
ZDL_Exception ZDL_DestinationCreateXYZ(ZDL_Page page, double left, double top, double zoom, ZDL_Destination* result) {
    return Create(page, ZDL_DestinationFitType_XYZ, {left, top, zoom}, result);
}

ZDL_Exception ZDL_DestinationCreateFit(ZDL_Page page, ZDL_Destination* result) {
    return Create(page, ZDL_DestinationFitType_Fit, {}, result);
}

ZDL_Exception ZDL_DestinationCreateFitH(ZDL_Page page, double top, ZDL_Destination* result) {
    return Create(page, ZDL_DestinationFitType_FitH, {top}, result);
}

ZDL_Exception ZDL_DestinationCreateFitV(ZDL_Page page, double left, ZDL_Destination* result) {
    return Create(page, ZDL_DestinationFitType_FitV, {left}, result);
}

// The array takes the rectangle as left, bottom, right, top, which is also the order of the
// parameters; swapping two would pass the count check unnoticed.
ZDL_Exception ZDL_DestinationCreateFitR(ZDL_Page page, double left, double bottom, double right, double top,
                                        ZDL_Destination* result) {
    return Create(page, ZDL_DestinationFitType_FitR, {left, bottom, right, top}, result);
}

ZDL_Exception ZDL_DestinationCreateFitB(ZDL_Page page, ZDL_Destination* result) {
    return Create(page, ZDL_DestinationFitType_FitB, {}, result);
}

ZDL_Exception ZDL_DestinationCreateFitBH(ZDL_Page page, double top, ZDL_Destination* result) {
    return Create(page, ZDL_DestinationFitType_FitBH, {top}, result);
}

ZDL_Exception ZDL_DestinationCreateFitBV(ZDL_Page page, double left, ZDL_Destination* result) {
    return Create(page, ZDL_DestinationFitType_FitBV, {left}, result);
}

ZDL_Exception ZDL_DestinationCreate(ZDL_Obj dest, ZDL_Destination* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Explicit serves as a test here and its array is dropped. The handle keeps `dest` itself,
        // so a destination given by name stays a name and follows what is later registered under
        // it.
        if (!destinations::Explicit(*a::DocOf(dest), dest)) throw Error("The object is no destination");
        out = HandleFor<ZDL_Destination>(dest);
    });
}

ZDL_Exception ZDL_DestinationCopy(ZDL_Destination d, ZDL_Destination* result) {
    return corvan::CopyHandle(d, result, [](ZDL_Destination dest) { ObjOf(dest); });
}

ZDL_Exception ZDL_DestinationIsValid(ZDL_Destination dest, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Set first, so that the early returns below all answer false.
        out = false;
        if (!dest) return;
        const ZDL_Obj obj = ObjOf(dest);
        const ZDL_Obj array = destinations::Explicit(*a::DocOf(obj), obj);
        if (!array) return;
        // FitOf reports an unknown fit name by throwing. Here that is an answer and not a failure,
        // so the error ends as false.
        try {
            destinations::FitOf(array);
        } catch (const Error&) {
            return;
        }
        const ZDL_Obj page = a::At(array, 0);
        // A page number is accepted beside a page dictionary, as destinations in another file use
        // one. So [0 /Fit] is valid, although asking for its page gives null.
        out = a::IsDict(page) || a::Number(page).has_value();
    });
}

// Reads through ArrayOf, so a handle that holds a name or a dictionary is followed to its array
// first.
ZDL_Exception ZDL_DestinationGetFitType(ZDL_Destination dest, ZDL_DestinationFitType* result) {
    return Guard([&] { Out(result, "result") = destinations::FitOf(ArrayOf(dest)); });
}

ZDL_Exception ZDL_DestinationGetPage(ZDL_Destination dest, ZDL_Page* result) {
    return Guard([&] { Out(result, "result") = destinations::PageOf(ArrayOf(dest)); });
}

// Changes the explicit array that the handle leads to. If the handle holds a name, that array is
// the registered one, and whatever else uses the name goes to the new page as well.
ZDL_Exception ZDL_DestinationSetPage(ZDL_Destination dest, ZDL_Page page) {
    return Guard([&] {
        const ZDL_Obj array = ArrayOf(dest);
        const auto target = Resolve(page);
        // The array stores the page by object number, which means nothing in another document;
        // hence the test before the change.
        if (target->Doc() != a::DocOf(array)) throw Error("The page belongs to another document");
        // The replacement below takes out element 0, so there must be one.
        if (a::Size(array) == 0) throw Error("The destination array is empty");
        // The element is replaced in its place, so handles of the array's elements keep their meaning.
        Resolve(array)->Visit([&](corvan::engine::ObjCursor& c) {
            // Taking out and putting in at index 0 leaves the rest alone: [5 0 R /FitH 700]
            // becomes [/FitH 700] and then, for page object 9, [9 0 R /FitH 700].
            c.EraseAt(0);
            c.Insert(0, Value::Reference(target->ObjectNumber()));
        });
    });
}

// Gives what the handle holds, which may be a name, a string or a dictionary; the next function
// gives the array that this leads to.
ZDL_Exception ZDL_DestinationGetSDFObj(ZDL_Destination dest, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = ObjOf(dest); });
}

ZDL_Exception ZDL_DestinationGetExplicitDestObj(ZDL_Destination dest, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = ArrayOf(dest); });
}
