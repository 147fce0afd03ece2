// Delivery of named functions through the entity tree: the recursive calls declared in
// entity/Entity.h.
#include <cstring>

#include "core/Alignment.h"
#include "core/NameKey.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "entity/EntityWalk.h"
#include "runtime/ErrorReport.h"

namespace {

void CallOnChildren(size_t frame, const NameKey& name, VariantList* arguments);

// Fires the function on the entity that the frame visits, then on its subtree. The walk goes down
// only where there are children, so that reaching a leaf costs no call of its own.
inline void CallRecursively(Entity* entity, size_t frame, const NameKey& name, VariantList* arguments) {
  entity->GetVariables().CallFunctionIfPresent(name, arguments);
  if (EntityWalk::HasChildren(frame)) {
    CallOnChildren(frame, name, arguments);
  }
}

void CallOnChildren(size_t frame, const NameKey& name, VariantList* arguments) {
  EntityWalk::VisitChildren(frame, EntityWalk::FETCH_LOOKUP, [&](Entity* child, size_t childFrame) {
    CallRecursively(child, childFrame, name, arguments);
  });
}

struct Delivery {
  const std::string& name;
  // The names interned once for the whole walk.
  NameKey key;
  VariantList& list;
  NameKey varKey;
  int index;
  DeliveryOp op;
  DeliveryCollector* collector;
};

// Fires the entity's filter hook ("Filter<name>" or "Post<name>") when it has filters and the hook.
bool RunFilterHook(Entity* entity, const std::string& hook, VariantList& list) {
  if (entity->GetFilterCount() <= 0 || entity->GetVariables().FindFunction(hook) == nullptr) {
    return false;
  }
  entity->GetVariables().CallFunctionIfPresent(hook, &list);
  return true;
}

// Moves the position for the entity's children by the entity's variable. False, reported, for a
// variable that is no Vec2 and for a bad op.
bool TranslateForChildren(const Delivery& delivery, Variant* var, Vec2& position) {
  if (var->GetKind() != VARIANT_VEC2) {
    ReportError("Don't know how to add this type");
    return false;
  }
  switch (delivery.op) {
    case DELIVERY_ADD:
    case DELIVERY_ADD_ALIGNED: position = var->GetVec2() + position; return true;
    case DELIVERY_SUBTRACT:
    case DELIVERY_SUBTRACT_ALIGNED: position = position - var->GetVec2(); return true;
    default: ReportError("CallFunctionRecursivelyWithUpdatedVar: Bad op"); return false;
  }
}

// Gives the item its old position back, setting nothing when it still holds it: on the way
// through a leaf nothing was moved.
void RestorePosition(Variant& item, const Vec2& given) {
  if (item.GetKind() != VARIANT_VEC2 || std::memcmp(&item.GetVec2(), &given, sizeof given) != 0) {
    item.SetVec2(given);
  }
}

void DeliverToChildren(size_t frame, const Delivery& delivery);

// The delivery to the entity that the frame visits, then to its subtree (as CallRecursively).
inline void DeliverAt(Entity* entity, size_t frame, const Delivery& delivery) {
  VariantList& list = delivery.list;
  const auto alive = [frame] { return EntityWalk::IsAlive(frame); };

  // Only entities with filters pay for the hooks' names.
  const bool hasFilters = entity->GetFilterCount() > 0;
  const std::string postHook = hasFilters ? "Post" + delivery.name : std::string();
  bool filtered = false;
  if (hasFilters) {
    list[3].SetUInt32(DELIVERY_FILTER_PASS);
    filtered = RunFilterHook(entity, "Filter" + delivery.name, list);
    if (!alive()) {
      return;
    }
    if (filtered && list[3].GetUInt32() == DELIVERY_FILTER_SKIP) {
      RunFilterHook(entity, postHook, list);
      return;
    }
  }

  const Vec2 given = list[delivery.index].GetVec2();
  Vec2 position = given;
  if (delivery.op == DELIVERY_ADD_ALIGNED || delivery.op == DELIVERY_SUBTRACT_ALIGNED) {
    const Vec2 offset = entity->GetAlignmentOffset();
    if (offset.x != 0 || offset.y != 0) {
      position = delivery.op == DELIVERY_ADD_ALIGNED ? position - offset : position + offset;
      list[delivery.index].SetVec2(position);
    }
  }

  if (delivery.collector != nullptr) {
    delivery.collector->push_back({entity, entity->GetLifetime().MakeWatch(), position});
  } else {
    entity->GetVariables().CallFunctionIfPresent(delivery.key, &list);
    if (!alive()) {
      RestorePosition(list[delivery.index], given);
      return;
    }
  }

  const bool visitChildren =
      (!filtered || list[3].GetUInt32() != DELIVERY_FILTER_SKIP_CHILDREN) && EntityWalk::HasChildren(frame);
  // Looked up after the handlers, which may have made or removed it; checked on leaves too, so
  // that a bad variable is reported wherever it is.
  Variant* var = entity->GetVariables().FindVarRemembered(delivery.varKey);
  if (var != nullptr && TranslateForChildren(delivery, var, position) && visitChildren) {
    list[delivery.index].SetVec2(position);
  }
  if (visitChildren) {
    DeliverToChildren(frame, delivery);
  }
  RestorePosition(list[delivery.index], given);
  if (hasFilters && alive()) {
    RunFilterHook(entity, postHook, list);
  }
}

void DeliverToChildren(size_t frame, const Delivery& delivery) {
  EntityWalk::VisitChildren(frame, EntityWalk::FETCH_COMPONENTS, [&](Entity* child, size_t childFrame) {
    DeliverAt(child, childFrame, delivery);
  });
}

}  // namespace

void Entity::CallFunctionRecursively(const std::string& name, VariantList* arguments) {
  const NameKey key = NameKey::Interned(name);
  EntityWalk::VisitEntity(
      this, [&](Entity* entity, size_t frame) { CallRecursively(entity, frame, key, arguments); });
}

void CallFunctionRecursivelyWithUpdatedVar(Entity* entity, const std::string& name, VariantList* arguments,
                                           const std::string& varName, int index, DeliveryOp op,
                                           DeliveryCollector* collector) {
  const Delivery delivery{
      name, NameKey::Interned(name), *arguments, NameKey::Interned(varName), index, op, collector};
  EntityWalk::VisitEntity(entity,
                          [&](Entity* reached, size_t frame) { DeliverAt(reached, frame, delivery); });
}

void Entity::CallFunctionRecursivelyWithUpdatedVarInReverse(const std::string& name, VariantList* arguments,
                                                            const std::string& varName, int index,
                                                            DeliveryOp op) {
  DeliveryCollector reached;
  CallFunctionRecursivelyWithUpdatedVar(this, name, arguments, varName, index, op, &reached);
  Variant& item = (*arguments)[index];
  const Vec2 given = item.GetVec2();
  const NameKey key = NameKey::Interned(name);
  for (auto target = reached.rbegin(); target != reached.rend(); ++target) {
    if (!target->life.IsOver()) {
      item.SetVec2(target->position);
      target->entity->GetVariables().CallFunctionIfPresent(key, arguments);
    }
  }
  item.SetVec2(given);
}

Vec2 Entity::GetAlignmentOffset() {
  if (m_alignment == nullptr || m_alignmentTakenAt != m_variables.VarsRemovedCount()) {
    m_alignment = GetVarWithDefault("alignment", Variant(uint32_t{0}));
    m_size = GetVarWithDefault("size2d", Variant(Vec2(0, 0)));
    GetVarWithDefault("pos2d", Variant(Vec2(0, 0)));
    m_alignmentTakenAt = m_variables.VarsRemovedCount();
  }
  const uint32_t alignment = m_alignment->GetUInt32();
  return alignment == ALIGNMENT_UPPER_LEFT ? Vec2(0, 0) : AlignmentOffset(m_size->GetVec2(), alignment);
}
