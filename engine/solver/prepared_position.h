// A position made ready for one of the searches: the fast search's board in the
// word it fits, or a position too large for it.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <variant>

#include "bit_word.h"
#include "geometry.h"
#include "layout.h"
#include "solver.h"

namespace solver::detail {

// A board of at most kWordCells cells in the word it fits.
template <class B>
struct SmallBoard {
    std::shared_ptr<const Geometry<B>> geometry;
    State<B> state;
};

struct Prepared {
    Side side = Side::Computer;
    std::variant<SmallBoard<std::uint64_t>, SmallBoard<U128>, Position> board;

    bool Wide() const { return std::holds_alternative<Position>(board); }
};

// Makes positions ready, sharing the shapes of the boards it has met (a few
// hundred at most) between them. Any thread may use it.
class Preparer {
public:
    // Boards of up to 128 cells keep their own shape, so that the positions of one
    // call and of later calls on the same board share the table. Larger boards are
    // reduced to their regions, packed small when they fit.
    std::shared_ptr<const Prepared> Prepare(const Position& p, Side side);

    // The fast search's board for a layout.
    template <class B>
    SmallBoard<B> MakeSmall(const Layout& layout);

private:
    template <class B>
    std::shared_ptr<const Geometry<B>> GeometryFor(int rows, int cols);
    Prepared PrepareSmall(const Layout& layout, Side side);

    std::mutex mutex_;
    std::map<std::pair<int, int>, std::shared_ptr<const Geometry<std::uint64_t>>> geometry64_;
    std::map<std::pair<int, int>, std::shared_ptr<const Geometry<U128>>> geometry128_;
};

}  // namespace solver::detail
