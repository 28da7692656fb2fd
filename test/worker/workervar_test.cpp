// WorkerVar semantics.
#include "workervar/workervar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A missing key is not an error. The lookup gives undefined, which converts to zero or false, so
// readers that need to know whether the key was there have to ask HasKey.
TEST(WorkerVar, MissingKeyReadsAsUndefinedZeroAndFalse) {
    WorkerDictionary dictionary;
    const WorkerVar missing = dictionary.get("nothing");
    EXPECT_TRUE(missing.is_undefined());
    EXPECT_EQ(missing.to_number(), 0.0);
    EXPECT_EQ(missing.to_int(), 0);
    EXPECT_FALSE(missing.to_bool());
}

TEST(WorkerVar, NullReadsLikeUndefined) {
    const WorkerVar null(nullptr);
    EXPECT_TRUE(null.is_null());
    EXPECT_EQ(null.to_number(), 0.0);
    EXPECT_EQ(null.to_int(), 0);
    EXPECT_FALSE(null.to_bool());
}

// The fraction is dropped before the range is checked: 2147483647.9 becomes 2147483647 and fits,
// while 2147483648.0 does not. INT32_MIN stands for whatever does not fit, NaN and infinities
// included, so a caller cannot tell it from a real -2147483648.
TEST(WorkerVar, ToIntTruncatesAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(WorkerVar(2.9).to_int(), 2);
    EXPECT_EQ(WorkerVar(-1.9).to_int(), -1);
    EXPECT_EQ(WorkerVar(2147483647.0).to_int(), 2147483647);
    EXPECT_EQ(WorkerVar(-2147483648.0).to_int(), INT32_MIN);
    EXPECT_EQ(WorkerVar(2147483647.9).to_int(), 2147483647);
    EXPECT_EQ(WorkerVar(2147483648.0).to_int(), INT32_MIN);
    EXPECT_EQ(WorkerVar(-2147483649.0).to_int(), INT32_MIN);
    EXPECT_EQ(WorkerVar(std::nan("")).to_int(), INT32_MIN);
    EXPECT_EQ(WorkerVar(std::numeric_limits<double>::infinity()).to_int(), INT32_MIN);
    EXPECT_EQ(WorkerVar(-std::numeric_limits<double>::infinity()).to_int(), INT32_MIN);
    EXPECT_EQ(WorkerVar(-0.5).to_int(), 0);
}

TEST(WorkerVar, TagsOfNumbers) {
    EXPECT_EQ(WorkerVar(3).type(), kWorkerInt);
    EXPECT_EQ(WorkerVar(3.0).type(), kWorkerDouble);
    // The largest uint32_t is above the range of int, so the value is held as a double, which
    // represents it exactly.
    EXPECT_EQ(WorkerVar(uint32_t{4294967295u}).type(), kWorkerDouble);
    EXPECT_EQ(WorkerVar(uint32_t{4294967295u}).to_number(), 4294967295.0);
    EXPECT_EQ(WorkerVar(uint64_t{1} << 63).to_number(), 9223372036854775808.0);
    EXPECT_TRUE(WorkerVar(3).is_number());
    EXPECT_TRUE(WorkerVar(3.5).is_number());
}

// Apart from undefined and null, conversions do not cross kinds: a bool is no number and a number
// is no bool. The container classes check the kind when they wrap a value, and even null is
// refused there.
TEST(WorkerVar, WrongKindThrows) {
    EXPECT_THROW(WorkerVar("text").to_number(), std::invalid_argument);
    EXPECT_THROW(WorkerVar(1.0).to_string(), std::invalid_argument);
    EXPECT_THROW(WorkerVar(true).to_int(), std::invalid_argument);
    EXPECT_THROW(WorkerVar(1.0).to_bool(), std::invalid_argument);
    EXPECT_THROW(WorkerDictionary{WorkerArray()}, std::invalid_argument);
    EXPECT_THROW(WorkerArray(WorkerVar(nullptr)), std::invalid_argument);
    EXPECT_THROW(WorkerArrayBuffer(WorkerVar("x")), std::invalid_argument);
}

TEST(WorkerArray, GetPastTheEndDoesNotGrow) {
    WorkerArray array;
    array.set(0, 1);
    EXPECT_TRUE(array.get(1).is_undefined());
    EXPECT_EQ(array.size(), 1u);
}

// Setting index 5 in an empty array makes six elements; the skipped ones, 0 to 4, read as
// undefined.
TEST(WorkerArray, SetGrowsWithUndefined) {
    WorkerArray array;
    array.set(5, "five");
    ASSERT_EQ(array.size(), 6u);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_TRUE(array.get(i).is_undefined());
    EXPECT_EQ(array.get(5).to_string(), "five");
}

TEST(WorkerVar, CopiesShareTheirContainer) {
    WorkerDictionary dictionary;
    WorkerDictionary copy = dictionary;
    copy.set("k", 1);
    EXPECT_TRUE(dictionary.HasKey("k"));

    WorkerArray array;
    WorkerVar plain = array;
    // A temporary wrapper around a plain WorkerVar still writes to the shared array, so the change
    // is seen through the first handle: index 2 makes the size 3.
    WorkerArray(plain).set(2, true);
    EXPECT_EQ(array.size(), 3u);
}

TEST(WorkerVar, AssignmentKeepsTheTargetClass) {
    WorkerArray array;
    WorkerDictionary dictionary;
    dictionary.set("a", 1);
    // The cast picks the assignment of the base class. The variable stays a WorkerArray in C++ but
    // now holds a dictionary, so its class does not prove what it contains.
    array = static_cast<const WorkerVar&>(dictionary);
    EXPECT_TRUE(array.is_dictionary());
    EXPECT_EQ(WorkerDictionary(array).get("a").to_int(), 1);
}

// If assignment released the old node before taking hold of the new one, the string could be freed
// while it is still needed.
TEST(WorkerVar, SelfAssignmentKeepsTheNode) {
    WorkerVar text = std::string("abc");
    WorkerVar& same = text;
    text = same;
    EXPECT_EQ(text.to_string(), "abc");
    WorkerVar copy = text;
    // Two different objects with one node: comparing the addresses of the variables would not
    // notice this case.
    copy = text;  // shares the node already
    EXPECT_EQ(copy.to_string(), "abc");
}

// HasKey asks whether the key is stored, whatever its value, and keys are case-sensitive.
TEST(WorkerDictionary, HasKeyWithNullValue) {
    WorkerDictionary dictionary;
    dictionary.set("n", nullptr);
    dictionary.set("u", WorkerVar());
    EXPECT_TRUE(dictionary.HasKey("n"));
    EXPECT_TRUE(dictionary.HasKey("u"));
    EXPECT_FALSE(dictionary.HasKey("N"));
}

TEST(WorkerDictionary, GetKeys) {
    WorkerDictionary dictionary;
    EXPECT_EQ(dictionary.GetKeys().size(), 0u);
    dictionary.set("a", 1);
    dictionary.set("b", 2);
    // Writes to an existing key, so the value is replaced and the number of keys stays at 2.
    dictionary.set("a", 3);
    WorkerArray keys = dictionary.GetKeys();
    ASSERT_EQ(keys.size(), 2u);
    std::vector<std::string> names{keys.get(0).to_string(), keys.get(1).to_string()};
    // Sorted first so that the test does not depend on the order in which GetKeys lists the names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(dictionary.get("a").to_int(), 3);
}

TEST(WorkerVar, StringsFromCharPointerStopAtZeroAndFromStringKeepAll) {
    const char bytes[] = {'a', 'b', '\0', 'c', '\0'};
    // The pointer form stops at index 2, the first zero. The string form below carries its own
    // length and keeps all four bytes.
    EXPECT_EQ(WorkerVar(bytes).to_string().size(), 2u);
    EXPECT_EQ(WorkerVar(std::string(bytes, 4)).to_string(), std::string(bytes, 4));
}

TEST(WorkerArrayBuffer, Sizes) {
    EXPECT_EQ(WorkerArrayBuffer(uint32_t{0}).size(), 0u);
    WorkerArrayBuffer three(uint32_t{3});
    ASSERT_EQ(three.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(three.data()[i], 0);
    const char text[] = "xyz";
    WorkerArrayBuffer copied(text, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copied.data()), 3), "xyz");
}

TEST(WorkerArrayBuffer, FourGiBIsRefusedNotCut) {
    const char byte = 0;
    // Just one byte lies behind the pointer, so the size must be refused before anything is
    // copied. Cut to 32 bits, this length would become 0 and pass for an empty buffer.
    EXPECT_THROW(WorkerArrayBuffer(&byte, size_t{1} << 32), std::length_error);
}

// Numbers keep six significant digits: 100000 is written in full, 1000000 turns to an exponent and
// 1234567 loses its last digit. Inner quotes are not escaped and buffers show a placeholder, so
// the result is text for people, not JSON to be parsed back.
TEST(WorkerVar, Stringify) {
    EXPECT_EQ(WorkerVar().Stringify(), "undefined");
    EXPECT_EQ(WorkerVar(nullptr).Stringify(), "null");
    EXPECT_EQ(WorkerVar(true).Stringify(), "true");
    EXPECT_EQ(WorkerVar(-3).Stringify(), "-3");
    EXPECT_EQ(WorkerVar(0.5).Stringify(), "0.5");
    EXPECT_EQ(WorkerVar(0.1).Stringify(), "0.1");
    EXPECT_EQ(WorkerVar(7.0).Stringify(), "7");
    EXPECT_EQ(WorkerVar(100000.0).Stringify(), "100000");
    EXPECT_EQ(WorkerVar(1000000.0).Stringify(), "1e+06");
    EXPECT_EQ(WorkerVar(1234567.0).Stringify(), "1.23457e+06");
    EXPECT_EQ(WorkerVar(0.00001).Stringify(), "1e-05");
    EXPECT_EQ(WorkerVar(1e21).Stringify(), "1e+21");
    EXPECT_EQ(WorkerVar("say \"hi\"").Stringify(), "\"say \"hi\"\"");
    EXPECT_EQ(WorkerArray().Stringify(), "[]");
    EXPECT_EQ(WorkerDictionary().Stringify(), "{}");
    EXPECT_EQ(WorkerArrayBuffer(uint32_t{9}).Stringify(), "[BUFFER_DATA]");
    WorkerArray array;
    array.set(0, 1);
    array.set(1, "a");
    WorkerDictionary inner;
    inner.set("k", nullptr);
    array.set(2, inner);
    EXPECT_EQ(array.Stringify(), "[1, \"a\", {\"k\": null}]");
}

TEST(WorkerVar, BaseClassHasNoOwnStringify) {
    try {
        WorkerVar(1).ItsOwnStringify();
        // Reached when the call above did not throw.
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Subclass of WorkerWar with type 3 did not implement ItsOwnStringify.");
    }
}

TEST(WorkerVar, CountsAreAtomicAcrossThreads) {
    WorkerDictionary shared;
    shared.set("payload", WorkerArrayBuffer(uint32_t{1024}));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Capturing by value gives each thread its own handle to the same node, so the copies in
        // the loop raise and lower one common count. A lost update could free the node while the
        // main thread still holds it, or keep it forever.
        threads.emplace_back([shared] {
            for (int i = 0; i < 20000; ++i) {
                WorkerVar copy = shared;
                WorkerVar again = copy;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(WorkerArrayBuffer(shared.get("payload")).size(), 1024u);
}

// Dictionaries made on one thread and dropped on another, both ways, as messages and replies go; their freed
// storage is reused, also after the threads that freed it have ended.
TEST(WorkerDictionary, MadeOnOneThreadAndDroppedOnAnother) {
    constexpr int kCount = 20000;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<WorkerDictionary> messages, replies;
    const auto pass = [&](std::deque<WorkerDictionary>& queue, WorkerDictionary value) {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(value));
        // Both queues share one condition variable, so all waiters are woken: waking just one
        // could pick the thread that waits for the other queue, and the message would lie unseen.
        changed.notify_all();
    };
    const auto take = [&](std::deque<WorkerDictionary>& queue) {
        std::unique_lock lock(mutex);
        // The condition is checked again after each wake, since the wake may have been meant for
        // the other queue.
        changed.wait(lock, [&] { return !queue.empty(); });
        WorkerDictionary value = queue.front();
        queue.pop_front();
        return value;
    };
    int wrong = 0;
    std::thread worker([&] {
        for (int i = 0; i < kCount; ++i) {
            const WorkerDictionary message = take(messages);
            if (message.get("n").to_int() != i || message.size() != 2) ++wrong;
            WorkerDictionary reply;
            reply.set("n", i);
            pass(replies, reply);
        }
    });
    std::thread poster([&] {
        for (int i = 0; i < kCount; ++i) {
            WorkerDictionary message;
            message.set("n", i);
            message.set("data", WorkerDictionary());
            // A copy is passed, so the poster's own handle may go before or after the worker's,
            // and either thread can be the one that frees the dictionary.
            pass(messages, message);
        }
    });
    for (int i = 0; i < kCount; ++i) {
        // One worker answers in the order it takes messages, so the replies must arrive numbered
        // 0, 1, 2 and so on.
        if (take(replies).get("n").to_int() != i) ++wrong;
    }
    poster.join();
    worker.join();
    EXPECT_EQ(wrong, 0);
    // Both threads have ended by now. Dictionaries that reuse storage they freed must still start
    // empty, with no keys left from before.
    for (int i = 0; i < 100; ++i) {
        WorkerDictionary fresh;
        EXPECT_EQ(fresh.size(), 0u);
        fresh.set("key", i);
        EXPECT_EQ(fresh.get("key").to_int(), i);
    }
}

}  // namespace

// The argument is the number of holders expected. With one holder the bytes move out and leave the
// buffer with size 0; with a copy alive the call returns nothing and both handles keep their two
// bytes.
TEST(WorkerArrayBuffer, GivesUpItsBytesOnlyWhenNothingElseSharesThem) {
    WorkerArrayBuffer sole(std::vector<uint8_t>{1, 2, 3});
    const OwnedBytes taken = sole.TakeIfHeldBy(1);
    EXPECT_EQ(std::vector<uint8_t>(taken.data(), taken.data() + taken.size()), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(sole.size(), 0u);

    WorkerArrayBuffer shared(std::vector<uint8_t>{4, 5});
    const WorkerVar copy = shared;
    EXPECT_TRUE(shared.TakeIfHeldBy(1).empty()) << "a copy still reads the bytes";
    EXPECT_EQ(WorkerArrayBuffer(copy).size(), 2u);
}

TEST(WorkerArrayBuffer, FreesBytesOfAnotherOwnerOnceWhereverTheyEnd) {
    struct Owner {
        uint8_t bytes[3] = {7, 8, 9};
        int released = 0;
    };
    // Called with the owner pointer that was handed over with the bytes. It counts instead of
    // freeing, so a second release shows up as 2.
    const auto release = [](void* owner) noexcept { ++static_cast<Owner*>(owner)->released; };
    Owner kept, taken;
    {
        // The buffer and its copy both end with this block, yet the release must run once, when
        // the last of them goes.
        const WorkerArrayBuffer buffer(OwnedBytes(kept.bytes, 3, release, &kept));
        const WorkerVar copy = buffer;
        EXPECT_EQ(WorkerArrayBuffer(copy).data()[2], 9);
    }
    EXPECT_EQ(kept.released, 1);
    {
        // Declared outside the inner block so that it outlives the buffer. The buffer's end then
        // releases nothing, and the owner is released when this variable goes.
        OwnedBytes out;
        {
            const WorkerArrayBuffer buffer(OwnedBytes(taken.bytes, 3, release, &taken));
            out = buffer.TakeIfHeldBy(1);
        }
        EXPECT_EQ(taken.released, 0) << "the bytes moved out with their owner";
        // The same address shows that the bytes were handed over and not copied.
        EXPECT_EQ(out.data(), taken.bytes);
    }
    EXPECT_EQ(taken.released, 1);
}
