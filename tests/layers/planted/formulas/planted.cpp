// The store may use the engine, but never Qt.
#include "engine/driver.h"
#include <QString>
