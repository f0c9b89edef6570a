/*
 * Turns asset files into controllers and clips and hands out references to them. A lookup goes
 * through cached, which runs a maker only for a name that has no entry yet; the maker reads the
 * JSON and builds the object. The clip maker also consults a process-wide store behind a mutex.
 * The add functions fill the same per-library maps from text, so later lookups find what they
 * registered.
 */
#include "platform/animation/animation_library.h"

#include <mutex>

#include "platform/core/field_codec.h"
#include "platform/core/parsed_files.h"

namespace platform {

std::shared_ptr<const nlohmann::json> AnimationLibrary::read(const std::string& file) const {
  return ParsedFiles::read(assetsDir_ + "/" + file, file);
}

// An entry is written only after make returns or throws ContentError, so none exists half made
// while make runs. Another kind of exception leaves no entry, and the next call tries again.
template <class T, class Make>
const T& AnimationLibrary::cached(std::map<std::string, Entry<T>, std::less<>>& entries,
                                  std::string_view file, const Make& make) {
  if (auto it = entries.find(file); it != entries.end()) {
    if (!it->second.value) throw ContentError(it->second.error);
    return *it->second.value;
  }
  const std::string key(file);
  try {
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
        AnimatorController::fromJson(*read(key), key, *this));
  });
}

const AnimationClip& AnimationLibrary::clip(std::string_view file) {
  return cached(clips_, file, [this](const std::string& key) {
    // A clip made from a document is kept for every engine of the process while the file's
    // document is the same (ParsedFiles parses an edited file anew).
    struct Kept {
      std::shared_ptr<const nlohmann::json> document;
      std::shared_ptr<const AnimationClip> clip;
    };
    static std::mutex guard;
    static std::map<std::string, Kept> kept;
    const std::string path = assetsDir_ + "/" + key;
    std::shared_ptr<const nlohmann::json> document = read(key);
    {
      std::lock_guard<std::mutex> lock(guard);
      // Comparing pointers is enough: Kept holds the old document alive, so a newer one cannot
      // reuse its address. The name is compared too, because "a" with "b/c" and "a/b" with "c"
      // join to the same path.
      if (auto it = kept.find(path);
          it != kept.end() && it->second.document == document && it->second.clip->file() == key)
        return it->second.clip;
    }
    auto clip = std::make_shared<const AnimationClip>(AnimationClip::fromJson(*document, key));
    // The lock is not held while a clip is made, so two threads may both make it; the later store
    // stays and each caller keeps its own shared pointer.
    std::lock_guard<std::mutex> lock(guard);
    kept[path] = Kept{std::move(document), clip};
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
  // Bad text has thrown before this, leaving the map untouched. An entry that holds only an error
  // is overwritten and its error cleared.
  auto& entry = controllers_[file];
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
