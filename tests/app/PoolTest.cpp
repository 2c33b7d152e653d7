// Pooled objects and lists: reuse with the get and release actions, counting what was made, and a
// release of an object that is already free (or not the pool's) reported and refused, so no object is
// ever handed out twice.
#include "game/app/ListPool.h"
#include "game/app/ObjectPool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game::test {
namespace {

struct Thing {
  int uses = 0;
  bool out = false;
};

TEST(ObjectPool, ReusesWhatWasReleasedAndCountsWhatItMade) {
  int got = 0, released = 0;
  ObjectPool<Thing> pool([&](Thing& t) { ++got, ++t.uses, t.out = true; }, [&](Thing& t) { ++released, t.out = false; });
  Thing* a = pool.Get();
  Thing* b = pool.Get();
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.countAll(), 2);
  EXPECT_EQ(pool.countActive(), 2);
  EXPECT_TRUE(pool.Release(a));
  EXPECT_FALSE(a->out);
  EXPECT_EQ(pool.countInactive(), 1);
  EXPECT_EQ(pool.Get(), a) << "the free one comes back";
  EXPECT_EQ(a->uses, 2);
  EXPECT_EQ(pool.countAll(), 2);
  EXPECT_EQ(got, 3);
  EXPECT_EQ(released, 1);
}

TEST(ObjectPool, RefusesADoubleReleaseWithItsReport) {
  struct Case {
    const char* name;
    int extraReleaseOf;  // 0: the one on top, 1: one below it
  };
  for (const Case c : {Case{"twice in a row", 0}, Case{"freed earlier", 1}}) {
    SCOPED_TRACE(c.name);
    int released = 0;
    ObjectPool<Thing> pool({}, [&](Thing&) { ++released; });
    Thing* a = pool.Get();
    Thing* b = pool.Get();
    ASSERT_TRUE(pool.Release(a));
    ASSERT_TRUE(pool.Release(b));
    EXPECT_FALSE(pool.Release(c.extraReleaseOf == 0 ? b : a));
    EXPECT_EQ(released, 2) << "its release action does not run again";
    EXPECT_EQ(pool.countInactive(), 2);
    // Three gets: the two free ones, then a new one; never the same object twice.
    std::set<Thing*> handed{pool.Get(), pool.Get(), pool.Get()};
    EXPECT_EQ(handed.size(), 3u);
    EXPECT_EQ(pool.countAll(), 3);
  }
  ObjectPool<Thing> pool;
  Thing stranger;
  EXPECT_FALSE(pool.Release(&stranger));
  EXPECT_FALSE(pool.Release(nullptr));
  EXPECT_EQ(pool.countInactive(), 0);
  EXPECT_STREQ(ObjectPool<Thing>::kDoubleRelease,
               "Internal error. Trying to destroy object that is already released to pool.");
}

TEST(ListPool, GivesListsBackEmptyWithTheirRoom) {
  std::vector<std::string>* list = ListPool<std::string>::Get();
  list->assign(40, "x");
  const std::size_t room = list->capacity();
  ASSERT_TRUE(ListPool<std::string>::Release(list));
  std::vector<std::string>* again = ListPool<std::string>::Get();
  EXPECT_EQ(again, list);
  EXPECT_TRUE(again->empty());
  EXPECT_GE(again->capacity(), room);
  EXPECT_TRUE(ListPool<std::string>::Release(list));
  EXPECT_FALSE(ListPool<std::string>::Release(list));
}

}  // namespace
}  // namespace game::test
