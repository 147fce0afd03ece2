/*
 * Checks how components attach to an entity, share its variables and functions, and leave it.
 * RecordingComponent binds in OnAdd like a real component. It keeps pointers into the owner's
 * variables, created with its default only when absent. It connects handlers to the owner's
 * "OnUpdate" and its own "SetupAnim", and logs updates, removal and deletion to a CallTrace. The
 * tests cover lookup by name, handler order, removal of duplicates, deletion with and without an
 * owner, OnDelete, and a component removing itself from its own handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "support/CallTrace.h"
#include "support/TestApp.h"

namespace {

// A component that binds the way every component does, and records what happens to it.
class RecordingComponent : public EntityComponent {
public:
  // The padding given here is used only when the owner has no "touchPadding" yet.
  RecordingComponent(std::string name, CallTrace* trace, Rect touchPadding = Rect(20, 5, 20, 15))
      : EntityComponent(std::move(name)), m_trace(trace), m_touchPaddingDefault(touchPadding) {}
  // Recording on deletion lets the tests see removal and deletion in order.
  ~RecordingComponent() override { m_trace->Record(GetName() + " deleted"); }

  void OnAdd(Entity* owner) override {
    // The base call comes first, so GetParent and the connect helpers have the owner to work with.
    EntityComponent::OnAdd(owner);
    // The pointer targets the variable's stored Rect, so it reflects later writes by anyone for as
    // long as that variable exists.
    m_touchPadding = &owner->GetVarWithDefault("touchPadding", Variant(m_touchPaddingDefault))->GetRect();
    m_alpha = &owner->GetVarWithDefault("alpha", Variant(1.0f))->GetFloat();
    ConnectToOwnerFunction("OnUpdate", [this](VariantList*) { m_trace->Record(GetName() + " update"); });
    // "SetupAnim" is on the component's own function table; its handler writes item 0 of the call
    // into the owner's "alpha" through the stored pointer.
    ConnectToFunction("SetupAnim", [this](VariantList* list) { *m_alpha = (*list)[0].GetFloat(); });
  }

  void OnRemove() override {
    // Recorded before the base OnRemove, so "removed" precedes anything the base does.
    m_trace->Record(GetName() + " removed");
    EntityComponent::OnRemove();
  }

  const Rect& TouchPadding() const { return *m_touchPadding; }
  float Alpha() const { return *m_alpha; }

private:
  CallTrace* m_trace;
  Rect m_touchPaddingDefault;
  Rect* m_touchPadding = nullptr;
  float* m_alpha = nullptr;
};

class EntityComponentTest : public ::testing::Test {
protected:
  // The components report to the trace until they die, so they die first.
  ~EntityComponentTest() override { delete entity; }

  RecordingComponent* Make(const char* name) { return new RecordingComponent(name, &trace); }

  // Members initialise in declaration order, so the test app exists before AppRootEntity is asked
  // for the root below.
  TestApp& app = InitTestApp();
  Entity* entity = AppRootEntity()->AddEntity(new Entity("e"));
  CallTrace trace;
};

// Two components with one name both stay attached, and FindComponent returns the earliest in the
// list. Adding nullptr returns nullptr and raises the app's error flag. With true, the search
// moves up through the ancestors.
TEST_F(EntityComponentTest, AddingBindsAndFindingIsByName) {
  EntityComponent* first = entity->AddComponent(Make("Button2D"));
  EntityComponent* second = entity->AddComponent(Make("Button2D"));
  EXPECT_EQ(first->GetParent(), entity);
  EXPECT_EQ(entity->FindComponent("Button2D"), first) << "the first in list order";
  EXPECT_NE(second, first);
  EXPECT_EQ(entity->AddComponent(nullptr), nullptr);
  EXPECT_TRUE(app.GetErrorFlag());

  Entity* child = entity->AddEntity(new Entity("child"));
  EXPECT_EQ(child->FindComponent("Button2D"), nullptr);
  EXPECT_EQ(child->FindComponent("Button2D", true), first) << "searching the ancestors";
  EXPECT_EQ(child->FindComponent("Missing", true), nullptr);
}

// TouchHandler is added first and creates "touchPadding" with (20, 5, 20, 15). Button2D's own
// default of zeros is ignored because the variable already exists.
TEST_F(EntityComponentTest, TheFirstComponentToCreateAVariableSetsItsStartingValue) {
  auto* touch = static_cast<RecordingComponent*>(entity->AddComponent(Make("TouchHandler")));
  auto* button = static_cast<RecordingComponent*>(
      entity->AddComponent(new RecordingComponent("Button2D", &trace, Rect(0, 0, 0, 0))));
  EXPECT_EQ(button->TouchPadding(), Rect(20, 5, 20, 15));
  EXPECT_EQ(&button->TouchPadding(), &touch->TouchPadding()) << "both keep a pointer to the one value";

  entity->GetVar("alpha")->SetFloat(0.25f);
  EXPECT_EQ(button->Alpha(), 0.25f) << "a change by anyone is seen at once";
  VariantList list = MakeVariantList1(Variant(0.5f));
  button->GetFunction("SetupAnim")->operator()(&list);
  EXPECT_EQ(entity->GetVar("alpha")->GetFloat(), 0.5f);
}

// The game's handler was connected between b and c, so it runs there: connection order decides,
// not who connected.
TEST_F(EntityComponentTest, HandlersOfOneFunctionRunInTheOrderConnected) {
  entity->AddComponent(Make("a"));
  entity->AddComponent(Make("b"));
  entity->GetFunction("OnUpdate")->connect([&](VariantList*) { trace.Record("game update"); });
  entity->AddComponent(Make("c"));
  entity->GetVariables().CallFunction("OnUpdate", nullptr);
  EXPECT_EQ(trace.Joined(), "a update b update game update c update");
}

// The same pointer is in the list twice. One removal with deletion runs OnRemove once, deletes
// once and drops both entries, leaving only "other".
TEST_F(EntityComponentTest, RemovingAComponentThatOccursTwiceDeletesItOnce) {
  RecordingComponent* twice = Make("twice");
  entity->AddComponent(twice);
  entity->AddComponent(Make("other"));
  entity->AddComponent(twice);
  trace.Clear();
  EXPECT_TRUE(entity->RemoveComponent(twice, true));
  EXPECT_EQ(trace.Joined(), "twice removed twice deleted");
  ASSERT_EQ(entity->GetComponents().size(), 1u);
  EXPECT_EQ(entity->GetComponents()[0]->GetName(), "other");
  EXPECT_FALSE(entity->RemoveComponent(nullptr, true));

  trace.Clear();
  EntityComponent* kept = entity->GetComponents()[0];
  // With false the component is only unlinked: no OnRemove record and no deletion. The caller then
  // owns it and deletes it below while the trace still exists. A second removal finds nothing and
  // returns false.
  EXPECT_TRUE(entity->RemoveComponent(kept, false));
  EXPECT_TRUE(entity->GetComponents().empty());
  EXPECT_FALSE(entity->RemoveComponent(kept, false));
  EXPECT_EQ(trace.Joined(), "") << "unlinked only";
  delete kept;
}

// Only the first "x" is removed and deleted, and the second becomes the one FindComponent returns.
TEST_F(EntityComponentTest, DeletingByNameTakesTheFirstMatch) {
  entity->AddComponent(Make("x"));
  EntityComponent* secondX = entity->AddComponent(Make("x"));
  trace.Clear();
  EXPECT_TRUE(entity->DeleteComponentByName("x"));
  EXPECT_EQ(trace.Joined(), "x removed x deleted");
  EXPECT_EQ(entity->FindComponent("x"), secondX);
  EXPECT_FALSE(entity->DeleteComponentByName("y"));
}

TEST_F(EntityComponentTest, RemoveAllComponentsGoesInListOrder) {
  entity->AddComponent(Make("a"));
  entity->AddComponent(Make("b"));
  trace.Clear();
  entity->RemoveAllComponents();
  EXPECT_EQ(trace.Joined(), "a removed a deleted b removed b deleted");
  EXPECT_TRUE(entity->GetComponents().empty());
}

// OnDelete fires with the dying component in item 0, whether it was removed from an entity or
// deleted without ever being added.
TEST_F(EntityComponentTest, OnRemoveFiresTheComponentsOwnOnDelete) {
  EntityComponent* added = entity->AddComponent(new EntityComponent("added"));
  auto* neverAdded = new EntityComponent("never added");
  std::vector<EntityComponent*> deleted;
  for (EntityComponent* component : {added, neverAdded}) {
    component->GetFunction("OnDelete")->connect([&](VariantList* list) {
      deleted.push_back((*list)[0].GetComponent());
    });
  }
  entity->RemoveComponent(added, true);
  delete neverAdded;
  EXPECT_EQ(deleted, (std::vector<EntityComponent*>{added, neverAdded}));

  // This component's OnDelete function was never asked for, and it is deleted all the same.
  auto* silent = new EntityComponent("no OnDelete");
  delete silent;
}

// The deleted component's "OnUpdate" handler is no longer connected, so only "stays" reports.
TEST_F(EntityComponentTest, ADeletedComponentHearsNothingMore) {
  RecordingComponent* component = Make("gone");
  entity->AddComponent(component);
  entity->AddComponent(Make("stays"));
  entity->DeleteComponentByName("gone");
  trace.Clear();
  entity->GetVariables().CallFunction("OnUpdate", nullptr);
  EXPECT_EQ(trace.Joined(), "stays update");
}

// Removes itself at the end of its own update, as a finished interpolation does.
class SelfRemovingComponent : public EntityComponent {
public:
  explicit SelfRemovingComponent(CallTrace* trace) : EntityComponent("SelfRemoving"), m_trace(trace) {}
  void OnAdd(Entity* owner) override {
    EntityComponent::OnAdd(owner);
    ConnectToOwnerFunction("OnUpdate", [this](VariantList*) {
      m_trace->Record("finishing");
      // This deletes the component while the owner's "OnUpdate" is still being delivered, so
      // nothing after this line may touch it.
      GetParent()->RemoveComponent(this, true);
    });
  }

private:
  CallTrace* m_trace;
};

// The first call still reaches "after" though the list shrank under it, and the second no longer
// reaches the removed component.
TEST_F(EntityComponentTest, AComponentMayRemoveItselfFromItsOwnHandler) {
  entity->AddComponent(new SelfRemovingComponent(&trace));
  entity->AddComponent(Make("after"));
  entity->GetVariables().CallFunction("OnUpdate", nullptr);
  entity->GetVariables().CallFunction("OnUpdate", nullptr);
  EXPECT_EQ(trace.Joined(), "finishing after update after update");
  EXPECT_EQ(entity->FindComponent("SelfRemoving"), nullptr);
}

}  // namespace
