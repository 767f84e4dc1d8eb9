#pragma once

#include "archive/archive.h"

namespace Database {

/** Every class a data file may name, by its stored class name (all schema 1). */
const Archive::ClassTable &ModelClassTable();

} // namespace Database
