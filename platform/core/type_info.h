#pragma once
// The registration of a component class: its kind name, its public fields (shared by the scene
// loader, the automation console and the inspector) and the methods reachable by name.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class Component;
class LoadContext;
using Json = nlohmann::json;

// The optional argument of a method called by name (a button binding, the console).
struct MethodArg {
  enum class Kind { None, Int, Float, Bool };
  Kind kind = Kind::None;
  double value = 0;
  static MethodArg none() { return {}; }
  static MethodArg of(double v) { return {Kind::Float, v}; }
};

struct MethodInfo {
  enum class Takes { Nothing, Int, Float, Bool };
  std::string name;
  Takes takes = Takes::Nothing;
  std::function<void(Component&, const MethodArg&)> call;
  // The member a method that takes nothing was registered with, so code can name it by member.
  void (Component::*member)() = nullptr;
};

// How an animation clip may write a field directly, without going through JSON.
enum class FieldValue { None, Float, Bool, Int, Floats3, Floats4 };

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, LoadContext&)> read;  // throws ContentError
  std::function<Json(const Component&)> write;
  // Numeric fields of an instance (float, bool, int, Vec3, Vec4, Color): the kind of value and
  // its address in the component; None and no address for every other field and for statics.
  FieldValue value = FieldValue::None;
  std::function<void*(Component&)> address;
};

class TypeInfo {
 public:
  std::string kind;
  // Numbered in the order kinds are built (-1: registered by hand, or past the numbered ones);
  // kind checks keep their answers by it.
  int id = -1;
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Whether the class (or a base below Component) has its own update, fixedUpdate, lateUpdate:
  // the engine calls each hook only on components whose class has it. A kind registered by
  // hand, without build(), is taken to have all three.
  bool updates = true;
  bool fixedUpdates = true;
  bool lateUpdates = true;
  // Whether the class overrides onObjectChanged: objects tell only such components.
  bool watchesObject = true;

  const MethodInfo* method(std::string_view name) const;
  const FieldInfo* field(std::string_view name) const;

  template <class T>
  static TypeInfo build(const char* kind);
  static int nextId();
};

// Every kind the scene loader and the console can name.
class ComponentRegistry {
 public:
  static ComponentRegistry& instance();
  void add(const TypeInfo& info);
  template <class T>
  void add() {
    add(T::staticType());
  }
  const TypeInfo* find(std::string_view kind) const;
  std::vector<std::string> kinds() const;

 private:
  std::vector<const TypeInfo*> types_;
};

}  // namespace platform
