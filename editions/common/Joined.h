#pragma once
// A table the editions share followed by an edition's own entries, as one array.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace editions {

template <class T, size_t N, size_t M>
constexpr std::array<T, N + M> Joined(const std::array<T, N>& shared, const T (&own)[M]) {
  std::array<T, N + M> all{};
  std::copy(shared.begin(), shared.end(), all.begin());
  std::copy(std::begin(own), std::end(own), all.begin() + N);
  return all;
}

}  // namespace editions
