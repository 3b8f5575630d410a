// Values every region the search values exactly (up to RegionValues::kMostCells
// cells, or the number given) and checks who wins each, with either side to
// move, against the plain search. Prints the count and the time per size; exits
// non-zero at the first disagreement.
//
//   region_check [MOST_CELLS]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "polyominoes.h"
#include "regions.h"

int main(int argc, char** argv) {
    using solver::detail::RegionValues;
    const int most = argc > 1 ? std::atoi(argv[1]) : RegionValues::kMostCells;
    if (most < 1 || most > RegionValues::kMostCells) {
        std::fprintf(stderr, "usage: region_check [MOST_CELLS, 1 to %d]\n", RegionValues::kMostCells);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto regions = solver_test::RegionsUpTo(most);
    const double enumerated = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RegionValues values;
    long checked = 0;
    for (const auto& s : regions) {
        const auto v = values.ValueOf(s);
        solver_test::BoxSearch plain(s.rows, s.cols);
        if (values.Store().LeftWinsMovingFirst(v) != plain.Wins(s.cells, true) ||
            values.Store().RightWinsMovingFirst(v) != plain.Wins(s.cells, false)) {
            std::fprintf(stderr, "disagreement on a %dx%d region, cells %llx\n", s.rows, s.cols,
                         static_cast<unsigned long long>(s.cells));
            return 1;
        }
        ++checked;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld regions of 1 to %d cells (%zu shapes up to symmetry, %zu games) agree; %.1f s (%.1f s listing)\n",
                checked, most, values.Shapes(), values.Store().Forms(), seconds, enumerated);
    return 0;
}
