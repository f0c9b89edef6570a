#include "platform/scene_files/scene_loader.h"

#include <fstream>
#include <sstream>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_info.h"
#include "platform/scene_files/template.h"

namespace platform {

namespace {

// Where references of one file resolve: the open scene, or below one template instance's root.
struct Scope {
  std::string file;
  SceneObject* templateRoot = nullptr;  // null: a scene file
};

struct PendingFields {
  Component* component;
  const nlohmann::json* fields;
  const Scope* scope;
};

class FileContext : public LoadContext {
 public:
  FileContext(Engine& engine, const Scope& scope, std::string objectPath, std::string field)
      : engine_(engine),
        scope_(scope),
        objectPath_(std::move(objectPath)),
        field_(std::move(field)) {}

  SceneObject* object(std::string_view path) override {
    SceneObject* found = nullptr;
    if (scope_.templateRoot)
      found =
          (path.empty() || path == ".") ? scope_.templateRoot : scope_.templateRoot->findPath(path);
    else
      found = engine_.findPath(path);
    if (!found) fail("no object at path \"" + std::string(path) + "\"");
    return found;
  }

  Component* component(std::string_view path, const TypeInfo* kind,
                       std::string_view kindName) override {
    SceneObject* o = object(path);
    for (const auto& c : o->components()) {
      if (kind ? &c->typeInfo() == kind : (kindName.empty() || c->typeInfo().kind == kindName))
        return c.get();
    }
    fail("object \"" + std::string(path) + "\" has no " + std::string(kindName) + " component");
    return nullptr;
  }

  const Template* templateFile(std::string_view file) override {
    try {
      return &engine_.templates().get(file);
    } catch (const ContentError& e) {
      fail(std::string("template: ") + e.what());
    }
    return nullptr;
  }

  [[noreturn]] void fail(const std::string& message) override {
    throw ContentError(scope_.file + ": " + objectPath_ + ": " + field_ + ": " + message);
  }

 private:
  Engine& engine_;
  const Scope& scope_;
  std::string objectPath_;
  std::string field_;
};

[[noreturn]] void objectFault(const Scope& scope, const std::string& path,
                              const std::string& what) {
  throw ContentError(scope.file + ": " + path + ": " + what);
}

Vec3 readVec3(const nlohmann::json& o, const char* key, Vec3 fallback, const Scope& scope,
              const std::string& path) {
  if (!o.contains(key)) return fallback;
  const auto& v = o[key];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    objectFault(scope, path,
                std::string("\"") + key + "\" must be [x, y, z], found " + jsonTypeName(v));
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

class Builder {
 public:
  Builder(Engine& engine) : engine_(engine) {}

  // Builds one object (and its subtree) under `parent`; fields wait for apply().
  SceneObject& build(const nlohmann::json& o, SceneObject* parent, const Scope& scope,
                     const std::string& parentPath) {
    if (!o.is_object()) objectFault(scope, parentPath, "an object must be a JSON object");
    if (o.contains("template")) return buildInstance(o, parent, scope, parentPath);
    if (!o.contains("name") || !o["name"].is_string())
      objectFault(scope, parentPath.empty() ? "(root)" : parentPath + "/?",
                  "an object needs a \"name\"");
    std::string name = o["name"].get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    SceneObject& object = engine_.createObject(name, parent);
    if (!parent) roots_.push_back(&object);
    if (!firstBuilt_) firstBuilt_ = &object;
    applyPlacement(object, o, scope, path);
    if (o.contains("components")) {
      const auto& list = o["components"];
      if (!list.is_array()) objectFault(scope, path, "\"components\" must be a list");
      for (const auto& c : list) {
        if (!c.is_object() || !c.contains("kind") || !c["kind"].is_string())
          objectFault(scope, path, "a component needs a \"kind\"");
        std::string kind = c["kind"].get<std::string>();
        const TypeInfo* info = ComponentRegistry::instance().find(kind);
        if (!info) objectFault(scope, path, "unknown component kind \"" + kind + "\"");
        auto component = info->make();
        Component& added = attach(object, std::move(component));
        if (c.contains("enabled")) {
          if (!c["enabled"].is_boolean())
            objectFault(scope, path, kind + ".enabled must be true or false");
          added.setEnabled(c["enabled"].get<bool>());
        }
        if (c.contains("fields")) {
          if (!c["fields"].is_object())
            objectFault(scope, path, kind + ".fields must be an object");
          pending_.push_back({&added, &c["fields"], &scope});
          pendingPaths_.push_back(path);
        }
      }
    }
    if (o.contains("children")) {
      const auto& list = o["children"];
      if (!list.is_array()) objectFault(scope, path, "\"children\" must be a list");
      for (const auto& child : list) build(child, &object, scope, path);
    }
    return object;
  }

  void apply() {
    for (size_t i = 0; i < pending_.size(); ++i) {
      const auto& p = pending_[i];
      const TypeInfo& info = p.component->typeInfo();
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        FileContext ctx(engine_, *p.scope, pendingPaths_[i], info.kind + "." + it.key());
        const FieldInfo* field = info.field(it.key());
        if (!field) ctx.fail("unknown field");
        field->read(*p.component, it.value(), ctx);
      }
    }
  }

  // Takes out everything built so far (a failed file leaves nothing behind).
  void discard() {
    if (firstBuilt_ && firstBuilt_->parent()) engine_.discardNow(*firstBuilt_);
    for (SceneObject* r : roots_) engine_.discardNow(*r);
    roots_.clear();
    firstBuilt_ = nullptr;
  }

  std::vector<SceneObject*> roots_;
  SceneObject* firstBuilt_ = nullptr;

 private:
  Component& attach(SceneObject& object, std::unique_ptr<Component> component) {
    Component* raw = component.get();
    object.attachComponent(std::move(component));
    return *raw;
  }

  void applyPlacement(SceneObject& object, const nlohmann::json& o, const Scope& scope,
                      const std::string& path) {
    if (o.contains("tag")) {
      if (!o["tag"].is_string()) objectFault(scope, path, "\"tag\" must be a text");
      object.setTag(o["tag"].get<std::string>());
    }
    if (o.contains("layer")) {
      if (!o["layer"].is_number_integer() || o["layer"].get<int>() < 0 ||
          o["layer"].get<int>() > 31)
        objectFault(scope, path, "\"layer\" must be a whole number from 0 to 31");
      object.setLayer(o["layer"].get<int>());
    }
    if (o.contains("active")) {
      if (!o["active"].is_boolean()) objectFault(scope, path, "\"active\" must be true or false");
      object.setActive(o["active"].get<bool>());
    }
    object.setLocalPosition(readVec3(o, "position", object.localPosition(), scope, path));
    if (o.contains("rotation"))
      object.setLocalRotation(Quat::euler(readVec3(o, "rotation", {}, scope, path)));
    object.setLocalScale(readVec3(o, "scale", object.localScale(), scope, path));
  }

  SceneObject& buildInstance(const nlohmann::json& o, SceneObject* parent, const Scope& scope,
                             const std::string& parentPath) {
    if (!o["template"].is_string())
      objectFault(scope, parentPath, "\"template\" must be a file name");
    std::string file = o["template"].get<std::string>();
    const Template* templ = nullptr;
    try {
      templ = &engine_.templates().get(file);
    } catch (const ContentError& e) {
      objectFault(scope, parentPath.empty() ? "(root)" : parentPath, e.what());
    }
    SceneObject& root = buildTemplate(*templ, parent);
    if (o.contains("name")) {
      if (!o["name"].is_string()) objectFault(scope, parentPath, "\"name\" must be a text");
      root.setName(o["name"].get<std::string>());
    }
    std::string path = parentPath.empty() ? root.name() : parentPath + "/" + root.name();
    applyPlacement(root, o, scope, path);
    if (o.contains("overrides")) {
      if (!o["overrides"].is_array()) objectFault(scope, path, "\"overrides\" must be a list");
      for (const auto& ov : o["overrides"]) {
        std::string sub = ov.value("object", "");
        SceneObject* target = sub.empty() ? &root : root.findPath(sub);
        if (!target)
          objectFault(scope, path, "override: no object \"" + sub + "\" in the template");
        std::string kind = ov.value("kind", "");
        Component* component = nullptr;
        for (const auto& c : target->components())
          if (c->typeInfo().kind == kind) component = c.get();
        if (!component) objectFault(scope, path, "override: no " + kind + " on \"" + sub + "\"");
        if (!ov.contains("fields") || !ov["fields"].is_object())
          objectFault(scope, path, "override: \"fields\" must be an object");
        pending_.push_back({component, &ov["fields"], &scope});
        pendingPaths_.push_back(sub.empty() ? path : path + "/" + sub);
      }
    }
    return root;
  }

 public:
  SceneObject& buildTemplate(const Template& templ, SceneObject* parent) {
    scopes_.push_back(std::make_unique<Scope>(Scope{templ.file(), nullptr}));
    Scope& scope = *scopes_.back();
    SceneObject& root = build(templ.root(), parent, scope, "");
    scope.templateRoot = &root;
    return root;
  }

 private:
  Engine& engine_;
  std::vector<PendingFields> pending_;
  std::vector<std::string> pendingPaths_;
  std::vector<std::unique_ptr<Scope>> scopes_;
};

}  // namespace

nlohmann::json SceneLoader::readJsonFile(const std::string& path, const std::string& shownAs) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(shownAs + ": cannot be read (" + path + ")");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(shownAs + ": not valid JSON: " + e.what());
  }
}

void SceneLoader::loadScene(Engine& engine, const std::string& file) {
  std::string path = !file.empty() && file[0] == '/' ? file : engine.assetsDir() + "/" + file;
  nlohmann::json doc = readJsonFile(path, file);
  loadSceneText(engine, doc.dump(), file);
}

void SceneLoader::loadSceneText(Engine& engine, std::string_view jsonText,
                                const std::string& file) {
  nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
  if (doc.is_discarded()) throw ContentError(file + ": not valid JSON");
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw ContentError(file + ": a scene file holds {\"objects\": [...]}");
  Scope scope{file, nullptr};
  Builder builder(engine);
  engine.beginLoading();
  try {
    for (const auto& o : doc["objects"]) builder.build(o, nullptr, scope, "");
    builder.apply();
  } catch (...) {
    engine.endLoading();
    builder.discard();
    throw;
  }
  engine.endLoading();
  auto roots = builder.roots_;
  for (SceneObject* r : roots) engine.awakeTree(*r);
}

SceneObject& SceneLoader::instantiate(Engine& engine, const Template& templ, SceneObject* parent) {
  Builder builder(engine);
  engine.beginLoading();
  SceneObject* root = nullptr;
  try {
    root = &builder.buildTemplate(templ, parent);
    builder.apply();
  } catch (...) {
    engine.endLoading();
    builder.discard();
    throw;
  }
  engine.endLoading();
  engine.awakeTree(*root);
  return *root;
}

void SceneLoader::setField(Engine& engine, SceneObject& object, std::string_view kind,
                           std::string_view field, const nlohmann::json& value) {
  Scope scope{"(console)", nullptr};
  FileContext ctx(engine, scope, object.path(), std::string(kind) + "." + std::string(field));
  for (const auto& c : object.components()) {
    if (c->typeInfo().kind != kind) continue;
    const FieldInfo* info = c->typeInfo().field(field);
    if (!info) ctx.fail("unknown field");
    info->read(*c, value, ctx);
    return;
  }
  ctx.fail("no such component on the object");
}

}  // namespace platform
