/*
 * Loads controllers and clips on request and hands out references that stay valid as long as the
 * library, since a stored value is never replaced. Both lookups go through one cache template,
 * which also remembers a failure and throws it again. A clip not found there is sought in a table
 * shared by the whole process before its file is read. The add functions parse text instead and
 * register the result in the same maps.
 */
#include "platform/animation/animation_library.h"

#include <filesystem>

#include "platform/core/field_codec.h"
#include "platform/scene_files/scene_loader.h"

namespace platform {

nlohmann::json AnimationLibrary::read(const std::string& file) const {
  return SceneLoader::readJsonFile(assetsDir_ + "/" + file, file);
}

template <class T, class Make>
const T& AnimationLibrary::cached(std::map<std::string, Entry<T>, std::less<>>& entries,
                                  std::string_view file, const Make& make) {
  if (auto it = entries.find(file); it != entries.end()) {
    if (!it->second.value) throw ContentError(it->second.error);
    return *it->second.value;
  }
  const std::string key(file);
  try {
    // The map is touched only once `make` has returned or thrown ContentError. Other exceptions
    // leave no entry, so the next call tries again.
    std::shared_ptr<const T> made = make(key);
    return *(entries[key].value = std::move(made));
  } catch (const ContentError& e) {
    entries[key].error = e.what();
    throw;
  }
}

const AnimatorController& AnimationLibrary::controller(std::string_view file) {
  return cached(controllers_, file, [this](const std::string& key) {
    return std::make_shared<const AnimatorController>(
        AnimatorController::fromJson(read(key), key, *this));
  });
}

const AnimationClip& AnimationLibrary::clip(std::string_view file) {
  return cached(clips_, file, [this](const std::string& key) {
    // Read clips by full path and file stamp, for every engine of the process (main thread).
    struct Kept {
      std::uintmax_t size;
      std::filesystem::file_time_type written;
      std::shared_ptr<const AnimationClip> clip;
    };
    static std::map<std::string, Kept> kept;
    const std::string path = assetsDir_ + "/" + key;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const auto written =
        ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
    // The name is compared too, because "a" + "b/c.json" and "a/b" + "c.json" give the same path
    // but clips with different file().
    if (!ec)
      if (auto it = kept.find(path); it != kept.end() && it->second.size == size &&
                                     it->second.written == written &&
                                     it->second.clip->file() == key)
        return it->second.clip;
    auto clip = std::make_shared<const AnimationClip>(AnimationClip::fromJson(read(key), key));
    // The stamp was taken before reading: if the file changed in between, the next comparison
    // fails and it is read again.
    if (!ec) kept[path] = Kept{size, written, clip};
    return clip;
  });
}

namespace {
nlohmann::json parseText(const std::string& file, std::string_view jsonText) {
  nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
  if (doc.is_discarded()) throw ContentError(file + ": not valid JSON");
  return doc;
}
}  // namespace

const AnimatorController& AnimationLibrary::addController(const std::string& file,
                                                          std::string_view jsonText) {
  auto made = std::make_shared<const AnimatorController>(
      AnimatorController::fromJson(parseText(file, jsonText), file, *this));
  auto& entry = controllers_[file];
  // A remembered failure is replaced here, error text included.
  if (!entry.value) entry = {std::move(made), {}};
  return *entry.value;
}

const AnimationClip& AnimationLibrary::addClip(const std::string& file, std::string_view jsonText) {
  auto made = std::make_shared<const AnimationClip>(
      AnimationClip::fromJson(parseText(file, jsonText), file));
  auto& entry = clips_[file];
  if (!entry.value) entry = {std::move(made), {}};
  return *entry.value;
}

}  // namespace platform
