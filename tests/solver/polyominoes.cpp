/*
 * Lists connected regions and decides by exhaustive search who wins one. Cells are bits of a
 * 64-bit word, row by row within a bounding box. RegionsUpTo grows each size from the one before,
 * while BoxSearch::Wins recurses over moves, switching sides and remembering each result.
 */
#include "polyominoes.h"

#include <set>
#include <tuple>

namespace solver_test {

using solver::detail::Orient;
using solver::detail::Shape;

bool BoxSearch::Wins(std::uint64_t cells, bool horizontal) {
    // The side takes the lowest bit, so cells must leave bit 63 clear or two positions could share
    // a key.
    const std::uint64_t key = cells * 2 + (horizontal ? 1 : 0);
    if (const auto it = known_.find(key); it != known_.end()) return it->second;
    const int step = horizontal ? 1 : o_.cols;
    const std::uint64_t anchors = horizontal ? solver::detail::Anchors(cells, o_) : cells & (cells >> o_.cols);
    bool wins = false;
    for (std::uint64_t m = anchors; m != 0 && !wins; m &= m - 1) {
        const std::uint64_t first = m & (~m + 1);
        // A move wins if the opponent then loses; with no anchors, wins stays false.
        wins = !Wins(cells & ~first & ~(first << step), !horizontal);
    }
    known_.emplace(key, wins);
    return wins;
}

// Each region of n cells is one of n - 1 cells and a neighbour of it.
std::vector<Shape> RegionsUpTo(int most) {
    std::vector<Shape> all = {Shape{1, 1, 1}};
    std::vector<Shape> last = all;
    for (int n = 2; n <= most; ++n) {
        std::set<std::tuple<int, int, std::uint64_t>> seen;
        std::vector<Shape> next;
        for (const Shape& s : last) {
            // The shape one cell in from each side of a box one larger all round.
            const int rows = s.rows + 2;
            // The margin gives every cell four neighbours inside the box: a single cell becomes
            // bit 4 of a 3x3 box.
            const int cols = s.cols + 2;
            const Orient<std::uint64_t> o = Orient<std::uint64_t>::Make(rows, cols);
            std::uint64_t cells = 0;
            for (int i = 0; i < s.rows * s.cols; ++i) {
                if ((s.cells >> i & 1) != 0) cells |= std::uint64_t{1} << ((i / s.cols + 1) * cols + i % s.cols + 1);
            }
            const std::uint64_t around =
                ((cells << 1 & o.notFirst) | (cells >> 1 & o.notLast) | cells << cols | cells >> cols) & ~cells;
            for (std::uint64_t m = around; m != 0; m &= m - 1) {
                const Shape grown = solver::detail::ShapeOf(cells | (m & (~m + 1)), o);
                // Different smaller regions can grow into the same one, so only its first
                // appearance is kept.
                if (seen.emplace(grown.rows, grown.cols, grown.cells).second) next.push_back(grown);
            }
        }
        all.insert(all.end(), next.begin(), next.end());
        last = std::move(next);
    }
    return all;
}

}  // namespace solver_test
