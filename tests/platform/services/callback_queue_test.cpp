/*
 * Checks how posted callbacks are delivered: in posting order, one round per Deliver call, with a
 * throwing handler logged and not passed on to the caller.
 */
#include "platform/services/callback_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/base/log.h"

namespace vtr {
namespace {

TEST(CallbackQueue, DeliversInOrderAndKeepsWhatDeliveryPostsForTheNextFrame) {
    CallbackQueue queue;
    std::vector<int> order;
    queue.Post([&] { order.push_back(1); });
    queue.Post([&] {
        order.push_back(2);
        // Posted while a delivery is running, so it waits for the next Deliver. Otherwise a
        // handler that keeps posting could hold one frame forever.
        queue.Post([&] { order.push_back(3); });  // a result that asks for more
    });
    queue.Deliver();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(queue.Empty());
    queue.Deliver();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(queue.Empty());
}

TEST(CallbackQueue, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    CallbackQueue queue;
    int ran = 0;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { ++ran; });
    Log::Capture log;
    // The throwing handler comes first, so the second one running shows that the round went on.
    queue.Deliver();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "A service result handler failed: boom"), 1);
    queue.Deliver();
    EXPECT_EQ(ran, 1);  // nothing delivered twice
}

}  // namespace
}  // namespace vtr
