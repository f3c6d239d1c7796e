#pragma once

// A conversion of the selected text; the core computes it.
#include <EditorCore/Conversion.h>

using Conversion = EditorCore::Conversion;
