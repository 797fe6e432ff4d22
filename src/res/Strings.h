#pragma once

#include <QString>

// The string table: every text the program shows by number. Empty for a
// number the table does not hold.
QString LoadString(int id);
