// The listeners of the Node.js host: a libuv async handle per listener, holding the JavaScript
// function, and the delivery of queued messages on the JavaScript thread.
#pragma once

#include <node.h>
#include <uv.h>
#include <v8.h>

#include <memory>
#include <string>

#include "core/listenertable.h"
#include "core/workerinstance.h"

namespace zandrel::nodejs {

class NodeListener final : public Listener {
public:
    /// Opens an async handle on the isolate's event loop for the event's delivery.
    NodeListener(v8::Isolate* isolate, v8::Local<v8::Function> function, WorkerInstance& instance,
                 const std::string& event);
    ~NodeListener() override;

    void Wake() override;
    void Close() override;

    /// Delivers the messages that the event's queue holds now, one listener call each (JavaScript thread).
    static void Deliver(WorkerInstance& instance, const std::string& event);

    /// The host environment is being torn down: closes every listener for good and refuses new ones.
    static void OnEnvironmentCleanup(void* unused);

private:
    struct AsyncHandle {
        uv_async_t async;
        WorkerInstance* instance;
        std::string event;
    };

    void Call(const WorkerVar& message);

    v8::Isolate* m_isolate;
    v8::Global<v8::Function> m_function;
    v8::Global<v8::Context> m_context;
    v8::Global<v8::Object> m_resource;
    node::async_context m_asyncContext;
    AsyncHandle* m_handle;
    bool m_closed = false;
};

}  // namespace zandrel::nodejs
