/*
 * Wraps std::vector in two containers that count from 1: one keeps values in place, the other owns
 * heap objects through unique_ptr. Access by position goes through check, which turns it into a
 * zero-based index or throws. Growth can move the values of the first and invalidate references to
 * them; in the second only the pointers move, so a reference lasts until its object is removed or
 * replaced.
 */
#pragma once
// 1-based ordered collections, so algorithms read like the positions they talk about.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace jx {

// Values stored in place; copying the collection copies every element.
template <class T>
class OneBased {
public:
    using value_type = T;
    int Count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    T& operator()(int i) { return items_.at(check(i)); }
    const T& operator()(int i) const { return items_.at(check(i)); }
    T& Add(T v = T{}) { items_.push_back(std::move(v)); return items_.back(); }
    // Precondition: i lies in 1..Count() + 1, where 1 puts the value in front and Count() + 1
    // appends it.
    void Insert(int i, T v) { items_.insert(items_.begin() + (i - 1), std::move(v)); }
    void Remove(int i) { items_.erase(items_.begin() + check(i)); }
    void Clear() { items_.clear(); }
    void Reserve(std::size_t n) { items_.reserve(n); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::vector<T>& raw() { return items_; }
    const std::vector<T>& raw() const { return items_; }
    bool operator==(const OneBased&) const = default;

private:
    // With three elements, position 3 gives index 2, while 0 and 4 throw.
    std::size_t check(int i) const {
        if (i < 1 || i > Count()) throw std::out_of_range("collection index out of range");
        return static_cast<std::size_t>(i - 1);
    }
    std::vector<T> items_;
};

// Owned objects at stable addresses (the selection keeps references to them); move-only.
template <class T>
class OwnedList {
public:
    OwnedList() = default;
    OwnedList(OwnedList&&) noexcept = default;
    OwnedList& operator=(OwnedList&&) noexcept = default;
    // Each object has one owner, so a type holding this list, such as Group, cannot be copied
    // implicitly either.
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    T& operator()(int i) { return *items_.at(check(i)); }
    const T& operator()(int i) const { return *items_.at(check(i)); }
    // p must not be null. The reference is taken before the move empties p, and it keeps the
    // derived type U for the caller.
    template <class U = T>
    U& Add(std::unique_ptr<U> p) { U& ref = *p; items_.push_back(std::move(p)); return ref; }
    T& Add() { return Add(std::make_unique<T>()); }
    template <class U = T>
    U& Insert(int i, std::unique_ptr<U> p) {
        U& ref = *p;
        items_.insert(items_.begin() + (i - 1), std::move(p));
        return ref;
    }
    // Hands ownership to the caller and closes the gap, so later elements move down one position.
    // A bad position throws before anything changes.
    std::unique_ptr<T> Take(int i) {
        auto p = std::move(items_.at(check(i)));
        items_.erase(items_.begin() + (i - 1));
        return p;
    }
    void Remove(int i) { (void)Take(i); }
    // After the swap p holds the old object, which goes back to the caller; other positions stay
    // as they are.
    std::unique_ptr<T> Replace(int i, std::unique_ptr<T> p) {
        std::swap(items_.at(check(i)), p);
        return p;
    }
    void Clear() { items_.clear(); }
    void Reserve(std::size_t n) { items_.reserve(n); }
    // Position of an element by address, 0 when it is not here.
    int IndexOf(const T* p) const {
        for (std::size_t k = 0; k < items_.size(); ++k)
            if (items_[k].get() == p) return static_cast<int>(k + 1);
        // Zero is free to mean "absent" because positions start at 1.
        return 0;
    }
    // Reordering these pointers, as SortGroups does, leaves the objects at their addresses.
    std::vector<std::unique_ptr<T>>& raw() { return items_; }
    const std::vector<std::unique_ptr<T>>& raw() const { return items_; }

    // Dereferences twice, so a range-for yields T& rather than the unique_ptr.
    struct iterator {
        typename std::vector<std::unique_ptr<T>>::iterator it;
        T& operator*() const { return **it; }
        T* operator->() const { return it->get(); }
        iterator& operator++() { ++it; return *this; }
        bool operator!=(const iterator& o) const { return it != o.it; }
        bool operator==(const iterator& o) const { return it == o.it; }
    };
    // Yields const T&; a const unique_ptr alone would still allow changes to its object.
    struct const_iterator {
        typename std::vector<std::unique_ptr<T>>::const_iterator it;
        const T& operator*() const { return **it; }
        const T* operator->() const { return it->get(); }
        const_iterator& operator++() { ++it; return *this; }
        bool operator!=(const const_iterator& o) const { return it != o.it; }
        bool operator==(const const_iterator& o) const { return it == o.it; }
    };
    iterator begin() { return {items_.begin()}; }
    iterator end() { return {items_.end()}; }
    const_iterator begin() const { return {items_.begin()}; }
    const_iterator end() const { return {items_.end()}; }

private:
    std::size_t check(int i) const {
        if (i < 1 || i > Count()) throw std::out_of_range("collection index out of range");
        return static_cast<std::size_t>(i - 1);
    }
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace jx
