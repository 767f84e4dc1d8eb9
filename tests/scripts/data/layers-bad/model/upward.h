#pragma once

#include "model/fine.h"
#include "storage/document.h"
