#pragma once
#include <QString>

#include "core/packet.h"

// The 272-byte login packet: command 18, byte 14 = 1, the account from byte 16 (at most 16
// characters) and the password from byte 32, one byte per character. False when a character has no
// single-byte code, the account is longer than 16 characters (it would run into the password) or
// the password is longer than 240 characters (the packet ends at byte 271).
bool BuildLoginPacket(const QString& account, const QString& password, Packet& packet);
