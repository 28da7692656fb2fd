// The flat interface of documents.
#include "corvan/objects.h"
#include "corvan/pdfdoc.h"
#include "engine/byte_source.hpp"
#include "engine/file_state.hpp"
#include "filters/filter.hpp"
#include "objects/dict_entries.hpp"
#include "open_document/document.hpp"
#include "open_document/save_options.hpp"
#include "page/page.hpp"
#include "runtime/custom_handlers.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

using corvan::Document;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::PdfFile;

ZDL_Exception ZDL_PDFDocCreate(ZDL_PDFDoc* result) {
    return Guard([&] { Out(result, "result") = Document::Open(PdfFile::Empty()); });
}

ZDL_Exception ZDL_PDFDocCreateFromBuffer(ZDL_Bytes buf, ZDL_PDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A null pointer is accepted together with a count of 0, which goes on as an empty buffer;
        // null with any other count would be read through, so it is refused.
        if (buf.items == nullptr && buf.count != 0) throw corvan::Error("The buffer is null");
        out = Document::Open(PdfFile::FromBuffer(buf.items, buf.count));
    });
}

ZDL_Exception ZDL_PDFDocCreateFromFilePath(const char* filepath, ZDL_PDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Document::Open(PdfFile::FromPath(corvan::CStringOf(filepath, "filepath")));
    });
}

ZDL_Exception ZDL_PDFDocCreateFromUFilePath(ZDL_UString filepath, ZDL_PDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Differs from ZDL_PDFDocCreateFromFilePath just in how the path arrives: as a string
        // handle here, as a C string there.
        out = Document::Open(PdfFile::FromPath(corvan::TextOf(filepath, "filepath")));
    });
}

ZDL_Exception ZDL_PDFDocCreateFromFilter(ZDL_Filter no_own_stream, ZDL_PDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto source = Resolve(no_own_stream);
        // A filter that belongs to another one is refused, since reading it here would move the
        // position under its owner.
        if (source->HasOwner()) throw corvan::Error("The filter is attached to another one");
        // A remote file is read where it lies, while it downloads; the document keeps its downloader.
        if (auto remote = std::dynamic_pointer_cast<corvan::engine::ByteSource>(source)) {
            out = Document::Open(PdfFile::FromSource(std::move(remote)));
            // On this path the handle stays registered and is given to the new document, which
            // goes on reading from the source. The path below reads everything at once and gives
            // the handle up.
            corvan::SetOwner(no_own_stream, out);
            return;
        }
        // Reading begins at the filter's current position, not at its start, so that position is
        // kept in case the bytes cannot be opened.
        const uint64_t start = source->Tell();
        const auto bytes = source->ReadRest();
        try {
            out = Document::Open(PdfFile::FromBuffer(bytes.data(), bytes.size()));
        } catch (...) {
            // After a failed opening the filter goes back to where it was, if it can seek, and the
            // caller keeps the handle, since Unregister below is not reached. The same error is
            // then thrown on.
            if (source->CanSeek()) source->SeekTo(start);
            throw;
        }
        // The filter was the document's to read; it has nothing more to give.
        corvan::Unregister(no_own_stream);
    });
}

ZDL_Exception ZDL_PDFDocCreateShallowCopy(ZDL_PDFDoc source, ZDL_PDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The copy is opened as a document of its own, with its own handle, and has to be
        // destroyed apart from the source.
        out = Document::Open(corvan::engine::CopyOf(Resolve(source)->File()));
    });
}

ZDL_Exception ZDL_PDFDocDestroy(ZDL_PDFDoc doc) {
    return Guard([&] { corvan::Unregister(doc); });
}

ZDL_Exception ZDL_PDFDocInitSecurityHandler(ZDL_PDFDoc doc, void* custom_data, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The parameter is there for the interface; null is the one value accepted.
        if (custom_data != nullptr) throw corvan::Error("No custom security data is known");
        auto& file = Resolve(doc)->File();
        // A password already given, through the document's handler or at opening, keeps the document open; the
        // empty password has been tried by asking.
        out = !file.NeedsPassword();
        // A document of the custom security handler opens with the number it was made with, once that is known.
        for (const uint32_t id : corvan::custom_handlers::Known()) {
            // Once the document is open the remaining numbers are skipped, so a later one cannot
            // turn the answer back to false. With two known numbers, the second is tried just when
            // the first has failed.
            if (!out) out = file.AuthenticateText(corvan::custom_handlers::PasswordOf(id));
        }
    });
}

ZDL_Exception ZDL_PDFDocInitStdSecurityHandlerUString(ZDL_PDFDoc doc, ZDL_UString password, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The password is taken as text, in contrast to the buffer variant below, which passes its
        // bytes on unchanged.
        out = Resolve(doc)->File().AuthenticateText(corvan::TextOf(password, "password"));
    });
}

ZDL_Exception ZDL_PDFDocInitStdSecurityHandlerBuffer(ZDL_PDFDoc doc, ZDL_Bytes password_buf, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Null with a count of 0 stands for the empty password.
        if (password_buf.items == nullptr && password_buf.count != 0) throw corvan::Error("The password is null");
        // Bytes are the password as the file's revision hashes it, a zero byte included.
        const std::string password(reinterpret_cast<const char*>(password_buf.items), password_buf.count);
        // Authenticate takes the raw bytes, where AuthenticateText would take them as text. The
        // explicit length above is what keeps bytes after a zero.
        out = Resolve(doc)->File().Authenticate(password);
    });
}

ZDL_Exception ZDL_PDFDocIsEncrypted(ZDL_PDFDoc doc, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(doc)->File().IsEncrypted(); });
}

ZDL_Exception ZDL_PDFDocIsModified(ZDL_PDFDoc doc, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(doc)->File().IsModified(); });
}

ZDL_Exception ZDL_PDFDocHasRepairedXRef(ZDL_PDFDoc doc, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(doc)->File().WasRepaired(); });
}

ZDL_Exception ZDL_PDFDocIsLinearized(ZDL_PDFDoc doc, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(doc)->File().WasLinearized(); });
}

ZDL_Exception ZDL_PDFDocGetSDFDoc(ZDL_PDFDoc doc, ZDL_SDFDoc* sdfdoc) {
    // The document's own handle is given out and nothing new is registered here, so there is no
    // second object to destroy.
    return Guard([&] { Out(sdfdoc, "sdfdoc") = Resolve(doc)->Handle(); });
}

ZDL_Exception ZDL_PDFDocGetTriggerAction(ZDL_PDFDoc doc, ZDL_PDFDocEventType trigger, ZDL_Obj* obj) {
    return Guard([&] {
        auto& out = Out(obj, "obj");
        // The event's number is the index into this table, so the order must follow
        // ZDL_PDFDocEventType: 0 gives /WC, 2 gives /DS, and 5 is already out of range.
        static constexpr const char* kKeys[] = {"WC", "WS", "DS", "WP", "DP"};
        if (trigger < 0 || size_t(trigger) >= std::size(kKeys))
            throw corvan::Error("Unknown document trigger event " + std::to_string(trigger));
        const auto document = Resolve(doc);
        // Object number 0 gives the trailer, the dictionary in which /Root leads to the catalog.
        const ZDL_Obj catalog = corvan::ObjNode::ChildOf(Resolve(corvan::ObjNode::HandleOf(*document, 0)), {"Root"});
        // MakeDict::No looks the dictionary up without making it, so asking for an action does not
        // change the document. A missing catalog, /AA or event entry each gives null, not an
        // error.
        const ZDL_Obj actions = catalog ? corvan::DictUnder(Resolve(catalog), "AA", corvan::MakeDict::No) : nullptr;
        out = actions ? corvan::ObjNode::ChildOf(Resolve(actions), {kKeys[trigger]}) : nullptr;
    });
}

ZDL_Exception ZDL_PDFDocGetPageCount(ZDL_PDFDoc doc, int32_t* result) {
    return Guard([&] { Out(result, "result") = Resolve(doc)->File().PageCount(); });
}

ZDL_Exception ZDL_PDFDocGetPage(ZDL_PDFDoc doc, uint32_t page_number, ZDL_Page* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        const int count = document->File().PageCount();
        // Pages count from 1. In a document of 10 pages, 0 and 11 give a null page, not an error.
        // A negative number from the caller arrives as a very large unsigned one and fails the
        // upper test.
        out = page_number >= 1 && page_number <= uint32_t(count) ? corvan::Page::HandleOf(*document, page_number)
                                                                 : nullptr;
    });
}

ZDL_Exception ZDL_PDFDocLock(ZDL_PDFDoc doc) {
    // The first Lock gives the document's lock object and the second takes it. Each successful
    // call is paired with ZDL_PDFDocUnlock; a read lock has its own release, ZDL_PDFDocUnlockRead.
    return Guard([&] { Resolve(doc)->Lock().Lock(); });
}

ZDL_Exception ZDL_PDFDocUnlock(ZDL_PDFDoc doc) {
    return Guard([&] { Resolve(doc)->Lock().Unlock(); });
}

ZDL_Exception ZDL_PDFDocLockRead(ZDL_PDFDoc doc) {
    return Guard([&] { Resolve(doc)->Lock().LockRead(); });
}

ZDL_Exception ZDL_PDFDocUnlockRead(ZDL_PDFDoc doc) {
    return Guard([&] { Resolve(doc)->Lock().UnlockRead(); });
}

ZDL_Exception ZDL_PDFDocTryLock(ZDL_PDFDoc doc, bool* result) {
    return Guard([&] {
        // The result pointer is checked in a statement of its own. In a single assignment the
        // right side would run first, and the lock could be taken with nowhere to report it.
        auto& out = Out(result, "result");
        out = Resolve(doc)->Lock().TryLock();
    });
}

ZDL_Exception ZDL_PDFDocTryLockRead(ZDL_PDFDoc doc, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(doc)->Lock().TryLockRead();
    });
}

ZDL_Exception ZDL_PDFDocTimedLock(ZDL_PDFDoc doc, int32_t milliseconds, bool* result) {
    return Guard([&] {
        // Checked before the wait for the same reason as in ZDL_PDFDocTryLock: the caller must
        // learn whether it now holds the lock.
        auto& out = Out(result, "result");
        out = Resolve(doc)->Lock().TimedLock(std::chrono::milliseconds(milliseconds));
    });
}

ZDL_Exception ZDL_PDFDocTimedLockRead(ZDL_PDFDoc doc, int32_t milliseconds, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(doc)->Lock().TimedLockRead(std::chrono::milliseconds(milliseconds));
    });
}

ZDL_Exception ZDL_PDFDocSave(ZDL_PDFDoc doc, const char* path, uint32_t flags) {
    return Guard([&] {
        const std::string target = corvan::CStringOf(path, "path");
        const auto options = corvan::WriteOptionsOf(flags);
        // Path and flags have been read by now, so a wrong argument fails before any bytes are
        // produced. Save hands the finished bytes to the callback, which replaces the target as a
        // whole, so a failed write does not leave half a file there.
        Resolve(doc)->File().Save(options,
                                  [&](const std::string& bytes) { corvan::WriteFileAtomically(target, bytes); });
    });
}

ZDL_Exception ZDL_PDFDocSaveMemoryBuffer(ZDL_PDFDoc doc, uint32_t flags, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Uses Write, which returns the bytes, where ZDL_PDFDocSave uses Save with a callback that
        // stores them.
        corvan::FillBytes(out, Resolve(doc)->File().Write(corvan::WriteOptionsOf(flags)));
    });
}

ZDL_Exception ZDL_PDFDocSaveStream(ZDL_PDFDoc doc, ZDL_Filter stream, uint32_t flags) {
    // Has no Guard of its own, because the function it calls already returns a ZDL_Exception. The
    // document handle is passed where an SDF document is expected.
    return ZDL_SDFDocSaveStream(doc, stream, flags, nullptr);
}
