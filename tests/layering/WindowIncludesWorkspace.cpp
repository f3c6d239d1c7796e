#include "workspace/Workspace.h"  // the window layer is below the workspace
