// One description of a component's fields (`void Reflect(Fields&)`) drives loading from templates,
// copying on Instantiate and the debug dump.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Quat.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

class Fields;

// A reference to a resource by path ("res:Apps/BtJump" in template JSON). The resources layer
// gives it a typed face (AssetRef<T>); this layer only sees the path and the kind's name.
class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    std::string path;
    virtual const char* KindName() const = 0;
    // Drops any cached resolution (called after the path changed).
    virtual void Invalidate() {}
};

// Uniform access to a std::vector field whatever its element type.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    // Visits element i as a field named `name` (an index string) through `f`.
    virtual void VisitElement(size_t i, const char* name, Fields& f) = 0;
};

// A nested plain struct with its own Reflect (a skin's data, an unlock entry).
class StructAccess {
public:
    virtual ~StructAccess() = default;
    virtual void Visit(Fields& f) = 0;
};

// The values a number field may hold. Loading refuses anything else (with the file and the JSON
// pointer), so no value from a file reaches the game as an infinity, a float that does not fit its
// integer, or a count that would exhaust memory. A field without a range of its own gets the
// default: finite and within kDefaultBound, larger than anything a world measured in metres or a
// screen measured in pixels holds. Give a range to every field that sizes work or memory.
struct Range {
    static constexpr double kDefaultBound = 1e6;
    double min = -kDefaultBound;
    double max = kDefaultBound;
    bool Holds(double v) const { return v >= min && v <= max; }  // false for NaN
};

struct EnumInfo {
    const char* typeName;
    std::vector<std::pair<const char*, int>> values;
};

class Fields {
public:
    virtual ~Fields() = default;
    virtual void Visit(const char* name, bool& v) = 0;
    virtual void Visit(const char* name, int& v) = 0;
    virtual void Visit(const char* name, float& v) = 0;
    virtual void Visit(const char* name, std::string& v) = 0;
    virtual void Visit(const char* name, Vec2& v) = 0;
    virtual void Visit(const char* name, Vec3& v) = 0;
    virtual void Visit(const char* name, Vec4& v) = 0;
    virtual void Visit(const char* name, Quat& v) = 0;
    virtual void Visit(const char* name, Color& v) = 0;
    virtual void VisitEnum(const char* name, int& v, const EnumInfo& info) = 0;
    virtual void VisitRef(const char* name, RefBase& r, const RefType& type) = 0;
    virtual void VisitAsset(const char* name, AssetRefBase& a) = 0;
    virtual void VisitList(const char* name, ListAccess& list) = 0;
    virtual void VisitStruct(const char* name, StructAccess& s) = 0;

    template <typename T>
    void operator()(const char* name, T& v);
    // The same, with the values the field may hold (each element's, for a list).
    template <typename T>
    void operator()(const char* name, T& v, Range range) {
        Range outer = range_;
        range_ = range;
        (*this)(name, v);
        range_ = outer;
    }

    // The range of the number being visited (the default outside a ranged field).
    const Range& range() const { return range_; }

protected:
    Range range_;
};

// Enumerations opt in by specialising EnumTraits<E> with a static `Info()`.
template <typename E>
struct EnumTraits;

template <typename T, typename = void>
struct HasReflect : std::false_type {};
template <typename T>
struct HasReflect<T, std::void_t<decltype(std::declval<T&>().Reflect(std::declval<Fields&>()))>> : std::true_type {};

template <typename T>
class ListAccessOf final : public ListAccess {
public:
    explicit ListAccessOf(std::vector<T>& v) : v_(v) {}
    size_t Size() const override { return v_.size(); }
    void Resize(size_t n) override { v_.resize(n); }
    void VisitElement(size_t i, const char* name, Fields& f) override;

private:
    std::vector<T>& v_;
};

template <typename T>
class StructAccessOf final : public StructAccess {
public:
    explicit StructAccessOf(T& v) : v_(v) {}
    void Visit(Fields& f) override { v_.Reflect(f); }

private:
    T& v_;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

template <typename T>
void Fields::operator()(const char* name, T& v) {
    if constexpr (std::is_enum_v<T>) {
        int i = static_cast<int>(v);
        VisitEnum(name, i, EnumTraits<T>::Info());
        v = static_cast<T>(i);
    } else if constexpr (std::is_base_of_v<RefBase, T>) {
        VisitRef(name, v, T::Type());
    } else if constexpr (std::is_base_of_v<AssetRefBase, T>) {
        VisitAsset(name, v);
    } else if constexpr (IsVector<T>::value) {
        ListAccessOf<typename T::value_type> access(v);
        VisitList(name, access);
    } else if constexpr (HasReflect<T>::value) {
        StructAccessOf<T> access(v);
        VisitStruct(name, access);
    } else {
        Visit(name, v);
    }
}

template <typename T>
void ListAccessOf<T>::VisitElement(size_t i, const char* name, Fields& f) {
    if constexpr (std::is_same_v<T, bool>) {
        bool b = v_[i];
        f(name, b);
        v_[i] = b;
    } else {
        f(name, v_[i]);
    }
}

}  // namespace engine
