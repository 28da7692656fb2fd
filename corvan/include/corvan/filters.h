// Filters: chains of byte sources, sinks, encoders and decoders, and the readers and writers that use them.
//
// A filter given under a parameter whose name begins with no_own_ passes to the filter that takes it, and ends
// with it; it is destroyed through the head of its chain alone. Positions, sizes and counts are in bytes.
#pragma once

#include "corvan/core.h"

/// Where a seek's offset counts from.
ZDL_ENUM(ZDL_FilterSeekOrigin){
    ZDL_FilterSeekOrigin_Begin = 0,
    ZDL_FilterSeekOrigin_Current = 1,
    ZDL_FilterSeekOrigin_End = 2,
};

/// An ASCII85 encoder over `no_own_input_filter`, or over nothing yet when it is null. `line_width` characters a
/// line, one line when 0; `buf_sz` bytes are read from the input at a time, 16384 when 0.
ZDL_API ZDL_Exception ZDL_FilterCreateASCII85Encode(ZDL_Filter no_own_input_filter, uint32_t line_width,
                                                    uint32_t buf_sz, ZDL_Filter* result);
/// A Flate encoder over `input_filter`, which it takes over, or over nothing yet when it is null.
/// `compression_level` is zlib's, 0 (stored) to 9 (smallest), or -1 for the library's default level.
ZDL_API ZDL_Exception ZDL_FilterCreateFlateEncode(ZDL_Filter input_filter, int32_t compression_level, uint32_t buf_sz,
                                                  ZDL_Filter* result);
/// An input filter that reads the file at `filename`.
ZDL_API ZDL_Exception ZDL_FilterCreateMappedFileFromUString(ZDL_UString filename, ZDL_Filter* result);
/// An empty memory filter with room for `buf_sz` bytes to begin with: an output filter, or an input one.
ZDL_API ZDL_Exception ZDL_FilterCreateMemoryFilter(uint32_t buf_sz, bool is_input, ZDL_Filter* result);
/// Destroys a filter and the chain beneath it. A filter attached to another is destroyed with that one.
ZDL_API ZDL_Exception ZDL_FilterDestroy(ZDL_Filter auto_dealloc_obj);

/// Puts `no_own_attach_filter` beneath `filter`, which must have none: the input of a codec read, or the output
/// of one written. The codec starts anew.
ZDL_API ZDL_Exception ZDL_FilterAttachFilter(ZDL_Filter filter, ZDL_Filter no_own_attach_filter);
/// Takes the attached filter off and gives it back to the caller; null when there is none.
ZDL_API ZDL_Exception ZDL_FilterReleaseAttachedFilter(ZDL_Filter filter, ZDL_Filter* result);
/// The filter beneath, still the chain's; null when there is none.
ZDL_API ZDL_Exception ZDL_FilterGetAttachedFilter(ZDL_Filter filter, ZDL_Filter* result);
/// The source at the end of the chain (a memory or file filter); null when the chain ends in a codec.
ZDL_API ZDL_Exception ZDL_FilterGetSourceFilter(ZDL_Filter filter, ZDL_Filter* result);
/// An iterator over the bytes that the input filter `filter` gives from where it stands, as ZDL_IteratorItem_Int
/// items from 0 to 255; walking it reads the filter. The filter stays the caller's, and once it is destroyed the
/// iterator refuses work.
ZDL_API ZDL_Exception ZDL_FilterCreateInputIterator(ZDL_Filter filter, ZDL_Iterator* result);

/// "MemoryFilter", "MappedFile", or the PDF name of the codec ("FlateEncode", "ASCII85Decode", ...).
ZDL_API ZDL_Exception ZDL_FilterGetName(ZDL_Filter filter, const char** result);
/// The /Filter name that undoes what the filter makes ("FlateDecode" for "FlateEncode"), or empty.
ZDL_API ZDL_Exception ZDL_FilterGetDecodeName(ZDL_Filter filter, const char** result);
/// The path of a file filter.
ZDL_API ZDL_Exception ZDL_FilterGetFilePath(ZDL_Filter filter, ZDL_UString* result);
/// Whether the filter is read (a source, or a codec that decodes) rather than written.
ZDL_API ZDL_Exception ZDL_FilterIsInputFilter(ZDL_Filter filter, bool* result);
/// Whether the filter can seek: sources can; a codec read over a chain that can.
ZDL_API ZDL_Exception ZDL_FilterCanSeek(ZDL_Filter filter, bool* result);
/// The length of the data: a source's bytes, as far as a stream length allows; a codec read reads its data to
/// know it and goes back; a codec written, the bytes it has taken.
ZDL_API ZDL_Exception ZDL_FilterSize(ZDL_Filter filter, uint64_t* result);
/// The bytes read out of or written into the filter since it was made or its count was set.
ZDL_API ZDL_Exception ZDL_FilterCount(ZDL_Filter filter, uint64_t* result);
/// Sets the count and gives the one before.
ZDL_API ZDL_Exception ZDL_FilterSetCount(ZDL_Filter filter, uint64_t new_count, uint64_t* result);
/// Reads and drops up to `num_bytes` bytes of an input filter, stopping at its end.
ZDL_API ZDL_Exception ZDL_FilterConsume(ZDL_Filter filter, uint64_t num_bytes);
/// An input filter gives no byte past position `bytes`.
ZDL_API ZDL_Exception ZDL_FilterSetStreamLength(ZDL_Filter filter, uint64_t bytes);
/// Moves to a position within the data (its end included); a codec read may decode from the start to get there.
ZDL_API ZDL_Exception ZDL_FilterSeek(ZDL_Filter filter, int64_t offset, ZDL_FilterSeekOrigin origin);
/// The position within the data, in bytes from its start.
ZDL_API ZDL_Exception ZDL_FilterTell(ZDL_Filter filter, int64_t* result);
/// Pushes data on. Written: an encoder gives out all it can while its data stays open. Read: a codec gives back to the
/// filter beneath the bytes it read ahead and has not decoded, so that one stands just after the codec's data.
ZDL_API ZDL_Exception ZDL_FilterFlush(ZDL_Filter filter);
/// Flushes the whole chain; written, every encoder first ends its data, and takes no more bytes after.
ZDL_API ZDL_Exception ZDL_FilterFlushAll(ZDL_Filter filter);
/// Writes the rest of an input filter's data (reading it), or all the bytes of an output memory filter, to the
/// file at `path`, after what it holds when `append`. The file is replaced whole or not at all.
ZDL_API ZDL_Exception ZDL_FilterWriteToFile(ZDL_Filter filter, ZDL_UString path, bool append);

/// The bytes written into a memory filter become its data to read, from the start.
ZDL_API ZDL_Exception ZDL_FilterMemoryFilterSetAsInputFilter(ZDL_Filter filter);
/// Empties a memory filter and makes it an output filter again, its count 0.
ZDL_API ZDL_Exception ZDL_FilterMemoryFilterReset(ZDL_Filter filter);
/// A copy of a memory filter's bytes.
ZDL_API ZDL_Exception ZDL_FilterMemoryFilterGetBuffer(ZDL_Filter filter, ZDL_Bytes* result);
/// The size of a file filter's file.
ZDL_API ZDL_Exception ZDL_FilterMappedFileFileSize(ZDL_Filter filter, uint64_t* result);
/// Whether two file filters' files hold the same bytes.
ZDL_API ZDL_Exception ZDL_FilterMappedFileCompare(ZDL_Filter mf1, ZDL_Filter mf2, bool* result);

/// A reader of `filter`, which stays the caller's: destroying the filter first leaves a reader that refuses work.
ZDL_API ZDL_Exception ZDL_FilterReaderCreate(ZDL_Filter filter, ZDL_FilterReader* result);
/// Destroys the reader; its filter stays.
ZDL_API ZDL_Exception ZDL_FilterReaderDestroy(ZDL_FilterReader auto_dealloc_obj);
/// Reads `filter` from now on; the reader's count starts over.
ZDL_API ZDL_Exception ZDL_FilterReaderAttachFilter(ZDL_FilterReader reader, ZDL_Filter filter);
/// The filter the reader reads, still the caller's.
ZDL_API ZDL_Exception ZDL_FilterReaderGetAttachedFilter(ZDL_FilterReader reader, ZDL_Filter* result);
/// Seeks and tells the filter's position.
ZDL_API ZDL_Exception ZDL_FilterReaderSeek(ZDL_FilterReader reader, int64_t offset, ZDL_FilterSeekOrigin origin);
/// The position of the filter the reader reads.
ZDL_API ZDL_Exception ZDL_FilterReaderTell(ZDL_FilterReader reader, int64_t* result);
/// The bytes read through this reader.
ZDL_API ZDL_Exception ZDL_FilterReaderCount(ZDL_FilterReader reader, uint64_t* result);
/// As ZDL_FilterFlush and ZDL_FilterFlushAll on the filter.
ZDL_API ZDL_Exception ZDL_FilterReaderFlush(ZDL_FilterReader reader);
/// As ZDL_FilterFlushAll on the filter the reader reads.
ZDL_API ZDL_Exception ZDL_FilterReaderFlushAll(ZDL_FilterReader reader);
/// The next byte, or -1 at the end of the data.
ZDL_API ZDL_Exception ZDL_FilterReaderGet(ZDL_FilterReader reader, int32_t* result);
/// The next byte without taking it, or -1 at the end of the data.
ZDL_API ZDL_Exception ZDL_FilterReaderPeek(ZDL_FilterReader reader, int32_t* result);
/// Reads up to `buf_size` bytes (below 4 GiB) into `buf`, fewer only at the end, and gives how many.
ZDL_API ZDL_Exception ZDL_FilterReaderRead(ZDL_FilterReader reader, uint8_t* buf, uint64_t buf_size, uint64_t* result);

/// A writer into `filter`, which stays the caller's.
ZDL_API ZDL_Exception ZDL_FilterWriterCreate(ZDL_Filter filter, ZDL_FilterWriter* result);
/// Destroys the writer; its filter stays.
ZDL_API ZDL_Exception ZDL_FilterWriterDestroy(ZDL_FilterWriter auto_dealloc_obj);
/// Writes into `filter` from now on; the writer's count starts over.
ZDL_API ZDL_Exception ZDL_FilterWriterAttachFilter(ZDL_FilterWriter writer, ZDL_Filter filter);
/// The filter the writer writes into, still the caller's.
ZDL_API ZDL_Exception ZDL_FilterWriterGetAttachedFilter(ZDL_FilterWriter writer, ZDL_Filter* result);
/// Seeks and tells the filter's position; a memory filter written after a seek back is overwritten.
ZDL_API ZDL_Exception ZDL_FilterWriterSeek(ZDL_FilterWriter writer, int64_t offset, ZDL_FilterSeekOrigin origin);
/// The position of the filter the writer writes into.
ZDL_API ZDL_Exception ZDL_FilterWriterTell(ZDL_FilterWriter writer, int64_t* result);
/// The bytes written through this writer.
ZDL_API ZDL_Exception ZDL_FilterWriterCount(ZDL_FilterWriter writer, uint64_t* result);
/// As ZDL_FilterFlush and ZDL_FilterFlushAll on the filter.
ZDL_API ZDL_Exception ZDL_FilterWriterFlush(ZDL_FilterWriter writer);
/// As ZDL_FilterFlushAll on the filter the writer writes into.
ZDL_API ZDL_Exception ZDL_FilterWriterFlushAll(ZDL_FilterWriter writer);
/// Writes the byte `ch`. Numbers are written most significant byte first, as PDF's binary fields are.
ZDL_API ZDL_Exception ZDL_FilterWriterWriteUChar(ZDL_FilterWriter writer, uint8_t ch);
/// Writes the two bytes of `num`, most significant first.
ZDL_API ZDL_Exception ZDL_FilterWriterWriteInt16(ZDL_FilterWriter writer, int16_t num);
/// Writes the two bytes of `num`, most significant first.
ZDL_API ZDL_Exception ZDL_FilterWriterWriteUInt16(ZDL_FilterWriter writer, uint16_t num);
/// Writes the four bytes of `num`, most significant first.
ZDL_API ZDL_Exception ZDL_FilterWriterWriteInt32(ZDL_FilterWriter writer, int32_t num);
/// Writes the four bytes of `num`, most significant first.
ZDL_API ZDL_Exception ZDL_FilterWriterWriteUInt32(ZDL_FilterWriter writer, uint32_t num);
/// Writes the eight bytes of `num`, most significant first.
ZDL_API ZDL_Exception ZDL_FilterWriterWriteInt64(ZDL_FilterWriter writer, int64_t num);
/// Writes the eight bytes of `num`, most significant first.
ZDL_API ZDL_Exception ZDL_FilterWriterWriteUInt64(ZDL_FilterWriter writer, uint64_t num);
/// The bytes of `str` up to its zero byte.
ZDL_API ZDL_Exception ZDL_FilterWriterWriteString(ZDL_FilterWriter writer, const char* str);
/// The bytes of `line` (none when it is null), then `eol`; an `eol` of 0 stands for a line feed.
ZDL_API ZDL_Exception ZDL_FilterWriterWriteLine(ZDL_FilterWriter writer, const char* line, char eol);
/// Writes the rest of what `reader` reads.
ZDL_API ZDL_Exception ZDL_FilterWriterWriteFilter(ZDL_FilterWriter writer, ZDL_FilterReader reader);
/// Writes all the bytes of `buf` (below 4 GiB) and gives how many.
ZDL_API ZDL_Exception ZDL_FilterWriterWriteBuffer(ZDL_FilterWriter writer, ZDL_Bytes buf, uint64_t* result);
