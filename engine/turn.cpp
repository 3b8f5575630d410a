#include "turn.h"

#include <algorithm>

#include "ban.h"
#include "game_state.h"
#include "move_list.h"
#include "random.h"
#include "root_values.h"

namespace {

std::vector<int> Candidates(int player) {
    std::vector<int> list(static_cast<std::size_t>(RowCount) * ColCount);
    list.resize(ListMoves(list.data(), player));
    return list;
}

// The candidates among which the computer draws its move. The scan starts at
// -1000, so a value of exactly -1000 ties from the start. At level 0 on a
// very large board every raw evaluation can lie below -1000; the computer
// then still chooses among the candidates with the best value.
std::vector<int> BestCandidates(const std::vector<int>& list, const std::vector<int>& values) {
    std::vector<int> ties;
    int best = -1000;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (values[i] == best) {
            ties.push_back(list[i]);
        } else if (values[i] > best) {
            best = values[i];
            ties.assign(1, list[i]);
        }
    }
    if (ties.empty()) {
        best = *std::max_element(values.begin(), values.end());
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (values[i] == best) ties.push_back(list[i]);
        }
    }
    return ties;
}

}  // namespace

std::string ScoredLine(int cell, int value) { return std::to_string(cell) + " :" + std::to_string(value); }

int ComputerTurn(std::vector<std::string>& lines) {
    const std::vector<int> list = Candidates(PLAYER_COMPUTER);
    if (list.empty()) return -1;

    const std::vector<int> values = tileblock::ValueCandidates(list, PLAYER_COMPUTER, Level);
    for (std::size_t i = 0; i < list.size(); ++i) lines.push_back(ScoredLine(list[i], values[i]));

    const std::vector<int> ties = BestCandidates(list, values);
    const int chosen = ties[RandomIndex(static_cast<int>(ties.size()))];
    Board->Place(chosen, chosen + 1, PLAYER_COMPUTER);
    return chosen;
}

void HintScores(std::vector<std::string>& lines) {
    const std::vector<int> list = Candidates(PLAYER_HUMAN);
    if (list.empty()) return;
    const std::vector<int> values = tileblock::ValueCandidates(list, PLAYER_HUMAN, Level);
    // Negated so that the line reads from the human's side.
    for (std::size_t i = 0; i < list.size(); ++i) lines.push_back(ScoredLine(list[i], -values[i]));
}
