#include "core/workerinstance.h"

#include <atomic>

namespace zandrel {

namespace {

// Trivially destructible, so that threads still running while the process exits may read it.
std::atomic<WorkerInstance*> g_instance{nullptr};

/// The reply to the message of `callbackId`, with `value` under `key`: "data" for an answer, "error" for a failure.
template <class Value>
WorkerDictionary Reply(const char* key, const Value& value, const WorkerVar& callbackId) {
    WorkerDictionary reply;
    reply.reserve(3);
    reply.set("isReply", true);
    reply.set("callbackId", callbackId);
    reply.set(key, value);
    return reply;
}

/// A message of its own from the worker: `action`, with `data`.
template <class Data>
WorkerDictionary ActionMessage(const char* action, const Data& data) {
    WorkerDictionary message;
    message.set("action", action);
    message.set("data", data);
    return message;
}

}  // namespace

WorkerInstance* WorkerInstance::Current() noexcept {
    return g_instance.load();
}

void WorkerInstance::SetCurrent(WorkerInstance* instance) noexcept {
    g_instance.store(instance);
}

void WorkerInstance::PostReply(const WorkerVar& result, const WorkerVar& callbackId) {
    PostMessageEvent(Reply("data", result, callbackId));
}

void WorkerInstance::PostErrorReply(const WorkerDictionary& error, const WorkerVar& callbackId) {
    PostMessageEvent(Reply("error", error, callbackId));
}

void WorkerInstance::PostErrorReply(std::string_view type, std::string_view message, const WorkerVar& callbackId) {
    WorkerDictionary error;
    error.set("type", WorkerVar(type));
    error.set("message", WorkerVar(message));
    PostErrorReply(error, callbackId);
}

void WorkerInstance::ConsoleLog(std::string_view text) {
    PostMessageEvent(ActionMessage("console_log", WorkerVar(text)));
}

void WorkerInstance::ConsoleError(std::string_view text) {
    PostMessageEvent(ActionMessage("console_error", WorkerVar(text)));
}

void WorkerInstance::PostTestReply() {
    WorkerDictionary answer;
    answer.set("supportTypedArray", true);
    answer.set("supportTransfers", false);
    PostMessageEvent(ActionMessage("test", answer));
}

// A queue that held messages already has a wake-up on its way, or a delivery running that looks again at its end:
// one wake-up serves the whole batch.
void WorkerInstance::PostMessageEvent(const WorkerDictionary& message) {
    if (m_messageQueue.Enqueue(message)) m_eventListeners.Signal(kMessageEvent);
}

void WorkerInstance::PostUserCallback(const WorkerDictionary& message) {
    WorkerInstance* instance = Current();
    if (instance == nullptr) return;
    if (instance->m_userCallbackQueue.Enqueue(message)) instance->m_eventListeners.Signal(kUserCallbackEvent);
}

MessageQueue* WorkerInstance::OutgoingQueue(std::string_view event) {
    if (event == kMessageEvent) return &m_messageQueue;
    if (event == kUserCallbackEvent) return &m_userCallbackQueue;
    return nullptr;
}

void WorkerInstance::SetEventListener(const std::string& event, std::shared_ptr<Listener> listener) {
    m_eventListeners.Set(event, std::move(listener));
    // Messages posted while no listener was installed stay queued for this one.
    MessageQueue* queue = OutgoingQueue(event);
    if (queue != nullptr && queue->Count() > 0) m_eventListeners.Signal(event);
}

void WorkerInstance::RemoveEventListener(const std::string& event) {
    m_eventListeners.Remove(event);
}

void WorkerInstance::RemoveAllEventListeners() {
    m_eventListeners.RemoveAll();
}

}  // namespace zandrel
