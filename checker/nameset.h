// SPDX-License-Identifier: MIT
#pragma once

#include "names.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Names to a value, as Oracle compares them, with linear probing over views
// into the checked text: no allocation per name, and clear() costs nothing,
// however large the last statement was.
template <typename Value>
class NameMap {
public:
    // The value of `key`, or null.
    const Value *find(const NameKey &key) const
    {
        if (m_used == 0)
            return nullptr;
        const std::uint64_t h = key.hash();
        for (std::size_t i = h & mask();; i = (i + 1) & mask()) {
            const Slot &s = m_slots[i];
            if (s.generation != m_generation)
                return nullptr;
            if (s.hash == h && s.key == key)
                return &s.value;
        }
    }

    // Adds `key` unless it is there; returns whether it was added.
    bool insert(const NameKey &key, const Value &value)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            grow();
        const std::uint64_t h = key.hash();
        for (std::size_t i = h & mask();; i = (i + 1) & mask()) {
            Slot &s = m_slots[i];
            if (s.generation != m_generation) {
                s = {key, value, h, m_generation};
                ++m_used;
                return true;
            }
            if (s.hash == h && s.key == key)
                return false;
        }
    }

    void clear()
    {
        m_used = 0;
        ++m_generation;
    }

private:
    struct Slot {
        NameKey key;
        Value value{};
        std::uint64_t hash = 0;
        std::uint32_t generation = 0;
    };

    std::size_t mask() const { return m_slots.size() - 1; }

    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        const std::uint32_t live = m_generation;
        m_generation = 1;
        m_used = 0;
        for (const Slot &s : old) {
            if (s.generation == live)
                insert(s.key, s.value);
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    std::uint32_t m_generation = 1; // slots start at 0: empty
};
