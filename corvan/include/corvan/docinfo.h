// The information entries of a document: title, author, subject, keywords, creator, producer and two dates.
//
// A PDFDocInfo is a view of the dictionary under /Info of a trailer; it keeps nothing of its own, so every change
// is in the document and in the next save. Getters of a missing entry give empty text, a null object or a date of
// zeros; the first setter makes the dictionary. Other entries of the dictionary are left as they are.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(PDFDocInfo);

/// The information entries of the document; asking twice gives one handle.
ZDL_API ZDL_Exception ZDL_PDFDocGetDocInfo(ZDL_PDFDoc doc, ZDL_PDFDocInfo* info);
/// A view of the information entries under /Info of the dictionary `tr`, such as a trailer. It ends with the
/// document.
ZDL_API ZDL_Exception ZDL_PDFDocInfoCreate(ZDL_Obj tr, ZDL_PDFDocInfo* result);
/// A second view of the same entries.
ZDL_API ZDL_Exception ZDL_PDFDocInfoCopy(ZDL_PDFDocInfo info, ZDL_PDFDocInfo* result);
/// The information dictionary, made now when there is none.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetSDFObj(ZDL_PDFDocInfo info, ZDL_Obj* result);

/// Each text entry has a getter of its text, a getter of its object (null when missing) and a setter, which stores
/// the text as a text string: UTF-16BE where PDFDocEncoding cannot hold it.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetTitle(ZDL_PDFDocInfo info, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetTitleObj(ZDL_PDFDocInfo info, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetTitle(ZDL_PDFDocInfo info, ZDL_UString title);
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetAuthor(ZDL_PDFDocInfo info, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetAuthorObj(ZDL_PDFDocInfo info, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetAuthor(ZDL_PDFDocInfo info, ZDL_UString author);
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetSubject(ZDL_PDFDocInfo info, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetSubjectObj(ZDL_PDFDocInfo info, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetSubject(ZDL_PDFDocInfo info, ZDL_UString subject);
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetKeywords(ZDL_PDFDocInfo info, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetKeywordsObj(ZDL_PDFDocInfo info, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetKeywords(ZDL_PDFDocInfo info, ZDL_UString keywords);
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetCreator(ZDL_PDFDocInfo info, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetCreatorObj(ZDL_PDFDocInfo info, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetCreator(ZDL_PDFDocInfo info, ZDL_UString creator);
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetProducer(ZDL_PDFDocInfo info, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetProducerObj(ZDL_PDFDocInfo info, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetProducer(ZDL_PDFDocInfo info, ZDL_UString producer);

/// The dates: `mp_obj` of the result is the date string's object. Setting a null date removes the entry; an invalid
/// date is an error.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetCreationDate(ZDL_PDFDocInfo info, ZDL_Date* date);
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetCreationDate(ZDL_PDFDocInfo info, const ZDL_Date* creation_date);
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetModDate(ZDL_PDFDocInfo info, ZDL_Date* date);
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetModDate(ZDL_PDFDocInfo info, const ZDL_Date* mod_date);
