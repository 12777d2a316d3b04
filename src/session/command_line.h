#pragma once
// The lobby's command line: the trimmed argument text cut at each "$" into fifteen fields. A line
// that does not end in "$" starts the spectator mode.

#include <QString>
#include <cstdint>

#include "state/command_line_fields.h"

enum class CommandLineError { None, Empty, BadField };

// Fills the fields from the line. Empty: the trimmed line is empty. BadField: a numeric field is not
// a 16-bit number, a proxy field is longer than 255 characters, or a spectator's user id is not a
// number; the fields read before the bad one are kept (start-up then restores the lobby with them).
CommandLineError ReadCommandLine(const QString& line, CommandLineFields& fields);
