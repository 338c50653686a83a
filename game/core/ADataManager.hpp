// ADataManager: a typed layer over the persistent store that gives every key of one owner a
// prefix and a version digit ("LEVEL" -> "LEVEL1").
#pragma once

#include <string>

#include "game/core/OVBehaviour.hpp"

namespace engine {
class KeyValueStore;
}

namespace Orvane {

class ADataManager : public OVBehaviour {
public:
    int GetInt(const std::string& key, int defaultValue) const;
    // What a hand-edited or older store holds, read as a number from min to max (see the store).
    int GetIntInRange(const std::string& key, int defaultValue, int min, int max) const;
    void SetInt(const std::string& key, int value);
    bool GetBool(const std::string& key, bool defaultValue) const;
    void SetBool(const std::string& key, bool value);
    std::string GetKey(const std::string& key) const;

protected:
    ADataManager(std::string p, int v) : _version(v), _prefix(std::move(p)) {}
    engine::KeyValueStore& store() const;

private:
    int _version = 1;
    std::string _prefix;
};

}  // namespace Orvane
