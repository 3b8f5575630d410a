#include "prepared_position.h"

#include <type_traits>
#include <vector>

#include "position_rules.h"

namespace solver::detail {

template <class B>
std::shared_ptr<const Geometry<B>> Preparer::GeometryFor(int rows, int cols) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& cache = [&]() -> auto& {
        if constexpr (std::is_same_v<B, std::uint64_t>)
            return geometry64_;
        else
            return geometry128_;
    }
    ();
    const auto found = cache.find({rows, cols});
    if (found != cache.end()) return found->second;
    if (cache.size() >= 256) cache.clear();  // searches in progress hold their own
    auto g = std::make_shared<const Geometry<B>>(rows, cols);
    cache.emplace(std::make_pair(rows, cols), g);
    return g;
}

template <class B>
SmallBoard<B> Preparer::MakeSmall(const Layout& layout) {
    auto geometry = GeometryFor<B>(layout.rows, layout.cols);
    const State<B> state = State<B>::FromEmpty(*geometry, layout.empty, layout.reserve);
    return {std::move(geometry), state};
}

Prepared Preparer::PrepareSmall(const Layout& layout, Side side) {
    Prepared out;
    out.side = side;
    WithWordFor(layout.rows * layout.cols, [&](auto word) { out.board = MakeSmall<decltype(word)>(layout); });
    return out;
}

std::shared_ptr<const Prepared> Preparer::Prepare(const Position& p, Side side) {
    // A board that is its own diagonal mirror asks one question for either side to
    // move: asked the same way, the second is answered from the table (the empty
    // square board, say, for each side to move).
    if (side == Side::Human && IsOwnDiagonalMirror(p)) side = Side::Computer;
    std::vector<std::uint8_t> empty(p.covered.size());
    for (std::size_t i = 0; i < empty.size(); ++i) empty[i] = p.covered[i] == 0 ? 1 : 0;
    if (p.rows * p.cols <= kWordCells) {
        return std::make_shared<const Prepared>(PrepareSmall(Layout{p.rows, p.cols, std::move(empty), 0}, side));
    }
    int reserve = 0;
    StripOneSidedLines(p.rows, p.cols, empty, reserve);
    Layout layout;
    if (PackRegions(p.rows, p.cols, empty, reserve, kWordCells, layout)) {
        return std::make_shared<const Prepared>(PrepareSmall(layout, side));
    }
    auto out = std::make_shared<Prepared>();
    out->side = side;
    out->board = p;
    return out;
}

template SmallBoard<std::uint64_t> Preparer::MakeSmall(const Layout&);
template SmallBoard<U128> Preparer::MakeSmall(const Layout&);

}  // namespace solver::detail
