#pragma once
// The results board of a won hand: the server's result data becomes the columns of Score, the
// seats' counters are settled, the hand joins Hero, the board is shown and archived and the
// next-hand countdown starts.

#include <QString>
#include <optional>

struct Client;

// The results board of the won hand whose result messages are all stored.
void ShowHandResult(Client& client);

// A side's scoring section in column `column`: the pattern line of `subjectSide` with the column's
// fan count, then the subject's fan lines.
void AddHuItems(Client& client, int column, int subjectSide);

// The cap line of a cap code: empty for 0 or below, none for a code without a cap.
std::optional<QString> CapKind(int code);

