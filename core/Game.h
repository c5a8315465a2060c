// The game's rules in one place: the window reports events, the game decides what they mean.
#pragma once

#include "core/Board.h"
#include "core/ClickOutcome.h"
#include "core/Phase.h"

#include <cstdint>

namespace core {

// A fresh value is the game at program start. Randomness comes in with Start, and time with
// Tick and LimitElapsed, so every rule can be played through without a clock or a window.
class Game {
  public:
    // The state the rules name.
    const PieceGrid& Board() const { return board_; }
    // True: the next click on the board picks a piece; false: it places the picked one.
    bool PickPending() const { return pickPending_; }
    std::int32_t PickedCol() const { return pickedCol_; }
    std::int32_t PickedRow() const { return pickedRow_; }
    // Completed swaps of the current game.
    std::int32_t Moves() const { return moves_; }
    // The limit of the next game in minutes: 1, 3 or 5.
    std::int32_t Minutes() const { return minutes_; }
    // For each cell, the look of the piece that belongs there (Looks.h).
    const PieceGrid& Looks() const { return looks_; }

    Phase State() const { return phase_; }
    bool Running() const { return phase_ == Phase::Running; }
    // The time bar's position: 60 full, 0 empty.
    std::int32_t Bar() const { return bar_; }
    bool IsSolved() const;
    // The timers' intervals for the limit chosen.
    std::uint32_t LimitPeriod() const;
    std::uint32_t TickPeriod() const;

    // Load Image was pressed: any game ends and the bar empties, whatever the dialog then does.
    void Stop();
    // A picture was loaded: every piece goes home; looks tells which pieces are alike.
    void Load(const PieceGrid& looks);
    // Start !: scrambles from the board as it lies and starts a game, or a new one over a
    // running game. False, changing nothing, while no picture has been loaded.
    bool Start(const DrawFn& draw, const SwapImageryFn& swapImagery);
    // A click on a cell of the board.
    ClickOutcome Click(Cell cell);
    // The tick timer: the bar drops a step, holding at empty.
    void Tick();
    // The limit timer: true when this ends a running game as lost.
    bool LimitElapsed();
    // A Speed item: false, changing nothing, while a game runs or for a limit not offered.
    bool ChooseSpeed(std::int32_t minutes);

  private:
    PieceGrid board_;
    bool pickPending_ = false;
    std::int32_t pickedCol_ = 0;
    std::int32_t pickedRow_ = 0;
    std::int32_t moves_ = 0;
    std::int32_t minutes_ = 1;
    PieceGrid looks_;
    Phase phase_ = Phase::NoPicture;
    std::int32_t bar_ = 0;
};

} // namespace core
