// PDF/A: checking a document against a part and conformance level of ISO 19005, and converting it to one.
//
// A check reads the document's objects, content streams and XMP metadata. It does not trust what the metadata
// claims: every rule of the level checked is tested. Each error is a code of ZDL_PDFAError, with the object numbers
// where it was found (none for an error of the file as a whole).
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(PDFACompliance);

/// The parts and conformance levels of ISO 19005, in its order.
ZDL_ENUM(ZDL_PDFAConformance){
    ZDL_PDFAConformance_1A,
    ZDL_PDFAConformance_1B,
    ZDL_PDFAConformance_2A,
    ZDL_PDFAConformance_2B,
    ZDL_PDFAConformance_2U,
    ZDL_PDFAConformance_3A,
    ZDL_PDFAConformance_3B,
    ZDL_PDFAConformance_3U,
    /// What ZDL_PDFAComplianceGetDeclaredConformance gives for a document that claims no level it knows.
    ZDL_PDFAConformance_None = -1,
};

/// The rules checked, in the order of the clauses of ISO 19005 that state them.
ZDL_ENUM(ZDL_PDFAError){
    /// The header is not "%PDF-1.n" followed by a comment of four bytes above 127.
    ZDL_PDFAError_FileHeader,
    /// The trailer has no /ID.
    ZDL_PDFAError_TrailerID,
    /// The file is encrypted.
    ZDL_PDFAError_Encrypted,
    /// Part 1: the file has object streams or cross-reference streams.
    ZDL_PDFAError_CompressedObjects,
    /// A stream's data lies in an external file (/F, /FFilter, /FDecodeParms).
    ZDL_PDFAError_ExternalStream,
    /// A stream uses the LZW filter.
    ZDL_PDFAError_LZWFilter,
    /// An embedded file: any in part 1; one that is not PDF in part 2; one without /AFRelationship in part 3.
    ZDL_PDFAError_EmbeddedFile,
    /// Part 1: the document has optional content.
    ZDL_PDFAError_OptionalContent,
    /// Device colours are used and there is no PDF/A output intent with a destination profile.
    ZDL_PDFAError_OutputIntent,
    /// A device colour space that the output intent's profile does not match (RGB for a CMYK intent, or CMYK for
    /// an RGB one) and that no default colour space replaces.
    ZDL_PDFAError_DeviceColour,
    /// An image with /Alternates, /OPI or /Interpolate true.
    ZDL_PDFAError_ImageAlternates,
    /// A PostScript XObject, or PostScript in a form.
    ZDL_PDFAError_PostScript,
    /// A graphics state with a transfer function, /TR2 other than /Default, or a halftone with a transfer function.
    ZDL_PDFAError_TransferFunction,
    /// A rendering intent that ISO 32000 does not name.
    ZDL_PDFAError_RenderingIntent,
    /// A font whose program is not embedded.
    ZDL_PDFAError_FontNotEmbedded,
    /// Levels A and U: a font that does not map its codes to Unicode.
    ZDL_PDFAError_FontToUnicode,
    /// Part 1: transparency: a soft mask, a constant opacity below 1, a blend mode other than Normal, a
    /// transparency group, or an image with a soft mask.
    ZDL_PDFAError_Transparency,
    /// An annotation of a type the part forbids.
    ZDL_PDFAError_AnnotationType,
    /// An annotation that does not print, or is hidden.
    ZDL_PDFAError_AnnotationFlags,
    /// Parts 2 and 3: an annotation, other than a popup or a link, without a normal appearance.
    ZDL_PDFAError_AnnotationAppearance,
    /// An action of a type the part forbids, or a named action other than the four page moves.
    ZDL_PDFAError_Action,
    /// Additional actions (/AA) of the catalog, a page, an annotation or a field.
    ZDL_PDFAError_AdditionalActions,
    /// Document JavaScript in the name tree of the catalog.
    ZDL_PDFAError_JavaScript,
    /// The catalog has no XMP metadata stream, or (part 1) the stream is filtered.
    ZDL_PDFAError_Metadata,
    /// The XMP metadata does not identify the document as of the part and level checked.
    ZDL_PDFAError_Identification,
    /// An entry of the document information differs from its counterpart in the XMP metadata.
    ZDL_PDFAError_InfoMismatch,
    /// Level A: the document is not marked as tagged or has no structure tree.
    ZDL_PDFAError_NotTagged,
    /// The interactive form asks viewers to make appearances (/NeedAppearances true).
    ZDL_PDFAError_NeedAppearances,
    /// Parts 2 and 3: the interactive form holds XFA.
    ZDL_PDFAError_XFA,
};

/// Opens the file (with `password` when it is encrypted), converts it to `conform` when `convert` says so, and
/// checks the result. `excep` holds 32-bit error codes, in the machine's byte order, that the check leaves out.
/// At most `max_ref_objs` object numbers are kept for each code (0: all of them); `first_stop` ends the check at
/// the first error.
ZDL_API ZDL_Exception ZDL_PDFAComplianceCreateFromFile(bool convert, ZDL_UString file_path, const char* password,
                                                       ZDL_PDFAConformance conform, ZDL_Bytes excep,
                                                       uint32_t max_ref_objs, bool first_stop,
                                                       ZDL_PDFACompliance* result);
/// The same for a document in memory; the bytes are copied.
ZDL_API ZDL_Exception ZDL_PDFAComplianceCreateFromBuffer(bool convert, ZDL_Bytes buf, const char* password,
                                                         ZDL_PDFAConformance conform, ZDL_Bytes excep,
                                                         uint32_t max_ref_objs, bool first_stop,
                                                         ZDL_PDFACompliance* result);
/// Destroys the compliance check and what it holds.
ZDL_API ZDL_Exception ZDL_PDFAComplianceDestroy(ZDL_PDFACompliance pdfac);
/// How many codes the check found.
ZDL_API ZDL_Exception ZDL_PDFAComplianceGetErrorCount(ZDL_PDFACompliance pdfac, int32_t* result);
/// The code of error `idx`, from 0, in the order of ZDL_PDFAError.
ZDL_API ZDL_Exception ZDL_PDFAComplianceGetError(ZDL_PDFACompliance pdfac, int32_t idx, ZDL_PDFAError* result);
/// How many objects were kept for the code `id`; 0 for a code not found.
ZDL_API ZDL_Exception ZDL_PDFAComplianceGetRefObjCount(ZDL_PDFACompliance pdfac, ZDL_PDFAError id, int32_t* result);
/// The number of object `err_idx`, from 0, kept for the code `id`.
ZDL_API ZDL_Exception ZDL_PDFAComplianceGetRefObj(ZDL_PDFACompliance pdfac, ZDL_PDFAError id, int32_t err_idx,
                                                  int32_t* result);
/// What the code means, in English; an unknown code is an error.
ZDL_API ZDL_Exception ZDL_PDFAComplianceGetPDFAErrorMessage(ZDL_PDFAError id, const char** result);
/// The part and level that the document's XMP metadata claims, checked or not.
ZDL_API ZDL_Exception ZDL_PDFAComplianceGetDeclaredConformance(ZDL_PDFDoc doc, ZDL_PDFAConformance* result);
/// Saves the document that was checked (converted, when it was), unencrypted; `linearized` arranges it for viewing
/// while it downloads.
ZDL_API ZDL_Exception ZDL_PDFAComplianceSaveAsFromFileName(ZDL_PDFACompliance pdfac, ZDL_UString file_path,
                                                           bool linearized);
/// As ZDL_PDFAComplianceSaveAsFromFileName, into memory.
ZDL_API ZDL_Exception ZDL_PDFAComplianceSaveAsFromBuffer(ZDL_PDFACompliance pdfac, bool linearized, ZDL_Bytes* result);
