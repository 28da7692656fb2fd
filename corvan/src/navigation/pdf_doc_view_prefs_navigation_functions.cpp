// The flat interface of the navigation entries of a document's viewer preferences: the page it opens at.
#include "navigation/destinations.hpp"
#include "pdfdoc/viewprefs.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Resolve;
using corvan::destinations::ArrayOf;

namespace a = corvan::access;
namespace destinations = corvan::destinations;

ZDL_Exception ZDL_PDFDocViewPrefsSetInitialPage(ZDL_PDFDocViewPrefs p, ZDL_Destination dest) {
    return Guard([&] {
        const ZDL_Obj catalog = Resolve(p)->Catalog();
        const ZDL_Obj array = ArrayOf(dest);
        const auto target = Resolve(catalog);
        const auto source = Resolve(array);
        if (target->Doc() != source->Doc()) throw Error("The destination belongs to another document");
        target->Visit(*source,
                      [](corvan::engine::ObjCursor& c, corvan::engine::ObjCursor& s) { c.PutCopy("OpenAction", s); });
    });
}
