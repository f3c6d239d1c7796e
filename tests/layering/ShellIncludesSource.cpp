#include "source/SourceView.h"  // the shell is below every view
