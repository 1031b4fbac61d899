// The queue of host calls the editor owes: order kept, and a full queue keeps
// every gesture's frame while a new value replaces one still waiting.
#include <gtest/gtest.h>

#include <vector>

#include "core/host_notices.h"

namespace {

TEST(HostNoticeQueueTest, KeepsOrderAndWhenFullKeepsTheFramesAndTheNewestValue) {
  HostNoticeQueue queue;
  queue.Push({HostNoticeKind::BeginEdit, 3, 0.0});
  for (int i = 1; i < HostNoticeQueue::kCapacity; ++i) queue.Push({HostNoticeKind::Automate, 3, i / 1000.0});
  // Full: a newer value for 3 replaces the last one waiting; another parameter's value has nowhere to go.
  queue.Push({HostNoticeKind::Automate, 3, 0.9});
  queue.Push({HostNoticeKind::Automate, 4, 0.5});
  HostNotice out[HostNoticeQueue::kCapacity];
  ASSERT_EQ(queue.TakeAll(out), HostNoticeQueue::kCapacity);
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(out[0].kind, HostNoticeKind::BeginEdit);
  EXPECT_EQ(out[1].value, 0.001);
  EXPECT_EQ(out[HostNoticeQueue::kCapacity - 1].value, 0.9);
  EXPECT_EQ(out[HostNoticeQueue::kCapacity - 1].paramIndex, 3);
}

TEST(OpenEditsTest, BeginsOnceAndOwesAnEndOnlyWhenBegun) {
  OpenEdits edits;
  EXPECT_FALSE(edits.Close(1)) << "never opened";
  EXPECT_TRUE(edits.Open(1));
  EXPECT_FALSE(edits.Open(1)) << "already open";
  EXPECT_FALSE(edits.Close(1)) << "nothing begun, nothing owed";
  EXPECT_TRUE(edits.Open(1));
  EXPECT_TRUE(edits.MarkBegun(1));
  EXPECT_FALSE(edits.MarkBegun(1)) << "begun once";
  EXPECT_TRUE(edits.Close(1));
  EXPECT_FALSE(edits.Contains(1));
  for (int i = 0; i < OpenEdits::kCapacity; ++i) EXPECT_TRUE(edits.Open(i));
  EXPECT_FALSE(edits.Open(99)) << "full: that edit's changes are framed one by one";
}

}  // namespace
