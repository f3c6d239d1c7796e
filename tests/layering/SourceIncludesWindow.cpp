#include "window/EditorWindow.h"  // the source view knows nothing of the window around it
