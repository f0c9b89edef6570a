#pragma once
// A material: the values a shader receives (colours, floats, 4-vectors by property
// identifier) and its keywords. An asset shared by everything that names it, not a component.
// Headless it records everything it received, with a count of sets per property.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/field_codec.h"
#include "platform/core/math.h"

namespace platform {

class Material {
 public:
  explicit Material(std::string name = {});
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;

  const std::string& name() const { return name_; }
  std::string shader;  // the shader a drawing backend runs for it; free text headless

  // The identifier of a property name: the same for the whole run, distinct per name, never 0.
  // Look it up once per name; the setters below take the identifier only.
  static int propertyToID(std::string_view name);
  static const std::string& propertyName(int id);  // "" for an identifier never handed out

  // Colours and vectors share one four-float value per property, as in shaders; a float is
  // its first component. Setting a property that was set before does no heap work.
  void setColor(int id, const Color& value);
  void setFloat(int id, float value);
  void setVector(int id, const Vec4& value);
  Color getColor(int id) const;  // white when never set
  float getFloat(int id) const;  // 0 when never set
  Vec4 getVector(int id) const;  // zeros when never set
  bool hasProperty(int id) const;
  int setCount(int id) const;  // sets received for that property since creation or clearRecord

  // Switching a keyword it had before does no heap work.
  void enableKeyword(std::string_view keyword);
  void disableKeyword(std::string_view keyword);
  bool isKeywordEnabled(std::string_view keyword) const;
  int keywordChanges(std::string_view keyword) const;  // enable and disable calls, for tests

  // Every property received, for a drawing device: its identifier, whether it is a float (else
  // a colour or vector) and its four values.
  template <class F>
  void forEachProperty(F&& visit) const {
    for (const Property& p : properties_) visit(p.id, p.kind == Kind::Float, p.value);
  }
  // Every keyword now enabled, in the order first switched.
  template <class F>
  void forEachEnabledKeyword(F&& visit) const {
    for (const Keyword& k : keywords_)
      if (k.enabled) visit(k.name);
  }

  // Forgets every property and keyword received (tests reusing a shared material).
  void clearRecord();
  // {"name", "shader", "properties": {name: {"value": [..], "sets": n}}, "keywords": [...]}.
  nlohmann::json describeState() const;

 private:
  enum class Kind { Float, Color, Vector };
  struct Property {
    int id;
    Kind kind;
    Vec4 value;
    int sets;
  };
  struct Keyword {
    std::string name;
    bool enabled;
    int changes;
  };
  Property& slot(int id, Kind kind);
  const Property* find(int id) const;
  Keyword& keyword(std::string_view name);
  const Keyword* findKeyword(std::string_view name) const;

  std::string name_;
  std::vector<Property> properties_;
  std::vector<Keyword> keywords_;
};

// {"material": "ColorGrading"} (through MaterialLibrary) or null for none.
template <>
struct FieldCodec<Material*> {
  static void read(Material*& v, const Json& j, LoadContext& ctx);
  static Json write(const Material* v);
};

}  // namespace platform
