#pragma once

// Bounds-checked access to the fixed arrays of the settings records.
//
// Set ids, ring, key and sector positions, screen numbers and the like come from files,
// devices and other processes. Read them only through these helpers: an index outside the
// array gives false / nullptr instead of a stray element.
//
//     if (REMOTERINGDATA* ring = RecordAt(config.R, config.wid - 1)) ...

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

template <std::integral I>
constexpr bool IndexInRange(I index, std::size_t size)
{
    return std::cmp_greater_equal(index, 0) && std::cmp_less(index, size);
}

template <class T, std::size_t N, std::integral I>
constexpr bool InRange(const T (&)[N], I index)
{
    return IndexInRange(index, N);
}

template <class T, std::size_t N, std::integral I>
constexpr bool InRange(const std::array<T, N>&, I index)
{
    return IndexInRange(index, N);
}

template <class T, std::size_t N, std::integral I>
constexpr T* RecordAt(T (&array)[N], I index)
{
    return IndexInRange(index, N) ? &array[static_cast<std::size_t>(index)] : nullptr;
}

template <class T, std::size_t N, std::integral I>
constexpr T* RecordAt(std::array<T, N>& array, I index)
{
    return IndexInRange(index, N) ? &array[static_cast<std::size_t>(index)] : nullptr;
}

template <class T, std::size_t N, std::integral I>
constexpr const T* RecordAt(const std::array<T, N>& array, I index)
{
    return IndexInRange(index, N) ? &array[static_cast<std::size_t>(index)] : nullptr;
}

// Puts a plain record (or array of records) into its all-zero state.
template <class T>
void ZeroRecord(T& record)
{
    static_assert(std::is_trivially_copyable_v<T>, "only plain records are zeroed whole");
    std::memset(static_cast<void*>(&record), 0, sizeof(T));
}
