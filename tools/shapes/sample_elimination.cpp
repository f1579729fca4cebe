// Sample elimination finds the close pairs of candidates through a grid of
// cells as wide as the reach of a weight, so each point meets only those in
// its own cell and the 26 around it rather than every other point. The pairs
// are then taken in the order a loop over every pair takes them, so the
// weights are summed in the same order and come out the same to the last
// bit; the heaviest candidate goes first (ties to the lower index) from a heap
// that keeps each candidate's place, so a weight that drops moves it down.
#include "tools/shapes/sample_elimination.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

namespace ShapesTool {

namespace {

// Two points closer than the reach: i < j, and how far apart they are.
struct Pair {
  size_t I, J;
  double D;
};

bool Finite(V3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The cells along one axis that a cell's index packs into 21 bits with room
// for the neighbours on either side; points spread wider than this many
// reaches are paired one with another instead.
constexpr double kMaxCellsPerAxis = double(1 << 20);
constexpr int kAxisBits = 21;

// The pairs of points closer than reach as a loop over every pair finds
// them, in its order (by i, then by j): a distance of
// Length(points[i] - points[j]), i < j, below reach. A point that is not
// finite is close to none.
std::vector<Pair> ClosePairs(const std::vector<V3>& points, double reach) {
  const size_t n = points.size();
  std::vector<Pair> pairs;
  // Eight candidates a point kept have some fifteen others within reach.
  pairs.reserve(16 * n);
  // Below this square of a distance its root may fall below reach; above it,
  // it cannot, whatever the rounding, and no root is taken.
  const double reach_squared = reach * reach * (1 + 1e-12);
  auto pair_up = [&](size_t i, size_t j) {
    const V3 v = points[i] - points[j];
    if (!(Dot(v, v) < reach_squared)) return;
    const double d = Length(v);
    if (d < reach) pairs.push_back({i, j, d});
  };
  V3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  for (const V3& p : points)
    if (Finite(p)) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  // A little wider than the reach, so that two points closer than it lie in
  // neighbouring cells even after the rounding of their cells' places.
  const double width = reach * (1 + 1e-6);
  const bool fits = reach > 0 && (hi.x - lo.x) / width < kMaxCellsPerAxis && (hi.y - lo.y) / width < kMaxCellsPerAxis &&
                    (hi.z - lo.z) / width < kMaxCellsPerAxis;
  if (!fits) {
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) pair_up(i, j);
    return pairs;
  }
  // Each finite point under its cell's key (the cell's place along each axis
  // plus one, so the cells before the first have keys too), by key, and
  // within a cell by index.
  auto cell = [&](double v, double from) { return static_cast<uint64_t>(std::floor((v - from) / width)) + 1; };
  std::vector<std::pair<uint64_t, size_t>> by_cell;
  by_cell.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const V3& p = points[i];
    if (!Finite(p)) continue;
    by_cell.push_back({cell(p.x, lo.x) << (2 * kAxisBits) | cell(p.y, lo.y) << kAxisBits | cell(p.z, lo.z), i});
  }
  std::sort(by_cell.begin(), by_cell.end());
  // Each cell's key, where its points begin in by_cell (and the end), and
  // each point's cell.
  constexpr size_t kNone = SIZE_MAX;
  std::vector<uint64_t> keys;
  std::vector<size_t> starts, cell_of(n, kNone);
  for (size_t k = 0; k < by_cell.size(); ++k) {
    if (k == 0 || by_cell[k].first != by_cell[k - 1].first) {
      keys.push_back(by_cell[k].first);
      starts.push_back(k);
    }
    cell_of[by_cell[k].second] = keys.size() - 1;
  }
  starts.push_back(by_cell.size());
  // The cells around each cell, itself included: around[c * 27 ...], as many
  // as there are.
  std::vector<size_t> around(keys.size() * 27), arounds(keys.size(), 0);
  for (size_t c = 0; c < keys.size(); ++c)
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          const uint64_t key = keys[c] + (static_cast<uint64_t>(static_cast<int64_t>(dx)) << (2 * kAxisBits)) +
                               (static_cast<uint64_t>(static_cast<int64_t>(dy)) << kAxisBits) +
                               static_cast<uint64_t>(static_cast<int64_t>(dz));
          auto found = std::lower_bound(keys.begin(), keys.end(), key);
          if (found != keys.end() && *found == key)
            around[c * 27 + arounds[c]++] = static_cast<size_t>(found - keys.begin());
        }
  for (size_t i = 0; i < n; ++i) {
    if (cell_of[i] == kNone) continue;
    const size_t first = pairs.size(), c = cell_of[i];
    for (size_t k = 0; k < arounds[c]; ++k) {
      const size_t other = around[c * 27 + k];
      for (size_t b = starts[other]; b < starts[other + 1]; ++b)
        if (by_cell[b].second > i) pair_up(i, by_cell[b].second);
    }
    std::sort(pairs.begin() + static_cast<long>(first), pairs.end(),
              [](const Pair& a, const Pair& b) { return a.J < b.J; });
  }
  return pairs;
}

// The candidates by weight, the heaviest on top; of equal weights the lower
// index, as the elimination takes them.
class HeaviestFirst {
 public:
  explicit HeaviestFirst(const std::vector<double>& w) : w_(w), heap_(w.size()), at_(w.size()) {
    std::iota(heap_.begin(), heap_.end(), size_t{0});
    std::iota(at_.begin(), at_.end(), size_t{0});
    for (size_t k = heap_.size() / 2; k-- > 0;) Down(k);
  }
  size_t Top() const { return heap_.front(); }
  void Pop() {
    Place(0, heap_.back());
    heap_.pop_back();
    if (!heap_.empty()) Down(0);
  }
  // The weight of i has dropped.
  void Lightened(size_t i) { Down(at_[i]); }

 private:
  bool Heavier(size_t a, size_t b) const { return w_[a] != w_[b] ? w_[a] > w_[b] : a < b; }
  void Place(size_t k, size_t i) {
    heap_[k] = i;
    at_[i] = k;
  }
  void Down(size_t k) {
    const size_t i = heap_[k];
    for (;;) {
      size_t child = 2 * k + 1;
      if (child >= heap_.size()) break;
      if (child + 1 < heap_.size() && Heavier(heap_[child + 1], heap_[child])) ++child;
      if (!Heavier(heap_[child], i)) break;
      Place(k, heap_[child]);
      k = child;
    }
    Place(k, i);
  }

  const std::vector<double>& w_;
  std::vector<size_t> heap_;  // candidates
  std::vector<size_t> at_;    // each candidate's place in heap_
};

}  // namespace

std::vector<size_t> EliminateSamples(const std::vector<V3>& points, size_t keep, double area) {
  const size_t n = points.size();
  std::vector<size_t> kept;
  if (n <= keep) {
    for (size_t i = 0; i < n; ++i) kept.push_back(i);
    return kept;
  }
  if (!(area > 0)) {
    // From the spacing of the candidates: for points strewn at random over an
    // area A, the mean distance to the nearest one is sqrt(A / n) / 2.
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
      double nearest = INFINITY;
      for (size_t j = 0; j < n; ++j)
        if (j != i) nearest = std::min(nearest, Length(points[i] - points[j]));
      sum += nearest;
    }
    double mean = sum / static_cast<double>(n);
    area = 4 * static_cast<double>(n) * mean * mean;
  }
  // Yuksel's constants for samples on a surface: the radius of the densest
  // packing of `keep` disks, and a floor that keeps close pairs from
  // outweighing everything else.
  const double r_max = std::sqrt(area / (2 * std::sqrt(3.0) * static_cast<double>(keep)));
  const double r_min = r_max * (1 - std::pow(static_cast<double>(keep) / static_cast<double>(n), 1.5)) * 0.65;
  auto weight = [&](double d) { return std::pow(1 - std::max(d, r_min) / (2 * r_max), 8); };

  const std::vector<Pair> pairs = ClosePairs(points, 2 * r_max);
  // Each point's neighbours and their weights, one row a point: the row of i
  // is neighbours[row[i]] to neighbours[row[i + 1]].
  std::vector<size_t> row(n + 1, 0);
  for (const Pair& p : pairs) ++row[p.I + 1], ++row[p.J + 1];
  std::partial_sum(row.begin(), row.end(), row.begin());
  std::vector<std::pair<size_t, double>> neighbours(row.back());
  std::vector<size_t> filled(row.begin(), row.end() - 1);
  std::vector<double> w(n, 0);
  for (const Pair& p : pairs) {
    double wij = weight(p.D);
    neighbours[filled[p.I]++] = {p.J, wij};
    neighbours[filled[p.J]++] = {p.I, wij};
    w[p.I] += wij;
    w[p.J] += wij;
  }
  HeaviestFirst queue(w);
  std::vector<bool> gone(n, false);
  for (size_t left = n; left > keep; --left) {
    size_t i = queue.Top();
    queue.Pop();
    gone[i] = true;
    for (size_t k = row[i]; k < row[i + 1]; ++k) {
      auto [j, wij] = neighbours[k];
      if (gone[j]) continue;
      w[j] -= wij;
      queue.Lightened(j);
    }
  }
  for (size_t i = 0; i < n; ++i)
    if (!gone[i]) kept.push_back(i);
  return kept;
}

}  // namespace ShapesTool
