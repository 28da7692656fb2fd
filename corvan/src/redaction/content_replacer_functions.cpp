// The flat interface of content replacement.
#include "corvan/redaction.h"
#include "redaction/content_replacer.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::redaction::ContentReplacer;

namespace {

// The corners may come in either order: (150, 230) with (100, 200) is the same region as the
// reverse. A null pointer, a coordinate that is not finite and a rectangle without area throw, so
// such regions never become rules.
corvan::Box RegionOf(const ZDL_Rect* rect) {
    if (!rect) throw corvan::Error("A replacement needs a target region");
    const corvan::Box box = corvan::Box{rect->x1, rect->y1, rect->x2, rect->y2}.Normalized();
    if (!box.Finite() || box.Empty()) throw corvan::Error("The target region is empty");
    return box;
}

}  // namespace

// The functions here do their work inside Guard, whose result is the ZDL_Exception they return;
// code that can throw belongs inside the lambda.
ZDL_Exception ZDL_ContentReplacerCreate(ZDL_ContentReplacer* result) {
    return Guard(
        [&] { Out(result, "result") = corvan::Register<ZDL_ContentReplacer>(std::make_shared<ContentReplacer>()); });
}

ZDL_Exception ZDL_ContentReplacerDestroy(ZDL_ContentReplacer auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_ContentReplacer_AddImage(ZDL_ContentReplacer cr, const ZDL_Rect* target_region,
                                           ZDL_Obj replacement_image) {
    return Guard([&] { Resolve(cr)->AddImage(RegionOf(target_region), replacement_image); });
}

ZDL_Exception ZDL_ContentReplacer_AddText(ZDL_ContentReplacer cr, const ZDL_Rect* target_region,
                                          ZDL_UString replacement_text) {
    return Guard([&] {
        const auto replacer = Resolve(cr);
        // Both arguments are converted before AddText runs, so a bad region or text adds no rule.
        replacer->AddText(RegionOf(target_region), corvan::TextOf(replacement_text, "replacement_text"));
    });
}

// The template is given without the match strings, which are joined on when a page is processed.
ZDL_Exception ZDL_ContentReplacer_AddString(ZDL_ContentReplacer cr, ZDL_UString template_text,
                                            ZDL_UString replacement_text) {
    return Guard([&] {
        Resolve(cr)->AddString(corvan::TextOf(template_text, "template_text"),
                               corvan::TextOf(replacement_text, "replacement_text"));
    });
}

// Sets both strings together, for rules already added as well as later ones. An empty start string
// is refused, an empty end string is not.
ZDL_Exception ZDL_ContentReplacer_SetMatchStrings(ZDL_ContentReplacer cr, ZDL_UString start_str, ZDL_UString end_str) {
    return Guard([&] {
        Resolve(cr)->SetMatchStrings(corvan::TextOf(start_str, "start_str"), corvan::TextOf(end_str, "end_str"));
    });
}

// May be called for page after page with one replacer, since the rules are kept. The page's
// document is changed by the call itself.
ZDL_Exception ZDL_ContentReplacer_Process(ZDL_ContentReplacer cr, ZDL_Page page) {
    return Guard([&] {
        const auto replacer = Resolve(cr);
        replacer->Process(*Resolve(page));
    });
}
