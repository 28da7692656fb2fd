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
/// Whether the record names a dictionary with /T, /FT or /Parent.
ZDL_API ZDL_Exception ZDL_FieldIsValid(const ZDL_Field* field, bool* result);
/// The field's type, from its inherited /FT and /Ff.
ZDL_API ZDL_Exception ZDL_FieldGetType(const ZDL_Field* field, ZDL_FieldType* result);
/// /V, inherited; null when there is none.
ZDL_API ZDL_Exception ZDL_FieldGetValue(const ZDL_Field* field, ZDL_Obj* result);
/// The inherited /V as text: a string or name as it is, the first of an array, a stream's decoded data; empty
/// otherwise.
ZDL_API ZDL_Exception ZDL_FieldGetValueAsString(const ZDL_Field* field, ZDL_UString* result);
/// The inherited /DV as text, read as ZDL_FieldGetValueAsString reads /V.
ZDL_API ZDL_Exception ZDL_FieldGetDefaultValueAsString(const ZDL_Field* field, ZDL_UString* result);
/// Sets /V and regenerates the field's appearances. `result` is null: the change needs nothing freed.
ZDL_API ZDL_Exception ZDL_FieldSetValueAsString(ZDL_Field* field, ZDL_UString value, ZDL_Obj* result);
/// Sets /V to a copy of `value` and regenerates the field's appearances: a name for any field, else a string, array,
/// stream or null for fields other than buttons and signatures. `result` is null.
ZDL_API ZDL_Exception ZDL_FieldSetValue(ZDL_Field* field, ZDL_Obj value, ZDL_Obj* result);
/// Checks or unchecks a check box or radio button.
ZDL_API ZDL_Exception ZDL_FieldSetValueAsBool(ZDL_Field* field, bool value, ZDL_Obj* result);
/// The field's action for `trigger` (/AA); null when there is none.
ZDL_API ZDL_Exception ZDL_FieldGetTriggerAction(const ZDL_Field* field, ZDL_FieldTrigger trigger, ZDL_Obj* result);
/// Whether the inherited /V is a name other than Off.
ZDL_API ZDL_Exception ZDL_FieldGetValueAsBool(const ZDL_Field* field, bool* result);
/// Regenerates the appearances of the field's widgets.
ZDL_API ZDL_Exception ZDL_FieldRefreshAppearance(ZDL_Field* field);
/// Removes /AP from each of the field's widgets.
ZDL_API ZDL_Exception ZDL_FieldEraseAppearance(ZDL_Field* field);
/// /DV, inherited; null when there is none.
ZDL_API ZDL_Exception ZDL_FieldGetDefaultValue(const ZDL_Field* field, ZDL_Obj* result);
/// The fully qualified name, parts joined by '.'.
ZDL_API ZDL_Exception ZDL_FieldGetName(const ZDL_Field* field, ZDL_UString* result);
/// The field's own /T.
ZDL_API ZDL_Exception ZDL_FieldGetPartialName(const ZDL_Field* field, ZDL_UString* result);

/// Gives the field a new full name; dotted parts make the parents they name.
ZDL_API ZDL_Exception ZDL_FieldRename(ZDL_Field* field, ZDL_UString field_name);
/// Whether the field's dictionary is also its one widget.
ZDL_API ZDL_Exception ZDL_FieldIsAnnot(const ZDL_Field* field, bool* result);
/// Whether bit `flag` of the inherited /Ff is set; an unknown flag is refused.
ZDL_API ZDL_Exception ZDL_FieldGetFlag(const ZDL_Field* field, ZDL_FieldFlag flag, bool* result);
/// Sets or clears bit `flag` of /Ff and regenerates the field's appearances.
ZDL_API ZDL_Exception ZDL_FieldSetFlag(ZDL_Field* field, ZDL_FieldFlag flag, bool value);
/// /Q, inherited; left when it is missing or out of range.
ZDL_API ZDL_Exception ZDL_FieldGetJustification(ZDL_Field* field, ZDL_FieldJustification* result);
/// Sets /Q and regenerates the appearances; an unknown value is refused.
ZDL_API ZDL_Exception ZDL_FieldSetJustification(ZDL_Field* field, ZDL_FieldJustification j);
/// Sets /MaxLen of a text field, or removes it when `max_len` is negative; other fields are refused.
ZDL_API ZDL_Exception ZDL_FieldSetMaxLen(ZDL_Field* field, int32_t max_len);
/// /MaxLen, inherited; -1 when there is none.
ZDL_API ZDL_Exception ZDL_FieldGetMaxLen(const ZDL_Field* field, int32_t* result);
/// /DA, inherited from the field tree or the form; null when there is none.
ZDL_API ZDL_Exception ZDL_FieldGetDefaultAppearance(ZDL_Field* field, ZDL_Obj* result);
/// The union of the rectangles of the field's widgets.
ZDL_API ZDL_Exception ZDL_FieldGetUpdateRect(const ZDL_Field* field, ZDL_Rect* result);
/// Draws the field's widgets on `page` into its content and removes them and the field.
ZDL_API ZDL_Exception ZDL_FieldFlatten(ZDL_Field* field, ZDL_Page page);
/// The entry `attrib` of the field or its nearest ancestor that has it; null when none has.
ZDL_API ZDL_Exception ZDL_FieldFindInheritedAttribute(const ZDL_Field* field, const char* attrib, ZDL_Obj* result);
/// The field's dictionary.
ZDL_API ZDL_Exception ZDL_FieldGetSDFObj(const ZDL_Field* field, ZDL_Obj* result);
/// The number of options of a choice field (/Opt).
ZDL_API ZDL_Exception ZDL_FieldGetOptCount(const ZDL_Field* field, int32_t* result);
/// The export value of option `index` of a choice field.
ZDL_API ZDL_Exception ZDL_FieldGetOpt(const ZDL_Field* field, int32_t index, ZDL_UString* result);
/// Whether a signed signature field locks this field (/Lock of the signature field).
ZDL_API ZDL_Exception ZDL_FieldIsLockedByDigitalSignature(const ZDL_Field* field, bool* result);

// ---- A document's form

/// An iterator over the terminal fields (ZDL_IteratorItem_Field), from the first or from the one named.
ZDL_API ZDL_Exception ZDL_PDFDocGetFieldIteratorBegin(ZDL_PDFDoc doc, ZDL_Iterator* result);
/// An iterator over the terminal fields from the one named `field_name`.
ZDL_API ZDL_Exception ZDL_PDFDocGetFieldIterator(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_Iterator* result);
/// The field of that full name; a record of nulls when there is none.
ZDL_API ZDL_Exception ZDL_PDFDocGetField(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_Field* result);
/// A new field, dotted parts making parents; a field of that name already there is an error.
ZDL_API ZDL_Exception ZDL_PDFDocFieldCreate(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_FieldType type,
                                            ZDL_Obj field_value, ZDL_Obj def_field_value, ZDL_Field* result);
/// As ZDL_PDFDocFieldCreate, with /V and /DV from text: names for check boxes and radio buttons, strings otherwise;
/// empty text sets none.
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
/// As ZDL_PDFDocFDFExtract, for the annotations of the pages in `pages_to_extract`.
ZDL_API ZDL_Exception ZDL_PDFDocFDFExtractPageSet(ZDL_PDFDoc doc, ZDL_PageSet pages_to_extract, ZDL_FDFExtractFlag flag,
                                                  ZDL_FDFDoc* result);
/// Field values to the fields of the same name, drawn anew; annotations replacing those of the same /NM, added
/// otherwise. Annotations that the FDF does not name stay.
ZDL_API ZDL_Exception ZDL_PDFDocFDFMerge(ZDL_PDFDoc doc, ZDL_FDFDoc fdf_doc);
/// The same call as ZDL_PDFDocFDFMerge: field values to the fields of the same name, annotations replacing those of the
/// same /NM or added, none removed.
ZDL_API ZDL_Exception ZDL_PDFDocFDFUpdate(ZDL_PDFDoc doc, ZDL_FDFDoc fdf_doc);
/// As ZDL_PDFDocFDFUpdate, with named appearance documents for the annotations brought in.
ZDL_API ZDL_Exception ZDL_PDFDocFDFUpdateAppearanceDocs(ZDL_PDFDoc doc, ZDL_FDFDoc fdf_doc,
                                                        const ZDL_AppearanceDocument* appearance_docs, size_t count);
/// XFDF read from a filter or given as text, merged as ZDL_PDFDocFDFUpdate does; malformed XFDF changes nothing.
/// `options` is empty text.
ZDL_API ZDL_Exception ZDL_PDFDocMergeXFDF(ZDL_PDFDoc doc, ZDL_Filter stream, const char* options);
/// As ZDL_PDFDocMergeXFDF, for XFDF given as text.
ZDL_API ZDL_Exception ZDL_PDFDocMergeXFDFString(ZDL_PDFDoc doc, ZDL_UString xfdf, const char* options);

/// A new FDF document, with an empty /FDF dictionary.
ZDL_API ZDL_Exception ZDL_FDFDocCreate(ZDL_FDFDoc* result);
/// The FDF document of the file at `filepath`.
ZDL_API ZDL_Exception ZDL_FDFDocCreateFromFilePath(const char* filepath, ZDL_FDFDoc* result);
/// The FDF document of the file at `filepath`.
ZDL_API ZDL_Exception ZDL_FDFDocCreateFromUFilePath(ZDL_UString filepath, ZDL_FDFDoc* result);
/// Reads the rest of the filter, which the document takes over.
ZDL_API ZDL_Exception ZDL_FDFDocCreateFromStream(ZDL_Filter no_own_stream, ZDL_FDFDoc* result);
/// The FDF document of the bytes in `buf`, which are copied.
ZDL_API ZDL_Exception ZDL_FDFDocCreateFromMemoryBuffer(ZDL_Bytes buf, ZDL_FDFDoc* result);
/// From XFDF text, or from the XFDF file that `file_name` names when it is no XML.
ZDL_API ZDL_Exception ZDL_FDFDocCreateFromXFDF(ZDL_UString file_name, ZDL_FDFDoc* result);
/// Destroys the FDF document.
ZDL_API ZDL_Exception ZDL_FDFDocDestroy(ZDL_FDFDoc auto_dealloc_obj);
/// Whether the FDF document has changed since it was made or read.
ZDL_API ZDL_Exception ZDL_FDFDocIsModified(ZDL_FDFDoc doc, bool* result);
/// Writes the FDF document to the file at `path`, replacing it whole or not at all.
ZDL_API ZDL_Exception ZDL_FDFDocSave(ZDL_FDFDoc doc, ZDL_UString path);
/// The bytes of the FDF document as it would be saved.
ZDL_API ZDL_Exception ZDL_FDFDocSaveMemoryBuffer(ZDL_FDFDoc doc, ZDL_Bytes* result);
/// The trailer dictionary.
ZDL_API ZDL_Exception ZDL_FDFDocGetTrailer(ZDL_FDFDoc doc, ZDL_Obj* result);
/// The catalog, the trailer's /Root.
ZDL_API ZDL_Exception ZDL_FDFDocGetRoot(ZDL_FDFDoc doc, ZDL_Obj* result);
/// The catalog's /FDF dictionary.
ZDL_API ZDL_Exception ZDL_FDFDocGetFDF(ZDL_FDFDoc doc, ZDL_Obj* result);
/// The /F of /FDF: a string, or a file specification's /UF or /F; empty when missing.
ZDL_API ZDL_Exception ZDL_FDFDocGetPDFFileName(ZDL_FDFDoc doc, ZDL_UString* result);
/// Sets /F of /FDF to the text `filepath`.
ZDL_API ZDL_Exception ZDL_FDFDocSetPDFFileName(ZDL_FDFDoc doc, ZDL_UString filepath);
/// /ID, or null.
ZDL_API ZDL_Exception ZDL_FDFDocGetID(ZDL_FDFDoc doc, ZDL_Obj* result);
/// Sets /ID to an array of two strings; null removes it.
ZDL_API ZDL_Exception ZDL_FDFDocSetID(ZDL_FDFDoc doc, ZDL_Obj id);
/// An iterator over the terminal fields (ZDL_IteratorItem_FDFField), from the first or the one named.
ZDL_API ZDL_Exception ZDL_FDFDocGetFieldIteratorBegin(ZDL_FDFDoc doc, ZDL_Iterator* result);
/// An iterator over the terminal fields from the one named `field_name`.
ZDL_API ZDL_Exception ZDL_FDFDocGetFieldIterator(ZDL_FDFDoc doc, ZDL_UString field_name, ZDL_Iterator* result);
/// The field of that full name; a record of nulls when there is none.
ZDL_API ZDL_Exception ZDL_FDFDocGetField(ZDL_FDFDoc doc, ZDL_UString field_name, ZDL_FDFField* result);
/// A field of that full name, made with its parents, holding a copy of `field_value` (null for none).
ZDL_API ZDL_Exception ZDL_FDFDocFieldCreate(ZDL_FDFDoc doc, ZDL_UString field_name, ZDL_FieldType type,
                                            ZDL_Obj field_value, ZDL_FDFField* result);
/// The same with a text value: a name for buttons, a string otherwise.
ZDL_API ZDL_Exception ZDL_FDFDocFieldCreateFromString(ZDL_FDFDoc doc, ZDL_UString field_name, ZDL_FieldType type,
                                                      ZDL_UString field_value, ZDL_FDFField* result);
/// The document of objects that holds the FDF.
ZDL_API ZDL_Exception ZDL_FDFDocGetSDFDoc(ZDL_FDFDoc doc, ZDL_SDFDoc* result);
/// As ZDL_FDFDocSaveAsXFDFWithOptions with empty options: fields and annotations.
ZDL_API ZDL_Exception ZDL_FDFDocSaveAsXFDF(ZDL_FDFDoc doc, ZDL_UString filepath);
/// Writes the FDF document as XFDF to `filepath`; `opts` is empty, or a JSON object {"fields": bool, "annotations":
/// bool} that says what the XFDF holds.
ZDL_API ZDL_Exception ZDL_FDFDocSaveAsXFDFWithOptions(ZDL_FDFDoc doc, ZDL_UString filepath, const char* opts);
/// The XFDF of the FDF document, fields and annotations, as text.
ZDL_API ZDL_Exception ZDL_FDFDocSaveAsXFDFAsString(ZDL_FDFDoc doc, ZDL_UString* result);
/// The XFDF of the FDF document as text, holding what `opts` says as for ZDL_FDFDocSaveAsXFDFWithOptions.
ZDL_API ZDL_Exception ZDL_FDFDocSaveAsXFDFAsStringWithOptions(ZDL_FDFDoc doc, const char* opts, ZDL_UString* result);
/// Runs the <add>, <modify> and <delete> commands of the XFDF `command_file` (text, or a file's path) on the
/// annotations; with a `permitted_user`, only that user's annotations (/T) are modified or deleted, and those
/// added are theirs.
ZDL_API ZDL_Exception ZDL_FDFDocMergeAnnots(ZDL_FDFDoc doc, ZDL_UString command_file, ZDL_UString permitted_user);

/// The FDF field of `field_dict`, a dictionary; `fdf_dict` (may be null) is the /FDF dictionary whose /Fields it lies
/// under, for its full name.
ZDL_API ZDL_Exception ZDL_FDFFieldCreate(ZDL_Obj field_dict, ZDL_Obj fdf_dict, ZDL_FDFField* result);
/// The field's /V; null when missing.
ZDL_API ZDL_Exception ZDL_FDFFieldGetValue(ZDL_FDFField* field, ZDL_Obj* result);
/// Sets /V to a copy of `value`; null removes it.
ZDL_API ZDL_Exception ZDL_FDFFieldSetValue(ZDL_FDFField* field, ZDL_Obj value);
/// The field's full name, parts joined by '.'.
ZDL_API ZDL_Exception ZDL_FDFFieldGetName(ZDL_FDFField* field, ZDL_UString* result);
/// The field's own /T; empty when missing.
ZDL_API ZDL_Exception ZDL_FDFFieldGetPartialName(ZDL_FDFField* field, ZDL_UString* result);
/// The field's dictionary.
ZDL_API ZDL_Exception ZDL_FDFFieldGetSDFObj(const ZDL_FDFField* field, ZDL_Obj* result);
/// The field's own entry `attrib`; null when missing.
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
/// The widget of a widget annotation dictionary; anything else is refused.
ZDL_API ZDL_Exception ZDL_WidgetAnnotCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
/// The same handle, checked to be a widget.
ZDL_API ZDL_Exception ZDL_WidgetAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_WidgetAnnot* result);
/// The widget's field; a record of nulls for a widget of no field.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetField(ZDL_WidgetAnnot widget, ZDL_Field* result);
/// /H; Invert when it is missing or unknown.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetHighlightingMode(ZDL_WidgetAnnot widget, ZDL_WidgetHighlightingMode* result);
/// Sets /H and redraws the widget; an unknown mode is refused.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetHighlightingMode(ZDL_WidgetAnnot widget, ZDL_WidgetHighlightingMode value);
/// /A; null when missing.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetAction(ZDL_WidgetAnnot widget, ZDL_Action* result);
/// Sets /A to the action, or removes it when null; an action of another document is refused.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetAction(ZDL_WidgetAnnot widget, ZDL_Action action);
/// /MK /BC; a new colour the caller destroys.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetBorderColor(ZDL_WidgetAnnot widget, ZDL_ColorPt* result);
/// Sets /MK /BC to the first `compnum` components of `col` and redraws; `compnum` 0 removes the colour.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetBorderColor(ZDL_WidgetAnnot widget, ZDL_ColorPt col, int32_t compnum);
/// The number of components of /MK /BC: 0 none, 1 gray, 3 RGB, 4 CMYK.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetBorderColorCompNum(ZDL_WidgetAnnot widget, int32_t* result);
/// The number of components of /MK /BG: 0 none, 1 gray, 3 RGB, 4 CMYK.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetBackgroundColorCompNum(ZDL_WidgetAnnot widget, int32_t* result);
/// /MK /BG; a new colour the caller destroys.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetBackgroundColor(ZDL_WidgetAnnot widget, ZDL_ColorPt* result);
/// Sets /MK /BG to the first `compnum` components of `col` and redraws; `compnum` 0 removes it.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetBackgroundColor(ZDL_WidgetAnnot widget, ZDL_ColorPt col, int32_t compnum);
/// /MK /CA, the normal caption; empty when missing.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetStaticCaptionText(ZDL_WidgetAnnot widget, ZDL_UString* result);
/// Sets /MK /CA and redraws the widget.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetStaticCaptionText(ZDL_WidgetAnnot widget, ZDL_UString contents);
/// /MK /RC, the rollover caption; empty when missing.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetRolloverCaptionText(ZDL_WidgetAnnot widget, ZDL_UString* result);
/// Sets /MK /RC and redraws the widget.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetRolloverCaptionText(ZDL_WidgetAnnot widget, ZDL_UString contents);
/// /MK /AC, the caption while pressed; empty when missing.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetMouseDownCaptionText(ZDL_WidgetAnnot widget, ZDL_UString* result);
/// Sets /MK /AC and redraws the widget.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetMouseDownCaptionText(ZDL_WidgetAnnot widget, ZDL_UString contents);
/// /MK /I, the normal icon, a form XObject; null when there is none. Icons are form XObjects.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetStaticIcon(ZDL_WidgetAnnot widget, ZDL_Obj* result);
/// Sets /MK /I to the form XObject `icon` of the widget's document, or removes it when null; redraws.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetStaticIcon(ZDL_WidgetAnnot widget, ZDL_Obj icon);
/// /MK /RI, the rollover icon.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetRolloverIcon(ZDL_WidgetAnnot widget, ZDL_Obj* result);
/// Sets /MK /RI as ZDL_WidgetAnnotSetStaticIcon sets /I.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetRolloverIcon(ZDL_WidgetAnnot widget, ZDL_Obj icon);
/// /MK /IX, the icon while pressed.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetMouseDownIcon(ZDL_WidgetAnnot widget, ZDL_Obj* result);
/// Sets /MK /IX as ZDL_WidgetAnnotSetStaticIcon sets /I.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetMouseDownIcon(ZDL_WidgetAnnot widget, ZDL_Obj icon);
/// /S of /MK /IF; proportional unless it is /A.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetScaleType(ZDL_WidgetAnnot widget, ZDL_WidgetScaleType* result);
/// Sets /S of /MK /IF and redraws; an unknown type is refused.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetScaleType(ZDL_WidgetAnnot widget, ZDL_WidgetScaleType st);
/// /MK /TP; caption only when it is missing or out of range.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetIconCaptionRelation(ZDL_WidgetAnnot widget,
                                                            ZDL_WidgetIconCaptionRelation* result);
/// Sets /MK /TP and redraws; an unknown value is refused.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetIconCaptionRelation(ZDL_WidgetAnnot widget, ZDL_WidgetIconCaptionRelation icr);
/// /SW of /MK /IF; always when it is missing or unknown.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetScaleCondition(ZDL_WidgetAnnot widget, ZDL_WidgetScaleCondition* result);
/// Sets /SW of /MK /IF and redraws; an unknown value is refused.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetScaleCondition(ZDL_WidgetAnnot widget, ZDL_WidgetScaleCondition sd);
/// /FB of /MK /IF: whether the icon fills the widget, ignoring its border; false when missing.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetFitFull(ZDL_WidgetAnnot widget, bool* result);
/// Sets /FB of /MK /IF and redraws.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetFitFull(ZDL_WidgetAnnot widget, bool ff);
/// The horizontal share of the space left over that lies left of the icon (/A of /MK /IF); 0.5 when missing.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetHIconLeftOver(ZDL_WidgetAnnot widget, double* result);
/// Sets the horizontal left-over share, from 0 to 1, and redraws; a value out of range is refused.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetHIconLeftOver(ZDL_WidgetAnnot widget, double hl);
/// The vertical share of the space left over that lies below the icon (/A of /MK /IF); 0.5 when missing.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetVIconLeftOver(ZDL_WidgetAnnot widget, double* result);
/// Sets the vertical left-over share, from 0 to 1, and redraws; a value out of range is refused.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetVIconLeftOver(ZDL_WidgetAnnot widget, double vl);
/// The size of /DA's font; 0 sizes the text to fit.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetFontSize(ZDL_WidgetAnnot widget, double font_size);
/// The size of /DA's font; 0 when it sizes text to fit or gives none.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetFontSize(ZDL_WidgetAnnot widget, double* result);
/// Sets the text colour of /DA to the first `col_comp` components of `color`; none is refused.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetTextColor(ZDL_WidgetAnnot widget, ZDL_ColorPt color, int32_t col_comp);
/// The text colour of /DA, a new colour the caller destroys, and its number of components.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetTextColor(ZDL_WidgetAnnot widget, ZDL_ColorPt* col, int32_t* col_comp);
/// The font that /DA names from /DR; a new font handle the caller destroys.
ZDL_API ZDL_Exception ZDL_WidgetAnnotSetFont(ZDL_WidgetAnnot widget, ZDL_Font font);
/// The font that /DA names from the form's /DR; refused when /DR has none of that name.
ZDL_API ZDL_Exception ZDL_WidgetAnnotGetFont(ZDL_WidgetAnnot widget, ZDL_Font* result);

// Choice widgets: a combo box holds one selected option, a list box one or more.
/// A new combo box field named `field_name` with one widget at `pos`, drawn.
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                               ZDL_WidgetAnnot* result);
/// A new widget at `pos` of the choice field `field`; a field of another type or document is refused.
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                        ZDL_WidgetAnnot* result);
/// The widget of a dictionary that is a widget of a choice field; anything else is refused.
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
/// The same handle, checked to be a widget of a choice field.
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result);
/// Adds `value` to the end of the combo box's /Opt and redraws.
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetAddOption(ZDL_WidgetAnnot combobox, ZDL_UString value);
/// Adds the texts of `opts_list` to the end of the combo box's /Opt and redraws.
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetAddOptions(ZDL_WidgetAnnot combobox, ZDL_UStringList opts_list);
/// Selects the option of export value `value`; one not among the options is refused unless the box is editable.
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetSetSelectedOption(ZDL_WidgetAnnot combobox, ZDL_UString value);
/// The combo box's value as text.
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetGetSelectedOption(ZDL_WidgetAnnot combobox, ZDL_UString* result);
/// Makes the texts of `new_opts_list` the combo box's only options and redraws.
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetReplaceOptions(ZDL_WidgetAnnot combobox, ZDL_UStringList new_opts_list);
/// Removes every option whose export or shown value is `value`, and the value if it was selected; one not there is
/// refused.
ZDL_API ZDL_Exception ZDL_ComboBoxWidgetRemoveOption(ZDL_WidgetAnnot combobox, ZDL_UString value);
/// A new list box field named `field_name` with one widget at `pos`, drawn.
ZDL_API ZDL_Exception ZDL_ListBoxWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                              ZDL_WidgetAnnot* result);
/// A new widget at `pos` of the choice field `field`; a field of another type or document is refused.
ZDL_API ZDL_Exception ZDL_ListBoxWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                       ZDL_WidgetAnnot* result);
/// The widget of a dictionary that is a widget of a choice field; anything else is refused.
ZDL_API ZDL_Exception ZDL_ListBoxWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
/// The same handle, checked to be a widget of a choice field.
ZDL_API ZDL_Exception ZDL_ListBoxWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result);
/// Adds `value` to the end of the list box's /Opt and redraws.
ZDL_API ZDL_Exception ZDL_ListBoxWidgetAddOption(ZDL_WidgetAnnot listbox, ZDL_UString value);
/// Adds the texts of `opts_list` to the end of the list box's /Opt and redraws.
ZDL_API ZDL_Exception ZDL_ListBoxWidgetAddOptions(ZDL_WidgetAnnot listbox, ZDL_UStringList opts_list);
/// Selects the options of `selected_opts_list`; more than one needs a field of the MultiSelect flag.
ZDL_API ZDL_Exception ZDL_ListBoxWidgetSetSelectedOptions(ZDL_WidgetAnnot listbox, ZDL_UStringList selected_opts_list);
/// Makes the texts of `new_opts_list` the list box's only options and redraws.
ZDL_API ZDL_Exception ZDL_ListBoxWidgetReplaceOptions(ZDL_WidgetAnnot listbox, ZDL_UStringList new_opts_list);
/// Removes every option whose export or shown value is `value`, and the value if it was selected; one not there is
/// refused.
ZDL_API ZDL_Exception ZDL_ListBoxWidgetRemoveOption(ZDL_WidgetAnnot listbox, ZDL_UString value);

// Text, check box, radio button and push button widgets.
/// A new text field named `field_name` with one widget at `pos`, drawn.
ZDL_API ZDL_Exception ZDL_TextWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                           ZDL_WidgetAnnot* result);
/// A new widget at `pos` of the text field `field`; a field of another type or document is refused.
ZDL_API ZDL_Exception ZDL_TextWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                    ZDL_WidgetAnnot* result);
/// The widget of a dictionary that is a widget of a text field; anything else is refused.
ZDL_API ZDL_Exception ZDL_TextWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
/// The same handle, checked to be a widget of a text field.
ZDL_API ZDL_Exception ZDL_TextWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result);
/// Sets the text field's value to `text` and redraws its widgets.
ZDL_API ZDL_Exception ZDL_TextWidgetSetText(ZDL_WidgetAnnot widget, ZDL_UString text);
/// The text field's value as text.
ZDL_API ZDL_Exception ZDL_TextWidgetGetText(ZDL_WidgetAnnot widget, ZDL_UString* result);
/// A new check box field named `field_name` with one widget at `pos`, drawn.
ZDL_API ZDL_Exception ZDL_CheckBoxWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                               ZDL_WidgetAnnot* result);
/// A new widget at `pos` of the check box field `field`, its on state Yes; a field of another type or document is
/// refused.
ZDL_API ZDL_Exception ZDL_CheckBoxWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                        ZDL_WidgetAnnot* result);
/// The widget of a dictionary that is a widget of a check box field; anything else is refused.
ZDL_API ZDL_Exception ZDL_CheckBoxWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
/// The same handle, checked to be a widget of a check box field.
ZDL_API ZDL_Exception ZDL_CheckBoxWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result);
/// Whether the widget's /AS is a state other than Off.
ZDL_API ZDL_Exception ZDL_CheckBoxWidgetIsChecked(ZDL_WidgetAnnot button, bool* result);
/// Sets the field's value to the widget's on state (Yes when it has none) or Off, and redraws.
ZDL_API ZDL_Exception ZDL_CheckBoxWidgetSetChecked(ZDL_WidgetAnnot button, bool checked);
/// The widget of a dictionary that is a widget of a radio button field; anything else is refused.
ZDL_API ZDL_Exception ZDL_RadioButtonWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
/// The same handle, checked to be a widget of a radio button field.
ZDL_API ZDL_Exception ZDL_RadioButtonWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result);
/// Whether this button is the one its group has on.
ZDL_API ZDL_Exception ZDL_RadioButtonWidgetIsEnabled(ZDL_WidgetAnnot button, bool* result);
/// Turns this button on and the others of its group off.
ZDL_API ZDL_Exception ZDL_RadioButtonWidgetEnableButton(ZDL_WidgetAnnot button);
/// A new group of the button's field, which the caller destroys.
ZDL_API ZDL_Exception ZDL_RadioButtonWidgetGetGroup(ZDL_WidgetAnnot button, ZDL_RadioButtonGroup* result);
/// A new push button field named `field_name` with one widget at `pos`, drawn.
ZDL_API ZDL_Exception ZDL_PushButtonWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                                 ZDL_WidgetAnnot* result);
/// A new widget at `pos` of the push button field `field`; a field of another type or document is refused.
ZDL_API ZDL_Exception ZDL_PushButtonWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                          ZDL_WidgetAnnot* result);
/// The widget of a dictionary that is a widget of a push button field; anything else is refused.
ZDL_API ZDL_Exception ZDL_PushButtonWidgetCreateFromObj(ZDL_Obj obj, ZDL_WidgetAnnot* result);
/// The same handle, checked to be a widget of a push button field.
ZDL_API ZDL_Exception ZDL_PushButtonWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result);

// Radio button groups: the buttons of one radio field. A group belongs to its caller.
/// A new group of the radio button field `field`; a field of another type is refused.
ZDL_API ZDL_Exception ZDL_RadioButtonGroupCreateFromField(const ZDL_Field* field, ZDL_RadioButtonGroup* result);
/// A new radio button field named `field_name`, without buttons yet, and its group.
ZDL_API ZDL_Exception ZDL_RadioButtonGroupCreate(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_RadioButtonGroup* result);
/// A new group of the same field.
ZDL_API ZDL_Exception ZDL_RadioButtonGroupCopy(ZDL_RadioButtonGroup group, ZDL_RadioButtonGroup* result);
/// Destroys the group; its field and buttons stay.
ZDL_API ZDL_Exception ZDL_RadioButtonGroupDestroy(ZDL_RadioButtonGroup auto_dealloc_obj);
/// A new button whose on state is `onstate`; null gives it a name no other button of the group has.
ZDL_API ZDL_Exception ZDL_RadioButtonGroupAdd(ZDL_RadioButtonGroup group, const ZDL_Rect* pos,
                                              ZDL_CStringOrNull onstate, ZDL_WidgetAnnot* result);
/// The number of the field's widgets.
ZDL_API ZDL_Exception ZDL_RadioButtonGroupGetNumButtons(ZDL_RadioButtonGroup group, uint32_t* result);
/// Widget `index` (from 0) of the field; an index past the last is refused.
ZDL_API ZDL_Exception ZDL_RadioButtonGroupGetButton(ZDL_RadioButtonGroup group, uint32_t index,
                                                    ZDL_WidgetAnnot* result);
/// The group's field.
ZDL_API ZDL_Exception ZDL_RadioButtonGroupGetField(ZDL_RadioButtonGroup group, ZDL_Field* result);
/// Puts every button of the group on `page`.
ZDL_API ZDL_Exception ZDL_RadioButtonGroupAddGroupButtonsToPage(ZDL_RadioButtonGroup group, ZDL_Page page);

// Signature widgets: widgets of signature fields. Signing itself is the signature family's.
/// A new signature field named `field_name` with one widget at `pos`, drawn.
ZDL_API ZDL_Exception ZDL_SignatureWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                                ZDL_WidgetAnnot* result);
/// A new widget at `pos` of the signature field `field`; a field of another type or document is refused.
ZDL_API ZDL_Exception ZDL_SignatureWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                         ZDL_WidgetAnnot* result);
/// The widget of a dictionary that is a widget of a signature field; anything else is refused.
ZDL_API ZDL_Exception ZDL_SignatureWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result);
/// The same handle, checked to be a widget of a signature field.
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
