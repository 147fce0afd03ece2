/*
 * Tests the entity tree: the order of children, the adds it refuses, detaching, deferred deletion
 * by tag, name lookup, collecting descendants, the order of destruction, summing positions, and
 * self-recreation on a video-ready message. Each test gets the shared test app and its root entity
 * from the fixture. A CallTrace records which handlers ran and in what order. Work queued by the
 * code under test, such as a tagged entity's OnDelete, only happens once app.Step(16) delivers the
 * message queues. The assertions therefore sit on one side or the other of that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "support/CallTrace.h"
#include "support/ComponentNames.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace {

// Maps entities to their names in the same order, so a collected list can be compared with
// expected names. Each pointer is dereferenced, so the list must not hold null.
std::vector<std::string> NamesOf(const std::vector<Entity*>& entities) {
  std::vector<std::string> names;
  for (const Entity* entity : entities) {
    names.push_back(entity->GetName());
  }
  return names;
}

class EntityTest : public ::testing::Test {
protected:
  // Hands a newly allocated entity to AddEntity and returns whatever AddEntity returns, so a
  // refused add shows up as null.
  Entity* Add(Entity* parent, const char* name) { return parent->AddEntity(new Entity(name)); }

  // Member initializers run in declaration order, so the test app is set up before root is fetched
  // from it.
  TestApp& app = InitTestApp();
  Entity* root = AppRootEntity();
  CallTrace trace;
};

// Trace of the moves: the list starts as a, b, c. MoveChildToBottom(c) puts c first, giving c, a,
// b. MoveChildToTop(a) puts a last, giving c, b, a. Both moves leave the error flag clear.
TEST_F(EntityTest, ChildrenKeepDrawingOrderAndMoveToTopOrBottom) {
  Entity* a = Add(root, "a");
  Entity* b = Add(root, "b");
  Entity* c = Add(root, "c");
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c"})) << "the last added is drawn on top";
  EXPECT_EQ(b->GetParent(), root);

  root->MoveChildToBottom(c);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"c", "a", "b"}));
  root->MoveChildToTop(a);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_FALSE(app.GetErrorFlag());

  // The stranger is not a child of root. Each move on it logs one error line and sets the error
  // flag, and the list is left unchanged.
  LogCapture log;
  Entity stranger("stranger");
  root->MoveChildToTop(&stranger);
  root->MoveChildToBottom(&stranger);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"ERROR: Unable to find entity to remove",
                                                   "ERROR: Unable to find entity to remove"}));
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_TRUE(app.GetErrorFlag());
}

// Four adds that must each return null and set the error flag: a null child, a child that already
// has a parent, an entity added to itself, and root added under its own grandchild. The last one
// would close a loop even though root has no parent.
TEST_F(EntityTest, AddEntityRefusesChildrenThatWouldBreakTheTree) {
  Entity* parent = Add(root, "parent");
  Entity* child = Add(parent, "child");
  Entity* grandchild = Add(child, "grandchild");
  const struct {
    const char* what;
    Entity* to;
    Entity* child;
  } refused[] = {
      {"null", parent, nullptr},
      {"already in a tree", root, child},
      {"itself", child, child},
      {"an ancestor without parent", grandchild, root},
  };
  for (const auto& attempt : refused) {
    // The flag is cleared before every attempt, so each refusal has to raise it by itself rather
    // than inherit it from the previous one.
    app.SetErrorFlag(false);
    EXPECT_EQ(attempt.to->AddEntity(attempt.child), nullptr) << attempt.what;
    EXPECT_TRUE(app.GetErrorFlag()) << attempt.what;
  }
  // None of the refused adds altered the tree, so every level still has its single original child.
  EXPECT_EQ(ChildNames(root), std::vector<std::string>{"parent"});
  EXPECT_EQ(ChildNames(parent), std::vector<std::string>{"child"});
  EXPECT_EQ(ChildNames(child), std::vector<std::string>{"grandchild"});
  EXPECT_TRUE(grandchild->GetChildren().empty());
}

// OnAdded must see GetParent already returning the new parent, so the child has to be linked
// before the hook runs.
TEST_F(EntityTest, OnAddedRunsOnceTheChildIsLinked) {
  struct Watcher : Entity {
    void OnAdded() override { parentWhenAdded = GetParent(); }
    Entity* parentWhenAdded = nullptr;
  };
  auto* watcher = new Watcher;
  root->AddEntity(watcher);
  EXPECT_EQ(watcher->parentWhenAdded, root);
}

// Detaching without destroying clears the child's parent and empties the old list, so the same
// entity can be added elsewhere. Detaching it a second time, or detaching null, returns false.
// Detaching with destroy set fires the destroy signal.
TEST_F(EntityTest, ADetachedChildForgetsItsParentAndCanMove) {
  Entity* a = Add(root, "a");
  Entity* b = Add(root, "b");
  Entity* moved = Add(a, "moved");
  EXPECT_TRUE(a->DetachChild(moved, false));
  EXPECT_EQ(moved->GetParent(), nullptr);
  EXPECT_TRUE(a->GetChildren().empty());
  EXPECT_FALSE(a->DetachChild(moved, false)) << "no longer a child";
  EXPECT_EQ(b->AddEntity(moved), moved);
  EXPECT_EQ(moved->GetParent(), b);

  bool destroyed = false;
  moved->GetDestroySignal().connect([&](Entity*) { destroyed = true; });
  EXPECT_TRUE(b->DetachChild(moved, true));
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(b->DetachChild(nullptr, true));
}

// Deleting a child directly, not through its parent, still removes it from the parent's list.
TEST_F(EntityTest, AChildDeletedDirectlyLeavesItsParentsList) {
  Entity* a = Add(root, "a");
  Add(root, "b");
  delete a;
  EXPECT_EQ(ChildNames(root), std::vector<std::string>{"b"});
}

// Tree under root in pre-order: menu, button, label, label, button. The search is depth first, so
// the label under the first button wins. Once that button is tagged, the search skips the button
// and its subtree, so it finds menu's own label and root's later button instead. A tagged entity
// cannot even find itself by name.
TEST_F(EntityTest, FindEntitySearchesDepthFirstAndSkipsTaggedSubtrees) {
  Entity* menu = Add(root, "menu");
  Entity* button = Add(menu, "button");
  Add(button, "label");
  Entity* secondLabel = Add(menu, "label");
  Entity* laterButton = Add(root, "button");

  EXPECT_EQ(root->FindEntity("root"), root);
  EXPECT_EQ(root->FindEntity("label"), button->GetChildren()[0]) << "depth first, the first match wins";
  EXPECT_EQ(root->FindEntity("missing"), nullptr);

  button->TagForDeletion();
  EXPECT_EQ(root->FindEntity("label"), secondLabel);
  EXPECT_EQ(root->FindEntity("button"), laterButton)
      << "a tagged entity is not found, nor is what lies below it";
  EXPECT_EQ(button->FindEntity("button"), nullptr);
  EXPECT_EQ(ChildNames(menu), (std::vector<std::string>{"button", "label"}))
      << "it stays until the message arrives";
}

// One tagged entity has a parent and one has none. Neither is destroyed until Step, and after it
// both are destroyed and root is empty. The second Step would deliver a duplicate OnDelete if
// tagging twice had queued two. The trace must still show one OnDelete per entity.
TEST_F(EntityTest, TaggedEntitiesAreDeletedWhenTheirOnDeleteArrives) {
  Entity* child = Add(root, "child");
  auto* orphan = new Entity("orphan");
  int destroyed = 0;
  for (Entity* entity : {child, orphan}) {
    entity->GetDestroySignal().connect([&](Entity*) { ++destroyed; });
    trace.Watch(entity, "OnDelete");
    entity->TagForDeletion();
    entity->TagForDeletion();
    EXPECT_TRUE(entity->IsTaggedForDeletion());
  }
  EXPECT_EQ(destroyed, 0);
  app.Step(16);
  EXPECT_EQ(destroyed, 2) << "an entity without a parent deletes itself";
  EXPECT_TRUE(root->GetChildren().empty());
  app.Step(16);
  EXPECT_EQ(trace.Joined(), "child.OnDelete orphan.OnDelete") << "tagging twice queues one OnDelete";
}

// Listens to its entity's "OnDelete", as components that release something there do.
class OnDeleteListener : public EntityComponent {
public:
  // The counter is not owned by the component, so it must outlive the entity the component is
  // attached to.
  explicit OnDeleteListener(int* heard) : EntityComponent("OnDeleteListener"), m_heard(heard) {}
  void OnAdd(Entity* owner) override {
    EntityComponent::OnAdd(owner);
    // Each copy of this component adds one handler to the owner's OnDelete, so three copies would
    // count to 3 if any handler were ever reached.
    ConnectToOwnerFunction("OnDelete", [this](VariantList*) { ++*m_heard; });
  }

private:
  int* m_heard;
};

// The entity is deleted while its own OnDelete is being delivered. Its components go with it, so
// none of the three listeners connected to that same OnDelete may run, and the count stays 0.
TEST_F(EntityTest, DeletionFromItsOwnOnDeleteEndsTheListenersItTakesAlong) {
  Entity* entity = Add(root, "e");
  int heard = 0;
  for (int i = 0; i < 3; ++i) {
    entity->AddComponent(new OnDeleteListener(&heard));
  }
  entity->TagForDeletion();
  app.Step(16);
  EXPECT_TRUE(root->GetChildren().empty());
  EXPECT_EQ(heard, 0) << "the components die with the entity, before their turn";
}

// The running entity is tagged before the game timer is paused, and the paused one after. A single
// Step destroys both, and the expected order puts the one tagged while paused first.
TEST_F(EntityTest, DeletionIsTimedByTheGameTickWhileItRuns) {
  Entity* running = Add(root, "running");
  Entity* paused = Add(root, "paused");
  for (Entity* entity : {running, paused}) {
    entity->GetDestroySignal().connect([&](Entity* dying) { trace.Record(dying->GetName()); });
  }
  running->TagForDeletion();
  app.GetGameTimer().SetPaused(true);
  paused->TagForDeletion();
  app.Step(16);
  EXPECT_EQ(trace.Joined(), "paused running")
      << "tagged while paused: the system-tick queue, delivered first";
}

TEST_F(EntityTest, DeletionByNameAndPrefixDeletesOrTagsTheMatchingChildren) {
  using Operation = bool (*)(Entity*, const std::string&, bool);
  // Captureless lambdas convert to the Operation function pointer, so each case can pick its call
  // from a plain table.
  const Operation deleteByName = [](Entity* e, const std::string& name, bool r) {
    return e->DeleteChildByName(name, r);
  };
  const Operation deleteByPrefix = [](Entity* e, const std::string& prefix, bool r) {
    return e->DeleteChildrenWithNamePrefix(prefix, r);
  };
  const Operation tagByName = [](Entity* e, const std::string& name, bool r) {
    return e->TagChildByNameForDeletion(name, r);
  };
  // The rebuilt tree in pre-order, which is what a case expects when nothing matched.
  const std::vector<std::string> wholeTree = {"keep", "item_1", "item", "item", "item", "item_2"};
  const struct {
    const char* what;
    Operation operation;
    const char* name;
    bool recursive;
    bool deletedAny;
    std::vector<std::string> left;  // every entity below the root, in pre-order
  } cases[] = {
      {"by name", deleteByName, "item", false, true, {"keep", "item_1", "item", "item_2"}},
      {"by name, recursive", deleteByName, "item", true, true, {"keep", "item_1", "item_2"}},
      {"no match", deleteByName, "none", true, false, wholeTree},
      {"by prefix", deleteByPrefix, "item_", true, true, {"keep", "item", "item", "item"}},
      {"empty prefix", deleteByPrefix, "", false, true, {}},
      {"tagged", tagByName, "item", true, true, {"keep", "item_1", "item_2"}},
      {"tagged, not recursive", tagByName, "item", false, true, {"keep", "item_1", "item", "item_2"}},
  };
  // Worked cases: "item" by name without recursion deletes root's direct item together with its
  // own item child. With recursion it also deletes keep's item. The prefix "item_" removes item_1
  // and item_2 and nothing else. An empty prefix matches every name, so root is left with nothing.
  // Tagging gives the same result as deleting, once Step has run.
  for (const auto& testCase : cases) {
    // root: keep (item_1, item), item (item), item_2
    Entity* keep = Add(root, "keep");
    Add(keep, "item_1");
    Add(keep, "item");
    Add(Add(root, "item"), "item");
    Add(root, "item_2");

    EXPECT_EQ(testCase.operation(root, testCase.name, testCase.recursive), testCase.deletedAny)
        << testCase.what;
    // Delivers the queued deletions for the tagging cases. For the direct deletions nothing is
    // pending, so the step is harmless.
    app.Step(16);  // delivers what was tagged
    std::vector<Entity*> left;
    root->CollectDescendants(&left);
    EXPECT_EQ(NamesOf(left), testCase.left) << testCase.what;
    // Empties root so the next case starts from a freshly built tree.
    root->DeleteAllChildren();
  }
}

TEST_F(EntityTest, CollectDescendantsInPreOrder) {
  Entity* a = Add(root, "a");
  Add(Add(a, "a1"), "a1x");
  Add(a, "a2");
  Add(root, "b");
  std::vector<Entity*> all;
  root->CollectDescendants(&all);
  EXPECT_EQ(NamesOf(all), (std::vector<std::string>{"a", "a1", "a1x", "a2", "b"}));
  // The test expects a null output list to be accepted without a crash.
  root->CollectDescendants(nullptr);
}

// The parent is never added to the tree. Deleting it fires its destroy signal first, while it
// still holds its one child. The child's signal comes next, and the component's OnDelete comes
// last.
TEST_F(EntityTest, DestructionFiresTheDestroySignalFirstThenDeletesChildrenAndComponents) {
  auto* parent = new Entity("parent");
  Entity* child = Add(parent, "child");
  parent->AddComponent(new EntityComponent("c"))->GetFunction("OnDelete")->connect([&](VariantList*) {
    trace.Record("component removed");
  });
  parent->GetDestroySignal().connect([&](Entity* dying) {
    trace.Record(dying->GetName() + " dying with " + std::to_string(dying->GetChildren().size()) + " child");
  });
  child->GetDestroySignal().connect([&](Entity*) { trace.Record("child dying"); });
  delete parent;
  EXPECT_EQ(trace.Entries(),
            (std::vector<std::string>{"parent dying with 1 child", "child dying", "component removed"}));
}

// Both handlers run in one call. The first tags the entity, and the second detaches and destroys
// it. The entity leaves root immediately. The OnDelete queued by the tag must then reach nothing
// without raising the error flag.
TEST_F(EntityTest, AnEntityMayDeleteItselfFromItsOwnHandler) {
  Entity* entity = Add(root, "e");
  entity->GetFunction("OnUpdate")->connect([entity](VariantList*) { entity->TagForDeletion(); });
  entity->GetFunction("OnUpdate")->connect([entity](VariantList*) {
    entity->GetParent()->DetachChild(entity, true);
  });
  entity->GetVariables().CallFunction("OnUpdate", nullptr);
  EXPECT_TRUE(root->GetChildren().empty());
  app.Step(16);  // the queued OnDelete finds its target gone
  EXPECT_FALSE(app.GetErrorFlag());
}

// Worked sum: 100 + 3 (cell) + 10 (panel) + 1 (root) = 114, and 100 + 4 + 20 + 1 = 125. The cell's
// own position is therefore included. Row's pos2d holds text, not a position, so it adds nothing.
TEST_F(EntityTest, AccumulateParentOffsetsAddsEveryPositionUpToTheRoot) {
  Entity* panel = Add(root, "panel");
  Entity* row = Add(panel, "row");
  Entity* cell = Add(row, "cell");
  root->GetVar("pos2d")->SetVec2(Vec2(1, 1));
  panel->GetVar("pos2d")->SetVec2(Vec2(10, 20));
  cell->GetVar("pos2d")->SetVec2(Vec2(3, 4));
  row->GetVar("pos2d")->SetText("not a position");
  Vec2 offset(100, 100);
  AccumulateParentOffsets(cell, offset);
  EXPECT_EQ(offset, Vec2(114, 125));
}

// Rebuilds itself under the same parent, as a resolution menu does after a video change.
class Rebuilding : public Entity {
public:
  explicit Rebuilding(int generation) : Entity("menu"), m_generation(generation) { EnableRecreateSelf(); }
  int GetGeneration() const { return m_generation; }
  // Adds the next generation under the same parent, so it needs a parent to be present.
  void RecreateSelf() override { GetParent()->AddEntity(new Rebuilding(m_generation + 1)); }

private:
  int m_generation;
};

// After one video-ready message, the menu has been rebuilt once. The new menu is appended after
// "other", holds generation 2 and is not tagged. No other "menu" remains.
TEST_F(EntityTest, AnEntityRecreatesItselfWhenTheVideoIsReady) {
  auto* menu = static_cast<Rebuilding*>(root->AddEntity(new Rebuilding(1)));
  menu->EnableRecreateSelf();  // a second call changes nothing
  Add(root, "other");

  GetMessageManager()->QueueGUIMessageXY(GUI_MESSAGE_VIDEO_READY, 0, 0, 0, TIMER_SYSTEM);
  app.Step(16);
  ASSERT_EQ(ChildNames(root), (std::vector<std::string>{"other", "menu"}));
  auto* rebuilt = static_cast<Rebuilding*>(root->GetChildren()[1]);
  EXPECT_EQ(rebuilt->GetGeneration(), 2);
  EXPECT_FALSE(rebuilt->IsTaggedForDeletion());

  // With recreation disabled, the next video-ready message leaves the same entity in the same
  // place.
  rebuilt->DisableRecreateSelf();
  GetMessageManager()->QueueGUIMessageXY(GUI_MESSAGE_VIDEO_READY, 0, 0, 0, TIMER_SYSTEM);
  app.Step(16);
  EXPECT_EQ(root->GetChildren()[1], rebuilt);
}

}  // namespace
