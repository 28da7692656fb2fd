// What every part of the flat interface shares: errors, strings, lists, geometry and the common handle types.
//
// A function takes its inputs first and its outputs last, and returns null or an error that the caller destroys.
// Outputs are written only on success. An output of type `const char*` is lent until the thread's next call.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ZDL_API extern "C" __attribute__((visibility("default")))
/// Declares ZDL_<Name>, a checked token for an object of the library. It is never an address.
#define ZDL_HANDLE(Name)                              \
    struct ZDL_##Name##Class {                        \
        static constexpr char kHandleClass[] = #Name; \
    };                                                \
    typedef ZDL_##Name##Class* ZDL_##Name
/// Opens an enumeration that can hold any 32-bit value, so that the library can refuse the unknown ones.
#define ZDL_ENUM(Type) enum Type : int32_t
#else
#define ZDL_API __attribute__((visibility("default")))
#define ZDL_HANDLE(Name) typedef struct ZDL_##Name##Class* ZDL_##Name
#define ZDL_ENUM(Type)    \
    typedef int32_t Type; \
    enum Type##Values
#endif

typedef struct ZDL_ExceptionData* ZDL_Exception;
typedef struct ZDL_UStringData* ZDL_UString;
typedef struct ZDL_VectorData* ZDL_Vector;

/// Declares a list. As an input it is lent for the call and `storage` is null; as an output its items live in
/// `storage`, which the caller gives to ZDL_VectorDestroy.
#define ZDL_LIST(Type, Item) \
    typedef struct Type {    \
        Item const* items;   \
        size_t count;        \
        ZDL_Vector storage;  \
    } Type

ZDL_LIST(ZDL_Bytes, uint8_t);
ZDL_LIST(ZDL_DoubleList, double);
ZDL_LIST(ZDL_IntList, int32_t);
ZDL_LIST(ZDL_UIntList, uint32_t);
/// The strings of an output list belong to its storage.
ZDL_LIST(ZDL_UStringList, ZDL_UString);

/// Text of which every byte counts, zero bytes too.
typedef struct ZDL_RawString {
    const char* data;
    size_t size;
} ZDL_RawString;

ZDL_HANDLE(Action);
ZDL_HANDLE(Annot);
ZDL_HANDLE(Bookmark);
ZDL_HANDLE(ColorPt);
ZDL_HANDLE(ColorSpace);
ZDL_HANDLE(Destination);
ZDL_HANDLE(Element);
ZDL_HANDLE(FDFDoc);
ZDL_HANDLE(FileSpec);
ZDL_HANDLE(Filter);
ZDL_HANDLE(FilterReader);
ZDL_HANDLE(FilterWriter);
ZDL_HANDLE(Font);
ZDL_HANDLE(Image);
ZDL_HANDLE(Iterator);
ZDL_HANDLE(Obj);
ZDL_HANDLE(OCGContext);
ZDL_HANDLE(Page);
ZDL_HANDLE(PageSet);
ZDL_HANDLE(PDFDoc);
/// A document seen as a table of objects; the same handle as its PDFDoc.
typedef ZDL_PDFDoc ZDL_SDFDoc;

ZDL_LIST(ZDL_ObjList, ZDL_Obj);
ZDL_LIST(ZDL_PageList, ZDL_Page);

typedef struct ZDL_Point {
    double x, y;
} ZDL_Point;

/// `mp_rect` is the array that the rectangle is attached to, or null.
typedef struct ZDL_Rect {
    double x1, y1, x2, y2;
    ZDL_Obj mp_rect;
} ZDL_Rect;

typedef struct ZDL_QuadPoint {
    double p1x, p1y, p2x, p2y, p3x, p3y, p4x, p4y;
} ZDL_QuadPoint;

/// Maps (x, y) to (a x + c y + h, b x + d y + v).
typedef struct ZDL_Matrix2D {
    double m_a, m_b, m_c, m_d, m_h, m_v;
} ZDL_Matrix2D;

/// A date and time of day. `UT` is the character of ISO 32000 that relates it to Universal Time ('+', '-' or 'Z'),
/// or 0 when the date does not say; `UT_hour` and `UT_minutes` give the offset. `mp_obj` is the string object that
/// the date is attached to, or null.
typedef struct ZDL_Date {
    uint16_t year;
    int8_t month, day, hour, minute, second;
    int8_t UT, UT_hour, UT_minutes;
    ZDL_Obj mp_obj;
} ZDL_Date;

/// A page label: `mp_obj` is its label dictionary, or null when there is none; `m_first_page` and `m_last_page` are
/// the pages it numbers (from 1), both -1 while it numbers none.
typedef struct ZDL_PageLabel {
    ZDL_Obj mp_obj;
    int32_t m_first_page;
    int32_t m_last_page;
} ZDL_PageLabel;

ZDL_ENUM(ZDL_TextEncoding){ZDL_TextEncoding_UTF8 = 5};

/// Options of a comparison: `text` is JSON (or empty for the defaults); `reserved` must be 0.
typedef struct ZDL_DiffOptions {
    const char* text;
    int32_t reserved;
} ZDL_DiffOptions;

/// Makes the error of a failed check in the caller's own code.
ZDL_API ZDL_Exception ZDL_CreateExceptionEx(const char* condition, const char* file, int32_t line, const char* function,
                                            const char* message, uint32_t code);
/// The whole text of an error, which lives as long as the error.
ZDL_API const char* ZDL_GetFullMessage(ZDL_Exception error);
/// Frees an error.
ZDL_API void ZDL_DestroyException(ZDL_Exception error);

/// Makes an empty string, for a function to fill.
ZDL_API ZDL_Exception ZDL_UStringCreate(ZDL_UString* result);
/// Makes a string of `size` bytes.
ZDL_API ZDL_Exception ZDL_UStringCreateFromCharString(const char* text, uint32_t size, ZDL_TextEncoding encoding,
                                                      ZDL_UString* result);
/// Copies at most `capacity` bytes of UTF-8 into `buffer`, if there is one, and gives the full length.
ZDL_API ZDL_Exception ZDL_UStringConvertToUtf8(ZDL_UString text, char* buffer, uint32_t capacity, bool terminate,
                                               uint32_t* length);
/// The length of the string in UTF-16 code units.
ZDL_API ZDL_Exception ZDL_UStringGetLength(ZDL_UString text, uint32_t* result);
/// The string's UTF-16 code units, lent until the string is destroyed.
ZDL_API ZDL_Exception ZDL_UStringCStr(ZDL_UString text, const uint16_t** result);
/// Frees a string.
ZDL_API ZDL_Exception ZDL_UStringDestroy(ZDL_UString text);

/// Frees the storage of an output list.
ZDL_API ZDL_Exception ZDL_VectorDestroy(ZDL_Vector storage);
