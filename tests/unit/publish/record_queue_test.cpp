#include "publish/record_queue.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

TEST(RecordQueue, BatchesLeaveOnlyWhenAcknowledged) {
    RecordQueue queue(100);
    for (const char* record : {R"({"n":1})", R"({"n":2})", R"({"n":3})"}) {
        queue.Push(record);
    }
    const RecordQueue::Batch first = queue.TakeBatch(2, 1000);
    EXPECT_EQ(first.payload, R"([{"n":1},{"n":2}])");
    EXPECT_EQ(first.records, 2U);
    EXPECT_EQ(queue.size(), 3U) << "on the wire, not yet taken";
    EXPECT_EQ(queue.TakeBatch(10, 1000).payload, R"([{"n":3}])");
    EXPECT_EQ(queue.TakeBatch(10, 1000).records, 0U);
    queue.Acknowledge(2);
    EXPECT_EQ(queue.size(), 1U);
    EXPECT_EQ(queue.handedOut(), 1U);
}

TEST(RecordQueue, RecordsNotSentWaitAgainInOrder) {
    RecordQueue queue(100);
    for (const char* record : {"1", "2", "3"}) {
        queue.Push(record);
    }
    queue.TakeBatch(1, 1000);
    queue.TakeBatch(2, 1000);
    queue.GiveBack(2);
    EXPECT_EQ(queue.TakeBatch(10, 1000).payload, "[2,3]");
}

TEST(RecordQueue, BatchKeepsToItsSizeButTakesAtLeastOneRecord) {
    RecordQueue queue(100);
    for (const char* record : {"1111", "2222", "3333", "44444444444444444444"}) {
        queue.Push(record);
    }
    EXPECT_EQ(queue.TakeBatch(10, 11).payload, "[1111,2222]");
    EXPECT_EQ(queue.TakeBatch(10, 11).payload, "[3333]");
    EXPECT_EQ(queue.TakeBatch(10, 11).payload, "[44444444444444444444]");
}

// Beyond its capacity the queue drops the oldest record that waits; what is on the wire stays
// for its acknowledgement.
TEST(RecordQueue, FullQueueDropsTheOldestWaitingAndCountsIt) {
    RecordQueue queue(3);
    for (const char* record : {"1", "2", "3"}) {
        queue.Push(record);
    }
    queue.TakeBatch(1, 1000);
    queue.Push("4");
    queue.Push("5");
    EXPECT_EQ(queue.dropped(), 2U);
    EXPECT_EQ(queue.size(), 3U);
    queue.Acknowledge(1);
    EXPECT_EQ(queue.TakeBatch(10, 1000).payload, "[4,5]");
    queue.Push("6");
    queue.Push("7");
    EXPECT_EQ(queue.dropped(), 3U);
    queue.Push("8");
    EXPECT_EQ(queue.dropped(), 4U);
    queue.Acknowledge(2);
    EXPECT_EQ(queue.TakeBatch(10, 1000).payload, "[8]");
    queue.Push("9");
    queue.Push("10");
    queue.TakeBatch(10, 1000);
    queue.Push("11");
    EXPECT_EQ(queue.dropped(), 5U) << "all on the wire: the new record finds no room";
    EXPECT_EQ(queue.size(), 3U);
}

} // namespace
} // namespace flow
