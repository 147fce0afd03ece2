/*
 * Checks how an entity tree delivers a named function to its entities. CallFunctionRecursively
 * walks forward, parent before children in list order. The reverse delivery visits the same
 * entities in the opposite order, so the last-drawn, deepest entity hears input first. The
 * WithUpdatedVar forms also carry a Vec2 item down the tree, shifting it by each entity's "pos2d",
 * optionally with the alignment offset, and give it back afterwards. Filters can skip an entity or
 * its subtree, and handlers may add, move, detach or delete entities mid-walk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/Alignment.h"
#include "core/ConnectionTracker.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "support/CallTrace.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace {

// root { A { A1 }, B { B1 } }, each entity traced on "OnInput" and "OnUpdate".
class EntityDeliveryTest : public ::testing::Test {
protected:
  // Each test starts from the traced five-entity tree.
  void SetUp() override { BuildTree(); }

  // A fresh tree, traced.
  void BuildTree() {
    // The old connections are dropped before the reset below destroys the previous tree, so none
    // refers into deleted entities.
    trace.Clear();
    handlers.DisconnectAll();
    root = std::make_unique<Entity>("root");
    a = Add(root.get(), "A");
    a1 = Add(a, "A1");
    b = Add(root.get(), "B");
    b1 = Add(b, "B1");
    for (Entity* entity : {root.get(), a, a1, b, b1}) {
      trace.Watch(entity, "OnInput");
      trace.Watch(entity, "OnUpdate");
    }
  }

  // The parent takes the new entity, and the returned pointer is kept for later lookups.
  static Entity* Add(Entity* parent, const char* name) { return parent->AddEntity(new Entity(name)); }

  // Delivers "OnInput" in reverse with the pointer in item 1, as the input focus does.
  void DeliverInput(VariantList& list) {
    root->CallFunctionRecursivelyWithUpdatedVarInReverse("OnInput", &list, "pos2d", 1,
                                                         DELIVERY_SUBTRACT_ALIGNED);
  }

  // Makes the entity a filter of the function that answers with the result, and traces its hooks.
  void MakeFilter(Entity* entity, uint32_t result, const std::string& function = "OnInput") {
    // AddFilter gives this entity "Filter" and "Post" hooks for its functions, and the filter's
    // answer travels back in item 3.
    entity->AddFilter();
    // The handler asserts item 3 arrives as 0, even when the sender put other bits there, and then
    // writes its result.
    handlers.Connect(*entity->GetFunction("Filter" + function), [result](VariantList* list) {
      EXPECT_EQ((*list)[3].GetUInt32(), 0u) << "a filter starts from 0";
      (*list)[3].SetUInt32(result);
    });
    trace.Watch(entity, "Filter" + function);
    trace.Watch(entity, "Post" + function);
  }

  // Initialised first by declaration order, so the app exists before the root entity is made.
  TestApp& app = InitTestApp();
  std::unique_ptr<Entity> root = std::make_unique<Entity>("root");
  Entity* a = nullptr;
  Entity* a1 = nullptr;
  Entity* b = nullptr;
  Entity* b1 = nullptr;
  CallTrace trace;
  ConnectionTracker handlers;
  // An entity a handler took out of the tree.
  std::unique_ptr<Entity> detached;
};

// Forward is root, then A and its subtree, then B and its subtree; reverse is exactly that
// sequence backwards.
TEST_F(EntityDeliveryTest, ForwardCallsRunInDrawingOrderAndInputReachesTheTopmostDeepestFirst) {
  root->CallFunctionRecursively("OnUpdate", nullptr);
  EXPECT_EQ(trace.Joined(), "root.OnUpdate A.OnUpdate A1.OnUpdate B.OnUpdate B1.OnUpdate");

  trace.Clear();
  VariantList list;
  DeliverInput(list);
  EXPECT_EQ(trace.Joined(), "B1.OnInput B.OnInput A1.OnInput A.OnInput root.OnInput");
}

TEST_F(EntityDeliveryTest, EachOpCarriesThePositionToTheEntityAndItsChildren) {
  // A centred box of 100 x 50 at (200, 100): its alignment offset is (50, 25).
  a->GetVar("alignment")->SetUInt32(ALIGNMENT_CENTER);
  a->GetVar("size2d")->SetVec2(Vec2(100, 50));
  a->GetVar("pos2d")->SetVec2(Vec2(200, 100));
  // The root sits at (0, 0), so it shifts nothing and only A's values show.
  root->GetVar("pos2d")->SetVec2(Vec2(0, 0));
  // Under DELIVERY_ADD, A hears (10, 10) untouched and A1 hears 10 + 200 = 210 and 10 + 100 = 110.
  // The aligned ops also shift the item for A itself. ADD_ALIGNED gives A 10 - 50 = -40 and A1 10
  // - 50 + 200 = 160. SUBTRACT_ALIGNED gives A 10 + 50 = 60 and A1 10 + 50 - 200 = -140.
  const struct {
    DeliveryOp op;
    const char* expected;
  } cases[] = {
      {DELIVERY_ADD, "A.OnRender(10,10) A1.OnRender(210,110)"},
      {DELIVERY_SUBTRACT, "A.OnRender(10,10) A1.OnRender(-190,-90)"},
      {DELIVERY_ADD_ALIGNED, "A.OnRender(-40,-15) A1.OnRender(160,85)"},
      {DELIVERY_SUBTRACT_ALIGNED, "A.OnRender(60,35) A1.OnRender(-140,-65)"},
  };
  trace.WatchWithPosition(a, "OnRender", 0);
  trace.WatchWithPosition(a1, "OnRender", 0);
  for (const auto& c : cases) {
    trace.Clear();
    VariantList list;
    list[0].SetVec2(Vec2(10, 10));
    CallFunctionRecursivelyWithUpdatedVar(root.get(), "OnRender", &list, "pos2d", 0, c.op);
    EXPECT_EQ(trace.Joined(), c.expected) << "op " << c.op;
    EXPECT_EQ(list[0].GetVec2(), Vec2(10, 10)) << "op " << c.op << ": the item is given back";
  }
}

// A1's handler overwrites item 0, yet B1, reached later, hears (10, 10) plus B's (1, 2) = (11,
// 12). The item is restored after A's subtree, kind included, even when only the kind changed and
// the bytes stayed.
TEST_F(EntityDeliveryTest, ALeafHandlerThatChangesThePositionItemHasItGivenBack) {
  const struct {
    const char* what;
    std::function<void(Variant&)> change;
  } cases[] = {
      {"another position", [](Variant& item) { item.SetVec2(Vec2(999, 999)); }},
      {"another kind with the same bytes", [](Variant& item) { item.SetUInt32(item.GetUInt32()); }},
  };
  b->GetVar("pos2d")->SetVec2(Vec2(1, 2));
  trace.WatchWithPosition(b1, "OnRender", 0);
  for (const auto& c : cases) {
    trace.Clear();
    ConnectionTracker change;
    change.Connect(*a1->GetFunction("OnRender"), [&c](VariantList* list) { c.change((*list)[0]); });
    VariantList list;
    list[0].SetVec2(Vec2(10, 10));
    CallFunctionRecursivelyWithUpdatedVar(root.get(), "OnRender", &list, "pos2d", 0, DELIVERY_ADD);
    EXPECT_EQ(trace.Joined(), "B1.OnRender(11,12)") << c.what;
    EXPECT_EQ(list[0].GetKind(), VARIANT_VEC2) << c.what;
    EXPECT_EQ(list[0].GetVec2(), Vec2(10, 10)) << c.what;
  }
}

TEST_F(EntityDeliveryTest, VariablesRemovedAndMadeAgainBetweenWalksAreFoundAgain) {
  // The walk keeps A's "alignment", "size2d" and "pos2d" from one frame to the next; the game
  // removes them and makes new ones, which may take the places of the old.
  const auto render = [&] {
    trace.Clear();
    VariantList list;
    CallFunctionRecursivelyWithUpdatedVar(root.get(), "OnRender", &list, "pos2d", 0, DELIVERY_ADD_ALIGNED);
    return trace.Joined();
  };
  trace.WatchWithPosition(a, "OnRender", 0);
  trace.WatchWithPosition(a1, "OnRender", 0);
  a->GetVar("alignment")->SetUInt32(ALIGNMENT_CENTER);
  a->GetVar("size2d")->SetVec2(Vec2(100, 50));
  a->GetVar("pos2d")->SetVec2(Vec2(200, 100));
  // A's centre offset is (50, 25), so A hears 0 - 50 and 0 - 25, while A1 hears 200 - 50 = 150 and
  // 100 - 25 = 75.
  EXPECT_EQ(render(), "A.OnRender(-50,-25) A1.OnRender(150,75)");

  for (const char* name : {"alignment", "size2d", "pos2d"}) {
    EXPECT_EQ(a->GetVariables().RemoveVarByName(name), 1) << name;
  }
  EXPECT_EQ(render(), "A.OnRender(0,0) A1.OnRender(0,0)") << "made again as (0, 0) and upper left";

  // An empty prefix matches every name, and the count of 3 shows A held only those three variables
  // then.
  EXPECT_EQ(a->GetVariables().RemoveVarsByPrefix(""), 3);
  a->GetVar("pos2d")->SetVec2(Vec2(7, 8));
  a->GetVar("size2d")->SetVec2(Vec2(20, 10));
  a->GetVar("alignment")->SetUInt32(ALIGNMENT_CENTER);
  // The new 20 x 10 size gives an offset of (10, 5), so A hears (-10, -5) and A1 hears 7 - 10 = -3
  // and 8 - 5 = 3. The walk follows the new variables, not the removed ones.
  EXPECT_EQ(render(), "A.OnRender(-10,-5) A1.OnRender(-3,3)");
}

TEST_F(EntityDeliveryTest, APointerOnTheBoxOfAnAlignedEntityArrivesBetweenItsPositionAndItsSize) {
  root->GetVar("pos2d")->SetVec2(Vec2(10, 20));
  a->GetVar("alignment")->SetUInt32(ALIGNMENT_CENTER);
  a->GetVar("size2d")->SetVec2(Vec2(100, 50));
  a->GetVar("pos2d")->SetVec2(Vec2(200, 100));
  CallTrace positions;
  positions.WatchWithPosition(a, "OnInput", 1);
  positions.WatchWithPosition(a1, "OnInput", 1);
  VariantList list;
  // (150, 75) in root's box: the upper-left corner of A's box.
  list[1].SetVec2(Vec2(160, 95));
  DeliverInput(list);
  // Root's (10, 20) is taken off first. A1, a child of A, hears 150 - 200 + 50 = 0 and 75 - 100 +
  // 25 = 0, the corner of A's box, and A itself hears 150 + 50 = 200 and 75 + 25 = 100.
  EXPECT_EQ(positions.Joined(), "A1.OnInput(0,0) A.OnInput(200,100)");
  EXPECT_EQ(list[1].GetVec2(), Vec2(160, 95));
}

// The walk starts at A. For a bad op, or a "label" that is text, the error is logged and A1 hears
// item 0 unshifted, and the item stays (1, 2).
TEST_F(EntityDeliveryTest, ABadOpOrAVariableThatIsNoVec2IsReportedAndCarriesNothing) {
  trace.WatchWithPosition(a1, "OnRender", 0);
  a->GetVar("pos2d")->SetVec2(Vec2(5, 5));
  a->GetVar("label")->SetText("not a position");
  const struct {
    const char* var;
    DeliveryOp op;
    const char* report;
  } cases[] = {
      {"pos2d", static_cast<DeliveryOp>(7), "ERROR: CallFunctionRecursivelyWithUpdatedVar: Bad op"},
      {"label", DELIVERY_ADD, "ERROR: Don't know how to add this type"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    trace.Clear();
    VariantList list;
    list[0].SetVec2(Vec2(1, 2));
    CallFunctionRecursivelyWithUpdatedVar(a, "OnRender", &list, c.var, 0, c.op);
    EXPECT_TRUE(log.Contains(c.report)) << c.var;
    EXPECT_EQ(trace.Joined(), "A1.OnRender(1,2)") << c.var;
    EXPECT_EQ(list[0].GetVec2(), Vec2(1, 2)) << c.var;
  }
}

// PASS runs A and A1, SKIP runs neither, and SKIP_CHILDREN runs A but not A1. In all three cases
// the filter comes first and A's Post hook last.
TEST_F(EntityDeliveryTest, AFilterSkipsTheEntityAndItsSubtreeOrOnlyTheSubtree) {
  const struct {
    uint32_t result;
    const char* expected;
  } cases[] = {
      {DELIVERY_FILTER_PASS, "A.FilterOnInput A.OnInput A1.OnInput A.PostOnInput"},
      {DELIVERY_FILTER_SKIP, "A.FilterOnInput A.PostOnInput"},
      {DELIVERY_FILTER_SKIP_CHILDREN, "A.FilterOnInput A.OnInput A.PostOnInput"},
  };
  for (const auto& c : cases) {
    BuildTree();
    MakeFilter(a, c.result);
    VariantList list;
    list[1].SetVec2(Vec2(3, 4));
    list[3].SetUInt32(0x40);  // the sender's modifier bits; the filter starts from 0
    // The walk starts at A, so root and B are outside it.
    CallFunctionRecursivelyWithUpdatedVar(a, "OnInput", &list, "pos2d", 1, DELIVERY_SUBTRACT_ALIGNED);
    EXPECT_EQ(trace.Joined(), c.expected) << "result " << c.result;
    EXPECT_EQ(list[1].GetVec2(), Vec2(3, 4)) << "result " << c.result;
  }
}

// Here filters and Post hooks run first, in forward order A then B, before any handler. B's SKIP
// drops B and B1 from the handler pass, while root still hears the call.
TEST_F(EntityDeliveryTest, AReverseDeliveryRunsEveryFilterAndPostHookBeforeAnyHandler) {
  MakeFilter(a, DELIVERY_FILTER_PASS);
  MakeFilter(b, DELIVERY_FILTER_SKIP);
  VariantList list;
  DeliverInput(list);
  EXPECT_EQ(trace.Joined(),
            "A.FilterOnInput A.PostOnInput B.FilterOnInput B.PostOnInput "
            "A1.OnInput A.OnInput root.OnInput");
}

TEST_F(EntityDeliveryTest, HandlersMayChangeTheTreeWhileAWalkRuns) {
  const struct {
    const char* what;
    // Connected to A's "OnUpdate" for the forward walk and to B1's "OnInput" for the reverse one.
    std::function<void()> change;
    const char* forward;
    const char* reverse;
  } cases[] = {
      {"delete B", [this] { root->DetachChild(b, true); }, "root.OnUpdate A.OnUpdate A1.OnUpdate",
       "B1.OnInput A1.OnInput A.OnInput root.OnInput"},
      {"delete A", [this] { root->DeleteChildByName("A", false); },
       "root.OnUpdate A.OnUpdate B.OnUpdate B1.OnUpdate", "B1.OnInput B.OnInput root.OnInput"},
      {"detach B and keep it",
       [this] {
         // Detached without deletion, B is still reached in both walks, and `detached` frees it
         // once the test ends.
         root->DetachChild(b, false);
         detached.reset(b);
       },
       "root.OnUpdate A.OnUpdate A1.OnUpdate B.OnUpdate B1.OnUpdate",
       "B1.OnInput B.OnInput A1.OnInput A.OnInput root.OnInput"},
      {"delete A's children", [this] { a->DeleteAllChildren(); },
       "root.OnUpdate A.OnUpdate B.OnUpdate B1.OnUpdate", "B1.OnInput B.OnInput A.OnInput root.OnInput"},
      {"add and move children",
       [this] {
         // A2 is not watched, so only the order is checked: moving B to the bottom does not
         // reorder the walk already running.
         Add(a, "A2");
         root->MoveChildToBottom(b);
       },
       "root.OnUpdate A.OnUpdate A1.OnUpdate B.OnUpdate B1.OnUpdate",
       "B1.OnInput B.OnInput A1.OnInput A.OnInput root.OnInput"},
  };
  // Deleting B from A's forward handler keeps B from being reached. Deleting it from B1's handler
  // skips B, and the reverse walk goes on to A1. Deleting A's children skips A1 in both walks,
  // while A itself is still reached in reverse.
  for (const auto& c : cases) {
    BuildTree();
    handlers.Connect(*a->GetFunction("OnUpdate"), [&c](VariantList*) { c.change(); });
    root->CallFunctionRecursively("OnUpdate", nullptr);
    EXPECT_EQ(trace.Joined(), c.forward) << c.what;

    // Rebuilding between the halves drops the first connection and gives fresh entities for the
    // reverse walk.
    BuildTree();
    handlers.Connect(*b1->GetFunction("OnInput"), [&c](VariantList*) { c.change(); });
    VariantList list;
    DeliverInput(list);
    EXPECT_EQ(trace.Joined(), c.reverse) << c.what;
  }
}

// A leaf's handler changes the tree around it; the plain walk and the delivery with a position
// reach the same entities.
TEST_F(EntityDeliveryTest, ALeafsHandlerMayGiveItChildrenOrDeleteItsAncestors) {
  const struct {
    const char* what;
    // Connected to A1's "OnUpdate".
    std::function<void()> change;
    const char* reached;
  } cases[] = {
      {"A1 gets a child, reached at once", [this] { trace.Watch(Add(a1, "A1x"), "OnUpdate"); },
       "root.OnUpdate A.OnUpdate A1.OnUpdate A1x.OnUpdate B.OnUpdate B1.OnUpdate"},
      {"A1 deletes its parent", [this] { root->DetachChild(a, true); },
       "root.OnUpdate A.OnUpdate A1.OnUpdate B.OnUpdate B1.OnUpdate"},
      {"A1 deletes the root's other child", [this] { root->DetachChild(b, true); },
       "root.OnUpdate A.OnUpdate A1.OnUpdate"},
  };
  // The second walk carries an empty list with DELIVERY_ADD, to show it visits the same entities
  // as the plain walk.
  const std::function<void()> walks[] = {
      [this] { root->CallFunctionRecursively("OnUpdate", nullptr); },
      [this] {
        VariantList list;
        CallFunctionRecursivelyWithUpdatedVar(root.get(), "OnUpdate", &list, "pos2d", 0, DELIVERY_ADD);
      },
  };
  // Adding a child to A1 while A1 is visited makes that child the next one reached. Deleting A
  // from A1's handler still lets the walk go on to B, while deleting B ends it after A1.
  for (const auto& c : cases) {
    for (const auto& walk : walks) {
      BuildTree();
      handlers.Connect(*a1->GetFunction("OnUpdate"), [&c](VariantList*) { c.change(); });
      walk();
      EXPECT_EQ(trace.Joined(), c.reached) << c.what;
    }
  }
}

// A deletes itself in its handler, so A1 is never reached and the walk continues with B.
TEST_F(EntityDeliveryTest, AnEntityThatDeletesItselfInItsHandlerIsLeftAtOnce) {
  handlers.Connect(*a->GetFunction("OnUpdate"), [this](VariantList*) { root->DetachChild(a, true); });
  root->CallFunctionRecursively("OnUpdate", nullptr);
  EXPECT_EQ(trace.Joined(), "root.OnUpdate A.OnUpdate B.OnUpdate B1.OnUpdate");

  BuildTree();
  handlers.Connect(*a->GetFunction("OnRender"), [this](VariantList*) { root->DetachChild(a, true); });
  // The filter passes A, then A's OnRender handler deletes A, so A1 is skipped and A's Post hook
  // never runs. B hears (0, 0), as nothing here sets a position.
  MakeFilter(a, DELIVERY_FILTER_PASS, "OnRender");
  trace.WatchWithPosition(b, "OnRender", 0);
  VariantList list;
  CallFunctionRecursivelyWithUpdatedVar(root.get(), "OnRender", &list, "pos2d", 0, DELIVERY_ADD_ALIGNED);
  EXPECT_EQ(trace.Joined(), "A.FilterOnRender B.OnRender(0,0)") << "no Post hook of a dead entity";
}

}  // namespace
