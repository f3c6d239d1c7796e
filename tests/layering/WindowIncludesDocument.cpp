#include "document/MarkdownDocument.h"  // the window layer is below the documents
