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
