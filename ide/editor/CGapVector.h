// A sequence kept in one std::vector with a gap at the place of the last edit, so that
// inserting or removing elements there costs what is inserted or removed, not what follows:
// a buffer of millions of lines is edited where the caret is without moving them all.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class CGapVector {
public:
    CGapVector() = default;
    // Takes the elements as they stand and leaves room for `gap` more at the end.
    explicit CGapVector(std::vector<T>&& items, size_t gap = 0) : m_items(std::move(items))
    {
        m_gapStart = m_items.size();
        m_items.resize(m_items.size() + gap);
        m_gapLength = gap;
    }

    size_t size() const { return m_items.size() - m_gapLength; }

    T& operator[](size_t i) { return m_items[i < m_gapStart ? i : i + m_gapLength]; }
    const T& operator[](size_t i) const { return m_items[i < m_gapStart ? i : i + m_gapLength]; }

    // Makes room for `count` default elements at pos and returns the first of them; the
    // caller fills them. Elements from pos on move up by count.
    T* InsertEmpty(size_t pos, size_t count)
    {
        MoveGap(pos);
        if (m_gapLength < count)
            Grow(count);
        T* first = &m_items[m_gapStart];
        m_gapStart += count;
        m_gapLength -= count;
        return first;
    }

    void Insert(size_t pos, T&& item) { *InsertEmpty(pos, 1) = std::move(item); }

    // Removes count elements from pos on.
    void Erase(size_t pos, size_t count)
    {
        MoveGap(pos);
        for (size_t i = 0; i < count; ++i)
            m_items[m_gapStart + m_gapLength + i] = T();
        m_gapLength += count;
    }

    void Clear()
    {
        m_items.clear();
        m_gapStart = 0;
        m_gapLength = 0;
    }

private:
    void MoveGap(size_t pos)
    {
        if (m_gapLength == 0) {
            // Nothing to move; moving elements onto themselves would empty them.
        } else if (pos < m_gapStart) {
            std::move_backward(m_items.begin() + pos, m_items.begin() + m_gapStart,
                               m_items.begin() + m_gapStart + m_gapLength);
        } else if (pos > m_gapStart) {
            std::move(m_items.begin() + m_gapStart + m_gapLength, m_items.begin() + pos + m_gapLength,
                      m_items.begin() + m_gapStart);
        }
        m_gapStart = pos;
    }

    // Re-lays the elements with a gap of at least count; the gap grows with the sequence so
    // that a run of insertions reallocates rarely.
    void Grow(size_t count)
    {
        size_t gap = std::max(count, std::max<size_t>(kMinGap, size() / 8));
        std::vector<T> items(size() + gap);
        std::move(m_items.begin(), m_items.begin() + m_gapStart, items.begin());
        std::move(m_items.begin() + m_gapStart + m_gapLength, m_items.end(), items.begin() + m_gapStart + gap);
        m_items = std::move(items);
        m_gapLength = gap;
    }

    static constexpr size_t kMinGap = 4096;

    std::vector<T> m_items;
    size_t m_gapStart = 0;
    size_t m_gapLength = 0;
};
