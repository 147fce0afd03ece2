/*
 * Holds the out-of-line EntityWalk steps: reading a frame's copied child list while skipping
 * children whose lifetime watch is over, and handing frames a copy of a child list before it
 * changes.
 */
#include "entity/EntityWalk.h"

Entity* EntityWalk::NextCopiedChild(Frame& walking) {
  while (walking.next < walking.copy.size()) {
    // The index moves past each dead child, so it is never revisited.
    const CopiedChild& child = walking.copy[walking.next++];
    if (!child.life.IsOver()) {
      return child.entity;
    }
  }
  return nullptr;
}

void EntityWalk::CopyChildLists(const Entity* entity, bool dies) {
  for (size_t index = 0; index < s_depth; ++index) {
    Frame& frame = s_frames[index];
    if (dies && frame.visited == entity) {
      frame.visitedAlive = false;
    }
    // A frame copies only once, so the first copy stays the walk's view of the list despite later
    // changes.
    if (frame.parent == entity && !frame.copied) {
      frame.copied = true;
      for (Entity* child : entity->GetChildren()) {
        frame.copy.push_back({child, child->GetLifetime().MakeWatch()});
      }
    }
  }
}
