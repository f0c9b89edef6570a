/*
 * Turns a class's describe() list into a TypeInfo: closures that read, write and call members of a
 * component known only by its base class. The first call of staticType() runs TypeInfo::build,
 * which notes the hooks the class overrides and then hands a Describe to T::describe to fill the
 * lists. The closures cast the component to T unchecked, so they must be given a component of that
 * class.
 */
#pragma once
// Registration of fields and by-name methods, one list per component class:
//
//   void Enemy::describe(platform::Describe<Enemy>& d) {
//     d.field("Speed", &Enemy::Speed);
//     d.method("OneTimeTrue", &Enemy::OneTimeTrue);
//   }
#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_info.h"

#include <type_traits>
#include <utility>

namespace platform {

// Members may be declared in T or in a base of it: `&Enemy::Speed` has the base's type when Speed
// is inherited, which is why each call deduces C apart from T.
template <class T>
class Describe {
 public:
  explicit Describe(TypeInfo& info) : info_(info) {}

  // A field keeps its value when the new one is refused.
  template <class M, class C>
  requires std::is_base_of_v<C, T>
  void field(const char* name, M C::*member) {
    info_.fields.push_back(FieldInfo{name,
                                     [member](Component& c, const Json& j, LoadContext& ctx) {
                                       // Reading starts from a copy of the present value, so
                                       // whatever the codec leaves untouched stays as it was, and
                                       // an exception from it leaves the member alone.
                                       M value = static_cast<T&>(c).*member;
                                       FieldCodec<M>::read(value, j, ctx);
                                       static_cast<T&>(c).*member = std::move(value);
                                       // Called after the write, since a handler that copies the
                                       // field elsewhere must find the new value.
                                       c.fieldsChanged();
                                     },
                                     [member](const Component& c) {
                                       return FieldCodec<M>::write(static_cast<const T&>(c).*
                                                                   member);
                                     },
                                     fieldValue<M>(),
                                     {}});
    // Must follow the push at once, as back() is the entry just added. Only the plain types named
    // in fieldValue() get an address; a write through it bypasses the codec and fieldsChanged(),
    // so the writer calls the latter itself.
    if (info_.fields.back().value != FieldValue::None)
      info_.fields.back().address = [member](Component& c) -> void* {
        return &(static_cast<T&>(c).*member);
      };
  }
  // A number field that accepts only `range` (a mass above 0, a speed the race can finish at).
  template <class M, class C>
  requires std::is_base_of_v<C, T> && std::is_arithmetic_v<M>
  void field(const char* name, M C::*member, FieldRange range) {
    info_.fields.push_back(
        FieldInfo{name,
                  [member, range](Component& c, const Json& j, LoadContext& ctx) {
                    M value{};
                    FieldCodec<M>::read(value, j, ctx);
                    // Stands before the assignment, so a value refused by an exception never
                    // reaches the member. The cast to double lets one check serve whole and
                    // fractional types.
                    checkRange(static_cast<double>(value), range, ctx);
                    static_cast<T&>(c).*member = value;
                    c.fieldsChanged();
                  },
                  [member](const Component& c) {
                    return FieldCodec<M>::write(static_cast<const T&>(c).*member);
                  },
                  // Not written by animation clips: every value it takes passes the range.
                  FieldValue::None,
                  {}});
  }
  // A static of the class (race-wide state), shown and set like a field.
  template <class M>
  void field(const char* name, M* staticMember) {
    // The component passed in is ignored: a value set through one component holds for all of them,
    // and fieldsChanged() is not called on any.
    info_.fields.push_back(
        FieldInfo{name,
                  [staticMember](Component&, const Json& j, LoadContext& ctx) {
                    M value = *staticMember;
                    FieldCodec<M>::read(value, j, ctx);
                    *staticMember = std::move(value);
                  },
                  [staticMember](const Component&) { return FieldCodec<M>::write(*staticMember); },
                  FieldValue::None,
                  {}});
  }

  template <class C>
  requires std::is_base_of_v<C, T>
  void method(const char* name, void (C::*fn)()) {
    // Only this form files the member pointer, cast to Component's type, which registeredName()
    // compares to find the name. Methods that take an argument are reached by name alone.
    info_.methods.push_back(
        MethodInfo{name, MethodInfo::Takes::Nothing,
                   [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); },
                   static_cast<void (Component::*)()>(fn)});
  }
  template <class C>
  requires std::is_base_of_v<C, T>
  void method(const char* name, void (C::*fn)(int)) {
    info_.methods.push_back(
        MethodInfo{name, MethodInfo::Takes::Int, [fn](Component& c, const MethodArg& a) {
                     (static_cast<T&>(c).*fn)(static_cast<int>(a.value));
                   }});
  }
  template <class C>
  requires std::is_base_of_v<C, T>
  void method(const char* name, void (C::*fn)(float)) {
    info_.methods.push_back(
        MethodInfo{name, MethodInfo::Takes::Float, [fn](Component& c, const MethodArg& a) {
                     (static_cast<T&>(c).*fn)(static_cast<float>(a.value));
                   }});
  }
  template <class C>
  requires std::is_base_of_v<C, T>
  void method(const char* name, void (C::*fn)(bool)) {
    // Any number but 0 counts as true, so 2 calls the method with true.
    info_.methods.push_back(MethodInfo{
        name, MethodInfo::Takes::Bool,
        [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.value != 0); }});
  }

 private:
  template <class M>
  static constexpr FieldValue fieldValue() {
    // The match is exact: a double or an enum falls through to None and gets no address. Vec4 and
    // Color share one kind, as both are written as four floats.
    if constexpr (std::is_same_v<M, float>) return FieldValue::Float;
    if constexpr (std::is_same_v<M, bool>) return FieldValue::Bool;
    if constexpr (std::is_same_v<M, int>) return FieldValue::Int;
    if constexpr (std::is_same_v<M, Vec3>) return FieldValue::Floats3;
    if constexpr (std::is_same_v<M, Vec4> || std::is_same_v<M, Color>) return FieldValue::Floats4;
    return FieldValue::None;
  }

  // Refers to the TypeInfo being built. The closures capture member pointers and ranges, never
  // this object, so they stay valid after the Describe is gone.
  TypeInfo& info_;
};

template <class T>
TypeInfo TypeInfo::build(const char* kind) {
  TypeInfo info;
  info.kind = kind;
  info.id = TypeInfo::nextId();
  info.make = [] { return std::unique_ptr<Component>(new T()); };
  // &T::hook names Component's own hook exactly when no class on the way overrides it.
  using Hook = void (Component::*)();
  // For a class that overrides update() only, `&T::update` has the type `void (T::*)()` and the
  // flag is true, while `&T::lateUpdate` still has Component's type and gives false. An override
  // in a class between T and Component counts too. The hooks are named from outside the class, so
  // an override must be public to compile.
  info.updates = !std::is_same_v<decltype(&T::update), Hook>;
  info.fixedUpdates = !std::is_same_v<decltype(&T::fixedUpdate), Hook>;
  info.lateUpdates = !std::is_same_v<decltype(&T::lateUpdate), Hook>;
  using Watch = void (Component::*)(ObjectChange);
  info.watchesObject = !std::is_same_v<decltype(&T::onObjectChanged), Watch>;
  Describe<T> d(info);
  T::describe(d);
  return info;
}

}  // namespace platform

// The function's static is built on the first call and once only, even with several threads. Its
// address stands for the kind, which isKind() compares, so a class is defined in one source file.
// The kind's name is the macro's argument as spelled: Enemy registers as "Enemy".
#define ROOFTOP_DEFINE_COMPONENT(Class)                                                  \
  const ::platform::TypeInfo& Class::staticType() {                                      \
    static const ::platform::TypeInfo info = ::platform::TypeInfo::build<Class>(#Class); \
    return info;                                                                         \
  }

// The same for a class registered under another name than its own: the kind's name that scene
// files, the console and the inspector use.
#define ROOFTOP_DEFINE_COMPONENT_NAMED(Class, kindName)                                    \
  const ::platform::TypeInfo& Class::staticType() {                                        \
    static const ::platform::TypeInfo info = ::platform::TypeInfo::build<Class>(kindName); \
    return info;                                                                           \
  }
