#pragma once

// Tax definitions of a company and the tax summary of a year.
#include "ctaxsetup.h"
#include "ctaxsum.h"
