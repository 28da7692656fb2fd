// Optional content (layers): groups, configurations, membership dictionaries, and contexts that choose which
// layers show.
//
// Groups, configurations and membership dictionaries are the document's own dictionaries; their handles end with
// the document. A context holds states of its own: changing it changes no other context, no drawing already made,
// and not the file. It starts from a configuration; a group that the document does not list is on in it.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(OCG);
ZDL_HANDLE(OCGConfig);
ZDL_HANDLE(OCMD);

/// What a context shows of content marked as optional.
ZDL_ENUM(ZDL_OCDrawMode){
    /// What the states of its groups make visible.
    ZDL_OCDrawMode_VisibleOC = 0,
    /// All optional content, whatever the states.
    ZDL_OCDrawMode_AllOC = 1,
    /// No optional content.
    ZDL_OCDrawMode_NoOC = 2,
};

/// The /P policies of ISO 32000, in its order.
ZDL_ENUM(ZDL_OCMDVisibilityPolicy){
    ZDL_OCMD_AllOn = 0,
    ZDL_OCMD_AnyOn = 1,
    ZDL_OCMD_AnyOff = 2,
    ZDL_OCMD_AllOff = 3,
};

/// Whether the document lists optional-content groups.
ZDL_API ZDL_Exception ZDL_PDFDocHasOC(ZDL_PDFDoc doc, bool* result);
/// The /OCGs array of /OCProperties; null when there is none.
ZDL_API ZDL_Exception ZDL_PDFDocGetOCGs(ZDL_PDFDoc doc, ZDL_Obj* obj);
/// The default configuration (/D); an error when the document has no optional content.
ZDL_API ZDL_Exception ZDL_PDFDocGetOCGConfig(ZDL_PDFDoc doc, ZDL_OCGConfig* config);

/// A new context with the initial states of `cfg`.
ZDL_API ZDL_Exception ZDL_OCGContextCreateFromConfig(ZDL_OCGConfig cfg, ZDL_OCGContext* context);
/// A new context with the same configuration and states, which change apart from this one's.
ZDL_API ZDL_Exception ZDL_OCGContextCopy(ZDL_OCGContext c, ZDL_OCGContext* context);
/// Destroys the context handle; a rasterizer or PDFDraw given the context keeps using it.
ZDL_API ZDL_Exception ZDL_OCGContextDestroy(ZDL_OCGContext c);
/// Whether the group is on in this context; a group of another document is refused.
ZDL_API ZDL_Exception ZDL_OCGContextGetState(ZDL_OCGContext c, ZDL_OCG grp, bool* state);
/// Turning a group on turns off the other groups of each radio-button group (/RBGroups) that holds it.
ZDL_API ZDL_Exception ZDL_OCGContextSetState(ZDL_OCGContext c, ZDL_OCG grp, bool state);
/// Every group on with `all_on`; otherwise back to the configuration's initial states.
ZDL_API ZDL_Exception ZDL_OCGContextResetStates(ZDL_OCGContext c, bool all_on);
/// Whether content outside every group is drawn and extracted. On by default.
ZDL_API ZDL_Exception ZDL_OCGContextSetNonOCDrawing(ZDL_OCGContext c, bool draw_non_OC);
/// Whether content outside every group is drawn and extracted.
ZDL_API ZDL_Exception ZDL_OCGContextGetNonOCDrawing(ZDL_OCGContext c, bool* result);
/// What the context shows of optional content; an unknown mode is refused.
ZDL_API ZDL_Exception ZDL_OCGContextSetOCDrawMode(ZDL_OCGContext c, ZDL_OCDrawMode oc_draw_mode);
/// What the context shows of optional content, as set.
ZDL_API ZDL_Exception ZDL_OCGContextGetOCMode(ZDL_OCGContext c, ZDL_OCDrawMode* result);

/// A new group named `name`, listed in /OCProperties (made when missing) and at the end of the default /Order.
ZDL_API ZDL_Exception ZDL_OCGCreate(ZDL_PDFDoc pdfdoc, ZDL_UString name, ZDL_OCG* result);
/// The group of an indirect dictionary.
ZDL_API ZDL_Exception ZDL_OCGCreateFromObj(ZDL_Obj ocg_dict, ZDL_OCG* result);
/// Another handle of the same group dictionary.
ZDL_API ZDL_Exception ZDL_OCGCopy(ZDL_OCG ocg, ZDL_OCG* result);
/// The group's dictionary.
ZDL_API ZDL_Exception ZDL_OCGGetSDFObj(ZDL_OCG ocg, ZDL_Obj* result);
/// Whether the dictionary is a group: /Type /OCG and a /Name.
ZDL_API ZDL_Exception ZDL_OCGIsValid(ZDL_OCG ocg, bool* result);
/// The group's /Name; empty when it is missing or not a string.
ZDL_API ZDL_Exception ZDL_OCGGetName(ZDL_OCG c, ZDL_UString* result);
/// Sets the group's /Name to `value`.
ZDL_API ZDL_Exception ZDL_OCGSetName(ZDL_OCG c, ZDL_UString value);
/// /Intent, a name or an array of names; null when missing (ISO 32000 reads that as /View).
ZDL_API ZDL_Exception ZDL_OCGGetIntent(ZDL_OCG c, ZDL_Obj* result);
/// Stores a copy of `value`, which must be a name or an array of names.
ZDL_API ZDL_Exception ZDL_OCGSetIntent(ZDL_OCG c, ZDL_Obj value);
/// Whether the group has a /Usage dictionary.
ZDL_API ZDL_Exception ZDL_OCGHasUsage(ZDL_OCG c, bool* result);
/// The entry `key` (View, Print, Export, Zoom...) of /Usage; null when missing.
ZDL_API ZDL_Exception ZDL_OCGGetUsage(ZDL_OCG c, const char* key, ZDL_Obj* result);
/// Whether the group is on in `ctx`, as ZDL_OCGContextGetState.
ZDL_API ZDL_Exception ZDL_OCGGetCurrentState(ZDL_OCG c, ZDL_OCGContext ctx, bool* result);
/// Turns the group on or off in `ctx`, as ZDL_OCGContextSetState.
ZDL_API ZDL_Exception ZDL_OCGSetCurrentState(ZDL_OCG c, ZDL_OCGContext ctx, bool state);
/// The state that the configuration gives the group.
ZDL_API ZDL_Exception ZDL_OCGGetInitialState(ZDL_OCG c, ZDL_OCGConfig cfg, bool* result);
/// Lists the group in /ON or /OFF of the configuration, and in neither other list.
ZDL_API ZDL_Exception ZDL_OCGSetInitialState(ZDL_OCG c, ZDL_OCGConfig cfg, bool state);
/// Whether the configuration lists the group in /Locked; one of another document is refused.
ZDL_API ZDL_Exception ZDL_OCGIsLocked(ZDL_OCG c, ZDL_OCGConfig cfg, bool* result);
/// Lists the group in the configuration's /Locked (made when missing), or takes it out.
ZDL_API ZDL_Exception ZDL_OCGSetLocked(ZDL_OCG c, ZDL_OCGConfig cfg, bool state);

/// The configuration of a dictionary.
ZDL_API ZDL_Exception ZDL_OCGConfigCreateFromObj(ZDL_Obj dict, ZDL_OCGConfig* result);
/// A new configuration: the default one (/D, replacing the one before) with `default_config`, else appended to
/// /Configs.
ZDL_API ZDL_Exception ZDL_OCGConfigCreate(ZDL_PDFDoc pdfdoc, bool default_config, ZDL_OCGConfig* result);
/// Another handle of the same configuration dictionary.
ZDL_API ZDL_Exception ZDL_OCGConfigCopy(ZDL_OCGConfig c, ZDL_OCGConfig* result);
/// The configuration's dictionary.
ZDL_API ZDL_Exception ZDL_OCGConfigGetSDFObj(ZDL_OCGConfig c, ZDL_Obj* result);
/// The entries below return null when the configuration has none; the setters store a copy of `value`, which
/// must be an array (/Intent: a name or an array).
ZDL_API ZDL_Exception ZDL_OCGConfigGetOrder(ZDL_OCGConfig c, ZDL_Obj* result);
/// Sets /Order to a copy of the array `value`.
ZDL_API ZDL_Exception ZDL_OCGConfigSetOrder(ZDL_OCGConfig c, ZDL_Obj value);
/// The configuration's /Name; empty when it is missing or not a string.
ZDL_API ZDL_Exception ZDL_OCGConfigGetName(ZDL_OCGConfig c, ZDL_UString* result);
/// Sets the configuration's /Name to `value`.
ZDL_API ZDL_Exception ZDL_OCGConfigSetName(ZDL_OCGConfig c, ZDL_UString value);
/// The configuration's /Creator; empty when it is missing or not a string.
ZDL_API ZDL_Exception ZDL_OCGConfigGetCreator(ZDL_OCGConfig c, ZDL_UString* result);
/// Sets the configuration's /Creator to `value`.
ZDL_API ZDL_Exception ZDL_OCGConfigSetCreator(ZDL_OCGConfig c, ZDL_UString value);
/// "ON", "OFF" or "Unchanged"; "ON" when the entry is missing, as ISO 32000 reads it.
ZDL_API ZDL_Exception ZDL_OCGConfigGetInitBaseState(ZDL_OCGConfig c, const char** result);
/// "ON", "OFF" or "Unchanged"; null removes the entry. Anything else is refused.
ZDL_API ZDL_Exception ZDL_OCGConfigSetInitBaseState(ZDL_OCGConfig c, const char* value);
/// /ON, the groups the configuration turns on.
ZDL_API ZDL_Exception ZDL_OCGConfigGetInitOnStates(ZDL_OCGConfig c, ZDL_Obj* result);
/// Sets /ON to a copy of the array `value`.
ZDL_API ZDL_Exception ZDL_OCGConfigSetInitOnStates(ZDL_OCGConfig c, ZDL_Obj value);
/// /OFF, the groups the configuration turns off.
ZDL_API ZDL_Exception ZDL_OCGConfigGetInitOffStates(ZDL_OCGConfig c, ZDL_Obj* result);
/// Sets /OFF to a copy of the array `value`.
ZDL_API ZDL_Exception ZDL_OCGConfigSetInitOffStates(ZDL_OCGConfig c, ZDL_Obj value);
/// /Intent, a name or an array of names.
ZDL_API ZDL_Exception ZDL_OCGConfigGetIntent(ZDL_OCGConfig c, ZDL_Obj* result);
/// Sets /Intent to a copy of `value`, a name or an array.
ZDL_API ZDL_Exception ZDL_OCGConfigSetIntent(ZDL_OCGConfig c, ZDL_Obj value);
/// /Locked, the groups whose state a user may not change.
ZDL_API ZDL_Exception ZDL_OCGConfigGetLockedOCGs(ZDL_OCGConfig c, ZDL_Obj* result);
/// Sets /Locked to a copy of the array `value`.
ZDL_API ZDL_Exception ZDL_OCGConfigSetLockedOCGs(ZDL_OCGConfig c, ZDL_Obj value);

/// The membership dictionary of an indirect dictionary.
ZDL_API ZDL_Exception ZDL_OCMDCreateFromObj(ZDL_Obj ocmd_dict, ZDL_OCMD* result);
/// A new membership dictionary of the groups `ocgs` (a group dictionary or an array of them).
ZDL_API ZDL_Exception ZDL_OCMDCreate(ZDL_PDFDoc pdfdoc, ZDL_Obj ocgs, ZDL_OCMDVisibilityPolicy vis_policy,
                                     ZDL_OCMD* result);
/// Another handle of the same membership dictionary.
ZDL_API ZDL_Exception ZDL_OCMDCopy(ZDL_OCMD ocmd, ZDL_OCMD* result);
/// The membership dictionary.
ZDL_API ZDL_Exception ZDL_OCMDGetSDFObj(ZDL_OCMD ocmd, ZDL_Obj* result);
/// /OCGs, a group dictionary or an array of them; null when missing.
ZDL_API ZDL_Exception ZDL_OCMDGetOCGs(ZDL_OCMD ocmd, ZDL_Obj* result);
/// /VE, which decides over /OCGs and /P when present; null when missing.
ZDL_API ZDL_Exception ZDL_OCMDGetVisibilityExpression(ZDL_OCMD ocmd, ZDL_Obj* result);
/// Whether the dictionary has /Type /OCMD.
ZDL_API ZDL_Exception ZDL_OCMDIsValid(ZDL_OCMD ocmd, bool* result);
/// Whether content that the membership dictionary marks shows in `ctx`.
ZDL_API ZDL_Exception ZDL_OCMDIsCurrentlyVisible(ZDL_OCMD ocmd, ZDL_OCGContext ctx, bool* result);
/// AnyOn when /P is missing.
ZDL_API ZDL_Exception ZDL_OCMDGetVisibilityPolicy(ZDL_OCMD ocmd, ZDL_OCMDVisibilityPolicy* result);
/// Sets /P; an unknown policy is refused.
ZDL_API ZDL_Exception ZDL_OCMDSetVisibilityPolicy(ZDL_OCMD ocmd, ZDL_OCMDVisibilityPolicy vis_policy);
