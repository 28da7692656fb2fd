// Conversion between JavaScript values and WorkerVar, on the JavaScript thread, inside a handle scope
// and a context opened by the caller. Strings keep every byte in both directions.
#pragma once

#include <v8.h>

#include "workervar/workervar.h"

namespace zandrel::nodejs {

/// Containers nested deeper than this are refused: a cyclic or very deep value cannot be sent.
inline constexpr int kMaxDepth = 256;

/// Thrown when a JavaScript exception has been raised and waits in the isolate (a getter threw, a value refers to
/// itself or is too deep, an ArrayBuffer is 4 GiB or more).
struct PendingException {};

/// A new WorkerVar of the JavaScript value. Throws PendingException.
WorkerVar ConvertToWorkerVar(v8::Isolate* isolate, v8::Local<v8::Value> value);

/// A JavaScript value of the WorkerVar; empty when an exception was raised (a string or buffer too large for the
/// engine).
v8::MaybeLocal<v8::Value> ConvertToV8(v8::Isolate* isolate, const WorkerVar& value);
/// The argument of a listener, {data: message}; empty as ConvertToV8.
v8::MaybeLocal<v8::Value> ConvertEnvelopeToV8(v8::Isolate* isolate, const WorkerVar& message);

}  // namespace zandrel::nodejs
