#include "enemies/BulletBase.h"
