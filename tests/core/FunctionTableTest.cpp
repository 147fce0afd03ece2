/*
 * Checks FunctionTable, which maps names to VariantListSignal objects. FindOrAdd creates an entry
 * once and returns that same object on later calls, while Find never creates one. A lookup by an
 * interned NameKey reaches the same entry as a lookup by its text.
 */
#include "core/FunctionTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FunctionTable, FunctionsKeepTheirAddressesAsTheTableGrows) {
  FunctionTable table;
  EXPECT_EQ(table.Find("OnUpdate"), nullptr);
  // The empty name and names that are prefixes or extensions of one another must each stay a
  // separate entry.
  std::vector<std::string> names = {"", "OnUpdate", "OnUpdat", "OnUpdate2"};
  // Two hundred extra names force the table to grow, so the address checks below show that earlier
  // entries were never moved.
  for (int i = 0; i < 200; ++i) {
    names.push_back("function" + std::to_string(i));
  }
  std::vector<VariantListSignal*> added;
  for (const std::string& name : names) {
    added.push_back(&table.FindOrAdd(name));
  }
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(table.Find(names[i]), added[i]);
    EXPECT_EQ(&table.FindOrAdd(names[i]), added[i]);
  }
  EXPECT_EQ(table.Find("function200"), nullptr);
  // A trailing zero byte makes a different name of nine characters, which the table has never
  // seen.
  EXPECT_EQ(table.Find(std::string("OnUpdate\0", 9)), nullptr) << "names are compared whole";
}

TEST(FunctionTable, AnInternedNameIsFoundAfterItWasAskedForAbsentAndAfterTheTableGrew) {
  FunctionTable table;
  const NameKey update = NameKey::Interned("OnUpdate");
  const NameKey render = NameKey::Interned("OnRender");
  EXPECT_EQ(update.GetId(), NameKey::Interned(std::string("OnUpdate")).GetId());
  EXPECT_NE(update.GetId(), render.GetId());
  // The key is looked up while absent; that must not stop the lookups after FindOrAdd from finding
  // it.
  EXPECT_EQ(table.Find(update), nullptr);
  EXPECT_EQ(table.Find(render), nullptr);
  VariantListSignal* added = &table.FindOrAdd("OnUpdate");
  EXPECT_EQ(table.Find(update), added);
  EXPECT_EQ(table.Find(render), nullptr);
  // Growing the table must keep the key on the same signal and leave the other key absent.
  for (int i = 0; i < 20; ++i) {
    table.FindOrAdd("function" + std::to_string(i));
  }
  EXPECT_EQ(table.Find(render), nullptr);
  EXPECT_EQ(table.Find(update), added);
  EXPECT_EQ(table.Find(NameKey::Interned("function7")), table.Find("function7"));
}

}  // namespace
