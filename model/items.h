#pragma once

// The line items of a year.
#include "cbank.h"
#include "cbaseitem.h"
#include "citem.h"
#include "cloan.h"
#include "cnote.h"
#include "ctaxsum.h"
#include "kinds.h"
