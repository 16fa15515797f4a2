#include "screens/ShieldButton.h"
