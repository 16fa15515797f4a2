#include "enemies/Warning.h"
