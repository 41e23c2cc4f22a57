#include "pzui/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomTest, SequenceMatchesTheReferenceGenerator)
{
    Random* random = Random::getInstance();
    // The reference generator seeded with 5489 starts with 3499211612 and gives 4123659995 as
    // its 10000th output; both lie above 2^31 and so come out negative.
    random->seed(5489u);
    EXPECT_EQ(random->nextInt(), static_cast<int32_t>(3499211612u - 4294967296ll));
    for (int i = 2; i < 10000; ++i)
        random->nextInt();
    EXPECT_EQ(random->nextInt(), static_cast<int32_t>(4123659995u - 4294967296ll));
    Random::deleteInstance();
}

} // namespace
