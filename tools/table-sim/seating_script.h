#pragma once
#include <QByteArray>
#include <QString>

// What the simulated server answers to a login: the login accepted, the local player's record and
// three scripted opponents arriving, the table entered and its rules, the four seat names with the
// local account at server seat 2, and the four records by seat bit.
QByteArray SeatingPackets(const QString& account);
