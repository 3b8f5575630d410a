#include "geometry.h"

#include <algorithm>

namespace solver::detail {

template <class B>
Geometry<B>::Geometry(int rows, int cols) : h(rows), w(cols) {
    view[0] = Orient<B>::Make(h, w);
    view[1] = Orient<B>::Make(w, h);
    const int n = h * w;
    cell.resize(n);
    real[0].resize(n);
    real[1].resize(n);
    across[0].resize(n);
    across[1].resize(n);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const int i = r * w + c;
            cell[i] = {Bit<B>(i), Bit<B>(c * h + r), Bit<B>(r * w + (w - 1 - c)), Bit<B>((h - 1 - r) * w + c),
                       Bit<B>((h - 1 - r) * w + (w - 1 - c))};
            real[0][i] = i;
            real[1][c * h + r] = i;
            across[0][i] = c * h + r;
            across[1][c * h + r] = i;
        }
    }
    for (int v = 0; v < 2; ++v) {
        place[v].resize(n);
        for (int b = 0; b < n; ++b) place[v][b] = PlaceRank(view[v], b / view[v].cols, b % view[v].cols);
    }
    move[0].assign(n, {});
    move[1].assign(n, {});
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const int i = r * w + c;
            if (c + 1 < w) move[0][i] = Union(cell[i], cell[i + 1]);
            if (r + 1 < h) move[1][c * h + r] = Union(cell[i], cell[i + w]);
        }
    }
}

// Among moves the counts rank alike, which to try first: those on the second
// line from an edge, then the fourth and so on, their left cell an even number
// of cells from the nearer end of the line; then those lines' other moves; then
// the third, fifth... lines; the edge lines last; nearer the edges first within
// each group. A move and its mirror images rank alike, so that the winner tends
// to answer mirrored positions with mirrored moves, and the positions of the
// proof meet again in the table as mirror images of one another (the first
// answer to the opening is often the opening's own mirror image).
template <class B>
int Geometry<B>::PlaceRank(const Orient<B>& o, int r, int c) {
    if (c + 1 >= o.cols) return 0;
    const int line = std::min(r, o.rows - 1 - r);
    const int along = std::min(c, o.cols - 2 - c);
    const int group = line == 0 ? 4 : (line % 2 == 1 ? 0 : 2) + along % 2;
    constexpr int kSpan = 128;  // more than any line or distance
    return 5 * kSpan * kSpan - (group * kSpan * kSpan + line * kSpan + along);
}

template <class B>
std::array<B, 5> Geometry<B>::Union(const std::array<B, 5>& a, const std::array<B, 5>& b) {
    std::array<B, 5> u;
    for (int k = 0; k < 5; ++k) u[k] = a[k] | b[k];
    return u;
}

template <class B>
State<B> State<B>::FromEmpty(const Geometry<B>& g, const std::vector<std::uint8_t>& empty, int reserve) {
    State s;
    for (int i = 0; i < g.h * g.w; ++i) {
        if (empty[i] == 0) continue;
        for (int k = 0; k < 5; ++k) s.board[k] |= g.cell[i][k];
    }
    s.reserve = reserve;
    return s;
}

template struct Geometry<std::uint64_t>;
template struct Geometry<U128>;
template struct State<std::uint64_t>;
template struct State<U128>;

}  // namespace solver::detail
