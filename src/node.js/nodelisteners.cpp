#include "node.js/nodelisteners.h"

#include <atomic>
#include <cstdint>
#include <deque>

#include "node.js/workervarconvert.h"

namespace zandrel::nodejs {

namespace {

std::atomic<bool> g_environmentClosing{false};

}  // namespace

NodeListener::NodeListener(v8::Isolate* isolate, v8::Local<v8::Function> function, WorkerInstance& instance,
                           const std::string& event)
    : m_isolate(isolate),
      m_function(isolate, function),
      m_context(isolate, isolate->GetCurrentContext()),
      m_handle(new AsyncHandle{{}, &instance, event}) {
    const v8::Local<v8::Object> resource = v8::Object::New(isolate);
    m_resource.Reset(isolate, resource);
    m_asyncContext = node::EmitAsyncInit(isolate, resource, "CorvanWorkerListener");
    m_handle->async.data = m_handle;
    uv_async_init(node::GetCurrentEventLoop(isolate), &m_handle->async, [](uv_async_t* async) {
        auto* handle = static_cast<AsyncHandle*>(async->data);
        Deliver(*handle->instance, handle->event);
    });
}

NodeListener::~NodeListener() {
    // Listeners are closed before the last reference goes; this only covers a listener never installed.
    if (!m_closed) Close();
}

void NodeListener::Wake() {
    uv_async_send(&m_handle->async);
}

void NodeListener::Close() {
    if (m_closed) return;
    m_closed = true;
    if (!g_environmentClosing) node::EmitAsyncDestroy(m_isolate, m_asyncContext);
    m_function.Reset();
    m_context.Reset();
    m_resource.Reset();
    uv_close(reinterpret_cast<uv_handle_t*>(&m_handle->async),
             [](uv_handle_t* handle) { delete static_cast<AsyncHandle*>(handle->data); });
    m_handle = nullptr;
}

void NodeListener::Deliver(WorkerInstance& instance, const std::string& event) {
    MessageQueue* queue = instance.OutgoingQueue(event);
    if (queue == nullptr) return;
    // Only what waits now, taken at once: messages that the listeners post meanwhile go in the next run, so that a
    // listener that always posts cannot hold the event loop.
    std::deque<WorkerVar> batch = queue->TakeAll();
    auto next = batch.begin();
    // What is not delivered (the listener went, the isolate is ending) waits, in its order, for a later listener.
    struct Undelivered {
        MessageQueue& queue;
        std::deque<WorkerVar>& batch;
        std::deque<WorkerVar>::iterator& next;
        ~Undelivered() { queue.PutBack(next, batch.end()); }
    } undelivered{*queue, batch, next};
    std::shared_ptr<Listener> found;
    uint64_t version = 0;
    while (next != batch.end()) {
        // Looked up again when the table changed: a listener may replace or remove itself, or shut down.
        if (!found || instance.m_eventListeners.Version() != version) {
            version = instance.m_eventListeners.Version();
            found = instance.m_eventListeners.Find(event);
            if (!found) return;
        }
        auto* listener = static_cast<NodeListener*>(found.get());
        if (listener->m_isolate->IsExecutionTerminating()) return;
        const WorkerVar message = std::move(*next++);
        listener->Call(message);
    }
    if (queue->Count() > 0) instance.m_eventListeners.Signal(event);
}

void NodeListener::Call(const WorkerVar& message) {
    v8::Isolate* isolate = m_isolate;
    v8::HandleScope handleScope(isolate);
    const v8::Local<v8::Context> context = m_context.Get(isolate);
    v8::Context::Scope contextScope(context);
    v8::Local<v8::Value> argument;
    {
        v8::TryCatch tryCatch(isolate);
        if (!ConvertEnvelopeToV8(isolate, message).ToLocal(&argument)) {
            // Too large for the engine: a reply still gets an answer, as an error.
            const v8::String::Utf8Value text(isolate, tryCatch.Exception());
            tryCatch.Reset();
            const WorkerDictionary original(message);
            if (!original.HasKey("isReply")) return;
            WorkerDictionary error;
            error.set("type", "InvalidPDF");
            error.set("message", std::string(*text != nullptr ? *text : "The reply cannot be made in JavaScript"));
            WorkerDictionary reply;
            reply.set("isReply", true);
            reply.set("callbackId", original.get("callbackId"));
            reply.set("error", error);
            if (!ConvertEnvelopeToV8(isolate, reply).ToLocal(&argument)) return;
        }
    }
    const v8::Local<v8::Function> function = m_function.Get(isolate);
    // Inside a callback scope, so that the promise jobs and next-tick callbacks of the listener run as soon as it
    // returns; an exception it throws goes to the host's uncaught-exception handling.
    node::CallbackScope callbackScope(isolate, m_resource.Get(isolate), m_asyncContext);
    // Its result is not used; an exception it threw has been reported by the callback scope.
    function->Call(context, v8::Null(isolate), 1, &argument).IsEmpty();
}

void NodeListener::OnEnvironmentCleanup(void*) {
    g_environmentClosing = true;
    WorkerInstance* instance = WorkerInstance::Current();
    if (instance != nullptr) instance->m_eventListeners.Seal();
}

}  // namespace zandrel::nodejs
