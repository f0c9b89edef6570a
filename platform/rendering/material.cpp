/*
 * Records the values and keywords set on a material, and how often each was set. Property names
 * become integers through one table shared by all materials, and each material searches its own
 * list for that integer. Setters go through slot() and keyword(), which add a missing entry;
 * getters use find() and findKeyword(), which leave the record as it is. The codec at the end
 * stores a material pointer as a name and looks it up again through MaterialLibrary.
 */
#include "platform/rendering/material.h"

#include <map>

#include "platform/rendering/material_library.h"

namespace platform {

namespace {

struct PropertyNames {
  std::map<std::string, int, std::less<>> ids;
  std::vector<std::string> names{""};  // index = identifier; 0 is never handed out
};

PropertyNames& propertyNames() {
  // Never destroyed: identifiers stay valid for statics that outlive main.
  static auto* names = new PropertyNames();
  return *names;
}

}  // namespace

Material::Material(std::string name) : name_(std::move(name)) {}

int Material::propertyToID(std::string_view name) {
  PropertyNames& all = propertyNames();
  if (auto it = all.ids.find(name); it != all.ids.end()) return it->second;
  // The table starts with one placeholder, so the first new name gets 1 and the next 2; asking
  // again for a known name returns its earlier number.
  int id = static_cast<int>(all.names.size());
  all.names.emplace_back(name);
  all.ids.emplace(std::string(name), id);
  return id;
}

const std::string& Material::propertyName(int id) {
  const PropertyNames& all = propertyNames();
  // Zero, negative and not yet issued identifiers all give the placeholder at index 0 instead of
  // reading outside the table.
  if (id <= 0 || id >= static_cast<int>(all.names.size())) return all.names[0];
  return all.names[static_cast<size_t>(id)];
}

// The last setter decides the kind: setFloat then setColor on one id leaves a single Color entry
// with sets at 2. The returned reference must be used at once, because adding another property can
// move the list.
Material::Property& Material::slot(int id, Kind kind) {
  for (auto& p : properties_) {
    if (p.id != id) continue;
    p.kind = kind;
    ++p.sets;
    return p;
  }
  properties_.push_back(Property{id, kind, Vec4{}, 1});
  return properties_.back();
}

const Material::Property* Material::find(int id) const {
  for (const auto& p : properties_)
    if (p.id == id) return &p;
  return nullptr;
}

void Material::setColor(int id, const Color& c) {
  slot(id, Kind::Color).value = {c.r, c.g, c.b, c.a};
}
void Material::setFloat(int id, float value) {
  slot(id, Kind::Float).value = {value, 0, 0, 0};
}
void Material::setVector(int id, const Vec4& value) {
  slot(id, Kind::Vector).value = value;
}

Color Material::getColor(int id) const {
  const Property* p = find(id);
  // The stored kind isn't checked: after setFloat(id, 0.5f) this gives 0.5, 0, 0, 0. A property
  // that was never set reads as white.
  return p ? Color{p->value.x, p->value.y, p->value.z, p->value.w} : Color::white();
}
float Material::getFloat(int id) const {
  const Property* p = find(id);
  return p ? p->value.x : 0.0f;
}
Vec4 Material::getVector(int id) const {
  const Property* p = find(id);
  return p ? p->value : Vec4{};
}
bool Material::hasProperty(int id) const {
  return find(id) != nullptr;
}
int Material::setCount(int id) const {
  const Property* p = find(id);
  return p ? p->sets : 0;
}

Material::Keyword& Material::keyword(std::string_view name) {
  for (auto& k : keywords_)
    if (k.name == name) return k;
  // Starts disabled with no changes; the caller then sets the state and raises the count to 1.
  keywords_.push_back(Keyword{std::string(name), false, 0});
  return keywords_.back();
}

const Material::Keyword* Material::findKeyword(std::string_view name) const {
  for (const auto& k : keywords_)
    if (k.name == name) return &k;
  return nullptr;
}

void Material::enableKeyword(std::string_view name) {
  Keyword& k = keyword(name);
  k.enabled = true;
  ++k.changes;
}

void Material::disableKeyword(std::string_view name) {
  Keyword& k = keyword(name);
  k.enabled = false;
  // Counts calls, not flips: disabling a keyword that is already off still adds one.
  ++k.changes;
}

bool Material::isKeywordEnabled(std::string_view name) const {
  const Keyword* k = findKeyword(name);
  return k && k->enabled;
}

int Material::keywordChanges(std::string_view name) const {
  const Keyword* k = findKeyword(name);
  return k ? k->changes : 0;
}

// The name, the shader and the shared identifiers survive, so ids obtained earlier still work for
// new values.
void Material::clearRecord() {
  properties_.clear();
  keywords_.clear();
}

nlohmann::json Material::describeState() const {
  nlohmann::json props = nlohmann::json::object();
  for (const auto& p : properties_) {
    // A Float is written as a plain number, the other kinds as an array of four.
    nlohmann::json value =
        p.kind == Kind::Float ? nlohmann::json(p.value.x)
                              : nlohmann::json::array({p.value.x, p.value.y, p.value.z, p.value.w});
    props[propertyName(p.id)] = {{"value", std::move(value)}, {"sets", p.sets}};
  }
  nlohmann::json keywords = nlohmann::json::array();
  for (const auto& k : keywords_)
    if (k.enabled) keywords.push_back(k.name);
  return {{"name", name_},
          {"shader", shader},
          {"properties", std::move(props)},
          {"keywords", std::move(keywords)}};
}

void FieldCodec<Material*>::read(Material*& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  // A value that isn't an object gets end(), the same result as a missing key, so one test rejects
  // both. The is_string() check must come before get_ref, which throws on other types.
  auto it = j.is_object() ? j.find("material") : j.end();
  if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
    ctx.fail("expected {\"material\": \"name\"} or null, found " + jsonTypeName(j));
  v = &MaterialLibrary::get(it->get<std::string>());
}

Json FieldCodec<Material*>::write(const Material* v) {
  return v ? Json{{"material", v->name()}} : Json(nullptr);
}

}  // namespace platform
