/*
 * Draws one frame of a sprite-sheet image on its entity and keeps the entity's size tied to the
 * frame size. OnAdd caches pointers to the entity's transform and colour variables and to its own
 * frame variables. It then connects "fileName" changes to LoadImage and the setup commands to the
 * frame-cutting methods. m_surface comes either from the resource manager, unowned, or from
 * SetSurface, and m_owned decides whether DropSurface deletes it. OnUpdate steps a listed frame
 * sequence by writing "frameX" and "frameY", which OnRender reads to pick the frame.
 */
#include "components/OverlayRenderComponent.h"

#include <algorithm>

#include "app/BaseApp.h"
#include "core/Alignment.h"
#include "core/Color.h"
#include "core/ScalarMath.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/RenderDevice.h"
#include "graphics/ResourceManager.h"
#include "graphics/SurfaceAnim.h"
#include "runtime/AppClock.h"
#include "runtime/ErrorReport.h"

namespace {

constexpr double kMinimumAlpha = 0.01;
constexpr uint32_t kFrameListPeriodMs = 1000;
// A list holds the count and then this many frames.
constexpr uint32_t kMaxListedFrames = VariantList::kSize - 1;

}  // namespace

OverlayRenderComponent::~OverlayRenderComponent() {
  // Looked up with FindVar and null-checked; the texture is released only when the variable is
  // present and non-zero, and before the surface is dropped.
  Variant* unload = GetVariables().FindVar("unloadImageAtOnKill");
  if (m_surface != nullptr && unload != nullptr && unload->GetUInt32() != 0) {
    m_surface->ReleaseTexture();
  }
  DropSurface();
}

void OverlayRenderComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_position = &owner->GetVar("pos2d")->GetVec2();
  m_entitySize = owner->GetVar("size2d");
  m_entitySize->GetVec2();
  Variant* scale = owner->GetVarWithDefault("scale2d", Variant(Vec2(1, 1)));
  m_scale = &scale->GetVec2();
  m_rotation = &owner->GetVar("rotation")->GetFloat();
  m_rotationCenter = &owner->GetVarWithDefault("rotationCenter", Variant(Vec2(0.5f, 0.5f)))->GetVec2();
  m_color = &owner->GetVarWithDefault("color", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_entityColorMod = &owner->GetVarWithDefault("colorMod", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_alpha = &owner->GetVarWithDefault("alpha", Variant(1.0f))->GetFloat();
  m_visible = &owner->GetVarWithDefault("visible", Variant(uint32_t{1}))->GetUInt32();

  m_usePersonalColorMod = &GetVarWithDefault("usePersonalColorMod", Variant(uint32_t{0}))->GetUInt32();
  m_colorMod = &GetVarWithDefault("colorMod", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_frameX = GetVar("frameX");
  m_frameX->GetUInt32();
  m_frameY = GetVar("frameY");
  m_frameY->GetUInt32();
  m_flipX = &GetVar("flipX")->GetUInt32();
  m_flipY = &GetVar("flipY")->GetUInt32();
  // Starts at (0, 0); UpdateSizes rewrites it whenever the surface or its grid changes.
  m_frameSize = GetVarWithDefault("frameSize2d", Variant(Vec2(0, 0)));
  Variant* fileName = GetVarWithDefault("fileName", Variant(std::string()));

  Connect(fileName->ChangeSignal(), [this](Variant* name) { LoadImage(name); });
  Connect(scale->ChangeSignal(), [this](Variant*) { UpdateEntitySize(); });
  ConnectToFunction("SetupAnim", [this](VariantList* list) { SetupAnim(list); });
  ConnectToFunction("SetupAnimBySize", [this](VariantList* list) { SetupAnimBySize(list); });
  ConnectToFunction("SetupAnimFrames", [this](VariantList* list) { SetupAnimFrames(list); });
  ConnectToFunction("RemoveAnimFrames", [this](VariantList*) {
    m_frames.clear();
    m_framesOn = false;
  });
  ConnectToOwnerFunction<&OverlayRenderComponent::OnRender>("OnRender");
  ConnectToOwnerFunction<&OverlayRenderComponent::OnUpdate>("OnUpdate");
}

void OverlayRenderComponent::DropSurface() {
  if (m_owned) {
    delete m_surface;
  }
  m_surface = nullptr;
  m_owned = false;
}

void OverlayRenderComponent::SetSurface(SurfaceAnim* surface, bool owned) {
  // Returning early keeps DropSurface from deleting the very surface being set.
  if (surface == m_surface) {
    return;
  }
  DropSurface();
  m_surface = surface;
  m_owned = owned;
  UpdateSizes();
}

void OverlayRenderComponent::LoadImage(Variant* fileName) {
  // The previous surface is dropped first, and deleted if owned; the cached result is never owned,
  // because DropSurface leaves m_owned false.
  DropSurface();
  const bool addBasePath = GetVar("dontAddBasePath")->GetUInt32() == 0;
  m_surface = AppResourceManager()->GetSurfaceResourceAnim(fileName->GetText(), addBasePath);
  UpdateSizes();
}

bool OverlayRenderComponent::IsImageLoaded() const { return m_surface != nullptr && m_surface->IsLoaded(); }

void OverlayRenderComponent::UpdateSizes() {
  // Without a loaded image the frame size reads (0, 0), while the entity's "size2d" keeps its last
  // value.
  if (!IsImageLoaded()) {
    m_frameSize->SetVec2(Vec2(0, 0));
    return;
  }
  UpdateEntitySize();
  m_frameSize->SetVec2(Vec2(m_surface->GetFrameWidth(), m_surface->GetFrameHeight()));
}

void OverlayRenderComponent::UpdateEntitySize() {
  // A 32 by 16 frame at scale (2, 1) gives a size2d of 64 by 16.
  if (IsImageLoaded()) {
    m_entitySize->SetVec2(
        Vec2(m_surface->GetFrameWidth() * m_scale->x, m_surface->GetFrameHeight() * m_scale->y));
  }
}

bool OverlayRenderComponent::CanCutImage() const {
  if (m_surface == nullptr) {
    ReportError("OverlayRenderComponent::SetupAnim: Must load an image first");
    return false;
  }
  return true;
}

void OverlayRenderComponent::SetupAnim(VariantList* list) {
  if (!CanCutImage()) {
    return;
  }
  VariantList arguments = ArgumentsOf(list);
  const uint32_t columns = arguments[0].GetUInt32();
  const uint32_t rows = arguments[1].GetUInt32();
  GetVar("totalFramesX")->SetUInt32(columns);
  GetVar("totalFramesY")->SetUInt32(rows);
  m_surface->SetFrameGrid(static_cast<int32_t>(columns), static_cast<int32_t>(rows));
  UpdateSizes();
}

void OverlayRenderComponent::SetupAnimBySize(VariantList* list) {
  if (!CanCutImage()) {
    return;
  }
  VariantList arguments = ArgumentsOf(list);
  m_surface->SetFrameSize(static_cast<int32_t>(arguments[0].GetUInt32()),
                          static_cast<int32_t>(arguments[1].GetUInt32()));
  UpdateSizes();
}

void OverlayRenderComponent::SetupAnimFrames(VariantList* list) {
  VariantList arguments = ArgumentsOf(list);
  // [0] holds the count, so at most kMaxListedFrames frames fit; a larger n is cut down to that,
  // and a count of 0 stops the sequence. Unlike the other setup commands, this one needs no image.
  const uint32_t count = std::min(arguments[0].GetUInt32(), kMaxListedFrames);
  m_frames.clear();
  for (uint32_t i = 1; i <= count; ++i) {
    const Vec2 frame = arguments[static_cast<int>(i)].GetVec2();
    m_frames.emplace_back(TruncateToInt32(frame.x), TruncateToInt32(frame.y));
  }
  m_framesOn = !m_frames.empty();
}

void OverlayRenderComponent::OnRender(VariantList* list) {
  if (*m_visible == 0 || !IsImageLoaded() || !(static_cast<double>(*m_alpha) > kMinimumAlpha)) {
    return;
  }
  const Vec2 corner = *m_position + (*list)[0].GetVec2();
  const PackedColor tint = *m_usePersonalColorMod != 0 ? *m_colorMod : *m_entityColorMod;
  const PackedColor color = ModulateColor(*m_color, tint, *m_alpha);
  // The low byte of the packed colour is its alpha; zero after modulation means nothing would
  // show.
  if ((color & 0xFF) == 0) {
    return;
  }
  const float rotation = *m_rotation;
  const Vec2 size = m_entitySize->GetVec2();
  // A turned image may reach into the view from anywhere.
  if (rotation == 0 && (corner.y < -size.y || corner.y > GetViewHeight())) {
    return;
  }
  const Vec2 scale = *m_scale;
  const float frameWidth = m_surface->GetFrameWidth();
  const float frameHeight = m_surface->GetFrameHeight();
  // The rotation centre in pixels: with rotationCenter (0.5, 0.5), a 32 by 32 frame at scale 2
  // turns about the corner plus (32, 32).
  const Vec2 centre(corner.x + scale.x * frameWidth * m_rotationCenter->x,
                    corner.y + scale.y * frameHeight * m_rotationCenter->y);
  const auto column = static_cast<int32_t>(m_frameX->GetUInt32());
  const auto row = static_cast<int32_t>(m_frameY->GetUInt32());
  const bool flipX = *m_flipX != 0;
  const bool flipY = *m_flipY != 0;
  // Scaled or mirrored frames take the scaled path, which draws nothing when either scale is 0;
  // plain frames use DrawFrame.
  if (scale != Vec2(1, 1) || flipX || flipY) {
    if (scale.x != 0 && scale.y != 0) {
      m_surface->DrawFrameScaled(corner.x, corner.y, column, row, scale, ALIGNMENT_UPPER_LEFT, color,
                                 rotation, centre, flipX, flipY, nullptr, 0);
    }
  } else {
    m_surface->DrawFrame(corner.x, corner.y, column, row, color, rotation, centre);
  }
}

void OverlayRenderComponent::OnUpdate(VariantList*) {
  // The component's own fields first: most images show no frame list, and the entity's
  // variables are further away in memory.
  if (!m_framesOn || m_frames.empty() || *m_visible == 0 || !IsImageLoaded() ||
      !(static_cast<double>(*m_alpha) > kMinimumAlpha)) {
    return;
  }
  // One frame per second of the system tick, in a cycle: with 3 frames at tick 7500 ms, 7500 /
  // 1000 = 7 and 7 % 3 = 1, which picks the second frame.
  const Vec2i& frame = m_frames[AppTickMs(TIMER_SYSTEM) / kFrameListPeriodMs % m_frames.size()];
  m_frameX->SetUInt32(static_cast<uint32_t>(frame.x));
  m_frameY->SetUInt32(static_cast<uint32_t>(frame.y));
}
