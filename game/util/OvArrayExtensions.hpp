// Array helpers in extension style: the first argument is the array being extended.
#pragma once

#include <chrono>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

struct OvArrayExtensions {
    // Shuffles in place (Durstenfeld: positions length-1 down to 1, each swapped with one in
    // [0, itself]) with a fresh clock-seeded generator, and returns the same array.
    template <typename T>
    static std::vector<T>& RandomSelf(std::vector<T>& that) {
        size_t n = that.size();
        if (n < 2) return that;
        std::mt19937_64 rng(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        while (n > 1) {
            size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(rng);
            --n;
            std::swap(that[n], that[k]);
        }
        return that;
    }
    // A shuffled copy; the input keeps its order.
    template <typename T>
    static std::vector<T> Random(const std::vector<T>& that) {
        std::vector<T> copy = that;
        RandomSelf(copy);
        return copy;
    }
    // A new array without the element at `index`.
    template <typename T>
    static std::vector<T> RemoveAt(const std::vector<T>& that, int index) {
        if (that.empty() || index < 0 || static_cast<size_t>(index) >= that.size())
            throw std::out_of_range("RemoveAt: index " + std::to_string(index) + " outside an array of " +
                                    std::to_string(that.size()));
        std::vector<T> out;
        out.reserve(that.size() - 1);
        for (size_t i = 0; i < that.size(); ++i)
            if (i != static_cast<size_t>(index)) out.push_back(that[i]);
        return out;
    }
    // A new array of the components that are enabled, in order. Null entries are a caller error.
    template <typename T>
    static std::vector<T*> RemoveDisable(const std::vector<T*>& that) {
        std::vector<T*> out;
        for (T* c : that) {
            if (!c) throw std::invalid_argument("RemoveDisable: null element");
            if (c->enabled()) out.push_back(c);
        }
        return out;
    }
};
