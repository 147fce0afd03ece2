#include <gtest/gtest.h>

#include <set>

#include "core/VariantDB.h"
#include "core/VariantList.h"

TEST(VariantDB, VarByNameCreatesOnceAndFindVarCreatesNothing) {
  VariantDB db;
  EXPECT_EQ(db.FindVar("pos2d"), nullptr);
  EXPECT_EQ(db.FindVar("pos2d"), nullptr);
  Variant* first = db.VarByName("pos2d");
  EXPECT_FALSE(first->IsSet());
  EXPECT_EQ(db.VarByName("pos2d"), first);
  EXPECT_EQ(db.FindVar("pos2d"), first);
  EXPECT_EQ(db.FindVar("Pos2d"), nullptr);
}

TEST(VariantDB, VarByNameOrDefaultKeepsAnExistingVariable) {
  VariantDB db;
  db.VarByName("count")->SetInt32(3);
  Variant* existing = db.VarByNameOrDefault("count", Variant(1.5f));
  EXPECT_EQ(existing->GetKind(), VARIANT_INT32);
  EXPECT_EQ(existing->GetInt32(), 3);

  Variant* made = db.VarByNameOrDefault("scale", Variant(Vec2(1, 1)));
  EXPECT_EQ(made->GetVec2(), Vec2(1, 1));
  EXPECT_FALSE(made->HasChangeSignal());
}

TEST(VariantDB, RemovalByNameAndPrefix) {
  VariantDB db;
  for (const char* name : {"ab", "abc", "abcd", "x"}) {
    db.VarByName(name)->SetFloat(1);
  }
  EXPECT_EQ(db.RemoveVarsByPrefix("abc"), 2);
  EXPECT_NE(db.FindVar("ab"), nullptr);
  EXPECT_EQ(db.FindVar("abcd"), nullptr);
  EXPECT_EQ(db.RemoveVarByName("ab"), 1);
  EXPECT_EQ(db.RemoveVarByName("ab"), 0);
  EXPECT_EQ(db.RemoveVarsByPrefix(""), 1);
  EXPECT_EQ(db.FindVar("x"), nullptr);
}

TEST(VariantDB, FunctionsAndVariablesAreSeparateNames) {
  VariantDB db;
  db.VarByName("OnSelect")->SetFloat(1);
  VariantList arguments;
  db.CallFunctionIfPresent("OnSelect", &arguments);
  EXPECT_EQ(db.FindFunction("OnSelect"), nullptr);

  int calls = 0;
  db.FunctionByName("OnSelect")->connect([&](VariantList* list) {
    ++calls;
    (*list)[0].SetInt32(42);  // handlers may write the list
  });
  EXPECT_EQ(db.FunctionByName("OnSelect"), db.FindFunction("OnSelect"));
  db.CallFunctionIfPresent("OnSelect", &arguments);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(arguments[0].GetInt32(), 42);
}

TEST(VariantDB, HandlersRunInConnectionOrderAndMayGrowTheStore) {
  VariantDB db;
  std::string order;
  db.FunctionByName("OnUpdate")->connect([&](VariantList*) {
    order += "a";
    for (int i = 0; i < 100; ++i) {
      db.VarByName("made" + std::to_string(i));
    }
  });
  db.FunctionByName("OnUpdate")->connect([&](VariantList*) { order += "b"; });
  db.CallFunctionIfPresent("OnUpdate", nullptr);
  EXPECT_EQ(order, "ab");
  EXPECT_NE(db.FindVar("made99"), nullptr);
}

TEST(VariantDB, EnumerationVisitsEachVariableThenRewinds) {
  VariantDB db;
  for (const char* name : {"a", "b", "c"}) {
    db.VarByName(name);
  }
  db.RewindVarCursor();
  std::set<std::string> seen;
  std::string name;
  while (db.NextVarAtCursor(name) != nullptr) {
    seen.insert(name);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
  EXPECT_NE(db.NextVarAtCursor(name), nullptr);  // starts again at the first
}

TEST(VariantDB, RemovingTheVariableUnderTheCursorKeepsEnumerating) {
  VariantDB db;
  for (const char* name : {"a", "b", "c"}) {
    db.VarByName(name);
  }
  // Find which name the cursor will hand out second, then remove it while it is next.
  std::string name;
  db.RewindVarCursor();
  db.NextVarAtCursor(name);
  std::string second;
  db.NextVarAtCursor(second);
  db.RewindVarCursor();
  db.NextVarAtCursor(name);
  EXPECT_EQ(db.RemoveVarByName(second), 1);
  int rest = 0;
  while (db.NextVarAtCursor(name) != nullptr) {
    EXPECT_NE(name, second);
    ++rest;
  }
  EXPECT_EQ(rest, 1);
}
