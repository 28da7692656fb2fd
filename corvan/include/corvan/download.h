// Documents read over HTTP while they download: byte ranges fetched on demand into a cache of small blocks, the
// rest in the background, and notices of the pages whose every object has arrived. See docs/remote.md.
#pragma once

#include "corvan/core.h"

/// A downloader is an input filter over the remote file: ZDL_PDFDocCreateFromFilter opens a document from it.
typedef ZDL_Filter ZDL_Downloader;

/// One request header.
typedef struct ZDL_HttpHeader {
    const char* name;
    const char* value;
} ZDL_HttpHeader;

/// Where a remote document is and how to ask for it; read once, by ZDL_DownloaderCreate. Callers may derive their
/// own state from it. Headers go with every request to the address's host, and to no other host a redirect leads to.
/// `with_credentials`: cookies that the server sets are sent back on the later requests of the download.
typedef struct ZDL_RemoteDocument {
    const char* url;
    const ZDL_HttpHeader* headers;
    size_t header_count;
    bool with_credentials;
} ZDL_RemoteDocument;

/// What a downloader tells, on threads of its own; `user` is the table's last entry. A document's notices stop once
/// ZDL_DownloaderStop has returned.
typedef struct ZDL_DownloaderCallbacks {
    void (*reserved_first)(void);      // never called
    const ZDL_RemoteDocument* source;  // the address
    void (*page_downloaded)(ZDL_PDFDoc doc, uint32_t page_number, void* unused, void* user);
    void (*bookmarks_updated)(ZDL_PDFDoc doc, void* user);  // the whole outline has arrived
    void (*download_error)(ZDL_PDFDoc doc, void* user);     // the server failed for good; see the text notice
    void (*reserved_fifth)(void);                           // never called
    void (*document_complete)(ZDL_PDFDoc doc, void* user);  // every byte has arrived
    void (*text)(void* unused, const char* text, void* user);
    /// The page the viewer shows: the background fetches from it onwards.
    uint32_t (*current_page)(ZDL_PDFDoc doc, void* user);
    void* user;
} ZDL_DownloaderCallbacks;

/// A downloader of the `file_size` bytes at the table's address; nothing is fetched until a document is opened from
/// it. Only http and https addresses; a header with a line break is refused. `reserved` must be empty. The table
/// is copied; the callbacks are called until ZDL_DownloaderStop.
ZDL_API ZDL_Exception ZDL_DownloaderCreate(const ZDL_DownloaderCallbacks* table, uint64_t file_size,
                                           ZDL_UString reserved, ZDL_Downloader* result);
/// Starts the background download of `doc`, which was opened from `downloader`, and the notices of its pages.
/// Call it once the document can be read (after its password, for an encrypted one); a second call does nothing.
ZDL_API ZDL_Exception ZDL_PDFDocDownloaderInitialize(ZDL_PDFDoc doc, ZDL_Downloader downloader);
/// Fetches the pages (1-based) ahead of the background. `visible`: they are what the viewer shows now and replace
/// the pages of the last such call; otherwise they are added to what was asked. `background`: they wait behind the
/// background rather than overtake it. Numbers outside the document are ignored, and a document that is not
/// remote does nothing.
ZDL_API ZDL_Exception ZDL_PDFDocDownloadPages(ZDL_PDFDoc doc, const int32_t* pages, uint32_t count, bool visible,
                                              bool background);
/// Whether the file is linearized and its linearization still holds (its length is the one it names).
ZDL_API ZDL_Exception ZDL_DownloaderIsLinearizationValid(ZDL_Downloader downloader, bool* result);
/// Ends the download at once, also in the middle of a silent transfer: reads that wait for bytes fail, and no
/// notice comes after it returns.
ZDL_API ZDL_Exception ZDL_DownloaderStop(ZDL_Downloader downloader);
/// The bytes of the remote file that have arrived so far; 0 for a document that is not remote.
ZDL_API ZDL_Exception ZDL_PDFDocGetDownloadedByteCount(ZDL_PDFDoc doc, uint64_t* result);
/// The size of the remote file; 0 for a document that is not remote.
ZDL_API ZDL_Exception ZDL_PDFDocGetTotalRemoteByteCount(ZDL_PDFDoc doc, uint64_t* result);
