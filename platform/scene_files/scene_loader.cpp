/*
 * Turns scene and template JSON into live objects in two passes. Builder::build walks the JSON,
 * creates objects and components and sets placement at once, but only queues the component fields.
 * Builder::apply reads those once the whole tree exists, so a reference may name an object that
 * comes later in the file; only then are the trees awoken. Each queued entry keeps the Scope of
 * the file it was written in, and FileContext resolves its paths there. When a load or an
 * instantiation fails, what was built is discarded before the exception goes on to the caller.
 */
#include "platform/scene_files/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/parsed_files.h"
#include "platform/core/type_info.h"
#include "platform/core/value_limits.h"
#include "platform/scene_files/template.h"

namespace platform {

namespace {

// Where references of one file resolve: the open scene, or below one template instance's root.
struct Scope {
  // For messages only; no path is resolved from it.
  std::string file;
  SceneObject* templateRoot = nullptr;  // null: a scene file
};

// One component's "fields" object, waiting for apply(). All three pointers are borrowed: the JSON
// document and the scope must live until apply() has run.
struct PendingFields {
  Component* component;
  const nlohmann::json* fields;
  const Scope* scope;
};

// Handed to the field readers to turn the paths and file names in a value into objects. It holds
// the scope by reference, so it is made for the fields at hand and not kept. Its messages read
// like: rival.json: Rival/Body: Enemy.target: no object at path "Door".
class FileContext : public LoadContext {
 public:
  FileContext(Engine& engine, const Scope& scope, std::string objectPath, std::string field)
      : engine_(engine),
        scope_(scope),
        objectPath_(std::move(objectPath)),
        field_(std::move(field)) {}

  SceneObject* object(std::string_view path) override {
    SceneObject* found = nullptr;
    // Inside a template both "" and "." mean its root. In a scene file there is no such root, so
    // every path, even an empty one, goes to the engine's search.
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
      // A given `kind` is compared by address and the name then serves only the message. Without
      // it the name decides, and an empty name takes the object's first component.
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
      // The fault is reported at the field that names the template, with the template's own
      // message after it.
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

// Called from a catch block: a fault of the library or the standard library while a file is
// built becomes a content error naming the file; a content error goes on as it is.
[[noreturn]] void rethrowAsContentError(const std::string& file) {
  try {
    // Raises the exception in flight again so that the handlers below can tell its type; with none
    // in flight this ends the program.
    throw;
  } catch (const ContentError&) {
    throw;
  } catch (const std::bad_alloc&) {
    // Running out of memory goes on unchanged, since building a message would need more memory.
    throw;
  } catch (const std::exception& e) {
    throw ContentError(file + ": cannot be loaded: " + e.what());
  }
}

// Placement values: each a finite number, positions within the world bound, scales within the
// scale range (docs/engine.md, "Value limits").
enum class Placement { Position, Rotation, Scale };

// A missing key gives `fallback`. Callers pass the object's current position or scale, so an
// instance keeps what its template set unless its entry says otherwise. Rotations, in degrees, are
// held to the world bound too.
Vec3 readVec3(const nlohmann::json& o, const char* key, Vec3 fallback, Placement kind,
              const Scope& scope, const std::string& path) {
  if (!o.contains(key)) return fallback;
  const auto& v = o[key];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    objectFault(scope, path,
                std::string("\"") + key + "\" must be [x, y, z], found " + jsonTypeName(v));
  const double wide[3] = {v[0].get<double>(), v[1].get<double>(), v[2].get<double>()};
  const Vec3 value{static_cast<float>(wide[0]), static_cast<float>(wide[1]),
                   static_cast<float>(wide[2])};
  bool sound = true;
  for (double d : wide) sound = sound && std::isfinite(d) && std::fabs(d) <= kWorldBound;
  if (kind == Placement::Scale) sound = sound && isScale(value);
  if (!sound) {
    const std::string range = kind == Placement::Scale
                                  ? "each from " + nlohmann::json(kMinScale).dump() + " to " +
                                        nlohmann::json(kMaxScale).dump() + " in size (either sign)"
                                  : "each within ±" + nlohmann::json(kWorldBound).dump();
    objectFault(
        scope, path,
        std::string("\"") + key + "\" must be [x, y, z] with " + range + ", found " + v.dump());
  }
  return value;
}

// Whole numbers too large for an int must not wrap around into the range.
bool wholeNumberIn(const nlohmann::json& v, long long low, long long high) {
  // 8.0 is stored as a floating-point number and is refused, although its value is whole.
  if (!v.is_number_integer()) return false;
  // The parser stores a number without a minus sign as unsigned, so 5000000000 is compared at full
  // width and refused for 0 to 31. This branch does not look at `low`, so `low` must be 0 or less
  // and `high` not negative.
  if (v.is_number_unsigned())
    return v.get<unsigned long long>() <= static_cast<unsigned long long>(high);
  const long long n = v.get<long long>();
  return n >= low && n <= high;
}

// The chain of template files being built, outermost first: a file met again on its own chain
// includes itself.
class TemplateChain {
 public:
  TemplateChain(const std::string& file, const Scope& scope, const std::string& path) {
    auto& chain = files();
    // If a.json includes b.json and b.json includes a.json, the third entry finds a.json already
    // here and the message shows a.json -> b.json -> a.json.
    const bool cycle = std::find(chain.begin(), chain.end(), file) != chain.end();
    if (cycle || chain.size() >= SceneLoader::kMaxTemplateDepth) {
      std::string shown;
      for (const std::string& f : chain) shown += f + " -> ";
      shown += file;
      objectFault(scope, path,
                  cycle ? "template includes itself: " + shown
                        : "templates nest deeper than " +
                              std::to_string(SceneLoader::kMaxTemplateDepth) + " levels: " + shown);
    }
    // Pushed last, because a constructor that throws runs no destructor: a refused file must not
    // be left on the chain. With 16 files on it, the seventeenth is refused.
    chain.push_back(file);
  }
  ~TemplateChain() { files().pop_back(); }
  // A copy would pop the chain a second time.
  TemplateChain(const TemplateChain&) = delete;
  TemplateChain& operator=(const TemplateChain&) = delete;

 private:
  // One chain per thread: an instance made while another is awoken (an outfit put on in a
  // runner's awake) continues the chain of the one that made it.
  static std::vector<std::string>& files() {
    thread_local std::vector<std::string> chain;
    return chain;
  }
};

// Counts how deep objects nest (template instances included) while one is built.
class DepthGuard {
 public:
  DepthGuard(int& depth, const Scope& scope, const std::string& path) : depth_(depth) {
    if (++depth_ > SceneLoader::kMaxObjectDepth) {
      // Put back by hand, as the destructor does not run when the constructor throws.
      --depth_;
      objectFault(
          scope, path,
          "objects nest deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) + " levels");
    }
  }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

// Serves one scene file or one instance: build() or buildTemplate() first, then apply() once,
// since apply() does not empty the queue. After a failure the caller calls discard(); the
// destructor takes nothing out of the scene.
class Builder {
 public:
  Builder(Engine& engine) : engine_(engine) {}

  // Builds one object (and its subtree) under `parent`; fields wait for apply().
  SceneObject& build(const nlohmann::json& o, SceneObject* parent, const Scope& scope,
                     const std::string& parentPath) {
    if (!o.is_object()) objectFault(scope, parentPath, "an object must be a JSON object");
    // Held until the whole subtree is built. An instance takes two levels, one for its entry and
    // one for its template's root, which comes through build() again.
    DepthGuard guard(depth_, scope, parentPath);
    if (o.contains("template")) return buildInstance(o, parent, scope, parentPath);
    if (!o.contains("name") || !o["name"].is_string())
      objectFault(scope, parentPath.empty() ? "(root)" : parentPath + "/?",
                  "an object needs a \"name\"");
    std::string name = o["name"].get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    SceneObject& object = engine_.createObject(name, parent);
    // Noted before the steps below that can fail, so that discard() also finds a half-built
    // object.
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
          // Points into the document instead of copying it. `pending_` and `pendingPaths_` grow
          // together and share an index.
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

  // Reads the queue in order, and later entries overwrite earlier ones. A template's own fields
  // are queued while its tree is built and the overrides after that, so an override wins, and with
  // nested instances the outermost one does.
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
    // An instance made under an existing parent is not in `roots_` and is reached through its
    // first object. In a scene file the first object has no parent and goes with the roots, so it
    // is not discarded twice. This test reads the object, so it must come before the roots go.
    if (firstBuilt_ && firstBuilt_->parent()) engine_.discardNow(*firstBuilt_);
    for (SceneObject* r : roots_) engine_.discardNow(*r);
    roots_.clear();
    firstBuilt_ = nullptr;
  }

  std::vector<SceneObject*> roots_;
  SceneObject* firstBuilt_ = nullptr;

 private:
  Component& attach(SceneObject& object, std::unique_ptr<Component> component) {
    // Taken before ownership moves to the object; `component` must not be used afterwards.
    Component* raw = component.get();
    object.attachComponent(std::move(component));
    return *raw;
  }

  // Runs on every plain object, and once more on an instance's root after the template's own
  // values are set. A key that is left out changes nothing: position and scale fall back to the
  // current value, and the rotation is set only when given.
  void applyPlacement(SceneObject& object, const nlohmann::json& o, const Scope& scope,
                      const std::string& path) {
    if (o.contains("tag")) {
      if (!o["tag"].is_string()) objectFault(scope, path, "\"tag\" must be a text");
      object.setTag(o["tag"].get<std::string>());
    }
    if (o.contains("layer")) {
      if (!wholeNumberIn(o["layer"], 0, 31))
        objectFault(scope, path,
                    "\"layer\" must be a whole number from 0 to 31, found " + o["layer"].dump());
      object.setLayer(o["layer"].get<int>());
    }
    if (o.contains("active")) {
      if (!o["active"].is_boolean()) objectFault(scope, path, "\"active\" must be true or false");
      object.setActive(o["active"].get<bool>());
    }
    object.setLocalPosition(
        readVec3(o, "position", object.localPosition(), Placement::Position, scope, path));
    if (o.contains("rotation"))
      object.setLocalRotation(
          Quat::euler(readVec3(o, "rotation", {}, Placement::Rotation, scope, path)));
    object.setLocalScale(readVec3(o, "scale", object.localScale(), Placement::Scale, scope, path));
  }

  // Builds the template's tree first, then lays the entry's name, placement and overrides over it.
  // Other keys of the entry, such as "components" or "children", are not read.
  SceneObject& buildInstance(const nlohmann::json& o, SceneObject* parent, const Scope& scope,
                             const std::string& parentPath) {
    if (!o["template"].is_string())
      objectFault(scope, parentPath, "\"template\" must be a file name");
    std::string file = o["template"].get<std::string>();
    const std::string where = parentPath.empty() ? "(root)" : parentPath;
    // Stays on the chain until this instance is built, so the templates nested in it are checked
    // against it.
    TemplateChain chain(file, scope, where);
    const Template* templ = nullptr;
    try {
      templ = &engine_.templates().get(file);
    } catch (const ContentError& e) {
      objectFault(scope, where, e.what());
    }
    SceneObject& root = buildTemplate(*templ, parent);
    if (o.contains("name")) {
      if (!o["name"].is_string()) objectFault(scope, parentPath, "\"name\" must be a text");
      root.setName(o["name"].get<std::string>());
    }
    // Made after the renaming, so messages show the name in the scene: under "Runners", an
    // instance named "Second" is Runners/Second.
    std::string path = parentPath.empty() ? root.name() : parentPath + "/" + root.name();
    applyPlacement(root, o, scope, path);
    if (o.contains("overrides")) {
      if (!o["overrides"].is_array()) objectFault(scope, path, "\"overrides\" must be a list");
      for (const auto& ov : o["overrides"]) {
        if (!ov.is_object())
          objectFault(scope, path, "override: expected an object, found " + jsonTypeName(ov));
        for (const char* key : {"object", "kind"})
          if (ov.contains(key) && !ov[key].is_string())
            objectFault(scope, path,
                        std::string("override: \"") + key + "\" must be a text, found " +
                            jsonTypeName(ov[key]));
        std::string sub = ov.value("object", "");
        // An override without "object" is meant for the instance's root.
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
        // Queued with the scope of the including file: a path in an override is looked up where it
        // was written, not below this template's root.
        pending_.push_back({component, &ov["fields"], &scope});
        pendingPaths_.push_back(sub.empty() ? path : path + "/" + sub);
      }
    }
    return root;
  }

 public:
  SceneObject& buildTemplate(const Template& templ, SceneObject* parent) {
    // Each scope has its own allocation because queued fields keep its address, while the vector
    // moves its elements as nested templates add theirs.
    scopes_.push_back(std::make_unique<Scope>(Scope{templ.file(), nullptr}));
    Scope& scope = *scopes_.back();
    SceneObject& root = build(templ.root(), parent, scope, "");
    // Known only now, and still in time: paths are not resolved before apply().
    scope.templateRoot = &root;
    return root;
  }

 private:
  Engine& engine_;
  std::vector<PendingFields> pending_;
  std::vector<std::string> pendingPaths_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  int depth_ = 0;
};

}  // namespace

nlohmann::json SceneLoader::parseJson(std::string_view text, const std::string& shownAs) {
  return ParsedFiles::parse(text, shownAs);
}

void SceneLoader::loadScene(Engine& engine, const std::string& file) {
  // A leading slash means an absolute path; with the assets folder "assets", the file
  // "scenes/main.json" is read from "assets/scenes/main.json". Messages show `file` as it was
  // given.
  std::string path = !file.empty() && file[0] == '/' ? file : engine.assetsDir() + "/" + file;
  // The shared document lives until this call returns, which keeps the pointers queued by the
  // builder valid.
  loadSceneDocument(engine, *ParsedFiles::read(path, file), file);
}

void SceneLoader::loadSceneText(Engine& engine, std::string_view jsonText,
                                const std::string& file) {
  loadSceneDocument(engine, parseJson(jsonText, file), file);
}

// The file is taken whole or not at all: one fault in any object removes the roots built before it
// as well.
void SceneLoader::loadSceneDocument(Engine& engine, const nlohmann::json& doc,
                                    const std::string& file) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw ContentError(file + ": a scene file holds {\"objects\": [...]}");
  Scope scope{file, nullptr};
  Builder builder(engine);
  // Must be matched by endLoading() on both ways out, ahead of discarding or awaking the objects.
  engine.beginLoading();
  try {
    for (const auto& o : doc["objects"]) builder.build(o, nullptr, scope, "");
    builder.apply();
  } catch (...) {
    engine.endLoading();
    builder.discard();
    rethrowAsContentError(file);
  }
  engine.endLoading();
  auto roots = builder.roots_;
  try {
    // Trees wake in file order, after every field of the file is set, so a component can rely on
    // its references to later roots.
    for (SceneObject* r : roots) engine.awakeTree(*r);
  } catch (...) {
    // A component that fails as it wakes (an instance it makes is refused) takes the file with it.
    builder.discard();
    rethrowAsContentError(file);
  }
}

SceneObject& SceneLoader::instantiate(Engine& engine, const Template& templ, SceneObject* parent) {
  // Awaking the instance may make more instances (an outfit put on): they continue its chain.
  Scope caller{templ.file(), nullptr};
  TemplateChain chain(templ.file(), caller, "(root)");
  Builder builder(engine);
  engine.beginLoading();
  SceneObject* root = nullptr;
  try {
    root = &builder.buildTemplate(templ, parent);
    // The overrides of nested instances are read here too; the outer tree has none of its own.
    builder.apply();
  } catch (...) {
    engine.endLoading();
    builder.discard();
    rethrowAsContentError(templ.file());
  }
  engine.endLoading();
  try {
    engine.awakeTree(*root);
  } catch (...) {
    // Removes the instance whether or not it has a parent.
    engine.discardNow(*root);
    rethrowAsContentError(templ.file());
  }
  return *root;
}

// Sets the field at once on a live object, without the queue and without undoing anything on a
// fault. If the object has several components of the kind, only the first is changed. Paths in
// `value` resolve as in a scene file, since the scope has no template root.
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
