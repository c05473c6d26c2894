// Qt in quotes is Qt all the same.
#include "QtCore/QString"
