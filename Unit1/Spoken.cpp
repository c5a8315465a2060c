// What the playing window tells assistive technology in words: the time left and the board.
#include "Unit1/Spoken.h"

// Splits the time into whole minutes and a rest, and leaves out a part that is zero: 120 gives "2
// min left", 61 gives "1 min 1 s left".
QString TimeLeftText(int seconds) {
    // Catching zero and negatives here keeps the division and remainder below on positive numbers.
    if (seconds <= 0) {
        return QStringLiteral("No time left");
    }
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    if (minutes == 0) {
        return QStringLiteral("%1 s left").arg(rest);
    }
    if (rest == 0) {
        return QStringLiteral("%1 min left").arg(minutes);
    }
    return QStringLiteral("%1 min %2 s left").arg(minutes).arg(rest);
}

QString BoardStateText(const core::Game& game) {
    // Ends without a space, so text put after it must bring its own.
    const QString moves = QStringLiteral("Moves: %1.").arg(game.Moves());
    switch (game.State()) {
    case core::Phase::NoPicture:
    case core::Phase::Ready:
        return QStringLiteral("No game running.");
    case core::Phase::Won:
        return QStringLiteral("Won. ") + moves;
    case core::Phase::Lost:
        return QStringLiteral("Lost: the time ran out. ") + moves;
    // Leaves the switch instead of returning, because the picked piece is told only while a game
    // runs.
    case core::Phase::Running:
        break;
    }
    if (game.PickPending()) {
        return moves + QStringLiteral(" No piece picked.");
    }
    return moves + QStringLiteral(" Picked: row %1, column %2.")
                       .arg(game.PickedRow())
                       .arg(game.PickedCol());
}
