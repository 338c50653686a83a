// Resources: loads what the game needs by path under the resources folder(s), caching each.
// "Maps/Map3" -> <root>/Maps/Map3.json. A missing or malformed file gives an empty handle and a
// log line naming the file, the place in it and what was expected; nothing crashes.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/Fields.hpp"

namespace engine {

class Template;

class Resources {
public:
    // Folders searched in order (the source resources first, generated content after).
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static void AddRoot(const std::filesystem::path& root);
    static const std::vector<std::filesystem::path>& roots();
    // The file for a resource path with one of the extensions, or empty when none exists.
    static std::filesystem::path Resolve(const std::string& path, const std::vector<std::string>& extensions);

    // A loader turns a file into a resource of one kind; other layers register theirs
    // (textures, sounds, materials).
    using LoadFn = std::function<std::shared_ptr<void>(const std::filesystem::path& file, std::string& error)>;
    template <typename T>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const std::filesystem::path&, std::string&)> fn) {
        AddLoader(std::type_index(typeid(T)), std::move(extensions),
                  [fn](const std::filesystem::path& f, std::string& e) -> std::shared_ptr<void> { return fn(f, e); });
    }

    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadAny(std::type_index(typeid(T)), path));
    }
    // Every resource of a kind under a folder ("Maps"), sorted by path.
    template <typename T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& p : List(std::type_index(typeid(T)), folder))
            if (auto r = Load<T>(p)) out.push_back(r);
        return out;
    }
    // Resource paths (without extension) of a kind under a folder, sorted naturally (Map2 < Map10).
    static std::vector<std::string> List(std::type_index kind, const std::string& folder);

    static std::optional<std::string> LoadText(const std::string& pathWithExtension);
    static std::optional<nlohmann::json> LoadJson(const std::string& path);

    // Drops cached resources nobody else holds.
    static void UnloadUnused();
    // The same for the resources of one path (of any kind).
    static void UnloadUnused(const std::string& path);
    static void ClearCache();

private:
    static void AddLoader(std::type_index kind, std::vector<std::string> extensions, LoadFn fn);
    static std::shared_ptr<void> LoadAny(std::type_index kind, const std::string& path);
};

// A typed field that names a resource ("res:Apps/BtJump" in template JSON) and loads it lazily.
template <typename T>
class AssetRef : public AssetRefBase {
public:
    AssetRef() = default;
    explicit AssetRef(std::string p) { path = std::move(p); }
    const char* KindName() const override { return typeid(T).name(); }
    void Invalidate() override { cache_.reset(); }
    std::shared_ptr<T> get() const {
        if (!cache_ && !path.empty()) cache_ = Resources::Load<T>(path);
        return cache_;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get().get(); }

private:
    mutable std::shared_ptr<T> cache_;
};

}  // namespace engine
