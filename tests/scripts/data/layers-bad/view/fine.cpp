#include "statement/statement.h"
#include <QWidget>
