// Queue behaviour and outgoing messages.
#include "core/messagequeue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "core/workerinstance.h"

namespace {

using namespace std::chrono_literals;
using zandrel::MessageQueue;

// Gives the tests an instance whose outgoing messages can be read back. Incoming messages are
// ignored, since the tests call the queue and the posting methods themselves.
class TestInstance : public zandrel::WorkerInstance {
public:
    void HandleMessage(const WorkerVar&) override {}

    /// The outgoing messages so far, oldest first.
    std::vector<WorkerDictionary> Drain() {
        // Popping empties the outgoing queue, so a second call returns just what was posted in
        // between.
        std::vector<WorkerDictionary> messages;
        while (auto message = m_messageQueue.PopFront()) messages.emplace_back(*message);
        return messages;
    }
};

// Builds a request as the queue expects it. An undefined callbackId leaves the key out, while null
// is stored as null, so tests can tell the two cases apart; "data" is present even without a
// docId.
WorkerDictionary Message(const char* action, const WorkerVar& callbackId, const char* docId = nullptr) {
    WorkerDictionary data;
    if (docId != nullptr) data.set("docId", docId);
    WorkerDictionary message;
    message.set("action", action);
    message.set("data", data);
    if (!callbackId.is_undefined()) message.set("callbackId", callbackId);
    return message;
}

class IncomingQueue : public ::testing::Test {
protected:
    // One flag per worker index, shared with the queue. The arrays are declared before the queue
    // so that they exist when it is constructed and outlive it.
    std::atomic<bool> cancel[zandrel::kWorkerCount] = {};
    std::atomic<bool> busy[zandrel::kWorkerCount] = {};
    MessageQueue queue{cancel, busy};
    TestInstance instance;
};

TEST_F(IncomingQueue, TakeNextBlocksWithBusyClearedUntilAnEnqueue) {
    busy[0] = true;
    auto taken = std::async(std::launch::async, [&] { return queue.TakeNext(0); });
    // The timeout shows that the call is blocked. It also gives the other thread time to reach its
    // wait, where busy is cleared, before the flag is read.
    EXPECT_EQ(taken.wait_for(50ms), std::future_status::timeout);
    EXPECT_FALSE(busy[0]);
    // A cancel left over from earlier work must not hit the next message: TakeNext has to clear
    // this flag when it hands the message out.
    cancel[0] = true;
    queue.Enqueue(Message("A", 1.0));
    const WorkerVar message = taken.get();
    EXPECT_EQ(WorkerDictionary(message).get("action").to_string(), "A");
    // The worker counts as busy from the return of TakeNext until EndPass.
    EXPECT_TRUE(busy[0]);
    EXPECT_FALSE(cancel[0]);
    queue.EndPass(0);
    EXPECT_FALSE(busy[0]);
}

TEST_F(IncomingQueue, OneEnqueueWakesOneOfTwoWorkers) {
    std::atomic<int> woken{0};
    std::thread first([&] {
        queue.TakeNext(0);
        ++woken;
    });
    std::thread second([&] {
        queue.TakeNext(1);
        ++woken;
    });
    // Both threads should be waiting before the first message comes, or the count of wakes would
    // prove little.
    std::this_thread::sleep_for(30ms);
    queue.Enqueue(Message("A", 1.0));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(woken.load(), 1);
    // The second message is also what lets the remaining thread finish; without it one of the
    // joins would never return.
    queue.Enqueue(Message("B", 2.0));
    first.join();
    second.join();
    EXPECT_EQ(woken.load(), 2);
}

TEST_F(IncomingQueue, MessagesAreTakenInOrder) {
    for (double id = 1; id <= 3; ++id) queue.Enqueue(Message("A", id));
    for (double id = 1; id <= 3; ++id) {
        EXPECT_EQ(WorkerDictionary(queue.TakeNext(0)).get("callbackId").to_number(), id);
        queue.EndPass(0);
    }
}

TEST_F(IncomingQueue, CancelByCallbackIdSetsTheRunningWorkersFlag) {
    queue.Enqueue(Message("GetCanvas", 7.0, "a"));
    // Once taken, the message belongs to worker 1 and is no longer waiting, so a cancel can reach
    // it just through that worker's flag.
    queue.TakeNext(1);
    queue.CancelByCallbackId(7);
    EXPECT_TRUE(cancel[1]);
    EXPECT_FALSE(cancel[0]);
}

TEST_F(IncomingQueue, CancelByCallbackIdDropsAWaitingMessageWithoutReply) {
    queue.Enqueue(Message("A", 1.0));
    queue.Enqueue(Message("B", 2.0));
    queue.CancelByCallbackId(1);
    EXPECT_EQ(queue.Count(), 1u);
    EXPECT_EQ(WorkerDictionary(queue.TakeNext(0)).get("action").to_string(), "B");
    EXPECT_TRUE(instance.Drain().empty());
}

TEST_F(IncomingQueue, CancelByCallbackIdOfNothingDoesNothing) {
    queue.Enqueue(Message("A", 1.0));
    queue.CancelByCallbackId(99);
    EXPECT_EQ(queue.Count(), 1u);
    EXPECT_FALSE(cancel[0] || cancel[1]);
}

// A missing or null callbackId reads as the number 0, so id 0 matches B and C but not A with its
// 5. After two calls one of the three messages is left.
TEST_F(IncomingQueue, CancelByCallbackIdZeroMatchesMissingAndNull) {
    queue.Enqueue(Message("A", 5.0));
    queue.Enqueue(Message("B", WorkerVar()));
    queue.Enqueue(Message("C", WorkerVar(nullptr)));
    queue.CancelByCallbackId(0);
    queue.CancelByCallbackId(0);
    EXPECT_EQ(queue.Count(), 1u);
}

TEST_F(IncomingQueue, CancelByCallbackIdReachesTheDeferredList) {
    // Park puts the message in the deferred list instead of the waiting one, so the test looks at
    // that list through Inspect.
    queue.Park(Message("GetCanvas", 4.0, "a"));
    queue.CancelByCallbackId(4);
    const size_t deferred = queue.Inspect([](const MessageQueue::State& state) { return state.deferred.size(); });
    EXPECT_EQ(deferred, 0u);
}

// Documents are matched by the value of the docId: "a", "A" and "0a" are all 10, and "b" is 11.
// Waiting messages are answered first and deferred ones after them, so 5 comes last although it
// was parked before the message without an id was queued.
TEST_F(IncomingQueue, PurgeAnswersWaitingMessagesInOrderAndKeepsOthers) {
    queue.Enqueue(Message("GetCanvas", 1.0, "a"));
    queue.Enqueue(Message("GetCanvas", 2.0, "b"));
    queue.Enqueue(Message("GetCanvas", 3.0, "A"));  // the same document in capitals
    queue.Enqueue(Message("DeleteDocument", 4.0, "0a"));
    queue.Park(Message("GetCanvas", 5.0, "a"));
    queue.Enqueue(Message("GetCanvas", WorkerVar(), "a"));
    queue.PurgeDocument(0xa, instance);
    const auto replies = instance.Drain();
    ASSERT_EQ(replies.size(), 5u);
    const std::vector<WorkerVar> expected{1.0, 3.0, 4.0, WorkerVar(), 5.0};
    for (size_t i = 0; i < replies.size(); ++i) {
        EXPECT_TRUE(replies[i].get("isReply").to_bool());
        const WorkerVar id = replies[i].get("callbackId");
        // The type is compared first because an undefined id would also read as the number 0, and
        // a reply to a request without an id must keep it undefined.
        EXPECT_EQ(id.type(), expected[i].type());
        if (id.is_number()) {
            EXPECT_EQ(id.to_number(), expected[i].to_number());
        }
        const WorkerDictionary error(replies[i].get("error"));
        EXPECT_EQ(error.get("type").to_string(), "Cancelled");
        EXPECT_EQ(error.get("message").to_string(), "Operation was cancelled due to document deletion.");
    }
    EXPECT_EQ(queue.Count(), 1u);
    EXPECT_EQ(WorkerDictionary(queue.TakeNext(0)).get("callbackId").to_number(), 2.0);
}

// Worker 0 runs the deletion and purges while worker 1 still works on document 10. The purge sets
// worker 1's cancel flag and then blocks until that worker calls EndPass. It neither cancels nor
// waits for the worker that runs the deletion.
TEST_F(IncomingQueue, PurgeWaitsForTheOtherWorkerOnTheDocument) {
    queue.Enqueue(Message("GetCanvas", 1.0, "a"));
    queue.TakeNext(1);
    queue.Enqueue(Message("DeleteDocument", 2.0, "a"));
    queue.TakeNext(0);
    auto purged = std::async(std::launch::async, [&] { queue.PurgeDocument(0xa, instance); });
    EXPECT_EQ(purged.wait_for(50ms), std::future_status::timeout);
    EXPECT_TRUE(cancel[1]);
    EXPECT_FALSE(cancel[0]);
    queue.EndPass(1);
    EXPECT_EQ(purged.wait_for(2s), std::future_status::ready);
}

// Two deletions of one document may run at once. If each waited for the other, neither would reach
// EndPass, so a running deletion does not count as work on the document and is not cancelled.
TEST_F(IncomingQueue, PurgeDoesNotWaitForAnotherDelete) {
    queue.Enqueue(Message("DeleteDocument", 1.0, "a"));
    queue.TakeNext(1);
    queue.Enqueue(Message("DeleteDocument", 2.0, "a"));
    queue.TakeNext(0);
    queue.PurgeDocument(0xa, instance);
    EXPECT_TRUE(queue.IsDocumentIdle(0xa));
    EXPECT_FALSE(cancel[1]);
}

TEST_F(IncomingQueue, EnqueueDeleteCancelsBusyWorkersOfTheDocument) {
    queue.Enqueue(Message("GetCanvas", 1.0, "B"));
    queue.Enqueue(Message("GetCanvas", 2.0, "c"));
    queue.TakeNext(0);
    queue.TakeNext(1);
    // The flags are set as the deletion is queued, before a worker takes it, so running work on
    // the document can stop early. Worker 0 has "B", which equals 0xb; worker 1 has document 0xc
    // and goes on.
    queue.EnqueueDelete(0xb, "DeleteDocument", Message("DeleteDocument", 3.0, "b"));
    EXPECT_TRUE(cancel[0]);
    EXPECT_FALSE(cancel[1]);
    EXPECT_FALSE(queue.IsDocumentIdle(0xb));
    // This is 13, a document that no message names; 0xc itself is still in use by worker 1.
    EXPECT_TRUE(queue.IsDocumentIdle(0xc + 1));
}

// The first cause of a cancel is the one that counts. Worker 0 is stopped by the deletion of its
// document; worker 1 was already withdrawn by callbackId, and the later deletion does not change
// that.
TEST_F(IncomingQueue, ACancelTellsWhetherADeletionCausedIt) {
    queue.Enqueue(Message("GetCanvas", 1.0, "a"));
    queue.Enqueue(Message("GetCanvas", 2.0, "b"));
    queue.TakeNext(0);
    queue.TakeNext(1);
    queue.CancelByCallbackId(2);
    queue.EnqueueDelete(0xa, "DeleteDocument", Message("DeleteDocument", 3.0, "a"));
    // Withdrawn by its asker before the deletion of its document came: still withdrawn.
    queue.EnqueueDelete(0xb, "DeleteDocument", Message("DeleteDocument", 4.0, "b"));
    // Both flags look alike, so the cause has to be kept apart from them.
    EXPECT_TRUE(cancel[0] && cancel[1]);
    EXPECT_TRUE(queue.CancelledByDeletion(0));
    EXPECT_FALSE(queue.CancelledByDeletion(1));
    queue.EndPass(0);
    // Takes one of the deletions queued above, so the call does not block. A new message must
    // start without the cause recorded for the last one.
    queue.TakeNext(0);
    EXPECT_FALSE(queue.CancelledByDeletion(0));
}

TEST(MessageHasDocId, NeedsAStringDocId) {
    EXPECT_FALSE(zandrel::MessageHasDocId(1, Message("A", 1.0)));
    WorkerDictionary message = Message("A", 1.0);
    // The temporary shares its contents with the dictionary inside the message, so this changes
    // the message itself. A numeric docId gives no match and does not throw.
    WorkerDictionary(message.get("data")).set("docId", 1);
    EXPECT_FALSE(zandrel::MessageHasDocId(1, message));
    EXPECT_TRUE(zandrel::MessageHasDocId(1, Message("A", 1.0, "01")));
    EXPECT_FALSE(zandrel::MessageHasDocId(1, Message("A", 1.0, "0x1")));
}

TEST(OutgoingMessages, ShapesAndOrder) {
    TestInstance instance;
    // The data comes first and the callbackId second. An undefined id is still written as a key,
    // which is why HasKey and is_undefined are both true for it below.
    instance.PostReply(WorkerVar(), WorkerVar());
    instance.PostReply(42, WorkerVar(nullptr));
    instance.PostErrorReply("InvalidPDF", "broken", 17.0);
    instance.ConsoleLog("log");
    instance.ConsoleError("error");
    instance.PostTestReply();
    const auto messages = instance.Drain();
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_TRUE(messages[0].HasKey("callbackId"));
    EXPECT_TRUE(messages[0].get("callbackId").is_undefined());
    EXPECT_TRUE(messages[0].get("data").is_undefined());
    EXPECT_TRUE(messages[1].get("callbackId").is_null());
    EXPECT_EQ(messages[1].get("data").to_int(), 42);
    EXPECT_EQ(messages[2].get("callbackId").to_number(), 17.0);
    EXPECT_EQ(WorkerDictionary(messages[2].get("error")).get("message").to_string(), "broken");
    EXPECT_EQ(messages[3].get("action").to_string(), "console_log");
    EXPECT_EQ(messages[4].get("action").to_string(), "console_error");
    EXPECT_EQ(messages[5].get("action").to_string(), "test");
    // The test answer is posted as an action, not as a reply, so it carries neither of the reply
    // keys.
    EXPECT_FALSE(messages[5].HasKey("isReply"));
    EXPECT_FALSE(messages[5].HasKey("callbackId"));
    const WorkerDictionary answer(messages[5].get("data"));
    EXPECT_TRUE(answer.get("supportTypedArray").to_bool());
    EXPECT_FALSE(answer.get("supportTransfers").to_bool());
}

// Four threads post 1000 messages each with no listener set. Draining after the joins must find
// all 4000, so no push may be lost when they overlap.
TEST(OutgoingMessages, PostingWithoutListenersIsSafeFromManyThreads) {
    TestInstance instance;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) instance.PostReply(i, WorkerVar());
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(instance.Drain().size(), 4000u);
}

// Counts the calls it gets. Plain integers are enough because the test posts and changes listeners
// on a single thread.
class CountingListener : public zandrel::Listener {
public:
    void Wake() override { ++wakes; }
    void Close() override { ++closes; }
    int wakes = 0;
    int closes = 0;
};

TEST(ListenerTable, ReplacingClosesTheOldOneAndQueuedMessagesWakeTheNew) {
    TestInstance instance;
    auto first = std::make_shared<CountingListener>();
    instance.SetEventListener("message", first);
    // This message is never popped. It is still queued when the second listener is set, and that
    // is what wakes the new one at once.
    instance.PostReply(1, WorkerVar());
    EXPECT_EQ(first->wakes, 1);
    auto second = std::make_shared<CountingListener>();
    instance.SetEventListener("message", second);
    EXPECT_EQ(first->closes, 1);
    EXPECT_EQ(second->wakes, 1);  // a message waits
    instance.RemoveEventListener("message");
    EXPECT_EQ(second->closes, 1);
    // With the listener removed, the message is queued but wakes nobody, so the count stays at 1.
    instance.PostReply(2, WorkerVar());
    EXPECT_EQ(second->wakes, 1);
    // After Seal a listener is no longer stored: it is closed straight away, and Find returns
    // nothing for its name.
    instance.m_eventListeners.Seal();
    auto late = std::make_shared<CountingListener>();
    instance.SetEventListener("message", late);
    EXPECT_EQ(late->closes, 1);
    EXPECT_FALSE(instance.m_eventListeners.Find("message"));
}

}  // namespace
