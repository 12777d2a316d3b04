#pragma once
// The product's web address: the welcome line names it and the rules pages lie under it.

#include <QString>

inline QString ProductAddress() { return QStringLiteral("http://www.morvane.com"); }
