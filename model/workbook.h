#pragma once

// The workbook containers: root, tab views, scenarios, companies and years.
#include "ccompany.h"
#include "cpert.h"
#include "cscenario.h"
#include "ctabview.h"
#include "cyear.h"
#include "modeladdress.h"
#include "modelerror.h"
