// Interactive forms: fields, their values and attributes, and FDF documents with their fields.
//
// A field is named by its record: `leaf_node` is the field's dictionary, `builder` is unused and null. A field of
// a document lives as long as the document; FDF documents belong to their caller.
#pragma once

#include "corvan/core.h"

/// A field of a document's form.
typedef struct ZDL_Field {
    ZDL_Obj leaf_node;
    ZDL_Obj builder;
} ZDL_Field;

/// A field of an FDF document: its dictionary, and the array of fields that holds it (null when unknown).
typedef struct ZDL_FDFField {
    ZDL_Obj mp_leaf_node;
    ZDL_Obj mp_root_array;
} ZDL_FDFField;

/// A document whose first page serves, in an FDF or XFDF merge, as the appearance of the annotations that name it:
/// an annotation whose icon name (/Name) is `name` is drawn as that page, fitted into its rectangle.
typedef struct ZDL_AppearanceDocument {
    ZDL_PDFDoc document;
    ZDL_UString name;
} ZDL_AppearanceDocument;

/// Text that may be absent: `text` is null for none.
typedef struct ZDL_CStringOrNull {
    const char* text;
} ZDL_CStringOrNull;

/// Field types: the kinds of ISO 32000 12.7.4, buttons by their three kinds, then a field of none.
ZDL_ENUM(ZDL_FieldType){
    ZDL_FieldType_PushButton, ZDL_FieldType_CheckBox,  ZDL_FieldType_Radio, ZDL_FieldType_Text,
    ZDL_FieldType_Choice,     ZDL_FieldType_Signature, ZDL_FieldType_Null,
};

/// Field flags (/Ff, ISO 32000 tables 221, 226, 228, 230): flag n is bit n + 1.
ZDL_ENUM(ZDL_FieldFlag){
    ZDL_FieldFlag_ReadOnly = 0,
    ZDL_FieldFlag_Required = 1,
    ZDL_FieldFlag_NoExport = 2,
    ZDL_FieldFlag_Multiline = 12,
    ZDL_FieldFlag_Password = 13,
    ZDL_FieldFlag_NoToggleToOff = 14,
    ZDL_FieldFlag_Radio = 15,
    ZDL_FieldFlag_PushButton = 16,
    ZDL_FieldFlag_Combo = 17,
    ZDL_FieldFlag_Edit = 18,
    ZDL_FieldFlag_Sort = 19,
    ZDL_FieldFlag_FileSelect = 20,
    ZDL_FieldFlag_MultiSelect = 21,
    ZDL_FieldFlag_DoNotSpellCheck = 22,
    ZDL_FieldFlag_DoNotScroll = 23,
    ZDL_FieldFlag_Comb = 24,
    ZDL_FieldFlag_RichText = 25,
    ZDL_FieldFlag_RadiosInUnison = 25,
    ZDL_FieldFlag_CommitOnSelChange = 26,
};

/// /Q of variable text.
ZDL_ENUM(ZDL_FieldJustification){ZDL_FieldJustification_Left, ZDL_FieldJustification_Center,
                                 ZDL_FieldJustification_Right};

/// Trigger events of annotations (ISO 32000 table 194) and then of fields (table 196), in their order.
ZDL_ENUM(ZDL_FieldTrigger){
    ZDL_FieldTrigger_CursorEnter,   ZDL_FieldTrigger_CursorExit, ZDL_FieldTrigger_MouseDown,
    ZDL_FieldTrigger_MouseUp,       ZDL_FieldTrigger_Focus,      ZDL_FieldTrigger_Blur,
    ZDL_FieldTrigger_PageOpen,      ZDL_FieldTrigger_PageClose,  ZDL_FieldTrigger_PageVisible,
    ZDL_FieldTrigger_PageInvisible, ZDL_FieldTrigger_KeyStroke,  ZDL_FieldTrigger_Format,
    ZDL_FieldTrigger_Validate,      ZDL_FieldTrigger_Calculate,
};

// ---- Fields

/// The field of a field dictionary (one with /FT, /T or /Parent).
ZDL_API ZDL_Exception ZDL_FieldCreate(ZDL_Obj field_dict, ZDL_Field* result);
ZDL_API ZDL_Exception ZDL_FieldIsValid(const ZDL_Field* field, bool* result);
ZDL_API ZDL_Exception ZDL_FieldGetType(const ZDL_Field* field, ZDL_FieldType* result);
/// /V, inherited; null when there is none.
ZDL_API ZDL_Exception ZDL_FieldGetValue(const ZDL_Field* field, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_FieldGetValueAsString(const ZDL_Field* field, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_FieldGetDefaultValueAsString(const ZDL_Field* field, ZDL_UString* result);
/// Sets /V and regenerates the field's appearances. `result` is null: the change needs nothing freed.
ZDL_API ZDL_Exception ZDL_FieldSetValueAsString(ZDL_Field* field, ZDL_UString value, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_FieldSetValue(ZDL_Field* field, ZDL_Obj value, ZDL_Obj* result);
/// Checks or unchecks a check box or radio button.
ZDL_API ZDL_Exception ZDL_FieldSetValueAsBool(ZDL_Field* field, bool value, ZDL_Obj* result);
/// The field's action for `trigger` (/AA); null when there is none.
ZDL_API ZDL_Exception ZDL_FieldGetTriggerAction(const ZDL_Field* field, ZDL_FieldTrigger trigger, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_FieldGetValueAsBool(const ZDL_Field* field, bool* result);
ZDL_API ZDL_Exception ZDL_FieldRefreshAppearance(ZDL_Field* field);
ZDL_API ZDL_Exception ZDL_FieldEraseAppearance(ZDL_Field* field);
ZDL_API ZDL_Exception ZDL_FieldGetDefaultValue(const ZDL_Field* field, ZDL_Obj* result);
/// The fully qualified name, parts joined by '.'.
ZDL_API ZDL_Exception ZDL_FieldGetName(const ZDL_Field* field, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_FieldGetPartialName(const ZDL_Field* field, ZDL_UString* result);

/// Gives the field a new full name; dotted parts make the parents they name.
ZDL_API ZDL_Exception ZDL_FieldRename(ZDL_Field* field, ZDL_UString field_name);
/// Whether the field's dictionary is also its one widget.
ZDL_API ZDL_Exception ZDL_FieldIsAnnot(const ZDL_Field* field, bool* result);
ZDL_API ZDL_Exception ZDL_FieldGetFlag(const ZDL_Field* field, ZDL_FieldFlag flag, bool* result);
ZDL_API ZDL_Exception ZDL_FieldSetFlag(ZDL_Field* field, ZDL_FieldFlag flag, bool value);
ZDL_API ZDL_Exception ZDL_FieldGetJustification(ZDL_Field* field, ZDL_FieldJustification* result);
ZDL_API ZDL_Exception ZDL_FieldSetJustification(ZDL_Field* field, ZDL_FieldJustification j);
ZDL_API ZDL_Exception ZDL_FieldSetMaxLen(ZDL_Field* field, int32_t max_len);
/// /MaxLen, inherited; -1 when there is none.
ZDL_API ZDL_Exception ZDL_FieldGetMaxLen(const ZDL_Field* field, int32_t* result);
/// /DA, inherited from the field tree or the form; null when there is none.
ZDL_API ZDL_Exception ZDL_FieldGetDefaultAppearance(ZDL_Field* field, ZDL_Obj* result);
/// The union of the rectangles of the field's widgets.
ZDL_API ZDL_Exception ZDL_FieldGetUpdateRect(const ZDL_Field* field, ZDL_Rect* result);
/// Draws the field's widgets on `page` into its content and removes them and the field.
ZDL_API ZDL_Exception ZDL_FieldFlatten(ZDL_Field* field, ZDL_Page page);
ZDL_API ZDL_Exception ZDL_FieldFindInheritedAttribute(const ZDL_Field* field, const char* attrib, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_FieldGetSDFObj(const ZDL_Field* field, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_FieldGetOptCount(const ZDL_Field* field, int32_t* result);
/// The export value of option `index` of a choice field.
ZDL_API ZDL_Exception ZDL_FieldGetOpt(const ZDL_Field* field, int32_t index, ZDL_UString* result);
/// Whether a signed signature field locks this field (/Lock of the signature field).
ZDL_API ZDL_Exception ZDL_FieldIsLockedByDigitalSignature(const ZDL_Field* field, bool* result);

// ---- A document's form

/// An iterator over the terminal fields (ZDL_IteratorItem_Field), from the first or from the one named.
ZDL_API ZDL_Exception ZDL_PDFDocGetFieldIteratorBegin(ZDL_PDFDoc doc, ZDL_Iterator* result);
ZDL_API ZDL_Exception ZDL_PDFDocGetFieldIterator(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_Iterator* result);
/// The field of that full name; a record of nulls when there is none.
ZDL_API ZDL_Exception ZDL_PDFDocGetField(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_Field* result);
/// A new field, dotted parts making parents; a field of that name already there is an error.
ZDL_API ZDL_Exception ZDL_PDFDocFieldCreate(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_FieldType type,
                                            ZDL_Obj field_value, ZDL_Obj def_field_value, ZDL_Field* result);
ZDL_API ZDL_Exception ZDL_PDFDocFieldCreateFromStrings(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_FieldType type,
                                                       ZDL_UString field_value, ZDL_UString def_field_value,
                                                       ZDL_Field* result);
/// Regenerates the appearances of every field's widgets.
ZDL_API ZDL_Exception ZDL_PDFDocRefreshFieldAppearances(ZDL_PDFDoc doc);
/// The catalog's /AcroForm, or null.
ZDL_API ZDL_Exception ZDL_PDFDocGetAcroForm(ZDL_PDFDoc doc, ZDL_Obj* result);
/// Flattens `field_to_flatten`'s widgets on `page`.
ZDL_API ZDL_Exception ZDL_PageFlattenField(ZDL_Page page, ZDL_Field* field_to_flatten);

// ---- FDF documents and the exchange of form data

/// What PDFDoc FDF extraction takes: the fields' values, the annotations, or both.
ZDL_ENUM(ZDL_FDFExtractFlag){ZDL_FDFExtractFlag_Fields, ZDL_FDFExtractFlag_Annots, ZDL_FDFExtractFlag_Both};

/// The fields with values and the annotations as a new FDF document, which the caller destroys.
ZDL_API ZDL_Exception ZDL_PDFDocFDFExtract(ZDL_PDFDoc doc, ZDL_FDFExtractFlag flag, ZDL_FDFDoc* result);
ZDL_API ZDL_Exception ZDL_PDFDocFDFExtractPageSet(ZDL_PDFDoc doc, ZDL_PageSet pages_to_extract, ZDL_FDFExtractFlag flag,
                                                  ZDL_FDFDoc* result);
/// Field values to the fields of the same name, drawn anew; annotations replacing those of the same /NM, added
/// otherwise. Annotations that the FDF does not name stay.
ZDL_API ZDL_Exception ZDL_PDFDocFDFMerge(ZDL_PDFDoc doc, ZDL_FDFDoc fdf_doc);
ZDL_API ZDL_Exception ZDL_PDFDocFDFUpdate(ZDL_PDFDoc doc, ZDL_FDFDoc fdf_doc);
/// As ZDL_PDFDocFDFUpdate, with named appearance documents for the annotations brought in.
ZDL_API ZDL_Exception ZDL_PDFDocFDFUpdateAppearanceDocs(ZDL_PDFDoc doc, ZDL_FDFDoc fdf_doc,
                                                        const ZDL_AppearanceDocument* appearance_docs, size_t count);
/// XFDF read from a filter or given as text, merged as ZDL_PDFDocFDFUpdate does; malformed XFDF changes nothing.
/// `options` is empty text.
ZDL_API ZDL_Exception ZDL_PDFDocMergeXFDF(ZDL_PDFDoc doc, ZDL_Filter stream, const char* options);
ZDL_API ZDL_Exception ZDL_PDFDocMergeXFDFString(ZDL_PDFDoc doc, ZDL_UString xfdf, const char* options);

ZDL_API ZDL_Exception ZDL_FDFDocCreate(ZDL_FDFDoc* result);
ZDL_API ZDL_Exception ZDL_FDFDocCreateFromFilePath(const char* filepath, ZDL_FDFDoc* result);
ZDL_API ZDL_Exception ZDL_FDFDocCreateFromUFilePath(ZDL_UString filepath, ZDL_FDFDoc* result);
/// Reads the rest of the filter, which the document takes over.
ZDL_API ZDL_Exception ZDL_FDFDocCreateFromStream(ZDL_Filter no_own_stream, ZDL_FDFDoc* result);
ZDL_API ZDL_Exception ZDL_FDFDocCreateFromMemoryBuffer(ZDL_Bytes buf, ZDL_FDFDoc* result);
/// From XFDF text, or from the XFDF file that `file_name` names when it is no XML.
ZDL_API ZDL_Exception ZDL_FDFDocCreateFromXFDF(ZDL_UString file_name, ZDL_FDFDoc* result);
ZDL_API ZDL_Exception ZDL_FDFDocDestroy(ZDL_FDFDoc auto_dealloc_obj);
ZDL_API ZDL_Exception ZDL_FDFDocIsModified(ZDL_FDFDoc doc, bool* result);
ZDL_API ZDL_Exception ZDL_FDFDocSave(ZDL_FDFDoc doc, ZDL_UString path);
ZDL_API ZDL_Exception ZDL_FDFDocSaveMemoryBuffer(ZDL_FDFDoc doc, ZDL_Bytes* result);
ZDL_API ZDL_Exception ZDL_FDFDocGetTrailer(ZDL_FDFDoc doc, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_FDFDocGetRoot(ZDL_FDFDoc doc, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_FDFDocGetFDF(ZDL_FDFDoc doc, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_FDFDocGetPDFFileName(ZDL_FDFDoc doc, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_FDFDocSetPDFFileName(ZDL_FDFDoc doc, ZDL_UString filepath);
/// /ID, or null.
ZDL_API ZDL_Exception ZDL_FDFDocGetID(ZDL_FDFDoc doc, ZDL_Obj* result);
/// Sets /ID to an array of two strings; null removes it.
ZDL_API ZDL_Exception ZDL_FDFDocSetID(ZDL_FDFDoc doc, ZDL_Obj id);
/// An iterator over the terminal fields (ZDL_IteratorItem_FDFField), from the first or the one named.
ZDL_API ZDL_Exception ZDL_FDFDocGetFieldIteratorBegin(ZDL_FDFDoc doc, ZDL_Iterator* result);
ZDL_API ZDL_Exception ZDL_FDFDocGetFieldIterator(ZDL_FDFDoc doc, ZDL_UString field_name, ZDL_Iterator* result);
/// The field of that full name; a record of nulls when there is none.
ZDL_API ZDL_Exception ZDL_FDFDocGetField(ZDL_FDFDoc doc, ZDL_UString field_name, ZDL_FDFField* result);
/// A field of that full name, made with its parents, holding a copy of `field_value` (null for none).
ZDL_API ZDL_Exception ZDL_FDFDocFieldCreate(ZDL_FDFDoc doc, ZDL_UString field_name, ZDL_FieldType type,
                                            ZDL_Obj field_value, ZDL_FDFField* result);
/// The same with a text value: a name for buttons, a string otherwise.
ZDL_API ZDL_Exception ZDL_FDFDocFieldCreateFromString(ZDL_FDFDoc doc, ZDL_UString field_name, ZDL_FieldType type,
                                                      ZDL_UString field_value, ZDL_FDFField* result);
ZDL_API ZDL_Exception ZDL_FDFDocGetSDFDoc(ZDL_FDFDoc doc, ZDL_SDFDoc* result);
ZDL_API ZDL_Exception ZDL_FDFDocSaveAsXFDF(ZDL_FDFDoc doc, ZDL_UString filepath);
/// `opts` is empty, or a JSON object {"fields": bool, "annotations": bool} that says what the XFDF holds.
ZDL_API ZDL_Exception ZDL_FDFDocSaveAsXFDFWithOptions(ZDL_FDFDoc doc, ZDL_UString filepath, const char* opts);
ZDL_API ZDL_Exception ZDL_FDFDocSaveAsXFDFAsString(ZDL_FDFDoc doc, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_FDFDocSaveAsXFDFAsStringWithOptions(ZDL_FDFDoc doc, const char* opts, ZDL_UString* result);
/// Runs the <add>, <modify> and <delete> commands of the XFDF `command_file` (text, or a file's path) on the
/// annotations; with a `permitted_user`, only that user's annotations (/T) are modified or deleted, and those
/// added are theirs.
ZDL_API ZDL_Exception ZDL_FDFDocMergeAnnots(ZDL_FDFDoc doc, ZDL_UString command_file, ZDL_UString permitted_user);

ZDL_API ZDL_Exception ZDL_FDFFieldCreate(ZDL_Obj field_dict, ZDL_Obj fdf_dict, ZDL_FDFField* result);
ZDL_API ZDL_Exception ZDL_FDFFieldGetValue(ZDL_FDFField* field, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_FDFFieldSetValue(ZDL_FDFField* field, ZDL_Obj value);
ZDL_API ZDL_Exception ZDL_FDFFieldGetName(ZDL_FDFField* field, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_FDFFieldGetPartialName(ZDL_FDFField* field, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_FDFFieldGetSDFObj(const ZDL_FDFField* field, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_FDFFieldFindAttribute(const ZDL_FDFField* field, const char* attrib, ZDL_Obj* result);

// ---- Widgets: the annotations through which a field shows on a page. A widget handle is the handle of its
// annotation (ZDL_Annot), and serves wherever one is taken.

ZDL_HANDLE(RadioButtonGroup);
typedef ZDL_Annot ZDL_WidgetAnnot;

/// /H of a widget (ISO 32000 table 188).
ZDL_ENUM(ZDL_WidgetHighlightingMode){ZDL_WidgetHighlightingMode_None, ZDL_WidgetHighlightingMode_Invert,
                                     ZDL_WidgetHighlightingMode_Outline, ZDL_WidgetHighlightingMode_Push,
                                     ZDL_WidgetHighlightingMode_Toggle};
/// /S of the icon fit dictionary: anamorphic or proportional.
ZDL_ENUM(ZDL_WidgetScaleType){ZDL_WidgetScaleType_Anamorphic, ZDL_WidgetScaleType_Proportional};
/// /SW of the icon fit dictionary: always, when bigger, when smaller, never.
ZDL_ENUM(ZDL_WidgetScaleCondition){ZDL_WidgetScaleCondition_Always, ZDL_WidgetScaleCondition_WhenBigger,
                                   ZDL_WidgetScaleCondition_WhenSmaller, ZDL_WidgetScaleCondition_Never};
/// /TP of the appearance characteristics (ISO 32000 table 189).
ZDL_ENUM(ZDL_WidgetIconCaptionRelation){
    ZDL_WidgetIconCaptionRelation_NoIcon,         ZDL_WidgetIconCaptionRelation_NoCaption,
    ZDL_WidgetIconCaptionRelation_CaptionBelow,   ZDL_WidgetIconCaptionRelation_CaptionAbove,
    ZDL_WidgetIconCaptionRelation_CaptionRight,   ZDL_WidgetIconCaptionRelation_CaptionLeft,
    ZDL_WidgetIconCaptionRelation_CaptionOverlaid};

/// A new widget of `field` (null: a widget of no field yet), drawn. A field whose own dictionary was its one
/// widget is split first, so that both widgets are kids of the field. `result_field` is the field.
ZDL_API ZDL_Exception ZDL_WidgetAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Field* field,
                                            ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetField(ZDL_WidgetAnnot widget, ZDL_Field* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetHighlightingMode(ZDL_WidgetAnnot widget, ZDL_WidgetHighlightingMode* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetHighlightingMode(ZDL_WidgetAnnot widget, ZDL_WidgetHighlightingMode value);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetAction(ZDL_WidgetAnnot widget, ZDL_Action* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetAction(ZDL_WidgetAnnot widget, ZDL_Action action);
/// /MK /BC; a new colour the caller destroys.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetBorderColor(ZDL_WidgetAnnot widget, ZDL_ColorPt* result);
/// `compnum` 0 removes the colour.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetBorderColor(ZDL_WidgetAnnot widget, ZDL_ColorPt col, int32_t compnum);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetBorderColorCompNum(ZDL_WidgetAnnot widget, int32_t* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetBackgroundColorCompNum(ZDL_WidgetAnnot widget, int32_t* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetBackgroundColor(ZDL_WidgetAnnot widget, ZDL_ColorPt* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetBackgroundColor(ZDL_WidgetAnnot widget, ZDL_ColorPt col, int32_t compnum);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetStaticCaptionText(ZDL_WidgetAnnot widget, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetStaticCaptionText(ZDL_WidgetAnnot widget, ZDL_UString contents);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetRolloverCaptionText(ZDL_WidgetAnnot widget, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetRolloverCaptionText(ZDL_WidgetAnnot widget, ZDL_UString contents);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetMouseDownCaptionText(ZDL_WidgetAnnot widget, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetMouseDownCaptionText(ZDL_WidgetAnnot widget, ZDL_UString contents);
/// Icons are form XObjects; null when there is none.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetStaticIcon(ZDL_WidgetAnnot widget, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetStaticIcon(ZDL_WidgetAnnot widget, ZDL_Obj icon);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetRolloverIcon(ZDL_WidgetAnnot widget, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetRolloverIcon(ZDL_WidgetAnnot widget, ZDL_Obj icon);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetMouseDownIcon(ZDL_WidgetAnnot widget, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetMouseDownIcon(ZDL_WidgetAnnot widget, ZDL_Obj icon);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetScaleType(ZDL_WidgetAnnot widget, ZDL_WidgetScaleType* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetScaleType(ZDL_WidgetAnnot widget, ZDL_WidgetScaleType st);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetIconCaptionRelation(ZDL_WidgetAnnot widget,
                                                            ZDL_WidgetIconCaptionRelation* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetIconCaptionRelation(ZDL_WidgetAnnot widget, ZDL_WidgetIconCaptionRelation icr);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetScaleCondition(ZDL_WidgetAnnot widget, ZDL_WidgetScaleCondition* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetScaleCondition(ZDL_WidgetAnnot widget, ZDL_WidgetScaleCondition sd);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetFitFull(ZDL_WidgetAnnot widget, bool* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetFitFull(ZDL_WidgetAnnot widget, bool ff);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetHIconLeftOver(ZDL_WidgetAnnot widget, double* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetHIconLeftOver(ZDL_WidgetAnnot widget, double hl);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetVIconLeftOver(ZDL_WidgetAnnot widget, double* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetVIconLeftOver(ZDL_WidgetAnnot widget, double vl);
/// The size of /DA's font; 0 sizes the text to fit.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetFontSize(ZDL_WidgetAnnot widget, double font_size);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetFontSize(ZDL_WidgetAnnot widget, double* result);
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetTextColor(ZDL_WidgetAnnot widget, ZDL_ColorPt color, int32_t col_comp);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetTextColor(ZDL_WidgetAnnot widget, ZDL_ColorPt* col, int32_t* col_comp);
/// The font that /DA names from /DR; a new font handle the caller destroys.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetFont(ZDL_WidgetAnnot widget, ZDL_Font font);
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetFont(ZDL_WidgetAnnot widget, ZDL_Font* result);

// Choice widgets: a combo box holds one selected option, a list box one or more.
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                               ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                        ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetAddOption(ZDL_WidgetAnnot combobox, ZDL_UString value);
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetAddOptions(ZDL_WidgetAnnot combobox, ZDL_UStringList opts_list);
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetSetSelectedOption(ZDL_WidgetAnnot combobox, ZDL_UString value);
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetGetSelectedOption(ZDL_WidgetAnnot combobox, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetReplaceOptions(ZDL_WidgetAnnot combobox, ZDL_UStringList new_opts_list);
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetRemoveOption(ZDL_WidgetAnnot combobox, ZDL_UString value);
ZDL_API ZDL_Exception ZDL_ListBoxWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                              ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_ListBoxWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                       ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_ListBoxWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_ListBoxWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_ListBoxWidgetAddOption(ZDL_WidgetAnnot listbox, ZDL_UString value);
ZDL_API ZDL_Exception ZDL_ListBoxWidgetAddOptions(ZDL_WidgetAnnot listbox, ZDL_UStringList opts_list);
/// More than one option needs a field of the MultiSelect flag.
ZDL_API ZDL_Exception ZDL_ListBoxWidgetSetSelectedOptions(ZDL_WidgetAnnot listbox, ZDL_UStringList selected_opts_list);
ZDL_API ZDL_Exception ZDL_ListBoxWidgetReplaceOptions(ZDL_WidgetAnnot listbox, ZDL_UStringList new_opts_list);
ZDL_API ZDL_Exception ZDL_ListBoxWidgetRemoveOption(ZDL_WidgetAnnot listbox, ZDL_UString value);

// Text, check box, radio button and push button widgets.
ZDL_API ZDL_Exception ZDL_TextWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                           ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_TextWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                    ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_TextWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_TextWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_TextWidgetSetText(ZDL_WidgetAnnot widget, ZDL_UString text);
ZDL_API ZDL_Exception ZDL_TextWidgetGetText(ZDL_WidgetAnnot widget, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_CheckBoxWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                               ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_CheckBoxWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                        ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_CheckBoxWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_CheckBoxWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_CheckBoxWidgetIsChecked(ZDL_WidgetAnnot button, bool* result);
ZDL_API ZDL_Exception ZDL_CheckBoxWidgetSetChecked(ZDL_WidgetAnnot button, bool checked);
ZDL_API ZDL_Exception ZDL_RadioButtonWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_RadioButtonWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result);
/// Whether this button is the one its group has on.
ZDL_API ZDL_Exception ZDL_RadioButtonWidgetIsEnabled(ZDL_WidgetAnnot button, bool* result);
/// Turns this button on and the others of its group off.
ZDL_API ZDL_Exception ZDL_RadioButtonWidgetEnableButton(ZDL_WidgetAnnot button);
/// A new group of the button's field, which the caller destroys.
ZDL_API ZDL_Exception ZDL_RadioButtonWidgetGetGroup(ZDL_WidgetAnnot button, ZDL_RadioButtonGroup* result);
ZDL_API ZDL_Exception ZDL_PushButtonWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                                 ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_PushButtonWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                          ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_PushButtonWidgetCreateFromObj(ZDL_Obj obj, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_PushButtonWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result);

// Radio button groups: the buttons of one radio field. A group belongs to its caller.
ZDL_API ZDL_Exception ZDL_RadioButtonGroupCreateFromField(const ZDL_Field* field, ZDL_RadioButtonGroup* result);
ZDL_API ZDL_Exception ZDL_RadioButtonGroupCreate(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_RadioButtonGroup* result);
ZDL_API ZDL_Exception ZDL_RadioButtonGroupCopy(ZDL_RadioButtonGroup group, ZDL_RadioButtonGroup* result);
ZDL_API ZDL_Exception ZDL_RadioButtonGroupDestroy(ZDL_RadioButtonGroup auto_dealloc_obj);
/// A new button whose on state is `onstate`; null gives it a name no other button of the group has.
ZDL_API ZDL_Exception ZDL_RadioButtonGroupAdd(ZDL_RadioButtonGroup group, const ZDL_Rect* pos,
                                              ZDL_CStringOrNull onstate, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_RadioButtonGroupGetNumButtons(ZDL_RadioButtonGroup group, uint32_t* result);
ZDL_API ZDL_Exception ZDL_RadioButtonGroupGetButton(ZDL_RadioButtonGroup group, uint32_t index,
                                                    ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_RadioButtonGroupGetField(ZDL_RadioButtonGroup group, ZDL_Field* result);
/// Puts every button of the group on `page`.
ZDL_API ZDL_Exception ZDL_RadioButtonGroupAddGroupButtonsToPage(ZDL_RadioButtonGroup group, ZDL_Page page);

// Signature widgets: widgets of signature fields. Signing itself is the signature family's.
ZDL_API ZDL_Exception ZDL_SignatureWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                                ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_SignatureWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                         ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_SignatureWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
ZDL_API ZDL_Exception ZDL_SignatureWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result);
/// Shows `img` in the widget, its proportions kept.
ZDL_API ZDL_Exception ZDL_SignatureWidgetCreateSignatureAppearance(ZDL_WidgetAnnot self, ZDL_Image img);

typedef struct ZDL_DigitalSignatureField ZDL_DigitalSignatureField;
/// A new widget of the signature field that `field` names.
ZDL_API ZDL_Exception ZDL_SignatureWidgetCreateWithDigitalSignatureField(ZDL_PDFDoc doc, const ZDL_Rect* pos,
                                                                         const ZDL_DigitalSignatureField* field,
                                                                         ZDL_WidgetAnnot* result);
/// The signature field of the widget, for the signature family's commands.
ZDL_API ZDL_Exception ZDL_SignatureWidgetGetDigitalSignatureField(ZDL_WidgetAnnot self,
                                                                  ZDL_DigitalSignatureField* result);
