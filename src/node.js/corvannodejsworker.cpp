// The module's entry: registration with Node.js, and the four exported functions.
#include <node.h>
#include <v8.h>

#include <exception>
#include <memory>
#include <string>

#include "node.js/nodelisteners.h"
#include "node.js/workervarconvert.h"
#include "viewer/pdfworker.h"

namespace zandrel::nodejs {

namespace {

// Lets JavaScript drive the single worker instance through four exported functions. The first
// addEventListener call with acceptable argument types creates the instance, and postMessage then
// converts each value and hands it to HandleMessage, while answers travel back through the
// instance's queues to the installed NodeListener. Bad arguments and C++ exceptions derived from
// std::exception are turned into JavaScript exceptions.
v8::Local<v8::String> Text(v8::Isolate* isolate, const char* text) {
    // ToLocalChecked ends the process if V8 cannot make the string, so this suits short texts
    // only.
    return v8::String::NewFromUtf8(isolate, text).ToLocalChecked();
}

// Only schedules the exception: C++ execution goes on, so callers must return at once.
void ThrowError(v8::Isolate* isolate, const char* text) {
    isolate->ThrowException(v8::Exception::Error(Text(isolate, text)));
}

void ThrowTypeError(v8::Isolate* isolate, const char* text) {
    isolate->ThrowException(v8::Exception::TypeError(Text(isolate, text)));
}

std::string Utf8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
    const v8::String::Utf8Value text(isolate, value);
    // The pointer is null when the conversion failed. Passing the length keeps embedded zero
    // characters.
    return std::string(*text != nullptr ? *text : "", static_cast<size_t>(text.length()));
}

PDFWorkerInstance* Instance() {
    // The cast holds because EnsureInstance stores a PDFWorkerInstance; null stays null.
    return static_cast<PDFWorkerInstance*>(WorkerInstance::Current());
}

/// Makes the single instance on first use. It is never destroyed: its threads run until the process ends.
PDFWorkerInstance* EnsureInstance() {
    if (PDFWorkerInstance* instance = Instance()) return instance;
    auto* instance = new PDFWorkerInstance();
    // Published only after construction succeeded, so if the constructor throws, the next call
    // tries again.
    WorkerInstance::SetCurrent(instance);
    return instance;
}

void AddEventListener(const v8::FunctionCallbackInfo<v8::Value>& args) {
    v8::Isolate* isolate = args.GetIsolate();
    v8::HandleScope scope(isolate);
    if (args.Length() < 2) return ThrowError(isolate, "Wrong number of arguments");
    if (!args[0]->IsString() || !args[1]->IsFunction()) return ThrowTypeError(isolate, "Invalid arguments");
    const std::string event = Utf8(isolate, args[0]);
    PDFWorkerInstance* instance = nullptr;
    try {
        instance = EnsureInstance();
    } catch (const std::exception& error) {
        return ThrowError(isolate, (std::string("The worker could not start: ") + error.what()).c_str());
    }
    if (event != kMessageEvent && event != kUserCallbackEvent) {
        return ThrowTypeError(isolate, "AddEventListener: Unknown event type");
    }
    instance->SetEventListener(event,
                               std::make_shared<NodeListener>(isolate, args[1].As<v8::Function>(), *instance, event));
}

void RemoveEventListener(const v8::FunctionCallbackInfo<v8::Value>& args) {
    v8::Isolate* isolate = args.GetIsolate();
    v8::HandleScope scope(isolate);
    if (args.Length() < 1) return ThrowError(isolate, "Wrong number of arguments");
    if (!args[0]->IsString()) return ThrowTypeError(isolate, "Invalid arguments");
    // Uses Instance rather than EnsureInstance, so that removing a listener never starts a worker.
    if (PDFWorkerInstance* instance = Instance()) instance->RemoveEventListener(Utf8(isolate, args[0]));
}

void PostMessage(const v8::FunctionCallbackInfo<v8::Value>& args) {
    v8::Isolate* isolate = args.GetIsolate();
    v8::HandleScope scope(isolate);
    if (args.Length() < 1) return ThrowError(isolate, "Wrong number of arguments");
    WorkerVar message;
    try {
        // Conversion comes before the instance check, so a value that cannot be converted throws
        // even when no worker exists.
        message = ConvertToWorkerVar(isolate, args[0]);
    } catch (const PendingException&) {
        return;  // the JavaScript exception goes to the caller
    }
    PDFWorkerInstance* instance = Instance();
    // Before any listener there is nowhere to answer: the message is dropped.
    if (instance == nullptr) return;
    // C++ exceptions must not unwind into V8's frames, so they are rethrown as JavaScript errors.
    try {
        instance->HandleMessage(message);
    } catch (const std::exception& error) {
        ThrowError(isolate, (std::string("postMessage: ") + error.what()).c_str());
    }
}

void Shutdown(const v8::FunctionCallbackInfo<v8::Value>&) {
    // The instance stays, so later messages are still handled and their replies queue up.
    if (PDFWorkerInstance* instance = Instance()) instance->RemoveAllEventListeners();
}

void Init(v8::Local<v8::Object> exports, v8::Local<v8::Value> /*module*/, void* /*context*/) {
    NODE_SET_METHOD(exports, "addEventListener", AddEventListener);
    NODE_SET_METHOD(exports, "removeEventListener", RemoveEventListener);
    NODE_SET_METHOD(exports, "postMessage", PostMessage);
    NODE_SET_METHOD(exports, "shutdown", Shutdown);
    // Seals the listener table at environment teardown, while the event loop can still close the
    // async handles.
    node::AddEnvironmentCleanupHook(v8::Isolate::GetCurrent(), NodeListener::OnEnvironmentCleanup, nullptr);
}

}  // namespace

}  // namespace zandrel::nodejs

NODE_MODULE(addon, zandrel::nodejs::Init)
