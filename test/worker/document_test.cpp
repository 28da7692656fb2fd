// Open documents, GetPDFDoc and DeleteDocument, through PDFWorkerInstance::HandleMessage and the real library,
// without Node.js: deletions at once, in capitals, or while another thread still uses the document.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "core/handles.h"
#include "corvan/pdfdoc.h"
#include "viewer/pdfworker.h"

namespace {

using namespace std::chrono_literals;
using zandrel::CommandMode;
using zandrel::PDFDoc;
using zandrel::PDFWorkerInstance;

/// Gates that hold commands: a test opens them in the order it needs.
std::atomic<bool> g_gates[2];

/// A document command that runs until the gate that its data's "gate" names opens, and tells whether its worker
/// was asked to stop meanwhile.
void Hold(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
          const std::shared_ptr<PDFDoc>&, uint32_t index) {
    while (!g_gates[data.get("gate").to_int()]) std::this_thread::sleep_for(1ms);
    worker.PostReply(worker.m_cancelFlags[index] ? "cancelled" : "released", callbackId);
}

/// A document command that answers at once.
void Echo(PDFWorkerInstance& worker, const WorkerDictionary&, const WorkerVar& callbackId,
          const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    worker.PostReply(doc ? WorkerVar(doc->id()) : WorkerVar(), callbackId);
}

/// The single instance of this test program: its threads are never stopped.
class Worker {
public:
    static Worker& Get() {
        static Worker* worker = new Worker();
        return *worker;
    }

    /// Posts a message with a fresh callbackId and gives the callbackId.
    double Post(const char* action, WorkerDictionary data = WorkerDictionary()) {
        const double callbackId = ++m_lastId;
        WorkerDictionary message;
        message.set("action", action);
        message.set("data", data);
        message.set("callbackId", callbackId);
        instance->HandleMessage(message);
        return callbackId;
    }

    /// The reply to that callbackId, waiting for it.
    WorkerDictionary Reply(double callbackId) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            while (auto message = instance->m_messageQueue.PopFront()) {
                const WorkerDictionary reply(*message);
                if (reply.get("isReply").is_bool()) m_replies[reply.get("callbackId").to_number()] = reply;
            }
            const auto found = m_replies.find(callbackId);
            if (found != m_replies.end()) return found->second;
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no reply");
            std::this_thread::sleep_for(1ms);
        }
    }

    bool HasReply(double callbackId) {
        while (auto message = instance->m_messageQueue.PopFront()) {
            const WorkerDictionary reply(*message);
            if (reply.get("isReply").is_bool()) m_replies[reply.get("callbackId").to_number()] = reply;
        }
        return m_replies.count(callbackId) != 0;
    }

    std::string ErrorOf(double callbackId) {
        const WorkerDictionary reply = Reply(callbackId);
        if (!reply.HasKey("error")) return "no error";
        return WorkerDictionary(reply.get("error")).get("message").to_string();
    }

    /// A new open document. The caller must let go of it before deleting it: a holder delays the deletion.
    std::shared_ptr<PDFDoc> NewDocument() {
        ZDL_PDFDoc handle = nullptr;
        EXPECT_EQ(ZDL_PDFDocCreate(&handle), nullptr);
        return instance->AddDocument(handle);
    }

    /// The docId and the library handle of a new open document.
    std::pair<std::string, ZDL_PDFDoc> NewDocumentId() {
        const auto doc = NewDocument();
        return {doc->id(), doc->GetHandle()};
    }

    static WorkerDictionary DocData(const std::string& docId) {
        WorkerDictionary data;
        data.set("docId", docId);
        return data;
    }

    PDFWorkerInstance* instance;

private:
    Worker() : instance(new PDFWorkerInstance()) {
        instance->RegisterDocumentCommand("Hold", CommandMode::DocumentRead, Hold);
        instance->RegisterDocumentCommand("Echo", CommandMode::DocumentWrite, Echo);
    }

    double m_lastId = 0;
    std::map<double, WorkerDictionary> m_replies;
};

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool LibraryDocumentAlive(ZDL_PDFDoc handle) {
    int32_t count = 0;
    ZDL_Exception error = ZDL_PDFDocGetPageCount(handle, &count);
    if (error == nullptr) return true;
    ZDL_DestroyException(error);
    return false;
}

TEST(Documents, GetPDFDocGivesTheLibraryHandleAndCapitalsResolve) {
    Worker& worker = Worker::Get();
    const auto [id, handle] = worker.NewDocumentId();
    for (const std::string& docId : {id, Upper(id), "000" + id}) {
        const WorkerDictionary reply = worker.Reply(worker.Post("GetPDFDoc", Worker::DocData(docId)));
        ASSERT_TRUE(reply.get("data").is_string()) << worker.ErrorOf(reply.get("callbackId").to_number());
        EXPECT_EQ(reply.get("data").to_string(), zandrel::ToHexString(reinterpret_cast<uintptr_t>(handle)));
        EXPECT_NE(reply.get("data").to_string(), id);
    }
    const double echoed = worker.Post("Echo", Worker::DocData(Upper(id)));
    EXPECT_EQ(worker.Reply(echoed).get("data").to_string(), id);
    const WorkerDictionary deleted = worker.Reply(worker.Post("DeleteDocument", Worker::DocData(id)));
    EXPECT_EQ(WorkerDictionary(deleted.get("data")).size(), 0u);
}

TEST(Documents, DocIdsAreNeverReused) {
    Worker& worker = Worker::Get();
    const std::string firstId = worker.NewDocumentId().first;
    worker.Reply(worker.Post("DeleteDocument", Worker::DocData(firstId)));
    const auto [secondId, secondHandle] = worker.NewDocumentId();
    EXPECT_NE(secondId, firstId);
    EXPECT_GT(zandrel::ParseDocId(secondId), zandrel::ParseDocId(firstId));
    EXPECT_EQ(worker.ErrorOf(worker.Post("Echo", Worker::DocData(firstId))).find("Document id could not be found") !=
                  std::string::npos,
              true);
    worker.Reply(worker.Post("DeleteDocument", Worker::DocData(secondId)));
}

TEST(Documents, AfterDeletionTheDocIdAndTheLibraryDocumentAreGone) {
    Worker& worker = Worker::Get();
    auto doc = worker.NewDocument();
    const std::string docId = doc->id();
    const ZDL_PDFDoc handle = doc->GetHandle();
    doc.reset();
    EXPECT_TRUE(LibraryDocumentAlive(handle));
    const WorkerDictionary reply = worker.Reply(worker.Post("DeleteDocument", Worker::DocData(docId)));
    EXPECT_FALSE(reply.HasKey("error"));
    // Gone before the reply was posted.
    EXPECT_FALSE(LibraryDocumentAlive(handle));
    EXPECT_NE(worker.ErrorOf(worker.Post("GetPDFDoc", Worker::DocData(docId))).find("Document id could not be found"),
              std::string::npos);
    EXPECT_NE(
        worker.ErrorOf(worker.Post("DeleteDocument", Worker::DocData(docId))).find("Document id could not be found"),
        std::string::npos);
}

TEST(Documents, TwoDeletionsAtOnceOneSucceeds) {
    Worker& worker = Worker::Get();
    for (int round = 0; round < 50; ++round) {
        const std::string docId = worker.NewDocumentId().first;
        const double a = worker.Post("DeleteDocument", Worker::DocData(docId));
        const double b = worker.Post("DeleteDocument", Worker::DocData(Upper(docId)));
        const double c = worker.Post("Echo", Worker::DocData(docId));
        const int succeeded = !worker.Reply(a).HasKey("error") + !worker.Reply(b).HasKey("error");
        EXPECT_EQ(succeeded, 1);
        EXPECT_TRUE(worker.Reply(c).HasKey("error") || worker.Reply(c).get("data").to_string() == docId);
    }
    EXPECT_EQ(worker.instance->DocumentCount(), 0u);
}

TEST(Documents, OneLibraryDocumentOpenedTwiceLivesUntilBothAreDeleted) {
    Worker& worker = Worker::Get();
    ZDL_PDFDoc handle = nullptr;
    ASSERT_EQ(ZDL_PDFDocCreate(&handle), nullptr);
    const std::string first = worker.instance->AddDocument(handle)->id();
    const std::string second = worker.instance->AddDocument(handle)->id();
    EXPECT_NE(first, second);
    worker.Reply(worker.Post("DeleteDocument", Worker::DocData(first)));
    EXPECT_TRUE(LibraryDocumentAlive(handle));
    EXPECT_EQ(worker.Reply(worker.Post("Echo", Worker::DocData(second))).get("data").to_string(), second);
    worker.Reply(worker.Post("DeleteDocument", Worker::DocData(second)));
    EXPECT_FALSE(LibraryDocumentAlive(handle));
}

TEST(Documents, DeletionWaitsForAHolderAndEveryoneGetsAnAnswer) {
    Worker& worker = Worker::Get();
    auto doc = worker.NewDocument();
    const std::string docId = doc->id();
    const ZDL_PDFDoc handle = doc->GetHandle();
    // As a command that found the document before the deletion would.
    const double deleted = worker.Post("DeleteDocument", Worker::DocData(docId));
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(worker.HasReply(deleted));
    EXPECT_TRUE(LibraryDocumentAlive(handle));
    doc.reset();
    EXPECT_FALSE(worker.Reply(deleted).HasKey("error"));
    EXPECT_FALSE(LibraryDocumentAlive(handle));
}

TEST(Documents, DeletionCancelsTheRunningCommandAndAnswersTheWaitingOnes) {
    Worker& worker = Worker::Get();
    g_gates[0] = g_gates[1] = false;
    const std::string docId = worker.NewDocumentId().first;
    const std::string otherId = worker.NewDocumentId().first;
    const auto held = [](const std::string& id, int gate) {
        WorkerDictionary data = Worker::DocData(id);
        data.set("gate", gate);
        return data;
    };
    const double holdDoc = worker.Post("Hold", held(docId, 0));
    const double holdOther = worker.Post("Hold", held(otherId, 1));
    while (!worker.instance->m_busyFlags[0] || !worker.instance->m_busyFlags[1]) std::this_thread::sleep_for(1ms);
    // Both workers are held, so all of these wait in the queue.
    const double deleted = worker.Post("DeleteDocument", Worker::DocData(docId));
    double waiting[3];
    for (double& id : waiting) id = worker.Post("Echo", Worker::DocData(Upper(docId)));
    const double otherEcho = worker.Post("Echo", Worker::DocData(otherId));
    // The running command of the document was told to stop when the deletion arrived; its worker then takes the
    // deletion, while the other worker is still held.
    g_gates[0] = true;
    EXPECT_EQ(worker.Reply(holdDoc).get("data").to_string(), "cancelled");
    for (const double id : waiting) {
        EXPECT_EQ(worker.ErrorOf(id), "Operation was cancelled due to document deletion.");
        EXPECT_EQ(WorkerDictionary(worker.Reply(id).get("error")).get("type").to_string(), "Cancelled");
    }
    EXPECT_FALSE(worker.Reply(deleted).HasKey("error"));
    g_gates[1] = true;
    EXPECT_EQ(worker.Reply(holdOther).get("data").to_string(), "released");
    EXPECT_EQ(worker.Reply(otherEcho).get("data").to_string(), otherId);
    worker.Reply(worker.Post("DeleteDocument", Worker::DocData(otherId)));
}

TEST(Documents, AFailingCommandIsAnsweredAndReleasesItsLock) {
    Worker& worker = Worker::Get();
    worker.instance->RegisterDocumentCommand(
        "Fail", CommandMode::DocumentWrite,
        [](PDFWorkerInstance&, const WorkerDictionary&, const WorkerVar&, const std::shared_ptr<PDFDoc>&, uint32_t) {
            throw std::runtime_error("failed on purpose");
        });
    const std::string docId = worker.NewDocumentId().first;
    EXPECT_EQ(worker.ErrorOf(worker.Post("Fail", Worker::DocData(docId))), "failed on purpose");
    // The write lock was released: another write command runs.
    EXPECT_EQ(worker.Reply(worker.Post("Echo", Worker::DocData(docId))).get("data").to_string(), docId);
    worker.Reply(worker.Post("DeleteDocument", Worker::DocData(docId)));
}

TEST(Registration, ALaterRegistrationReplacesAndModesNeedTheirTable) {
    Worker& worker = Worker::Get();
    worker.instance->RegisterLibraryCommand(
        "Twice", [](PDFWorkerInstance& w, const WorkerDictionary&, const WorkerVar& id) { w.PostReply(1, id); });
    worker.instance->RegisterLibraryCommand(
        "Twice", [](PDFWorkerInstance& w, const WorkerDictionary&, const WorkerVar& id) { w.PostReply(2, id); });
    EXPECT_EQ(worker.Reply(worker.Post("Twice")).get("data").to_int(), 2);
    EXPECT_EQ(worker.instance->FindCommandMode("Twice"), CommandMode::Library);
    EXPECT_THROW(worker.instance->RegisterDocumentCommand("Bad", CommandMode::Library, Echo), std::logic_error);
    EXPECT_NE(worker.instance->FindDocumentCommand("DeleteDocument"), nullptr);
    EXPECT_EQ(worker.instance->FindCommandMode("deletedocument"), std::nullopt);
}

}  // namespace
