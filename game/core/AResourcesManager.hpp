// AResourcesManager: resource loading shared by the level catalogue and the services layer.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class AResourcesManager : public OVBehaviour {
public:
    template <typename T>
    std::shared_ptr<T> Load(const std::string& path) const {
        return engine::Resources::Load<T>(path);
    }
    // path0, path1, ... (from startIndex) until one is missing.
    template <typename T>
    std::vector<std::shared_ptr<T>> LoadIterator(const std::string& path, int startIndex) {
        std::vector<std::shared_ptr<T>> out;
        for (int i = startIndex;; ++i) {
            auto r = engine::Resources::Load<T>(path + std::to_string(i));
            if (!r) break;
            out.push_back(r);
        }
        DebugLog("[" + path + "] : " + std::to_string(out.size()) + " " + typeid(T).name() + " load !");
        return out;
    }
    // Every resource under `path`, keyed by name (a later one of the same name replaces an earlier).
    template <typename T>
    std::map<std::string, std::shared_ptr<T>> LoadDictionary(const std::string& path) {
        std::map<std::string, std::shared_ptr<T>> out;
        for (auto& p : engine::Resources::List(typeid(T), path))
            if (auto r = engine::Resources::Load<T>(p)) out[p.substr(p.find_last_of('/') + 1)] = r;
        DebugLog("[" + path + "] : " + std::to_string(out.size()) + " " + typeid(T).name() + " load !");
        return out;
    }
    // Parses the text resource `file` into a T (via nlohmann's from_json); null when missing.
    template <typename T>
    std::optional<T> LoadJson(const std::string& file) {
        auto j = engine::Resources::LoadJson(file);
        if (!j) {
            DebugLog("[JSON]: " + file + " not found !");
            return std::nullopt;
        }
        try {
            return j->get<T>();
        } catch (const nlohmann::json::exception& e) {
            engine::Log::Error("[JSON]: {} does not hold the expected data: {}", file, e.what());
            return std::nullopt;
        }
    }
    void UnloadUnusedAssets() { _needUnload = true; }
    // Logs only when the resource-loading log category is active (1).
    void DebugLog(const std::string& message) const;
    static constexpr int activeLogCategory = 0;  // off in this build

    void Update() override;

private:
    bool _needUnload = false;
};

// Reads and writes a top-level JSON array through a wrapping object {"data": [...]}.
struct JsonArrayUtility {
    template <typename T>
    static std::vector<T> FromJson(const std::string& str) {
        auto j = nlohmann::json::parse("{\"data\":" + str + "}");
        return j.at("data").get<std::vector<T>>();
    }
    template <typename T>
    static std::string ToJson(const std::vector<T>& data) {
        std::string s = nlohmann::json{{"data", data}}.dump();
        return s.substr(8, s.size() - 9);
    }
};

}  // namespace Orvane
