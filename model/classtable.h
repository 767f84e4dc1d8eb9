#pragma once

#include "storage/archive.h"

namespace Database {

/** Every class a data file may name, by its stored class name (all schema 1). */
const Storage::ClassTable &ModelClassTable();

} // namespace Database
