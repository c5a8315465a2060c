// The game's rules in one place: the window reports events, the game decides what they mean.
#include "core/Game.h"

#include "core/TimeLimit.h"

namespace core {

bool Game::IsSolved() const {
    return core::IsSolved(board_, looks_);
}

std::uint32_t Game::LimitPeriod() const {
    return core::LimitPeriod(minutes_);
}

std::uint32_t Game::TickPeriod() const {
    return core::TickPeriod(LimitPeriod());
}

void Game::Stop() {
    if (phase_ != Phase::NoPicture) {
        phase_ = Phase::Ready;
    }
    bar_ = 0;
}

void Game::Load(const PieceGrid& looks) {
    ResetBoard(board_);
    looks_ = looks;
    phase_ = Phase::Ready;
}

bool Game::Start(const DrawFn& draw, const SwapImageryFn& swapImagery) {
    if (phase_ == Phase::NoPicture) {
        return false;
    }
    Scramble(board_, draw, swapImagery);
    pickPending_ = true;
    moves_ = 0;
    bar_ = BarSteps;
    phase_ = Phase::Running;
    return true;
}

ClickOutcome Game::Click(Cell cell) {
    if (phase_ != Phase::Running || !PieceGrid::Contains(cell)) {
        return {};
    }
    ClickOutcome outcome;
    outcome.cell = cell;
    if (pickPending_) {
        outcome.kind = ClickOutcome::Kind::Picked;
        pickedCol_ = cell.Col;
        pickedRow_ = cell.Row;
    } else {
        outcome.kind = ClickOutcome::Kind::Swapped;
        outcome.picked = {pickedCol_, pickedRow_};
        SwapCells(board_, outcome.picked, cell);
        // Counted before the win check, so the winning swap is in the win's text.
        ++moves_;
        if (IsSolved()) {
            outcome.kind = ClickOutcome::Kind::Won;
            outcome.seconds = ElapsedSeconds(minutes_, bar_);
            // A won game can no longer be lost; the bar shows full again once the win is told.
            phase_ = Phase::Won;
            bar_ = BarSteps;
        }
    }
    pickPending_ = !pickPending_;
    return outcome;
}

void Game::Tick() {
    if (phase_ == Phase::Running && bar_ > 0) {
        --bar_;
    }
}

bool Game::LimitElapsed() {
    if (phase_ != Phase::Running) {
        return false;
    }
    phase_ = Phase::Lost;
    bar_ = 0;
    return true;
}

bool Game::ChooseSpeed(std::int32_t minutes) {
    if (phase_ == Phase::Running || (minutes != 1 && minutes != 3 && minutes != 5)) {
        return false;
    }
    minutes_ = minutes;
    return true;
}

} // namespace core
