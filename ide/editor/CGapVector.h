// A sequence kept in one std::vector with a gap at the place of the last edit, so that
// inserting or removing elements there costs what is inserted or removed, not what follows:
// a buffer of millions of lines is edited where the caret is without moving them all.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace ide {

template <class T>
class CGapVector {
public:
    CGapVector() = default;
    // Takes the elements as they stand and leaves room for `gap` more at the end.
    explicit CGapVector(std::vector<T>&& items, size_t gap = 0) : items_(std::move(items))
    {
        gapStart_ = items_.size();
        items_.resize(items_.size() + gap);
        gapLength_ = gap;
    }

    size_t size() const { return items_.size() - gapLength_; }

    T& operator[](size_t i) { return items_[i < gapStart_ ? i : i + gapLength_]; }
    const T& operator[](size_t i) const { return items_[i < gapStart_ ? i : i + gapLength_]; }

    // Makes room for `count` default elements at pos and returns the first of them; the
    // caller fills them. Elements from pos on move up by count.
    T* InsertEmpty(size_t pos, size_t count)
    {
        MoveGap(pos);
        if (gapLength_ < count)
            Grow(count);
        T* first = &items_[gapStart_];
        gapStart_ += count;
        gapLength_ -= count;
        return first;
    }

    void Insert(size_t pos, T&& item) { *InsertEmpty(pos, 1) = std::move(item); }

    // Removes count elements from pos on.
    void Erase(size_t pos, size_t count)
    {
        MoveGap(pos);
        for (size_t i = 0; i < count; ++i)
            items_[gapStart_ + gapLength_ + i] = T();
        gapLength_ += count;
    }

    void Clear()
    {
        items_.clear();
        gapStart_ = 0;
        gapLength_ = 0;
    }

private:
    void MoveGap(size_t pos)
    {
        if (gapLength_ == 0) {
            // Nothing to move; moving elements onto themselves would empty them.
        } else if (pos < gapStart_) {
            std::move_backward(items_.begin() + pos, items_.begin() + gapStart_,
                               items_.begin() + gapStart_ + gapLength_);
        } else if (pos > gapStart_) {
            std::move(items_.begin() + gapStart_ + gapLength_, items_.begin() + pos + gapLength_,
                      items_.begin() + gapStart_);
        }
        gapStart_ = pos;
    }

    // Re-lays the elements with a gap of at least count; the gap grows with the sequence so
    // that a run of insertions reallocates rarely.
    void Grow(size_t count)
    {
        size_t gap = std::max(count, std::max<size_t>(kMinGap, size() / 8));
        std::vector<T> items(size() + gap);
        std::move(items_.begin(), items_.begin() + gapStart_, items.begin());
        std::move(items_.begin() + gapStart_ + gapLength_, items_.end(), items.begin() + gapStart_ + gap);
        items_ = std::move(items);
        gapLength_ = gap;
    }

    static constexpr size_t kMinGap = 4096;

    std::vector<T> items_;
    size_t gapStart_ = 0;
    size_t gapLength_ = 0;
};

} // namespace ide
