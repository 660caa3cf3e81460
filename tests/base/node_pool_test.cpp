#include "base/node_pool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <list>
#include <string>
#include <vector>

namespace {

struct Big {
  std::string name;
  int payload[100] = {};
};

// Pools are shared per node size: a size no other test uses keeps counts exact.
struct Odd {
  char bytes[77] = {};
};

TEST(NodePool, ListNodesKeepTheirAddressesAndOrderAcrossRemovalsAndReuse) {
  std::list<Big, PooledAllocator<Big>> list;
  std::vector<Big*> kept;
  for (int i = 0; i < 100; ++i) {
    list.push_back(Big{std::to_string(i)});
    kept.push_back(&list.back());
  }
  // Remove every third; the others stay where they were.
  list.remove_if([](const Big& b) { return std::stoi(b.name) % 3 == 0; });
  for (int i = 0; i < 100; ++i)
    if (i % 3 != 0) EXPECT_EQ(kept[static_cast<std::size_t>(i)]->name, std::to_string(i));
  // New nodes reuse the freed slots and go where the list puts them.
  for (int i = 100; i < 140; ++i) list.push_back(Big{std::to_string(i)});
  int expected = 0;
  for (const Big& b : list) {
    while (expected < 100 && expected % 3 == 0) ++expected;
    EXPECT_EQ(b.name, std::to_string(expected));
    ++expected;
  }
  EXPECT_EQ(list.size(), 66u + 40u);
}

TEST(NodePool, SlotsAreReusedAndBlocksReturnWhenTheLastSlotIsFreed) {
  NodePool pool(sizeof(Odd), alignof(Odd));
  void* a = pool.Take();
  void* b = pool.Take();
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.Live(), 2u);
  EXPECT_EQ(pool.Blocks(), 1u);
  pool.Give(a);
  EXPECT_EQ(pool.Take(), a);  // the freed slot first
  // Enough slots for several blocks, all given back: nothing stays held.
  std::vector<void*> many;
  for (int i = 0; i < 5000; ++i) many.push_back(pool.Take());
  EXPECT_GT(pool.Blocks(), 1u);
  for (void* p : many) pool.Give(p);
  pool.Give(a);
  pool.Give(b);
  EXPECT_EQ(pool.Live(), 0u);
  EXPECT_EQ(pool.Blocks(), 0u);
  // And the pool serves again after that.
  void* c = pool.Take();
  EXPECT_NE(c, nullptr);
  pool.Give(c);
}

// Objects made one after another lie one after another, across the end of a
// block too; a freed slot is taken before any slot never used.
TEST(NodePool, FreshSlotsComeInAddressOrderAfterTheFreedOnes) {
  NodePool pool(sizeof(Odd), alignof(Odd));
  std::vector<char*> taken;
  for (int i = 0; i < 3000; ++i) taken.push_back(static_cast<char*>(pool.Take()));
  ASSERT_GT(pool.Blocks(), 1u);
  std::size_t runs = 1;
  for (std::size_t i = 1; i < taken.size(); ++i)
    if (taken[i] - taken[i - 1] != static_cast<std::ptrdiff_t>(taken[1] - taken[0])) ++runs;
  EXPECT_EQ(runs, pool.Blocks());  // one run of equal steps a block
  EXPECT_GE(taken[1] - taken[0], static_cast<std::ptrdiff_t>(sizeof(Odd)));

  pool.Give(taken[7]);
  pool.Give(taken[3]);
  EXPECT_EQ(pool.Take(), taken[3]);
  EXPECT_EQ(pool.Take(), taken[7]);
  char* next = static_cast<char*>(pool.Take());
  EXPECT_EQ(next, taken.back() + (taken[1] - taken[0]));
  pool.Give(next);
  for (char* p : taken) pool.Give(p);
  EXPECT_EQ(pool.Blocks(), 0u);
}

TEST(NodePool, ArraysBypassThePool) {
  PooledAllocator<Odd> alloc;
  Odd* three = alloc.allocate(3);
  three[2].bytes[76] = 1;
  alloc.deallocate(three, 3);
  EXPECT_EQ((NodePool::Shared<sizeof(Odd), alignof(Odd)>().Live()), 0u);
}

}  // namespace
