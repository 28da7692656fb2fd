// WorkerInstance: the outgoing half of the worker: the two outgoing queues, the
// listener table, and the messages every command posts. Every posting operation may be called from any thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/listenertable.h"
#include "core/messagequeue.h"
#include "workervar/workervar.h"

namespace zandrel {

inline constexpr char kMessageEvent[] = "message";
inline constexpr char kUserCallbackEvent[] = "userCallback";

class WorkerInstance {
public:
    WorkerInstance() = default;
    WorkerInstance(const WorkerInstance&) = delete;
    WorkerInstance& operator=(const WorkerInstance&) = delete;
    virtual ~WorkerInstance() { RemoveAllEventListeners(); }

    /// Routes one incoming message; JavaScript thread only.
    virtual void HandleMessage(const WorkerVar& message) = 0;

    /// {isReply: true, callbackId, data: result}.
    void PostReply(const WorkerVar& result, const WorkerVar& callbackId);
    /// {isReply: true, callbackId, error}.
    void PostErrorReply(const WorkerDictionary& error, const WorkerVar& callbackId);
    /// {isReply: true, callbackId, error: {type, message}}.
    void PostErrorReply(std::string_view type, std::string_view message, const WorkerVar& callbackId);
    /// {action: "console_log", data: text}.
    void ConsoleLog(std::string_view text);
    /// {action: "console_error", data: text}.
    void ConsoleError(std::string_view text);
    /// {action: "test", data: {supportTypedArray: true, supportTransfers: false}}.
    void PostTestReply();

    /// Queues the message for the "message" listener and wakes it.
    void PostMessageEvent(const WorkerDictionary& message);
    /// Queues the message for the "userCallback" listener of the single instance and wakes it; does nothing while
    /// there is no instance.
    static void PostUserCallback(const WorkerDictionary& message);

    /// The single instance of the process, or null before it is made. Set once, never cleared.
    static WorkerInstance* Current() noexcept;
    static void SetCurrent(WorkerInstance* instance) noexcept;

    /// Installs a listener for "message" or "userCallback" (JavaScript thread), and wakes it when messages wait.
    void SetEventListener(const std::string& event, std::shared_ptr<Listener> listener);
    /// Closes the event's listener, if any (JavaScript thread).
    void RemoveEventListener(const std::string& event);
    /// Closes every listener (JavaScript thread).
    void RemoveAllEventListeners();
    /// The outgoing queue of "message" or "userCallback", or null for another name.
    MessageQueue* OutgoingQueue(std::string_view event);

    MessageQueue m_messageQueue;
    MessageQueue m_userCallbackQueue;
    ListenerTable m_eventListeners;
};

}  // namespace zandrel
