// Message routing and the worker passes of PDFWorkerInstance.
#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

constexpr char kIncorrectInput[] = "IncorrectInput";

}  // namespace

// Checks run from the outside in: the envelope, `action`, `callbackId`, `data`, then the command's
// name. A message that is no dictionary is dropped, as it has no callback to answer. "test" is
// answered before `data` is looked at, so it needs none.
void PDFWorkerInstance::HandleMessage(const WorkerVar& message) {
    if (!message.is_dictionary()) return;
    const WorkerDictionary envelope(message);
    // The pointer is kept beside the value because a missing key and a null one part ways later:
    // for an unknown command, a message with a `callbackId` key gets an error reply, even if it is
    // null, and one without goes to the console.
    const WorkerVar* callbackKey = envelope.find("callbackId");
    const WorkerVar callbackId = callbackKey != nullptr ? *callbackKey : WorkerVar();
    const WorkerVar action = envelope.get("action");
    if (!action.is_string()) {
        PostErrorReply(kIncorrectInput, "HandleMessage: Argument \"action\" must be a string", callbackId);
        return;
    }
    if (!callbackId.is_number() && !callbackId.is_nullish()) {
        PostErrorReply(kIncorrectInput, "HandleMessage: Argument \"callbackId\" must be a number", callbackId);
        return;
    }
    // The bytes stay valid while `action` holds the string.
    const std::string_view name = action.string_view();
    if (name == "test") {
        PostTestReply();
        return;
    }
    const WorkerVar data = envelope.get("data");
    if (!data.is_dictionary()) {
        PostErrorReply(kIncorrectInput, "HandleMessage: data is missing or with invalid type", callbackId);
        return;
    }
    const std::optional<CommandMode> mode = FindCommandMode(name);
    if (!mode) {
        const std::string text = std::string("Unknown Command: ").append(name);
        if (callbackKey != nullptr) {
            PostErrorReply("MissingCommand", text, callbackId);
        } else {
            ConsoleError(text);
        }
        return;
    }
    switch (*mode) {
        // Immediate commands run here, on the caller's thread, before HandleMessage returns. The
        // other modes are only queued, and a worker pass runs them later.
        case CommandMode::Immediate:
            try {
                const auto found = m_immediateCommands.find(name);
                if (found == m_immediateCommands.end()) throw std::logic_error("No immediate command named so");
                found->second(*this, WorkerDictionary(data), callbackId);
            } catch (...) {
                PostCurrentException(callbackId);
            }
            break;
        case CommandMode::Library:
            m_libraryQueue.Enqueue(message);
            break;
        case CommandMode::DocumentDelete:
            m_documentQueue.EnqueueDelete(MessageDocKey(message), name, message);
            break;
        case CommandMode::DocumentRead:
        case CommandMode::DocumentWrite:
            m_documentQueue.Enqueue(message);
            break;
    }
}

// One pass handles one message. m_workerMutex is held from taking the message until its document
// lock is won, so passes lock documents in the order they took their messages: with SaveDoc and
// then LoadText on one document, LoadText cannot be taken before SaveDoc has its lock.
void PDFWorkerInstance::ProcessDocumentCommand(uint32_t workerIndex) {
    std::unique_lock workerLock(m_workerMutex);
    const WorkerVar message = m_documentQueue.TakeNext(workerIndex);
    // Declared outside the try so that the handler can answer with it; it stays undefined if the
    // envelope cannot be read.
    WorkerVar callbackId;
    try {
        const WorkerDictionary envelope(message);
        callbackId = envelope.get("callbackId");
        const std::string action = envelope.get("action").to_string();
        const WorkerDictionary data(envelope.get("data"));
        std::shared_ptr<PDFDoc> doc;
        if (data.HasKey("docId")) doc = GetDocReference(data.get("docId"));
        const ZDL_PDFDoc handle = doc ? doc->GetHandle() : nullptr;
        // A command that is not ready is parked with its whole message, and no reply is sent from
        // here.
        if (!IsCommandReady(handle, action, data)) {
            ParkUntilReady(handle, action, data, message);
        } else {
            const CommandMode mode = m_commandModes.at(action);
            std::optional<DocLockGuard> guard;
            // Deletes and commands without a document run with no guard. Otherwise the mode picks
            // the lock: write for SaveDoc, read for LoadText.
            if (doc && handle != nullptr && mode != CommandMode::DocumentDelete) {
                guard.emplace(doc, mode == CommandMode::DocumentWrite);
            }
            // Let go only now, so that a long command does not keep other passes from taking
            // messages.
            workerLock.unlock();
            m_documentCommands.at(action)(*this, data, callbackId, doc, workerIndex);
            if (guard) {
                // The command has replied: a failed release is told, not answered a second time.
                try {
                    guard->Unlock();
                } catch (const std::exception& error) {
                    ConsoleError(std::string("Releasing the document lock failed: ") + error.what());
                }
            }
        }
    } catch (...) {
        // If the command threw, the guard has already released its lock during unwinding, before
        // this reply is posted.
        PostCurrentException(callbackId);
    }
    // Reached whether the command ran, was parked or threw.
    m_documentQueue.EndPass(workerIndex);
    // The mutex is still held if the command was never started. Unlocking a std::unique_lock that
    // owns nothing would throw, hence the test.
    if (workerLock.owns_lock()) workerLock.unlock();
}

void PDFWorkerInstance::ProcessLibraryCommand(uint32_t workerIndex) {
    // All that waits is taken at once: one hold of the queue's mutex for a batch rather than two for each message,
    // which the posting JavaScript thread had to wait for. Each runs, and is let go, in arrival order.
    std::deque<WorkerVar> batch = m_libraryQueue.TakeBatch(workerIndex);
    // The try sits inside the loop so that one failing message does not stop the rest, and
    // `callbackId` starts fresh each round so that an error is not answered under the previous
    // message's id.
    for (; !batch.empty(); batch.pop_front()) {
        WorkerVar callbackId;
        try {
            const WorkerDictionary envelope(batch.front());
            callbackId = envelope.get("callbackId");
            RunLibraryCommand(envelope, callbackId);
        } catch (...) {
            PostCurrentException(callbackId);
        }
    }
    m_libraryQueue.EndPass(workerIndex);
}

// A missing or unregistered action ends quietly, without a reply. What the command throws travels
// up to ProcessLibraryCommand, which answers it.
void PDFWorkerInstance::RunLibraryCommand(const WorkerDictionary& message, const WorkerVar& callbackId) {
    const WorkerVar* action = message.find("action");
    if (action == nullptr) return;
    const auto found = m_libraryCommands.find(action->string_view());
    if (found == m_libraryCommands.end()) return;
    found->second(*this, WorkerDictionary(message.get("data")), callbackId);
}

}  // namespace zandrel
