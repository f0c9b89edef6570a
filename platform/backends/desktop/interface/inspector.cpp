/*
 * Browses and edits a running scene through two ImGui windows and outlines its box colliders on an
 * overlay. When visible, a draw projects the collider boxes first, then builds the tree window,
 * then the window for the chosen object. The tree writes selected_ and the second window reads it
 * later in the same draw, so a click takes effect at once. Field edits pass as text through JSON
 * to SceneLoader::setField; a refusal is kept in message_ and shown from the next draw.
 */
#include "platform/backends/desktop/interface/inspector.h"

#include <imgui.h>

#include <exception>

#include "platform/core/engine.h"
#include "platform/core/type_info.h"
#include "platform/physics/box_collider.h"
#include "platform/rendering/camera.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/ui/world_labels.h"

namespace {

// A text field over a std::string that grows as the text does. ImGui's own string helper is
// compiled into the packaged library for one standard library only; this one builds with any.
bool inputText(const char* label, std::string& text, ImGuiInputTextFlags flags) {
  // Captures nothing, so it converts to the plain function pointer ImGui takes; the string travels
  // through UserData instead.
  auto grow = [](ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
      auto* grown = static_cast<std::string*>(data->UserData);
      grown->resize(static_cast<size_t>(data->BufTextLen));
      // The resize may have moved the characters, so ImGui must be pointed at the new storage
      // before it writes on.
      data->Buf = grown->data();
    }
    return 0;
  };
  // The extra byte is the terminator's: a capacity of 15 is offered as 16 bytes, and longer text
  // goes through the callback first.
  return ImGui::InputText(label, text.data(), text.capacity() + 1,
                          flags | ImGuiInputTextFlags_CallbackResize, grow, &text);
}

}  // namespace

namespace platform::desktop {

void Inspector::draw(Engine& engine, const Vec2& screen, ImDrawList& overlay) {
  if (!visible_) return;
  colliders(engine, screen, overlay);
  ImGui::SetNextWindowPos({16, 16}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({380, screen.y * 0.45f}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Scene (F1 hides)")) {
    ImGui::Text("%s", engine.sceneName().c_str());
    for (const auto& root : engine.roots()) tree(*root);
  }
  // ImGui wants End after every Begin, even one that returned false for a collapsed window, so it
  // stays outside the if.
  ImGui::End();
  // On a screen 1000 high the first window covers 16 to 466 and this one starts at 482, leaving a
  // gap of 16.
  ImGui::SetNextWindowPos({16, 32 + screen.y * 0.45f}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({380, screen.y * 0.45f}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Object")) {
    if (SceneObject* o = selected_.get())
      details(engine, *o);
    else
      ImGui::TextUnformatted("Choose an object in the scene tree.");
  }
  ImGui::End();
}

void Inspector::tree(SceneObject& o) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (o.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
  if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 150, 255));
  // The object's address is the node's ID, so objects with equal names open and close separately.
  const bool open = ImGui::TreeNodeEx(&o, flags, "%s", o.name().c_str());
  if (!o.activeInHierarchy()) ImGui::PopStyleColor();
  // Asks about the last item submitted, so it must come before the children are drawn. A click
  // that only opens or closes the node leaves the selection alone.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = Ref<SceneObject>(&o);
  // A closed node pushed nothing, so it must not reach TreePop; an open one, leaves included,
  // must.
  if (!open) return;
  for (const auto& child : o.children()) tree(*child);
  ImGui::TreePop();
}

void Inspector::details(Engine& engine, SceneObject& o) {
  ImGui::TextUnformatted(o.path().c_str());
  bool active = o.activeSelf();
  if (ImGui::Checkbox("active", &active)) o.setActive(active);
  Vec3 p = o.localPosition();
  // ImGui reads and writes three floats from &p.x, which relies on x, y and z lying next to each
  // other in Vec3.
  if (ImGui::DragFloat3("local position", &p.x, 0.05f)) o.setLocalPosition(p);
  Vec3 s = o.localScale();
  if (ImGui::DragFloat3("local scale", &s.x, 0.01f)) o.setLocalScale(s);
  if (!message_.empty()) ImGui::TextColored({1, 0.45f, 0.35f, 1}, "%s", message_.c_str());

  int index = 0;
  for (const auto& component : o.components()) {
    const TypeInfo& type = component->typeInfo();
    // Labels such as "enabled" repeat in each component, and two components may share a kind; the
    // index keeps their ImGui IDs apart.
    ImGui::PushID(index++);
    if (ImGui::CollapsingHeader(type.kind.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      bool enabled = component->enabled();
      if (ImGui::Checkbox("enabled", &enabled)) component->setEnabled(enabled);
      for (const FieldInfo& field : type.fields) {
        // Shown as the scene file writes it; Enter applies the text as the file would read it.
        std::string text = field.write(*component).dump();
        if (inputText(field.name.c_str(), text, ImGuiInputTextFlags_EnterReturnsTrue)) {
          // Parsing without exceptions gives a discarded value for text that is not JSON, which is
          // then taken as a plain string: 3 becomes a number, while Coin needs no quotes.
          Json value = Json::parse(text, nullptr, false);
          if (value.is_discarded()) value = text;
          try {
            SceneLoader::setField(engine, o, type.kind, field.name, value);
            message_.clear();
          } catch (const std::exception& e) {
            message_ = e.what();
          }
        }
      }
    }
    ImGui::PopID();
  }
}

void Inspector::colliders(const Engine& engine, const Vec2& screen, ImDrawList& overlay) {
  const Camera* camera = nullptr;
  // Takes the first enabled camera that has no target texture; without one, no boxes are drawn.
  for (Camera* c : engine.findObjectsOfType<Camera>())
    if (c->enabled() && !c->targetTexture) {
      camera = c;
      break;
    }
  if (!camera) return;
  const CameraView view(camera->object(), camera->fieldOfView, screen);
  // Corner numbers are bit patterns (1 for x, 2 for y, 4 for z), and each edge joins two numbers
  // that differ in one bit.
  static const int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                    {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const BoxCollider* box : engine.findObjectsOfType<BoxCollider>()) {
    if (!box->enabled()) continue;
    const SceneObject& o = box->object();
    const Vec3 scale = o.lossyScale();
    const Quat rotation = o.rotation();
    const Vec3 origin = o.position();
    std::optional<CameraView::OnScreen> corner[8];
    for (int i = 0; i < 8; ++i) {
      // Corner 5 has bits 1 and 4 set, so it lies at +x, -y, +z from the centre, half the size
      // along each axis.
      const Vec3 local{box->center.x + box->size.x * ((i & 1) ? 0.5f : -0.5f),
                       box->center.y + box->size.y * ((i & 2) ? 0.5f : -0.5f),
                       box->center.z + box->size.z * ((i & 4) ? 0.5f : -0.5f)};
      // Scale comes before rotation because it applies along the object's own axes; the position
      // is added last.
      corner[i] = view.project(
          origin + rotation.rotate({local.x * scale.x, local.y * scale.y, local.z * scale.z}));
    }
    const ImU32 colour =
        box->isTrigger ? IM_COL32(90, 220, 255, 200) : IM_COL32(120, 255, 120, 200);
    // An edge is drawn only when both its ends were projected; otherwise the whole edge is
    // dropped, not shortened.
    for (const auto& e : kEdges)
      if (corner[e[0]] && corner[e[1]])
        overlay.AddLine({corner[e[0]]->at.x, corner[e[0]]->at.y},
                        {corner[e[1]]->at.x, corner[e[1]]->at.y}, colour, 1.5f);
  }
}

}  // namespace platform::desktop
