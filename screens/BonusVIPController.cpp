#include "screens/BonusVIPController.h"
