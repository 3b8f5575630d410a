#include "layout.h"

#include <algorithm>
#include <limits>

namespace solver::detail {

void StripOneSidedLines(int rows, int cols, std::vector<std::uint8_t>& empty, int& reserve) {
    auto at = [&](int r, int c) { return r >= 0 && r < rows && c >= 0 && c < cols && empty[r * cols + c] != 0; };
    std::vector<std::uint8_t> drop(empty.size(), 0);
    // Row runs the vertical player cannot enter: no cell has an empty cell above or below.
    for (int r = 0; r < rows; ++r) {
        int c = 0;
        while (c < cols) {
            if (!at(r, c)) {
                ++c;
                continue;
            }
            int end = c;
            bool closed = true;
            while (end < cols && at(r, end)) {
                if (at(r - 1, end) || at(r + 1, end)) closed = false;
                ++end;
            }
            if (closed) {
                reserve += (end - c) / 2;
                for (int k = c; k < end; ++k) drop[r * cols + k] = 1;
            }
            c = end;
        }
    }
    // Column runs the horizontal player cannot enter.
    for (int c = 0; c < cols; ++c) {
        int r = 0;
        while (r < rows) {
            if (!at(r, c)) {
                ++r;
                continue;
            }
            int end = r;
            bool closed = true;
            while (end < rows && at(end, c)) {
                if (at(end, c - 1) || at(end, c + 1)) closed = false;
                ++end;
            }
            if (closed) {
                reserve -= (end - r) / 2;
                for (int k = r; k < end; ++k) drop[k * cols + c] = 1;
            }
            r = end;
        }
    }
    // Such a line has no empty neighbour off its own line, so dropping one changes
    // no other cell's neighbours: deciding all of them on the original board is right.
    for (std::size_t i = 0; i < empty.size(); ++i) {
        if (drop[i] != 0) empty[i] = 0;
    }
}

namespace {

struct Region {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    std::vector<int> cells;  // cell indices on the original board
};

std::vector<Region> FindRegions(int rows, int cols, const std::vector<std::uint8_t>& empty) {
    std::vector<Region> regions;
    std::vector<std::uint8_t> seen(empty.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < rows * cols; ++start) {
        if (empty[start] == 0 || seen[start] != 0) continue;
        Region region;
        int top = rows, left = cols, bottom = -1, right = -1;
        stack.push_back(start);
        seen[start] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            region.cells.push_back(i);
            const int r = i / cols, c = i % cols;
            top = std::min(top, r);
            bottom = std::max(bottom, r);
            left = std::min(left, c);
            right = std::max(right, c);
            const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= rows || n[1] < 0 || n[1] >= cols) continue;
                const int j = n[0] * cols + n[1];
                if (empty[j] != 0 && seen[j] == 0) {
                    seen[j] = 1;
                    stack.push_back(j);
                }
            }
        }
        region.top = top;
        region.left = left;
        region.height = bottom - top + 1;
        region.width = right - left + 1;
        regions.push_back(std::move(region));
    }
    return regions;
}

// Shelf packing at a given board width: regions left to right with one filled
// column between them, shelves top to bottom with one filled row between them.
// Returns the height needed, or -1 when a region is wider than the board.
int ShelfHeight(const std::vector<Region>& regions, int width, std::vector<std::pair<int, int>>* places) {
    int x = 0, y = 0, shelf = 0;
    for (const Region& region : regions) {
        if (region.width > width) return -1;
        if (x > 0 && x + region.width > width) {
            y += shelf + 1;
            x = 0;
            shelf = 0;
        }
        if (places != nullptr) places->emplace_back(y, x);
        x += region.width + 1;
        shelf = std::max(shelf, region.height);
    }
    return y + shelf;
}

}  // namespace

bool PackRegions(int rows, int cols, const std::vector<std::uint8_t>& empty, int reserve, int maxCells, Layout& out) {
    std::vector<Region> regions = FindRegions(rows, cols, empty);
    out.reserve = reserve;
    if (regions.empty()) {
        out.rows = 1;
        out.cols = 1;
        out.empty.assign(1, 0);
        return true;
    }
    std::size_t live = 0;
    for (const Region& region : regions) live += region.cells.size();
    if (live > static_cast<std::size_t>(maxCells)) return false;
    std::stable_sort(regions.begin(), regions.end(),
                     [](const Region& a, const Region& b) { return a.height > b.height; });

    int bestWidth = -1, bestArea = std::numeric_limits<int>::max();
    for (int width = 1; width <= maxCells; ++width) {
        const int height = ShelfHeight(regions, width, nullptr);
        if (height <= 0) continue;
        if (height * width < bestArea) {
            bestArea = height * width;
            bestWidth = width;
        }
    }
    if (bestWidth < 0 || bestArea > maxCells) return false;

    std::vector<std::pair<int, int>> places;
    out.cols = bestWidth;
    out.rows = ShelfHeight(regions, bestWidth, &places);
    out.empty.assign(static_cast<std::size_t>(out.rows) * out.cols, 0);
    for (std::size_t k = 0; k < regions.size(); ++k) {
        for (const int i : regions[k].cells) {
            const int r = i / cols - regions[k].top + places[k].first;
            const int c = i % cols - regions[k].left + places[k].second;
            out.empty[r * out.cols + c] = 1;
        }
    }
    return true;
}

}  // namespace solver::detail
