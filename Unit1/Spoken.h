// What the playing window tells assistive technology in words: the time left and the board.
#pragma once

#include "core/Game.h"

#include <QString>

// "2 min 30 s left", "45 s left", "No time left".
QString TimeLeftText(int seconds);

// The board's state in a sentence or two: the moves made and the picked piece's cell (rows
// and columns count from 1, in the rules as for a listener), or how the game ended.
QString BoardStateText(const core::Game& game);
