// The centre of the sample's screen: the framework's images and text on a framed panel.
#include "App.h"
#include "SampleStyle.h"

#include "app/KeyTranslation.h"
#include "components/ArcadeInputComponent.h"
#include "components/BlinkComponent.h"
#include "components/FocusInputComponent.h"
#include "components/FocusRenderComponent.h"
#include "components/FocusUpdateComponent.h"
#include "components/InterpolateComponent.h"
#include "components/UnderlineRenderComponent.h"
#include "core/Alignment.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/RectI.h"
#include "graphics/ResourceManager.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/SurfaceAnim.h"
#include "guikit/EntityAnimation.h"
#include "guikit/EntityImageFactories.h"
#include "guikit/EntityProperties.h"
#include "guikit/EntityTextFactories.h"
#include "input/GamepadManager.h"
#include "runtime/LogMessage.h"

namespace {

// The colour of a square of the direction cross while its direction is not held;
// ShowHeldDirections switches a held one to kBar and back to this.
constexpr PackedColor kDirectionIdle = 0x5A4226FF;
constexpr PackedColor kFixedText = 0xA0E0A0FF;

constexpr char kMenuImage[] = "interface/large/generic_menu.mvtex";
// Cut into a 2 x 1 grid by AddImages, so frame (1, 0) is the second cell.
constexpr char kCheckBoxImage[] = "interface/checkbox.mvtex";
constexpr char kPanelImage[] = "interface/nine_slice_box.mvtex";
// Cut into a 1 x 2 grid, top cap in row 0 and bottom cap in row 1.
constexpr char kBarCapsImage[] = "interface/scroll_bar_caps.mvtex";

// Wrapped to the panel's width below it; the colour code carries over to the following lines.
constexpr char kParagraph[] =
    "Text is drawn with bitmap fonts that the build bakes from DejaVu TrueType faces. This paragraph "
    "is wrapped to the width of the panel above and every line is centred; `6a colour code carries "
    "over from one line to the next`` until it is popped, and kerning pulls pairs such as To, AV "
    "and Yo closer together.";

// A loop of the bar across the panel and a turn of the turning image, and the hint's blink, in
// milliseconds.
constexpr uint32_t kBarPeriodMs = 4000;
// Set as the hint's blinkSpeedMS before its BlinkComponent is added.
constexpr uint32_t kHintBlinkMs = 800;

// Keys that steer the arcade input, each to the direction key it stands for.
struct DirectionKeyBinding {
  uint32_t key;
  uint32_t direction;
};
// The arrow keys stand for themselves and W, A, S, D for the matching arrows; AddArcadeInput binds
// all eight under the one action name "steer".
constexpr DirectionKeyBinding kDirectionKeys[] = {
    {FRAMEWORK_KEY_LEFT, FRAMEWORK_KEY_LEFT},
    {FRAMEWORK_KEY_RIGHT, FRAMEWORK_KEY_RIGHT},
    {FRAMEWORK_KEY_UP, FRAMEWORK_KEY_UP},
    {FRAMEWORK_KEY_DOWN, FRAMEWORK_KEY_DOWN},
    {'A', FRAMEWORK_KEY_LEFT},
    {'D', FRAMEWORK_KEY_RIGHT},
    {'W', FRAMEWORK_KEY_UP},
    {'S', FRAMEWORK_KEY_DOWN},
};
// The side of one square of the cross of directions.
constexpr float kDirectionSquare = 14;

// Makes a rectangle over the given bounds in the parent's coordinates and names it, returning it
// so a caller can reach its RectRender or colour.
Entity* AddBox(Entity* parent, const char* name, const Rect& box, PackedColor color) {
  Entity* entity = MakeRectFromBounds(parent, box, color);
  entity->SetName(name);
  return entity;
}

// The font is set at scale 1; the colour defaults to white.
Entity* AddLabel(Entity* parent, const char* name, const Vec2& position, uint32_t font,
                 const std::string& text, PackedColor color = kWhite) {
  Entity* label = MakeTextLabel(parent, name, position.x, position.y, text);
  SetEntityFont(label, font, 1);
  label->GetVar("color")->SetUInt32(color);
  return label;
}

// Animates the entity's variable from its value now to the target over the period, again and again.
void AddLoop(Entity* entity, const char* variable, const Variant& target, uint32_t periodMs) {
  // The interpolation is named after the variable, so the bar's "size2d" loop and the turning
  // image's "rotation" loop each get their own name.
  AttachInterpolation(entity, std::string("loop_") + variable, variable, target, periodMs, 0, 0,
                      INTERPOLATE_ON_FINISH_LOOP, kDefaultTiming);
}

// Shows the frames of the image's grid in turn.
void AnimateFrames(Entity* image, const Vec2& first, const Vec2& last) {
  // Hands the first and last cells of the overlay's grid to SetupAnimFrames; AddImages sets the
  // grid with SetOverlayAnimGrid before calling this.
  VariantList frames;
  frames[0].SetUInt32(2);
  frames[1].SetVec2(first);
  frames[2].SetVec2(last);
  image->FindComponent("OverlayRender")->GetVariables().CallFunction("SetupAnimFrames", &frames);
}

// The first entry is the key and the second its state: 1 logs "pressed", any other value
// "released".
void LogArcadeKey(VariantList* list) {
  LogMessage("Arcade key %u %s", (*list)[0].GetUInt32(),
             (*list)[1].GetUInt32() == 1 ? "pressed" : "released");
}

}  // namespace

void App::BuildScene() {
  Entity* root = GetEntityRoot();
  // The root gets the focus update, render and input components; every other entity of the scene
  // is added below it.
  root->AddComponent(new FocusUpdateComponent());
  root->AddComponent(new FocusRenderComponent());
  root->AddComponent(new FocusInputComponent());

  const float width = GetScreenWidthF();
  const float height = GetScreenHeightF();
  AddBox(root, "background", Rect(0, 0, width, height), kBackground);
  // The panel takes half the width and a third of the height, centred: on 1024 x 768 it is 512 x
  // 256 with its corner at (256, 256).
  const float panelWidth = width / 2;
  const float panelHeight = height / 3;
  const float panelLeft = (width - panelWidth) / 2;
  const float panelTop = (height - panelHeight) / 2;
  const Rect panelBox(panelLeft, panelTop, panelLeft + panelWidth, panelTop + panelHeight);
  Entity* panel = AddBox(root, "panel", panelBox, kPanel);
  // The panel's frame comes from the nine-slice image, drawn with a white border colour.
  EntityComponent* frame = panel->FindComponent("RectRender");
  frame->GetVar("borderColor")->SetUInt32(kWhite);
  frame->GetVar("bmpBorderFileName")->SetText(kPanelImage);

  // A bar filling across the panel.
  Entity* bar = AddBox(panel, "bar", Rect(16, panelHeight - 40, 16, panelHeight - 24), kBar);
  // The bar starts with no width (left and right both 16) and grows to panelWidth - 32, leaving 16
  // on each side, then starts over every 4000 ms.
  AddLoop(bar, "size2d", Variant(Vec2(panelWidth - 32, 16)), kBarPeriodMs);
  AddImages(panel);
  // The cross's centre lies 48 in from the panel's right edge and 72 up from its bottom.
  AddDirectionCross(panel, Vec2(panelWidth - 48, panelHeight - 72));
  AddBox(root, "divider", Rect(panelBox.left, panelBox.bottom + 24, panelBox.right, panelBox.bottom + 25),
         kPanelEdge);
  // AddTexts returns the height below its last line, where the wrapped paragraph begins.
  const float textBottom = AddTexts(panelBox);

  // Drawn over the tree: the paragraph wrapped to the panel's width, then the advertising banner.
  Entity* paragraph = MakeEntity(root, "paragraph");
  SetEntityPos(paragraph, Vec2(panelBox.left, textBottom));
  // The first entry of the render list is the parent's offset, added to the entity's position; the
  // box runs the panel's width from there to the screen's foot.
  paragraph->Connect(*paragraph->GetFunction("OnRender"), [this, paragraph, panelWidth](VariantList* list) {
    const Vec2 corner = (*list)[0].GetVec2() + GetEntityPos(paragraph);
    RectI box(static_cast<int32_t>(corner.x), static_cast<int32_t>(corner.y),
              static_cast<int32_t>(corner.x + panelWidth), static_cast<int32_t>(GetScreenHeightF()));
    // The entity's alpha replaces the lowest byte of white: an alpha of 0.5 gives 127 (truncated
    // from 127.5) and the colour 0xFFFFFF7F.
    const auto alpha = static_cast<uint32_t>(255 * paragraph->GetVar("alpha")->GetFloat());
    GetFont(FONT_TEXT)->DrawWrappedInRect(box, kParagraph, true, false, (kWhite & ~0xFFu) | alpha, 1, false,
                                          kTextBox);
  });
  Entity* banner = MakeEntity(root, "banner");
  // The banner area is drawn on each render of this entity, made last so it comes after the
  // paragraph.
  banner->Connect(*banner->GetFunction("OnRender"), [this](VariantList*) { m_ads.DrawBannerArea(); });
}

float App::AddTexts(const Rect& panel) {
  Entity* root = GetEntityRoot();
  const float centre = (panel.left + panel.right) / 2;
  // Both headings sit between the screen's top and the panel, at 30 % and 62 % of the panel's top:
  // with the top at 256, at 76.8 and 158.72.
  Entity* title = AddLabel(root, "title", Vec2(centre, panel.top * 0.3f), FONT_TITLE, "Blockvale");
  SetEntityAlignment(title, ALIGNMENT_UPPER_CENTER);
  SetEntityTextShadow(title, kShadow);
  Entity* slots = AddLabel(root, "slots", Vec2(centre, panel.top * 0.62f), FONT_LARGE,
                           "`4Bitmap fonts`` in `3four`` slots");
  SetEntityAlignment(slots, ALIGNMENT_UPPER_CENTER);
  SetEntityScale(slots, Vec2(0.8f, 0.8f));

  // One line of font 0 plus 4 between rows.
  const float lineStep = GetFont(FONT_TEXT)->GetLineHeight(1) + 4;
  float y = panel.bottom + 40;
  AddLabel(root, "colours", Vec2(panel.left, y), FONT_TEXT,
           "Colour codes: `1red`` `2green`` `3blue`` `4gold`` `5purple`` and back to white");
  y += lineStep;
  AddLabel(root, "fixed", Vec2(panel.left, y), FONT_FIXED, "font 3> fixed width 0123456789 {}[]", kFixedText);
  y += lineStep + 8;
  Entity* wave = AddLabel(root, "wave", Vec2(panel.left, y), FONT_TEXT, "a line of text riding on a wave");
  wave->FindComponent("TextRender")->GetVar("style")->SetUInt32(1);

  // A blinking, underlined hint at the panel's right.
  Entity* hint = AddLabel(root, "hint", Vec2(panel.right, y), FONT_TEXT, "Press B to buy the gem bag", kHint);
  // Aligned upper right, so its right edge meets the panel's right edge on the wave's row.
  SetEntityAlignment(hint, ALIGNMENT_UPPER_RIGHT);
  hint->AddComponent(new UnderlineRenderComponent());
  hint->GetVar("blinkSpeedMS")->SetUInt32(kHintBlinkMs);
  hint->AddComponent(new BlinkComponent());
  // Past the hint's row with 16 to spare.
  return y + lineStep + 16;
}

void App::AddImages(Entity* panel) {
  // Row of images 24 below the panel's top, in the panel's coordinates.
  const float row = 24;
  // Whole, then at half size turning about its centre.
  MakeImage(panel, "menu", kMenuImage, 24, row);
  Entity* turning = MakeImage(panel, "turningMenu", kMenuImage, 220, row + 40);
  SetEntityAlignment(turning, ALIGNMENT_CENTER);
  SetEntityScale(turning, Vec2(0.5f, 0.5f));
  // Turns a full 360 degrees every 4000 ms, the same period as the bar.
  AddLoop(turning, "rotation", Variant(360.0f), kBarPeriodMs);

  // The check box's two frames in turn, then the checked one twice as large, unfiltered.
  if (SurfaceAnim* checkBox = AppResourceManager()->GetSurfaceResourceAnim(kCheckBoxImage, true)) {
    checkBox->SetLinearFiltering(false);
  }
  Entity* toggling = MakeImage(panel, "checkBox", kCheckBoxImage, 290, row);
  SetOverlayAnimGrid(toggling, 2, 1);
  AnimateFrames(toggling, Vec2(0, 0), Vec2(1, 0));
  Entity* checked = MakeImage(panel, "checked", kCheckBoxImage, 340, row);
  SetEntityScale(checked, Vec2(2, 2));
  // Shows only the cell at (1, 0), the second of the grid.
  SetOverlayAnimGrid(checked, 2, 1, 1, 0);

  // A scroll bar: the two caps with a filled middle, in the bar's colour.
  const float x = 420;
  Entity* topCap = MakeImage(panel, "barTop", kBarCapsImage, x, row);
  SetOverlayAnimGrid(topCap, 1, 2);
  // Read after the grid is set, so it is the size of one cap; the middle box is one cap wide and
  // 64 tall, and the bottom cap starts below it.
  const Vec2 cap = topCap->FindComponent("OverlayRender")->GetVar("frameSize2d")->GetVec2();
  AddBox(panel, "barMiddle", Rect(x, row + cap.y, x + cap.x, row + cap.y + 64), kBar);
  Entity* bottomCap = MakeImage(panel, "barBottom", kBarCapsImage, x, row + cap.y + 64);
  SetOverlayAnimGrid(bottomCap, 1, 2, 0, 1);
  for (Entity* image : {topCap, bottomCap}) {
    image->GetVar("color")->SetUInt32(kBar);
  }
}

void App::AddArcadeInput() {
  Entity* player = MakeEntity(GetEntityRoot(), "Player");
  // Kept for ShowHeldDirections, which reads the held directions from it.
  m_arcade = static_cast<ArcadeInputComponent*>(player->AddComponent(new ArcadeInputComponent()));
  for (const DirectionKeyBinding& binding : kDirectionKeys) {
    m_arcade->AddKeyBindingByValues("steer", binding.key, binding.direction, false, 0);
  }
  GamepadManager* pads = GetGamepadManager();
  // Without a pad at the default index the keyboard bindings alone steer.
  if (Gamepad* pad = pads->GetPad(pads->GetDefaultPadIndex())) {
    pad->AttachArcadeInput(m_arcade, true, true);
  }
  // Every arcade key event, from keys or pad, is logged through LogArcadeKey.
  ArcadeInputSignal().connect(&LogArcadeKey);
}

void App::AddDirectionCross(Entity* parent, const Vec2& centre) {
  // Where each direction's square lies from the centre, in squares.
  const Vec2 offsets[4] = {Vec2(-1, 0), Vec2(1, 0), Vec2(0, -1), Vec2(0, 1)};
  for (int32_t direction = ARCADE_DIRECTION_LEFT; direction <= ARCADE_DIRECTION_DOWN; ++direction) {
    // The half-square shift centres each square on its offset: for left, x = centre.x - 1.5 * 14 =
    // centre.x - 21; each square is drawn 12 wide, leaving a gap of 2.
    const float x = centre.x + (offsets[direction].x - 0.5f) * kDirectionSquare;
    const float y = centre.y + (offsets[direction].y - 0.5f) * kDirectionSquare;
    m_directionSquares[direction] = AddBox(
        parent, "direction", Rect(x, y, x + kDirectionSquare - 2, y + kDirectionSquare - 2), kDirectionIdle);
  }
}

void App::ShowHeldDirections() {
  // All start unheld, so with no arcade component every square shows idle.
  bool held[4] = {};
  if (m_arcade != nullptr) {
    m_arcade->ReadDirectionPressFlags(held[ARCADE_DIRECTION_LEFT], held[ARCADE_DIRECTION_RIGHT],
                                      held[ARCADE_DIRECTION_UP], held[ARCADE_DIRECTION_DOWN]);
  }
  for (int32_t direction = ARCADE_DIRECTION_LEFT; direction <= ARCADE_DIRECTION_DOWN; ++direction) {
    // Squares stay null until AddDirectionCross has made them, so this may run before the cross
    // exists.
    if (m_directionSquares[direction] != nullptr) {
      m_directionSquares[direction]->GetVar("color")->SetUInt32(held[direction] ? kBar : kDirectionIdle);
    }
  }
}
