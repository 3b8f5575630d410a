#include "turn.h"

#include <algorithm>

#include "ban.h"
#include "game_state.h"
#include "look_ahead.h"
#include "move_list.h"
#include "random.h"
#include "root_values.h"

namespace {

std::vector<int> Candidates(const BAN& board, tileblock::Side side) {
    std::vector<int> list(static_cast<std::size_t>(board.CellCount()));
    list.resize(ListMoves(board, list.data(), side));
    return list;
}

// The candidates among which the computer draws its move. The scan starts at
// -kWinValue, so a lost game's value ties from the start. At level 0 on a
// very large board every raw evaluation can lie below it; the computer
// then still chooses among the candidates with the best value.
std::vector<int> BestCandidates(const std::vector<int>& list, const std::vector<int>& values) {
    std::vector<int> ties;
    int best = -kWinValue;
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

RootValuation ValueMoves(const BAN& board, tileblock::Side side, int depth, const tileblock::ThinkProgress& progress,
                         const std::atomic<bool>* stop) {
    RootValuation valuation{Candidates(board, side), {}};
    valuation.values = tileblock::ValueCandidates(board, valuation.candidates, side, depth, progress, stop);
    return valuation;
}

}  // namespace

std::string ScoredLine(int cell, int value) { return std::to_string(cell) + " :" + std::to_string(value); }

RootValuation ValueComputerMoves(const BAN& board, int depth, const tileblock::ThinkProgress& progress,
                                 const std::atomic<bool>* stop) {
    return ValueMoves(board, tileblock::Side::Computer, depth, progress, stop);
}

RootValuation ValueHumanMoves(const BAN& board, int depth, const tileblock::ThinkProgress& progress,
                              const std::atomic<bool>* stop) {
    return ValueMoves(board, tileblock::Side::Human, depth, progress, stop);
}

int PlayComputerMove(BAN& board, const RootValuation& valuation, std::vector<std::string>& lines) {
    const std::vector<int>& list = valuation.candidates;
    if (list.empty()) return -1;
    for (std::size_t i = 0; i < list.size(); ++i) lines.push_back(ScoredLine(list[i], valuation.values[i]));

    const std::vector<int> ties = BestCandidates(list, valuation.values);
    const int chosen = ties[RandomIndex(static_cast<int>(ties.size()))];
    board.Place(chosen, chosen + 1, PLAYER_COMPUTER);
    return chosen;
}

void AppendHintLines(const RootValuation& valuation, std::vector<std::string>& lines) {
    // Negated so that the line reads from the human's side.
    for (std::size_t i = 0; i < valuation.candidates.size(); ++i) {
        lines.push_back(ScoredLine(valuation.candidates[i], -valuation.values[i]));
    }
}

int ComputerTurn(std::vector<std::string>& lines) {
    return PlayComputerMove(*Board, ValueComputerMoves(*Board, Level), lines);
}

void HintScores(std::vector<std::string>& lines) { AppendHintLines(ValueHumanMoves(*Board, Level), lines); }
