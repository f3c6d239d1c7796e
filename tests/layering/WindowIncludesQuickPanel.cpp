// The window opens its quick panel through window/EditorPanel.h only; the panel's own headers are out of its reach.
#include "quickpanel/QuickPanel.h"
